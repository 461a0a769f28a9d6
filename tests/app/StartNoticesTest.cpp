#include "AppTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The application started as a user starts it, with a preference file and a
// console socket folder of the case's own.
class StartNoticesTest : public test::AppFixture {
protected:
    // A folder of the socket that is ours but open to others: refused.
    static std::string OpenSocketFolder()
    {
        const fs::path folder = test::AppTempDir("start-notices") / "open-socket";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
        return folder.string();
    }

    // Starts with the preference file's text (none: no file) and the socket
    // folder (empty: none); the texts of the boxes shown by the start.
    std::vector<std::string> Start(const char* preferences, const std::string& socket)
    {
        const fs::path path = test::AppTempDir("start-notices") / "preferences.ini";
        fs::remove(path);
        fs::remove(path.string() + ".damaged");
        if (preferences != nullptr) std::ofstream(path) << preferences;
        SKQAppConfig config = BaseConfig();
        config.preferencesPath = path.string();
        config.consoleSocket = socket;
        Build(config);
        const std::size_t before = m_windows.MessageBoxes().size();
        Launch();
        std::vector<std::string> texts;
        for (std::size_t i = before; i < m_windows.MessageBoxes().size(); ++i) {
            const platform::MessageBoxSpec& box = m_windows.MessageBoxes()[i];
            texts.push_back(box.message + "\n\n" + box.informative);
        }
        return texts;
    }

    // Starts with the preference file at the path, and changes a setting
    // the quit save then writes.
    void StartAndChangeASetting(const fs::path& preferences)
    {
        SKQAppConfig config = BaseConfig();
        config.preferencesPath = preferences.string();
        Build(config);
        Launch();
        SPreferenceBlock block{};
        EmuReadPreferences(block);
        block[1] = block[1] != 0 ? 0 : 1;
        EmuApplyPreferences(block);
    }

    // Quits; what the quit printed on stderr.
    std::string Quit()
    {
        ::testing::internal::CaptureStderr();
        m_app->Terminate();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(StartNoticesTest, EachRefusalOfTheStartIsShownInOneBoxOnceTheWindowIsUp)
{
    const std::string socket = OpenSocketFolder();
    const std::string prefs = (test::AppTempDir("start-notices") / "preferences.ini").string();
    const std::string damaged = "The preference file " + prefs + " could not be read whole:\n- line 3: no '='";
    const std::string drive = "\"drive/usb\" is not an absolute path";
    const std::string refused = "The console socket was refused, so no console can be reached.\n\n- " + socket
        + " is open to others (mode 0777), but only its owner may enter it. Once the folder is mended, start the"
          " program again.";
    const struct {
        const char* name;
        const char* preferences;
        std::string socket;
        std::vector<std::string> shown; // each in the one box; none: no box
    } cases[] = {
        {"nothing refused", "[Drive]\nUsbMemoryFolder=/tmp/kq-drive\n", "", {}},
        {"a damaged preference file", "[Drive]\nUsbMemoryFolder=/tmp/kq-drive\nstray\n", "", {damaged}},
        {"a relative drive folder", "[Drive]\nUsbMemoryFolder=drive/usb\n", "", {drive}},
        {"a refused socket folder", nullptr, socket, {refused}},
        {"all three", "[Drive]\nUsbMemoryFolder=drive/usb\nstray\n", socket, {refused, damaged, drive}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> boxes = Start(c.preferences, c.socket);
        if (c.shown.empty()) {
            EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].rfind("Some settings could not be used.\n\n", 0), 0u) << boxes[0];
        // Each in the order the start met them.
        std::size_t at = 0;
        for (const std::string& text : c.shown) {
            const std::size_t found = boxes[0].find(text, at);
            EXPECT_NE(found, std::string::npos) << text << "\nis not in\n" << boxes[0];
            if (found != std::string::npos) at = found;
        }
    }
}

// A quit save that fails loses the settings changed in the run: the user,
// who may have started the program from the desktop, is told in a box that
// names the file and the reason, and stderr keeps its line.
TEST_F(StartNoticesTest, AQuitSaveThatFailsIsShownWithTheFileAndTheReason)
{
    const fs::path folder = test::AppTempDir("quit-save") / "config";
    fs::remove_all(folder.parent_path() / "config");
    fs::create_directories(folder);
    const fs::path preferences = folder / "preferences.ini";
    StartAndChangeASetting(preferences);
    // The folder became a file while the program ran.
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
    const std::size_t before = m_windows.MessageBoxes().size();
    const std::string stderrText = Quit();
    ASSERT_EQ(m_windows.MessageBoxes().size(), before + 1);
    const platform::MessageBoxSpec& box = m_windows.MessageBoxes().back();
    EXPECT_EQ(box.message, "The settings changed in this run could not be saved.");
    EXPECT_NE(box.informative.find(preferences.string()), std::string::npos) << box.informative;
    EXPECT_NE(box.informative.find("cannot be reached (Not a directory)"), std::string::npos) << box.informative;
    EXPECT_NE(box.informative.find("nothing is written"), std::string::npos) << box.informative;
    EXPECT_EQ(box.informative.find("left as it is"), std::string::npos) << box.informative;
    EXPECT_NE(stderrText.find("preferences not saved"), std::string::npos) << stderrText;
    fs::remove(folder);
}

// The quit save keeps the file beside itself before it writes into a file
// not whole. Where the start did not announce that copy (the user broke the
// file while the program ran, or the announced name was taken meanwhile),
// the user is told its name as a failed save is told.
TEST_F(StartNoticesTest, ACopyTheQuitSaveKeepsUnannouncedIsShownWithItsName)
{
    const fs::path folder = test::AppTempDir("quit-copy");
    const fs::path path = folder / "preferences.ini";
    const std::string broken = "[Preferences]\nLevel Meter=on\nstray\n";
    const struct {
        const char* name;
        std::string atStart;
        std::function<void()> meanwhile;
        std::string kept; // the copy the box names; empty: no box
    } cases[] = {
        {"a whole file broken while running", "[Preferences]\nLevel Meter=on\n",
            [&] { std::ofstream(path) << broken; }, path.string() + ".damaged"},
        {"the announced name taken meanwhile", broken,
            [&] { std::ofstream(path.string() + ".damaged") << "mine"; }, path.string() + ".damaged-2"},
        {"the copy the start announced", broken, [] {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(path) << c.atStart;
        StartAndChangeASetting(path);
        c.meanwhile();
        const std::size_t before = m_windows.MessageBoxes().size();
        const std::string stderrText = Quit();
        if (c.kept.empty()) {
            EXPECT_EQ(m_windows.MessageBoxes().size(), before);
            EXPECT_EQ(stderrText.find(".damaged"), std::string::npos) << stderrText;
            continue;
        }
        ASSERT_EQ(m_windows.MessageBoxes().size(), before + 1);
        const platform::MessageBoxSpec& box = m_windows.MessageBoxes().back();
        EXPECT_EQ(box.message, "The preference file was kept beside itself.");
        EXPECT_NE(box.informative.find("kept as " + c.kept + ","), std::string::npos) << box.informative;
        EXPECT_NE(stderrText.find(c.kept), std::string::npos) << stderrText;
        EXPECT_EQ(std::ifstream(c.kept).peek(), '[');
    }
}

} // namespace
