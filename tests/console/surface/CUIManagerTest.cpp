#include "console/surface/CUIGlobalKeyHandler.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIManager.h"

#include "tests/console/hmi/UITestSupport.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMILEDManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Everything the routes and handlers see, in order.
std::vector<std::string> g_log;

class CRecFKeys : public CHMIFKeyManager {
public:
    CRecFKeys() : CHMIFKeyManager(8) {}
    bool PressKey(int n) override
    {
        g_log.push_back("fkey " + std::to_string(n));
        // Only function keys 0 to 7 are taken; higher numbers come back as not taken.
        return n < 8;
    }
    bool PressLatched() override
    {
        g_log.emplace_back("latched");
        return true;
    }
};

class CRecRoutes : public CUIStripKeyRoute, public CUISendKeyRoute, public CUIEqBandKeyRoute,
                   public CUIUserKeyRoute, public CUIHelpRoute {
public:
    void OnStripKeyDown(int group, int strip) override
    {
        g_log.push_back("strip " + std::to_string(group) + " " + std::to_string(strip));
    }
    bool OnLayerKey(std::int32_t code) override
    {
        g_log.push_back("layer " + std::to_string(code));
        // A layer key is taken only when the test sets takeLayer.
        return takeLayer;
    }
    void OnAuxKey(int index) override { g_log.push_back("aux " + std::to_string(index)); }
    void OnMtxKey(int index) override { g_log.push_back("mtx " + std::to_string(index)); }
    void OnBandKey(int index) override { g_log.push_back("band " + std::to_string(index)); }
    bool OnUserKeyDown(int index) override
    {
        g_log.push_back("user " + std::to_string(index));
        return true;
    }
    bool OnUserKeyUp(int index) override
    {
        g_log.push_back("user up " + std::to_string(index));
        return true;
    }
    bool CloseHelp() override
    {
        // Closing succeeds only while helpShowing is set, and it clears the flag, so a second
        // close fails.
        if (!helpShowing) return false;
        g_log.emplace_back("close help");
        helpShowing = false;
        return true;
    }
    void OpenHelpContents() override { g_log.emplace_back("help"); }

    bool takeLayer = false;
    bool helpShowing = false;
};

class CRecHandler : public CUIGlobalKeyHandler {
public:
    CRecHandler(std::int32_t code, std::string name, bool take = true)
        : CUIGlobalKeyHandler(code), m_name(std::move(name)), m_take(take)
    {
    }
    bool OnOwnKey() override
    {
        g_log.push_back(m_name);
        return m_take;
    }

private:
    std::string m_name;
    bool m_take;
};

class CHost : public CUIHostModifiers {
public:
    bool IsShiftDown() const override { return shift; }
    bool IsControlDown() const override { return control; }
    bool shift = false;
    bool control = false;
};

class CRecLeds : public CHMILEDManager {
public:
    CRecLeds() : CHMILEDManager(76) {}
    void ShowLedState(int index, int state) override { shown.emplace_back(index, state); }
    std::vector<std::pair<int, int>> shown;
};

class CCountingShift : public CUIShiftKeyListener {
public:
    void OnShiftChanged() override { ++told; }
    int told = 0;
};

class CUIManagerTest : public testing::Test {
protected:
    CUIManagerTest()
    {
        g_log.clear();
        keys.SetHostModifiers(&host);
        SetCurrentFKeyManager(&fkeys);
        SetCurrentLEDManager(&leds);
        // One recorder fills all five route slots.
        UIKeyRoutes() = SUIKeyRoutes{&routes, &routes, &routes, &routes, &routes};
    }
    ~CUIManagerTest() override
    {
        UIKeyRoutes() = {};
        SetCurrentLEDManager(nullptr);
        SetCurrentFKeyManager(nullptr);
    }

    // A press through the key manager, flags synchronised first as the bridge does.
    void Press(std::int32_t code)
    {
        keys.SyncHostModifiers();
        (void)keys.KeyDown(code);
        (void)keys.KeyUp(code);
    }

