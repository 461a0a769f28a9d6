/*
 * Exercises the window group's stack rules: layer order, closing that follows openers, deferred
 * closes, closing by layer range, staged redraw, pixel masks, key and dial dispatch, screen
 * changes, single-instance windows and soft-key callbacks. Every test runs in the WindowTest
 * fixture, which makes its own 64 x 32 test group current and keeps each opened layout alive in a
 * vector. Results are read from the stack's front-to-back string of window names and from the
 * shared Log of draws, keys and closes. Lower layer numbers stack in front of higher ones.
 */
#include "console/hmi/CHMIWindow.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CHMIValueDialHandler.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::CTestGroup;
using test::CTestWindow;
using test::Log;
using test::WindowLayout;

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        Log().clear();
        // Windows opened by the tests join whichever group is current, so the fixture's group must
        // be current before any Open, and TearDown clears it so no test leaves the current group
        // pointing at a destroyed group.
        SetCurrentWindowGroup(&group);
    }
    void TearDown() override { SetCurrentWindowGroup(nullptr); }

    CTestWindow* Open(char name, std::int16_t layer, SRect16 rect = {0, 0, 64, 32}, CHMIWindow* opener = nullptr)
    {
        // The layout stays in the fixture's vector for the whole test, as long as the window built
        // from it.
        layouts.push_back(WindowLayout(name, layer, rect));
        // The cast holds because every WindowLayout writes a CTestWindow record.
        return static_cast<CTestWindow*>(OpenWindow(layouts.back().get(), opener));
    }
    std::string Stack() const
    {
        std::string names;
        // Walks from the front through GetNext, so the first letter names the front-most window.
        for (CHMIWindow* w = group.GetFront(); w != nullptr; w = w->GetNext()) {
            names += static_cast<CTestWindow*>(w)->Name();
        }
        return names;
    }

    CTestGroup group;
    std::vector<std::unique_ptr<CHMILayout>> layouts;
};

TEST_F(WindowTest, WindowsStackByLayerAndTheLaterOfOneLayerIsInFront)
{
    Open('s', 700);
    Open('a', 620);
    Open('b', 620);
    Open('p', 400);
    Open('f', 1000);
    // p on layer 400 is frontmost and f on 1000 is at the back, and of a and b on layer 620 the
    // later b is in front.
    EXPECT_EQ(Stack(), "pbasf");
    // The front window can activate, so it becomes the active one.
    EXPECT_EQ(group.GetActiveWindow()->GetLayer(), 400);
}

TEST_F(WindowTest, OpeningAWindowTwiceChangesNothing)
{
    CTestWindow* a = Open('a', 620);
    Open('b', 620);
    // Reopening a, which is already in the group, does not bring it to the front of layer 620.
    a->Open();
    EXPECT_EQ(Stack(), "ba");
}

TEST_F(WindowTest, ClosingAWindowClosesWhatItOpenedFirst)
{
    CTestWindow* window = Open('w', 700);
    // Passing window as opener makes popup belong to it, and m in turn belongs to popup, while x
    // has no opener.
    CTestWindow* popup = Open('p', 620, {0, 0, 64, 32}, window);
    Open('m', 500, {0, 0, 64, 32}, popup);
    Open('x', 600);
    Log().clear();

    window->Close();

    // Closing goes depth first: the innermost opened window goes first, then its opener, and the
    // unrelated x survives.
    EXPECT_EQ(Log(), (std::vector<std::string>{"m closed", "p closed", "w closed"}));
    EXPECT_EQ(Stack(), "x");
}

TEST_F(WindowTest, ADeferredChildIsAskedOnceAndTheCloseFinishesWhenItGoes)
{
    CTestWindow* window = Open('w', 700);
    CTestWindow* popup = Open('p', 620, {0, 0, 64, 32}, window);
    popup->deferClose = true;

    window->Close(); // would loop for ever if the popup were asked until it went

    // The popup defers, so the window's close stops after a single request and both stay open.
    EXPECT_EQ(popup->closeRequests, 1);
    EXPECT_EQ(Stack(), "pw");
    Log().clear();

    popup->deferClose = false;
    // Once the deferred child closes, its opener's pending close completes without another
    // request.
    popup->Close();

    EXPECT_EQ(Log(), (std::vector<std::string>{"p closed", "w closed"}));
    EXPECT_EQ(group.CountWindows(), 0);
}

