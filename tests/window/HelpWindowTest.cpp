// The help windows in the running application on a real display (run under
// xvfb-run): the panel's HELP key opens HELP CONTENTS, OPEN on topic 20
// shows the METERS page; the screenshot is kept in the build folder.

#include "AppWindowTestSupport.h"
#include "GtkTestSupport.h"
#include "app/CMainFrame.h"
#include "app/EmuPanelUpdates.h"
#include "app/bridge/EmuBridge.h"
#include "framework/LPaneRoot.h"
#include "framework/LValueCtrl.h"
#include "console/screens/help/CHelpPaneHelpBrowser.h"
#include "console/screens/help/HelpScreens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int32_t kHelpKey = 0x1100;
constexpr std::int32_t kOpenKey = 0x0300;
constexpr int kMetersRow = 19;
constexpr int kHeadingBand = 3;

template <class T>
T* FindPane(CHMIPane* pane)
{
    if (pane == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(pane); found != nullptr) return found;
    T* found = nullptr;
    pane->GetChildren().ForEach([&](CHMIPane& child) {
        if (found == nullptr) found = FindPane<T>(&child);
    });
    return found;
}

void PressHostKey(std::int32_t hostKey)
{
    EmuKeyDown(hostKey);
    EmuKeyUp(hostKey);
}

constexpr std::int32_t kHelpLed = 417;

class HelpWindowTest : public test::AppWindowFixture {
protected:
    HelpWindowTest() : AppWindowFixture("help-window-test") {}
    // The state of a panel key's LED (-100 when the panel has no such LED).
    std::int32_t PanelLed(std::int32_t number)
    {
        CMainFrame* frame = m_app->app.GetMainFrame();
        LPaneRoot* root = frame != nullptr ? frame->GetRootPane() : nullptr;
        LValueCtrl* ctrl = root != nullptr ? root->FindValueCtrl(kPanelPaneLed + number) : nullptr;
        return ctrl != nullptr ? ctrl->GetValue(0) : -100;
    }
};

TEST_F(HelpWindowTest, HelpThenOpenOnMetersShowsThePageOnTheLcd)
{
    platform::NativeView* view = LaunchMainView();
    ASSERT_NE(view, nullptr);
    PressHostKey(kHelpKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "HELP CONTENTS"; })) << test::FrontTitle();
    // The HELP key's own LED is lit while a help window is open.
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return PanelLed(kHelpLed) == 1; })) << PanelLed(kHelpLed);
    auto* list = FindPane<CHelpCrsScrollListV>(test::FrontWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->GetScrollList().Select(kMetersRow));
    list->GetScrollList().Update();
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::SoftKeyLabel(0) == "OPEN"; })) << test::SoftKeyLabel(0);
    PressHostKey(kOpenKey);
    ASSERT_TRUE(test::ProcessEventsUntil([] { return test::FrontTitle() == "HELP"; })) << test::FrontTitle();
    auto* browser = FindPane<CHelpPaneHelpBrowser>(test::FrontWindow());
    ASSERT_NE(browser, nullptr);
    const SRect16 r = browser->GetAbsRect();
    test::SWindowPixels window;
    const auto shown = [&] {
        return window.Read(*view) && window.Lcd(r.left + 2, r.top + 3) == test::LcdRgb(kHeadingBand);
    };
    EXPECT_TRUE(test::ProcessEventsUntil(shown)) << std::hex << window.Lcd(r.left + 2, r.top + 3);
    if (!window.ReadSettled(*view)) {
        ASSERT_TRUE(window.Read(*view));
    }
    EXPECT_TRUE(window.SavePng("hb-help.png"));
    // HELP closes both windows, and the LED goes out.
    PressHostKey(kHelpKey);
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return PanelLed(kHelpLed) == 0; })) << PanelLed(kHelpLed);
    EXPECT_NE(test::FrontTitle(), "HELP");
    Quit();
}

} // namespace
