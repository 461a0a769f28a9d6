/*
 * Builds a whole application for tests: a fake clock drives a manual run loop, the headless window
 * system stands in for windows, and the MIDI back end is the virtual one. Panel images are drawn
 * once into a temporary folder, and that folder becomes the application's resources. The fixture
 * wraps the console's screen-toolkit services in a recorder that forwards every call. It replaces
 * the console's surface services with one that only records, so tests read key, mouse and fader
 * traffic as strings. A test builds in the constructor, then calls Launch before it uses Frame,
 * Root or Tick.
 */
#pragma once

#include "app/CKQApplication.h"
#include "app/CMainFrame.h"
#include "app/bridge/EmuBridge.h"
#include "app/panel/CPanelImages.h"
#include "framework/LCGImage.h"
#include "framework/LDrawServices.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/ManualRunLoop.h"
#include "platform/MidiBackEndVirtual.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The folder is "app-<name>" under KQ_TEST_TMP when that variable is set and non-empty, else under
// the system temporary directory. It is reused by every call with the same name, so files written
// there stay between tests.
inline std::filesystem::path AppTempDir(const std::string& name)
{
    const char* env = std::getenv("KQ_TEST_TMP");
    auto dir = std::filesystem::path(env && *env ? env : std::filesystem::temp_directory_path().string()) /
               ("app-" + name);
    // create_directories succeeds quietly when the folder already exists and throws
    // std::filesystem::filesystem_error when it cannot be made.
    std::filesystem::create_directories(dir);
    return dir;
}

// The panel images drawn into a folder of their own, once per process.
inline const std::string& PanelImageFolder()
{
    // A function-local static runs the lambda only on the first call, and C++ makes that
    // initialisation thread-safe; later calls return the same string.
    static const std::string folder = [] {
        const auto dir = AppTempDir("panel-images");
        LDrawServices services(dir.string());
        for (const SPanelImageFile& file : PanelImageFiles()) {
            LCGImageARGB image;
            // An image that fails to draw is skipped and a failed SavePng is ignored, so the
            // folder may lack some files without any error here.
            if (!DrawPanelImage(file.number, image)) continue;
            if (platform::ImageSurface* surface = image.GetPlatformImage()) {
                (void)surface->SavePng((dir / file.fileName).string());
            }
        }
        return dir.string();
    }();
    return folder;
}

// What the console's screen toolkit is told, passed on to the real one.
class RecordingHMI : public CEmuHMIServices {
public:
    // Without an inner service every call is only recorded, and NameEditCursorExists then reports
    // false.
    void SetInner(CEmuHMIServices* inner) { m_inner = inner; }
    void BindLcdMouse() override { if (m_inner) m_inner->BindLcdMouse(); }
    void InitTask() override { if (m_inner) m_inner->InitTask(); }
    void StartTask() override { if (m_inner) m_inner->StartTask(); }
    void TickTask() override
    {
        ++ticks;
        if (m_inner) m_inner->TickTask();
    }
    void StopTask() override { if (m_inner) m_inner->StopTask(); }
    void KeyDown(std::int32_t code) override
    {
        events.push_back("down " + std::to_string(code));
        if (m_inner) m_inner->KeyDown(code);
    }
    void KeyUp(std::int32_t code) override
    {
        events.push_back("up " + std::to_string(code));
        if (m_inner) m_inner->KeyUp(code);
    }
    void RefreshModifiers() override { if (m_inner) m_inner->RefreshModifiers(); }
    [[nodiscard]] bool NameEditCursorExists() const override { return m_inner && m_inner->NameEditCursorExists(); }
    void LcdMouseMoveTo(CFix15 x, CFix15 y) override
    {
        // Coordinates are rounded for the record, so a move to 12.6, 3.4 is logged as "move 13 3";
        // the inner service still gets the fixed-point values.
        lcd.push_back("move " + std::to_string(x.ToIntRounded()) + " " + std::to_string(y.ToIntRounded()));
        if (m_inner) m_inner->LcdMouseMoveTo(x, y);
    }
    void LcdMouseDown() override
    {
        lcd.push_back("down");
        if (m_inner) m_inner->LcdMouseDown();
    }
    void LcdMouseUp() override
    {
        lcd.push_back("up");
        if (m_inner) m_inner->LcdMouseUp();
    }
    // Key events are kept in call order as "down <code>" and "up <code>"; lcd holds mouse moves,
    // downs and ups in a separate list.
    std::vector<std::string> events;
    std::vector<std::string> lcd;
    int ticks = 0;

private:
    CEmuHMIServices* m_inner = nullptr;
};

