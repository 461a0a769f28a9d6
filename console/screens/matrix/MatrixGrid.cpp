/*
 * Draws and drives a routing matrix made of two heading lists, line panes of cells and a cursor
 * frame. The row list scrolls vertically and the column list horizontally; all panes find them and
 * the frame by id under the shared root. Each line computes a state per cell from both lists'
 * first, selected and available items and its own value, and repaints only the cells whose state
 * changed. The frame draws the grid and places the cursor rectangle on the selected cell. The
 * lists take keys only while the frame holds focus, and the frame moves focus away only at the
 * edges.
 */
#include "console/screens/matrix/MatrixGrid.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPaneScrollList.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFramePicture.h"

#include <algorithm>
#include <array>
#include <string>

using namespace matrix_grid;

namespace {

// Indexed by cell state; CellColor returns entry 0 for any state outside 0 to 5.
constexpr std::array<std::uint8_t, 6> kCellColors{kLCDColorMatrixCellUnavailable, kLCDColorMatrixCell,
    kLCDColorSelectedBack, kLCDColorMatrixCell, kLCDColorSelectedBack, kLCDColorMatrixCellUnavailable};

// Our marks: a filled dark disc with a light ring, drawn clear outside.
template <int N>
constexpr auto MarkPicture()
{
    // Doubled coordinates keep the centre on whole numbers for even sizes too. For N 13: dx = 2x -
    // 12 and r = 12, so pixel (0, 6) gives d2 144, on the ring since it is above 81; pixel (0, 0)
    // gives 288 and stays clear.
    return lcd_picture::MakePicture<N, N>(false, [](int x, int y) {
        const int dx = 2 * x - (N - 1);
        const int dy = 2 * y - (N - 1);
        const int d2 = dx * dx + dy * dy;
        const int r = N - 1;
        if (d2 > r * r) return lcd_picture::kClear;
        return d2 > (r - 3) * (r - 3) ? kLCDColorLightEdge : kLCDColorLine;
    });
}
// The row and column marks are the same picture, kept as separate images.
constexpr auto kRowMark = MarkPicture<13>();
constexpr auto kColumnMark = MarkPicture<13>();
constexpr auto kBaseMark = MarkPicture<16>();
constexpr SHMIPackedImage kRowMarkImage{kRowMark};
constexpr SHMIPackedImage kColumnMarkImage{kColumnMark};
constexpr SHMIPackedImage kBaseMarkImage{kBaseMark};

void DrawMarkAt(CHMIGraphPort& port, const SHMIPackedImage& image, int x, int y)
{
    // The image is drawn at the pen position, so the move must come first.
    port.MoveTo(x, y);
    port.DrawImage(image.bytes.data());
}

void PaintHeading(CHMIGraphPort& port, const SRect16& rect, bool selected)
{
    (void)port.SetBackColor(selected ? kLCDColorSelectedBack : kLCDColorHeadingBack);
    (void)port.SetPenColor(selected ? kLCDColorTextOnLight : kLCDColorText);
    // Fills the heading rectangle with the back colour just set; the pen colour is left for the
    // text drawn after.
    port.EraseRect(rect);
}

// The list step of a cursor key: its own two keys only, scaled while the
// desktop's Shift is held.
std::int32_t ListStep(int direction, int minus, int plus, int shiftStep)
{
    // Any key other than the two given gives 0; with Shift held, a step of 1 or -1 becomes
    // shiftStep or -shiftStep.
    int step = 0;
    if (direction == minus) step = -1;
    if (direction == plus) step = 1;
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (step != 0 && keys != nullptr && keys->IsHostShiftDown()) step *= shiftStep;
    return step;
}

void KeepPlace(CHMIScrollList& list, SHMIScrollMemory* saved)
{
    // Without saved memory the list keeps its own scroll memory.
    if (saved != nullptr) list.SetScrollMemory(saved);
}

} // namespace

int matrix_grid::CellColor(int state) noexcept
{
    return state >= 0 && state < static_cast<int>(kCellColors.size()) ? kCellColors[static_cast<std::size_t>(state)]
                                                                        : kCellColors[0];
}

