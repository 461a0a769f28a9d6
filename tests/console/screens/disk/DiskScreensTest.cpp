// The rules of the USB-memory screens that need no window: speed figures,
// name presets, the project filter, the system folders, the locked-data
// texts and the keys the LOAD progress swallows.

#include "console/disk/CDiskHost.h"
#include "console/screens/disk/CDiskCmdSpeedTest.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskNameEdit.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/disk/DiskScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The average starts at the first time, and each later time moves it halfway there, with integer
// division. Speed is the bytes times 1000 over that average: 22 bytes with an average of 22 ms
// give 1000.
TEST(SpeedTestFigures, AverageHalvesTheWayToEachNextTime)
{
    const struct {
        std::vector<std::int32_t> times;
        std::int32_t bytes;
        std::int32_t speed;
    } cases[] = {
        {{10, 20, 30}, 22, 1000},         // ((10 + 20) / 2 + 30) / 2 = 22
        {{7}, 7, 1000},                    // one pass alone
        {{0, 0, 0}, 393216, 393216000},    // untimed passes count 1 ms
        {{3, 4}, 3, 1000},                 // (3 + 4) / 2 rounds toward zero: 3
        {{0, 0}, 1179648, 1179648000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AverageSpeed(c.times, c.bytes), c.speed) << c.bytes;
    }
}

