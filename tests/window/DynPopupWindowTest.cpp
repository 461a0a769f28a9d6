// The COMPRESSOR popup in the running application on a real display (run
// under xvfb-run): CH 1 is selected with its SEL key, the panel's COMP key
// opens the popup, and the main window shows it on its LCD; a screenshot of
// the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DynPopupWindowTest : public test::AppWindowFixture {
protected:
    DynPopupWindowTest() : AppWindowFixture("dyn-popup-window-test") {}
};

TEST_F(DynPopupWindowTest, TheCompKeyShowsTheCompressorOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CChEditPopupKeys::Get() != nullptr; }));

    EmuKeyDown(0x0900); // SEL of strip 1: CH 1
    EmuKeyUp(0x0900);
    EmuKeyDown(0x0D01); // COMP
    EmuKeyUp(0x0D01);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CChEditPopupKeys::Get()->Comp().FindOpen() != nullptr; }));

    // The black graph area and the PARAM 1 header of the popup.
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(330, 125) == test::LcdRgb(0) && window.Lcd(466, 133) == test::LcdRgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("compressor.png"));
    Quit();
}

} // namespace
