// KP-9 SETUP in the running application on a real display (run under
// xvfb-run): the panel's ZIRA B key opens the KP-9 MANAGER, its SETUP soft
// key the overview of the offline virtual unit, and the main window shows it
// on its LCD; a screenshot of the window is kept in the build folder.

#include "LcdWindowFinder.h"
#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/kp9/ZKT09Manager.h"
#include "console/screens/kp9/ZKT09Setup.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class ZKT09SetupWindowTest : public test::LcdWindowFixture {
protected:
    ZKT09SetupWindowTest() : LcdWindowFixture("kp9-setup-window-test") {}
};

TEST_F(ZKT09SetupWindowTest, ManagerSetupShowsTheOverviewOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    test::PressHostKey(0x0D0D); // ZIRA B: the KP-9 MANAGER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::LcdWindowOf<CLCDWinPopupZKT09Manager>() != nullptr; }));
    // Its soft keys are collected on a later tick.
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        return keys != nullptr && keys->GetBuffer(0).At(1) != nullptr;
    }));
    test::PressHostKey(0x0301); // F2 SETUP
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::LcdWindowOf<CLCDWinPopupZKT09Overview>() != nullptr; }));
    CLCDWinPopupZKT09Overview* setup = test::LcdWindowOf<CLCDWinPopupZKT09Overview>();
    const SRect16 abs = setup->GetAbsRect();
    const int left = abs.left + setup->GetLocalRect().left;
    const int top = abs.top + setup->GetLocalRect().top;
    // The knob box: its knob strip between two knobs and the bar under its labels.
    const auto ownKeys = [] {
        CHMIFKeyManager* keys = GetCurrentFKeyManager();
        CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(2) : nullptr;
        return key != nullptr && key->GetLabel() == "SOURCE\rLEV/PAN";
    };
    // F6's label "PREF" drawn (the MANAGER has no sixth key offline).
    const auto prefLabel = [&] {
        for (int y = 430; y < 475; ++y) {
            for (int x = 400; x < 474; ++x) {
                if (Lcd(x, y) == LcdRgb(15)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] {
        return ownKeys() && ReadWindow() && prefLabel() && Lcd(left + 533 + 22, top + 38 + 45) == LcdRgb(68) &&
               Lcd(left + 533 + 30, top + 38 + 26) == LcdRgb(0);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("kp9-setup.png");
    Quit();
}

} // namespace