// Bytes under 10240 are shown as they are, and larger counts are divided by 1024 per unit step
// (307199 shows 299KB). A speed of 307200 or more is OK. The figure is right-aligned in four
// columns, and a wider one is not cut (10239B).
TEST(SpeedTestFigures, LinesScaleTheSpeedAndJudgeItAgainstTheThreshold)
{
    const struct {
        std::int32_t speed;
        const char* line;
    } cases[] = {
        {307199, "Playing speed:   FAILED ( 299KB/sec)"},
        {307200, "Playing speed:   OK ( 300KB/sec)"},
        {10239, "Playing speed:   FAILED (10239B/sec)"},
        {10240, "Playing speed:   FAILED (  10KB/sec)"},
        {393216000, "Playing speed:   OK ( 375MB/sec)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSpeedLine("Playing speed:  ", c.speed, speed_test::kThreshold), c.line);
    }
    EXPECT_EQ(FormatSpeedLine("Recording speed:", 1179648000, speed_test::kThreshold),
              "Recording speed: OK (1125MB/sec)");
}

// ScaleByteCount rewrites the value in place and returns how many times it divided by 1024. It
// divides while the magnitude is at least 10240, with negatives handled the same way: 2147483647 /
// 1024 = 2097151, still too large, then / 1024 = 2047, so the unit is 2.
TEST(SpeedTestFigures, ScalingDividesAtMostFourTimes)
{
    const struct {
        std::int32_t value;
        std::int32_t shown;
        int unit;
    } cases[] = {{10239, 10239, 0}, {10240, 10, 1}, {-10240, -10, 1}, {0x7FFFFFFF, 2047, 2}, {-10239, -10239, 0}};
    for (const auto& c : cases) {
        std::int32_t value = c.value;
        EXPECT_EQ(ScaleByteCount(value), c.unit) << c.value;
        EXPECT_EQ(value, c.shown) << c.value;
    }
}

// The buffer holds kWriteSize bytes. Two instances hold the same bytes, all equal and non-zero.
TEST(SpeedTestFigures, TheTestBufferHoldsAFixedPatternNotLeftoverMemory)
{
    CDiskCmdSpeedTest first(1);
    CDiskCmdSpeedTest second(1);
    ASSERT_EQ(first.GetBuffer().size(), static_cast<std::size_t>(speed_test::kWriteSize));
    EXPECT_EQ(first.GetBuffer(), second.GetBuffer());
    const std::uint8_t byte = first.GetBuffer().front();
    EXPECT_TRUE(std::all_of(first.GetBuffer().begin(), first.GetBuffer().end(),
                            [byte](std::uint8_t b) { return b == byte; }));
    EXPECT_NE(byte, 0); // not merely cleared memory either
}

// The stem ends at the last dot and is cut to the field length. A name that starts with a dot
// leaves an empty preset.
TEST(DiskNames, PresetsWithoutTheExtension)
{
    const struct {
        const char* name;
        std::size_t length;
        const char* preset;
    } cases[] = {
        {"PROJ03.Q5PJ", 12, "PROJ03"},
        {"PROJ07.Q6PJ", 12, "PROJ07"},
        {"ABCDEFGHIJKLMNOP.Q5PJ", 12, "ABCDEFGHIJKL"}, // the stem is longer than the field
        {".HIDDEN", 12, ""},                          // a leading dot counts
        {"NOEXT", 12, "NOEXT"},
        {"A.B.C", 12, "A.B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameWithoutExtension(c.name, c.length), c.preset) << c.name;
    }
    // ExtensionOf returns the text after the dot, or nullptr when there is no dot.
    EXPECT_STREQ(ExtensionOf("PROJ03.Q5PJ"), "Q5PJ");
    EXPECT_EQ(ExtensionOf("NOEXT"), nullptr);
}

// The set starts with a space and leaves out the nine characters listed in the loop.
TEST(DiskNames, TheCharacterSetHoldsTheEightyFourFileNameCharacters)
{
    const std::string set = kFileNameCharset;
    EXPECT_EQ(set.size(), 84u);
    EXPECT_EQ(set.front(), ' ');
    for (const char excluded : {'"', '*', '/', ':', '<', '>', '?', '\\', '|'}) {
        EXPECT_EQ(set.find(excluded), std::string::npos) << excluded;
    }
    EXPECT_NE(set.find('a'), std::string::npos);
    EXPECT_NE(set.find('~'), std::string::npos);
}

// Matching is exact and case-sensitive: only the three paths on the SONGS path count, and a folder
// below SONGS does not.
TEST(DiskNames, OnlyTheSongsFolderAndItsParentsAreSystemFolders)
{
    const struct {
        const char* folder;
        bool system;
    } cases[] = {
        {"\\OXA", true},           {"\\OXA\\KQ-64", true},       {"\\OXA\\KQ-64\\SONGS", true},
        {"\\oxa", false},          {"\\OXA\\KQ-52", false},      {"\\OXA\\KQ-64\\SONGS\\A", false},
        {"\\LIVE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSystemFolder(c.folder), c.system) << c.folder;
    }
}

// Folders are always listed, ".." included. A file is listed only with the extension Q5PJ or Q6PJ
// in either case, so "Q5PJ" without a dot and ".Q5P" are not.
TEST(ProjectList, ListsFoldersAndProjectFilesOfBothModels)
{
    const struct {
        const char* name;
        std::uint16_t attributes;
        bool listed;
    } cases[] = {
        {"song.q5pj", 0, true},     {"PROJ00.Q5P", 0, false}, {"OTHER.Q6PJ", 0, true}, {"X.Q7PJ", 0, false},
        {"LIVE", kDiskAttrFolder, true}, {"..", kDiskAttrFolder, true}, {"Q5PJ", 0, false},
    };
    for (const auto& c : cases) {
        SDiskFindRecord record;
        record.name = c.name;
        record.attributes = c.attributes;
        EXPECT_EQ(ProjectFileFilter(record), c.listed) << c.name;
    }
}

// nullptr when neither SCENE nor LIBRARY has locked data.
TEST(ProjectLoad, LockedDataTextsNameWhatIsLocked)
{
    EXPECT_STREQ(LockedDataText(true, true), "Locked data exist in SCENE and LIBRARY.");
    EXPECT_STREQ(LockedDataText(true, false), "Locked data exist in SCENE.");
    EXPECT_STREQ(LockedDataText(false, true), "Locked data exist in LIBRARY.");
    EXPECT_EQ(LockedDataText(false, false), nullptr);
}

// The key code's group is code / 128. Groups 2, 3, 12 and 13 are swallowed, and the same groups
// are swallowed when 0x1000 is set in the code.
TEST(ProjectLoad, TheProgressSwallowsScreenPanelAndTransportKeys)
{
    for (int group = 0; group < 32; ++group) {
        const bool swallowed = group == 2 || group == 3 || group == 12 || group == 13;
        EXPECT_EQ(LoadProgressKeyHook(nullptr, group * 128 + 5), swallowed) << group;
        EXPECT_EQ(LoadProgressKeyHook(nullptr, 0x1000 | (group * 128)), swallowed) << group;
    }
}

// Kinds 1 to 3 are named; kinds 0 and 4 give an empty string, not nullptr.
TEST(DrivePane, FileSystemNamesOfTheKnownKinds)
{
    const std::array<const char*, 5> names{"", "FAT12", "FAT16", "FAT32", ""};
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        EXPECT_STREQ(FileSystemName(kind), names[static_cast<std::size_t>(kind)]);
    }
}

} // namespace
