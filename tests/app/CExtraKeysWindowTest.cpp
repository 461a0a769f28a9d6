/*
 * Tests the Extra Keys window that a View menu command toggles under the main window. It covers
 * where the window opens, that focus stays with the main window, which console key codes its keys
 * send, how its LEDs track panel LED changes, and how an Option click latches a user key. The
 * fixture launches the app, opens the window through the menu and keeps both headless views, so
 * clicks can go to either. OpenExtra takes the newest headless view as the extra window's.
 * ClickExtra presses and releases at one point of that view.
 */
#include "app/CExtraKeysWindow.h"

#include "AppTestSupport.h"
#include "app/CEmuConsoleSystem.h"
#include "app/Czkt52_emuApp.h"
#include "app/EmuPanelUpdates.h"
#include "app/panel/CPanePanelSwLED.h"
#include "console/lcd/CLCDScreen.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/surface/CUIUserBtnManager.h"
#include "framework/LValueCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExtraKeysWindowTest : public test::AppFixture {
protected:
    void SetUp() override { Launch(); }

    // Posts the menu command and runs pending loop work so the window has opened or closed by the
    // time the call returns.
    void ToggleByMenu()
    {
        ASSERT_TRUE(m_app->GetApp().PostMenuCommand(kCmdExtraKeys));
        m_loop.RunPending();
    }

    LPaneRoot* ExtraRoot() const
    {
        // Null when no Extra Keys window is open.
        CExtraKeysWindow* window = CExtraKeysWindow::Find();
        return window != nullptr ? window->GetRootPane() : nullptr;
    }

    // The LED state a root's key with that panel LED number stores; -100 none.
    static int32_t LedOf(LPaneRoot* root, int32_t number)
    {
        // LED panes are found by the base LED pane id plus the panel LED number.
        LValueCtrl* ctrl = root != nullptr ? root->FindValueCtrl(kPanelPaneLed + number) : nullptr;
        return ctrl != nullptr ? ctrl->GetValue(0) : -100;
    }

    void ClickExtra(int x, int y)
    {
        m_extraView->UserPress(x, y);
        m_extraView->UserRelease(x, y);
    }

    void OpenExtra()
    {
        platform::HeadlessView* mainView = View();
        m_mainView = mainView;
        ToggleByMenu();
        ASSERT_NE(ExtraRoot(), nullptr);
        // The window just opened owns the last view the window system created, which must differ
        // from the main view.
        m_extraView = m_windows.LastView();
        ASSERT_NE(m_extraView, nullptr);
        ASSERT_NE(m_extraView, mainView);
    }

    // Depth-first search of the pane tree for the hold key with the given id; returns the first
    // match or null.
    static CPanePanelSwLEDHold* HoldKey(LPane* pane, uint16_t keyId)
    {
        for (LPane* c = pane->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (auto* key = dynamic_cast<CPanePanelSwLEDHold*>(c); key && key->GetKeyId() == keyId) return key;
            if (CPanePanelSwLEDHold* key = HoldKey(c, keyId)) return key;
        }
        return nullptr;
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) Tick();
    }

    platform::HeadlessView* m_mainView = nullptr;
    platform::HeadlessView* m_extraView = nullptr;
};

TEST_F(ExtraKeysWindowTest, TheViewMenuOpensAndClosesOneWindowUnderTheMainOne)
{
    EXPECT_EQ(CExtraKeysWindow::Find(), nullptr);
    OpenExtra();
    CExtraKeysWindow* window = CExtraKeysWindow::Find();
    EXPECT_EQ(window->GetParentWindow(), Frame());
    ASSERT_NE(window->GetCocoaWindow(), nullptr);
    EXPECT_EQ(window->GetCocoaWindow()->GetTitle(), "Extra Keys");
    EXPECT_TRUE(window->GetCocoaWindow()->IsVisible());
    LRect main;
    LRect extra;
    ASSERT_TRUE(Frame()->GetFrame(main));
    ASSERT_TRUE(window->GetContentRect(extra));
    // The content sits the gap below the main frame's bottom edge, aligned with its left edge, at
    // the window's fixed size.
    EXPECT_EQ(extra.left, main.left);
    EXPECT_EQ(extra.top, main.bottom + CExtraKeysWindow::kGapBelowMain);
    EXPECT_EQ(extra.Size(), (LSize{CExtraKeysWindow::kWidth, CExtraKeysWindow::kHeight}));

    // A second toggle closes the window; closed windows are released and pending work run before
    // Find is checked.
    ToggleByMenu();
    m_windows.ReleaseClosedWindows();
    m_loop.RunPending();
    EXPECT_EQ(CExtraKeysWindow::Find(), nullptr);
}

