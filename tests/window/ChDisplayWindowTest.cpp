// CHANNEL DISPLAY in the running application on a real display (run under
// xvfb-run): the first screen after start-up shows CH 1, and the main window
// shows it on its LCD; a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/screens/chdisplay/ChDispFrom.h"
#include "tests/support/PaneSearch.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class ChDisplayWindowTest : public test::AppWindowFixture {
protected:
    ChDisplayWindowTest() : AppWindowFixture("chdisplay-window-test") {}
};

TEST_F(ChDisplayWindowTest, TheFirstScreenIsChannelDisplayOfCh1)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        return dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen()) != nullptr && GetSelectedCh() != nullptr &&
               GetSelectedCh()->Equals(CTargetCh::kCh, 0);
    }));

    // The window shows the page: its two column lines in pen 0 with the
    // screen's background beside them.
    const SRect16 area = CLCDScreen::kScreenRect;
    test::SWindowPixels window;
    // The soft-key row has drawn F1's label in its pen.
    const auto F1LabelShown = [&] {
        for (int y = 430; y < 475; ++y) {
            for (int x = 10; x < 90; ++x) {
                if (window.Lcd(x, y) == LcdRgb(15)) return true;
            }
        }
        return false;
    };
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(area.left + 136, area.top + 100) == LcdRgb(0) &&
               window.Lcd(area.left + 582, area.top + 100) == LcdRgb(0) &&
               window.Lcd(area.left + 137, area.top + 100) != LcdRgb(0) && F1LabelShown();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("chdisplay.png"));
    Quit();
}

TEST_F(ChDisplayWindowTest, AMatrixShowsWhatEveryBusSendsIntoIt)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kMtx, 2));
    EmuKeyDown(0x0C01); // CH DISP
    EmuKeyUp(0x0C01);
    const auto holders = [] { return test::PanesOf<CChDispPaneMtxFromHolder>(GetCurrentLCDScreen()); };
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return holders().size() == 10u; }));

    // The FROM MAIN frame's column line in pen 0 beside the rows' background.
    const std::vector<CChDispPaneMtxFromFrm*> frames = test::PanesOf<CChDispPaneMtxFromFrm>(GetCurrentLCDScreen());
    ASSERT_EQ(frames.size(), 2u);
    const SRect16 frame = frames[1]->GetAbsRect();
    const int column = frame.left + frames[1]->Width() / 2;
    const int row = frame.top + 30;
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(column, row) == LcdRgb(0)
            && window.Lcd(column - 3, row) == LcdRgb(kLCDColorStripBack);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("chdisplay-mtx.png"));
    Quit();
}

// GROUP ASSIGN (CH DISPLAY's F5): each group button's number stands right of
// its check box, which it leaves whole: the boxes of the groups CH 1 is not
// in look alike, whatever their numbers (screenshot "chdisplay-group-assign.png").
TEST_F(ChDisplayWindowTest, GroupAssignNumbersStandBesideTheirCheckBoxes)
{
    constexpr std::int32_t kHostF5 = 0x0304;
    constexpr int kBox = 16;  // the check box image
    constexpr SPoint16 kLabel{19, 3};
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        return dynamic_cast<CLCDScreenChDisp*>(GetCurrentLCDScreen()) != nullptr && GetSelectedCh() != nullptr &&
               GetSelectedCh()->Equals(CTargetCh::kCh, 0) && test::SoftKeyLabel(4) == "GROUP\rASSIGN";
    }));
    EmuKeyDown(kHostF5);
    EmuKeyUp(kHostF5);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "GROUP ASSIGN"; }));
    std::vector<CChDispCrsSelBtnAsgn*> buttons;
    for (CChDispCrsSelBtnAsgn* b : test::PanesOf<CChDispCrsSelBtnAsgnDCA>(test::FrontWindow())) buttons.push_back(b);
    for (CChDispCrsSelBtnAsgn* b : test::PanesOf<CChDispCrsSelBtnAsgnMute>(test::FrontWindow())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 8u);
    test::SWindowPixels window;
    ASSERT_TRUE(window.ReadSettled(*view));
    EXPECT_TRUE(window.SavePng("chdisplay-group-assign.png"));
    // Groups 2-4 of both rows (the first buttons may hold the cursor): CH 1 is in none of them.
    const SRect16 reference = buttons[1]->GetAbsRect();
    for (std::size_t i : {2u, 3u, 5u, 6u, 7u}) {
        SCOPED_TRACE(i);
        const SRect16 r = buttons[i]->GetAbsRect();
        int differing = 0;
        for (int y = 0; y < kBox; ++y) {
            for (int x = 0; x < kBox; ++x) {
                if (window.Lcd(r.left + x, r.top + y) != window.Lcd(reference.left + x, reference.top + y)) ++differing;
            }
        }
        EXPECT_EQ(differing, 0);
    }
    // The numbers are there, right of the boxes: "2" and "3" differ.
    int differing = 0;
    const SRect16 two = buttons[1]->GetAbsRect();
    const SRect16 three = buttons[2]->GetAbsRect();
    for (int y = kLabel.y; y < kLabel.y + 10; ++y) {
        for (int x = kLabel.x; x < kLabel.x + 8; ++x) {
            if (window.Lcd(two.left + x, two.top + y) != window.Lcd(three.left + x, three.top + y)) ++differing;
        }
    }
    EXPECT_GT(differing, 0);
    Quit();
}

} // namespace
