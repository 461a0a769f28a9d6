/*
 * Tests cursor focus and navigation in windows built from layout streams. CursorTest::Open builds
 * a 64 x 32 test window of cursor panes, optionally with a focus-memory record, opens it in the
 * group and logs its events. The group settles focus one tick after a build, and moves it by
 * direction, with neighbour ids able to force or block a move. It drops focus from disabled,
 * hidden or destroyed cursors and settles again on the next tick, and a memory record carries the
 * focused index across a reopening. Further tests route keys to the front window's focused cursor,
 * close windows from key handlers, step holder controls, and count redraws.
 */
#include "console/hmi/CHMICursor.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using test::CCrsPane;
using test::CTestWindow;

struct SCrs {
    std::int16_t id;
    SRect16 rect;
};

class CursorTest : public test::CUITest {
protected:
    // Opens a window of 64 x 32 holding cursor panes; window events are logged.
    CTestWindow* Open(const std::vector<SCrs>& cursors, SHMICrsMemory* memory = nullptr, std::int16_t layer = 600)
    {
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('w', layer, SRect16{0, 0, 64, 32});
        if (memory != nullptr) {
            b.Add<SetWindowFocusMemoryCmd>(memory);
        }
        b.Children();
        for (const SCrs& c : cursors) {
            b.Add<CCrsPane>(c.id, c.rect);
        }
        b.End().End();
        // Layouts are kept in the fixture so the stream data outlives the windows built from it.
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        auto* window = static_cast<CTestWindow*>(OpenWindow(layouts.back().get(), nullptr));
        if (window != nullptr) {
            // The callback is set only when the window opened.
            window->SetEventCallback(&LogEvent);
        }
        return window;
    }
    static void LogEvent(std::int32_t event, std::intptr_t /*argument*/, CHMIWindow* /*window*/)
    {
        events.push_back(event);
    }
    static CCrsPane* Crs(CHMIWindow* window, int id)
    {
        // Windows are searched as cursor groups. The cast to CCrsPane yields null for any other
        // cursor type.
        return dynamic_cast<CCrsPane*>(static_cast<CHMICrsGroup*>(window)->FindCursorById(id));
    }
    static CHMICursor* Focused(CHMIWindow* window) { return static_cast<CHMICrsGroup*>(window)->GetFocused(); }

    std::vector<std::unique_ptr<CHMILayout>> layouts;
    // Static so that the static LogEvent callback can append to it.
    static inline std::vector<std::int32_t> events;
};

TEST_F(CursorTest, TheGroupSettlesOnTheFirstCursorOneTickAfterTheBuild)
{
    CTestWindow* w = Open({{1, {10, 10, 20, 20}}, {2, {30, 10, 40, 20}}});
    ASSERT_NE(w, nullptr);
    // Right after the build, no cursor has focus yet.
    EXPECT_EQ(Focused(w), nullptr);
    events.clear();
    service.Ticks(1);
    ASSERT_EQ(Focused(w), Crs(w, 1));
    EXPECT_EQ(Crs(w, 1)->GetHighlightState(), CHMICursor::kFocused);
    EXPECT_EQ(Crs(w, 2)->GetHighlightState(), CHMICursor::kPlain);
    EXPECT_EQ(events, std::vector<std::int32_t>{CHMIWindow::kEventFocusChanged});
    // Indexes follow build order.
    EXPECT_EQ(Crs(w, 1)->GetIndex(), 0);
    EXPECT_EQ(Crs(w, 2)->GetIndex(), 1);
}

TEST_F(CursorTest, ARightMovePrefersTheSameRowOverANearerCursorBelow)
{
    // From (0, 0): one 10 px right and 30 px down (130), one 50 px right on the row (50).
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {10, 30, 14, 34}}, {3, {50, 0, 54, 4}}});
    service.Ticks(1);
    EXPECT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    EXPECT_EQ(Focused(w), Crs(w, 3));
    EXPECT_EQ(Crs(w, 1)->GetHighlightState(), CHMICursor::kPlain);
    EXPECT_EQ(Crs(w, 3)->GetHighlightState(), CHMICursor::kFocused);
}

// Cursors 2 (above) and 3 (below) lie at equal offsets to the right of cursor 1. The earlier-built
// cursor 2 wins.
TEST_F(CursorTest, EqualDistancesKeepTheEarlierCursor)
{
    CTestWindow* w = Open({{1, {20, 10, 24, 14}}, {2, {40, 0, 44, 4}}, {3, {40, 20, 44, 24}}});
    service.Ticks(1);
    EXPECT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    EXPECT_EQ(Focused(w), Crs(w, 2));
}

