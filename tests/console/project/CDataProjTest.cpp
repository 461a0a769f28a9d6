/*
 * Tests saving a project through test::ProjectHost and CDataWriteProj. They check the bytes of a
 * default offline save: the header, the order of the top sections, and the size of each section.
 * They also check that a save loads back and saves to the same bytes, both for defaults and for a
 * fully changed state. Further tests check how progress steps are reported and that a stream
 * refusing bytes turns into a failed result.
 */
#include "tests/console/project/ProjectTestHost.h"

#include "console/params/CSceneRW.h"
#include "console/params/FxTypeTable.h"
#include "console/params/PrmDescriptors.h"
#include "console/project/CXNPJFieldConv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::Bytes;
using test::Path;

TEST(CDataProjTest, OfflineSaveBeginsWithTheProjectAndInfo)
{
    test::ProjectHost host;
    const Bytes file = host.Save();
    // The header is "XNPJ", then a 32-bit size that counts everything after the tag and the size
    // field, so a 100-byte file stores 92, then two zero bytes and the project info that must open
    // every save.
    const Bytes head =
        test::Cat({test::Text("XNPJ"), test::U32(static_cast<std::uint32_t>(file.size() - 8)), Bytes{0, 0},
            test::Text("PROJINFO"), Bytes{0, 0, 0, 0x0F, 0, 0, 8}, test::Text("KQ-52JTX"), Bytes{0x15, 0, 0, 1}});
    ASSERT_GE(file.size(), head.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

} // namespace

namespace {

using test::SFound;

// Scanning starts at offset 14, past the ten-byte header and the four-byte "PROJ" text, so the
// first sibling found is the INFO chunk.
std::vector<std::string> TopTags(const Bytes& file)
{
    std::vector<std::string> tags;
    for (const auto& [tag, chunk] : test::Siblings(file, 14, file.size())) {
        tags.push_back(tag);
    }
    return tags;
}

// A chunk's size leaves out its own 8-byte tag and size, so a size of 24 is a 32-byte chunk in the
// file.
std::uint32_t Whole(const SFound& chunk) { return chunk.size + 8; }

TEST(CDataProjTest, TopSectionsInTheirOrderWithoutUserBlock)
{
    test::ProjectHost host;
    EXPECT_EQ(TopTags(host.Save()), (std::vector<std::string>{"INFO", "MIX ", "SYS ", "SCN ", "LIB ", "KP9 ", "ZIRA"}));
}

TEST(CDataProjTest, OfflineSectionSizes)
{
    test::ProjectHost host;
    const Bytes file = host.Save();
    // These fixed sizes pin the offline layout; any change to a field table changes one of them.
    EXPECT_EQ(Whole(Path(file, {{"SYS ", 0}})), 32u);
    const SFound conf = Path(file, {{"SYS ", 0}, {"CONF", 0}});
    EXPECT_EQ(conf.size, 0x0Eu);
    // The first four bytes of CONF hold the sample rate, 0x0000BB80 being 48000 by default;
    // compare the 44100 written once the rate byte is set.
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(conf.Children()),
                  file.begin() + static_cast<std::ptrdiff_t>(conf.Children() + 4)),
        (Bytes{0, 0, 0xBB, 0x80}));
    const SFound channels = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}});
    EXPECT_EQ(Whole(channels), 19564u);
    // The strip count sits in the top 16 bits of the first 32-bit value, so 0x0020xxxx means 32
    // strips.
    EXPECT_EQ(test::LoadBE32(file, channels.Children()) >> 16, 0x20u) << "the count of 32 strips";
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}, {"STRP", 0}})), 611u);
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"MAIN", 2}, {"STRP", 0}})), 409u);
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"AUX ", 2}, {"STRP", 0}})), 405u);
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"MTX ", 2}, {"STRP", 0}})), 309u);
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"MON ", 0}})), 80u);
    EXPECT_EQ(Whole(Path(file, {{"MIX ", 0}, {"METR", 0}})), 18u);
    EXPECT_EQ(Whole(Path(file, {{"KP9 ", 0}})), 2094u);
    EXPECT_EQ(Whole(Path(file, {{"ZIRA", 0}})), 197u);
}

TEST(CDataProjTest, SampleRateOf44100)
{
    test::ProjectHost host;
    // Byte 14980 is the live rate setting: value 1 saves as 44100 in CONF and loads back as 1.
    host.live->console[14980] = 1;
    const Bytes file = host.Save();
    const SFound conf = Path(file, {{"SYS ", 0}, {"CONF", 0}});
    EXPECT_EQ(test::LoadBE32(file, conf.Children()), 44100u);
    test::ProjectHost other;
    ASSERT_EQ(other.Load(file), 0);
    EXPECT_EQ(other.live->console[14980], 1);
}

