#include "app/devices/CAppPreferences.h"

#include "platform/PreferenceFile.h"

#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A preference file as a user keeps it by hand: a comment of their own, the
// drive's folder, a section of another part ([Window]) and the preference
// block; each case spoils it one way.
TEST_F(AppPreferencesTest, AFileNotReadWholeGivesWhatItCanAndTheQuitSaveKeepsItsBytes)
{
    const std::string file = "# kept by hand\n[Drive]\nUsbMemoryFolder=/home/me/ConsoleDrive\n[Window]\nX=40\n"
                             "[Preferences]\nLevel Meter=off\n";
    // UTF-16LE with its mark, as some editors save.
    std::string utf16 = "\xFF\xFE";
    for (const char c : file) utf16 += std::string{c, '\0'};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> lines; // the lines left out (0: the file as a whole)
    } cases[] = {
        {"a UTF-8 mark at the start", "\xEF\xBB\xBF" + file, {}},
        {"a stray line without '='", file + "Confirm Recall on\n", {8}},
        {"a key before the first section", "Confirm Recall=on\n" + file, {1}},
        {"UTF-16 text", utf16, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_folder);
        WriteText(m_path, c.bytes);
        FakeConsole console;
        {
            platform::PreferenceFile prefs(m_path);
            const bool whole = c.lines.empty();
            EXPECT_EQ(prefs.Load(),
                whole ? platform::PreferenceFile::LoadResult::Loaded : platform::PreferenceFile::LoadResult::Damaged);
            std::vector<int> lines;
            for (const auto& problem : prefs.Problems()) lines.push_back(problem.line);
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(prefs.KeptPath(), whole ? "" : m_path + ".damaged");
            EXPECT_EQ(ReadProfileString(prefs, "Drive", "UsbMemoryFolder", ""), "/home/me/ConsoleDrive");
            CAppPreferences preferences(prefs);
            preferences.Load(console);
            EXPECT_EQ(console.values[0], 0); // "Level Meter=off" was read
            EXPECT_EQ(console.values[2], 1); // a line left out is no value
            console.values[0] = 1;
            ASSERT_TRUE(SaveAppPreferences(preferences, console));
        }
        const std::string saved = ReadFile();
        for (const char* kept : {"# kept by hand\n", "[Drive]\nUsbMemoryFolder=/home/me/ConsoleDrive\n",
                 "[Window]\nX=40\n", "Level Meter=on\n"}) {
            EXPECT_NE(saved.find(kept), std::string::npos) << kept << " is not in\n" << saved;
        }
        if (c.lines.empty()) {
            EXPECT_FALSE(fs::exists(m_path + ".damaged"));
        } else {
            EXPECT_EQ(ReadText(m_path + ".damaged"), c.bytes);
        }
    }
}

TEST_F(AppPreferencesTest, TheStartMessageOfAFileNotReadWholeSaysWhereAndWhatASaveDoes)
{
    std::string lines;
    for (int i = 0; i < 7; ++i) lines += "stray\n";
    WriteText(m_path, "[Preferences]\nLevel Meter=off\n" + lines);
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Damaged);
    const std::string text = DescribeUnreadPreferences(file);
    EXPECT_NE(text.find(m_path + " could not be read whole"), std::string::npos) << text;
    EXPECT_NE(text.find("- line 3: no '='"), std::string::npos) << text;
    EXPECT_NE(text.find("- line 7: no '='"), std::string::npos) << text;
    EXPECT_EQ(text.find("line 8"), std::string::npos) << text;
    EXPECT_NE(text.find("- and 2 more"), std::string::npos) << text;
    EXPECT_NE(text.find("kept as " + m_path + ".damaged."), std::string::npos) << text;

    // A file that cannot be read at all stays as it is, and is not told as
    // one read in part.
    platform::PreferenceFile folder(m_folder.string());
    ASSERT_EQ(folder.Load(), platform::PreferenceFile::LoadResult::Damaged);
    EXPECT_EQ(DescribeUnreadPreferences(folder),
        "The preference file " + m_folder.string() + " cannot be read: it is no regular file (a folder, a pipe or a"
        " device).\nIt is left as it is: settings changed in this run are not saved.");

    WriteText(m_path, "[Preferences]\nLevel Meter=off\n");
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_EQ(DescribeUnreadPreferences(file), "");
}

TEST_F(AppPreferencesTest, AValueThatIsNoTextIsReadAsItsBytesWhereTheCallerRefusesItByName)
{
    WriteText(m_path, "[Drive]\nUsbMemoryFolder=/media/caf\xE9\nNumber=12\nText=/a\\sb\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    EXPECT_EQ(ReadProfileString(file, "Drive", "UsbMemoryFolder", "fallback"), "fallback");
    EXPECT_EQ(ReadProfileBytes(file, "Drive", "UsbMemoryFolder", "fallback"), "/media/caf\xE9");
    EXPECT_EQ(ReadProfileBytes(file, "Drive", "Number", "fallback"), "12");
    EXPECT_EQ(ReadProfileBytes(file, "Drive", "Text", "fallback"), "/a b"); // text as ReadProfileString reads it
    EXPECT_EQ(ReadProfileBytes(file, "Drive", "Missing", "fallback"), "fallback");
}

// The user mends the file while the program runs; the quit save, which
// writes every key of the block once one changed, keeps the user's values
// of the keys the program did not change, and the user's other lines.
TEST_F(AppPreferencesTest, AnEditOfTheFileWhileTheProgramRunsOutlivesTheQuitSave)
{
    Store("Level Meter=on\nConfirm Recall=on\n");
    platform::PreferenceFile file(m_path);
    ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
    CAppPreferences prefs(file);
    prefs.Load(m_console);
    WriteText(m_path, "# by hand\n[Preferences]\nLevel Meter=on\nConfirm Recall=off\n");
    m_console.values[0] = 0;
    ASSERT_TRUE(SaveAppPreferences(prefs, m_console));
    const std::string saved = ReadFile();
    for (const char* line : {"# by hand\n", "Level Meter=off\n", "Confirm Recall=off\n", "Home Screen=Meter\n"}) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << " is not in\n" << saved;
    }
}

