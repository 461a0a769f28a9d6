// The AUX / MTX SENDS popup in the running application on a real display
// (run under xvfb-run): CH 5 is selected with its SEL key, SENDS ON FADER
// and the AUX 3 bus key choose the send bus, the panel's SENDS key opens the
// AUX page, and the main window shows it on its LCD; a screenshot of the
// window is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/Czkt52_emuApp.h"
#include "app/KQ_68_JTXAppDelegate.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDPalette.h"
#include "console/screens/sends/SendsPopups.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "framework/LPaneRoot.h"
#include "platform/BitmapContext.h"
#include "platform/GtkWindowSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::uint32_t Rgb(int paletteIndex)
{
    const SColorARGB c = LCDIndexColor(paletteIndex);
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

void Key(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

class SendsPopupWindowTest : public test::AppWindowFixture {
protected:
    SendsPopupWindowTest() : AppWindowFixture("sends-popup-window-test") {}
};

TEST_F(SendsPopupWindowTest, TheSendsKeyShowsTheAuxPageOfCh5OnTheLcd)
{
    ASSERT_TRUE(m_app->delegate.ApplicationDidFinishLaunching(nullptr));
    CMainFrame* frame = m_app->app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    LPaneRoot* root = frame->GetRootPane();
    ASSERT_NE(root, nullptr);
    platform::NativeView* view = root->GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(CSendsScreens::Get(), nullptr);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedCh() != nullptr && GetSelectedCh()->IsValid(); }));

    // SEL of strip 5: CH 5 (pressed again until the console has taken it:
    // the start-up's own selection may still be under way).
    ASSERT_TRUE(test::ProcessEventsUntil([] {
        if (!GetSelectedCh()->Equals(CTargetCh::kCh, 4)) Key(0x0904);
        return GetSelectedCh()->Equals(CTargetCh::kCh, 4);
    }));
    Key(0x1105); // SENDS ON FADER
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedAux() != nullptr && GetSelectedAux()->IsModeOn(); }));
    Key(0x0E02); // AUX 3
    ASSERT_TRUE(test::ProcessEventsUntil([] { return GetSelectedAux()->GetBus().Equals(CTargetCh::kAux, 2); }));
    Key(0x0D03); // SENDS
    ASSERT_TRUE(test::ProcessEventsUntil([] { return CSendsScreens::Get()->GetKey().FindOpen() != nullptr; }));
    CHMIWindow* popup = CSendsScreens::Get()->GetKey().FindOpen();
    ASSERT_NE(dynamic_cast<CLCDWinPopupAuxSends*>(popup), nullptr);
    const SRect16 abs = popup->GetAbsRect();
    const int left = abs.left + popup->GetLocalRect().left;
    const int top = abs.top + popup->GetLocalRect().top;

    // The window shows the page: the row separators, the bus labels and the
    // cursor frame at the left of the AUX 3 send bar.
    std::vector<std::uint32_t> pixels;
    const auto lcd = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(test::kLcdTop + y) * test::kMainWindowWidth +
                      static_cast<std::size_t>(test::kLcdLeft + x)] &
               0xFFFFFFu;
    };
    const auto shown = [&] {
        return view->ReadPixels({0, 0, test::kMainWindowWidth, test::kMainWindowHeight}, pixels) &&
               pixels.size() == std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight &&
               lcd(left + 300, top + 81) == Rgb(0) && lcd(left + 300, top + 163) == Rgb(0) &&
               lcd(left + 2, top + 120) == Rgb(66) &&
               (lcd(left + 158, top + 94) == Rgb(36) || lcd(left + 159, top + 94) == Rgb(36));
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown));
    ASSERT_EQ(pixels.size(), std::size_t{test::kMainWindowWidth} * test::kMainWindowHeight);

    std::vector<std::uint32_t> copy(pixels);
    for (std::uint32_t& p : copy) p |= 0xFF000000u;
    auto surface = platform::ImageSurface::WrapARGB(copy.data(), test::kMainWindowWidth, test::kMainWindowHeight,
                                                    test::kMainWindowWidth * 4);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->SavePng((test::OutputFolder() / "sends-aux.png").string()));

    m_app->delegate.RequestQuit();
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return frame->IsWindowGone(); }));
    m_app->delegate.ApplicationWillTerminate();
}

} // namespace
