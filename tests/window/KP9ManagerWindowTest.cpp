// The KP-9 MANAGER in the running application on a real display (run under
// xvfb-run), offline: the ZIRA B key of the Extra Keys window opens it over
// the virtual unit, and the main window shows it on its LCD; a screenshot of
// the window is kept in the build folder.

#include "KP9WindowTestSupport.h"
#include "LcdWindowTestSupport.h"
#include "app/CExtraKeysWindow.h"
#include "app/Czkt52_emuApp.h"
#include "app/panel/CPanePanelSwLED.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "framework/LPaneRoot.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using test::LcdRgb;

class KP9ManagerWindowTest : public test::LcdWindowFixture {
protected:
    KP9ManagerWindowTest() : LcdWindowFixture("kp9-manager-window-test") {}
};

TEST_F(KP9ManagerWindowTest, ZiraBOfTheExtraKeysShowsTheManagerOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NE(CZKT09Screens::Get(), nullptr);
    ASSERT_NE(Czkt52_emuApp::Get(), nullptr);
    ASSERT_NO_FATAL_FAILURE(test::ClickExtraKey(0x0D0D));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CZKT09Screens::Get()->Manager().FindOpen() != nullptr; }));
    CHMIWindow* popup = CZKT09Screens::Get()->Manager().FindOpen();
    const SRect16 abs = popup->GetAbsRect();
    const int left = abs.left + popup->GetLocalRect().left;
    const int top = abs.top + popup->GetLocalRect().top;

    // The list header band and the selected row's cursor on UNIT NAME.
    const auto shown = [&] {
        return ReadWindow() && Lcd(left + 97 + 140, top + 7 + 5) == LcdRgb(kLCDColorGrid)
            && (Lcd(left + 97 + 132 + 200, top + 7 + 32 + 8) == LcdRgb(36)
                || Lcd(left + 97 + 132 + 200, top + 7 + 32 + 8) == LcdRgb(37));
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    // The soft keys are the MANAGER's, then drawn on a later tick.
    ASSERT_NO_FATAL_FAILURE(test::SettleCloseKey());
    ASSERT_TRUE(ReadWindow());
    SaveWindow("kp9-manager.png");

    // The virtual unit made the engineer's monitor: its icon and name stand
    // in the ENGINEER'S MONITOR frame below the list.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(kp9::kEngMonUnit, kp9::kVirtualUnit));
    const int frameLeft = left + 97;
    const int frameTop = top + 271;
    const auto monitorShown = [&] {
        if (!ReadWindow()) return false;
        bool icon = false;
        for (int y = 5; y < 5 + 26 && !icon; ++y) {
            for (int x = 185; x < 185 + kp9::kIconWidth && !icon; ++x) icon = Lcd(frameLeft + x, frameTop + y) != LcdRgb(0);
        }
        bool name = false;
        for (int y = 9; y < 9 + 18 && !name; ++y) {
            for (int x = 245; x < 245 + 80 && !name; ++x)
                name = Lcd(frameLeft + x, frameTop + y) == LcdRgb(kLCDColorText);
        }
        return icon && name;
    };
    EXPECT_TRUE(test::ProcessEventsUntil(monitorShown));
    SaveWindow("kp9-manager-engmon.png");

    Quit();
}

} // namespace
