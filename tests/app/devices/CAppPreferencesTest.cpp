#include "app/devices/CAppPreferences.h"

#include "platform/PreferenceFile.h"

#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The console's side of the block: a plain block with a count of applies.
class FakeConsole : public CPreferenceConsole {
public:
    void ReadPreferences(SPreferenceBlock& block) override { block = values; }
    void ApplyPreferences(const SPreferenceBlock& block) override
    {
        values = block;
        ++applied;
    }
    // Console defaults: meters on, confirmations on, home screen meter, DCA select.
    SPreferenceBlock values{1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1};
    int applied = 0;
};

class AppPreferencesTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_path = (m_folder / "preferences.ini").string();
    }
    void Store(const std::string& body) { WriteText(m_path, "[Preferences]\n" + body); }
    std::string ReadFile() const { return ReadText(m_path); }

    std::string m_path;
    FakeConsole m_console;
};

TEST_F(AppPreferencesTest, EmptyStoreKeepsConsoleValuesExceptDelayUnitAndWritesNothing)
{
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Missing);
    const SPreferenceBlock before = m_console.values;
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    EXPECT_EQ(m_console.applied, 1);
    SPreferenceBlock expected = before;
    expected[10] = -1;
    EXPECT_EQ(prefs.GetSnapshot(), expected);
    EXPECT_EQ(m_console.values, expected);
    EXPECT_TRUE(SaveAppPreferences(prefs, m_console));
    EXPECT_FALSE(fs::exists(m_path));
}

