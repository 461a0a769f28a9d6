/*
 * Tests LCD widgets opened in a window by CLCDWidgetTest's Open: frame panes and their inside
 * colours, value and info boxes, a title changer, scroll frames and bars, vertical and horizontal
 * scroll lists, data-tree lists chained as master and slave with a delayed redraw, and tab
 * memorizers. Child<T>(n) walks the window's linked children in stream order, so the indices
 * follow the order of the Add calls in each test. Pixel checks use the fixture's At after a draw,
 * which compares one screen pixel with a palette index.
 */
#include "console/lcd/CLCDPaneFrame.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/runtime/CDataTree.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Frames here are built without a draw script.
constexpr const SHMIDrawScript* kNoScript = nullptr;

class WidgetTest : public test::CLCDWidgetTest {
protected:
    template <class T>
    T* Child(int n)
    {
        CHMIPane* pane = window->GetChildren().Head();
        // Stops early when the list runs out, so too large an index gives null, as does a pane of
        // the wrong type through dynamic_cast.
        for (int i = 0; i < n && pane != nullptr; ++i) {
            pane = pane->CObjLinker<CHMIPane>::GetNextLinked();
        }
        return dynamic_cast<T*>(pane);
    }
};

TEST_F(WidgetTest, FramePanesAnswerTheirInsideColour)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{50},
                                            kNoScript)
                      .Add<CLCDPaneFrameGrayB>(std::int16_t{0}, std::int16_t{60}, std::int16_t{100}, std::int16_t{50},
                                               kNoScript)
                      .Add<CLCDPaneFrameDBlueSwBBG>(std::int16_t{0}, std::int16_t{120}, std::int16_t{100},
                                                    std::int16_t{50}, kNoScript)
                      .Add<CLCDPaneFrameBlueSi2>(std::int16_t{0}, std::int16_t{180}, std::int16_t{100},
                                                 std::int16_t{50}, kNoScript);
              }),
              nullptr);
    // Each frame kind reports a fixed inside colour, whatever lies behind it.
    EXPECT_EQ(Child<CHMIPane>(0)->GetBackColor(), 67);
    EXPECT_EQ(Child<CHMIPane>(1)->GetBackColor(), 96);
    EXPECT_EQ(Child<CHMIPane>(2)->GetBackColor(), 0);
    EXPECT_EQ(Child<CHMIPane>(3)->GetBackColor(), 0);
    window->Draw();
    // Checks the middle pixel of the first three frames. The fourth frame's colour is only checked
    // through GetBackColor.
    EXPECT_TRUE(At(50, 25, 67));
    EXPECT_TRUE(At(50, 85, 96));
    EXPECT_TRUE(At(50, 145, 0));
}

TEST_F(WidgetTest, AValueBoxFrameIsOutlinedAndTakesItsStoredColour)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  // Each SetVBoxFrameColor command follows the pane it colours.
                  b.Add<CLCDPaneFrameVBoxDSH>(std::int16_t{10}, std::int16_t{10}, std::int16_t{40}, std::int16_t{20})
                      .Add<SetVBoxFrameColor>(std::uint8_t{68})
                      .Add<CLCDPaneColorBox>(std::int16_t{60}, std::int16_t{10}, std::int16_t{20}, std::int16_t{20},
                                             std::uint8_t{5})
                      .Add<SetVBoxFrameColor>(std::uint8_t{99});
              }),
              nullptr);
    auto* box = Child<CLCDPaneFrameVBoxDSH>(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetColor(0), 68);
    EXPECT_EQ(box->GetColor(1), 5);
    EXPECT_EQ(box->GetBackColor(), 67);
    // The usable area is inset by one pixel on every side for the outline: a 40 x 20 box gives (1,
    // 1, 39, 19).
    EXPECT_EQ(box->GetLocalRect(), (SRect16{1, 1, 39, 19}));
    EXPECT_EQ(Child<CHMIPane>(1)->GetBackColor(), 5);
    window->Draw();
    EXPECT_TRUE(At(10, 10, 0));  // the outline
    EXPECT_TRUE(At(11, 11, 67)); // the inside
    EXPECT_TRUE(At(70, 20, 5));  // the colour box
}

// An information box that records where its content starts.
using CInfo = test::CContentRecorder<CLCDPaneInfoBox>;

TEST_F(WidgetTest, AnInfoBoxDrawsItsContentAboveItsCentre)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CInfo>(std::int16_t{10}, std::int16_t{10}, std::int16_t{80}, std::int16_t{30});
              }),
              nullptr);
    auto* info = Child<CInfo>(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetBackColor(), 32);
    window->Draw();
    // CContentRecorder keeps the pen place and colour of the content draw. The horizontal place 40
    // is half the box's 80-pixel width.
    EXPECT_EQ(info->pen.x, 40);
    EXPECT_EQ(info->pen.y, 11);
    EXPECT_EQ(info->penColor, 34);
    EXPECT_TRUE(At(12, 12, 32));
}