// What the surface control is told, and the strips it has channels for.
class RecordingSurface : public CEmuSurfaceServices {
public:
    // LED refreshes and preference changes are accepted and dropped; only fader and encoder posts
    // are recorded.
    void PanelCreated() override {}
    void RefreshPanelSelLeds(std::int32_t) override {}
    void RefreshPanelSoloLeds(std::int32_t) override {}
    void RefreshPanelMuteLeds(std::int32_t) override {}
    void ApplyUserPreferences() override {}
    void PostFaderTouch(std::int32_t strip) override { events.push_back("touch " + std::to_string(strip)); }
    void PostFaderMove(std::int32_t strip, std::int32_t position) override
    {
        events.push_back("move " + std::to_string(strip) + " " + std::to_string(position));
    }
    [[nodiscard]] std::optional<SEmuStripTarget> GetAssignedStrip(std::int32_t strip) const override
    {
        // Only the strip equal to assigned has a target, and it is always {1, 2}; with assigned
        // left at -1 no non-negative strip matches.
        if (strip == assigned) return SEmuStripTarget{1, 2};
        return std::nullopt;
    }
    [[nodiscard]] bool HasPanelEncoder() const override { return encoder; }
    void PostEncoderTurn(std::int32_t number, std::int32_t steps) override
    {
        events.push_back("turn " + std::to_string(number) + " " + std::to_string(steps));
    }
    std::vector<std::string> events;
    std::int32_t assigned = -1;
    bool encoder = false;
};

// The whole application over a manual run loop, a fake clock and the
// headless window system, launched.
class AppFixture : public ::testing::Test {
protected:
    // m_clock, m_loop and m_scope are declared in that order, so the clock is built before the
    // loop that uses it and the loop before the scope; reordering these members would hand them
    // unconstructed objects.
    AppFixture() : m_loop(m_clock), m_scope(m_loop)
    {
        platform::InstallWindowSystem(&m_windows);
        Build(BaseConfig());
    }

    static SKQAppConfig BaseConfig()
    {
        SKQAppConfig config;
        config.resources = PanelImageFolder();
        // All fixtures share one preferences file, so settings that one test saves can be seen by
        // the next.
        config.preferencesPath = (AppTempDir("prefs") / "preferences.ini").string();
        // ConsoleLinkTest relies on this when it casts the back end to MidiBackEndVirtual.
        config.midiBackEnd = "virtual";
        return config;
    }

    // The application of a configuration, with the recording HMI and surface.
    void Build(const SKQAppConfig& config)
    {
        // Destroying the previous application first keeps at most one alive, so a rebuild never
        // has two applications bound to the console.
        m_app.reset();
        m_app = std::make_unique<CKQApplication>(config, m_clock);
        m_app->StartMainThread();
        // The console is read after the main thread has started; the recorder then forwards to the
        // HMI the console held, and the recording surface replaces its surface outright.
        SEmuConsole console = EmuGetConsole();
        m_hmi.SetInner(console.hmi);
        console.hmi = &m_hmi;
        console.surface = &m_surface;
        EmuBindConsole(console);
    }

    ~AppFixture() override
    {
        // The application is destroyed before the window system is uninstalled, so its windows are
        // torn down while the headless system is still in place; m_hmi and m_surface are declared
        // before m_app and so also outlive it.
        m_app.reset();
        platform::InstallWindowSystem(nullptr);
    }

    // Launches and runs the create message.
    void Launch()
    {
        // A failed ASSERT in this helper returns only from Launch, not from the test, so the
        // caller goes on unless it checks for a fatal failure.
        ASSERT_TRUE(m_app->Launch());
        // The create message waits on the manual loop, so the frame and its root pane exist only
        // after the pending work has run.
        m_loop.RunPending();
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(Root(), nullptr);
    }

    CMainFrame* Frame() const { return m_app->GetMainFrame(); }
    LPaneRoot* Root() const { return Frame() ? Frame()->GetRootPane() : nullptr; }
    platform::HeadlessView* View() const { return m_windows.LastView(); }

    // One 10 ms tick of the main frame.
    void Tick()
    {
        // Frame() must be non-null, so Tick needs Launch first; the clock starts at 1000 and reads
        // 1010 after the first tick.
        m_clock.Advance(10);
        (void)Frame()->Send(kWmTimer, 0, 0);
    }

    platform::FakeClock m_clock{1000};
    platform::ManualRunLoop m_loop;
    platform::ScopedRunLoop m_scope;
    platform::HeadlessWindowSystem m_windows;
    RecordingHMI m_hmi;
    RecordingSurface m_surface;
    std::unique_ptr<CKQApplication> m_app;
};

} // namespace test
