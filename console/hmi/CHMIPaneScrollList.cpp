#include "console/hmi/CHMIPaneScrollList.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"

namespace {

CHMIWindow* RootWindowOf(CHMIPane& pane)
{
    return dynamic_cast<CHMIWindow*>(pane.GetRoot());
}

} // namespace

CHMIPaneScrollList::CHMIPaneScrollList(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMIDnDSender(this), CHMIKeyHandler(RootWindowOf(*this))
{
}

void CHMIPaneScrollList::SetRowPitch(std::int32_t pitch, std::int32_t gap)
{
    m_pitch = pitch > 0 ? pitch : 1;
    m_gap = gap;
    UpdateVisibleRows();
}

void CHMIPaneScrollList::UpdateVisibleRows()
{
    // A last row needs no gap after it.
    m_list.SetVisibleRows((GetRowSpan() + m_gap) / m_pitch);
}

void CHMIPaneScrollList::UpdateLayout()
{
    CHMIPaneRect::UpdateLayout();
    UpdateVisibleRows();
}

void CHMIPaneScrollList::DrawRowBackground(CHMIGraphPort& port, std::int32_t /*row*/, const SRect16& rect)
{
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
        SPortOriginSave originSave(port);
        SPortClipSave clip;
        clip.ClipToRect(port, absolute);
        port.SetOrigin(origin.x + rect.left, origin.y + rect.top);
        const SRect16 local{0, 0, rect.Width(), rect.Height()};
        if (row < count) {
            DrawRowBackground(port, row, local);
            DrawRow(port, row, local);
        } else {
            DrawEmptyRow(port, row, local);
        }
    }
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
        RequestRedraw();
    }
}

void CHMIPaneScrollList::RedrawChangedRows()
{
    const SDrawnPlace was = m_drawn;
    const SDrawnPlace now = CurrentPlace();
    CHMIGraphPort* port = GetGraphPort();
    SDrawnPlace moved = was;
    moved.selected = now.selected;
    // Children may lie over the rows; a pane not drawn has nothing to keep.
    if (!was.valid || moved != now || port == nullptr || !IsVisible() || CountChildren() != 0) {
        RequestRedraw();
        return;
    }
    if (was.selected == now.selected) {
        return;
    }
    const SPoint16 origin = GetAbsOrigin();
    for (const std::int32_t row : {was.selected, now.selected}) {
        if (row < now.first || row >= now.first + now.visible) {
            continue;
        }
        SRect16 absolute = GetRowRect(row);
        OffsetRect16(absolute, origin.x, origin.y);
        SPortClipSave clip;
        clip.ClipToRect(*port, absolute);
        Draw();
    }
    m_drawn = now;
}

bool CHMIPaneScrollList::SelectRowAtPoint(SPoint16 point)
{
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
        const std::int32_t step = KeyToStep(direction);
        if (step == 0) {
            return false;
        }
        const bool moved = m_list.SelectNext(step);
        if (!moved) {
            keys->StopRepeat();
        }
        return moved;
    }
    if (keys->IsEnterKey(key)) {
        return ActivateRow(m_list.GetSelected());
    }
    return false;
}

// ---- vertical ---------------------------------------------------------------------------

CHMIPaneScrollListV::CHMIPaneScrollListV(CDataStream& stream, CHMIPane* parent) : CHMIPaneScrollList(stream, parent)
{
    UpdateVisibleRows();
}

SRect16 CHMIPaneScrollListV::GetRowRect(std::int32_t row)
{
    const std::int32_t d = GetRowPitch() * (row - GetScrollList().GetFirst());
    return {0, static_cast<std::int16_t>(d), Width(), static_cast<std::int16_t>(d + GetRowPitch() - GetRowGap())};
}

std::int32_t CHMIPaneScrollListV::RowAtPoint(SPoint16 point)
{
    return point.y / GetRowPitch() + GetScrollList().GetFirst();
}

std::int32_t CHMIPaneScrollListV::KeyToStep(int direction)
{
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
    return {static_cast<std::int16_t>(d), 0, static_cast<std::int16_t>(d + GetRowPitch() - GetRowGap()), Height()};
}

std::int32_t CHMIPaneScrollListH::RowAtPoint(SPoint16 point)
{
    return point.x / GetRowPitch() + GetScrollList().GetFirst();
}

std::int32_t CHMIPaneScrollListH::KeyToStep(int direction)
{
    return direction == CHMICursor::kLeft ? -1 : direction == CHMICursor::kRight ? 1 : 0;
}