const SHMIPackedImage& MatrixRowMarkImage() noexcept { return kRowMarkImage; }
const SHMIPackedImage& MatrixColumnMarkImage() noexcept { return kColumnMarkImage; }
const SHMIPackedImage& MatrixBaseMarkImage() noexcept { return kBaseMarkImage; }

// True only when the frame found by kFrameId has a cursor and that cursor is its group's focused
// one; a missing root, frame, cursor or group gives false.
bool IsMatrixFrameFocused(CHMIPane& pane)
{
    CHMIPane* frame = pane.GetRoot() != nullptr ? pane.GetRoot()->FindById(kFrameId) : nullptr;
    CHMICursor* cursor = frame != nullptr ? frame->GetCursor() : nullptr;
    return cursor != nullptr && cursor->GetGroup() != nullptr && cursor->GetGroup()->GetFocused() == cursor;
}

// Returns a default position when the id does not name a scroll list. Only the horizontal column
// list reports a separate available count; any other list counts all its items as available.
SMatrixPosition GetMatrixPosition(CHMIPane& anyPane, std::int16_t listId)
{
    SMatrixPosition position;
    CHMIPane* root = anyPane.GetRoot();
    auto* list = root != nullptr ? dynamic_cast<CHMIPaneScrollList*>(root->FindById(listId)) : nullptr;
    if (list == nullptr) return position;
    SHMIScrollRecord record;
    list->GetScrollList().FillScrollRecord(record);
    position.first = record.first;
    position.selected = record.selected;
    position.visible = record.visible;
    position.count = record.count;
    const auto* columns = dynamic_cast<CLCDPaneMatrixScrollListH*>(list);
    position.available = columns != nullptr ? columns->GetAvailableCount() : record.count;
    return position;
}

// === lists =====================================================================================

CLCDPaneMatrixScrollListV::CLCDPaneMatrixScrollListV(CDataStream& stream, CHMIPane* parent, SHMIScrollMemory* saved)
    : CLCDPaneScrollListV(stream, parent), m_saved(saved)
{
    SetScrollBarId(kVBarId);
}

void CLCDPaneMatrixScrollListV::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneScrollListV::ReadProperties(stream);
    // The base read comes first so the list exists before its saved place is put back and its rows
    // refreshed.
    KeepPlace(GetScrollList(), m_saved);
    RefreshRows();
}

void CLCDPaneMatrixScrollListV::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    PaintHeading(port, rect, row == GetScrollList().GetSelected());
    // Leaves the pen at (2, 4) inside the row, where the row's text is drawn next.
    port.MoveTo(rect.left + 2, rect.top + 4);
}

void CLCDPaneMatrixScrollListV::OnUpdate()
{
    // Rows are refreshed before the base update so it works on the current rows.
    RefreshRows();
    CLCDPaneScrollListV::OnUpdate();
}

bool CLCDPaneMatrixScrollListV::HandleKey(std::int32_t key)
{
    // The && means the base class never sees a key while the frame is not focused.
    return IsMatrixFrameFocused(*this) && CLCDPaneScrollListV::HandleKey(key);
}

std::int32_t CLCDPaneMatrixScrollListV::KeyToStep(int direction)
{
    return ListStep(direction, CHMICursor::kUp, CHMICursor::kDown, kRowShiftStep);
}

CLCDPaneMatrixScrollListH::CLCDPaneMatrixScrollListH(CDataStream& stream, CHMIPane* parent, SHMIScrollMemory* saved)
    : CLCDPaneScrollListH(stream, parent), m_saved(saved)
{
    // The headings stand over the cells: 23-pixel columns 25 apart.
    SetRowPitch(kColumnPitch, kColumnPitch - kCellWidth);
    SetScrollBarId(kHBarId);
}

void CLCDPaneMatrixScrollListH::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneScrollListH::ReadProperties(stream);
    // Columns are set up before the saved place is put back.
    InitColumns();
    KeepPlace(GetScrollList(), m_saved);
}

void CLCDPaneMatrixScrollListH::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    PaintHeading(port, rect, row == GetScrollList().GetSelected());
    // The pen goes to the horizontal centre because DrawItem draws the number centred.
    port.MoveTo((rect.left + rect.right) / 2, rect.top + 3);
}

