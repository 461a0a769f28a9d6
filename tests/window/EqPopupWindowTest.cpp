// The EQUALIZER popup in the running application on a real display (run
// under xvfb-run): CH 1 is selected with its SEL key, the panel's EQ key
// opens the 4-band page, and the main window shows it on its LCD; a
// screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/bridge/EmuBridge.h"
#include "console/lcd/CLCDPalette.h"
#include "console/screens/eq/EqPopup.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/Clock.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

class EqPopupWindowTest : public test::AppWindowFixture {
protected:
    EqPopupWindowTest() : AppWindowFixture("eq-popup-window-test") {}
};

TEST_F(EqPopupWindowTest, TheEqKeyShowsTheFourBandPageOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CEqPopupScreens::Get(), nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));

    EmuKeyDown(0x0900); // SEL of strip 1: CH 1
    EmuKeyUp(0x0900);
    EmuKeyDown(0x0D02); // EQ
    EmuKeyUp(0x0D02);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CEqPopupScreens::Get()->GetKey().FindOpen() != nullptr; }));

    // The window shows the popup: its body beside the input meter, the
    // black graph, the LO column's header.
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(30, 150) == test::LcdRgb(66) && window.Lcd(310, 120) == test::LcdRgb(0) &&
               window.Lcd(150, 240) == test::LcdRgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_TRUE(window.Read(*view));
    EXPECT_TRUE(window.SavePng("eq-4band.png"));

    // AUX 1 turns the page into the 8-band one: its graph reaches further down.
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kAux, 0));
    const auto eightBand = [&] {
        return window.Read(*view) && window.Lcd(310, 250) == test::LcdRgb(0) && window.Lcd(200, 305) == test::LcdRgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(eightBand));
    EXPECT_TRUE(window.SavePng("eq-8band.png"));
    Quit();
}

} // namespace
