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

std::uint32_t Rgb(int paletteIndex)
{
    const SColorARGB c = LCDIndexColor(paletteIndex);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

class EqPopupWindowTest : public test::AppWindowFixture {
protected:
    EqPopupWindowTest() : AppWindowFixture("eq-popup-window-test") {}
};

TEST_F(EqPopupWindowTest, TheEqKeyShowsTheFourBandPageOnTheLcd)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    LPaneRoot* root = frame->GetRootPane();
    ASSERT_NE(root, nullptr);
    platform::NativeView* view = root->GetView();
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
    std::vector<std::uint32_t> pixels;
    const auto lcd = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(test::kLcdTop + y) * test::kMainWindowWidth + static_cast<std::size_t>(test::kLcdLeft + x)] & 0xFFFFFFu;
    };
    const auto shown = [&] {
        return view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) && pixels.size() == std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight &&
               lcd(30, 150) == Rgb(66) && lcd(310, 120) == Rgb(0) && lcd(150, 240) == Rgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_EQ(pixels.size(), std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight);

    std::vector<std::uint32_t> copy(pixels);
    for (std::uint32_t& p : copy) p |= 0xFF000000u;
    auto surface = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight, test::kMainWindowWidth * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((test::OutputFolder() / "eq-4band.png").string()));

    // AUX 1 turns the page into the 8-band one: its graph reaches further down.
    ASSERT_TRUE(GetSelectedCh()->Set(CTargetCh::kAux, 0));
    const auto eightBand = [&] {
        return view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) && pixels.size() == std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight &&
               lcd(310, 250) == Rgb(0) && lcd(200, 305) == Rgb(71);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(eightBand));
    copy = pixels;
    for (std::uint32_t& p : copy) p |= 0xFF000000u;
    auto eight = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight, test::kMainWindowWidth * 4);
    ASSERT_NE(eight, nullptr);
    EXPECT_TRUE(eight->SavePng((test::OutputFolder() / "eq-8band.png").string()));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
