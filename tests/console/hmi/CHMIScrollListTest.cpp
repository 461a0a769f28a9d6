/*
 * Tests CHMIScrollList, the model of a scrolled list, and then the vertical list pane and scroll
 * bar that show it and drive it. The model tests cover the selection, the first visible row, owner
 * refusals through MaySelect, update notices and the scroll memory, using SList, an owner paired
 * with its list. The pane tests build a window with a list pane and a bar attached to the list's
 * model, so model changes move the thumb and bar presses move the model.
 */
#include "console/hmi/CHMIScrollList.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPaneScrollBar.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "tests/console/hmi/HMITestSupport.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// An owner that refuses some rows and counts its updates.
class COwner : public CHMIScrollOwner {
public:
    void OnUpdate() override { ++updates; }
    // A row in refused is never selected.
    [[nodiscard]] bool MaySelect(std::int32_t row) override { return refused.count(row) == 0; }
    std::set<std::int32_t> refused;
    int updates = 0;
};

class CCounter : public CHMIScrollListener {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

struct SList {
    // The visible rows are set before the count; owner is declared before list, so it already
    // exists when list takes its address.
    SList(std::int32_t count, std::int32_t rows)
    {
        list.SetVisibleRows(rows);
        list.SetCount(count);
    }
    COwner owner;
    CHMIScrollList list{&owner};
};

TEST(ScrollListTest, SelectClampsIntoTheListAndScrollsTheRowIntoView)
{
    // With zero visible rows, the out-of-range 15 is clamped to the last row, 9, and selecting 9
    // again reports no change.
    SList ten(10, 0);
    EXPECT_TRUE(ten.list.Select(15));
    EXPECT_EQ(ten.list.GetSelected(), 9);
    EXPECT_FALSE(ten.list.Select(9)); // already selected

    SList empty(0, 5);
    // An empty list has nothing to select and keeps -1.
    EXPECT_FALSE(empty.list.Select(3));
    EXPECT_EQ(empty.list.GetSelected(), -1);

    SList five(20, 5);
    EXPECT_EQ(five.list.GetSelected(), 0); // a count selects row 0
    // With 5 visible rows, row 7 comes into view as the last one, so the first row is 7 - 5 + 1 =
    // 3; row 1, above the window, becomes the first row.
    EXPECT_TRUE(five.list.Select(7));
    EXPECT_EQ(five.list.GetFirst(), 3);
    EXPECT_TRUE(five.list.Select(1));
    EXPECT_EQ(five.list.GetFirst(), 1);
}

TEST(ScrollListTest, ARefusedRowIsNotSelected)
{
    SList list(10, 5);
    list.owner.refused = {4};
    // Refused row 4 is not selected, and row 0 stays selected.
    EXPECT_FALSE(list.list.Select(4));
    EXPECT_EQ(list.list.GetSelected(), 0);
}

TEST(ScrollListTest, ScrollKindsMoveTheWindow)
{
    struct SCase {
        const char* name;
        int kind;
        double amount;
        std::int32_t from;
        std::int32_t to;
        bool moved;
    };
    // 20 rows with 6 visible give a last first row of 14 and a half page of 3. From 7, half a page
    // up is 4; 13 plus 3 lines clamps to 14; and the fraction 0.5 of 14 is 7. A case that cannot
    // move reports false.
    const SCase cases[] = {
        {"half page down from 0", CHMIScrollList::kHalfPageDown, 0, 0, 3, true},
        {"half page down at the end", CHMIScrollList::kHalfPageDown, 0, 14, 14, false},
        {"half page up", CHMIScrollList::kHalfPageUp, 0, 7, 4, true},
        {"half page up at the top", CHMIScrollList::kHalfPageUp, 0, 0, 0, false},
        {"line up at the top", CHMIScrollList::kScrollUp, 1, 0, 0, false},
        {"line down", CHMIScrollList::kScrollDown, 1, 5, 6, true},
        {"line down past the end", CHMIScrollList::kScrollDown, 3, 13, 14, true},
        {"line down at the end", CHMIScrollList::kScrollDown, 1, 14, 14, false},
        {"to the middle", CHMIScrollList::kScrollToFraction, 0.5, 0, 7, true},
        {"to the end", CHMIScrollList::kScrollToFraction, 1.0, 0, 14, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SList list(20, 6);
        (void)list.list.SetFirst(c.from);
        ASSERT_EQ(list.list.GetFirst(), c.from);
        EXPECT_EQ(list.list.Scroll(c.kind, c.amount), c.moved);
        EXPECT_EQ(list.list.GetFirst(), c.to);
    }
}

TEST(ScrollListTest, MovingTheWindowKeepsTheSelectionInside)
{
    SList list(20, 6);
    // The window 10 to 15 no longer holds row 0, so the selection moves to 10, the first row
    // inside.
    EXPECT_TRUE(list.list.SetFirst(10));
    EXPECT_EQ(list.list.GetSelected(), 10); // was above: the first row inside
    list.owner.refused = {16, 17, 18, 19};
    // Rows 16 to 19 are all refused, so no row of the new window can be selected and the move is
    // refused.
    EXPECT_FALSE(list.list.SetFirst(16)); // nothing selectable inside: refused
    EXPECT_EQ(list.list.GetFirst(), 10);
    list.owner.refused = {};
    EXPECT_TRUE(list.list.Select(15));
    EXPECT_TRUE(list.list.SetFirst(2));
    // The window 2 to 7 lies above row 15, so the selection becomes 7, the last row inside.
    EXPECT_EQ(list.list.GetSelected(), 7); // was below: the last row inside
    EXPECT_FALSE(list.list.SetFirst(2)); // unchanged
}

TEST(ScrollListTest, SelectNextSkipsRefusedRowsAndFallsBackBeforeTheTarget)
{
    SList list(10, 10);
    list.owner.refused = {3, 4};
    EXPECT_TRUE(list.list.Select(2));
    // From 2, the step passes over refused rows 3 and 4 and lands on 5.
    EXPECT_TRUE(list.list.SelectNext(1));
    EXPECT_EQ(list.list.GetSelected(), 5);

    list.owner.refused = {8, 9};
    EXPECT_EQ(list.list.GetSelected(), 5);
    EXPECT_TRUE(list.list.SelectNext(3)); // 8 and 9 refused: 7, nearest to the target
    EXPECT_EQ(list.list.GetSelected(), 7);
    EXPECT_FALSE(list.list.SelectNext(1)); // nothing after it
    EXPECT_EQ(list.list.GetSelected(), 7);
    EXPECT_FALSE(list.list.SelectNext(0));
}

TEST(ScrollListTest, SteppingPastEitherEndStaysAtTheEnd)
{
    SList list(4, 4);
    // Stepping back from row 0, or past row 3 of a 4-row list, keeps the selection and reports
    // false.
    EXPECT_FALSE(list.list.SelectNext(-1));
    EXPECT_EQ(list.list.GetSelected(), 0);
    EXPECT_TRUE(list.list.Select(3));
    EXPECT_FALSE(list.list.SelectNext(1));
    EXPECT_EQ(list.list.GetSelected(), 3);
}

TEST(ScrollListTest, UpdatesReachTheOwnerThenTheListenersOnlyAfterAChange)
{
    SList list(10, 5);
    CCounter counter;
    counter.Attach(&list.list);
    const int ownerBefore = list.owner.updates;
    (void)list.list.Select(2);
    // A change tells the owner first and then the attached listener, once each.
    EXPECT_EQ(list.owner.updates, ownerBefore + 1);
    EXPECT_EQ(counter.updates, 1);
    list.list.Update(); // nothing changed
    EXPECT_EQ(counter.updates, 1);
    // Update(true) notifies even when nothing changed.
    list.list.Update(true);
    EXPECT_EQ(counter.updates, 2);
}

TEST(ScrollListTest, SetCountClearsOrMakesASelection)
{
    SList list(10, 5);
    (void)list.list.Select(8);
    // A count of zero drops the selection to -1, and a nonzero count again selects row 0.
    list.list.SetCount(0);
    EXPECT_EQ(list.list.GetSelected(), -1);
    list.list.SetCount(3);
    EXPECT_EQ(list.list.GetSelected(), 0);
}

TEST(ScrollListTest, TheScrollMemoryKeepsThePlace)
{
    SHMIScrollMemory memory{4, 6};
    SList list(20, 5);
    list.list.SetScrollMemory(&memory);
    // Attaching the memory loads its first row, 4, and its selection, 6.
    EXPECT_EQ(list.list.GetFirst(), 4);
    EXPECT_EQ(list.list.GetSelected(), 6);
    (void)list.list.Select(12);
    // Selecting 12 with 5 visible rows moves the first row to 12 - 5 + 1 = 8, and both values are
    // written back to the memory.
    EXPECT_EQ(memory.first, 8);
    EXPECT_EQ(memory.selected, 12);
}

TEST(ScrollListTest, AListenerOfAListThatGoesIsLeftWithout)
{
    CCounter counter;
    {
        CHMIScrollList list;
        // When the list is destroyed the listener is detached, so GetList then returns nullptr.
        counter.Attach(&list);
        EXPECT_EQ(counter.GetList(), &list);
    }
    EXPECT_EQ(counter.GetList(), nullptr);
}

// ---- panes ----------------------------------------------------------------------------------

// A vertical list of 10-pixel rows whose activations are recorded.
class CTestList : public CHMIPaneScrollListV {
public:
    CTestList(CDataStream& stream, CHMIPane* parent) : CHMIPaneScrollListV(stream, parent)
    {
        // Rows sit 10 pixels apart, and each row rectangle is 10 - 2 = 8 high; id 7 is what
        // AttachToPane searches for.
        SetRowPitch(10, 2);
        SetId(7);
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestList>(stream, parent); }
    // Records which rows are drawn with content and which are drawn as empty.
    void DrawRow(CHMIGraphPort& /*port*/, std::int32_t row, const SRect16& /*rect*/) override { drawn.push_back(row); }
    void DrawEmptyRow(CHMIGraphPort& /*port*/, std::int32_t row, const SRect16& /*rect*/) override
    {
        empty.push_back(row);
    }
    // Returns true to report the activation as handled.
    bool ActivateRow(std::int32_t row) override
    {
        activated.push_back(row);
        return true;
    }
    std::vector<std::int32_t> drawn;
    std::vector<std::int32_t> empty;
    std::vector<std::int32_t> activated;
};

// A vertical bar with a 15-pixel thumb.
class CTestBar : public CHMIPaneScrollBar {
public:
    CTestBar(CDataStream& stream, CHMIPane* parent) : CHMIPaneScrollBar(stream, parent, true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestBar>(stream, parent); }
    [[nodiscard]] std::int32_t GetThumbLength() override { return 15; }
    // The thumb spans the full bar width, from pos down 15 pixels.
    [[nodiscard]] SRect16 GetThumbRect(std::int32_t pos) override
    {
        return {0, static_cast<std::int16_t>(pos), Width(), static_cast<std::int16_t>(pos + 15)};
    }
};

class ScrollPaneTest : public test::CUITest {
protected:
    // A window with a 40 x 32 list (3 rows of 10 px, 12 apart... pitch 10) and
    // a bar of the given height.
    void Build(std::int16_t barHeight)
    {
        // The list fills 40 x 32 at the left; the bar is 10 wide at x 44, with the height under
        // test.
        CHMILayoutBuilder b;
        b.Add<test::CTestWindow>('w', 600).Children()
            .Add<CTestList>(std::int16_t{0}, std::int16_t{0}, std::int16_t{40}, std::int16_t{32})
            .Add<CTestBar>(std::int16_t{44}, std::int16_t{0}, std::int16_t{10}, barHeight)
            .End()
            .End();
        layout.Assign(b.Take());
        window = OpenWindowFromStream(&layout);
        ASSERT_NE(window, nullptr);
        list = dynamic_cast<CTestList*>(window->GetChildren().Head());
        // The bar is the list's next sibling, reached through the qualified CObjLinker<CHMIPane>
        // link.
        bar = dynamic_cast<CTestBar*>(list->CObjLinker<CHMIPane>::GetNextLinked());
        ASSERT_NE(bar, nullptr);
        // Attaching the bar to the list's model lets model changes set the thumb and lets bar
        // presses scroll the model.
        bar->Attach(&list->GetScrollList());
    }

    CHMILayout layout;
    CHMIWindow* window = nullptr;
    CTestList* list = nullptr;
    CTestBar* bar = nullptr;
};

TEST_F(ScrollPaneTest, RowsFollowThePitchLessTheGap)
{
    Build(100);
    // 32 pixels at a pitch of 10 hold 3 whole rows.
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 3);
    list->GetScrollList().SetCount(2);
    // Row 1 starts at y 10 and is 8 high. y 25 falls in row 2, which is past the count of 2 and so
    // is drawn as an empty row.
    EXPECT_EQ(list->GetRowRect(1), (SRect16{0, 10, 40, 18}));
    EXPECT_EQ(list->RowAtPoint({5, 25}), 2);
    list->drawn.clear();
    list->empty.clear();
    list->Draw();
    EXPECT_EQ(list->drawn, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(list->empty, (std::vector<std::int32_t>{2}));
}

TEST_F(ScrollPaneTest, DirectionKeysStepAndEnterActivates)
{
    Build(100);
    list->GetScrollList().SetCount(5);
    // The shift flag does not stop the down key from stepping.
    EXPECT_TRUE(list->HandleKey(test::kKeyDown | CHMIKeyManager::kKeyFlagShift));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 1);
    EXPECT_FALSE(list->HandleKey(test::kKeyLeft)); // no step sideways
    EXPECT_TRUE(list->HandleKey(test::kKeyUp));
    EXPECT_FALSE(list->HandleKey(test::kKeyUp)); // at the top: not moved
    // Enter activates the selected row, 0.
    EXPECT_TRUE(list->HandleKey(test::kKeyEnter));
    EXPECT_EQ(list->activated, (std::vector<std::int32_t>{0}));
}

TEST_F(ScrollPaneTest, APressSelectsAndASecondPressActivates)
{
    Build(100);
    list->GetScrollList().SetCount(5);
    // (5,15) is in row 1. The first press only selects it, and a press on the row already selected
    // activates it.
    EXPECT_TRUE(list->ButtonDown(0, {5, 15}));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 1);
    EXPECT_TRUE(list->activated.empty());
    // Ends the tracking started by the first press, before the second press.
    list->EndTracking({5, 15});
    EXPECT_TRUE(list->ButtonDown(0, {5, 15}));
    EXPECT_EQ(list->activated, (std::vector<std::int32_t>{1}));
}

