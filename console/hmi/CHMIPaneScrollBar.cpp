/*
 * Places a thumb along the track from a copy of a scroll list's record and turns presses into list
 * scrolls. ButtonDown picks the part under the pointer. A thumb press stores where the drag began,
 * and TrackTo turns the distance moved into a fraction of the free track. A press before or after
 * the thumb scrolls once and then repeats through RepeatStep until OnTrackEnded clears the pressed
 * part. GetThumbPos reads only the record copied by RefreshFromList, never the list itself.
 */
#include "console/hmi/CHMIPaneScrollBar.h"

#include <algorithm>
#include <utility>

// The track starts as the local rect at build time; SetTrackRect can change it later.
CHMIPaneScrollBar::CHMIPaneScrollBar(CDataStream& stream, CHMIPane* parent, bool vertical)
    : CHMIPaneRect(stream, parent), CHMIMouseTracker(this), m_track(GetLocalRect()), m_vertical(vertical)
{
}

std::int32_t CHMIPaneScrollBar::GetThumbPos()
{
    // No thumb without a selection, or when every row fits.
    if (m_record.selected < 0 || m_record.visible >= m_record.count) {
        return -1;
    }
    const std::int32_t room = std::max(TrackLength() - GetThumbLength(), 0);
    std::int64_t first = m_record.first;
    std::int64_t divisor = m_record.count - m_record.visible;
    // Both halve together, keeping roughly the same ratio while bringing the divisor down to at
    // most 0xFFFF.
    while (divisor > 0xFFFF) {
        divisor >>= 1;
        first >>= 1;
    }
    // Example: track 100 and thumb 6 give room 94; count 50, visible 10 and first 20 give 94 * 20
    // / 40 = 47.
    const std::int64_t pos = room * first / divisor;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, 0, room));
}

int CHMIPaneScrollBar::PartAtPoint(SPoint16 point)
{
    const std::int32_t pos = GetThumbPos();
    if (pos < 0) {
        return kPartNone;
    }
    const SRect16 thumb = GetThumbRect(pos);
    if (PtInRect16(thumb, point)) {
        return kPartThumb;
    }
    const std::int32_t at = Along(point);
    // A point before the thumb's start along the axis pages up, and any other point pages down;
    // this version reports no line parts.
    return at < (m_vertical ? thumb.top : thumb.left) ? kPartPageUp : kPartPageDown;
}

bool CHMIPaneScrollBar::ScrollList(int kind, double amount)
{
    CHMIScrollList* list = GetList();
    return list != nullptr && list->Scroll(kind, amount);
}

void CHMIPaneScrollBar::RefreshFromList()
{
    if (CHMIScrollList* list = GetList(); list != nullptr) {
        list->FillScrollRecord(m_record);
    }
    RequestRedraw();
}

bool CHMIPaneScrollBar::ButtonDown(int button, SPoint16 local)
{
    m_pressed = PartAtPoint(local);
    if (m_pressed == kPartNone) {
        return false;
    }
    if (m_pressed == kPartThumb) {
        // A thumb that fills its track has nowhere to go: no drag.
        if (TrackLength() <= GetThumbLength()) {
            m_pressed = kPartNone;
            return false;
        }
        // The drag is measured from the thumb's position and the pointer's axis coordinate at the
        // press.
        m_dragOffset = GetThumbPos();
        m_pressAt = Along(local);
        return CHMIMouseTracker::ButtonDown(button, local);
    }
    (void)ScrollList(m_pressed - 1, 1.0);
    const bool tracking = CHMIMouseTracker::ButtonDown(button, local);
    (void)StartAutoRepeat(m_pressed);
    return tracking;
}

bool CHMIPaneScrollBar::TrackTo(SPoint16 local)
{
    if (m_pressed != kPartThumb) {
        return true;
    }
    const std::int32_t room = TrackLength() - GetThumbLength();
    if (room <= 0) {
        return true;
    }
    // Example: room 94, thumb pressed at 47 and pointer moved 10 give 57 / 94, about 0.61.
    const double fraction = static_cast<double>(m_dragOffset + Along(local) - m_pressAt) / room;
    (void)ScrollList(CHMIScrollList::kScrollToFraction, std::clamp(fraction, 0.0, 1.0));
    return true;
}

void CHMIPaneScrollBar::RepeatStep(std::int32_t value, SPoint16 /*local*/)
{
    // Steps stop once OnTrackEnded resets the pressed part, and the thumb part is outside this
    // range.
    if (value >= kPartLineUp && value <= kPartPageDown && value == m_pressed) {
        (void)ScrollList(value - 1, 1.0);
    }
}

void CHMIPaneScrollBar::OnTrackEnded(SPoint16 /*local*/)
{
    // Only presses on line parts get a redraw when they end.
    const int part = std::exchange(m_pressed, kPartNone);
    if (part == kPartLineUp || part == kPartLineDown) {
        RequestRedraw();
    }
}
