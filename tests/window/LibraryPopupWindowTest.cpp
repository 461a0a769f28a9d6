// The EQ library in the running application on a real display (run under
// xvfb-run): CH 1 is selected with its SEL key, the panel's EQ key opens the
// EQUALIZER popup and its LIBRARY soft key the library docked at the bottom
// of the LCD; a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/eq/EqPopup.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kCursorBack = 36; // the selected row of a focused list

using test::LcdRgb;

std::string FrontTitle()
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CHMIWindow* front = group != nullptr ? group->GetFront() : nullptr;
    return front != nullptr && front->GetTitle() != nullptr ? front->GetTitle() : "";
}

std::string KeyLabel(int n)
{
    CHMIFKeyManager* keys = GetCurrentFKeyManager();
    CHMIFKeyCmdr* key = keys != nullptr ? keys->GetBuffer(0).At(n) : nullptr;
    return key != nullptr ? key->GetLabel() : "";
}

class LibraryPopupWindowTest : public test::AppWindowFixture {
protected:
    LibraryPopupWindowTest() : AppWindowFixture("library-popup-window-test") {}
};

TEST_F(LibraryPopupWindowTest, TheEqualizersLibraryKeyShowsTheEqLibraryOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));

    EmuKeyDown(0x0900); // SEL of strip 1: CH 1
    EmuKeyUp(0x0900);
    EmuKeyDown(0x0D02); // EQ
    EmuKeyUp(0x0D02);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CEqPopupScreens::Get()->GetKey().FindOpen() != nullptr; }));
    ASSERT_TRUE(test::ProcessEventsUntil([] { return KeyLabel(3) == "LIBRARY"; }));
    EmuKeyDown(0x0303); // F4: LIBRARY
    EmuKeyUp(0x0303);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return FrontTitle() == "4-BAND EQ LIBRARY" && KeyLabel(1) == "PREVIEW"; }));

    // The docked popup's list: the selected first row in the cursor colour,
    // the second row black; F1 carries no label (the EQUALIZER's F1 reads
    // "HPF ON"), so a line through its label band is of one colour.
    test::SWindowPixels window;
    const auto blankF1 = [&] {
        for (int x = 19; x < 75; ++x) {
            if (window.Lcd(x, 454) != window.Lcd(19, 454)) return false;
        }
        return true;
    };
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(289, 252) == LcdRgb(kCursorBack) && window.Lcd(289, 272) == LcdRgb(0) &&
               blankF1();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << window.Lcd(289, 252) << " " << window.Lcd(289, 272);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("eq-library.png"));
    Quit();
}

} // namespace