TEST_F(ScrollPaneTest, TheThumbStandsInProportionToTheFirstRow)
{
    Build(100);
    CHMIScrollList& model = list->GetScrollList();
    model.SetVisibleRows(6);
    model.SetCount(20);
    (void)model.SetFirst(7);
    // The thumb travels 100 - 15 = 85 pixels over first rows 0 to 14. First row 7 gives 7 * 85 /
    // 14 = 42.5, shown as 42, and first row 14 gives 85.
    EXPECT_EQ(bar->GetThumbPos(), 42);
    (void)model.SetFirst(14);
    EXPECT_EQ(bar->GetThumbPos(), 85);
    // With the thumb at 85, y 10 is above it and pages up, while y 90 is inside it.
    EXPECT_EQ(bar->PartAtPoint({2, 10}), CHMIPaneScrollBar::kPartPageUp);
    EXPECT_EQ(bar->PartAtPoint({2, 90}), CHMIPaneScrollBar::kPartThumb);
}

TEST_F(ScrollPaneTest, NoThumbWithoutASelectionOrWhenAllRowsShow)
{
    Build(100);
    CHMIScrollList& model = list->GetScrollList();
    // Two rows fit within the 3 visible ones, so no thumb is shown and the position is -1.
    model.SetCount(2); // all rows visible
    EXPECT_EQ(bar->GetThumbPos(), -1);
    model.SetVisibleRows(6);
    // With no rows there is no selection and no thumb, and the bar has no part to press.
    model.SetCount(0);
    model.SetCount(0);
    EXPECT_EQ(bar->GetThumbPos(), -1);
    EXPECT_EQ(bar->PartAtPoint({2, 2}), CHMIPaneScrollBar::kPartNone);
}

