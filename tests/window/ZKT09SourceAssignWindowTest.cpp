// KP-9 SOURCE ASSIGN in the running application on a real display (run
// under xvfb-run): ZIRA B opens the KP-9 MANAGER, its SETUP key the overview
// of the offline virtual unit, SETUP's SOURCE ASSIGN key the grid; the main
// window shows it on its LCD; a screenshot is kept in the build folder.

#include "LcdWindowFinder.h"
#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"
#include "console/screens/kp9/ZKT09SourceAssign.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::LcdRgb;

CHMIWindow* AssignWindow()
{
    return test::FindLcdWindow([](CHMIWindow& w) {
        return w.GetTitle() != nullptr && std::string(w.GetTitle()) == "KP-9 SOURCE ASSIGN";
    });
}

bool SoftKeyIs(int position, const std::string& label)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(position) : nullptr;
    return key != nullptr && key->GetLabel() == label;
}

class ZKT09SourceAssignWindowTest : public test::LcdWindowFixture {
protected:
    ZKT09SourceAssignWindowTest() : LcdWindowFixture("kp9-source-assign-window-test") {}
};

TEST_F(ZKT09SourceAssignWindowTest, SetupsSourceAssignKeyShowsTheGridOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    test::PressHostKey(0x0D0D); // ZIRA B: the KP-9 MANAGER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::LcdWindowOf<CLCDWinPopupZKT09Manager>() != nullptr; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return SoftKeyIs(1, "SETUP"); }));
    test::PressHostKey(0x0301); // F2 SETUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return SoftKeyIs(3, "SOURCE\rASSIGN"); }));
    test::PressHostKey(0x0303); // F4 SOURCE ASSIGN
    ASSERT_TRUE(test::ProcessEventsUntil([] { return AssignWindow() != nullptr && SoftKeyIs(6, "CLEAR\rALL"); }));
    CHMIWindow* window = AssignWindow();
    CHMIPane* frame = window->FindById(matrix_grid::kFrameId);
    ASSERT_NE(frame, nullptr);
    const SPoint16 at = frame->GetAbsOrigin();
    // The corner cell, the second source's mark in the second column and
    // an empty cell beside it.
    const int row2 = at.y + 43 + kp9_assign::kRowPitch;
    const auto shown = [&] {
        return ReadWindow() && Lcd(at.x + 85, at.y + 20) == LcdRgb(66) &&
               Lcd(at.x + kp9_assign::kGridX + kp9_assign::kCellPitch + 35, row2 + 9) == LcdRgb(0) &&
               Lcd(at.x + kp9_assign::kGridX + 2 * kp9_assign::kCellPitch + 2, row2 + 2) == LcdRgb(32);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("kp9-source-assign.png");
    Quit();
}

} // namespace
