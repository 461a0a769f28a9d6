// The FX source popup in the running application on a real display (run
// under xvfb-run): FX 1's input L is selected and fed from CH 5, the popup
// opens as the rack's source button opens it, and the main window shows it
// on its LCD; a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "console/hmi/CHMIWindow.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"
#include "console/screens/select/CLCDWinPopupSelSrc.h"
#include "console/screens/select/SelectPopups.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"

#include <gtest/gtest.h>

namespace {

class SelectPopupWindowTest : public test::AppWindowFixture {
protected:
    SelectPopupWindowTest() : AppWindowFixture("select-popup-window-test") {}
};

TEST_F(SelectPopupWindowTest, TheFxSourcePopupShowsItsSourceOnTheLcd)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    platform::NativeView* view = frame->GetRootPane() != nullptr ? frame->GetRootPane()->GetView() : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CSelectPopups::Get(), nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));

    ASSERT_TRUE(GetCurrentPrmRW().SetClamped(0x0d000005, 4)); // FX 1 L from CH 5
    (void)GetTargetFxServer().Set(0, 0, true);
    CHMIWindowGroup* lcd = GetCurrentWindowGroup();
    ASSERT_NE(lcd, nullptr);
    ASSERT_TRUE(CSelectPopups::Get()->FxSrcTabMemorizer().OpenTab(-1, lcd->GetFront()));
    ASSERT_NE(dynamic_cast<CLCDWinPopupSelSrcFx*>(lcd->GetFront()), nullptr);

    // The popup on the LCD: the source box, the diagram's unit box, the radio box.
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(70, 159) == test::LcdRgb(64) && window.Lcd(300, 146) == test::LcdRgb(0) &&
               window.Lcd(640, 205) == test::LcdRgb(63);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    EXPECT_EQ(window.Lcd(70, 159), test::LcdRgb(64));
    EXPECT_EQ(window.Lcd(300, 146), test::LcdRgb(0));
    EXPECT_EQ(window.Lcd(640, 205), test::LcdRgb(63));
    EXPECT_TRUE(window.SavePng("fx-source.png"));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
