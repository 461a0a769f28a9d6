/*
 * Implements cursors. Construction ties a cursor to its pane, group and holder and makes it the
 * build's current cursor; Detach undoes each link. Keys go through the current key manager to a
 * move, a value step or ENTER, and moves run the cursor's move function, by default the group's
 * neighbour queries. The highlight state follows focusability and which group and window hold the
 * focus, and availability changes drop the focus and arm the group's checker.
 */
#include "console/hmi/CHMICursor.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"

#include <utility>

CHMICursor* GetActiveFocusedCursor()
{
    // Walks from the current window group to its active window and that window's current cursor
    // group; any missing link gives null.
    CHMIWindowGroup* windows = GetCurrentWindowGroup();
    CHMIWindow* active = windows != nullptr ? windows->GetActiveWindow() : nullptr;
    CHMICrsGroup* group = active != nullptr ? active->GetCurrentCrsGroup() : nullptr;
    return group != nullptr ? group->GetFocused() : nullptr;
}

CHMICursor::CHMICursor(CHMIPane* pane, CHMICtrlHolder* holder) noexcept : m_pane(pane), m_holder(holder)
{
    if (pane != nullptr) {
        // The group comes from the pane, so a cursor made without a pane joins no group.
        m_group = pane->GetCrsGroup();
        pane->SetCursor(this);
    }
    if (m_group != nullptr) {
        m_group->AddCursor(*this);
    }
    if (holder != nullptr) {
        holder->SetCursor(this);
    }
    HMIBuildContext().cursor = this;
}

CHMICursor::~CHMICursor()
{
    Detach();
}

void CHMICursor::Detach() noexcept
{
    if (m_group != nullptr) {
        CHMICrsGroup* group = m_group;
        // m_group is cleared before RemoveCursor, so the removal sees the cursor already out of
        // its group. A second Detach, by the base destructor after a derived one, finds every link
        // already cleared.
        m_group = nullptr;
        group->RemoveCursor(*this);
    }
    // The pane is not drawn through a cursor that is going.
    if (m_pane != nullptr && m_pane->GetCursor() == this) {
        m_pane->SetCursor(nullptr);
    }
    // Pane and holder links are cleared only while they still point here, so one given another
    // cursor keeps it.
    if (m_holder != nullptr && m_holder->GetCursor() == this) {
        m_holder->SetCursor(nullptr);
    }
    SHMIBuildContext& context = HMIBuildContext();
    if (context.cursor == this) {
        context.cursor = nullptr;
    }
}

std::int32_t CHMICursor::GetId()
{
    if (m_holder == nullptr) {
        return -1;
    }
    const CHMIControl* control = m_holder->GetControl();
    return control != nullptr ? control->GetId() : -1;
}

void CHMICursor::Refresh()
{
    if (m_pane == nullptr) {
        return;
    }
    CHMIPane* parent = m_pane->GetParent();
    // Only the first of these flags set acts, in this order. Flags 0x60 redraw all the root's
    // children, not just the pane.
    if ((m_refreshFlags & kRefreshRootChildren) != 0) {
        m_pane->GetRoot()->GetChildren().ForEach([](CHMIPane& child) { child.RequestRedraw(); });
    } else if ((m_refreshFlags & kRefreshParent) != 0) {
        if (parent != nullptr) {
            parent->RequestRedraw();
        }
    } else if ((m_refreshFlags & kRefreshSiblings) != 0) {
        if (parent != nullptr) {
            parent->GetChildren().ForEach([](CHMIPane& child) { child.RequestRedraw(); });
        }
    } else if ((m_refreshFlags & kRefreshById) != 0) {
        const std::int16_t id = m_pane->GetId();
        // Only ids below -1 are refreshed across windows; any other id does nothing here.
        if (id < -1) {
            GetHMIWindowGroups().ForEach([id](CHMIWindowGroup& group) {
                for (CHMIWindow* w = group.GetFront(); w != nullptr; w = w->GetNext()) {
                    RefreshPaneById(w, id);
                }
            });
        }
    } else if ((m_refreshFlags & kRefreshPane) != 0) {
        m_pane->RequestRedraw();
    }
    // The notify flag is tested on its own, after whichever redraw ran.
    if ((m_refreshFlags & kRefreshNotifyWindow) != 0) {
        if (auto* window = dynamic_cast<CHMIWindow*>(m_pane->GetRoot()); window != nullptr) {
            window->Notify(CHMIWindow::kEventCursorRefresh, reinterpret_cast<std::intptr_t>(this));
        }
    }
}