TEST_F(WindowTest, CloseLayerRangeNormalisesItsBounds)
{
    struct SCase {
        std::int32_t lo;
        std::int32_t hi;
        const char* left;
        int closed;
    };
    // Each case gives the bounds, the count returned and the stack left. A hi of -1 with a set lo
    // closes only layer lo, two -1s close every layer, and swapped bounds such as 700,600 are put
    // in order and close s, a and b.
    const SCase cases[] = {
        {620, -1, "ps", 2}, {700, 600, "p", 3}, {-1, -1, "", 4}, {601, 619, "pbas", 0}, {400, 400, "bas", 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.lo) + "," + std::to_string(c.hi));
        Open('s', 700);
        Open('a', 620);
        Open('b', 620);
        Open('p', 400);
        EXPECT_EQ(group.CloseLayerRange(c.lo, c.hi), c.closed);
        EXPECT_EQ(Stack(), c.left);
        // Empties the group so the next case starts again from the same four windows.
        group.CloseLayerRange(-1, -1);
    }
}

TEST_F(WindowTest, ADeferringWindowDoesNotStallCloseLayerRange)
{
    CTestWindow* a = Open('a', 620);
    // c belongs to a and defers its close, so a cannot finish closing either.
    Open('c', 500, {0, 0, 64, 32}, a)->deferClose = true;
    Open('b', 620);
    // Both a and b on layers 600 to 699 are counted though a stays open waiting for c, and the
    // call returns instead of stalling.
    EXPECT_EQ(group.CloseLayerRange(600, 699), 2);
    EXPECT_EQ(Stack(), "ca"); // a waits for c

}

TEST_F(WindowTest, RedrawStepDrawsOneWindowPerTickFrontToBackThenRebuildsSoftKeys)
{
    CHMIPeriodicalService service(false, true);
    CHMIFKeyManager fkeys(8);
    SetCurrentFKeyManager(&fkeys);
    CTestWindow* back = Open('b', 700);
    // f covers only the left 32 x 32, so b shows through on the right.
    CTestWindow* front = Open('f', 600, {0, 0, 32, 32});
    Log().clear();
    // Both windows get their whole area marked dirty before the stack changes.
    back->AddDirty(back->GetAbsRect());
    front->AddDirty(front->GetAbsRect());
    group.CloseLayerRange(1, 1); // nothing closes; the stack is unchanged
    // A stack change: the masks are redone and the front window drawn.
    Open('x', 800, {60, 30, 64, 32});
    fkeys.OnPeriodic(1); // the keys were rebuilt after the earlier passes
    Log().clear();
    // The front window was drawn with the stack change, so each step draws one remaining dirty
    // window, front to back: b on layer 700 comes first, and no soft-key rebuild is requested yet.
    group.RedrawStep();
    EXPECT_EQ(Log(), (std::vector<std::string>{"b draw"}));
    EXPECT_TRUE(fkeys.IsRebuildPending() == false);
    // x on layer 800 is the last dirty window, and only after it is drawn is a soft-key rebuild
    // requested.
    group.RedrawStep();
    EXPECT_EQ(Log(), (std::vector<std::string>{"b draw", "x draw"}));
    EXPECT_TRUE(fkeys.IsRebuildPending());
    Log().clear();
    group.RedrawStep(); // everything drawn: nothing more
    EXPECT_TRUE(Log().empty());
    SetCurrentFKeyManager(nullptr);
}

TEST_F(WindowTest, MasksGiveEachPixelToTheFrontMostWindow)
{
    CTestWindow* back = Open('b', 700);
    CTestWindow* front = Open('f', 600, {10, 10, 20, 20});
    EXPECT_EQ(group.HitTest({15, 15}), front);
    EXPECT_EQ(group.HitTest({5, 5}), back);
    EXPECT_EQ(group.HitTest({63, 31}), back);
    // b's mask leaves out the part f covers, so b does not claim 15,15.
    EXPECT_FALSE(back->HitTest({15, 15}));
    EXPECT_TRUE(front->GetOwnPort()->IsPixelVisible(19, 19));
    // The rect {10,10,20,20} has exclusive right and bottom edges, so f owns pixels 10 to 19 and
    // 20,20 belongs to b.
    EXPECT_FALSE(front->GetOwnPort()->IsPixelVisible(20, 20));
}

TEST_F(WindowTest, ClosingAPopupMarksOnlyTheCoveredPartDirty)
{
    CTestWindow* screen = Open('s', 700);
    CTestWindow* popup = Open('p', 620, {10, 5, 30, 25});
    // Runs redraw steps until no window waits to be drawn and no stack change is pending, so the
    // screen's dirty rect starts empty.
    while (group.GetRedrawPosition() != nullptr || group.IsStackChanged()) {
        group.RedrawStep();
    }
    EXPECT_TRUE(screen->GetDirtyRect().IsEmpty());

    popup->Close();

    // Only the area the popup covered becomes dirty again, not the whole screen.
    EXPECT_EQ(screen->GetDirtyRect(), (SRect16{10, 5, 30, 25}));
}