TEST_F(CursorTest, NeighbourIdsPickOrBlockTheMove)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}, {3, {0, 20, 4, 24}}});
    service.Ticks(1);
    CCrsPane* first = Crs(w, 1);
    // kNeighbourNone blocks the right move even though cursor 2 lies there. Down is sent to cursor
    // 2 rather than to cursor 3, which lies below.
    first->SetNeighbour(CHMICursor::kRight, CHMICursor::kNeighbourNone);
    first->SetNeighbour(CHMICursor::kDown, 2);
    EXPECT_FALSE(first->Move(CHMICursor::kRight));
    EXPECT_EQ(Focused(w), first);
    EXPECT_FALSE(first->Move(CHMICursor::kUp)); // nothing lies above
    EXPECT_TRUE(first->Move(CHMICursor::kDown));
    EXPECT_EQ(Focused(w), Crs(w, 2));
}

TEST_F(CursorTest, DisabledCursorsAreSkippedAndLoseTheFocus)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}, {3, {20, 0, 24, 4}}});
    service.Ticks(1);
    // A disabled cursor shows as unavailable and is skipped, so the right move goes to 3.
    Crs(w, 2)->SetEnabled(false);
    EXPECT_EQ(Crs(w, 2)->GetHighlightState(), CHMICursor::kUnavailable);
    EXPECT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    EXPECT_EQ(Focused(w), Crs(w, 3));

    // Disabling the focused cursor clears focus at once. The next tick picks cursor 1, since
    // cursor 2 is still disabled.
    Crs(w, 3)->SetEnabled(false);
    EXPECT_EQ(Focused(w), nullptr);
    service.Ticks(1);
    // The remembered rect's nearest focusable cursor.
    EXPECT_EQ(Focused(w), Crs(w, 1));
}

TEST_F(CursorTest, HidingTheFocusedPaneMovesTheFocusToTheNearestOnTheNextTick)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {30, 0, 34, 4}}, {3, {40, 0, 44, 4}}});
    service.Ticks(1);
    ASSERT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    ASSERT_TRUE(Crs(w, 2)->Move(CHMICursor::kRight));
    ASSERT_EQ(Focused(w), Crs(w, 3));

    // Of the two remaining cursors, 2 at x = 30 is nearer than 1 at x = 0.
    Crs(w, 3)->SetShown(false);
    EXPECT_EQ(Focused(w), nullptr);
    service.Ticks(1);
    EXPECT_EQ(Focused(w), Crs(w, 2));
}

TEST_F(CursorTest, AWindowWithAFocusMemoryRecordReopensOnTheRememberedCursor)
{
    SHMICrsMemory memory;
    const std::vector<SCrs> cursors{{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}, {3, {20, 0, 24, 4}}};
    CTestWindow* w = Open(cursors, &memory);
    service.Ticks(1);
    ASSERT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    ASSERT_TRUE(Crs(w, 2)->Move(CHMICursor::kRight));
    (void)w->RequestClose();
    // Closing stores the zero-based index of the focused cursor, the third one.
    EXPECT_EQ(memory.index, 2);

    CTestWindow* again = Open(cursors, &memory);
    ASSERT_NE(again, nullptr);
    // FocusFirst follows the memory record rather than picking the first cursor.
    EXPECT_TRUE(again->FocusFirst());
    EXPECT_EQ(Focused(again), Crs(again, 3));
    (void)again->RequestClose(); // before the record goes
}

TEST_F(CursorTest, DestroyingTheFocusedCursorRemembersItAndSettlesOnTheNextTick)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}});
    service.Ticks(1);
    ASSERT_TRUE(Crs(w, 1)->Move(CHMICursor::kRight));
    // The pane is deleted directly, and its parent lets go of it.
    std::unique_ptr<CHMIPane> gone(Crs(w, 2)); // the parent lets go when it dies
    gone.reset();
    EXPECT_EQ(Focused(w), nullptr);
    // The destroyed cursor's index stays in the window's memory. The next tick settles on cursor
    // 1, the only one left.
    EXPECT_EQ(w->GetFocusMemory().index, 1);
    service.Ticks(1);
    EXPECT_EQ(Focused(w), Crs(w, 1));
}

