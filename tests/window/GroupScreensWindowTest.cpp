// DCA GROUP ASSIGN in the running application on a real display (run under
// xvfb-run): the panel's DCA GROUP key opens DCA GROUP, F8 opens the
// assignment popup over it, and the main window shows both on its LCD; a
// screenshot of the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/groups/GroupScreens.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

void Key(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

CLCDWinPopupDcaGrpAsgn* OpenPopup()
{
    for (CHMIWindow* w = GetCurrentLCDScreen() != nullptr ? GetCurrentLCDScreen()->GetGroup()->GetFront() : nullptr;
         w != nullptr; w = w->GetNext()) {
        if (auto* popup = dynamic_cast<CLCDWinPopupDcaGrpAsgn*>(w); popup != nullptr) return popup;
    }
    return nullptr;
}

class GroupScreensWindowTest : public test::LcdWindowFixture {
protected:
    GroupScreensWindowTest() : LcdWindowFixture("group-screens-window-test") {}
};

TEST_F(GroupScreensWindowTest, DcaGroupAssignOpensOverDcaGroupOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    Key(0x0C05); // DCA GROUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return dynamic_cast<CLCDScrDcaGrpAsgn*>(GetCurrentLCDScreen()) != nullptr; }));
    // The screen's four columns: the frames' dividing lines in pen 0.
    const SRect16 screen = CLCDScreen::kScreenRect;
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return ReadWindow() && Lcd(screen.left + 279, screen.top + 200) == LcdRgb(0) &&
               Lcd(screen.left + 439, screen.top + 200) == LcdRgb(0) &&
               Lcd(screen.left + 277, screen.top + 200) != LcdRgb(0) &&
               Lcd(screen.left + 437, screen.top + 200) != LcdRgb(0);
    }));
    SaveWindow("dca-group.png");
    Key(0x0307); // F8 ASSIGN
    ASSERT_TRUE(test::ProcessEventsUntil([] { return OpenPopup() != nullptr; }));
    CLCDWinPopupDcaGrpAsgn* popup = OpenPopup();
    const SRect16 abs = popup->GetAbsRect();
    const int left = abs.left + popup->GetLocalRect().left;
    const int top = abs.top + popup->GetLocalRect().top;

    // The select box's background below its last row of buttons, and the
    // screen's DCA column frames to the right of the popup's bottom edge
    // hidden: the popup covers x 1 to 721.
    // F2's label "AUX/MTX\rMAIN" in the soft-key row (the screen has none there).
    const auto f2Label = [&] {
        for (int y = 430; y < 475; ++y) {
            for (int x = 105; x < 170; ++x) {
                if (Lcd(x, y) == LcdRgb(15)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] {
        return ReadWindow() && Lcd(left + 43 + 10, top + 85 + 200) == LcdRgb(CLCDPaneSelBtnBox::kBackColor) &&
               Lcd(left + 43 + 600, top + 85 + 200) == LcdRgb(CLCDPaneSelBtnBox::kBackColor) && f2Label();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("dca-group-assign.png");

    Quit();
}

} // namespace
