/*
 * Exercises the library data kinds that turn scene parameters into stored entries and back: input
 * and output patch, effect, graphic EQ and the KP-9 personal-mixer kind. Each kind sits on a
 * CLibDataInfoMemory index in the fixture's shared store. Tests drive Encode, Decode, Capture and
 * Apply, then check stored bodies through Body and ChunkIds, or live values through Get and the
 * scene. As these tests lay it out, a stored body is a run of chunks, each headed by a one-byte
 * id, a one-byte version and a big-endian 16-bit length. The name chunk 0xFF comes first when a
 * name is given.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataFx.h"
#include "console/library/CLibDataPb.h"
#include "console/library/CLibDataZKT09.h"
#include "console/library/CLibRecallFilter.h"

#include <cstring>

namespace {

using namespace test;

prm::Address InPatch(int ch) { return prm::MakeAddress(prm::kBlockInPatch, ch, 0, 0); }
prm::Address OutPatch(int port) { return prm::MakeAddress(prm::kBlockOutPatch, port, 0, 0); }
// The effect tests use FxType as a unit's stored effect type.
prm::Address FxType(int unit) { return prm::MakeAddress(prm::kBlockFx, unit, 0, 1); }

// Copies through memcpy instead of casting the pointer, so an unaligned buffer is read safely; the
// result is host byte order, sign-extended to int.
int Read16(const std::uint8_t* p)
{
    std::int16_t v = 0;
    std::memcpy(&v, p, 2);
    return v;
}

class LibUnitTest : public CLibKindFixture {
public:
    // Four indexes, numbered 1, 9, 10 and 11, on one store; the effect and GEQ kinds share the
    // racks index.
    CLibDataInfoMemory racks{1, lib.store};
    CLibDataInfoMemory inPatches{9, lib.store};
    CLibDataInfoMemory outPatches{10, lib.store};
    CLibDataInfoMemory mixers{11, lib.store};
    CLibDataFx fx{racks};
    CLibDataGeq geq{racks};
    CLibDataInPb inPb{inPatches};
    CLibDataOutPb outPb{outPatches};
};

TEST_F(LibUnitTest, InputPatchEntryWithANameHasTheGivenBytes)
{
    SLibInPbPrm r;
    r.bytes.fill(0xFF);
    r.bytes[2] = 7;
    ASSERT_TRUE(inPb.Encode(0, r, "A"));
    // 56 = 4 + 12 for the name chunk head and space-padded name, plus 4 + 36 for chunk 0 (length
    // 0x24), whose body is 00 20 00 01 followed by the 32 record bytes.
    const auto body = Body(inPatches, 0, 56);
    std::vector<std::uint8_t> expected = {0xFF, 0, 0, 0x0C, 'A', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                          0, 0, 0, 0x24, 0, 0x20, 0, 1};
    expected.insert(expected.end(), r.bytes.begin(), r.bytes.end());
    EXPECT_EQ(body, expected);
    // Without a name there is no name chunk, and the name reads "No Data".
    ASSERT_TRUE(inPb.Encode(1, r, nullptr));
    EXPECT_EQ(ChunkIds(Body(inPatches, 1)), (std::vector<int>{0}));
    char name[13] = {};
    // ReadName answers false for an entry stored without a name, yet still fills in the fallback
    // text.
    EXPECT_FALSE(inPb.ReadName(1, name, true));
    EXPECT_STREQ(name, "No Data");
    SLibInPbPrm back;
    EXPECT_EQ(inPb.Decode(1, back), 1);
    EXPECT_EQ(back.bytes, r.bytes);
}

TEST_F(LibUnitTest, InputPatchRecallUnpatchesChannelsOnExcludedPorts)
{
    SLibInPbPrm r;
    // Even channels point at port 7 and each odd channel i at port i, so excluding port 7 touches
    // only the even channels.
    for (int i = 0; i < 32; ++i) {
        r.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 2 == 0 ? 7 : i);
    }
    // Set(7) excludes port 7, and a channel patched to an excluded port ends up unpatched (-1)
    // instead of taking the record's port.
    CLibRecallFilter filter(104);
    (void)filter.Set(7);
    ASSERT_TRUE(inPb.Apply(r.bytes, 0, 0, &filter));
    EXPECT_EQ(Get(InPatch(0)), -1);
    EXPECT_EQ(Get(InPatch(2)), -1);
    EXPECT_EQ(Get(InPatch(3)), 3);
    EXPECT_EQ(Get(InPatch(31)), 31);
    ASSERT_TRUE(inPb.Apply(r.bytes, 0, 0, nullptr));
    EXPECT_EQ(Get(InPatch(0)), 7);
}

TEST_F(LibUnitTest, OutputPatchReadsItsOwnCountAndRecallsUnfilteredPorts)
{
    SLibOutPbPrm r;
    for (int i = 0; i < 92; ++i) {
        // Sources 10 to 101, two host-order bytes per port.
        const auto source = static_cast<std::int16_t>(i + 10);
        std::memcpy(&r.bytes[static_cast<std::size_t>(2 * i)], &source, 2);
    }
    ASSERT_TRUE(outPb.Encode(0, r, "P"));
    auto body = Body(outPatches, 0, 208);
    // 16 skips the name chunk; bytes 16+4 and 16+5 hold the big-endian count, and 16+8 and 16+9
    // hold port 0's source, whose low byte is 10.
    EXPECT_EQ(body[16 + 9], 10); // big-endian source of port 0
    // A stored count of 40: ports 40 on stay as the record had them.
    body[16 + 5] = 40;
    ASSERT_TRUE(outPatches.WriteEntry(1, body.data(), body.size(), nullptr));
    SLibOutPbPrm back;
    back.bytes.fill(0);
    // Decode fills only the 40 stored ports (80 bytes), so byte 80 keeps the zero fill.
    EXPECT_EQ(outPb.Decode(1, back), 1);
    EXPECT_TRUE(std::equal(back.bytes.begin(), back.bytes.begin() + 80, r.bytes.begin()));
    EXPECT_EQ(back.bytes[80], 0);

    // Port 5 is excluded, so its -1 survives the recall while port 4 takes source 14.
    CLibRecallFilter filter(92);
    (void)filter.Set(5);
    Put(OutPatch(5), -1);
    ASSERT_TRUE(outPb.Apply(r.bytes, 0, 0, &filter));
    EXPECT_EQ(Get(OutPatch(4)), 14);
    EXPECT_EQ(Get(OutPatch(5)), -1);
    ASSERT_TRUE(outPb.Apply(r.bytes, 0, 0, nullptr));
    EXPECT_EQ(Get(OutPatch(5)), 15);
}

TEST_F(LibUnitTest, EffectTypeRuleRefusesASecondReverbAndChangesNothing)
{
    // Units 1 to 3 hold no effect and unit 0 holds type 1, which the captured record then carries.
    for (int u = 1; u < 4; ++u) {
        Put(FxType(u), -1);
    }
    Put(FxType(0), 1);
    SLibFxPrm r;
    ASSERT_TRUE(fx.Capture(r.bytes, 0, 0));
    const auto before = std::vector<std::uint8_t>(scene->GetElement(prm::kBlockFx, 2),
                                                  scene->GetElement(prm::kBlockFx, 2) + 284);
    // The refusal comes before any of the 284 element bytes change and before any rack
    // notification reaches the hooks.
    EXPECT_FALSE(fx.Apply(r.bytes, 0, 2, nullptr));
    EXPECT_EQ(std::vector<std::uint8_t>(scene->GetElement(prm::kBlockFx, 2), scene->GetElement(prm::kBlockFx, 2) + 284),
              before);
    EXPECT_TRUE(hooks.racks.empty());
    // Onto its own unit the rule accepts it.
    EXPECT_TRUE(fx.Apply(r.bytes, 0, 0, nullptr));
    // Unit 4 is past the last unit, so Capture fails.
    EXPECT_FALSE(fx.Capture(r.bytes, 0, 4));
}

TEST_F(LibUnitTest, EffectEntryRoundTripAndItsStoredType)
{
    SLibFxPrm r;
    ASSERT_TRUE(fx.Capture(r.bytes, 0, 1));
    // Record bytes 0 to 11 hold the name, 12 and 13 the type, and 14 onwards the parameters.
    const std::int16_t type = 6;
    std::memcpy(&r.bytes[12], &type, 2);
    const std::int16_t p0 = 1234;
    std::memcpy(&r.bytes[14], &p0, 2);
    ASSERT_TRUE(fx.Encode(0, r, "Warm"));
    // 278 = 16 for the name chunk plus 4 + 258 for chunk 0, which carries record bytes 12 to 269.
    const auto body = Body(racks, 0, 278);
    EXPECT_EQ(body.size(), 278u);
    EXPECT_EQ(ChunkIds(body), (std::vector<int>{0xFF, 0}));
    std::uint8_t info[2] = {};
    ASSERT_TRUE(fx.GetInfo(0, info));
    EXPECT_EQ(Read16(info), 6);
    SLibFxPrm back;
    ASSERT_EQ(fx.Decode(0, back), 1);
    EXPECT_EQ(std::memcmp(back.bytes.data(), "Warm        ", 12), 0);
    EXPECT_TRUE(std::equal(back.bytes.begin() + 12, back.bytes.begin() + 270, r.bytes.begin() + 12));
    EXPECT_FALSE(fx.GetInfo(1, info));
}

TEST_F(LibUnitTest, ShortEffectChunksFillOnlyTheirBytes)
{
    SLibFxPrm r;
    ASSERT_TRUE(fx.Capture(r.bytes, 0, 1));
    ASSERT_TRUE(fx.Encode(0, r, "FX"));
    auto body = Body(racks, 0, 278);
    // Chunk 0 is cut to 200 body bytes, and its big-endian length is rewritten as 0x00C8 to match.
    body.resize(16 + 4 + 200);
    body[16 + 2] = 0;
    body[16 + 3] = 200;
    ASSERT_TRUE(racks.WriteEntry(1, body.data(), body.size(), nullptr));
    SLibFxPrm back;
    back.bytes.fill(0x5A);
    // Only the 200 stored bytes land, in record bytes 12 to 211; the 0x5A fill shows that nothing
    // past them is written.
    ASSERT_EQ(fx.Decode(1, back), 1);
    EXPECT_TRUE(std::equal(back.bytes.begin() + 12, back.bytes.begin() + 212, r.bytes.begin() + 12));
    EXPECT_EQ(back.bytes[212], 0x5A);
    EXPECT_EQ(back.bytes[269], 0x5A);

    // A chunk 0 with a 1-byte body holds no type.
    const std::vector<std::uint8_t> tiny = {0, 0, 0, 1, 0x01, 1, 0, 0, 2, 0x77, 0x77};
    // The type needs two bytes, but chunk 0 here has one, so GetInfo fails.
    ASSERT_TRUE(racks.WriteEntry(2, tiny.data(), tiny.size(), nullptr));
    std::uint8_t info[2] = {};
    EXPECT_FALSE(fx.GetInfo(2, info));
}

TEST_F(LibUnitTest, GeqApplyLoadsTheRack)
{
    SLibGeqPrm r;
    ASSERT_TRUE(geq.Capture(r.bytes, 0, 0));
    r.bytes[0] = 'G';
    ASSERT_TRUE(geq.Apply(r.bytes, 0, 3, nullptr));
    EXPECT_EQ(scene->GetElement(prm::kBlockGeq, 3)[0], 'G');
    // Unit 4 is out of range for the GEQ.
    EXPECT_FALSE(geq.Apply(r.bytes, 0, 4, nullptr));
}

// A personal-mixer store of one unit for the KP-9 seam.
class CFakeMixers : public CLibZKT09Images {
public:
    // The 0x11 fill makes copied bytes stand out.
    std::vector<std::uint8_t> unit = std::vector<std::uint8_t>(kImageSize, 0x11);
    int conversions = 0;
    bool CopyUnitImage(int port, int u, std::span<std::uint8_t> image) override
    {
        // Only port 0, unit 3 has an image; every other request fails.
        if (port != 0 || u != 3) {
            return false;
        }
        std::copy(unit.begin(), unit.end(), image.begin());
        return true;
    }
    bool SetUnitImage(int, int, std::span<const std::uint8_t> image) override
    {
        unit.assign(image.begin(), image.end());
        return true;
    }
    void ConvertByteOrder(std::span<std::uint8_t> image) override
    {
        ++conversions;
        std::swap(image[0], image[1]);
    }
    // Copies a single byte, at 100 plus the section number, so a test can see which sections an
    // Apply copied.
    void CopySection(int section, std::span<const std::uint8_t> source, std::span<std::uint8_t> destination) override
    {
        destination[100 + static_cast<std::size_t>(section)] = source[100 + static_cast<std::size_t>(section)];
    }
};

TEST_F(LibUnitTest, KP9EntryThroughThePersonalMixerSeam)
{
    CLibDataZKT09 kp9(mixers);
    SLibZKT09Prm r;
    // Until SetImages is called the kind has no image source, so capture and encode fail and
    // nothing is stored.
    EXPECT_FALSE(kp9.Capture(r.bytes, 0, 3));
    EXPECT_FALSE(kp9.Encode(0, r, "None"));
    EXPECT_FALSE(kp9.Exists(0));

    CFakeMixers images;
    kp9.SetImages(&images);
    ASSERT_TRUE(kp9.Capture(r.bytes, 0, 3));
    r.bytes[0] = 1;
    r.bytes[1] = 2;
    ASSERT_TRUE(kp9.Encode(0, r, "Drummer"));
    EXPECT_EQ(ChunkIds(Body(kp9.GetIndex(), 0)), (std::vector<int>{0xFF, 0, 1}));
    SLibZKT09Prm back;
    ASSERT_EQ(kp9.Decode(0, back), 1);
    EXPECT_EQ(back.bytes[0], 1);
    EXPECT_EQ(back.bytes[1], 2);
    // The record carries the entry name from byte 2, space-padded to 16 characters.
    EXPECT_EQ(std::memcmp(&back.bytes[2], "Drummer         ", 16), 0);

    back.bytes.fill(0x22);
    CLibRecallFilter filter(4);
    (void)filter.Set(1);
    // Section 1 is excluded, so byte 101 keeps 0x11 while 100 and 102 take 0x22; byte 0 keeps 0x11
    // because only section bytes are copied.
    ASSERT_TRUE(kp9.Apply(back.bytes, 0, 3, &filter));
    EXPECT_EQ(images.unit[100], 0x22);
    EXPECT_EQ(images.unit[101], 0x11);
    EXPECT_EQ(images.unit[102], 0x22);
    EXPECT_EQ(images.unit[0], 0x11);
    // The fake has no image for port 2.
    EXPECT_FALSE(kp9.Apply(back.bytes, 2, 0, nullptr));
}

} // namespace
