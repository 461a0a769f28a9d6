/*
 * Exercises the patchbay matrix: a row list of 32, a column list of 40 of which 16 lead somewhere,
 * and a frame holding either 12 row lines or 21 column lines. Each line is bound to the patch
 * parameter of the row or column it shows. A cell's state comes from the store's patch value, the
 * two lists' selections (the cursor) and the count of available columns. The frame's Execute runs
 * at the cursor after a click or Enter. The fixture installs a recording store with every patch at
 * -1 and a key manager whose shift the test sets, and it restores the defaults afterwards.
 */
#include "console/screens/matrix/MatrixGrid.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIWindow.h"
#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/stage/StageTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace matrix_grid;
using S = std::int16_t;

// The patch address of a row or column puts the index in bits 16 and up over a fixed base.
constexpr prm::Address PatchOf(int row) { return 0x03000000u | static_cast<prm::Address>(row) << 16; }

// 32 rows.
class CTestRows : public CLCDPaneMatrixScrollListV {
public:
    using CLCDPaneMatrixScrollListV::CLCDPaneMatrixScrollListV;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestRows>(stream, parent); }
    void ReadProperties(CHMIPaneStream& stream) override
    {
        // The count is in place before the base class reads the stream.
        GetScrollList().SetCount(32);
        CLCDPaneMatrixScrollListV::ReadProperties(stream);
    }
};

// Columns as the test sets them; 40 columns, all selectable, 16 lead somewhere at the start.
class CTestColumns : public CLCDPaneMatrixScrollListH {
public:
    using CLCDPaneMatrixScrollListH::CLCDPaneMatrixScrollListH;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestColumns>(stream, parent);
    }
    // The arguments, as the click-limit test uses them, are the count, the selectable count, then
    // how many lead somewhere.
    void InitColumns() override { SetColumns(40, 40, 16); }
};

// A row of 21 cells bound to the patch of its row.
class CTestLine : public CLCDPaneMatrixLineInput {
public:
    CTestLine(CDataStream& stream, CHMIPane* parent) : CLCDPaneMatrixLineInput(stream, parent, 21) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestLine>(stream, parent); }
    // Binds to the row shown: the line's own index plus the first visible position, so scrolling
    // moves the binding.
    void OnInit() override { (void)BindAddress(PatchOf(GetLineIndex() + OwnPosition().first)); }
};

// A column of 12 cells bound to the patch of its column.
class CTestColumnLine : public CLCDPaneMatrixLineOutput {
public:
    CTestColumnLine(CDataStream& stream, CHMIPane* parent) : CLCDPaneMatrixLineOutput(stream, parent, 12) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestColumnLine>(stream, parent);
    }
    void OnInit() override { (void)BindAddress(PatchOf(GetLineIndex() + OwnPosition().first)); }
};

struct SCell {
    int row;
    int column;
};
// Holds the cursor of each Execute call; the fixture's constructor clears it.
std::vector<SCell> g_executed;

class CTestFrame : public CLCDCrsMatrixFrame {
public:
    using CLCDCrsMatrixFrame::CLCDCrsMatrixFrame;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestFrame>(stream, parent); }
    bool Execute() override
    {
        // Reads the cursor from both lists' selections at the moment of the call.
        g_executed.push_back({GetMatrixPosition(*this, kRowListId).selected,
                              GetMatrixPosition(*this, kColumnListId).selected});
        return true;
    }
};

class CShiftKeys : public test::CTestKeyManager {
public:
    bool IsHostShiftDown() override { return shift; }
    bool shift = false;
};

class MatrixGridTest : public test::CLCDWidgetTest {
protected:
    MatrixGridTest()
    {
        g_executed.clear();
        SetCurrentPrmRW(&scene);
        SetCurrentKeyManager(&shiftKeys);
        // Column lines reach index 39, so 40 patch values are written, and -1 leaves every one
        // unpatched.
        for (int row = 0; row < 40; ++row) scene.Put(PatchOf(row), -1);
    }
    ~MatrixGridTest() override
    {
        // Puts back the base fixture's own key manager before shiftKeys is destroyed.
        SetCurrentKeyManager(&keys);
        SetCurrentPrmRW(nullptr);
    }