void CLCDPaneMatrixScrollListH::DrawItem(CHMIGraphPort& port, std::int32_t row)
{
    if (const SLCDFonts* fonts = GetLCDFonts()) port.SetFont(fonts->font14pl);
    // Headings count from 1, so item 0 shows "1".
    port.DrawStringCentered(std::to_string(row + 1).c_str());
}

bool CLCDPaneMatrixScrollListH::HandleKey(std::int32_t key)
{
    return IsMatrixFrameFocused(*this) && CLCDPaneScrollListH::HandleKey(key);
}

std::int32_t CLCDPaneMatrixScrollListH::KeyToStep(int direction)
{
    return ListStep(direction, CHMICursor::kLeft, CHMICursor::kRight, kColumnShiftStep);
}

// Sets the count, pulls first back so the last page stays full (count 10 with 8 visible gives
// lastFirst 2, so a first of 5 becomes 2), and moves an unselectable selection by
// limit-1-selected, e.g. from 9 by -4 to 5 with limit 6.
void CLCDPaneMatrixScrollListH::SetColumns(std::int32_t count, std::int32_t limit, std::int32_t available)
{
    m_limit = limit;
    m_available = available;
    CHMIScrollList& list = GetScrollList();
    list.SetCount(count);
    const std::int32_t lastFirst = std::max(0, count - list.GetVisibleRows());
    if (list.GetFirst() > lastFirst) (void)list.SetFirst(lastFirst);
    const std::int32_t selected = list.GetSelected();
    if (selected >= 0 && !IsSelectable(selected)) {
        (void)list.SelectNext(std::max(0, limit - 1) - selected);
    }
    // The list update and the redraw request follow every change of columns.
    list.Update(true);
    RequestRedraw();
}

// === lines =====================================================================================

CLCDPaneMatrixLine::CLCDPaneMatrixLine(CDataStream& stream, CHMIPane* parent, int cells, bool rowKind)
    : CHMIPaneRect(stream, parent), CHMIMouseCommander(this), CPrmListener(static_cast<CHMIPane*>(this)),
      m_rowKind(rowKind), m_drawn(static_cast<std::size_t>(cells), kEmpty),
      m_computed(static_cast<std::size_t>(cells), kEmpty)
{
    // Both state arrays start out all kEmpty and equal, so nothing repaints until a computed state
    // differs; the line index read here also gives the pane's id.
    m_line = HMIReadS8(stream);
    SetId(LineId(m_line));
}

CLCDPaneMatrixLine::~CLCDPaneMatrixLine() = default;

void CLCDPaneMatrixLine::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height, std::int8_t line)
{
    // The line byte follows the rectangle record, the order the constructor reads.
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.S8(line);
}

void CLCDCrsMatrixFrame::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height)
{
    CHMIPaneFrameScript::WriteRecord(builder, x, y, width, height, nullptr);
}

void CLCDPaneMatrixLine::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    (void)m_own.AttachToPane(GetRoot(), m_rowKind ? kRowListId : kColumnListId);
    (void)m_cross.AttachToPane(GetRoot(), m_rowKind ? kColumnListId : kRowListId);
    OnInit();
    ComputeCellStates();
}

SMatrixPosition CLCDPaneMatrixLine::OwnPosition() { return GetMatrixPosition(*this, m_rowKind ? kRowListId : kColumnListId); }
SMatrixPosition CLCDPaneMatrixLine::CrossPosition() { return GetMatrixPosition(*this, m_rowKind ? kColumnListId : kRowListId); }

std::int32_t CLCDPaneMatrixLine::AssignedOffset(const SMatrixPosition& cross)
{
    // Maps the line's value to a visible cell: value 12 with the cross list's first at 8 gives
    // cell 4; a value scrolled off matches no cell.
    return Read() - cross.first;
}

