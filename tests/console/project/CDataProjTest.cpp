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
    const Bytes head =
        test::Cat({test::Text("XNPJ"), test::U32(static_cast<std::uint32_t>(file.size() - 8)), Bytes{0, 0},
            test::Text("PROJINFO"), Bytes{0, 0, 0, 0x0F, 0, 0, 8}, test::Text("KQ-52JTX"), Bytes{0x15, 0, 0, 0}});
    ASSERT_GE(file.size(), head.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
}

} // namespace

namespace {

using test::SFound;

std::vector<std::string> TopTags(const Bytes& file)
{
    std::vector<std::string> tags;
    for (const auto& [tag, chunk] : test::Siblings(file, 14, file.size())) {
        tags.push_back(tag);
    }
    return tags;
}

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
    EXPECT_EQ(Whole(Path(file, {{"SYS ", 0}})), 32u);
    const SFound conf = Path(file, {{"SYS ", 0}, {"CONF", 0}});
    EXPECT_EQ(conf.size, 0x0Eu);
    EXPECT_EQ(Bytes(file.begin() + static_cast<std::ptrdiff_t>(conf.Children()),
                  file.begin() + static_cast<std::ptrdiff_t>(conf.Children() + 4)),
        (Bytes{0, 0, 0xBB, 0x80}));
    const SFound channels = Path(file, {{"MIX ", 0}, {"SCN ", 0}, {"CH  ", 2}});
    EXPECT_EQ(Whole(channels), 19564u);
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
    EXPECT_EQ(fresh.applies, 1);
    EXPECT_EQ(fresh.Save(), first);
}

} // namespace

