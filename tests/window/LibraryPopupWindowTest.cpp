// The EQ library in the running application on a real display (run under
// xvfb-run): CH 1 is selected with its SEL key, the panel's EQ key opens the
// EQUALIZER popup and its LIBRARY soft key the library docked at the bottom
// of the LCD; a screenshot of the window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/eq/EqPopup.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kCursorBack = 36; // the selected row of a focused list

std::uint32_t Rgb(int paletteIndex)
{
    const SColorARGB c = LCDIndexColor(paletteIndex);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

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
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    LPaneRoot* root = frame->GetRootPane();
    ASSERT_NE(root, nullptr);
    platform::NativeView* view = root->GetView();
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
    std::vector<std::uint32_t> pixels;
    const auto lcd = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(test::kLcdTop + y) * test::kMainWindowWidth +
                      static_cast<std::size_t>(test::kLcdLeft + x)] &
               0xFFFFFFu;
    };
    const auto blankF1 = [&] {
        for (int x = 19; x < 75; ++x) {
            if (lcd(x, 454) != lcd(19, 454)) return false;
        }
        return true;
    };
    const auto shown = [&] {
        return view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) &&
               pixels.size() == std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight &&
               lcd(289, 252) == Rgb(kCursorBack) && lcd(289, 272) == Rgb(0) && blankF1();
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << lcd(289, 252) << " " << lcd(289, 272);
    ASSERT_EQ(pixels.size(), std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight);

    std::vector<std::uint32_t> copy(pixels);
    for (std::uint32_t& p : copy) p |= 0xFF000000u;
    auto surface = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight,
                                                    test::kMainWindowWidth * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((test::OutputFolder() / "eq-library.png").string()));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
