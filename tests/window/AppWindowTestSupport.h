#pragma once

// The whole application on a real display: built with the virtual MIDI back
// end and preferences of its own in the test folder, its main thread
// started; each test launches it.

#include "GtkTestSupport.h"
#include "app/CKQApplication.h"
#include "app/CMainFrame.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPalette.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test {

// The main window's content size and where the LCD lies in it.
constexpr int kMainWindowWidth = 965;
constexpr int kMainWindowHeight = 685;
constexpr int kLcdLeft = 11;
constexpr int kLcdTop = 11;

// The front window of the current window group, its title, and the label of
// soft key n as the soft-key manager holds it.
inline CHMIWindow* FrontWindow()
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    return group != nullptr ? group->GetFront() : nullptr;
}
inline std::string FrontTitle()
{
    CHMIWindow* front = FrontWindow();
    return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
}
inline std::string SoftKeyLabel(int n)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
    return key != nullptr ? key->GetLabel() : "";
}

// KQ_TEST_TMP, else the system's temporary folder; created.
inline std::filesystem::path OutputFolder()
{
    const char* env = std::getenv("KQ_TEST_TMP");
    std::filesystem::path folder = env && *env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    return folder;
}

// The RGB that the window shows for an LCD palette index.
inline std::uint32_t LcdRgb(int paletteIndex)
{
    const SColorARGB c = LCDIndexColor(paletteIndex);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// The main window's pixels, and the one at (x, y) of the LCD in them.
struct SWindowPixels {
    // The soft-key row of the LCD, and how many reads in a row must agree.
    static constexpr int kSoftKeyRowTop = 427;
    static constexpr int kSoftKeyRowHeight = 48;
    static constexpr int kSettledReads = 5;

    std::vector<std::uint32_t> pixels;

    [[nodiscard]] bool Read(platform::NativeView& view)
    {
        return view.ReadPixels({0, 0, kMainWindowWidth, kMainWindowHeight}, pixels) &&
               pixels.size() == std::size_t{kMainWindowWidth} * kMainWindowHeight;
    }
    [[nodiscard]] std::uint32_t Lcd(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(kLcdTop + y) * kMainWindowWidth + static_cast<std::size_t>(kLcdLeft + x)] &
               0xFFFFFFu;
    }
    // Read once the LCD has settled, for a screenshot: the console draws the
    // windows of its stack one per tick and only then collects the front
    // window's soft keys and draws their row, and the window takes the LCD
    // on its own period; so wait for the round to end and the soft-key row
    // to stay the same over several reads. False when it never settled.
    [[nodiscard]] bool ReadSettled(platform::NativeView& view)
    {
        const auto roundDone = [] {
            CHMIWindowGroup* group = GetCurrentWindowGroup();
            CHMIFKeyManager* keys = GetCurrentFKeyManager();
            return group != nullptr && !group->IsStackChanged() && group->GetRedrawPosition() == nullptr &&
                   (keys == nullptr || !keys->IsRebuildPending());
        };
        if (!ProcessEventsUntil(roundDone)) return false;
        std::vector<std::uint32_t> last;
        int unchanged = 0;
        return ProcessEventsUntil([&] {
            if (!Read(view)) return false;
            const auto rowStart = pixels.begin() + static_cast<std::ptrdiff_t>(kLcdTop + kSoftKeyRowTop) * kMainWindowWidth;
            std::vector<std::uint32_t> row(rowStart, rowStart + static_cast<std::ptrdiff_t>(kSoftKeyRowHeight) * kMainWindowWidth);
            unchanged = row == last ? unchanged + 1 : 0;
            last = std::move(row);
            return unchanged >= kSettledReads;
        });
    }
    // As a PNG file of the name in the output folder.
    [[nodiscard]] bool SavePng(const std::string& name) const
    {
        std::vector<std::uint32_t> copy(pixels);
        for (std::uint32_t& p : copy) p |= 0xFF000000u;
        auto surface = platform::ImageSurface::WrapARGB(copy.data(), kMainWindowWidth, kMainWindowHeight, kMainWindowWidth * 4);
        return surface != nullptr && surface->SavePng((OutputFolder() / name).string());
    }
};