TEST_F(WidgetTest, ATitleChangerRetitlesItsWindow)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneWinTitleChanger>(std::int16_t{0}, std::int16_t{0}, "NEW TITLE");
              }),
              nullptr);
    EXPECT_STREQ(window->GetTitle(), "NEW TITLE");
}

TEST_F(WidgetTest, AScrollFrameOffersItsChildrenTheAreaBelowTheBand)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneScrollFrame>(std::int16_t{0}, std::int16_t{0}, std::int16_t{200}, std::int16_t{150},
                                             static_cast<const char*>(nullptr));
              }),
              nullptr);
    auto* frame = Child<CLCDPaneScrollFrame>(0);
    ASSERT_NE(frame, nullptr);
    // The children get the 200 x 150 area less 5 pixels on each side, 37 at the top for the band
    // and 7 at the bottom.
    EXPECT_EQ(frame->GetLocalRect(), (SRect16{5, 37, 195, 143}));
    window->Draw();
    // No title: the band is drawn without text.
    for (int x = 5; x < 195; x += 7) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(At(x, 16, 32));
    }
    EXPECT_TRUE(At(100, 100, 0)); // the area below the band
}

TEST_F(WidgetTest, ScrollBarsHaveAFixedThicknessAndInsetTrack)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneScrollBarVwF>(std::int16_t{300}, std::int16_t{0}, std::int16_t{5}, std::int16_t{100})
                      .Add<CLCDPaneScrollBarHwF>(std::int16_t{0}, std::int16_t{300}, std::int16_t{100},
                                                 std::int16_t{40});
              }),
              nullptr);
    auto* v = Child<CLCDPaneScrollBarVwF>(0);
    auto* h = Child<CLCDPaneScrollBarHwF>(1);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    // The given width 5 and height 40 are ignored, and both bars take a thickness of 19.
    EXPECT_EQ(v->Width(), 19);
    EXPECT_EQ(h->Height(), 19);
    EXPECT_EQ(v->GetId(), static_cast<std::int16_t>(0xFF02));
    // The track is inset by 2 on each side of the 19 x 100 bar.
    EXPECT_EQ(v->GetTrackRect(), (SRect16{2, 2, 17, 98}));
    // At position 10 the thumb is 15 pixels long and starts 10 pixels into the track. The
    // horizontal bar gives the same rectangle with x and y swapped.
    EXPECT_EQ(v->GetThumbRect(10), (SRect16{2, 12, 17, 27}));
    EXPECT_EQ(h->GetThumbRect(10), (SRect16{12, 2, 27, 17}));
}

class ListTest : public WidgetTest {
protected:
    // A bar and a 100 x 100 cursor list under it that binds the bar.
    void Build(bool withBar = true)
    {
        ASSERT_NE(Open([&](CHMILayoutBuilder& b) {
                      if (withBar) {
                          b.Add<CLCDPaneScrollBarVwF>(std::int16_t{120}, std::int16_t{0}, std::int16_t{19},
                                                      std::int16_t{100});
                      }
                      b.Add<CLCDCrsScrollListV>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100},
                                                std::int16_t{100});
                  }),
                  nullptr);
        // With the bar present the list is the second child, otherwise the first.
        list = Child<CLCDCrsScrollListV>(withBar ? 1 : 0);
        ASSERT_NE(list, nullptr);
    }
    CLCDCrsScrollListV* list = nullptr;
};

TEST_F(ListTest, RowsAre18PixelsHighAnd20Apart)
{
    Build();
    EXPECT_EQ(list->CHMIPane::GetId(), static_cast<std::int16_t>(0xFF04));
    // A 100-pixel-high list with rows 20 apart shows 5 rows. Row 1 starts at 20 and is 18 high,
    // leaving a 2-pixel gap.
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 5);
    EXPECT_EQ(list->GetRowRect(1), (SRect16{0, 20, 100, 38}));
}

TEST_F(ListTest, AnEmptyListCannotTakeTheCursorUntilItHasItems)
{
    Build();
    // The list can take the cursor only while its count is above zero, and loses it again when the
    // count returns to 0.
    EXPECT_FALSE(list->IsEnabled());
    list->GetScrollList().SetCount(3);
    EXPECT_TRUE(list->IsEnabled());
    list->GetScrollList().SetCount(0);
    EXPECT_FALSE(list->IsEnabled());
}

