// NAME LIST and CH DISPLAY's DCA page in the running application on a real
// display (run under xvfb-run): the METER key then its NAME LIST tab, and
// the CH DISP key with DCA 2 selected; screenshots of the main window are
// kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "console/screens/namelist/ChDispDcaPage.h"
#include "console/screens/namelist/NameList.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

void Key(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

bool HasDcaPage()
{
    CLCDScreen* screen = GetCurrentLCDScreen();
    if (screen == nullptr) return false;
    bool found = false;
    const auto visit = [&found](auto& self, CHMIPane& pane) -> void {
        if (dynamic_cast<CChDispPaneChNameHolder*>(&pane) != nullptr) found = true;
        pane.GetChildren().ForEach([&](CHMIPane& child) { self(self, child); });
    };
    visit(visit, *screen);
    return found;
}

class NameListWindowTest : public test::LcdWindowFixture {
protected:
    NameListWindowTest() : LcdWindowFixture("name-list-window-test") {}
};

TEST_F(NameListWindowTest, NameListAndTheDcaPageShowOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    Key(0x0C00); // METER
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        const CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && screen->GetScreenKey() == 256;
    }));
    Key(0x0302); // F3 NAME LIST
    ASSERT_TRUE(test::ProcessEventsUntil([] { return dynamic_cast<CLCDScreenNameList*>(GetCurrentLCDScreen()) != nullptr; }));
    const SRect16 screen = CLCDScreen::kScreenRect;
    const int frameLeft = screen.left + 71;
    const int frameTop = screen.top + 4;
    // The AUX header bar, the fixed MAIN L/R bracket's right bar and its inside.
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return ReadWindow() && Lcd(frameLeft + 10, frameTop + 10) == LcdRgb(kLCDColorInfoBack)
            && Lcd(frameLeft + 261, frameTop + 140) == LcdRgb(kLCDColorText)
            && Lcd(frameLeft + 257, frameTop + 140) == LcdRgb(0);
    }));
    SaveWindow("name-list.png");

    ASSERT_NE(GetSelectedCh(), nullptr);
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kDca, 1));
    // CH 1, CH 2 and AUX 1 belong to DCA 2.
    for (const prm::Address member : {0x0B010006u, 0x0B010106u, 0x0B010008u}) {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(member, 1));
    }
    Key(0x0C01); // CH DISP
    ASSERT_TRUE(test::ProcessEventsUntil(HasDcaPage));
    // The grid's CH header bar on the page (grid at (33, 7) of the page at
    // (7, 7)), CH 1's name box in its colour, CH 3's (not a member) empty.
    const int gridLeft = screen.left + 7 + 33;
    const int gridTop = screen.top + 7 + 7;
    const int ch1Left = gridLeft + 16 + 2;
    const int ch1Top = gridTop + 201 + 2;
    const int colour = CTargetCh(CTargetCh::kCh, 0).GetStripColor();
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return ReadWindow() && Lcd(gridLeft + 10, gridTop + 190) == LcdRgb(kLCDColorInfoBack)
            && Lcd(gridLeft + 300, gridTop + 350) == LcdRgb(0) && Lcd(ch1Left + 32, ch1Top + 1) == LcdRgb(colour)
            && Lcd(ch1Left + 32, ch1Top + 41) == LcdRgb(0);
    }));
    SaveWindow("dca-page.png");

    Quit();
}

} // namespace