TEST(CDataProjTest, DefaultStateSavesLoadsAndSavesTheSameBytes)
{
    test::ProjectHost host;
    const Bytes first = host.Save();
    test::ProjectHost fresh;
    ASSERT_EQ(fresh.Load(first), 0);
    // applies counts the loads that reached the live state, so one successful load gives exactly
    // 1.
    EXPECT_EQ(fresh.applies, 1);
    EXPECT_EQ(fresh.Save(), first);
}

} // namespace

namespace {

TEST(CDataProjTest, ChangedStateSavesLoadsAndSavesTheSameBytes)
{
    test::ProjectHost host;
    const Bytes defaults = host.Save();
    test::ChangeEverything(host);
    const Bytes first = host.Save();
    EXPECT_NE(first, defaults);
    test::ProjectHost fresh;
    ASSERT_EQ(fresh.Load(first), 0);
    const Bytes second = fresh.Save();
    // The first effect unit's type 0 travels with its values but has no code
    // that loads back: it returns as no effect, and all else as it was.
    test::AsNoEffect(host, 0);
    const Bytes expected = host.Save();
    EXPECT_NE(expected, first);
    ASSERT_EQ(second.size(), expected.size());
    // Rather than one opaque mismatch, the first differing byte is reported with up to 60 bytes
    // before it and 8 after, showing capitals and spaces as tag letters and all else as dots, so
    // the chunk tags near the difference can be read.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != second[i]) {
            std::string tags;
            for (std::size_t j = i > 60 ? i - 60 : 0; j < i + 8; ++j) {
                const char c = static_cast<char>(expected[j]);
                tags += (c >= 'A' && c <= 'Z') || c == ' ' ? c : '.';
            }
            ADD_FAILURE() << "first difference at " << i << " " << tags << " " << int(expected[i]) << " vs "
                          << int(second[i]);
            break;
        }
    }
    // The effect unit that was changed back to no effect starts 12630 bytes past offset 8 in
    // console memory; its first 12 bytes are the padded type name.
    const std::uint8_t* loaded = fresh.live->console + 8 + 12630;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded), 12), "NONE        ");
    EXPECT_EQ(project::LoadHost(loaded + 12, -2), -1);
    // The next unit, 284 bytes further on, must load exactly as the host saved it, so only the
    // first unit is affected.
    EXPECT_EQ(std::memcmp(loaded + 284, host.live->console + 8 + 12630 + 284, 284), 0);
    EXPECT_EQ(0, std::memcmp(fresh.live->pmUnit, host.live->pmUnit, project::kPmUnitImageSize));
    EXPECT_EQ(0, std::memcmp(&fresh.live->ziraA, &host.live->ziraA, kZiraPortBlockSize));
}

} // namespace

namespace {

// Counts the calls a save makes: begun adds up the counts passed to BeginSteps, while steps and
// ended count the calls to Step and EndSteps.
class CountingProgress : public CDataProgress {
public:
    void BeginSteps(std::int32_t count) override { begun += count; }
    void Step() override { ++steps; }
    void EndSteps() override { ++ended; }
    int begun = 0;
    int steps = 0;
    int ended = 0;
};

TEST(CDataProjTest, ASaveCountsItsThreeSteps)
{
    test::ProjectHost host;
    CountingProgress progress;
    CDataStreamBuffer stream;
    ASSERT_TRUE(stream.BeginWrite());
    project::CDataWriteProj writer(stream, host, &progress);
    ASSERT_EQ(writer.Execute(), 0);
    // A save announces three steps, takes all three, and ends the sequence once.
    EXPECT_EQ(progress.begun, 3);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(progress.ended, 1);
}

// A stream that takes only so many bytes.
class ShortStream : public CDataStreamBuffer {
public:
    // m_limit is the total length the stream may reach, counted over all writes.
    explicit ShortStream(std::uint32_t limit) : m_limit(limit) {}
    std::int32_t Write(const void* buffer, std::int32_t n) override
    {
        // A write that would go past the limit is refused whole: at length 996 with limit 1000,
        // writing 8 bytes gives 1004, which is over, so the stream records a short write and
        // reports 0 bytes written.
        if (GetLength() + static_cast<std::uint32_t>(n) > m_limit) {
            (void)SetResult(kResultShortWrite);
            return 0;
        }
        return CDataStreamBuffer::Write(buffer, n);
    }

private:
    std::uint32_t m_limit;
};

TEST(CDataProjTest, ASaveIntoARefusingStreamReportsIt)
{
    test::ProjectHost host;
    ShortStream stream(1000);
    ASSERT_TRUE(stream.BeginWrite());
    project::CDataWriteProj writer(stream, host);
    // The writer must return the stream's recorded result, not 0, once a write is refused.
    EXPECT_EQ(writer.Execute(), CExceptionResult::kResultShortWrite);
}

} // namespace