TEST_F(ListTest, TheSelectedRowShowsWhetherTheListHasTheFocus)
{
    Build();
    list->GetScrollList().SetCount(3);
    (void)list->GetScrollList().Select(1);
    window->SetFocus(nullptr);
    list->Draw();
    // Row 1 spans y 20..37. Its fill colour is 37 without the focus and 36 with it, while row 0
    // stays 0.
    EXPECT_TRUE(At(50, 21, 37)); // selected, no focus
    EXPECT_TRUE(At(50, 1, 0));   // a plain row
    EXPECT_FALSE(At(50, 18, 37)); // the gap after a row is not painted with it
    window->SetFocus(list);
    list->Draw();
    EXPECT_TRUE(At(50, 21, 36)); // selected with the focus
}

TEST_F(ListTest, TheListBindsTheBarOfItsIdUnlessTheIdIsNone)
{
    Build();
    auto* bar = Child<CLCDPaneScrollBarVwF>(0);
    ASSERT_NE(bar, nullptr);
    // The list finds the bar by its id at build time and binds its scroll list to it.
    EXPECT_EQ(bar->GetList(), &list->GetScrollList());
    list->GetScrollList().SetCount(20);
    (void)list->GetScrollList().SetFirst(15);
    EXPECT_EQ(bar->GetRecord().first, 15);
    // After 20 items with the first visible row at 15, the bar records 15 and places its thumb at
    // 96 - 15 = 81.
    EXPECT_EQ(bar->GetThumbPos(), 96 - 15);
}

TEST_F(ListTest, KeysAndStepsMoveTheSelection)
{
    // Without a bar the list is the window's only child.
    Build(false);
    list->GetScrollList().SetCount(4);
    window->SetFocus(list);
    CHMICursor& cursor = *list;
    EXPECT_TRUE(cursor.OnKeyDown(test::kKeyDown));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 1);
    // A negative value step moves the selection down the list: 1 plus 2 gives 3.
    EXPECT_TRUE(cursor.StepValue(-2, 0)); // a step down the value selects further down
    EXPECT_EQ(list->GetScrollList().GetSelected(), 3);
    EXPECT_TRUE(cursor.StepValue(5, 0));
    // A step of 5 from 3 would pass row 0, so the selection stops there.
    EXPECT_EQ(list->GetScrollList().GetSelected(), 0); // stops at the end
    // Up from row 0 fails, because there is no row above and no other cursor to move to.
    EXPECT_FALSE(cursor.OnKeyDown(test::kKeyUp));      // at the top, and no neighbour to move to
}

TEST_F(WidgetTest, AHorizontalListLinesItsRowsUpAndStepsSideways)
{
    ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                  b.Add<CLCDPaneScrollListH>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{18});
              }),
              nullptr);
    auto* list = Child<CLCDPaneScrollListH>(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetId(), static_cast<std::int16_t>(0xFF05));
    EXPECT_EQ(list->GetScrollList().GetVisibleRows(), 5);
    // Rows run sideways: 100 pixels across at 20 apart gives 5 rows, and row 2 spans x 40..57.
    // Point x 45 falls in it.
    EXPECT_EQ(list->GetRowRect(2), (SRect16{40, 0, 58, 18}));
    EXPECT_EQ(list->RowAtPoint({45, 5}), 2);
    list->GetScrollList().SetCount(8);
    EXPECT_TRUE(list->HandleKey(test::kKeyRight));
    // The horizontal list handles the right key but not the down key, so only the first key moves
    // the selection, to 1.
    EXPECT_FALSE(list->HandleKey(test::kKeyDown));
    EXPECT_EQ(list->GetScrollList().GetSelected(), 1);
}

// ---- data trees -------------------------------------------------------------------------------

std::unique_ptr<CDataTree> Tree(const char* name, std::initializer_list<const char*> children)
{
    // The returned tree owns its children through the unique_ptr handed to AddChild.
    auto tree = std::make_unique<CDataTree>(name);
    for (const char* child : children) {
        (void)tree->AddChild(std::make_unique<CDataTree>(child));
    }
    return tree;
}

class DTreeTest : public WidgetTest {
protected:
    void Build()
    {
        ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                      b.Add<CLCDCrsScrollDTree>(std::int16_t{0}, std::int16_t{0}, std::int16_t{100}, std::int16_t{100})
                          .Add<CLCDCrsScrollDTree>(std::int16_t{120}, std::int16_t{0}, std::int16_t{100},
                                                   std::int16_t{100});
                  }),
                  nullptr);
        // The two lists lie side by side. The slave is tied to the master only in tests that
        // attach it.
        master = Child<CLCDCrsScrollDTree>(0);
        slave = Child<CLCDCrsScrollDTree>(1);
        ASSERT_NE(slave, nullptr);
    }
    CLCDCrsScrollDTree* master = nullptr;
    CLCDCrsScrollDTree* slave = nullptr;
};