TEST_F(ScrollPaneTest, DraggingTheThumbScrollsTheList)
{
    Build(100);
    CHMIScrollList& model = list->GetScrollList();
    model.SetVisibleRows(6);
    model.SetCount(20);
    // The press at y 5 catches the thumb at 0. Moving 85 reaches the last first row, 14, and
    // moving back to 42 below the press, y 47, gives row 7.
    EXPECT_TRUE(bar->ButtonDown(0, {2, 5}));
    EXPECT_TRUE(bar->TrackTo({2, 5 + 85}));
    EXPECT_EQ(model.GetFirst(), 14);
    EXPECT_TRUE(bar->TrackTo({2, 5 + 42}));
    EXPECT_EQ(model.GetFirst(), 7);
    bar->EndTracking({2, 47});
}

TEST_F(ScrollPaneTest, AThumbAsLongAsItsTrackIsNotDragged)
{
    Build(15); // track 15, thumb 15: no room to move
    CHMIScrollList& model = list->GetScrollList();
    model.SetVisibleRows(6);
    model.SetCount(20);
    EXPECT_EQ(bar->GetThumbPos(), 0);
    // With no travel left, the press takes nothing and the list does not move.
    EXPECT_FALSE(bar->ButtonDown(0, {2, 5}));
    EXPECT_EQ(bar->GetPressedPart(), CHMIPaneScrollBar::kPartNone);
    EXPECT_EQ(model.GetFirst(), 0);
}

TEST_F(ScrollPaneTest, PressingBesideTheThumbPagesTheList)
{
    Build(100);
    CHMIScrollList& model = list->GetScrollList();
    model.SetVisibleRows(6);
    model.SetCount(20);
    // y 60 is below the thumb at 0 to 15, so the press pages down and moves the first row from 0
    // to 3.
    EXPECT_TRUE(bar->ButtonDown(0, {2, 60}));
    EXPECT_EQ(model.GetFirst(), 3);
    // Ending the tracking releases the pressed part.
    bar->EndTracking({2, 60});
    EXPECT_EQ(bar->GetPressedPart(), CHMIPaneScrollBar::kPartNone);
}

TEST_F(ScrollPaneTest, AListenerAttachesByPaneId)
{
    Build(100);
    CCounter counter;
    // Looks up the pane with id 7 in the window and attaches to its list; id 99 matches no pane.
    EXPECT_TRUE(counter.AttachToPane(window, 7));
    EXPECT_EQ(counter.GetList(), &list->GetScrollList());
    EXPECT_FALSE(counter.AttachToPane(window, 99));
}

} // namespace
