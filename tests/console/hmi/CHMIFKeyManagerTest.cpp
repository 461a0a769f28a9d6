/*
 * Tests the function-key manager: windows and their pane handlers hand positioned commanders to an
 * eight-key buffer, a rebuild fills that buffer from the front window backwards, and presses run a
 * commander's callback or its handler's empty-key operation. The fixture makes its window group
 * and manager current before each test and clears both afterwards. Callbacks append to g_pressed,
 * so a test can compare which presses ran and in what order. Label checks are made only after
 * Settle, because the buffer is filled by the rebuild on a tick.
 */
#include "console/hmi/CHMIFKeyManager.h"

#include "console/hmi/CHMIFKeyHandler.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::CTestGroup;
using test::CTickService;

// Log of callback runs, shared by all tests; the fixture constructor clears it so each test starts
// from an empty log.
std::vector<std::string> g_pressed;

// Logs label and argument, so a commander labelled run with argument 7 logs "run/7"; returning
// true reports the press as handled.
bool Record(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    g_pressed.push_back(commander->GetLabel() + "/" + std::to_string(argument));
    return true;
}

// Logs before closing, so the press shows in the log even though the window is gone afterwards.
bool CloseOwnWindow(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    g_pressed.push_back("close");
    CHMIWindow* window = commander->GetOwnerWindow();
    // False when the commander has no owner window; otherwise the result of the window's close
    // request.
    return window != nullptr && window->RequestClose();
}

// The LCD manager's kind of default: a blank commander on every empty key.
class CBlankFKeyManager : public CHMIFKeyManager {
public:
    // Eight keys; the tests use keys 0 to 5, and 99 as a key past the end.
    CBlankFKeyManager() : CHMIFKeyManager(8) {}
    // The same blank commander fills every key no window supplied, which is why Label gives ""
    // there rather than the "-" of an empty slot.
    [[nodiscard]] CHMIFKeyCmdr* GetDefaultCmdr() override { return &blank; }
    CHMIFKeyCmdr blank{"", nullptr, 0};
};

// Records every key it is told about; built with -1, it hears the notice that covers all keys.
struct SKeyListener : CHMIFKeyListener {
    SKeyListener(CHMIFKeyManager& manager, int key) : CHMIFKeyListener(manager, key) {}
    void OnFKeyChanged(int key) override { keys.push_back(key); }
    std::vector<int> keys;
};

class FKeyTest : public testing::Test {
protected:
    // The group and manager are made current before any window opens, so OpenWindow and Add reach
    // them; the destructor clears them in reverse order.
    FKeyTest()
    {
        g_pressed.clear();
        SetCurrentWindowGroup(&group);
        SetCurrentFKeyManager(&fkeys);
    }
    ~FKeyTest() override
    {
        SetCurrentFKeyManager(nullptr);
        SetCurrentWindowGroup(nullptr);
    }

    // The layout is kept in the fixture for the whole test. A smaller layer lies in front: the 400
    // popup hides the 700 screen's keys.
    CHMIWindow* Open(char name, std::int16_t layer)
    {
        layouts.push_back(test::WindowLayout(name, layer));
        return OpenWindow(layouts.back().get(), nullptr);
    }
    // Defaults to the Record callback with argument 0.
    static void Add(CHMIFKeyHandler& handler, int position, const char* label, CHMIFKeyCmdr::Callback callback = &Record,
                    std::intptr_t argument = 0)
    {
        handler.Add(position, std::make_unique<CHMIFKeyCmdr>(label, callback, argument));
    }
    // Draws every window, then the rebuild runs on the next tick.
    void Settle()
    {
        // Eight redraw steps draw the windows these tests open, and one tick then runs the
        // rebuild.
        for (int i = 0; i < 8; ++i) {
            group.RedrawStep();
        }
        service.Ticks(1);
    }
    // "-" marks a slot holding no commander, as distinct from the blank default, whose label is
    // "".
    [[nodiscard]] std::string Label(int key) { return fkeys.GetBuffer(0).At(key) != nullptr ? fkeys.GetBuffer(0).At(key)->GetLabel() : "-"; }