TEST_F(DTreeTest, ATreeWithoutElementsShowsEmptyRowsOnly)
{
    Build();
    auto empty = Tree("EMPTY", {});
    master->SetTree(empty.get());
    EXPECT_EQ(master->GetScrollList().GetCount(), 0);
    // An empty tree gives count 0 and no selection (-1), so the list cannot take the cursor.
    EXPECT_EQ(master->GetScrollList().GetSelected(), -1);
    EXPECT_FALSE(master->IsEnabled());
}

TEST_F(DTreeTest, AChainedListShowsTheChildrenOfTheMastersSelection)
{
    Build();
    auto root = Tree("ROOT", {"A", "B"});
    (void)root->GetChild(0)->AddChild(std::make_unique<CDataTree>("A1"));
    (void)root->GetChild(1)->AddChild(std::make_unique<CDataTree>("B1"));
    (void)root->GetChild(1)->AddChild(std::make_unique<CDataTree>("B2"));
    // The listener is attached before SetTree, so the slave already sees the master's first
    // selection, row 0.
    slave->GetMasterListener().Attach(&master->GetScrollList());
    master->SetTree(root.get());
    EXPECT_TRUE(master->IsEnabled());
    EXPECT_EQ(slave->GetTree(), root->GetChild(0));
    // The slave shows the selected element's children: A has one child, and after selecting row 1,
    // B has two.
    EXPECT_EQ(slave->GetScrollList().GetCount(), 1);
    (void)master->GetScrollList().Select(1);
    EXPECT_EQ(slave->GetTree(), root->GetChild(1));
    EXPECT_EQ(slave->GetScrollList().GetCount(), 2);
}

TEST_F(DTreeTest, ABurstOfChangesRedrawsOnce200MsLater)
{
    Build();
    auto root = Tree("ROOT", {"A", "B", "C"});
    master->SetTree(root.get());
    // Lets the draws pending from opening and SetTree finish, so the rows start plain.
    Ticks(25); // the window and the list have drawn
    ASSERT_TRUE(At(50, 41, 0)); // row 2 plain
    (void)master->GetScrollList().Select(1);
    // A selection change does not redraw at once, so row 1 is still plain.
    EXPECT_TRUE(At(50, 21, 0)) << "after select 1";
    (void)master->GetScrollList().Select(2);
    EXPECT_TRUE(At(50, 41, 0)); // not drawn yet
    // Row 2 gets its highlight only when 20 ticks have passed since the last Select: 19 is not
    // enough, and the 20th draws it.
    Ticks(19);
    EXPECT_TRUE(At(50, 41, 0));
    Ticks(1);
    EXPECT_FALSE(At(50, 41, 0)); // drawn selected after 20 ticks
}

TEST_F(DTreeTest, RowsShowTheElementNamesInTheRowPens)
{
    Build();
    auto root = Tree("ROOT", {"MMMM", "MMMM"});
    master->SetTree(root.get()); // row 0 selected
    window->SetFocus(nullptr);
    master->Draw();
    // Counts the pixels of a colour in the text area of a row.
    const auto count = [&](int row, int colour) {
        int n = 0;
        // Scans the text area of a row, x 9..59 and y 4..17 below the row's top, which lies at 20
        // times the row number.
        for (int y = 20 * row + 4; y < 20 * row + 18; ++y) {
            for (int x = 9; x < 60; ++x) {
                n += At(x, y, colour) ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(count(1, 15), 0);  // a plain row: pen 15
    // The selected row draws its text on fill 37, so it has no pixels of the plain pen colour 15.
    EXPECT_EQ(count(0, 15), 0);  // the selected row: pen 0 on 37
    EXPECT_GT(count(0, 37), 0);
    EXPECT_TRUE(At(2, 2, 37));
}

// ---- tab memorizers ---------------------------------------------------------------------------

TEST_F(WidgetTest, TabMemorizersOpenTheirEntries)
{
    CHMILayoutBuilder b;
    // A popup window layout that the memorizers open as their tab entries.
    b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, std::int16_t{100}, "TAB", kNoScript)
        .End();
    CHMILayout tab(b.Take());
    // The window memorizer has its only layout in slot 0, and the screen memorizer below has it in
    // slot 1.
    const CUITabWindowMemorizer windows({&tab, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    // -1 succeeds here, where slot 0 is filled, and opens one window in the group.
    EXPECT_TRUE(windows.OpenTab(-1, nullptr));
    EXPECT_EQ(Group().CountWindows(), 1);
    // Slot 1 is empty, and 8 is outside the eight slots 0..7, so both calls fail.
    EXPECT_FALSE(windows.OpenTab(1, nullptr)); // empty
    EXPECT_FALSE(windows.OpenTab(8, nullptr)); // above 7

    const CLCDTabScreenMemorizer screens({nullptr, &tab, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    // -1 fails for the screen memorizer, whose slot 0 is empty, while its filled slot 1 opens.
    EXPECT_FALSE(screens.OpenTab(-1));
    EXPECT_TRUE(screens.OpenTab(1));
}

} // namespace
