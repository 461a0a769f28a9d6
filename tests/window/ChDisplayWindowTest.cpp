// CHANNEL DISPLAY in the running application on a real display (run under
// xvfb-run): the first screen after start-up shows CH 1, and the main window
// shows it on its LCD; a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "console/lcd/CLCDPalette.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint32_t Rgb(int paletteIndex)
{
    const SColorARGB c = LCDIndexColor(paletteIndex);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

class ChDisplayWindowTest : public test::AppWindowFixture {
protected:
    ChDisplayWindowTest() : AppWindowFixture("chdisplay-window-test") {}
};

TEST_F(ChDisplayWindowTest, TheFirstScreenIsChannelDisplayOfCh1)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    platform::NativeView* view = frame->GetRootPane()->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        return dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen()) != nullptr && GetSelectedCh() != nullptr &&
               GetSelectedCh()->Equals(CTargetCh::kCh, 0);
    }));

    // The window shows the page: its two column lines in pen 0 with the
    // screen's background beside them.
    const SRect16 area = CLCDScreen::kScreenRect;
    std::vector<std::uint32_t> pixels;
    const auto lcd = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(test::kLcdTop + y) * test::kMainWindowWidth +
                      static_cast<std::size_t>(test::kLcdLeft + x)] &
               0xFFFFFFu;
    };
    // The soft-key row has drawn F1's label in its pen.
    const auto F1LabelShown = [&] {
        for (int y = 430; y < 475; ++y) {
            for (int x = 10; x < 90; ++x) {
                if (lcd(x, y) == Rgb(15)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] {
        return view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) &&
               pixels.size() == std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight &&
               lcd(area.left + 136, area.top + 100) == Rgb(0) && lcd(area.left + 582, area.top + 100) == Rgb(0) &&
               lcd(area.left + 137, area.top + 100) != Rgb(0) && F1LabelShown();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_EQ(pixels.size(), std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight);

    std::vector<std::uint32_t> copy(pixels);
    for (std::uint32_t& p : copy) p |= 0xFF000000u;
    auto surface = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight,
                                                    test::kMainWindowWidth * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((test::OutputFolder() / "chdisplay.png").string()));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