    // The patchbay's arrangement: lists before lines, rows down the side.
    void OpenRows()
    {
        ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                      // The cell geometry follows from this layout: lines start at x 150 and y 40
                      // in the frame, 25 pixels apart across and 20 down, and each cell is 23 x
                      // 18.
                      b.Add<CTestFrame>(S{12}, S{72}, S{676}, S{281}).Children();
                      b.Add<CTestColumns>(S{150}, S{21}, S{523}, S{17});
                      b.Add<CTestRows>(S{28}, S{40}, S{120}, S{238});
                      for (int i = 0; i < 12; ++i) {
                          b.Add<CTestLine>(S{150}, static_cast<S>(40 + 20 * i), S{523}, S{18}, static_cast<std::int8_t>(i));
                      }
                      b.End();
                  }),
                  nullptr);
        // One tick runs after opening, before any test reads the lines.
        Ticks(1);
    }
    void OpenColumns()
    {
        ASSERT_NE(Open([](CHMILayoutBuilder& b) {
                      b.Add<CTestFrame>(S{12}, S{72}, S{676}, S{281}).Children();
                      b.Add<CTestColumns>(S{150}, S{21}, S{523}, S{17});
                      b.Add<CTestRows>(S{28}, S{40}, S{120}, S{238});
                      for (int i = 0; i < 21; ++i) {
                          b.Add<CTestColumnLine>(static_cast<S>(150 + 25 * i), S{40}, S{23}, S{238},
                                                 static_cast<std::int8_t>(i));
                      }
                      b.End();
                  }),
                  nullptr);
        Ticks(1);
    }
    template <class T>
    T* Pane(std::int16_t id)
    {
        // Returns null when no pane has the id or the pane is of another type.
        return dynamic_cast<T*>(window->FindById(id));
    }
    CLCDPaneMatrixLine* Line(int n) { return Pane<CLCDPaneMatrixLine>(LineId(n)); }
    CTestRows* Rows() { return Pane<CTestRows>(kRowListId); }
    CTestColumns* Columns() { return Pane<CTestColumns>(kColumnListId); }
    CTestFrame* Frame() { return Pane<CTestFrame>(kFrameId); }
    void Focus() { static_cast<CHMICrsGroup*>(window)->SetFocus(Frame()); }
    // A press at a point of a line.
    void Click(int line, SPoint16 local) { (void)Line(line)->ButtonDown(0, local); }

    CShiftKeys shiftKeys;
    test::CRecordingStore scene;
};

TEST_F(MatrixGridTest, RowLinesHaveIdsAndFollowTheirRowsPatch)
{
    OpenRows();
    for (int n = 0; n < 12; ++n) {
        ASSERT_NE(Line(n), nullptr) << n;
        // Line ids run up from 0xFF0E in row order.
        EXPECT_EQ(Line(n)->GetId(), static_cast<std::int16_t>(0xFF0E + n));
        EXPECT_EQ(Line(n)->GetCellCount(), 21);
    }
    // Row 1 patched to column 3, row 2 to column 18 (beyond the 16 available).
    scene.Put(PatchOf(1), 3);
    scene.Put(PatchOf(2), 18);
    // The store change is signalled by hand, so each line rereads its own patch.
    Line(1)->OnValueChanged();
    Line(2)->OnValueChanged();
    struct SCase {
        int line;
        int cell;
        int state;
    };
    constexpr SCase kCases[] = {
        {0, 0, kOnCursor},  {0, 5, kOnCursor},  {0, 20, kOnCursor},     // the cursor's row
        {1, 0, kOnCursor},  {1, 3, kAssigned},  {1, 4, kAvailable},     // the cursor's column is 0
        {1, 15, kAvailable}, {1, 16, kEmpty},   {2, 18, kAssignedUnavailable},
        {2, 17, kEmpty},    {3, 3, kAvailable},
    };
    for (const SCase& c : kCases) {
        EXPECT_EQ(Line(c.line)->GetCellState(c.cell), c.state) << c.line << " " << c.cell;
    }
    // The cells are drawn in their state colours: the cursor's row in 8, an
    // available cell in 32, an unavailable one in 6, a mark over it.
    Ticks(2);
    const SPoint16 frameAt{static_cast<std::int16_t>(kWindowAt.x + 12), static_cast<std::int16_t>(kWindowAt.y + 72)};
    auto cellPixel = [&](int line, int cell, int dx, int dy, int colour) {
        // A cell's pixel is the frame origin plus 25 per cell across and 20 per line down.
        return PixelIs(frameAt.x + 150 + 25 * cell + dx, frameAt.y + 40 + 20 * line + dy, colour);
    };
    EXPECT_TRUE(cellPixel(0, 5, 1, 1, 8));
    EXPECT_TRUE(cellPixel(1, 4, 1, 1, 32));
    EXPECT_TRUE(cellPixel(1, 17, 1, 1, 6));
    EXPECT_TRUE(cellPixel(1, 3, 1, 1, 32));
    // Offset (9, 9) falls in the cell's middle, where only the assigned cell carries the mark.
    EXPECT_TRUE(cellPixel(1, 3, 9, 9, 0)); // the mark's dark centre
    EXPECT_FALSE(cellPixel(1, 4, 9, 9, 0));
}

