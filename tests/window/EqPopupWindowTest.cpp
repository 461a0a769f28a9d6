// The EQUALIZER popup in the running application on a real display (run
// under xvfb-run): CH 1 is selected with its SEL key, the panel's EQ key
// opens the 4-band page, and the main window shows it on its LCD; a
// screenshot of the window is kept in the build folder.

#include "LcdWindowTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/screens/eq/EqPopup.h"

#include <gtest/gtest.h>

namespace {

using test::LcdRgb;

class EqPopupWindowTest : public test::LcdWindowFixture {
protected:
    EqPopupWindowTest() : LcdWindowFixture("eq-popup-window-test") {}
};

TEST_F(EqPopupWindowTest, TheEqKeyShowsTheFourBandPageOnTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NE(CEqPopupScreens::Get(), nullptr);

    EmuKeyDown(0x0900); // SEL of strip 1: CH 1
    EmuKeyUp(0x0900);
    EmuKeyDown(0x0D02); // EQ
    EmuKeyUp(0x0D02);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CEqPopupScreens::Get()->GetKey().FindOpen() != nullptr; }));

    // The window shows the popup: its body beside the input meter, the
    // black graph, the LO column's header.
    const auto shown = [&] {
        return ReadWindow() && Lcd(30, 150) == LcdRgb(66) && Lcd(310, 120) == LcdRgb(0) && Lcd(150, 240) == LcdRgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    SaveWindow("eq-4band.png");

    // AUX 1 turns the page into the 8-band one: its graph reaches further down.
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kAux, 0));
    const auto eightBand = [&] { return ReadWindow() && Lcd(310, 250) == LcdRgb(0) && Lcd(200, 305) == LcdRgb(71); };
    EXPECT_TRUE(test::ProcessEventsUntil(eightBand));
    SaveWindow("eq-8band.png");

    Quit();
}

} // namespace