// The toolkit's window system, but message boxes are answered from a queue
// and recorded instead of shown (a real box would wait for a person): New,
// Open and quitting ask whether to save the document first. With nothing
// queued a box is answered No, so that a test's quit is never refused.
class AnsweredBoxes final : public platform::WindowSystem {
public:
    static constexpr int kAnswerNo = 7;

    explicit AnsweredBoxes(platform::WindowSystem& shown) : m_shown(shown) {}

    std::unique_ptr<platform::NativeWindow> CreatePaneWindow(platform::IntRect content, std::uint32_t style) override
    {
        return m_shown.CreatePaneWindow(content, style);
    }
    std::unique_ptr<platform::NativeWindow> CreateFromTemplate(int number) override
    {
        return m_shown.CreateFromTemplate(number);
    }
    std::unique_ptr<platform::NativeView> CreateView(platform::ViewEvents& holder, platform::IntRect frame) override
    {
        return m_shown.CreateView(holder, frame);
    }
    platform::IntRect WorkArea() const override { return m_shown.WorkArea(); }
    std::uint32_t CurrentModifierFlags() const override { return m_shown.CurrentModifierFlags(); }
    int RunModal(platform::NativeWindow& window) override { return m_shown.RunModal(window); }
    void StopModal(int code) override { m_shown.StopModal(code); }
    bool RunFilePanel(const platform::FilePanelSpec& panel, std::string& path) override
    {
        return m_shown.RunFilePanel(panel, path);
    }
    int RunMessageBox(const platform::MessageBoxSpec& box) override
    {
        messages.push_back(box.message);
        if (showBoxes) return m_shown.RunMessageBox(box);
        if (answers.empty()) return kAnswerNo;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<int> answers;
    std::vector<std::string> messages;
    // Boxes shown for real, for a test that answers them on the display.
    bool showBoxes = false;

private:
    platform::WindowSystem& m_shown;
};

class AppWindowFixture : public ::testing::Test {
protected:
    // The folder of the test's preferences under the output folder.
    explicit AppWindowFixture(std::string name) : m_name(std::move(name)) {}

    void SetUp() override
    {
        KQ_REQUIRE_DISPLAY(OpenDisplay());
        platform::InstallWindowSystem(&m_boxes);
        SKQAppConfig config;
        config.preferencesPath = (OutputFolder() / m_name / "preferences.ini").string();
        config.midiBackEnd = "virtual";
        m_app = std::make_unique<KQApp>(config);
        m_app->app.StartMainThread();
    }
    // Launches the application; the main window's view, or null.
    platform::NativeView* LaunchMainView()
    {
        if (!m_app->delegate.ApplicationDidFinishLaunching(nullptr)) return nullptr;
        CMainFrame* frame = m_app->app.GetMainFrame();
        LPaneRoot* root = frame != nullptr ? frame->GetRootPane() : nullptr;
        return root != nullptr ? root->GetView() : nullptr;
    }
    // Quits the launched application and waits for its window to go.
    void Quit()
    {
        CMainFrame* frame = m_app->app.GetMainFrame();
        m_app->delegate.RequestQuit();
        EXPECT_TRUE(ProcessEventsUntil([&] { return frame == nullptr || frame->IsWindowGone(); }));
        m_app->delegate.ApplicationWillTerminate();
    }
    void TearDown() override
    {
        m_app.reset();
        platform::InstallWindowSystem(nullptr);
    }

    struct KQApp {
        explicit KQApp(const SKQAppConfig& config) : app(config, platform::SystemClock()), delegate(app) {}
        CKQApplication app;
        KQ_68_JTXAppDelegate delegate;
    };

    std::string m_name;
    platform::GtkWindowSystem m_windows;
    AnsweredBoxes m_boxes{m_windows};
    std::unique_ptr<KQApp> m_app;
};

} // namespace test