TEST_F(MatrixGridTest, AValueChangeRedrawsOnlyTheCellsThatChanged)
{
    OpenRows();
    Ticks(2);
    const SPoint16 frameAt{static_cast<std::int16_t>(kWindowAt.x + 12), static_cast<std::int16_t>(kWindowAt.y + 72)};
    // Paint over two cells of line 4 behind the grid's back: only the
    // changed cell is drawn again.
    auto paint = [&](int cell) {
        // Draws straight on the line's port, so the grid's own recorded state stays as it was.
        Line(4)->DrawOnOwnPort([cell](CHMIGraphPort& port) {
            (void)port.SetBackColor(13);
            port.EraseRectXY(25 * cell, 0, 25 * cell + 23, 18);
        });
    };
    paint(6);
    paint(9);
    scene.Put(PatchOf(4), 6);
    Line(4)->OnValueChanged();
    EXPECT_EQ(Line(4)->GetDrawnState(6), kAssigned);
    // Cell 6 turned assigned and was redrawn. Cell 9 did not change, so it keeps the painted
    // colour 13.
    EXPECT_TRUE(PixelIs(frameAt.x + 150 + 25 * 6 + 1, frameAt.y + 40 + 80 + 1, 32));
    EXPECT_TRUE(PixelIs(frameAt.x + 150 + 25 * 9 + 1, frameAt.y + 40 + 80 + 1, 13));
}

TEST_F(MatrixGridTest, AClickMovesTheCursorAndActsAtOnceButNotBeyondTheLimit)
{
    OpenRows();
    Click(2, {static_cast<std::int16_t>(25 * 5 + 4), 5});
    ASSERT_EQ(g_executed.size(), 1U);
    EXPECT_EQ(g_executed[0].row, 2);
    EXPECT_EQ(g_executed[0].column, 5);
    EXPECT_EQ(Line(2)->GetCellState(0), kOnCursor);
    EXPECT_EQ(Line(0)->GetCellState(0), kAvailable); // row 0 and column 0 are no longer the cursor's
    EXPECT_EQ(Line(0)->GetCellState(5), kOnCursor);
    // The cursor cell: 23 x 18 at (150 + 25 col, 40 + 20 row) in the frame.
    const SRect16 cursor = Frame()->GetCursorRect();
    // The cursor rectangle is the cell grown by two pixels on each side: left is 150 + 125 - 2 and
    // width is 23 + 4.
    EXPECT_EQ(cursor.left + 2, 150 + 25 * 5);
    EXPECT_EQ(cursor.top + 2, 38 + 20 * 2 + 2);
    EXPECT_EQ(cursor.Width() - 4, 23);
    EXPECT_EQ(cursor.Height() - 4, 18);
    // Only 10 selectable columns: a click on column 15 moves neither list and does nothing.
    Columns()->SetColumns(22, 10, 22);
    g_executed.clear();
    Click(3, {static_cast<std::int16_t>(25 * 15 + 4), 5});
    EXPECT_TRUE(g_executed.empty());
    EXPECT_EQ(Rows()->GetScrollList().GetSelected(), 2);
    EXPECT_LT(Columns()->GetScrollList().GetSelected(), 10);
}

TEST_F(MatrixGridTest, TheCursorSitsOnTheFirstCellAtTheStart)
{
    OpenRows();
    Focus();
    const SRect16 cursor = Frame()->GetCursorRect();
    EXPECT_EQ(cursor.left + 2, 150);
    EXPECT_EQ(cursor.top + 2, 40);
    const SRect16 window = Frame()->GetRect();
    // The frame's rectangle is one cell's size, not the 676 x 281 it was added with.
    EXPECT_EQ(window.Width(), 23);
    EXPECT_EQ(window.Height(), 18);
}

