// ZIRA CONFIG in the running application on a real display (run under
// xvfb-run): the SYSTEM key of the Extra Keys window, F2 and F3 open the
// ZIRA B tab offline, where port B carries the virtual KP-9; the KP-9 row
// selected, the window is kept as a screenshot in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/screens/zira/ZiraPortTab.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }
constexpr int kRowFrame = 36;

void Press(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

CLCDCrsZiraUnitList* UnitList()
{
    CHMIWindow* front = test::FrontWindow();
    const auto lists = test::PanesOf<CLCDCrsZiraUnitList>(front);
    return lists.empty() ? nullptr : lists.front();
}

class ZiraConfigWindowTest : public test::AppWindowFixture {
protected:
    ZiraConfigWindowTest() : AppWindowFixture("zira-config-window-test") {}
};

TEST_F(ZiraConfigWindowTest, ZiraBShowsThePortsUnitAndTheVirtualKP9)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    Press(kSystemKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "SYSTEM"; })) << test::FrontTitle();
    Press(SoftKey(1));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "ZIRA CONFIG"; })) << test::FrontTitle();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(2) == "ZIRA B"; })) << test::SoftKeyLabel(2);
    // SETUP first: the FOH example's console label at its place on the LCD.
    test::SWindowPixels setup;
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return setup.Read(*view) && setup.Lcd(420, 300) != 0; }));
    EXPECT_TRUE(setup.SavePng("zira-setup.png"));
    Press(SoftKey(2));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return UnitList() != nullptr && UnitList()->GetPort() == 1; }));
    CLCDCrsZiraUnitList* list = UnitList();
    ASSERT_EQ(list->GetScrollList().GetCount(), 2);
    EXPECT_EQ(list->RowModelIndex(1), 5);
    (void)list->GetScrollList().Select(1);
    list->GetScrollList().Update(true);

    // The selected row's frame on the LCD.
    const SPoint16 at = list->GetAbsOrigin();
    const int frameX = at.x + 20;
    const int frameY = at.y + zira_port::kRowHeight;
    test::SWindowPixels window;
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return window.Read(*view) && window.Lcd(frameX, frameY) == test::LcdRgb(kRowFrame);
    })) << std::hex << window.Lcd(frameX, frameY);
    EXPECT_EQ(list->SelectedModelIndex(), 5);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("zira-b.png"));
    Quit();
}

} // namespace