    test::CTickService service;
    test::CTestGroup group;
    CUIKeyManager keys;
    CUIManager manager;
    CRecFKeys fkeys;
    CRecLeds leds;
    CRecRoutes routes;
    CHost host;
    // The guard is declared last, so the key manager, UI manager and group it is given are built
    // before it and destroyed after it.
    test::CCurrentGuard guard{&keys, &manager, &group};
};

TEST_F(CUIManagerTest, KeyCodesCompareWholeCodesAndMaskTheFlagsElsewhere)
{
    // 1922 is 15 * 128 + 2, which gives group 15 and index 2; the 0x1000 flag is ignored.
    EXPECT_EQ(keys.GetKeyGroup(0x1000 | 1922), 15);
    EXPECT_EQ(keys.GetKeyIndex(0x1000 | 1922), 2);
    // 11 * 128 + 3 = 1411.
    EXPECT_EQ(keys.MakeKeyCode(11, 3), 1411);
    // Group and index are masked: (35 << 7) & 0xFFF is 384 and 200 & 0x7F is 72, which gives 456.
    EXPECT_EQ(keys.MakeKeyCode(35, 200), ((35 << 7) & 0xFFF) | (200 & 0x7F));
    EXPECT_TRUE(keys.IsEnterKey(1922));
    // Enter and exit compare the whole code, so a code with a flag set matches neither.
    EXPECT_FALSE(keys.IsEnterKey(0x1000 | 1922));
    EXPECT_TRUE(keys.IsExitKey(1923));
    EXPECT_FALSE(keys.IsExitKey(0x2000 | 1923));
    EXPECT_EQ(keys.StripModifiers(0x3000 | 1923), 1923);
    int direction = -1;
    // 131 is group 1, index 3; the flag is masked off and direction 3 comes back.
    EXPECT_TRUE(keys.GetCursorDirection(0x1000 | 131, direction));
    EXPECT_EQ(direction, 3);
    EXPECT_FALSE(keys.GetCursorDirection(1922, direction));
    std::int32_t step = 0;
    // 1921 is group 15, index 1, and reads as a step of -1.
    EXPECT_TRUE(keys.GetStepDirection(0x1000 | 1921, step));
    EXPECT_EQ(step, -1);
    EXPECT_FALSE(keys.GetStepDirection(1922, step));
    EXPECT_TRUE(keys.IsModifierKey(2049));
    EXPECT_FALSE(keys.IsModifierKey(1922));
}