void CLCDPaneMatrixLine::DrawCell(CHMIGraphPort& port, int n)
{
    const int state = m_computed[static_cast<std::size_t>(n)];
    // The drawn state is recorded as it is painted, so RedrawChangedCells skips this cell until
    // its state changes again.
    m_drawn[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(state);
    const SRect16 cell = GetCellRect(n);
    (void)port.SetBackColor(CellColor(state));
    port.EraseRect(cell);
    if (HasMark(state)) DrawMark(port, cell);
}

void CLCDPaneMatrixLine::DrawSelf(CHMIGraphPort& port)
{
    for (int n = 0; n < GetCellCount(); ++n) DrawCell(port, n);
}

void CLCDPaneMatrixLine::RedrawChangedCells()
{
    // Nothing is drawn when every cell already shows its state.
    if (m_drawn == m_computed) return;
    DrawOnOwnPort([this](CHMIGraphPort& port) {
        for (int n = 0; n < GetCellCount(); ++n) {
            if (m_drawn[static_cast<std::size_t>(n)] != m_computed[static_cast<std::size_t>(n)]) DrawCell(port, n);
        }
    });
}

void CLCDPaneMatrixLine::OnScrolled()
{
    // Scrolling also reruns OnInit; a value change only recomputes and repaints.
    OnInit();
    ComputeCellStates();
    RedrawChangedCells();
}

void CLCDPaneMatrixLine::OnValueChanged()
{
    ComputeCellStates();
    RedrawChangedCells();
}

void CLCDPaneMatrixLine::DrawMark(CHMIGraphPort& port, const SRect16& cell)
{
    DrawMarkAt(port, kBaseMarkImage, cell.left + 4, cell.top + 1);
}

bool CLCDPaneMatrixLine::ButtonDown(int /*button*/, SPoint16 local)
{
    CHMIPane* root = GetRoot();
    // The lists and frame are looked up again on each click; if any is missing the click is not
    // taken.
    auto* own = dynamic_cast<CHMIPaneScrollList*>(root->FindById(m_rowKind ? kRowListId : kColumnListId));
    auto* cross = dynamic_cast<CHMIPaneScrollList*>(root->FindById(m_rowKind ? kColumnListId : kRowListId));
    auto* frame = dynamic_cast<CLCDCrsMatrixFrame*>(root->FindById(kFrameId));
    if (own == nullptr || cross == nullptr || frame == nullptr) return false;
    auto selectable = [](CHMIPaneScrollList& list, std::int32_t item) {
        const CHMIScrollList& scroll = list.GetScrollList();
        return item >= 0 && item < scroll.GetCount() && list.GetScrollList().MaySelect(item);
    };
    auto take = [](CHMIPaneScrollList& list, std::int32_t item) {
        CHMIScrollList& scroll = list.GetScrollList();
        (void)scroll.Select(item);
        scroll.Update();
        return scroll.GetSelected() == item;
    };
    // A cell that cannot be chosen moves neither list.
    const std::int32_t ownItem = own->GetScrollList().GetFirst() + m_line;
    const std::int32_t crossItem = cross->GetScrollList().GetFirst() + CellAtPoint(local);
    if (!selectable(*own, ownItem) || !selectable(*cross, crossItem)) return true;
    // Each list must end up selecting the item; if either does not, the frame is not run, though
    // the click is still taken.
    if (!take(*own, ownItem) || !take(*cross, crossItem)) return true;
    (void)frame->Execute();
    return true;
}

void CLCDPaneMatrixLineInput::ComputeCellStates()
{
    const SMatrixPosition columns = CrossPosition();
    const SMatrixPosition rows = OwnPosition();
    const bool haveColumns = columns.Exists();
    const std::int32_t cursorColumn = haveColumns ? columns.selected - columns.first : -1;
    const std::int32_t mark = haveColumns ? AssignedOffset(columns) : -1;
    const bool cursorLine = rows.Exists() && rows.selected - rows.first == GetLineIndex();
    // Counts visible cells still within the available columns; when first is past the available
    // count it is negative and no cell is available.
    const std::int32_t available = columns.available - columns.first;
    for (int i = 0; i < GetCellCount(); ++i) {
        int state = kEmpty;
        // The cursor wins over the other cases. The rest go, for example with first 8, count 20
        // and available 12: cell 3 (column 11) available, cell 5 (column 13) empty unless marked,
        // cell 12 (column 20) empty.
        if (cursorLine || i == cursorColumn) {
            state = i == mark ? kAssignedOnCursor : kOnCursor;
        } else if (i + columns.first >= columns.count) {
            state = kEmpty;
        } else if (i < available) {
            state = i == mark ? kAssigned : kAvailable;
        } else {
            state = i == mark ? kAssignedUnavailable : kEmpty;
        }
        SetComputedState(i, state);
    }
}

SRect16 CLCDPaneMatrixLineInput::GetCellRect(int n) const
{
    // Cell n starts at pitch times n and is kCellWidth wide, leaving the gap before the next cell.
    const auto left = static_cast<std::int16_t>(kColumnPitch * n);
    return {left, 0, static_cast<std::int16_t>(left + kCellWidth), Height()};
}

// A point in the gap after a cell maps to that cell.
int CLCDPaneMatrixLineInput::CellAtPoint(SPoint16 point) const { return point.x / kColumnPitch; }

void CLCDPaneMatrixLineInput::DrawMark(CHMIGraphPort& port, const SRect16& cell)
{
    DrawMarkAt(port, kRowMarkImage, cell.left + 3, cell.top + 3);
}

void CLCDPaneMatrixLineOutput::ComputeCellStates()
{
    const SMatrixPosition rows = CrossPosition();
    const SMatrixPosition columns = OwnPosition();
    const std::int32_t cursorRow = rows.Exists() ? rows.selected - rows.first : -1;
    // The line's absolute column index; its availability and its mark depend on this column only.
    const std::int32_t myColumn = GetLineIndex() + columns.first;
    const bool cursorLine = columns.Exists() && columns.selected == myColumn;
    // No mark is shown when either list is missing or this line lies past the last column.
    const std::int32_t mark = columns.Exists() && rows.Exists() && myColumn < columns.count ? AssignedOffset(rows) : -1;
    const bool available = columns.Exists() && myColumn < columns.available;
    for (int i = 0; i < GetCellCount(); ++i) {
        int state = kEmpty;
        if (cursorLine || i == cursorRow) {
            state = i == mark ? kAssignedOnCursor : kOnCursor;
        } else if (i == mark) {
            // Availability belongs to the whole column, so every cell of a line has the same
            // availability.
            state = available ? kAssigned : kAssignedUnavailable;
        } else {
            state = available ? kAvailable : kEmpty;
        }
        SetComputedState(i, state);
    }
}

SRect16 CLCDPaneMatrixLineOutput::GetCellRect(int n) const
{
    const auto top = static_cast<std::int16_t>(kRowPitch * n);
    return {0, top, Width(), static_cast<std::int16_t>(top + kCellHeight)};
}

int CLCDPaneMatrixLineOutput::CellAtPoint(SPoint16 point) const { return point.y / kRowPitch; }

void CLCDPaneMatrixLineOutput::DrawMark(CHMIGraphPort& port, const SRect16& cell)
{
    DrawMarkAt(port, kColumnMarkImage, cell.left + 6, cell.top + 3);
}

// === frame =====================================================================================

CLCDCrsMatrixFrame::CLCDCrsMatrixFrame(CDataStream& stream, CHMIPane* parent, const SGeometry& geometry)
    : CLCDPaneFrameBlueS(stream, parent), CLCDCursorFrame(this, nullptr), m_geometry(geometry)
{
    // The lines, lists and IsMatrixFrameFocused find the frame by this id.
    SetId(kFrameId);
}

void CLCDCrsMatrixFrame::OnBuilt()
{
    CLCDPaneFrameBlueS::OnBuilt();
    (void)m_rows.AttachToPane(GetRoot(), kRowListId);
    (void)m_columns.AttachToPane(GetRoot(), kColumnListId);
    // Placed after both lists are attached, once building is done, so the first cursor position
    // comes from their selections.
    PlaceCursor();
}

void CLCDCrsMatrixFrame::PlaceCursor()
{
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    const std::int32_t col = columns.Exists() ? columns.selected - columns.first : -1;
    const std::int32_t row = rows.Exists() ? rows.selected - rows.first : -1;
    // An empty rectangle when either list is missing or its selection is above its first item;
    // GetRect and GetFrameRect then fall back to the base frame.
    if (col < 0 || row < 0) {
        m_cursorRect = {};
        return;
    }
    // Covers the cell and the 2-pixel rules on both sides: with a column pitch of 25 and col 2,
    // left is originX + 48 and the rectangle is 27 wide.
    const auto left = static_cast<std::int16_t>(m_geometry.originX + col * m_geometry.columnPitch - 2);
    const auto top = static_cast<std::int16_t>(m_geometry.originY + row * m_geometry.rowPitch);
    m_cursorRect = {left, top, static_cast<std::int16_t>(left + m_geometry.columnPitch + 2),
                    static_cast<std::int16_t>(top + m_geometry.rowPitch + 2)};
}

void CLCDCrsMatrixFrame::OnScrolled()
{
    PlaceCursor();
    DrawHighlight();
}

void CLCDCrsMatrixFrame::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneFrameBlueS::DrawSelf(port);
    const SRect16 inner{2, 2, static_cast<std::int16_t>(Width() - 3), static_cast<std::int16_t>(Height() - 3)};
    (void)port.SetPenColor(kLCDColorLine);
    const int startX = m_geometry.originX - 2;
    // Counts only the rules that fit inside the inner area, 2 pixels in from each edge.
    const int columns = (inner.Width() - startX) / m_geometry.columnPitch;
    for (int i = 0; i < columns; ++i) {
        const int x = startX + i * m_geometry.columnPitch;
        port.FillRectXY(x, inner.top, x + 2, inner.bottom);
    }
    const int rows = (inner.Height() - m_geometry.originY) / m_geometry.rowPitch;
    for (int i = 0; i < rows; ++i) {
        const int y = m_geometry.originY + i * m_geometry.rowPitch;
        port.FillRectXY(inner.left, y, inner.right, y + 2);
    }
    // A further 2-pixel rule at y 19, from originX to the inner right edge.
    port.FillRectXY(m_geometry.originX, 19, inner.right, 21);
}