TEST_F(ExtraKeysWindowTest, ItOpensWithoutTakingTheFocusFromTheMainWindow)
{
    auto* main = dynamic_cast<platform::HeadlessWindow*>(Frame()->GetCocoaWindow());
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(main->IsKey());
    OpenExtra();
    auto* extra = dynamic_cast<platform::HeadlessWindow*>(CExtraKeysWindow::Find()->GetCocoaWindow());
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->IsVisible());
    EXPECT_FALSE(extra->IsKey());
    EXPECT_TRUE(main->IsKey());
}

TEST_F(ExtraKeysWindowTest, OnAShortScreenItSitsOnTheBottomEdge)
{
    LRect main;
    ASSERT_TRUE(Frame()->GetFrame(main));
    // The work area ends 20 pixels below the main frame, too short for the window under it, so its
    // bottom lands on the work area's bottom edge.
    m_windows.SetWorkArea({0, 0, 1366, main.bottom + 20});
    OpenExtra();
    LRect extra;
    ASSERT_TRUE(CExtraKeysWindow::Find()->GetContentRect(extra));
    EXPECT_EQ(extra.bottom, main.bottom + 20);
    EXPECT_EQ(extra.left, main.left);
}

TEST_F(ExtraKeysWindowTest, ItsKeysSendTheirConsoleKeys)
{
    OpenExtra();
    struct Case {
        int x;
        const char* label;
        int code;
    };
    // Group left edge + key x + a few pixels, on the key row at y 11.
    const Case cases[] = {
        {11 + 5, "SYSTEM", 264},
        {86 + 5, "USER 1", 1792},
        {86 + 86 + 5, "USER 3", 1794},
        {86 + 301 + 5, "USER 8", 1799},
        {440 + 5, "BAND 1", 1152},
        {440 + 129 + 5, "BAND 4", 1155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_hmi.events.clear();
        // y 16 lands on the key row; each click must produce exactly one down and one up of that
        // code.
        ClickExtra(c.x, 16);
        EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down " + std::to_string(c.code),
                                                          "up " + std::to_string(c.code)}));
    }
}

TEST_F(ExtraKeysWindowTest, LedsShowAsTheyStandAndFollowChanges)
{
    // The LED is set before the window exists, so the window must read the current state when it
    // opens.
    SetPanelLedByNumber(502, 1); // user key 3, before the window exists
    OpenExtra();
    EXPECT_EQ(LedOf(ExtraRoot(), 502), 1);
    EXPECT_EQ(LedOf(ExtraRoot(), 500), 0);
    SetPanelLedByNumber(408, 2);
    SetPanelLedByNumber(502, 0);
    EXPECT_EQ(LedOf(ExtraRoot(), 408), 2);
    EXPECT_EQ(LedOf(ExtraRoot(), 502), 0);
    // The main window's keys keep their own LEDs.
    SetPanelLedByNumber(401, 1);
    EXPECT_EQ(LedOf(Root(), 401), 1);
    // -100: the extra window has no pane for LED 401.
    EXPECT_EQ(LedOf(ExtraRoot(), 401), -100);
}

TEST_F(ExtraKeysWindowTest, TheSystemKeyOpensTheConsolesSystemScreenAndLightsItsLed)
{
    OpenExtra();
    // Ticks before and after the click let the console handle the key and update the screen and
    // LEDs.
    for (int i = 0; i < 5; ++i) Tick();
    ClickExtra(11 + 5, 16);
    for (int i = 0; i < 20; ++i) Tick();
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    ASSERT_NE(GetCurrentLCDScreen()->GetTitle(), nullptr);
    EXPECT_EQ(std::string(GetCurrentLCDScreen()->GetTitle()), "SYSTEM");
    EXPECT_EQ(LedOf(ExtraRoot(), 408), 1);
}

