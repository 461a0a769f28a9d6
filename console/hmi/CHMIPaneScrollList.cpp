/*
 * Draws the visible rows of a list slot by slot in row-local coordinates and remembers what it
 * last drew. When the list has only scrolled or changed its selection, it can shift the pixels of
 * rows still on screen and redraw just the incoming rows and the old and new selection. Pointer
 * presses select rows and start drag tracking. Cursor keys step the selection and Enter activates
 * it. The vertical and horizontal classes supply GetRowRect, RowAtPoint and KeyToStep along their
 * own axis.
 */
#include "console/hmi/CHMIPaneScrollList.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Null when the root of the pane's tree is not a CHMIWindow.
CHMIWindow* RootWindowOf(CHMIPane& pane)
{
    return dynamic_cast<CHMIWindow*>(pane.GetRoot());
}

} // namespace

// CHMIPaneRect's constructor has already joined the parent, so the key handler gets the window at
// the root of the tree the list is built into.
CHMIPaneScrollList::CHMIPaneScrollList(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMIDnDSender(this), CHMIKeyHandler(RootWindowOf(*this))
{
}

void CHMIPaneScrollList::SetRowPitch(std::int32_t pitch, std::int32_t gap)
{
    // A pitch below 1 becomes 1, because the visible row count and RowAtPoint divide by it.
    m_pitch = pitch > 0 ? pitch : 1;
    m_gap = gap;
    UpdateVisibleRows();
}

// Example: a span of 50 with pitch 12 and gap 2 gives (50 + 2) / 12 = 4 rows; four rows need 46
// and five need 58.
void CHMIPaneScrollList::UpdateVisibleRows()
{
    // A last row needs no gap after it.
    m_list.SetVisibleRows((GetRowSpan() + m_gap) / m_pitch);
}

void CHMIPaneScrollList::UpdateLayout()
{
    CHMIPaneRect::UpdateLayout();
    // Recounted after the base layout pass, so a resize changes how many rows fit.
    UpdateVisibleRows();
}

void CHMIPaneScrollList::DrawRowBackground(CHMIGraphPort& port, std::int32_t /*row*/, const SRect16& rect)
{
    // Fills the row solid in the pane's back colour, with the port's colours held by the save
    // object for this scope.
    SPortColorSave colours(port);
    (void)port.SetPenColor(GetBackColor());
    port.SetPattern(kFillSolid);
    port.FillRect(rect);
}

void CHMIPaneScrollList::DrawSelf(CHMIGraphPort& port)
{
    DrawBeforeRows(port);
    const SPoint16 origin = GetAbsOrigin();
    const std::int32_t count = GetItemCount();
    for (std::int32_t j = 0; j < m_list.GetVisibleRows(); ++j) {
        const std::int32_t row = m_list.GetFirst() + j;
        const SRect16 rect = GetRowRect(row);
        SRect16 absolute = rect;
        OffsetRect16(absolute, origin.x, origin.y);
        // A row outside the clip rect would draw nothing.
        if (!RectsOverlap(absolute, port.ClipRect())) {
            continue;
        }
        // Each slot is clipped to its own rect, and the port origin is put at the row's top left,
        // so the row hooks draw from 0, 0.
        SPortOriginSave originSave(port);
        SPortClipSave clip;
        clip.ClipToRect(port, absolute);
        port.SetOrigin(origin.x + rect.left, origin.y + rect.top);
        const SRect16 local{0, 0, rect.Width(), rect.Height()};
        // Slots past the item count are still painted, by DrawEmptyRow.
        if (row < count) {
            DrawRowBackground(port, row, local);
            DrawRow(port, row, local);
        } else {
            DrawEmptyRow(port, row, local);
        }
    }
    // Kept so RedrawChangedRows can tell what changed since this pass.
    m_drawn = CurrentPlace();
}

CHMIPaneScrollList::SDrawnPlace CHMIPaneScrollList::CurrentPlace()
{
    return {m_list.GetFirst(), m_list.GetSelected(), m_list.GetVisibleRows(), GetItemCount(), true};
}

void CHMIPaneScrollList::OnUpdate()
{
    if (m_changedRowsOnly) {
        RedrawChangedRows();
    } else {
        RedrawAll();
    }
}

void CHMIPaneScrollList::RedrawAll()
{
    BindVisibleRows();
    RequestRedraw();
}

void CHMIPaneScrollList::RedrawChangedRows()
{
    const SDrawnPlace was = m_drawn;
    const SDrawnPlace now = CurrentPlace();
    // kept takes the new first row and selection; if it still differs from now, the visible count,
    // item count or validity changed and only a full redraw will do.
    SDrawnPlace kept = was;
    kept.first = now.first;
    kept.selected = now.selected;
    const std::int32_t shift = now.first - was.first;
    // Pixels can be moved only when some rows survive the scroll: with 5 visible, a shift of 5 or
    // more leaves none.
    const bool moves = shift == 0 || (m_movesRows && std::abs(shift) < now.visible);
    // Children may lie over the rows; a pane not drawn has nothing to keep.
    if (!was.valid || kept != now || !moves || GetGraphPort() == nullptr || !IsVisible() ||
        (CountChildren() != 0 && !ChildrenFollowRows())) {
        RedrawAll();
        return;
    }
    // Nothing changed on screen.
    if (shift == 0 && was.selected == now.selected) {
        return;
    }
    if (shift != 0) {
        // Shifting fails when any row's move comes out different from its target; the whole pane
        // is redrawn instead.
        if (!MoveKeptRows(was.first)) {
            RedrawAll();
            return;
        }
        BindVisibleRows();
    }
    // The rows that came in, as one block, then the rows of the selection
    // that are not in it.
    const std::int32_t end = now.first + now.visible;
    // Example: rows 10 to 14 drawn, now first 12, end 17: the block is 15 to 16; scrolled back to
    // 8 it is 8 to 9; with no shift it is empty.
    const std::int32_t inFirst = shift > 0 ? std::max(now.first, was.first + was.visible) : now.first;
    const std::int32_t inEnd = shift > 0 ? end : std::min(end, was.first);
    if (inFirst < inEnd) {
        DrawInside(UnionRect16Copy(GetRowRect(inFirst), GetRowRect(inEnd - 1)));
    }
    if (was.selected != now.selected) {
        // The old and new selection rows inside the view are redrawn unless the block already
        // covered them.
        for (const std::int32_t row : {was.selected, now.selected}) {
            if (row >= now.first && row < end && (row < inFirst || row >= inEnd)) {
                DrawInside(GetRowRect(row));
            }
        }
    }
    // Set only on this path; RedrawAll leaves it to the next DrawSelf.
    m_drawn = now;
}

bool CHMIPaneScrollList::MoveKeptRows(std::int32_t was)
{
    const std::int32_t first = m_list.GetFirst();
    const std::int32_t shift = first - was;
    const std::int32_t visible = m_list.GetVisibleRows();
    // Two neighbouring rows give the pitch as a vector, so the same code serves both axes.
    const SRect16 a = GetRowRect(first);
    const SRect16 b = GetRowRect(first + 1);
    // Where a row stood before the scroll, from where it stands now.
    const int dx = (b.left - a.left) * shift;
    const int dy = (b.top - a.top) * shift;
    // Rows shown both before and after: was 10, first 12 and visible 5 give rows 12 to 14.
    const std::int32_t keptFirst = std::max(first, was);
    const std::int32_t keptEnd = std::min(first, was) + visible;
    bool whole = true;
    DrawOnOwnPort([&](CHMIGraphPort& port) {
        SPortClipSave clip;
        // Clipped to the current rows' area in absolute coordinates.
        clip.ClipToRect(port, OffsetRectByPoint16(UnionRect16Copy(a, GetRowRect(first + visible - 1)),
                                                  PackPoint16(GetAbsOrigin())));
        // Rows moving toward the start go first, so that no row is read
        // after another was moved onto it.
        for (std::int32_t n = 0; n < keptEnd - keptFirst && whole; ++n) {
            const std::int32_t row = shift > 0 ? keptFirst + n : keptEnd - 1 - n;
            const SRect16 to = GetRowRect(row);
            SRect16 from = to;
            OffsetRect16(from, dx, dy);
            const SRect16 moved = port.MovePixels(from, -dx, -dy);
            // A result that differs from the target in port coordinates ends the loop and makes
            // the call return false.
            whole = moved == OffsetRectByPoint16(to, PackPoint16(port.Origin()));
        }
    });
    return whole;
}

void CHMIPaneScrollList::DrawInside(const SRect16& rect)
{
    CHMIGraphPort* port = GetGraphPort();
    if (port == nullptr || !IsVisible()) {
        return;
    }
    SPortClipSave clip;
    clip.ClipToRect(*port, OffsetRectByPoint16(rect, PackPoint16(GetAbsOrigin())));
    // With no children, the pane's own Draw runs under the clip.
    if (CountChildren() == 0) {
        Draw();
        return;
    }
    // A pane's drawing, for the children over the rect only: the others
    // would draw nothing but still spend the time.
    DrawOnOwnPort([this](CHMIGraphPort& own) { DrawSelf(own); });
    if (CHMICursor* cursor = GetCursor(); cursor != nullptr) {
        // The cursor highlight is drawn after DrawSelf and before the children.
        cursor->DrawHighlightOfDrawnPane();
    }
    const SRect16 shown = port->ClipRect();
    GetChildren().ForEach([&shown](CHMIPane& child) {
        if (RectsOverlap(child.GetAbsRect(), shown)) {
            child.Draw();
        }
    });
}

bool CHMIPaneScrollList::SelectRowAtPoint(SPoint16 point)
{
    // Points outside the pane, or on a slot past the last item, leave the selection as it is.
    if (!PtInRect16(GetSizeRect(), point)) {
        return false;
    }
    const std::int32_t row = RowAtPoint(point);
    if (row < 0 || row >= GetItemCount()) {
        return false;
    }
    (void)m_list.Select(row);
    return true;
}

bool CHMIPaneScrollList::ButtonDown(int button, SPoint16 local)
{
    const std::int32_t row = RowAtPoint(local);
    // A press on the row already selected activates it and starts no drag tracking; any other
    // press first selects the row under it.
    if (PtInRect16(GetSizeRect(), local) && row >= 0 && row == m_list.GetSelected()) {
        (void)ActivateRow(row);
        return true;
    }
    (void)SelectRowAtPoint(local);
    return CHMIDnDSender::ButtonDown(button, local);
}

bool CHMIPaneScrollList::TrackTo(SPoint16 local)
{
    (void)SelectRowAtPoint(local);
    return CHMIDnDSender::TrackTo(local);
}

bool CHMIPaneScrollList::HandleKey(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) {
        return false;
    }
    int direction = 0;
    if (keys->GetCursorDirection(key, direction)) {
        // KeyToStep gives 0 for a direction off the list's axis, and the key is then left
        // unhandled.
        const std::int32_t step = KeyToStep(direction);
        if (step == 0) {
            return false;
        }
        const bool moved = m_list.SelectNext(step);
        if (!moved) {
            // At either end the selection cannot move, so the key's repeat is stopped.
            keys->StopRepeat();
        }
        return moved;
    }
    if (keys->IsEnterKey(key)) {
        // Enter activates the selected row, and its result decides whether the key counts as
        // handled.
        return ActivateRow(m_list.GetSelected());
    }
    return false;
}