bool CLCDCrsMatrixFrame::OnKeyDown(std::int32_t key)
{
    const SMatrixPosition rows = GetMatrixPosition(*this, kRowListId);
    const SMatrixPosition columns = GetMatrixPosition(*this, kColumnListId);
    switch (key) {
    case kKeyUp:
        // An arrow leaves the frame through Move only from the first or last item of its list;
        // otherwise false is returned so the list can handle the key.
        return rows.first == 0 && rows.selected == 0 && Move(kUp);
    case kKeyLeft:
        return columns.first == 0 && columns.selected == 0 && Move(kLeft);
    case kKeyDown:
        return rows.Exists() && rows.selected == rows.count - 1 && Move(kDown);
    case kKeyRight:
        return columns.Exists() && columns.selected == columns.count - 1 && Move(kRight);
    case kEnterKey:
        return Execute();
    default:
        return false;
    }
}

SRect16 CLCDCrsMatrixFrame::GetRect()
{
    const bool focused = GetGroup() != nullptr && GetGroup()->GetFocused() == this;
    // The cursor rectangle is used only while this frame has focus; it is returned 2 pixels in on
    // each side, in screen coordinates.
    if (!focused || m_cursorRect.Width() <= 0) return CLCDCursorFrame::GetRect();
    const SPoint16 origin = GetAbsOrigin();
    return {static_cast<std::int16_t>(m_cursorRect.left + 2 + origin.x),
            static_cast<std::int16_t>(m_cursorRect.top + 2 + origin.y),
            static_cast<std::int16_t>(m_cursorRect.right - 2 + origin.x),
            static_cast<std::int16_t>(m_cursorRect.bottom - 2 + origin.y)};
}

int CLCDCrsMatrixFrame::GetFrameRect(SRect16& rect)
{
    if (m_cursorRect.Width() <= 0) return CLCDCursorFrame::GetFrameRect(rect);
    rect = m_cursorRect;
    // The rectangle here stays in the frame's own coordinates, unlike GetRect.
    return GetLineCount();
}

void CLCDCrsMatrixFrame::DrawHighlight()
{
    // The old highlight is painted over in the frame's back colour, both its lines, only when it
    // is not where the cursor now is.
    if (m_drawnRect.Width() > 0 && !(m_drawnRect == m_cursorRect)) {
        const SRect16 old = m_drawnRect;
        DrawOnOwnPort([this, old](CHMIGraphPort& port) {
            (void)port.SetPenColor(GetFrameBackColor());
            port.FrameRect(old);
            port.FrameRectXY(old.left + 1, old.top + 1, old.right - 1, old.bottom - 1);
        });
    }
    // Remembered before the base draws the new highlight, so the next move knows what to erase.
    m_drawnRect = m_cursorRect;
    CLCDCursorFrame::DrawHighlight();
}
