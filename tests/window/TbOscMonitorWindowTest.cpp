// TALKBACK / OSCILLATOR and MONITOR in the main window on a real display (run
// under xvfb-run), online with the simulated console: the panel keys open
// them, the console's levels move their bus meters, and screenshots of the
// window are kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "SimConsoleWindowSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/monitor/MonitorScreen.h"
#include "console/screens/tbosc/TbOscScreen.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using test::LcdRgb;

constexpr std::int32_t kHostTbOsc = 0x0C0B;
constexpr std::int32_t kHostMonitor = 0x0C0C;

class TbOscMonitorWindowTest : public test::AppWindowFixture {
protected:
    TbOscMonitorWindowTest() : AppWindowFixture("tbosc-window-test") {}
    void TearDown() override
    {
        if (m_app != nullptr) m_app->app.GetConsole().GetLink().ClosePorts();
        m_endpoint.reset();
        AppWindowFixture::TearDown();
    }
    void Connect()
    {
        m_endpoint = test::PlugSimulatedConsole(m_app->app);
        ASSERT_NE(m_endpoint, nullptr);
    }
    static void PressKey(std::int32_t key)
    {
        EmuKeyDown(key);
        EmuKeyUp(key);
    }
    static bool TitleIs(const char* title)
    {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetTitle() != nullptr && std::string(screen->GetTitle()) == title;
    }
    // The console's levels (or silence) until the first AUX meter shows its
    // bar (or none) in the window: the count of lit green pixels in its column.
    void WaitForBars(platform::NativeView& view, test::SWindowPixels& window, bool lit)
    {
        const auto meters = test::PanesOf<CLCDPaneTbOscLvMeter>(GetCurrentLCDScreen());
        ASSERT_EQ(meters.size(), 15u);
        CLCDPaneTbOscLvMeter* aux1 = meters[0];
        const SPoint16 at = aux1->GetAbsOrigin();
        const auto litPixels = [&] {
            int count = 0;
            for (int y = 0; y < aux1->Height(); ++y) {
                const std::uint32_t p = window.Lcd(at.x + 5, at.y + y);
                count += ((p >> 8) & 0xFF) > 150 && ((p >> 16) & 0xFF) < 120 ? 1 : 0;
            }
            return count;
        };
        std::vector<std::pair<std::int32_t, std::int32_t>> levels;
        for (int n = 0; n < 8; ++n) levels.emplace_back(10 + n, 500 + 60 * n);
        for (int n = 0; n < 4; ++n) levels.emplace_back(289 + n, 700 + 50 * n);
        for (std::int32_t slot : {5, 6, 7, 8, 9, 155}) levels.emplace_back(slot, 850);
        if (!lit) {
            for (auto& level : levels) level.second = 0;
        }
        // The bus tab above AUX 1 in the bus's colour: the screen is drawn.
        const std::uint32_t tab = LcdRgb(aux1->GetBus().GetStripColor());
        ASSERT_TRUE(test::ProcessEventsUntil(
            [&] {
                m_endpoint->Console().SendMeters(levels);
                if (!window.Read(view) || window.Lcd(at.x - 3, at.y - 3) != tab) return false;
                return lit ? aux1->GetDrawnRows() > 10 && litPixels() > 10
                           : aux1->GetDrawnRows() == 0 && litPixels() == 0;
            },
            std::chrono::seconds(10)));
    }

    std::unique_ptr<consolesim::VirtualConsoleEndpoint> m_endpoint;
};

TEST_F(TbOscMonitorWindowTest, BothScreensShowTheConsolesBusLevels)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NO_FATAL_FAILURE(Connect());
    test::SWindowPixels window;

    PressKey(kHostTbOsc);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return TitleIs("TALKBACK /\r OSCILLATOR"); }));
    WaitForBars(*view, window, true);
    EXPECT_TRUE(window.SavePng("tbosc.png"));
    // Silence first, so that MONITOR opens with empty meters.
    WaitForBars(*view, window, false);

    PressKey(kHostMonitor);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return TitleIs("MONITOR"); }));
    WaitForBars(*view, window, true);
    EXPECT_TRUE(window.SavePng("monitor.png"));
    Quit();
}

} // namespace
