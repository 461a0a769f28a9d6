// The system section records from both of their descriptions: sizes and
// file codes of the records, the image bytes and parameters behind them.

#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::Bytes;
using test::Path;
using test::SFound;

// Offset of the system block in the live console image; the system offsets used below are added to
// it.
constexpr std::size_t kSys = 14980;

class SystemRecordsTest : public ::testing::Test {
protected:
    // Online, so every save writes the full set of system records the tests look up.
    SystemRecordsTest() { host.online = true; }

    // The record of a "SYS " child path, from a file saved now.
    Bytes Record(std::initializer_list<std::pair<const char*, std::size_t>> path, std::size_t n)
    {
        // Copies n bytes starting at the found chunk's children offset from a file saved with the
        // host's current values.
        const Bytes file = host.Save();
        const SFound found = Path(file, path);
        return Bytes(file.begin() + static_cast<std::ptrdiff_t>(found.Children()),
            file.begin() + static_cast<std::ptrdiff_t>(found.Children() + n));
    }
    // A saved file with one record byte changed, loaded back.
    void LoadWith(std::initializer_list<std::pair<const char*, std::size_t>> path, std::size_t at, Bytes bytes)
    {
        // Saves, overwrites the bytes at offset at past the chunk's children offset, and loads the
        // result back into the same host. A failed ASSERT returns only from this helper.
        Bytes file = host.Save();
        const SFound found = Path(file, path);
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(found.Children() + at));
        ASSERT_EQ(host.Load(file), 0);
    }

    test::ProjectHost host;
};

TEST_F(SystemRecordsTest, OnlineSizes)
{
    const Bytes file = host.Save();
    // Whole length of the system chunk, header included.
    EXPECT_EQ(Path(file, {{"SYS ", 0}}).size + 8, 712u);
    const struct {
        std::initializer_list<std::pair<const char*, std::size_t>> path;
        std::uint32_t whole;
    } cases[] = {
        {{{"SYS ", 0}, {"CONF", 0}}, 22},
        {{{"SYS ", 0}, {"RMT ", 0}}, 541},
        {{{"SYS ", 0}, {"RMT ", 0}, {"SCI ", 0}}, 14},
        {{{"SYS ", 0}, {"RMT ", 0}, {"MIDI", 0}}, 228},
        {{{"SYS ", 0}, {"RMT ", 0}, {"TWVE", 0}}, 289},
        {{{"SYS ", 0}, {"PREF", 0}}, 91},
        {{{"SYS ", 0}, {"REC ", 0}}, 11},
        {{{"SYS ", 0}, {"EMON", 0}}, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whole);
        EXPECT_EQ(Path(file, c.path).size + 8, c.whole);
    }
}

TEST_F(SystemRecordsTest, AnOnlineFileLoadedOfflineTakesOnlyTheConfiguration)
{
    // Both values are changed from their defaults so that each test can tell which one the offline
    // load took.
    host.live->console[kSys + 1] = 1;   // ZIRA mode
    host.live->console[kSys + 139] = 3; // serial rate
    const Bytes file = host.Save();
    test::ProjectHost offline;
    ASSERT_EQ(offline.Load(file), 0);
    EXPECT_EQ(offline.live->console[kSys + 1], 1);
    // The serial rate only has to differ from 3, showing that its record was not applied offline.
    EXPECT_NE(offline.live->console[kSys + 139], 3);
}

TEST_F(SystemRecordsTest, ConfigurationCodes)
{
    host.live->console[kSys + 1] = 1;
    const Bytes conf = Record({{"SYS ", 0}, {"CONF", 0}}, 12);
    // ZIRA mode 1 in the image is written as code 2 at record byte 4.
    EXPECT_EQ(conf[4], 2) << "ZIRA mode 1";
    EXPECT_EQ(conf[8], 3);
    EXPECT_EQ(conf[9], 0x0D);
    const struct {
        std::size_t at;
        Bytes file;
        std::size_t image;
        std::uint8_t value;
    } cases[] = {
        {4, {1}, 1, 3},
        {4, {9}, 1, 0},
        {0, {0, 0, 0xAF, 0xC7}, 0, 1},
        {0, {0, 0, 0xAF, 0xC8}, 0, 0},
    };
    for (const auto& c : cases) {
        // The trace is image * 1000 + the last file byte, so the first case shows as 1001.
        SCOPED_TRACE(c.image * 1000 + c.file.back());
        LoadWith({{"SYS ", 0}, {"CONF", 0}}, c.at, c.file);
        EXPECT_EQ(host.live->console[kSys + c.image], c.value);
    }
}