bool CHMICursor::DefaultMove(CHMICursor* cursor, int direction)
{
    CHMICrsGroup* group = cursor != nullptr ? cursor->GetGroup() : nullptr;
    if (group == nullptr) {
        return false;
    }
    CHMICursor* found = nullptr;
    switch (direction) {
    case kUp: found = group->GetUpNeighbour(*cursor); break;
    case kDown: found = group->GetDownNeighbour(*cursor); break;
    case kLeft: found = group->GetLeftNeighbour(*cursor); break;
    case kRight: found = group->GetRightNeighbour(*cursor); break;
    default: return false;
    }
    // The move fails, and the focus stays, when there is no neighbour, no target, or a target that
    // cannot take the focus.
    CHMICursor* target = found != nullptr ? found->GetFocusTarget(group, direction) : nullptr;
    if (target == nullptr || !target->CanFocus()) {
        return false;
    }
    group->SetFocus(target);
    return true;
}

bool CHMICursor::Move(int direction)
{
    return m_move(this, direction);
}

bool CHMICursor::OnKeyDown(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if (keys == nullptr) {
        return false;
    }
    // Direction keys are tried first, then step keys, then ENTER. A step key counts as handled
    // even without a holder.
    int direction = 0;
    if (keys->GetCursorDirection(key, direction)) {
        return Move(direction);
    }
    std::int32_t step = 0;
    if (keys->GetStepDirection(key, step)) {
        if (m_holder != nullptr) {
            m_holder->StepValue(step, 0);
        }
        return true;
    }
    if (keys->IsEnterKey(key)) {
        OnEnter();
        return true;
    }
    return false;
}

bool CHMICursor::StepValue(std::int32_t step, std::int32_t extra)
{
    // A step with extra is left unhandled; the holder is only ever stepped with extra 0.
    if (extra != 0 || m_holder == nullptr) {
        return false;
    }
    m_holder->StepValue(step, 0);
    return true;
}

SRect16 CHMICursor::GetRect()
{
    // Without a pane the rect is value-initialised.
    return m_pane != nullptr ? m_pane->GetRectInWindow() : SRect16{};
}

void CHMICursor::DrawHighlight()
{
    // The pane's drawing draws the highlight again; one level is enough.
    if (m_drawing || m_pane == nullptr) {
        return;
    }
    m_drawing = true;
    m_pane->RequestRedraw();
    m_drawing = false;
}

void CHMICursor::DrawHighlightOfDrawnPane()
{
    // Setting m_drawing makes the base DrawHighlight return at once, while an override still
    // draws. The old value is restored, so nested calls keep their flag.
    const bool drawing = std::exchange(m_drawing, true);
    DrawHighlight();
    m_drawing = drawing;
}

bool CHMICursor::CanFocus() const
{
    return m_enabled && m_pane != nullptr && m_pane->IsVisible();
}

void CHMICursor::SetEnabled(bool enabled)
{
    // Setting the same value does nothing, so no focus drop or checker arming happens.
    if (m_enabled == enabled) {
        return;
    }
    m_enabled = enabled;
    OnAvailabilityChanged();
}

void CHMICursor::UpdateHighlightState()
{
    // Unavailable wins over focus. Focused means the focus of the active window's current group;
    // focused-inactive means only its own group holds it.
    std::int32_t state = kPlain;
    if (!CanFocus()) {
        state = kUnavailable;
    } else if (GetActiveFocusedCursor() == this) {
        state = kFocused;
    } else if (m_group != nullptr && m_group->GetFocused() == this) {
        state = kFocusedInactive;
    }
    if (state != m_highlight) {
        m_highlight = state;
        OnStateChanged();
    }
}

void CHMICursor::OnAvailabilityChanged()
{
    // The focus is dropped and remembered before the state update, so the new state no longer
    // shows it focused. The checker then settles a focus on the next tick.
    if (m_group != nullptr && !CanFocus() && m_group->GetFocused() == this) {
        m_group->DropFocus(true);
    }
    UpdateHighlightState();
    if (m_group != nullptr) {
        m_group->StartFocusChecker();
    }
}

std::int16_t CHMICursor::GetNeighbour(int direction) const noexcept
{
    // Directions outside 0 to 3 read as kNeighbourNone, and SetNeighbour ignores them.
    return direction >= 0 && direction < 4 ? m_neighbours[static_cast<std::size_t>(direction)] : kNeighbourNone;
}

void CHMICursor::SetNeighbour(int direction, std::int16_t id) noexcept
{
    if (direction >= 0 && direction < 4) {
        m_neighbours[static_cast<std::size_t>(direction)] = id;
    }
}
