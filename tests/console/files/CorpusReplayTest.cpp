// Replays the damaged-file seeds kept in corpus/ (the project reader's fuzz
// corpus starts from them): each is read through a small project tree and
// must end with its own result, at once and without a move backwards.

#include "console/files/CXNPJPrm.h"

#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/files/XNPJTestTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using test::Bytes;
using test::Cat;
using test::Header;
using test::Section;
using test::Text;
using test::U16;
using test::Words;

Bytes Info()
{
    // The layout matches kInfoFields below: a 1-byte length, 8 characters, then version 0x1500 and
    // revision 0.
    return Section("INFO", Cat({Bytes{8}, Text("KQ-52JTX"), U16(0x1500), U16(0)}));
}

Bytes Meter()
{
    return test::MeterBytes();
}

Bytes Monitor()
{
    return test::MonitorBytes();
}

Bytes Groups()
{
    return test::GroupsBytes(3);
}

Bytes Project(const Bytes& mix)
{
    // Wraps the mix inside the root XNPJ chunk after the "PROJ" tag and the INFO section, the
    // order ReadProject expects.
    return Section("XNPJ", Cat({Text("PROJ"), Info(), mix}));
}

Bytes LoadSeed(const std::string& name)
{
    // A missing seed file reads as empty bytes, which then fails the comparison with its
    // description.
    std::ifstream file(std::string(KQ_FILES_CORPUS) + "/" + name + ".xnpj", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The project reader's outline over the test tree: the root chunk, "PROJ",
// INFO first, then the top sections in any order.
std::int32_t ReadProject(const Bytes& file, test::MixTree& tree)
{
    test::ReadStream stream(file);
    CXNPJDataStreamChunk root(*stream, "XNPJ");
    if (!root.OpenRead()) {
        // A damaged root returns the damaged result; any other open failure returns -100.
        return root.IsDamaged() ? CExceptionResult::kResultDamaged : -100;
    }
    char proj[4] = {};
    if (root.ReadExact(proj, 4) != 4 || std::memcmp(proj, "PROJ", 4) != 0) {
        return -100;
    }
    // Field widths in bytes: text length, text, version, revision.
    static constexpr std::uint8_t kInfoFields[] = {1, 8, 2, 2};
    CXNPJRecordPrm info(nullptr, "INFO", kInfoFields);
    if (const std::int32_t result = CXNPJPrm::ReadSection(info, root); result != 0) {
        return result;
    }
    root.SetMark();
    return CXNPJPrm::ReadChild(&tree.mix, root);
}

struct SSeed {
    const char* name;
    Bytes bytes;
    std::int32_t result;
};

class CorpusReplayTest : public ::testing::Test {
protected:
    static std::vector<SSeed> Seeds()
    {
        // The COM header announces 40 bytes while only 6 follow inside MON, so the child reaches
        // past its parent.
        const Bytes damagedMonitor = Section("MON ", Cat({Header("COM ", 40), Bytes(6, 0)}));
        const Bytes shortMonitor =
            Section("MON ", Cat({Section("COM ", Words({5, 6, 7})), Section("BAND", Words({8, 9}))}));
        // The list announces 0xFFFF items but holds only one GRP, and the read still succeeds.
        const Bytes longList = Section("MGRP", Cat({U16(0xFFFF), Section("GRP ", Words({20, 0}))}));
        return {
            {"child-past-parent", Project(Section("MIX ", Cat({Meter(), damagedMonitor, Groups()}))), -3},
            {"size-fffffff8",
             Project(Section("MIX ", Cat({Header("XXXX", 0xFFFFFFF8u), Meter(), Monitor(), Groups()}))), -3},
            {"size-2pow31", Project(Section("MIX ", Cat({Header("XXXX", 0x80000000u), Meter(), Monitor(), Groups()}))),
             -3},
            {"root-past-stream", Cat({Header("XNPJ", 200), Bytes{0, 0}, Text("PROJ"), Info()}), -3},
            {"section-size-1",
             Project(Section("MIX ", Cat({Header("METR", 1), Bytes{0}, Monitor(), Groups()}))), 0},
            {"unknown-between",
             Project(Section("MIX ", Cat({Meter(), Section("XXXX", Bytes(5, 0xEE)), Monitor(), Groups()}))), 0},
            {"short-record", Project(Section("MIX ", Cat({Meter(), shortMonitor, Groups()}))), 0},
            {"list-count-past-items", Project(Section("MIX ", Cat({Meter(), Monitor(), longList}))), 0},
        };
    }

    // Written by this program: a missing section is forgiven.
    void SetUp() override { judge.forgiveAbsent = true; }

    // Each tree in a test shares this judge, and SetUp sets it to forgive absences before any
    // read.
    test::JudgePrm judge;
};

TEST_F(CorpusReplayTest, SeedsAreWhatTheySayAndEndWithTheirResult)
{
    for (const SSeed& seed : Seeds()) {
        SCOPED_TRACE(seed.name);
        const Bytes file = LoadSeed(seed.name);
        // ASSERT stops at the first seed whose file no longer matches the bytes built here, so
        // results are never checked against an unknown file.
        ASSERT_EQ(file, seed.bytes) << "the seed file differs from its description";
        test::MixTree tree(&judge);
        EXPECT_EQ(ReadProject(file, tree), seed.result);
    }
}

TEST_F(CorpusReplayTest, ForgivenSeedsKeepTheirDefaults)
{
    test::MixTree absent(&judge);
    ASSERT_EQ(ReadProject(LoadSeed("section-size-1"), absent), 0);
    // The one-byte METR section is skipped, so the meter imports nothing while the monitor that
    // follows still loads band value 8.
    EXPECT_EQ(absent.meter.imports, 0);
    EXPECT_EQ(absent.band.imported[0], 8);

    test::MixTree shortRecord(&judge);
    ASSERT_EQ(ReadProject(LoadSeed("short-record"), shortRecord), 0);
    // The stored words 8 and 9 load, and the last two entries keep 1000 and 71.
    EXPECT_EQ(shortRecord.band.imported, (std::array<std::uint16_t, 4>{8, 9, 1000, 71}));

    test::MixTree damaged(&judge);
    ASSERT_EQ(ReadProject(LoadSeed("child-past-parent"), damaged), -3);
    // The read stops with -3 inside the monitor, before the groups section is ever imported.
    EXPECT_EQ(damaged.group[0].imports, 0);
}

} // namespace