TEST_F(AppPreferencesTest, StoredValuesReplaceTheConsoleValues)
{
    Store("Level Meter=off\nConfirm Recall=ON\nHome Screen=Ch Display\nDCA Sel Action=ASSIGN\n"
          "System Delay Unit=Frame 25fps\nSynchronize Transfer=2\nCh Select with SOLO=on\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    const SPreferenceBlock& b = m_console.values;
    EXPECT_EQ(b[0], 0);  // "off"
    EXPECT_EQ(b[2], 0);  // "ON" is not "on"
    EXPECT_EQ(b[4], 1);
    EXPECT_EQ(b[7], 0);  // "Ch Display"
    EXPECT_EQ(b[8], 1);  // "ASSIGN"
    EXPECT_EQ(b[10], 5); // "Frame 25fps"
    EXPECT_EQ(b[14], 2);
    EXPECT_EQ(b[1], 1);  // untouched keys keep the console's value
}

TEST_F(AppPreferencesTest, ValuesOfAnotherTypeOrEmptyKeepTheConsoleValue)
{
    Store("Confrim Store=0\nHome Screen=\nSynchronize Transfer=two\nDCA Sel Action=\nSystem Delay Unit=Furlong\n");
    m_console.values[8] = 1;
    m_console.values[14] = 1;
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    EXPECT_EQ(m_console.values[1], 1);
    EXPECT_EQ(m_console.values[7], 1);
    EXPECT_EQ(m_console.values[8], 1);
    EXPECT_EQ(m_console.values[14], 1);
    EXPECT_EQ(m_console.values[10], -1); // unrecognised delay text: "Sample"
}

TEST_F(AppPreferencesTest, OneChangedValueWritesEveryKeyWithItsStoredForm)
{
    platform::PreferenceFile file(m_path);
    (void)file.Load();
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    m_console.values[13] = 1;
    ASSERT_TRUE(SaveAppPreferences(prefs, m_console));

    platform::PreferenceFile written(m_path);
    ASSERT_EQ(written.Load(), platform::PreferenceFile::LoadResult::Loaded);
    for (const SPreferenceKey& key : PreferenceKeys()) {
        SCOPED_TRACE(key.key);
        EXPECT_TRUE(written.GetString(key.key) || written.GetInt(key.key));
    }
    EXPECT_EQ(written.GetString("Level Meter"), "on");
    EXPECT_EQ(written.GetString("Confrim Store"), "on");
    EXPECT_EQ(written.GetString("Ch Select with SOLO"), "off");
    EXPECT_EQ(written.GetString("Home Screen"), "Meter");
    EXPECT_NE(written.GetString("DCA Sel Action"), "ASSIGN");
    EXPECT_EQ(written.GetString("System Delay Unit"), "Sample");
    EXPECT_EQ(written.GetString("System MAIN OPTION EXCL LRC ASGN"), "on");
    EXPECT_EQ(written.GetInt("Synchronize Transfer"), 0);
    EXPECT_EQ(written.GetString("Synchronize User Libraries"), "on");

    // Read back, the written file gives the same block.
    FakeConsole next;
    next.values = {};
    CAppPreferences again(written);
    again.Load(next);
    EXPECT_EQ(next.values, m_console.values);
}

TEST_F(AppPreferencesTest, EachWordIsWrittenUnderItsOwnKey)
{
    // Saves a console of all zero words (the delay unit "msec") where only the
    // words of `changed` differ, and returns the written file.
    auto saveWith = [this](const std::vector<std::pair<std::size_t, std::int32_t>>& changed) {
        std::error_code ignored;
        fs::remove(m_path, ignored);
        FakeConsole console;
        console.values = {};
        platform::PreferenceFile file(m_path);
        (void)file.Load();
        CAppPreferences prefs(file);
        prefs.Load(console);
        console.values[10] = 0;
        for (const auto& [word, value] : changed) console.values[word] = value;
        EXPECT_TRUE(SaveAppPreferences(prefs, console));
        auto written = std::make_unique<platform::PreferenceFile>(m_path);
        EXPECT_EQ(written->Load(), platform::PreferenceFile::LoadResult::Loaded);
        return written;
    };

    struct Case {
        std::size_t word;
        const char* key;
    };
    const Case onOff[] = {
        {0, "Level Meter"},
        {1, "Confrim Store"},
        {2, "Confirm Recall"},
        {3, "Confirm Patchbay"},
        {4, "Ch Select with SOLO"},
        {5, "Ch Select with LAYER"},
        {6, "Ch Display with Select"},
        {9, "Main Fader SOF Master"},
        {11, "System CH-MUTE SEND"},
        {12, "System CH-MUTE DIR OUT"},
        {13, "System MAIN OPTION EXCL LRC ASGN"},
        {15, "Synchronize User Libraries"},
    };
    for (const Case& c : onOff) {
        SCOPED_TRACE(c.key);
        const auto written = saveWith({{c.word, 1}});
        int on = 0;
        for (const SPreferenceKey& key : PreferenceKeys()) on += written->GetString(key.key) == "on" ? 1 : 0;
        EXPECT_EQ(on, 1);
        EXPECT_EQ(written->GetString(c.key), "on");
    }

    const auto written = saveWith({{7, 1}, {8, 1}, {10, 4}, {14, 3}});
    EXPECT_EQ(written->GetString("Home Screen"), "Meter");
    EXPECT_EQ(written->GetString("DCA Sel Action"), "ASSIGN");
    EXPECT_EQ(written->GetString("System Delay Unit"), "Frame 24fps");
    EXPECT_EQ(written->GetInt("Synchronize Transfer"), 3);
    const auto zero = saveWith({{0, 1}});
    EXPECT_EQ(zero->GetString("Home Screen"), "Ch Display");
    EXPECT_EQ(zero->GetString("System Delay Unit"), "msec");
}

TEST_F(AppPreferencesTest, DelayUnitsRoundTripAndOutOfListIsStoredEmpty)
{
    const auto texts = DelayUnitTexts();
    ASSERT_EQ(texts.size(), 9u);
    platform::PreferenceFile file(m_path);
    for (std::int32_t value = -1; value <= 7; ++value) {
        SCOPED_TRACE(value);
        WriteProfileIndex(file, kPreferencesSection, "System Delay Unit", value + 1, texts);
        EXPECT_EQ(ReadProfileIndex(file, kPreferencesSection, "System Delay Unit", texts) - 1, value);
    }
    WriteProfileIndex(file, kPreferencesSection, "System Delay Unit", 9, texts);
    EXPECT_EQ(file.GetString("System Delay Unit"), "");
    EXPECT_STREQ(texts[6], "Frame 25fps");
}

TEST_F(AppPreferencesTest, AKeyIsReadFromItsSectionAndFromThePreferencesAsFilesKeptIt)
{
    const struct {
        const char* name;
        const char* text;
        const char* folder;
    } cases[] = {
        {"under [Drive]", "[Drive]\nUsbMemoryFolder=/drive\n", "/drive"},
        {"under [Preferences], as files kept it", "[Preferences]\nUsbMemoryFolder=/kept\n", "/kept"},
        {"in both: its own section wins",
         "[Preferences]\nUsbMemoryFolder=/kept\n[Drive]\nUsbMemoryFolder=/drive\n", "/drive"},
        {"empty under [Drive]", "[Drive]\nUsbMemoryFolder=\n[Preferences]\nUsbMemoryFolder=/kept\n", "/kept"},
        {"in another section only", "[Other]\nUsbMemoryFolder=/other\n", "fallback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(m_path, c.text);
        platform::PreferenceFile file(m_path);
        ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
        EXPECT_EQ(ReadProfileString(file, "Drive", "UsbMemoryFolder", "fallback"), c.folder);
    }
}

TEST_F(AppPreferencesTest, TheBlockKeepsToItsSectionAndAQuitSaveKeepsTheOthers)
{
    WriteText(m_path, "[Drive]\nUsbMemoryFolder=/drive\nLevel Meter=on\nSynchronize Transfer=3\n"
                      "[Preferences]\nLevel Meter=off\n");
    m_console.values[0] = 1;
    m_console.values[14] = 1;
    {
        platform::PreferenceFile file(m_path);
        ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
        CAppPreferences prefs(file);
        prefs.Load(m_console);
        EXPECT_EQ(m_console.values[0], 0);  // [Preferences]' "off", not [Drive]'s "on"
        EXPECT_EQ(m_console.values[14], 1); // nothing under [Preferences]: the console's value
        m_console.values[0] = 1;
        ASSERT_TRUE(prefs.Save(m_console));
    }
    platform::PreferenceFile again(m_path);
    ASSERT_EQ(again.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_EQ(again.GetString("Level Meter"), "on");
    EXPECT_EQ(ReadProfileString(again, "Drive", "UsbMemoryFolder", ""), "/drive");
    EXPECT_EQ(again.GetString("Drive", "UsbMemoryFolder"), "/drive");
}

TEST_F(AppPreferencesTest, FailedWriteReportsFailure)
{
    // The preference path is a folder: the rename cannot replace it.
    fs::create_directories(m_path);
    platform::PreferenceFile file(m_path);
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    m_console.values[0] = 0;
    std::string error;
    EXPECT_FALSE(prefs.Save(m_console, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