TEST_F(CUIManagerTest, EachGroupTakesItsRoute)
{
    CRecHandler aux(898, "handler 898");
    CRecHandler band(1153, "handler 1153");
    CRecHandler sel(515, "handler 515");
    struct SCase {
        std::int32_t code;
        bool taken;
        std::vector<std::string> log;
    };
    // Each code is group * 128 + index. 898 is group 7, index 2: the aux route runs and the
    // handler for 898 still answers. 1153 in group 9 stops at the band route, and its handler is
    // never asked. 1025 is not taken after the mtx route, and 1411 is not taken because takeLayer
    // is false.
    const SCase cases[] = {
        {3, true, {"fkey 3"}},
        {515, true, {"strip 4 3"}},
        {643, true, {"strip 5 3"}},
        {771, true, {"strip 6 3"}},
        {898, true, {"aux 2", "handler 898"}},
        {1025, false, {"mtx 1"}},
        {1153, true, {"band 1"}},
        {1411, false, {"layer 1411"}},
        {1795, true, {"user 3"}},
        {1922, true, {"latched"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        g_log.clear();
        EXPECT_EQ(manager.RouteKeyDown(c.code), c.taken);
        EXPECT_EQ(g_log, c.log);
    }
    routes.takeLayer = true;
    g_log.clear();
    EXPECT_TRUE(manager.RouteKeyDown(1412));
    EXPECT_EQ(g_log, (std::vector<std::string>{"layer 1412"}));
}

TEST_F(CUIManagerTest, RoutesNobodyInstalledTakeNothing)
{
    // With every route slot empty, the strip and band groups still stop at their routes, so the
    // handler for 515 is never reached.
    UIKeyRoutes() = {};
    CRecHandler sel(515, "handler 515");
    EXPECT_FALSE(manager.RouteKeyDown(515));  // ends at the strip route
    EXPECT_FALSE(manager.RouteKeyDown(1153)); // ends at the band route
    EXPECT_TRUE(g_log.empty());
}

TEST_F(CUIManagerTest, ModifiedKeysMissWholeCodeHandlersAndEnter)
{
    CRecHandler screen(257, "screen 257");
    host.shift = true;
    // With shift held, the codes become 0x1000 | 257 and 0x1000 | 1922, which match neither the
    // handler nor enter.
    Press(257);
    Press(1922);
    EXPECT_TRUE(g_log.empty());
    host.shift = false;
    Press(257);
    Press(1922);
    EXPECT_EQ(g_log, (std::vector<std::string>{"screen 257", "latched"}));
}

TEST_F(CUIManagerTest, TheLockSwallowsEveryKeyButSoftKeys)
{
    CRecHandler screen(257, "screen 257");
    int lockWindow = 0;
    // A non-null lock window makes the manager busy; only the pointer is set here.
    manager.SetLockWindow(reinterpret_cast<CHMIWindow*>(&lockWindow));
    EXPECT_TRUE(manager.IsBusy());
    for (const std::int32_t code : {515, 257, 1922, 898}) {
        EXPECT_TRUE(manager.RouteKeyDown(code));
    }
    EXPECT_TRUE(g_log.empty());
    // Code 2 lies in group 0, the function keys, which still pass the lock.
    EXPECT_TRUE(manager.RouteKeyDown(2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"fkey 2"}));
    // The flags stay clear while locked.
    host.shift = true;
    keys.SyncHostModifiers();
    EXPECT_EQ(keys.GetModifiers(), 0);
    manager.SetLockWindow(nullptr);
    keys.SyncHostModifiers();
    EXPECT_EQ(keys.GetModifiers(), 0x1000);
}

TEST_F(CUIManagerTest, HandlersAnswerInJoiningOrderAndMayLeave)
{
    // first declines, so the press moves on to second, which takes it; third is never asked.
    CRecHandler first(385, "first", false);
    auto second = std::make_unique<CRecHandler>(385, "second");
    CRecHandler third(385, "third");
    EXPECT_TRUE(manager.RouteKeyDown(385));
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second"}));
    // Destroying a handler removes it from the chain, so third now answers after first.
    second.reset();
    g_log.clear();
    EXPECT_TRUE(manager.RouteKeyDown(385));
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(CUIManagerTest, ReleasesGoToWindowsUserKeysAndHandlers)
{
    // 1794 is group 14, index 2, so the release goes to the user key route.
    EXPECT_TRUE(manager.RouteKeyUp(1794));
    EXPECT_EQ(g_log, (std::vector<std::string>{"user up 2"}));
    // A strip key release is not taken.
    EXPECT_FALSE(manager.RouteKeyUp(515));
}

TEST_F(CUIManagerTest, ShiftKeyAndHostShiftSetTheFlagAndTellListeners)
{
    CCountingShift listener;
    (void)keys.KeyDown(2048);
    // 2048 is group 16, index 0, the shift key. Pressing it sets 0x1000 and tells the listener
    // once; releasing it clears the flag and tells the listener again.
    EXPECT_EQ(keys.GetModifiers(), 0x1000);
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(keys.GetLastKey(), 2048);
    (void)keys.KeyUp(2048);
    EXPECT_EQ(keys.GetModifiers(), 0);
    EXPECT_EQ(listener.told, 2);

    leds.shown.clear();
    host.shift = true;
    keys.SyncHostModifiers();
    EXPECT_EQ(keys.GetModifiers(), 0x1000);
    EXPECT_EQ(listener.told, 3);
    ASSERT_FALSE(leds.shown.empty());
    // Host shift also lights LED 74.
    EXPECT_EQ(leds.shown.back(), std::make_pair(74, 1));
    host.control = true;
    keys.SyncHostModifiers();
    // Control adds 0x2000 on top of shift.
    EXPECT_EQ(keys.GetModifiers(), 0x3000);
    EXPECT_EQ(listener.told, 3); // SHIFT did not change
    EXPECT_TRUE(keys.IsHostControlDown());
}

TEST_F(CUIManagerTest, HelpOpensTheContentsOrClosesTheHelpThatIsShowing)
{
    (void)keys.KeyDown(2049);
    // 2049, group 16 index 1, opens the help contents and holds the 0x2000 flag while it is down.
    EXPECT_EQ(g_log, (std::vector<std::string>{"help"}));
    EXPECT_EQ(keys.GetModifiers(), 0x2000);
    (void)keys.KeyUp(2049);
    g_log.clear();
    routes.helpShowing = true;
    (void)keys.KeyDown(2049);
    EXPECT_EQ(g_log, (std::vector<std::string>{"close help"}));
    // A press that closes help is not kept as the last key.
    EXPECT_EQ(keys.GetLastKey(), -1);
    EXPECT_EQ(keys.GetModifiers(), 0x2000);
    (void)keys.KeyUp(2049);
    // Closed: the next press opens the contents again and is a key.
    g_log.clear();
    (void)keys.KeyDown(2049);
    EXPECT_EQ(g_log, (std::vector<std::string>{"help"}));
    EXPECT_EQ(keys.GetLastKey(), 2049);
}

TEST_F(CUIManagerTest, KeysReachTheManagerWithTheFlags)
{
    // The handler is registered under the flagged code, so only the shifted press reaches it,
    // while the last key keeps the bare code.
    CRecHandler shifted(0x1000 | 258, "shifted");
    host.shift = true;
    Press(258);
    EXPECT_EQ(g_log, (std::vector<std::string>{"shifted"}));
    EXPECT_EQ(keys.GetLastKey(), 258);
}

TEST_F(CUIManagerTest, HeldKeysKeepSixteenKeysPerGroup)
{
    (void)keys.KeyDown(515);
    // 515 is index 3 of group 4, inside the group's sixteen tracked keys.
    EXPECT_TRUE(keys.IsKeyHeld(515));
    (void)keys.KeyDown(512 + 20); // beyond the word: not kept
    EXPECT_FALSE(keys.IsKeyHeld(512 + 20));
    (void)keys.KeyUp(515);
    EXPECT_FALSE(keys.IsKeyHeld(515));
}

} // namespace

namespace {

class CPopupTest : public CUIManagerTest {
protected:
    // Builds a one-window layout on the given layer and keeps it in layouts for the length of the
    // test.
    const CHMILayout* Layout(char name, std::int16_t layer)
    {
        CHMILayoutBuilder b;
        b.Add<test::CTestWindow>(name, layer, SRect16{0, 0, 32, 16}).End();
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        return layouts.back().get();
    }
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(CPopupTest, APopupKeyClosesTheMessageLayersFirstAndToggles)
{
    ASSERT_NE(OpenWindow(Layout('m', 300), nullptr), nullptr);
    ASSERT_NE(OpenWindow(Layout('s', 700), nullptr), nullptr);
    // 385 is group 3, index 1; its popup opens on layer 620.
    CUIPUWKeyHandler comp(385, Layout('p', 620));
    EXPECT_TRUE(manager.RouteKeyDown(385));
    // The window on layer 300 is closed first, while the one on 700 stays open.
    EXPECT_EQ(group.CountLayerRange(201, 400), 0);
    EXPECT_NE(comp.FindOpen(), nullptr);
    EXPECT_EQ(group.CountLayerRange(700, -1), 1);
    // A second press closes the popup again.
    EXPECT_TRUE(manager.RouteKeyDown(385));
    EXPECT_EQ(comp.FindOpen(), nullptr);
    // With SHIFT the whole code differs: not its key.
    EXPECT_FALSE(comp.OnKeyDown(0x1000 | 385));
}

} // namespace