TEST_F(WindowTest, KeysGoFrontToBackAndStopAtTheActiveWindow)
{
    CTestWindow* behind = Open('c', 700);
    CTestWindow* active = Open('b', 650);
    CTestWindow* passive = Open('a', 600);
    // a is in front but cannot activate, so the refresh picks b as the active window.
    passive->canActivate = false;
    group.RefreshActiveWindow();
    ASSERT_EQ(group.GetActiveWindow(), active);
    Log().clear();

    // No window handles key 5 because handlesKeys stays false, so KeyDown reports it unhandled.
    EXPECT_FALSE(group.KeyDown(5));

    // The key reaches a, then b, and stops at the active b, so c behind it never sees it.
    EXPECT_EQ(Log(), (std::vector<std::string>{"a key 5", "b key 5"}));
    EXPECT_FALSE(behind->IsActive());
    EXPECT_TRUE(active->IsActive());
}

// A dial handler on a window that adds up the first value of each turn and reports every turn
// handled.
class CDial : public CHMIValueDialHandler {
public:
    using CHMIValueDialHandler::CHMIValueDialHandler;
    bool OnValueDial(std::int32_t first, std::int32_t /*second*/) override
    {
        turns += first;
        return true;
    }
    int turns = 0;
};

TEST_F(WindowTest, ValueDialStopsAtTheActiveWindow)
{
    CTestWindow* behind = Open('c', 700);
    CTestWindow* active = Open('b', 650);
    CDial behindDial(behind);
    // Only the window behind has a dial, and dispatch stops at the active b, so the turn goes
    // unhandled.
    EXPECT_FALSE(group.ValueDial(3, 0));
    CDial activeDial(active);
    EXPECT_TRUE(group.ValueDial(3, 0));
    EXPECT_EQ(activeDial.turns, 3);
    EXPECT_EQ(behindDial.turns, 0);
}

TEST_F(WindowTest, ScreenChangeClosesTemporariesAndTheScreenAndKeepsTheBackground)
{
    CTestWindow* background = Open('g', 1000);
    Open('s', 700);
    Open('t', 450);
    Open('u', 999);
    auto next = WindowLayout('n', 700);

    // The temporaries t on 450 and u on 999 go along with the screen s on 700, while g on layer
    // 1000 stays as the background.
    EXPECT_TRUE(group.ChangeScreen(next.get()));

    EXPECT_EQ(Stack(), "ng");
    EXPECT_EQ(group.GetCurrentScreen(), next.get());
    EXPECT_TRUE(background->IsInGroup());
}

TEST_F(WindowTest, AWindowStartsOnLayer600WithOnlyTheExitFlagAndNoId)
{
    CHMILayoutBuilder b;
    // A bare window record with no layer of its own shows the defaults a CHMIWindow gets when
    // built.
    b.Add<CHMIWindow>(0, 0, 64, 32, nullptr, nullptr).End();
    CHMILayout layout(b.Take());

    std::unique_ptr<CHMIPane> built(BuildStream(&layout));

    ASSERT_NE(built, nullptr);
    auto* window = static_cast<CHMIWindow*>(built.get());
    EXPECT_EQ(window->GetLayer(), 600);
    // The flags hold only 2, the exit flag of the test's name, and the id is -1.
    EXPECT_EQ(window->GetFlags(), 2u);
    EXPECT_EQ(window->GetWindowId(), -1);
    // Building alone does not add the window to any group.
    EXPECT_FALSE(window->IsInGroup());
}

TEST_F(WindowTest, ScreenChangeKeepsWindowsInFrontOfLayer400)
{
    Open('k', 399);
    Open('t', 400);
    Open('s', 700);
    auto next = WindowLayout('n', 700);

    EXPECT_TRUE(group.ChangeScreen(next.get()));

    // k on layer 399 survives the change, while t on exactly 400 closes with the screen.
    EXPECT_EQ(Stack(), "kn");
}