// ---- vertical ---------------------------------------------------------------------------

CHMIPaneScrollListV::CHMIPaneScrollListV(CDataStream& stream, CHMIPane* parent) : CHMIPaneScrollList(stream, parent)
{
    // Counts the rows that fit in the size read from the record.
    UpdateVisibleRows();
}

SRect16 CHMIPaneScrollListV::GetRowRect(std::int32_t row)
{
    // Rows are placed relative to the first visible row: pitch 12, gap 2, first 3 and row 5 give
    // top 24 and bottom 34; rows before the first get negative offsets.
    const std::int32_t d = GetRowPitch() * (row - GetScrollList().GetFirst());
    return {0, static_cast<std::int16_t>(d), Width(), static_cast<std::int16_t>(d + GetRowPitch() - GetRowGap())};
}

std::int32_t CHMIPaneScrollListV::RowAtPoint(SPoint16 point)
{
    // Division truncates toward zero, so a y of -5 still maps to the first row; callers check that
    // the point lies in the pane.
    return point.y / GetRowPitch() + GetScrollList().GetFirst();
}

std::int32_t CHMIPaneScrollListV::KeyToStep(int direction)
{
    // Only up and down step a vertical list; other directions give 0.
    return direction == CHMICursor::kUp ? -1 : direction == CHMICursor::kDown ? 1 : 0;
}

// ---- horizontal -------------------------------------------------------------------------

CHMIPaneScrollListH::CHMIPaneScrollListH(CDataStream& stream, CHMIPane* parent) : CHMIPaneScrollList(stream, parent)
{
    UpdateVisibleRows();
}

SRect16 CHMIPaneScrollListH::GetRowRect(std::int32_t row)
{
    const std::int32_t d = GetRowPitch() * (row - GetScrollList().GetFirst());
    // Same placement as the vertical list, along x, with each column taking the full height.
    return {static_cast<std::int16_t>(d), 0, static_cast<std::int16_t>(d + GetRowPitch() - GetRowGap()), Height()};
}

std::int32_t CHMIPaneScrollListH::RowAtPoint(SPoint16 point)
{
    // The column under the point, counted from the first visible one.
    return point.x / GetRowPitch() + GetScrollList().GetFirst();
}

std::int32_t CHMIPaneScrollListH::KeyToStep(int direction)
{
    // Only left and right step a horizontal list; other directions give 0.
    return direction == CHMICursor::kLeft ? -1 : direction == CHMICursor::kRight ? 1 : 0;
}
