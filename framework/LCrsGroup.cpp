/*
 * Keeps cursors in a group's linked list and moves the group's current cursor with the arrow keys.
 * Cursors join their group when built and leave when destroyed, and a destroyed group clears each
 * remaining cursor's group pointer so those cursors no longer reach it. SetCurrent changes
 * m_current first and then calls UpdateFocus, which compares GetFocusState with the cached flag
 * and notifies only on a change.
 */
#include "framework/LCrsGroup.h"

#include "framework/LPaneRoot.h"

#include <cstdlib>

// ---- LCursor ----

LCursor::LCursor(LCrsGroup* group) : LKeyHandler(nullptr), m_group(group)
{
    if (m_group != nullptr) {
        m_group->m_cursors.Join(this);
    }
}

LCursor::~LCursor()
{
    if (m_group != nullptr) {
        // Forget also clears the group's current cursor when it is this one, so the group keeps no
        // pointer to a destroyed cursor.
        m_group->Forget(this);
    }
}

bool LCursor::GetFocusState() const { return m_group != nullptr && m_group->GetCurrent() == this; }

void LCursor::OnFocusChanged(bool) {}

void LCursor::UpdateFocus()
{
    const bool focused = GetFocusState();
    if (focused != m_focused) {
        m_focused = focused;
        OnFocusChanged(focused);
    }
}

// ---- LCrsGroup ----

LCrsGroup::LCrsGroup(LPaneRoot* root) : LKeyHandler(nullptr), m_root(root)
{
    (void)m_spare;
    if (m_root != nullptr) {
        m_root->CursorGroups().Join(this);
    }
}

LCrsGroup::~LCrsGroup()
{
    if (m_root != nullptr) {
        m_root->RemoveGroup(this);
    }
    for (LCursor* cursor = m_cursors.Top(); cursor != nullptr; cursor = cursor->LObjLinker<LCursor>::LinkedNext()) {
        cursor->m_group = nullptr;
    }
}

void LCrsGroup::Forget(LCursor* cursor)
{
    if (m_current == cursor) {
        m_current = nullptr;
    }
    m_cursors.Leave(cursor);
}

bool LCrsGroup::SetCurrent(LCursor* cursor)
{
    if (cursor == nullptr || !cursor->CanSelect()) return false;
    LCursor* old = m_current;
    m_current = cursor;
    // The old cursor is refreshed after m_current changed, so its GetFocusState reads false;
    // choosing the already current cursor runs only one UpdateFocus.
    if (old != nullptr && old != cursor) {
        old->UpdateFocus();
    }
    cursor->UpdateFocus();
    return true;
}

LCursor* LCrsGroup::FindLeft(LCursor* from) { return FindNearest(from, kLeft); }
LCursor* LCrsGroup::FindRight(LCursor* from) { return FindNearest(from, kRight); }
LCursor* LCrsGroup::FindUp(LCursor* from) { return FindNearest(from, kUp); }
LCursor* LCrsGroup::FindDown(LCursor* from) { return FindNearest(from, kDown); }

bool LCrsGroup::OnKeyDown(int32_t& code)
{
    // Only plain codes 0 to 255 (bit 16, the repeat mark, does not matter).
    if ((code & 0xFF00) != 0) return false;
    LCursor* found = nullptr;
    // Only the low byte is compared, against Direction values 0 to 3; any other code answers
    // false.
    switch (code & 0xFF) {
    case kUp:
        found = FindUp(m_current);
        break;
    case kDown:
        found = FindDown(m_current);
        break;
    case kLeft:
        found = FindLeft(m_current);
        break;
    case kRight:
        found = FindRight(m_current);
        break;
    default:
        return false;
    }
    return found != nullptr && SetCurrent(found);
}

LCursor* LCrsGroup::FindNearest(LCursor* from, Direction direction)
{
    if (from == nullptr) return nullptr;
    const LRect r = from->GetCursorRect();
    const bool horizontal = direction == kLeft || direction == kRight;
    // Along the pressed axis each pixel costs 1 and across it 10: moving right, a cursor 30 right
    // and 5 down scores 30 + 50 = 80, one 100 right in the same row scores 100.
    const int64_t wX = horizontal ? 1 : 10;
    const int64_t wY = horizontal ? 10 : 1;
    LCursor* best = nullptr;
    int64_t bestDistance = 0;
    int64_t bestGap = 0;
    for (LCursor* c = m_cursors.Top(); c != nullptr; c = c->LObjLinker<LCursor>::LinkedNext()) {
        if (c == from || !c->CanSelect()) continue;
        const LRect rc = c->GetCursorRect();
        bool inDirection = false;
        switch (direction) {
        case kLeft:
            // Only left and top edges decide the direction, so a cursor whose left edge equals
            // from's is neither left nor right of it.
            inDirection = rc.left < r.left;
            break;
        case kRight:
            inDirection = rc.left > r.left;
            break;
        case kUp:
            inDirection = rc.top < r.top;
            break;
        case kDown:
            inDirection = rc.top > r.top;
            break;
        }
        if (!inDirection) continue;
        const int64_t dx = std::llabs(static_cast<int64_t>(rc.left) - r.left);
        const int64_t dy = std::llabs(static_cast<int64_t>(rc.top) - r.top);
        // Overlap on an axis makes that axis count zero in the gap, so cursors sharing a row or
        // column get smaller gaps.
        const bool overlapX = std::max(rc.left, r.left) < std::min(rc.right, r.right);
        const bool overlapY = std::max(rc.top, r.top) < std::min(rc.bottom, r.bottom);
        const int64_t gx = overlapX ? 0 : dx;
        const int64_t gy = overlapY ? 0 : dy;
        const int64_t distance = wX * dx + wY * dy;
        const int64_t gap = wX * gx + wY * gy;
        // A candidate replaces the best when either its distance or its gap is smaller, so the
        // winner can depend on list order.
        if (best == nullptr || distance < bestDistance || gap < bestGap) {
            best = c;
            bestDistance = distance;
            bestGap = gap;
        }
    }
    return best;
}