namespace {

// Every parameter of the mix blocks moved a third into its range through a
// scene store, so that the checkers keep the image consistent.
void ChangeEverything(test::ProjectHost& host)
{
    CSceneRW store(prm::MixSceneSpan(host.live->console + 8, prm::kMixSceneSize), host.live->console + 14932);
    struct SBlock {
        int block;
        int count;
    };
    constexpr SBlock kBlocks[] = {{1, 92}, {2, 92}, {3, 32}, {12, 92}, {4, 32}, {8, 2}, {19, 1}, {7, 8}, {17, 4},
        {5, 1}, {6, 1}, {9, 1}, {10, 4}, {11, 4}, {15, 4}, {16, 1}, {18, 1}};
    for (const SBlock& b : kBlocks) {
        for (int index = 0; index < b.count; ++index) {
            for (int param = 0; param < 110; ++param) {
                const SPrmDesc* desc = prm::GetBlockPrmDesc(b.block, param, 0);
                const bool rawBytes = b.block == prm::kBlockInPort && param == 18;
                if (desc == nullptr || desc->maximum <= desc->minimum || rawBytes) {
                    continue;
                }
                for (int sub = 0; sub < std::max<int>(desc->count, 1); ++sub) {
                    const std::int32_t value = desc->minimum + (desc->maximum - desc->minimum) / 3 + index % 2;
                    (void)store.SetClamped(prm::MakeAddress(b.block, index, sub, param), value);
                }
            }
        }
    }
    // A channel filter's code other than 0 does not load back (a record of
    // code 1 to 3 is ignored, any other code loads as 0): the changed state
    // keeps code 0.
    for (int ch = 0; ch < 32; ++ch) {
        host.live->console[8 + 3160 + 210 * ch + 25] = 0;
        // Key-in filters keep codes 2 and 3 (code 1 is ignored, others load as 0).
        host.live->console[8 + 3160 + 210 * ch + 65] = 2;
        host.live->console[8 + 3160 + 210 * ch + 89] = 3;
    }
    // Port channels travel only with the port's own type: the types stay.
    const test::ProjectHost defaults;
    for (int entry = 0; entry < 2 * 92; ++entry) {
        host.live->console[8 + 16 * entry] = defaults.live->console[8 + 16 * entry];
    }
    // The monitor delay's third value is written but never loaded.
    std::memcpy(host.live->console + 14948 + 8, defaults.live->console + 14948 + 8, 4);
    // EQ bands with gain load only as peaking shapes (type 0) where a shelf
    // or filter could stand.
    struct SStrips {
        int offset;
        int size;
        int count;
        int bands;
        int bandCount;
    };
    constexpr SStrips kStrips[] = {
        {3160, 210, 32, 100, 4}, {9880, 156, 3, 22, 8}, {10348, 160, 8, 32, 8}, {11628, 128, 4, 22, 8}};
    for (const SStrips& strips : kStrips) {
        for (int n = 0; n < strips.count; ++n) {
            for (int band = 0; band < strips.bandCount; ++band) {
                host.live->console[8 + strips.offset + strips.size * n + strips.bands + 8 * band + 1] = 0;
            }
        }
    }
    // Effect units: one with a loadable algorithm and its values, one with
    // algorithm 0, which has no code that loads back and is written as no
    // effect.
    std::uint8_t* unit = host.live->console + 8 + 12630;
    std::memcpy(unit, "DualGEQ     ", 12);
    project::StoreHost(unit + 12, 2, 0);
    std::uint8_t* second = unit + 284;
    std::memcpy(second, "Hall        ", 12);
    project::StoreHost(second + 12, 2, 3);
    for (int i = 0; i < 128; ++i) {
        project::StoreHost(second + 14 + 2 * i, 2, i < FxTypeParamCount(3) ? 100 + i : 0);
    }
    host.live->console[14980 + 2] = 0;                        // configuration bytes
    const std::uint8_t meter[] = {0xF7, 0xFF, 2, 1, 5, 3, 2}; // system bytes 4 to 10
    std::copy(std::begin(meter), std::end(meter), host.live->console + 14980 + 4);
    for (int i = 0; i < project::kPmUnitImageSize; ++i) {
        host.live->pmUnit[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::uint8_t zira[] = {2, 9, 8, 4, 0, 1, 2, 3, 5};
    std::copy(std::begin(zira), std::end(zira), host.live->ziraA);
    host.live->ziraB[24] = 0x78;
    host.live->ziraB[27] = 0x12;
}

TEST(CDataProjTest, ChangedStateSavesLoadsAndSavesTheSameBytes)
{
    test::ProjectHost host;
    const Bytes defaults = host.Save();
    ChangeEverything(host);
    const Bytes first = host.Save();
    EXPECT_NE(first, defaults);
    test::ProjectHost fresh;
    ASSERT_EQ(fresh.Load(first), 0);
    const Bytes second = fresh.Save();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] != second[i]) {
            std::string tags;
            for (std::size_t j = i > 60 ? i - 60 : 0; j < i + 8; ++j) {
                const char c = static_cast<char>(first[j]);
                tags += (c >= 'A' && c <= 'Z') || c == ' ' ? c : '.';
            }
            ADD_FAILURE() << "first difference at " << i << " " << tags << " " << int(first[i]) << " vs "
                          << int(second[i]);
            break;
        }
    }
    const std::uint8_t* loaded = fresh.live->console + 8 + 12630;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded), 12), "NONE        ");
    EXPECT_EQ(project::LoadHost(loaded + 12, -2), -1);
    EXPECT_EQ(std::memcmp(loaded + 284, host.live->console + 8 + 12630 + 284, 284), 0);
    EXPECT_EQ(0, std::memcmp(fresh.live->pmUnit, host.live->pmUnit, project::kPmUnitImageSize));
    EXPECT_EQ(0, std::memcmp(fresh.live->ziraA, host.live->ziraA, project::kZiraInfoSize));
}

} // namespace

namespace {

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
    EXPECT_EQ(progress.begun, 3);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(progress.ended, 1);
}

// A stream that takes only so many bytes.
class ShortStream : public CDataStreamBuffer {
public:
    explicit ShortStream(std::uint32_t limit) : m_limit(limit) {}
    std::int32_t Write(const void* buffer, std::int32_t n) override
    {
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
    EXPECT_EQ(writer.Execute(), CExceptionResult::kResultShortWrite);
}

} // namespace
