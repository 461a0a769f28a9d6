// The EFFECTS screen in the running application on a real display (run
// under xvfb-run): the panel's INT FX key opens it on the FX tab, and the
// main window shows its rows on the LCD, F2 its GEQ tab; screenshots of the
// window are kept in the build folder.

#include "AppWindowTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"

#include <gtest/gtest.h>

namespace {

class RackWindowTest : public test::AppWindowFixture {
protected:
    RackWindowTest() : AppWindowFixture("rack-window-test") {}
};

TEST_F(RackWindowTest, IntFxShowsTheEffectsRackOnTheLcd)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    platform::NativeView* view = frame->GetRootPane() != nullptr ? frame->GetRootPane()->GetView() : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));

    EmuKeyDown(0x0C02);
    EmuKeyUp(0x0C02);
    // Screen (1, 46) on the LCD: the label column of row FX 2 in colour 66,
    // its content box in 67, the separator frame between the rows in 0.
    constexpr int kLeft = 1;
    constexpr int kTop = 46;
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(kLeft + 20, kTop + 110) == test::LcdRgb(66) &&
               window.Lcd(kLeft + 100, kTop + 104) == test::LcdRgb(67) &&
               window.Lcd(kLeft + 100, kTop + 100) == test::LcdRgb(0);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    EXPECT_EQ(window.Lcd(kLeft + 20, kTop + 110), test::LcdRgb(66));
    EXPECT_EQ(window.Lcd(kLeft + 100, kTop + 104), test::LcdRgb(67));
    EXPECT_TRUE(window.SavePng("effects.png"));

    // F2: the GEQ tab, whose rows end in a colour-0 line at x 622 where the
    // FX rows' content box goes on.
    ASSERT_EQ(window.Lcd(kLeft + 622, kTop + 50), test::LcdRgb(67));
    EmuKeyDown(0x0301);
    EmuKeyUp(0x0301);
    EXPECT_TRUE(test::ProcessEventsUntil(
        [&] { return window.Read(*view) && window.Lcd(kLeft + 622, kTop + 50) == test::LcdRgb(0); }));
    EXPECT_TRUE(window.SavePng("effects-geq.png"));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