TEST_F(WindowTest, AWindowWithFlagBitZeroRefusesScreenChanges)
{
    Open('s', 700);
    // The flag counts from the moment the window opens.
    auto blocking = WindowLayout('m', 500);
    CHMIPane* built = BuildStream(blocking.get());
    auto* blocker = static_cast<CHMIWindow*>(built);
    blocker->SetFlags(blocker->GetFlags() | CHMIWindow::kFlagBlocksScreenChange);
    EXPECT_FALSE(blocker->BlocksScreenChange());
    blocker->Open();
    // Only after Open does the flag count, and an open blocker makes the manager busy.
    EXPECT_TRUE(blocker->BlocksScreenChange());
    auto next = WindowLayout('n', 700);
    CHMIManager manager;
    SetCurrentHMIManager(&manager);
    EXPECT_TRUE(manager.IsBusy());

    // The change is refused outright: neither s nor the blocker is closed.
    EXPECT_FALSE(group.ChangeScreen(next.get()));
    EXPECT_EQ(Stack(), "ms");
    SetCurrentHMIManager(nullptr);
}

TEST_F(WindowTest, AScreenChangeThatBuildsNothingLeavesNoCurrentScreen)
{
    auto first = WindowLayout('s', 700);
    ASSERT_TRUE(group.ChangeScreen(first.get()));
    // A layout whose bytes build no window.
    CHMILayout broken(std::vector<std::uint8_t>{1, 2, 3, 4});

    // The old screen is already closed when the build fails, so the group ends up empty with no
    // current screen.
    EXPECT_FALSE(group.ChangeScreen(&broken));

    EXPECT_EQ(group.CountWindows(), 0);
    EXPECT_EQ(group.GetCurrentScreen(), nullptr);
    // The old screen can be asked for again.
    EXPECT_TRUE(group.ChangeScreen(first.get()));
    EXPECT_EQ(Stack(), "s");
}

TEST_F(WindowTest, UniWindowOpensOneInstanceAndToggles)
{
    auto layout = WindowLayout('u', 620);
    CHMIUniWindow uni(layout.get());

    EXPECT_TRUE(uni.Open(nullptr, 0));
    // The second Open also succeeds but builds no second instance.
    EXPECT_TRUE(uni.Open(nullptr, 0));
    EXPECT_EQ(Stack(), "u");
    // Opening gives the instance an id other than -1, and the open window carries that same id.
    EXPECT_NE(uni.GetUniqueId(), -1);
    EXPECT_EQ(uni.FindOpen()->GetWindowId(), uni.GetUniqueId());

    // Toggle closes the open instance, and a second Toggle opens it again.
    uni.Toggle();
    EXPECT_EQ(group.CountWindows(), 0);
    uni.Toggle();
    EXPECT_EQ(group.CountWindows(), 1);
}

TEST_F(WindowTest, UniWindowBringsItsInstanceToFrontOfItsLayer)
{
    auto layout = WindowLayout('u', 620);
    CHMIUniWindow uni(layout.get());
    ASSERT_TRUE(uni.Open(nullptr, 0));
    CTestWindow* other = Open('o', 620);
    Open('c', 630, {0, 0, 64, 32}, uni.FindOpen());
    // o, opened later, is in front of u on the shared layer 620, and c on 630 is behind both.
    EXPECT_EQ(Stack(), "ouc");

    // Reopening brings u to the front of layer 620 and closes c, the window u opened.
    EXPECT_TRUE(uni.Open(nullptr, 0));
    EXPECT_EQ(Stack(), "uo"); // what it opened was closed

    group.CloseLayerRange(-1, -1);
    (void)other;
    ASSERT_TRUE(uni.Open(nullptr, 0));
    Open('q', 600);
    EXPECT_TRUE(uni.Open(nullptr, 0)); // a lower layer in front: nothing moves
    EXPECT_EQ(Stack(), "qu");
}

TEST_F(WindowTest, GlobalWindowIdsCountUpFromF830)
{
    // The counter is global, so it is reset to make the first id predictable.
    ResetGlobalWindowIdCounter();
    CSysGlobalWinID first;
    CSysGlobalWinID second;
    // Ids are compared as 16-bit values, and each new CSysGlobalWinID takes the next one.
    EXPECT_EQ(static_cast<std::uint16_t>(first.GetId()), 0xF830);
    EXPECT_EQ(static_cast<std::uint16_t>(second.GetId()), 0xF831);
}

TEST_F(WindowTest, EventsAreToldInOrder)
{
    // Static so the capture-less callback lambda can reach it, and cleared at the start of each
    // run.
    static std::vector<std::int32_t> events;
    events.clear();
    CHMILayoutBuilder b;
    b.Add<CTestWindow>('e', 620).End();
    CHMILayout layout(b.Take());
    CHMIWindow* w = OpenWindowFromStream(&layout);
    ASSERT_NE(w, nullptr);
    w->SetEventCallback([](std::int32_t event, std::intptr_t, CHMIWindow*) { events.push_back(event); });
    // Opening x on layer 600 in front of w on 620 takes activation from w and gives the first
    // event.
    Open('x', 600);
    w->Close();
    EXPECT_EQ(events, (std::vector<std::int32_t>{CHMIWindow::kEventDeactivated, CHMIWindow::kEventClosed}));
}

} // namespace