TEST_F(SystemRecordsTest, SerialPanelAndInterfaceCodes)
{
    host.live->console[kSys + 139] = 3;
    // Serial rate 3 is written as the big-endian word 0x00007A12.
    EXPECT_EQ(Record({{"SYS ", 0}, {"RMT ", 0}, {"SCI ", 0}}, 4), (Bytes{0, 0, 0x7A, 0x12}));
    LoadWith({{"SYS ", 0}, {"RMT ", 0}, {"SCI ", 0}}, 0, {0, 0, 0x4E, 0x20});
    EXPECT_EQ(host.live->console[kSys + 139], 2) << "20000";

    host.live->console[kSys + 241] = 7;
    // Brightness 7 is written as 0x46.
    EXPECT_EQ(Record({{"SYS ", 0}, {"PREF", 0}, {"PNL ", 0}}, 1), Bytes{0x46});
    LoadWith({{"SYS ", 0}, {"PREF", 0}, {"PNL ", 0}}, 0, {0x5F});
    // 0x5F loads as 10.
    EXPECT_EQ(host.live->console[kSys + 241], 10);
    LoadWith({{"SYS ", 0}, {"PREF", 0}, {"PNL ", 0}}, 0, {0xC8});
    // Read as signed, 0xC8 is negative and loads as 0.
    EXPECT_EQ(host.live->console[kSys + 241], 0) << "a signed byte";

    const struct {
        std::int8_t value;
        std::uint8_t code;
    } orders[] = {{1, 7}, {-1, 0xFF}, {0, 0}, {2, 1}};
    for (const auto& o : orders) {
        SCOPED_TRACE(static_cast<int>(o.value));
        host.live->console[kSys + 240] = static_cast<std::uint8_t>(o.value);
        EXPECT_EQ(Record({{"SYS ", 0}, {"PREF", 0}, {"UI  ", 0}}, 2)[1], o.code);
    }
    LoadWith({{"SYS ", 0}, {"PREF", 0}, {"UI  ", 0}}, 1, {9});
    // Code 9 is none of those and loads as 0.
    EXPECT_EQ(host.live->console[kSys + 240], 0);
}

} // namespace

namespace {

// A console's own file without one system chunk, read online.
bool SystemFailsWithout(
    const std::initializer_list<std::pair<const char*, std::size_t>>& path, std::uint16_t version = 0x1500)
{
    // The default online host gives a file with every system chunk; the chosen one is then hidden
    // by renaming its tag.
    test::ProjectHost host;
    host.online = true;
    Bytes file = host.Save();
    const SFound found = Path(file, path);
    std::copy_n("XXXX", 4, file.begin() + static_cast<std::ptrdiff_t>(found.at));
    // The information payload is a length byte of 5, the text, a 16-bit version and two zero
    // bytes, so the version alone decides what is forgiven.
    const Bytes info =
        test::Section("INFO", test::Cat({Bytes{5}, test::Text("KQ-52"), test::U16(version), Bytes{0, 0}}));
    // Only the "MIX " and "SYS " top chunks go with it.
    const Bytes console = test::Project({info, test::Top(file, "MIX "), test::Top(file, "SYS ")});
    test::ReadStream stream(console);
    project::CDataReadProj reader(*stream, host);
    // EXPECT and not ASSERT, so the failed-map result is still returned.
    EXPECT_EQ(reader.Execute(), 0);
    return reader.GetFailedMap().Test(project::kSectionSystem);
}

TEST(SystemVersionTest, WhichMissingChunksAConsoleFileIsForgiven)
{
    // Missing "PBKO", its "COM " or "EXCL" children, or "PREF"'s "REC " leaves the system section
    // good.
    EXPECT_FALSE(SystemFailsWithout({{"SYS ", 0}, {"PREF", 0}, {"PBKO", 0}}));
    EXPECT_FALSE(SystemFailsWithout({{"SYS ", 0}, {"PREF", 0}, {"PBKO", 0}, {"COM ", 0}}));
    EXPECT_FALSE(SystemFailsWithout({{"SYS ", 0}, {"PREF", 0}, {"PBKO", 0}, {"EXCL", 0}}));
    EXPECT_FALSE(SystemFailsWithout({{"SYS ", 0}, {"PREF", 0}, {"REC ", 0}}));
    // Missing "RMT " or "PNL " fails the section at any version.
    EXPECT_TRUE(SystemFailsWithout({{"SYS ", 0}, {"RMT ", 0}}));
    EXPECT_TRUE(SystemFailsWithout({{"SYS ", 0}, {"PREF", 0}, {"PNL ", 0}}));
    // "EMON" is required only for versions above 0x100F.
    EXPECT_TRUE(SystemFailsWithout({{"SYS ", 0}, {"EMON", 0}}, 0x1010)) << "a version above 0x100F";
    EXPECT_FALSE(SystemFailsWithout({{"SYS ", 0}, {"EMON", 0}}, 0x100F));
}

} // namespace
