/*
 * Tests the input-channel and output-channel library kinds, each over its own info memory in the
 * fixture's shared store. Stored bodies are checked chunk by chunk. ReplaceChunk rewrites one
 * chunk of a stored body to produce missing, newer or older layouts, and the result is written
 * back with WriteEntry before decoding. Apply and Capture are checked against live parameters
 * through Put, Get and the fixture's hooks, with and without a recall filter. Naming, renaming,
 * locking and dates are covered, including entry writes that fail.
 */
#include "LibKindTestSupport.h"

#include "console/library/CLibDataCh.h"
#include "console/library/CLibRecallFilter.h"
#include "console/library/LibLayouts.h"

#include <cstring>

namespace {

using namespace test;

class LibChTest : public CLibKindFixture {
public:
    CLibDataInfoMemory channels{2, lib.store};
    CLibDataInfoMemory outChannels{3, lib.store};
    CLibDataCh ch{channels};
    CLibDataOutCh outCh{outChannels};

    SLibChPrm DefaultCh()
    {
        SLibChPrm r;
        ch.SetDefaults(r.bytes);
        return r;
    }
    SLibOutChPrm DefaultOutCh()
    {
        SLibOutChPrm r;
        outCh.SetDefaults(r.bytes);
        return r;
    }
    // The body of an entry with one top-level chunk replaced by `chunk` (or removed).
    static std::vector<std::uint8_t> ReplaceChunk(const std::vector<std::uint8_t>& body, int id,
                                                  const std::vector<std::uint8_t>& chunk)
    {
        // Each chunk has a 4-byte header: the id in byte 0 and a big-endian length in bytes 2 and
        // 3, so a header 12 0 0 8 spans 12 bytes in all.
        std::vector<std::uint8_t> out;
        std::size_t at = 0;
        // Trailing bytes too short to hold a header are dropped.
        while (at + 4 <= body.size()) {
            const std::size_t end = at + 4 + static_cast<std::size_t>(body[at + 2] << 8 | body[at + 3]);
            // Every chunk with the id is replaced; an empty `chunk` removes it.
            if (body[at] == id) {
                out.insert(out.end(), chunk.begin(), chunk.end());
            } else {
                out.insert(out.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                           body.begin() + static_cast<std::ptrdiff_t>(end));
            }
            at = end;
        }
        return out;
    }
};

template <class T>
T Read(const std::uint8_t* p)
{
    // Copies into a value of T, in host byte order, without reading through a possibly misaligned
    // pointer.
    T v{};
    std::memcpy(&v, p, sizeof v);
    return v;
}

TEST_F(LibChTest, ChannelEntryAtDefaultsHasItsChunksInOrder)
{
    ASSERT_TRUE(ch.Encode(0, DefaultCh(), "Kick"));
    // An entry of default values with the name "Kick" takes 314 bytes.
    const auto body = Body(channels, 0, 314);
    ASSERT_EQ(body.size(), 314u);
    // The name chunk 0xFF comes first and the others follow in ascending id order; ids 1, 7 and 8
    // do not appear.
    EXPECT_EQ(ChunkIds(body), (std::vector<int>{0xFF, 0, 2, 3, 4, 5, 6, 9, 10, 11}));
    SLibChPrm back;
    EXPECT_EQ(ch.Decode(0, back), 1);
    EXPECT_EQ(back.bytes, DefaultCh().bytes);
}

TEST_F(LibChTest, ChannelDecodeStopsAtAMissingOrNewerChunk)
{
    ASSERT_TRUE(ch.Encode(0, DefaultCh(), "A"));
    const auto body = Body(channels, 0, 314);
    // Removing chunk 3 makes Decode return 0.
    const auto withoutFilter = ReplaceChunk(body, 3, {});
    ASSERT_TRUE(channels.WriteEntry(1, withoutFilter.data(), withoutFilter.size(), nullptr));
    SLibChPrm back = DefaultCh();
    back.bytes[0] = 'Q';
    EXPECT_EQ(ch.Decode(1, back), 0);
    EXPECT_EQ(back.bytes[0], 'Q'); // a failed decode leaves the record alone

    std::vector<std::uint8_t> newerGate = body;
    // 16 + 18 + 14 + 12 = 60: after the name chunk and chunks 0, 2 and 3 comes chunk 4's header.
    const std::size_t gateAt = 16 + 18 + 14 + 12;
    ASSERT_EQ(newerGate[gateAt], 4);
    // Setting the byte after chunk 4's id to 1 makes Decode return -1, not 0.
    newerGate[gateAt + 1] = 1;
    ASSERT_TRUE(channels.WriteEntry(2, newerGate.data(), newerGate.size(), nullptr));
    EXPECT_EQ(ch.Decode(2, back), -1);
}

TEST_F(LibChTest, BigEndianFaderLevelHasItsHighByteFirst)
{
    SLibChPrm r = DefaultCh();
    const std::int16_t level = 0x1234;
    // 0x1234 in host order at bytes 16 and 17; after conversion the high byte 0x12 is first.
    std::memcpy(&r.bytes[16], &level, 2);
    r.bytes[0] = 'N';
    const SLibChPrm original = r;
    CLibValueCtrlConvEndian convert;
    ch.VisitValues(r.bytes, convert);
    EXPECT_EQ(r.bytes[16], 0x12);
    EXPECT_EQ(r.bytes[17], 0x34);
    EXPECT_EQ(r.bytes[0], 'N');
    EXPECT_EQ(r.bytes[15], original.bytes[15]); // padding untouched
    // Converting a second time restores every byte.
    ch.VisitValues(r.bytes, convert);
    EXPECT_EQ(r.bytes, original.bytes);
}

TEST_F(LibChTest, OutputChannelReadsTheOlderDelayLayout)
{
    SLibOutChPrm r = DefaultOutCh();
    ASSERT_TRUE(outCh.Encode(0, r, "Out"));
    const auto body = Body(outChannels, 0, 224);
    // Each case writes an older chunk 12: header 12 0 0 8, one byte 1, three zero bytes, then a
    // big-endian 32-bit delay.
    const struct {
        std::uint32_t delay;
        int rate;
        std::int32_t expectDelay;
        std::int32_t expectSamples;
    } cases[] = {
        {100000, 0, 100000, 4800},
        {100000, 1, 100000, 4410},
        {0x7FFFFFFF, 0, 400000, 19200},
        {0xFFFFFFF0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        SetSamplingFrequency(c.rate);
        const std::vector<std::uint8_t> older = {12, 0, 0, 8, 1, 0, 0, 0,
                                                 static_cast<std::uint8_t>(c.delay >> 24),
                                                 static_cast<std::uint8_t>(c.delay >> 16),
                                                 static_cast<std::uint8_t>(c.delay >> 8),
                                                 static_cast<std::uint8_t>(c.delay)};
        const auto stored = ReplaceChunk(body, 12, older);
        // The older chunk is 4 bytes shorter, so the body drops from 224 to 220 bytes.
        ASSERT_EQ(stored.size(), 220u);
        ASSERT_TRUE(outChannels.WriteEntry(1, stored.data(), stored.size(), nullptr));
        SLibOutChPrm back;
        ASSERT_EQ(outCh.Decode(1, back), 1);
        EXPECT_EQ(back.bytes[148], 1);
        EXPECT_EQ(Read<std::int32_t>(&back.bytes[152]), c.expectDelay);
        EXPECT_EQ(Read<std::int32_t>(&back.bytes[156]), c.expectSamples);
    }
}

TEST_F(LibChTest, OutputChannelReadsTheCompressorFormAtItsDefaults)
{
    SLibOutChPrm r = DefaultOutCh();
    const std::int16_t threshold = -200;
    // The compressor form's threshold (bytes 112 and 113) and byte 114 are not stored, so Decode
    // returns the defaults checked below instead of -200 and 1.
    std::memcpy(&r.bytes[112], &threshold, 2);
    r.bytes[114] = 1;
    ASSERT_TRUE(outCh.Encode(0, r, "O"));
    SLibOutChPrm back;
    ASSERT_EQ(outCh.Decode(0, back), 1);
    EXPECT_EQ(Read<std::int16_t>(&back.bytes[112]), -80);
    EXPECT_EQ(back.bytes[114], 7);
    EXPECT_EQ(back.bytes[115], 4);
    EXPECT_EQ(Read<std::int16_t>(&back.bytes[116]), 300);
    EXPECT_EQ(Read<std::int16_t>(&back.bytes[118]), 250);
    EXPECT_EQ(Read<std::int16_t>(&back.bytes[120]), 0);
    EXPECT_EQ(back.bytes[122], 0);
}

TEST_F(LibChTest, ChannelRecallKeepsKeyInSourcesAndFilteredCategories)
{
    // Parameters 18 and 41 are preset so the test can show that Apply leaves them as they were.
    Put(Ch(5, 18), 12);
    Put(Ch(5, 41), 13);
    Put(Ch(5, 0, 0), 'Z');
    SLibChPrm r = DefaultCh();
    const std::int16_t level = -100;
    std::memcpy(&r.bytes[16], &level, 2);
    r.bytes[0] = 'A';
    r.bytes[72] = 1; // compressor on
    // Without a filter Apply writes the fader (p8, from bytes 16 and 17), the name and compressor
    // on (p39, from byte 72), and ends by queuing a command.
    ASSERT_TRUE(ch.Apply(r.bytes, 0, 5, nullptr));
    EXPECT_EQ(Get(Ch(5, 8)), -100);
    EXPECT_EQ(Get(Ch(5, 0, 0)), 'A');
    EXPECT_EQ(Get(Ch(5, 39)), 1);
    EXPECT_EQ(Get(Ch(5, 18)), 12);
    EXPECT_EQ(Get(Ch(5, 41)), 13);
    ASSERT_FALSE(hooks.commands.empty());
    EXPECT_EQ(hooks.commands.back(), 0x16040500u);

    // With a filter the name is kept, and so is a filtered category (7: compressor).
    CLibRecallFilter filter(CLibChPrmWriter::kCategoryCount);
    (void)filter.Set(7);
    // The fader lies in no filtered category, so the second Apply changes it to -50.
    r.bytes[0] = 'B';
    r.bytes[72] = 0;
    const std::int16_t louder = -50;
    std::memcpy(&r.bytes[16], &louder, 2);
    ASSERT_TRUE(ch.Apply(r.bytes, 0, 5, &filter));
    EXPECT_EQ(Get(Ch(5, 0, 0)), 'A');
    EXPECT_EQ(Get(Ch(5, 39)), 1);
    EXPECT_EQ(Get(Ch(5, 8)), -50);
}

TEST_F(LibChTest, ChannelRecallOntoAnotherKindWritesNothing)
{
    SLibChPrm r = DefaultCh();
    r.bytes[0] = 'X';
    // A channel record applied to kind 1, or an output-channel record applied to kind 0 or 3,
    // returns false and sends nothing.
    EXPECT_FALSE(ch.Apply(r.bytes, 1, 0, nullptr));
    EXPECT_FALSE(outCh.Apply(DefaultOutCh().bytes, 0, 0, nullptr));
    EXPECT_FALSE(outCh.Apply(DefaultOutCh().bytes, 3, 0, nullptr)); // a DCA
    EXPECT_TRUE(hooks.sent.empty());
    EXPECT_TRUE(hooks.commands.empty());
}

TEST_F(LibChTest, OutputChannelCaptureFromAMatrixFillsWhatItLacks)
{
    // Matrix 1's parameter 8 should land at bytes 14 and 15 when captured from kind 5, index 1.
    Put(prm::MakeAddress(prm::kBlockMtx, 1, 0, 8), -70);
    SLibOutChPrm r;
    r.bytes.fill(0x55);
    ASSERT_TRUE(outCh.Capture(r.bytes, 5, 1));
    EXPECT_EQ(Read<std::int16_t>(&r.bytes[14]), -70);
    // Matrix sends (84-88) and the group fader (97, 98) are not the matrix's.
    const SLibOutChPrm defaults = DefaultOutCh();
    EXPECT_TRUE(std::equal(r.bytes.begin() + 124, r.bytes.begin() + 148, defaults.bytes.begin() + 124));
    EXPECT_EQ(r.bytes[160], defaults.bytes[160]);
    // Capture from kind 4 fails.
    EXPECT_FALSE(outCh.Capture(r.bytes, 5, 4));
}

TEST_F(LibChTest, OutputChannelApplyWritesOnlyTheInactiveFormsLiveValues)
{
    SLibOutChPrm r = DefaultOutCh();
    // Byte 97 selects the form; with the limiter form, Apply writes that form's p65 (byte 102) and
    // leaves the live p42.
    r.bytes[97] = 0;                 // limiter form
    r.bytes[98 + 4] = 5;             // p65 of the limiter form
    const std::int16_t comp = -300;  // p42 of the compressor form, not applied
    std::memcpy(&r.bytes[112], &comp, 2);
    const std::int32_t liveThreshold = Get(Aux(1, 42));
    ASSERT_TRUE(outCh.Apply(r.bytes, 1, 1, nullptr));
    EXPECT_EQ(Get(Aux(1, 65)), 5);
    EXPECT_EQ(Get(Aux(1, 42)), liveThreshold);
    EXPECT_EQ(hooks.commands.back(), 0x16050100u);
}

TEST_F(LibChTest, NamesOfEntries)
{
    char name[17] = {};
    // An empty entry fails ReadName, which pads "No Data" with spaces unless the last argument
    // asks for it trimmed.
    EXPECT_FALSE(ch.ReadName(0, name, false));
    EXPECT_STREQ(name, "No Data     ");
    EXPECT_FALSE(ch.ReadName(0, name, true));
    EXPECT_STREQ(name, "No Data");
    ASSERT_TRUE(ch.Encode(1, DefaultCh(), "            "));
    // A name of all spaces trims to one space, not to an empty string.
    EXPECT_TRUE(ch.ReadName(1, name, true));
    EXPECT_STREQ(name, " ");
    // Store names now come from channel 3's name characters, trimmed, with the entry index added
    // as "007".
    ch.SetNameTarget(0, 3);
    for (int i = 0; i < 6; ++i) {
        Put(Ch(3, 0, i), "Vox   "[i]);
    }
    ASSERT_TRUE(ch.GetStoreName(7, name));
    EXPECT_STREQ(name, "Vox 007");
    // Entry 1 already has a name, so its store name is that name.
    ASSERT_TRUE(ch.GetStoreName(1, name));
    EXPECT_STREQ(name, " ");
}

TEST_F(LibChTest, RenameKeepsDateAndLockAndFailsOnEmptyEntries)
{
    // A date value and a lock flag that Rename must keep.
    const CLibStat stat(0x7DA33B85, true);
    ASSERT_TRUE(ch.Encode(0, DefaultCh(), "Old", &stat));
    ASSERT_TRUE(ch.Rename(0, "New"));
    char name[13] = {};
    EXPECT_TRUE(ch.ReadName(0, name, true));
    EXPECT_STREQ(name, "New");
    EXPECT_TRUE(ch.IsLocked(0));
    std::uint32_t date = 0;
    ASSERT_TRUE(ch.GetDate(0, date));
    EXPECT_EQ(date, 0x7DA33B85u);
    // Renaming an empty entry fails and does not create it.
    EXPECT_FALSE(ch.Rename(1, "None"));
    EXPECT_FALSE(ch.Exists(1));
}

TEST_F(LibChTest, RefusedStoreKeepsTheOldEntry)
{
    const CLibStat stat(0x7DA33B85, true);
    ASSERT_TRUE(ch.Encode(0, DefaultCh(), "Old", &stat));
    const auto before = Body(channels, 0);
    // While writes fail, both Encode and Rename return false, and the body, lock and date stay as
    // stored.
    lib.entries.failWrites = true;
    SLibChPrm other = DefaultCh();
    other.bytes[6] = 3;
    EXPECT_FALSE(ch.Encode(0, other, "Newer", nullptr));
    EXPECT_FALSE(ch.Rename(0, "Renamed"));
    lib.entries.failWrites = false;
    EXPECT_EQ(Body(channels, 0), before);
    EXPECT_TRUE(ch.IsLocked(0));
    std::uint32_t date = 0;
    ASSERT_TRUE(ch.GetDate(0, date));
    EXPECT_EQ(date, 0x7DA33B85u);
}

TEST_F(LibChTest, CategoryWriterCollectsFlagsOfTheRangesWritten)
{
    SLibChPrm r = DefaultCh();
    CLibChPrmWriterCh writer(r.bytes);
    CLibValueCtrlInit nothing; // writes defaults into the record: harmless here
    CLibRecallFilter all(CLibChPrmWriter::kCategoryCount);
    for (int c = 0; c < CLibChPrmWriter::kCategoryCount; ++c) {
        (void)all.Set(c);
    }
    // With every category filtered, ApplyCategories returns -1.
    EXPECT_EQ(ApplyCategories(writer, nothing, &all), -1);
    (void)all.Reset(13);
    // Leaving only category 13 unfiltered yields 0x100; with no filter every range adds its flag,
    // giving 0x1DFF.
    EXPECT_EQ(ApplyCategories(writer, nothing, &all), 0x100);
    EXPECT_EQ(ApplyCategories(writer, nothing, nullptr), 0x1DFF);
}

} // namespace