TEST_F(MatrixGridTest, ListsTakeKeysOnlyWhileTheFrameHasTheFocusAndShiftTakesLongSteps)
{
    OpenRows();
    // With the frame out of focus, the row list refuses the key and keeps row 0.
    static_cast<CHMICrsGroup*>(window)->SetFocus(nullptr);
    EXPECT_FALSE(Rows()->OnKeyDown(test::kKeyDown));
    EXPECT_EQ(Rows()->GetScrollList().GetSelected(), 0);
    Focus();
    EXPECT_TRUE(Rows()->OnKeyDown(test::kKeyDown));
    EXPECT_EQ(Rows()->GetScrollList().GetSelected(), 1);
    // Right belongs to the column list, so the row list passes it on.
    EXPECT_FALSE(Rows()->OnKeyDown(test::kKeyRight)); // the column list's key
    shiftKeys.shift = true;
    EXPECT_TRUE(Rows()->OnKeyDown(test::kKeyDown));
    // Shift makes longer steps: the rows go from 1 to 7, and the columns then go to 8. Without
    // shift the columns step by one, to 9.
    EXPECT_EQ(Rows()->GetScrollList().GetSelected(), 7);
    EXPECT_TRUE(Columns()->OnKeyDown(test::kKeyRight));
    EXPECT_EQ(Columns()->GetScrollList().GetSelected(), 8);
    shiftKeys.shift = false;
    EXPECT_TRUE(Columns()->OnKeyDown(test::kKeyRight));
    EXPECT_EQ(Columns()->GetScrollList().GetSelected(), 9);
}

TEST_F(MatrixGridTest, TheFrameLeavesTheGridAtItsEdgesAndActsOnEnter)
{
    OpenRows();
    Focus();
    (void)Columns()->GetScrollList().Select(3);
    Columns()->GetScrollList().Update();
    // Row 0, column 3: up leaves the grid, left is the column list's step.
    EXPECT_FALSE(Frame()->OnKeyDown(kKeyLeft));
    EXPECT_TRUE(Columns()->OnKeyDown(test::kKeyLeft));
    EXPECT_EQ(Columns()->GetScrollList().GetSelected(), 2);
    EXPECT_TRUE(Frame()->OnKeyDown(kEnterKey));
    ASSERT_EQ(g_executed.size(), 1U);
    EXPECT_EQ(g_executed[0].column, 2);
    // An unknown key is refused.
    EXPECT_FALSE(Frame()->OnKeyDown(12345));
}

TEST_F(MatrixGridTest, ColumnLinesMarkTheirSourceRowAlsoWhereTheyLeadNowhere)
{
    // In this layout line n is column n, and cell r is row r.
    OpenColumns();
    // Column 17 (beyond the 16 available) carries row 4; column 2 row 5.
    scene.Put(PatchOf(17), 4);
    scene.Put(PatchOf(2), 5);
    Line(17)->OnValueChanged();
    Line(2)->OnValueChanged();
    // Column 17 is past the 16 available, so its source row shows assigned but unavailable and its
    // other cells stay empty.
    EXPECT_EQ(Line(17)->GetCellState(4), kAssignedUnavailable);
    EXPECT_EQ(Line(17)->GetCellState(5), kEmpty);
    EXPECT_EQ(Line(2)->GetCellState(5), kAssigned);
    EXPECT_EQ(Line(2)->GetCellState(6), kAvailable);
    EXPECT_EQ(Line(0)->GetCellState(6), kOnCursor); // the cursor's column
    EXPECT_EQ(Line(2)->GetCellState(0), kOnCursor); // the cursor's row
    // A click selects the line's column and the row under the point.
    Click(2, {5, static_cast<std::int16_t>(20 * 7 + 3)});
    ASSERT_EQ(g_executed.size(), 1U);
    EXPECT_EQ(g_executed[0].row, 7);
    EXPECT_EQ(g_executed[0].column, 2);
}

} // namespace

namespace {

TEST_F(MatrixGridTest, ScrollingTheRowsRebindsTheLinesToTheRowsShown)
{
    OpenRows();
    scene.Put(PatchOf(20), 7);
    (void)Rows()->GetScrollList().Select(20); // scrolls row 20 into view
    Rows()->GetScrollList().Update();
    const std::int32_t first = Rows()->GetScrollList().GetFirst();
    ASSERT_GT(first, 0);
    // This is the line now showing row 20.
    const int line = 20 - first;
    EXPECT_EQ(Line(line)->GetAddress(), PatchOf(20));
    // Row 20 is the cursor's row and is patched to column 7, so that cell is both assigned and on
    // the cursor.
    EXPECT_EQ(Line(line)->GetCellState(7), kAssignedOnCursor);
    EXPECT_EQ(Line(0)->GetAddress(), PatchOf(first));
}

} // namespace
