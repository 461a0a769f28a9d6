/*
 * Links a target-channel server to a cursor group. A server change moves the focus to the cursor
 * nearest the item that shows the new strip. A call to SelectUnderCursor sends the item under the
 * focused cursor back to the server. Subclasses supply the items, their rectangles and their
 * targets. A flag stops each direction from re-triggering the other.
 */
#include "console/lcd/CUITargetChCrsSync.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICursor.h"

namespace {

SPoint16 CentreOf(const SRect16& rect)
{
    // Integer halving truncates, e.g. left 10 and right 15 give x 12.
    return {static_cast<std::int16_t>((rect.left + rect.right) / 2), static_cast<std::int16_t>((rect.top + rect.bottom) / 2)};
}

bool Holds(const SRect16& rect, SPoint16 point)
{
    // Half-open: the right and bottom edges are outside.
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

} // namespace

CUITargetChCrsSync::CUITargetChCrsSync(CTargetChServer* server, CHMICrsGroup* group) noexcept
    : CTargetChListener(server), m_group(group)
{
}

CTargetCh CUITargetChCrsSync::GetTargetAt(SPoint16 point) const
{
    for (int n = 0; n < GetItemCount(); ++n) {
        if (Holds(GetItemRect(n), point)) {
            return GetItemTarget(n);
        }
    }
    // The first item holding the point wins. With none, the result is kind none and index -1.
    return CTargetCh(CTargetCh::kNone, -1);
}

int CUITargetChCrsSync::FindItem(const CTargetCh& target) const
{
    for (int n = 0; n < GetItemCount(); ++n) {
        if (GetItemTarget(n) == target) {
            return n;
        }
    }
    return -1;
}

void CUITargetChCrsSync::OnTargetChanged()
{
    CTargetChServer* server = GetServer();
    // Returns early while a sync is under way, so a change caused by this object does not move the
    // focus again.
    if (m_syncing || server == nullptr || m_group == nullptr) {
        return;
    }
    m_syncing = true;
    const CTargetCh strip(server->GetKind(), server->GetIndex());
    CHMICursor* focused = m_group->GetFocused();
    // The focused cursor counts as showing the strip when the item under its centre has that
    // target.
    const bool shown = focused != nullptr && GetTargetAt(CentreOf(focused->GetRect())) == strip;
    // A value of -1 when the strip is already shown, which skips the focus move below.
    const int item = shown ? -1 : FindItem(strip);
    const CHMICrsMoveEvaluator* evaluator = GetCrsPlainEvaluator();
    if (item >= 0 && evaluator != nullptr) {
        // Without a plain evaluator, or with no item for the strip, the focus stays where it is.
        if (CHMICursor* nearest = m_group->FindNearest(GetItemRect(item), *evaluator, nullptr)) {
            m_group->SetFocus(nearest);
        }
    }
    m_syncing = false;
}

void CUITargetChCrsSync::SelectUnderCursor()
{
    CTargetChServer* server = GetServer();
    CHMICursor* focused = m_group != nullptr ? m_group->GetFocused() : nullptr;
    if (server == nullptr || focused == nullptr) {
        return;
    }
    const CTargetCh target = GetTargetAt(CentreOf(focused->GetRect()));
    // An invalid target, such as an empty spot under the cursor, leaves the server unchanged.
    if (target.IsValid()) {
        // The server's own change comes back here; the guard keeps the focus.
        m_syncing = true;
        (void)server->Set(target.GetKind(), target.GetIndex());
        m_syncing = false;
    }
}