TEST_F(CursorTest, KeysReachTheFocusedCursorFirstAndExitClosesTheWindow)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}});
    service.Ticks(1);
    // Shift is passed as a flag ORed into the key code.
    constexpr std::int32_t kShift = CHMIKeyManager::kKeyFlagShift;
    EXPECT_TRUE(group.KeyDown(test::kKeyRight | kShift));
    EXPECT_EQ(Focused(w), Crs(w, 2));
    EXPECT_TRUE(group.KeyDown(test::kKeyEnter | kShift));
    EXPECT_EQ(Crs(w, 2)->enters, 1);
    // INC without a holder: the cursor takes it and nothing changes.
    EXPECT_TRUE(group.KeyDown(test::kKeyInc));
    // Not a cursor key: the window's own routing, then EXIT.
    EXPECT_FALSE(group.KeyDown(test::kKeyOther));
    // With flags 0, EXIT is not handled and the window stays. With the default flags, EXIT closes
    // it.
    w->SetFlags(0);
    EXPECT_FALSE(group.KeyDown(test::kKeyExit));
    EXPECT_EQ(group.CountWindows(), 1);
    w->SetFlags(CHMIWindow::kDefaultFlags);
    EXPECT_TRUE(group.KeyDown(test::kKeyExit | kShift));
    EXPECT_EQ(group.CountWindows(), 0);
}

TEST_F(CursorTest, PanelKeysReachTheActiveWindowsCursorThroughTheKeyManager)
{
    CTestWindow* screen = Open({{1, {0, 0, 4, 4}}, {2, {10, 0, 14, 4}}}, nullptr, 700);
    service.Ticks(1);
    // Once route is set, keys pressed through keys reach the group through manager, which records
    // each key down.
    manager.route = true;

    (void)keys.KeyDown(test::kKeyShift);
    (void)keys.KeyDown(test::kKeyRight);
    (void)keys.KeyUp(test::kKeyRight);
    (void)keys.KeyUp(test::kKeyShift);
    EXPECT_EQ(Focused(screen), Crs(screen, 2));
    // The shift press is recorded only as a flag on the right key, not as a down of its own.
    EXPECT_EQ(manager.downs, std::vector<std::int32_t>{test::kKeyRight | CHMIKeyManager::kKeyFlagShift});

    // A popup in front takes the focus: the screen's cursor gets no key, and
    // the popup's EXIT closes the popup only.
    CTestWindow* popup = Open({{7, {20, 0, 24, 4}}}, nullptr, 620);
    service.Ticks(1);
    (void)keys.KeyDown(test::kKeyEnter);
    (void)keys.KeyDown(test::kKeyExit);
    EXPECT_EQ(Crs(screen, 2)->enters, 0);
    EXPECT_FALSE(group.Contains(popup));
    ASSERT_EQ(group.GetActiveWindow(), screen);

    (void)keys.KeyDown(test::kKeyEnter);
    EXPECT_EQ(Crs(screen, 2)->enters, 1);
}

// A key handler that closes its window when it takes a key.
class CClosingKeyHandler : public CHMIKeyHandler {
public:
    using CHMIKeyHandler::CHMIKeyHandler;
    // Counts every offered key and asks its window to close, but claims only INC.
    bool OnKeyDown(std::int32_t key) override
    {
        ++downs;
        if (GetWindow() != nullptr) {
            (void)GetWindow()->RequestClose();
        }
        return key == test::kKeyInc;
    }
    int downs = 0;
};

TEST_F(CursorTest, AKeyHandlerMayCloseItsWindowWhileTheKeyIsOffered)
{
    struct SCloseCase {
        const char* name;
        std::int32_t key;
    };
    // Taken or not, the key counts as handled once the window is gone and
    // no window behind it sees it.
    const SCloseCase cases[] = {{"handled", test::kKeyInc}, {"not handled", test::kKeyOther}};
    for (const SCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The window behind handles keys, so any key that reached it would appear in the log.
        CTestWindow* behind = Open({}, nullptr, 700);
        behind->handlesKeys = true;
        CTestWindow* front = Open({}, nullptr, 620);
        // The handler is bound to the front window, which drops it when it closes.
        auto owner = std::make_unique<CClosingKeyHandler>(front);
        CClosingKeyHandler* closing = owner.get();
        test::Log().clear();

        EXPECT_TRUE(group.KeyDown(c.key));

        EXPECT_EQ(closing->downs, 1);
        EXPECT_FALSE(group.Contains(front));
        EXPECT_EQ(closing->GetWindow(), nullptr); // the window let it go
        // The log holds only the front window's key and its closing.
        EXPECT_EQ(test::Log(), (std::vector<std::string>{"w key " + std::to_string(c.key), "w closed"}));
        owner.reset();
        (void)behind->RequestClose();
    }
}

