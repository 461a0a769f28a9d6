// INPUT PATCHBAY in the running application on a real display (run under
// xvfb-run): the panel's PATCHBAY key opens it, the CONSOLE soft key shows
// the console's own ports, and the main window shows the matrix on its LCD;
// a screenshot of the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDScreen.h"
#include "console/routing/CPBPortBank.h"
#include "console/screens/patchbay/PatchbayPanes.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

void Key(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

CPBCrsMatrixFrmInput* InputFrame()
{
    CLCDScreen* screen = GetCurrentLCDScreen();
    return screen != nullptr ? dynamic_cast<CPBCrsMatrixFrmInput*>(screen->FindById(matrix_grid::kFrameId)) : nullptr;
}

class PatchbayWindowTest : public test::LcdWindowFixture {
protected:
    PatchbayWindowTest() : LcdWindowFixture("patchbay-window-test") {}
};

TEST_F(PatchbayWindowTest, ThePatchbayKeyShowsTheInputMatrixOfTheConsoleBankOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    Key(0x0C04); // PATCHBAY
    ASSERT_TRUE(test::ProcessEventsUntil([] { return InputFrame() != nullptr; }));
    Key(0x0304); // F5 CONSOLE
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetPortBankSelect().GetBank() == CPBPortBank::kConsole; }));
    // The cursor's row in colour 8 at the first cell, an available cell of
    // another row in colour 32, and the grid line between them in pen 0.
    const SRect16 frame = InputFrame()->GetAbsRect();
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return ReadWindow() && Lcd(frame.left + 152, frame.top + 42) == LcdRgb(8) &&
               Lcd(frame.left + 152 + 25 * 3, frame.top + 42 + 20 * 3) == LcdRgb(32) &&
               Lcd(frame.left + 148, frame.top + 42 + 20 * 3) == LcdRgb(0);
    }));
    int settledInput = 0;
    (void)test::ProcessEventsUntil([&] { return ReadWindow() && ++settledInput > 20; });
    SaveWindow("patchbay-input.png");
    Key(0x0301); // F2 OUTPUT
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        CLCDScreen* screen = GetCurrentLCDScreen();
        return screen != nullptr && dynamic_cast<CPBCrsMatrixFrmOutput*>(screen->FindById(matrix_grid::kFrameId)) != nullptr;
    }));
    // MAIN L (row 0) is the factory source of CONSOLE OUT 1: its mark's dark centre.
    EXPECT_TRUE(test::ProcessEventsUntil([&] {
        return ReadWindow() && Lcd(frame.left + 150 + 12, frame.top + 40 + 9) == LcdRgb(0) &&
               Lcd(frame.left + 150 + 25 + 2, frame.top + 40 + 20 + 2) == LcdRgb(32);
    }));
    // Let the soft-key row and the meters settle before the picture is kept.
    int settled = 0;
    (void)test::ProcessEventsUntil([&] { return ReadWindow() && ++settled > 20; });
    SaveWindow("patchbay-output.png");
}

} // namespace