TEST_F(ExtraKeysWindowTest, AUserKeyRunsItsAssignment)
{
    OpenExtra();
    // User button 1 becomes OSC ON at the user notifier's next flush.
    constexpr prm::Address kOscillatorOn = 0x06000000;
    CUsrPrmRW& user = m_app->GetConsole().GetSysStores().CurrentUser();
    ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress, 2));
    for (int i = 0; i < 5; ++i) Tick();
    // Before the click the oscillator is off and user LED 500 is dark.
    ASSERT_EQ(GetCurrentPrmRW().Get(kOscillatorOn), 0);
    EXPECT_EQ(LedOf(ExtraRoot(), 500), 0);
    ClickExtra(86 + 5, 16);
    for (int i = 0; i < 20; ++i) Tick();
    // The click turns the oscillator on and lights the user key's LED, 500.
    EXPECT_EQ(GetCurrentPrmRW().Get(kOscillatorOn), 1);
    EXPECT_EQ(LedOf(ExtraRoot(), 500), 1);
}

TEST_F(ExtraKeysWindowTest, AnAltClickHoldsAUserKeyUntilTheNextClick)
{
    OpenExtra();
    // The hold key with id 0x1000 is the one at USER 1's position, as the clicks below show.
    CPanePanelSwLEDHold* user1 = HoldKey(ExtraRoot(), 0x1000);
    ASSERT_NE(user1, nullptr);
    // An Option click sends only the key-down and latches the key; the next click sends the up.
    m_windows.SetModifierFlags(platform::kModifierOption);
    ClickExtra(86 + 5, 16);
    m_windows.SetModifierFlags(0);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 1792"}));
    EXPECT_TRUE(user1->IsHeld());
    EXPECT_EQ(user1->GetStateIndex() & 1, 1); // the pressed cell
    ClickExtra(86 + 5, 16);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 1792", "up 1792"}));
    EXPECT_FALSE(user1->IsHeld());
    EXPECT_EQ(user1->GetStateIndex() & 1, 0);
    // A plain click presses and releases at once.
    m_hmi.events.clear();
    ClickExtra(86 + 5, 16);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 1792", "up 1792"}));
    // A key still held when the window closes is let go.
    m_hmi.events.clear();
    m_windows.SetModifierFlags(platform::kModifierOption);
    ClickExtra(86 + 5, 16);
    m_windows.SetModifierFlags(0);
    // Closing the window while the key is latched must send the missing key-up.
    ToggleByMenu();
    m_windows.ReleaseClosedWindows();
    m_loop.RunPending();
    EXPECT_EQ(CExtraKeysWindow::Find(), nullptr);
    EXPECT_EQ(m_hmi.events, (std::vector<std::string>{"down 1792", "up 1792"}));
}

TEST_F(ExtraKeysWindowTest, AHeldChEditUserKeyTakesThePanelsSelKeys)
{
    OpenExtra();
    // User button 1: CH EDIT, COMP SW.
    CUsrPrmRW& user = m_app->GetConsole().GetSysStores().CurrentUser();
    // Category and item go to consecutive user addresses.
    ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress, 8));
    ASSERT_TRUE(user.SetClamped(CUIUserBtnManager::kCategoryAddress + 1, 3));
    Ticks(5);
    // Channel index 1 is channel 2; its compressor switch must start at 0.
    const prm::Address compOfCh2 = prm::MakeAddress(prm::kBlockCh, 1, 0, 39);
    ASSERT_EQ(GetCurrentPrmRW().Get(compOfCh2), 0);
    LPane* sel2 = Root()->FindPane(5001);
    ASSERT_NE(sel2, nullptr);
    const LRect r = sel2->GetRootRect();

    // While the user key is latched, pressing SEL 2 on the main view switches channel 2's
    // compressor on.
    m_windows.SetModifierFlags(platform::kModifierOption);
    ClickExtra(86 + 5, 16);
    m_windows.SetModifierFlags(0);
    Ticks(5);
    m_mainView->UserPress(r.left + 5, r.top + 5);
    m_mainView->UserRelease(r.left + 5, r.top + 5);
    Ticks(5);
    EXPECT_EQ(GetCurrentPrmRW().Get(compOfCh2), 1);

    // Let go: the SEL key selects again and switches nothing.
    ClickExtra(86 + 5, 16);
    Ticks(5);
    m_mainView->UserPress(r.left + 5, r.top + 5);
    m_mainView->UserRelease(r.left + 5, r.top + 5);
    Ticks(5);
    EXPECT_EQ(GetCurrentPrmRW().Get(compOfCh2), 1);
}

TEST_F(ExtraKeysWindowTest, ClosingTheMainWindowClosesIt)
{
    OpenExtra();
    // Closing the main window also closes the Extra Keys window.
    Frame()->GetCocoaWindow()->Close();
    m_windows.ReleaseClosedWindows();
    m_loop.RunPending();
    EXPECT_EQ(CExtraKeysWindow::Find(), nullptr);
}

} // namespace