TEST_F(CursorTest, ValueKeysStepTheHoldersControl)
{
    CTestWindow* w = Open({});
    CHMIPaneCtrlHolder* holder = nullptr;
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneCtrlHolder>(2, 2, &CHMICtrlShort::Create);
        CHMICtrlShort::WriteRecord(b, nullptr, 0, 5);
        b.End();
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        CHMIPaneStream stream(layouts.back().get());
        // The holder is built into w straight from its own stream, outside Open.
        holder = dynamic_cast<CHMIPaneCtrlHolder*>(BuildPanesFromStream(stream, w, nullptr));
        ASSERT_NE(holder, nullptr);
    }
    // A plain CHMICursor wraps the holder and is given focus by hand.
    CHMICursor cursor(holder, holder);
    holder->SetSize(4, 4);
    static_cast<CHMICrsGroup*>(w)->SetFocus(&cursor);
    // Each INC steps the control up by one, from 0 to 2.
    EXPECT_TRUE(group.KeyDown(test::kKeyInc));
    EXPECT_TRUE(group.KeyDown(test::kKeyInc));
    EXPECT_EQ(holder->GetValueIndex(), 2);
    EXPECT_TRUE(cursor.StepValue(-1, 0));
    // The second argument 1 selects a stepper-specific step, which this control rejects. It
    // returns false and the index stays at 1.
    EXPECT_FALSE(cursor.StepValue(-1, 1)); // a stepper-specific step
    EXPECT_EQ(holder->GetValueIndex(), 1);
    // The cursor's id follows its control's id, which is -1 until set.
    EXPECT_EQ(cursor.GetId(), -1);
    holder->GetControl()->SetId(9);
    EXPECT_EQ(cursor.GetId(), 9);
}

// The highlight of a plain cursor is its pane's drawing: drawing the pane
// draws it once, and the highlight alone redraws the pane once.
TEST_F(CursorTest, APaneWithACursorDrawsOnceAndItsHighlightRedrawsItOnce)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}});
    ASSERT_NE(w, nullptr);
    // Four redraw steps flush the drawing left from the build, so the counts below start clean.
    for (int i = 0; i < 4; ++i) {
        group.RedrawStep();
    }
    CCrsPane* pane = Crs(w, 1);
    ASSERT_NE(pane, nullptr);
    int before = pane->draws;
    pane->Draw();
    EXPECT_EQ(pane->draws - before, 1);
    before = pane->draws;
    pane->DrawHighlight();
    EXPECT_EQ(pane->draws - before, 1);
    (void)w->RequestClose();
}

TEST_F(CursorTest, RefreshByIdRedrawsThePaneWithThatIdInEveryWindow)
{
    struct SRefreshCase {
        const char* name;
        std::int16_t id;
        int draws;
    };
    // An id below -1 redraws the matching pane in the other window once. An id of -1 redraws
    // nothing.
    const SRefreshCase cases[] = {{"id below -1", -5, 1}, {"id -1", -1, 0}};
    for (const SRefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestWindow* w = Open({{1, {0, 0, 4, 4}}}, nullptr, 600);
        // Another window holds a pane with the id.
        CHMILayoutBuilder b;
        b.Add<CTestWindow>('o', std::int16_t{620}, SRect16{0, 0, 64, 32})
            .Children()
            .Add<test::CRecPane>('T')
            .Add<SetPaneIdCmd>(c.id)
            .End()
            .End();
        layouts.push_back(std::make_unique<CHMILayout>(b.Take()));
        CHMIWindow* other = OpenWindow(layouts.back().get(), nullptr);
        ASSERT_NE(other, nullptr);
        auto* target = static_cast<test::CRecPane*>(other->GetChildren().Head());
        for (int i = 0; i < 4; ++i) {
            group.RedrawStep();
        }
        CCrsPane* cursor = Crs(w, 1);
        cursor->SetId(c.id);
        cursor->SetRefreshFlags(CHMICursor::kRefreshById);
        const int before = target->draws;
        cursor->Refresh();
        EXPECT_EQ(target->draws - before, c.draws);
        (void)other->RequestClose();
        (void)w->RequestClose();
    }
}

TEST_F(CursorTest, RefreshFlagsPickWhatRedrawsAndMayNotifyTheWindow)
{
    CTestWindow* w = Open({{1, {0, 0, 4, 4}}});
    for (int i = 0; i < 4; ++i) {
        group.RedrawStep();
    }
    events.clear();
    CCrsPane* cursor = Crs(w, 1);
    // The parent flag redraws the window once. The notify flag sends the window a cursor refresh
    // event.
    cursor->SetRefreshFlags(static_cast<std::int16_t>(CHMICursor::kRefreshParent | CHMICursor::kRefreshNotifyWindow));
    const int before = w->draws;
    cursor->Refresh();
    EXPECT_EQ(w->draws, before + 1);
    EXPECT_EQ(events, std::vector<std::int32_t>{CHMIWindow::kEventCursorRefresh});
}

} // namespace
