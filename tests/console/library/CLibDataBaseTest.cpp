/*
 * Tests the behaviour the library kinds share: storing an entry, converting byte order, defaults,
 * names and the recall filter. CSceneLikeKind keeps only the scene rules, so the test can check
 * how scene info is encoded against a system parameter. A loop over every concrete kind encodes a
 * patterned record and decodes it back, and expects equality except where a layout stores nothing.
 * Matrix value walkers copy between a bus image and an output-channel record. The last tests cover
 * default and store names, and how CLibRecallFilter tests and copies its bits.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataCh.h"
#include "console/library/CLibDataDyn.h"
#include "console/library/CLibDataEq.h"
#include "console/library/CLibDataFx.h"
#include "console/library/CLibDataPb.h"
#include "console/library/CLibRecallFilter.h"
#include "console/params/CTargetRack.h"

#include <cstring>
#include <functional>

namespace {

using namespace test;

// A kind with the scene rules of the base: a 16-character name and extra
// data of name and info, stored as chunk 0.
class CSceneLikeKind : public CLibDataGen<SLibRecordBytes<4>> {
public:
    using CLibDataGen::CLibDataGen;
    [[nodiscard]] int NameLength() const override { return kSceneNameLength; }
    [[nodiscard]] int ExtraSize() const override { return kSceneExtraSize; }

protected:
    [[nodiscard]] bool HasSceneInfo() const override { return true; }
    // Reports one chunk read without parsing, so a decode through this kind never fails on
    // content.
    [[nodiscard]] int ReadChunks(CDataStreamRW&, std::span<std::uint8_t>) override { return 1; }
    [[nodiscard]] bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t>, const char* name,
                                   const std::uint8_t* extra) override
    {
        // Writes the name chunk when a name is given, then the whole extra block as chunk 0; the
        // store fails if either write fails.
        return WriteNameIfGiven(stream, name) &&
               lib::WriteChunkRecord(stream, std::span<const std::uint8_t>(extra, kSceneExtraSize), 0);
    }
    [[nodiscard]] bool ConvertByteOrder(std::span<std::uint8_t>) override { return true; }
    // Capture and apply refuse, so this kind can only be stored and read by name.
    [[nodiscard]] bool CaptureValues(std::span<std::uint8_t>, int, int) override { return false; }
    [[nodiscard]] bool ApplyValues(std::span<const std::uint8_t>, int, int, const CLibRecallFilter*) override
    {
        return false;
    }
};

class LibBaseTest : public CLibKindFixture {
public:
    // Info memory 0 in the fixture's shared store, used by the scene-like kind.
    CLibDataInfoMemory scenes{0, lib.store};
};

TEST_F(LibBaseTest, SceneInfoTakesTheCentreBusSettingOnACopy)
{
    CSceneLikeKind kind(scenes);
    std::array<std::uint8_t, 34> extra{};
    // Byte 16 of the extra block is the info byte whose top bit the centre setting decides.
    extra[16] = 0x81;
    const SLibRecordBytes<4> record;
    // 4 + 16 + 4 + 16 = 40: the name chunk's header and its 16-character name, then chunk 0's
    // header, then 16 bytes into the extra block, where extra[16] lands.
    const std::size_t infoAt = 4 + 16 + 4 + 16;
    for (int centre : {0, 1}) {
        SCOPED_TRACE(centre);
        // With the setting at 0, Encode stores 0x81 as 0x01 by clearing the top bit; at 1 it keeps
        // 0x81.
        ASSERT_TRUE(sysStore->SetClamped(SysPrmAddress(0x49), centre));
        ASSERT_EQ(GetSysPrmValue(0x49), centre);
        ASSERT_TRUE(kind.Encode(centre, record.bytes, "Scene", extra.data(), nullptr));
        EXPECT_EQ(Body(scenes, centre)[infoAt], centre != 0 ? 0x81 : 0x01);
        // The caller's block still holds 0x81, so Encode changed only a copy.
        EXPECT_EQ(extra[16], 0x81);
        // EncodeAsGiven stores the byte as passed, whatever the setting.
        ASSERT_TRUE(kind.EncodeAsGiven(centre, record.bytes, "Scene", extra.data(), nullptr));
        EXPECT_EQ(Body(scenes, centre)[infoAt], 0x81);
    }
    char name[17] = {};
    // Entry 5 was never written: ReadName fails and fills the 16-character name with "No Data"
    // padded by spaces.
    EXPECT_FALSE(kind.ReadName(5, name, false));
    EXPECT_STREQ(name, "No Data         ");
}

// Every kind's conversion is its own inverse and leaves padding alone.
TEST_F(LibBaseTest, ConvertingAnyRecordTwiceRestoresIt)
{
    CLibDataInfoMemory info{2, lib.store};
    struct SKindCase {
        const char* name;
        std::function<std::unique_ptr<CLibData>()> make;
    };
    const SKindCase kinds[] = {
        {"channel", [&] { return std::make_unique<CLibDataCh>(info); }},
        {"output channel", [&] { return std::make_unique<CLibDataOutCh>(info); }},
        {"gate", [&] { return std::make_unique<CLibDataGate>(info); }},
        {"compressor", [&] { return std::make_unique<CLibDataComp>(info); }},
        {"limiter", [&] { return std::make_unique<CLibDataLmt>(info); }},
        {"output compressor", [&] { return std::make_unique<CLibDataOutComp>(info); }},
        {"4-band EQ", [&] { return std::make_unique<CLibDataFltEq>(info); }},
        {"8-band EQ", [&] { return std::make_unique<CLibDataOutEq>(info); }},
        {"input patch", [&] { return std::make_unique<CLibDataInPb>(info); }},
        {"output patch", [&] { return std::make_unique<CLibDataOutPb>(info); }},
        {"effect", [&] { return std::make_unique<CLibDataFx>(info); }},
        {"GEQ", [&] { return std::make_unique<CLibDataGeq>(info); }},
    };
    for (const SKindCase& k : kinds) {
        SCOPED_TRACE(k.name);
        auto kind = k.make();
        std::vector<std::uint8_t> record(static_cast<std::size_t>(kind->RecordSize()));
        for (std::size_t i = 0; i < record.size(); ++i) {
            // i * 37 + 11 gives neighbouring bytes different values (11, 48, 85, …), so a missed
            // or doubled swap shows up.
            record[i] = static_cast<std::uint8_t>(i * 37 + 11);
        }
        // Through an entry: encode converts a working copy, decode converts back.
        ASSERT_TRUE(kind->Encode(0, record, nullptr, nullptr, nullptr));
        std::vector<std::uint8_t> back = record;
        // Decode returns 1 when the whole entry was read.
        ASSERT_EQ(kind->Decode(0, back), 1);
        // What the layouts never store reads back at its defaults.
        std::vector<std::uint8_t> expected = record;
        CLibValueCtrlInit defaults;
        // Decoding these two kinds yields defaults for parameters 42 to 49 of the limiter shape,
        // so the expected record takes them too; the output compressor also reads byte 1 back as
        // 1.
        if (std::string(k.name) == "output compressor") {
            LibWalkRange(expected, ELibShape::kLimiter, 42, 49, defaults);
            expected[1] = 1;
        } else if (std::string(k.name) == "output channel") {
            // In the output channel the same parameters sit in the 28 bytes starting at byte 96.
            LibWalkRange(std::span<std::uint8_t>(expected).subspan(96, 28), ELibShape::kLimiter, 42, 49, defaults);
        }
        EXPECT_EQ(back, expected);
    }
}

TEST_F(LibBaseTest, BusImagesAndTheOutputChannelRecord)
{
    std::array<std::uint8_t, 128> mtx{};
    // A 128-byte image of matrix 0 taken from the scene.
    std::memcpy(mtx.data(), scene->GetElement(prm::kBlockMtx, 0), mtx.size());
    const std::int16_t level = -222;
    // Level stored at bytes 14 and 15 in host order.
    std::memcpy(&mtx[14], &level, 2);
    SLibOutChPrm r;
    r.bytes.fill(0x5A);
    // While LibWalk visits each output-channel field, this walker reads the matching value from
    // the matrix image; fields the matrix lacks take the generic default.
    CLibValueCtrlMtx fromBus(mtx);
    LibWalk(r.bytes, ELibShape::kOutChannel, fromBus);
    std::int16_t got = 0;
    std::memcpy(&got, &r.bytes[14], 2);
    EXPECT_EQ(got, -222);
    EXPECT_EQ(r.bytes[124], 1); // matrix sends: the generic default (on)
    EXPECT_EQ(r.bytes[17], 0x5A); // padding untouched

    std::array<std::uint8_t, 128> copy{};
    copy.fill(0xEE);
    // The reverse walker writes record values into the image, so bytes that no matrix parameter
    // uses keep their 0xEE fill.
    CLibValueCtrlMtxBuf toBus(copy);
    LibWalk(r.bytes, ELibShape::kOutChannel, toBus);
    std::memcpy(&got, &copy[14], 2);
    EXPECT_EQ(got, -222);
    EXPECT_EQ(copy[8], 0xEE); // byte 8 is no matrix parameter's
}

TEST_F(LibBaseTest, DefaultNamesOfThePatchKinds)
{
    CLibDataInfoMemory info{10, lib.store};
    CLibDataOutPb outPb(info);
    char name[13] = {};
    // A non-negative index adds a space and three zero-padded digits; -1 gives the bare prefix.
    ASSERT_TRUE(outPb.DefaultName(5, name));
    EXPECT_STREQ(name, "OutPatch 005");
    ASSERT_TRUE(outPb.DefaultName(-1, name));
    EXPECT_STREQ(name, "OutPatch");
    CLibDataInPb inPb(info);
    // The input patch's store name follows the same rule, with its own prefix.
    ASSERT_TRUE(inPb.GetStoreName(0, name));
    EXPECT_STREQ(name, "In Patch 000");
}

TEST_F(LibBaseTest, EffectStoreNameIsTheSelectedUnitsName)
{
    CLibDataInfoMemory info{1, lib.store};
    CLibDataFx fx(info);
    for (int i = 0; i < 12; ++i) {
        // Writes the 12 characters of the name, one per element, into the effect unit that
        // GetTargetFxServer selects.
        Put(prm::MakeAddress(prm::kBlockFx, GetTargetFxServer().GetTarget(), i, 0), "Hall  A     "[i]);
    }
    char name[13] = {};
    ASSERT_TRUE(fx.GetStoreName(0, name));
    // Trailing spaces are trimmed and the inner double space is kept.
    EXPECT_STREQ(name, "Hall  A");
}

} // namespace

namespace {

TEST(LibRecallFilterTest, TestAndCopyFollowTheMode)
{
    CLibRecallFilter on(8);
    (void)on.Set(3);
    // Indexes outside 0 to 7, and a null filter through LibSectionExcluded, report nothing
    // excluded.
    EXPECT_TRUE(on.IsExcluded(3));
    EXPECT_FALSE(on.IsExcluded(-1));
    EXPECT_FALSE(on.IsExcluded(8));
    EXPECT_FALSE(LibSectionExcluded(nullptr, 3));
    const CLibRecallFilter onCopy(on);
    EXPECT_TRUE(onCopy.IsExcluded(3));
    EXPECT_EQ(onCopy.GetBitCount(), 8);

    // With the mode off every index reports not excluded, even where a bit is set.
    on.SetMode(false);
    EXPECT_FALSE(on.IsExcluded(3));
    // The copy takes the off mode from its source.
    CLibRecallFilter offCopy(on);
    EXPECT_FALSE(offCopy.GetMode());
    offCopy.SetMode(true);
    EXPECT_FALSE(offCopy.IsExcluded(3)); // bits are copied only where the test was true
}

} // namespace
