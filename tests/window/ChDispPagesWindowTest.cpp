// CHANNEL DISPLAY's input page in the running application on a real display
// (run under xvfb-run): with CH 1 selected the panel's CH DISP key shows the
// page, and the main window shows its AUX pairs on the LCD; a screenshot of
// the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDScreen.h"
#include "console/screens/chdisplay/ChDispPages.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class ChDispPagesWindowTest : public test::LcdWindowFixture {
protected:
    ChDispPagesWindowTest() : LcdWindowFixture("chdisp-pages-window-test") {}
};

CChDispPaneAuxSendHolder* FirstAuxHolder()
{
    for (CChDispPaneAuxSendHolder* h : test::PanesOf<CChDispPaneAuxSendHolder>(GetCurrentLCDScreen())) {
        if (h->GetBus() == 0) return h;
    }
    return nullptr;
}

TEST_F(ChDispPagesWindowTest, TheChDispKeyShowsTheInputPageOfCh1OnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        if (!GetSelectedCh()->Equals(CTargetCh::kCh, 0)) {
            EmuKeyDown(0x0900);
            EmuKeyUp(0x0900);
        }
        return GetSelectedCh()->Equals(CTargetCh::kCh, 0);
    }));
    EmuKeyDown(0x0C01);
    EmuKeyUp(0x0C01);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return FirstAuxHolder() != nullptr; }));
    const SRect16 abs = FirstAuxHolder()->GetAbsRect();

    // The AUX 1-2 holder: its rows in the holder colour, parted by a black line.
    const auto shown = [&] {
        return ReadWindow() && Lcd(abs.left + 60, abs.top + ch_disp::kHalfHeight) == LcdRgb(0)
            && Lcd(abs.left + 2, abs.top + 30) == LcdRgb(kLCDColorStripBack);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("chdisp-input.png");

    // AUX 1: the output page with its 8-band graph.
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kAux, 0));
    ASSERT_TRUE(test::ProcessEventsUntil(
        [] { return !test::PanesOf<CChDispPaneEQGraph8>(GetCurrentLCDScreen()).empty(); }));
    CChDispPaneEQGraph8* graph = test::PanesOf<CChDispPaneEQGraph8>(GetCurrentLCDScreen()).front();
    const SRect16 g = graph->GetAbsRect();
    // The grid's 1 kHz column at x 136 in the grid colour, the next column black.
    const auto output = [&] {
        return ReadWindow() && Lcd(g.left + 136, g.top + 2) == LcdRgb(CLCDGraphScaleDraw::kGridColor) &&
               Lcd(g.left + 137, g.top + 2) == LcdRgb(0);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(output));
    SaveWindow("chdisp-aux-output.png");
    SaveWindow("chdisp-aux-output.png");

    Quit();
}

} // namespace