namespace {

TEST_F(WindowTest, SoftKeyCallbacksOpenAndCloseThroughTheCommandersWindow)
{
    // The registry turns pointers to layouts, uni windows and memorizers into the integer words
    // the soft-key callbacks take as their argument.
    CHMIRefRegistry& registry = GetHMIRefRegistry();
    CTestWindow* owner = Open('w', 700);
    CHMIFKeyCmdr commander;
    commander.SetHandler(owner);
    auto popup = WindowLayout('p', 620);
    const auto popupWord = static_cast<std::intptr_t>(registry.Add(static_cast<const CHMILayout*>(popup.get())));

    // The popup opens with the commander's handler, owner, as its opener.
    EXPECT_TRUE(OpenWindowWithArg(popupWord, &commander));
    EXPECT_EQ(group.GetFront()->GetOpener(), owner);

    auto other = WindowLayout('o', 610);
    CHMIUniWindow uni(other.get());
    EXPECT_TRUE(OpenUniWindowFKeyCallback(static_cast<std::intptr_t>(registry.Add(&uni)), &commander));
    // o on 610 lands in front of p on 620, and both were opened on owner's behalf.
    EXPECT_EQ(Stack(), "opw");

    auto tab = WindowLayout('t', 600);
    // The memorizer has eight layout slots and only the first is set, so opening it puts t on 600
    // in front.
    CUITabWindowMemorizer memorizer({tab.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    EXPECT_TRUE(OpenMemorizedWindowFKeyCallback(
        static_cast<std::intptr_t>(registry.Add(static_cast<CHMIMemorizer*>(&memorizer))), &commander));
    EXPECT_EQ(Stack(), "topw");

    // A word not obtained from the registry opens nothing, and neither does a registered word that
    // points at a uni window instead of a layout.
    EXPECT_FALSE(TryOpenWindowFromStream(std::intptr_t{0x7FFFFFF0}, &commander));
    EXPECT_FALSE(TryOpenWindowFromStream(static_cast<std::intptr_t>(registry.Add(&uni)), &commander));

    // Closing through the commander closes owner, and with it every window opened on its behalf.
    EXPECT_TRUE(CloseWindowFKeyCallback(0, &commander));
    EXPECT_EQ(Stack(), ""); // the owner took what it opened with it
    CHMIFKeyCmdr orphan;
    // A commander with no handler has no window to close and reports failure.
    EXPECT_FALSE(CloseWindowFKeyCallback(0, &orphan));
}

} // namespace

namespace {

TEST_F(WindowTest, FKeyHandlerPanesJoinTheirWindowAndLeaveWithIt)
{
    CHMILayoutBuilder b;
    // The window record is followed by two soft-key handler panes at 0,0 and 4,4, which become its
    // children.
    b.Add<CTestWindow>('w', 620).Add<CHMIPaneFKeyHandler>(0, 0).Add<CHMIPaneFKeyHandler>(4, 4).End();
    CHMILayout layout(b.Take());
    CHMIWindow* window = OpenWindowFromStream(&layout);
    ASSERT_NE(window, nullptr);
    // Both handler panes register with their window when built.
    EXPECT_EQ(window->GetFKeyHandlers().Count(), 2);
    auto* handler = dynamic_cast<CHMIPaneFKeyHandler*>(window->GetChildren().Head());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->GetWindow(), window);

    window->Close();
    // Closing the window takes its handler panes with it and leaves the group empty.
    EXPECT_EQ(group.CountWindows(), 0);
}

TEST_F(WindowTest, TheManagerIsBusyWhileAWindowBlocksAndMakingAnotherGroupCurrentDrawsTheOldOne)
{
    CHMIManager manager;
    EXPECT_FALSE(manager.IsBusy());
    CTestWindow* w = Open('w', 620);
    w->SetBlocking(true);
    // A blocking window keeps the manager busy until its blocking is cleared.
    EXPECT_TRUE(manager.IsBusy());
    w->SetBlocking(false);

    CTestGroup other;
    // Making another group current draws w once more and takes its active state away; making its
    // own group current again restores it.
    SetCurrentWindowGroup(&other);
    EXPECT_EQ(w->draws, 2); // once when opened, once when its group stopped being current
    EXPECT_FALSE(w->IsActive());
    SetCurrentWindowGroup(&group);
    EXPECT_TRUE(w->IsActive());
}

} // namespace