// A key is the program's change only when its word changed in this run; the
// quit save writes the others only where the file, as it now stands, lacks
// them. So a key the user adds while the program runs stays, even one the
// file lacked at start, and a file deleted meanwhile gets every key back.
TEST_F(AppPreferencesTest, TheQuitSaveWritesOverOnlyTheKeysTheProgramChanged)
{
    const struct {
        const char* name;
        const char* atStart;   // the block's lines; none: no file
        const char* meanwhile; // the block's lines; none: the file is deleted
        std::vector<std::string> saved;
    } cases[] = {
        {"a file of one key", "Home Screen=Meter\n", "Home Screen=Meter\nSynchronize Transfer=5\nLevel Meter=off\n",
            {"Synchronize Transfer=5", "Level Meter=off", "Confrim Store=off", "Home Screen=Meter"}},
        {"the first run", nullptr, "Synchronize Transfer=5\nLevel Meter=off\n",
            {"Synchronize Transfer=5", "Level Meter=off", "Confrim Store=off"}},
        {"a value in another spelling", "Synchronize Transfer=05\n", "Synchronize Transfer=05\n",
            {"Synchronize Transfer=05", "Confrim Store=off", "Level Meter=on"}},
        {"a file deleted", "Level Meter=on\n", nullptr, {"Level Meter=on", "Confrim Store=off"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_path);
        if (c.atStart != nullptr) Store(c.atStart);
        FakeConsole console;
        platform::PreferenceFile file(m_path);
        (void)file.Load();
        CAppPreferences prefs(file);
        prefs.Load(console);
        console.values[1] = 0; // Setup > Preferences: "Confrim Store" off
        if (c.meanwhile != nullptr) {
            Store(c.meanwhile);
        } else {
            fs::remove(m_path);
        }
        ASSERT_TRUE(SaveAppPreferences(prefs, console));
        const std::string saved = ReadFile();
        for (const std::string& line : c.saved) {
            EXPECT_NE(saved.find(line + "\n"), std::string::npos) << line << " is not in\n" << saved;
        }
        platform::PreferenceFile written(m_path);
        ASSERT_EQ(written.Load(), platform::PreferenceFile::LoadResult::Loaded);
        for (const SPreferenceKey& key : PreferenceKeys()) {
            EXPECT_TRUE(written.GetBytes(kPreferencesSection, key.key)) << key.key << " is not in\n" << saved;
        }
    }
}

// The console takes the transfer setting only within 0 to 3, as the link does.
class ClampingConsole : public FakeConsole {
public:
    void ApplyPreferences(const SPreferenceBlock& block) override
    {
        FakeConsole::ApplyPreferences(block);
        values[kTransfer] = std::clamp(values[kTransfer], 0, 3);
    }
    static constexpr std::size_t kTransfer = 14;
};

// A stored value the console clamps at start is no change of the run's: a
// quit with nothing changed writes nothing, and a quit after another change
// keeps what the user wrote into the key meanwhile.
TEST_F(AppPreferencesTest, AValueTheConsoleClampsAtStartIsNoChangeOfTheRun)
{
    const struct {
        const char* name;
        const char* stored;
        std::int32_t held;     // what the console holds after the start
        const char* meanwhile; // the user's edit while the program runs; none: no edit
        bool otherChange;      // another setting changed in the program
        std::string saved;     // the file after the quit
    } cases[] = {
        {"above the range, nothing changed", "Synchronize Transfer=5\n", 3, nullptr, false,
            "[Preferences]\nSynchronize Transfer=5\n"},
        {"below the range, nothing changed", "Synchronize Transfer=-1\n", 0, nullptr, false,
            "[Preferences]\nSynchronize Transfer=-1\n"},
        {"above the range, edited meanwhile", "Synchronize Transfer=5\n", 3, "Synchronize Transfer=1\n", true,
            "Synchronize Transfer=1\n"},
        {"below the range, edited meanwhile", "Synchronize Transfer=-1\n", 0, "Synchronize Transfer=2\n", true,
            "Synchronize Transfer=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        ClampingConsole console;
        platform::PreferenceFile file(m_path);
        ASSERT_EQ(file.Load(), platform::PreferenceFile::LoadResult::Loaded);
        CAppPreferences prefs(file);
        prefs.Load(console);
        EXPECT_EQ(console.values[ClampingConsole::kTransfer], c.held);
        EXPECT_EQ(prefs.GetSnapshot()[ClampingConsole::kTransfer], c.held);
        if (c.meanwhile != nullptr) Store(c.meanwhile);
        if (c.otherChange) console.values[1] = 0; // Setup > Preferences: "Confrim Store" off
        ASSERT_TRUE(SaveAppPreferences(prefs, console));
        const std::string saved = ReadFile();
        if (c.otherChange) {
            EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
            EXPECT_NE(saved.find("Confrim Store=off\n"), std::string::npos) << saved;
        } else {
            EXPECT_EQ(saved, c.saved);
        }
    }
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