    CTickService service;
    CTestGroup group;
    CBlankFKeyManager fkeys;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(FKeyTest, APopupShowsOnlyItsOwnKeysAndTheBlankDefaultOnTheRest)
{
    CHMIWindow* screen = Open('s', 700);
    Add(*screen, 0, "S0");
    Add(*screen, 1, "S1");
    Add(*screen, 2, "S2");
    Settle();
    EXPECT_EQ(Label(0), "S0");
    EXPECT_EQ(Label(2), "S2");
    EXPECT_EQ(Label(3), "");

    // Once the popup supplies keys, the screen is no longer asked, so the screen's S0 and S2 give
    // way to blanks.
    CHMIWindow* popup = Open('p', 400);
    Add(*popup, 1, "P1");
    SKeyListener key1(fkeys, 1);
    SKeyListener common(fkeys, -1);
    Settle();
    EXPECT_EQ(Label(0), "");
    EXPECT_EQ(Label(1), "P1");
    EXPECT_EQ(Label(2), "");
    // Storing a commander in the buffer gives it the number of the key it landed on.
    EXPECT_EQ(fkeys.GetBuffer(0).At(1)->GetAssignedKey(), 1);
    // The blank default announces every key on every rebuild.
    EXPECT_EQ(key1.keys, std::vector<int>{1});
    // The all-keys listener gets -1 once, not one notice per key.
    EXPECT_EQ(common.keys, std::vector<int>{-1});
}

// A window whose soft keys are its opener's: it collects nothing itself.
class CKeylessWindow : public test::CTestWindow {
public:
    using CTestWindow::CTestWindow;
    // Builds the window, then hands ownership to the caller, here OpenWindow.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
    {
        auto window = std::make_unique<CKeylessWindow>(stream);
        window->Build();
        return window.release();
    }
    // Returning false passes the rebuild on to the next window back, here the screen.
    bool CollectFKeys(CHMIFKeyBuffer& /*buffer*/) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

TEST_F(FKeyTest, TheRebuildAsksEachWindowFromTheFrontUntilOneSuppliesItsKeys)
{
    CHMIWindow* screen = Open('s', 700);
    Add(*screen, 0, "S0");
    CHMILayoutBuilder b;
    b.Add<CKeylessWindow>('k', std::int16_t{400}, SRect16{0, 0, 64, 32}).End();
    layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
    auto* keyless = static_cast<CKeylessWindow*>(OpenWindow(layouts.back().get(), nullptr));
    ASSERT_NE(keyless, nullptr);
    // K0 is never shown, because this window's CollectFKeys ignores its commanders and key 0 stays
    // S0.
    Add(*keyless, 0, "K0");

    Settle();

    // At least once, since more than one rebuild may ask it.
    EXPECT_GE(keyless->asked, 1);
    EXPECT_EQ(Label(0), "S0");
}

TEST_F(FKeyTest, OfTwoCommandersAtOnePositionTheLaterWins)
{
    CHMIWindow* screen = Open('s', 700);
    Add(*screen, 4, "first");
    Add(*screen, 2, "two");
    Add(*screen, 4, "second");
    Settle();
    EXPECT_EQ(Label(4), "second");
    // The window keeps all three commanders even though only the later one at position 4 reaches
    // the buffer.
    EXPECT_EQ(screen->CountCommanders(), 3);
    // Ordered by position, equal positions in joining order.
    EXPECT_EQ(screen->CommanderAt(0)->GetLabel(), "two");
    EXPECT_EQ(screen->CommanderAt(1)->GetLabel(), "first");
}

TEST_F(FKeyTest, PaneHandlersAddKeysAfterTheWindowsOwn)
{
    CHMIWindow* screen = Open('s', 700);
    Add(*screen, 0, "own");
    struct SPaneHandler : CHMIFKeyHandler {
        // Positions are counted from 10, so pane position 13 lands on key 3.
        [[nodiscard]] int GetFirstPosition() override { return 10; }
    } handler;
    screen->GetFKeyHandlers().Append(&handler);
    Add(handler, 10, "pane0"); // key 0: taken by the window's own
    Add(handler, 13, "pane3");
    Settle();
    EXPECT_EQ(Label(0), "own");
    EXPECT_EQ(Label(3), "pane3");
    (void)screen->GetFKeyHandlers().Remove(&handler);
}

TEST_F(FKeyTest, PressingRunsTheCallbackOrTheEmptyKeyOperationAndNeverADisabledKey)
{
    // Handles presses of commanders that have no callback: the key with the null callback (key 2)
    // reaches this handler instead of logging.
    struct SEmptyWindow : CHMIFKeyHandler {
        bool OnEmptyKey(int key, CHMIFKeyCmdr* /*commander*/) override
        {
            emptyKeys.push_back(key);
            return true;
        }
        std::vector<int> emptyKeys;
    } handler;
    CHMIWindow* screen = Open('s', 700);
    screen->GetFKeyHandlers().Append(&handler);
    Add(*screen, 0, "run", &Record, 7);
    Add(*screen, 1, "off");
    Add(handler, 2, "nocallback", nullptr);
    Settle();
    // Disabled after the rebuild, directly on the buffered commander, so pressing key 1 runs
    // nothing and returns false.
    fkeys.GetBuffer(0).At(1)->SetEnabled(false);

    EXPECT_TRUE(fkeys.PressKey(0));
    EXPECT_FALSE(fkeys.PressKey(1));
    EXPECT_TRUE(fkeys.PressKey(2));
    EXPECT_FALSE(fkeys.PressKey(3)); // the blank default: no callback, no handler
    EXPECT_FALSE(fkeys.PressKey(99));
    EXPECT_EQ(g_pressed, std::vector<std::string>{"run/7"});
    EXPECT_EQ(handler.emptyKeys, std::vector<int>{2});
    (void)screen->GetFKeyHandlers().Remove(&handler);
}

TEST_F(FKeyTest, AKeyThatClosesItsWindowLeavesThatKeyEmptyUntilTheNextRebuild)
{
    Open('s', 700);
    CHMIWindow* popup = Open('p', 400);
    Add(*popup, 0, "close", &CloseOwnWindow);
    // Added straight to the popup at position 5; ordered by position, it is CommanderAt(1), after
    // the closer at 0.
    popup->Add(5, std::make_unique<CHMIFKeyCmdr>("latched", &Record, 0));
    popup->CommanderAt(1)->SetLatched(true);
    Settle();
    EXPECT_TRUE(fkeys.IsAnyLatched());

    EXPECT_TRUE(fkeys.PressKey(0));
    EXPECT_EQ(g_pressed, std::vector<std::string>{"close"});
    EXPECT_EQ(group.CountWindows(), 1);
    // Closing the popup empties the slot and drops the latch at once; the blank default only
    // returns with the next rebuild.
    EXPECT_EQ(fkeys.GetBuffer(0).At(0), nullptr);
    EXPECT_FALSE(fkeys.IsAnyLatched());
    Settle();
    EXPECT_EQ(Label(0), "");
}

TEST_F(FKeyTest, PressLatchedPressesTheFirstLatchedKey)
{
    CHMIWindow* screen = Open('s', 700);
    Add(*screen, 1, "a");
    Add(*screen, 2, "b");
    Add(*screen, 3, "c");
    // Positions 1, 2 and 3 give indexes 0, 1 and 2, so b and c are latched.
    screen->CommanderAt(1)->SetLatched(true);
    screen->CommanderAt(2)->SetLatched(true);
    Settle();
    EXPECT_TRUE(fkeys.PressLatched());
    EXPECT_EQ(g_pressed, std::vector<std::string>{"b/0"});
    // A disabled latched key is passed over, so the next latched key, c, runs instead.
    screen->CommanderAt(1)->SetEnabled(false); // latched but disabled
    EXPECT_TRUE(fkeys.PressLatched());
    EXPECT_EQ(g_pressed.back(), "c/0");
}

TEST_F(FKeyTest, WithZeroKeysARebuildRequestDoesNothing)
{
    // With zero keys, a request sets no pending flag, and the ticks that follow count no rebuilds.
    CHMIFKeyManager none(0);
    none.RequestRebuild();
    EXPECT_FALSE(none.IsRebuildPending());
    service.Ticks(3);
    EXPECT_EQ(none.GetRebuildCount(), 0);
}

TEST(FKeyBufferTest, PutReportsWhetherItStoredTheCommander)
{
    CHMIFKeyBuffer buffer(2);
    CHMIFKeyCmdr a;
    CHMIFKeyCmdr b;
    a.SetAssignedKey(4);
    // Put clears the commander's assigned key to -1. It refuses a slot already taken, a null
    // commander, an index of the count or more, and a negative index.
    EXPECT_TRUE(buffer.Put(1, &a));
    EXPECT_EQ(a.GetAssignedKey(), -1);
    EXPECT_FALSE(buffer.Put(1, &b)); // taken
    EXPECT_FALSE(buffer.Put(0, nullptr));
    EXPECT_FALSE(buffer.Put(2, &b)); // past the count: nothing stored
    EXPECT_FALSE(buffer.Put(-1, &b));
    EXPECT_EQ(buffer.At(0), nullptr);
    EXPECT_EQ(buffer.At(1), &a);
}

TEST(FKeyHandlerTest, AddingWithoutACurrentHandlerDeletesTheCommander)
{
    // With no current handler, AddFKeyCmdr returns false and leaves no commander in the build
    // context.
    HMIBuildContext().fkeyHandler = nullptr;
    EXPECT_FALSE(AddFKeyCmdr(0, std::make_unique<CHMIFKeyCmdr>("x", nullptr, 0)));
    EXPECT_EQ(HMIBuildContext().fkeyCommander, nullptr);

    // Constructing a handler makes it the build context's current handler, so the next AddFKeyCmdr
    // gives the commander its position and this handler.
    CHMIFKeyHandler handler;
    EXPECT_EQ(HMIBuildContext().fkeyHandler, &handler);
    EXPECT_TRUE(AddFKeyCmdr(3, std::make_unique<CHMIFKeyCmdr>("y", nullptr, 0)));
    ASSERT_EQ(handler.CountCommanders(), 1);
    EXPECT_EQ(handler.CommanderAt(0)->GetPosition(), 3);
    EXPECT_EQ(handler.CommanderAt(0)->GetHandler(), &handler);
}

TEST_F(FKeyTest, AWinCloserClosesTheWindowOfItsCommander)
{
    Open('s', 700);
    CHMIWindow* popup = Open('p', 400);
    Add(*popup, 0, "x");
    {
        // The closer lives only inside the braces; once the block ends, the popup is closed and
        // one window remains.
        CHMIFKeyWinCloser closer(popup->CommanderAt(0));
    }
    EXPECT_EQ(group.CountWindows(), 1);
}

} // namespace
