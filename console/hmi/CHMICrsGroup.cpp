/*
 * Keeps a group's cursors in list order, tracks which one has focus, and moves focus either to a
 * neighbour named by id or to the nearest cursor chosen by a move evaluator. Losing focus stores
 * the cursor's index and rect in the focus memory and arms a one-shot checker. When the checker
 * fires and nothing is focused, focus goes to the cursor nearest the remembered rect, or else to
 * the first focusable one. Evaluators are process-wide and are installed with
 * SetCrsMoveEvaluators.
 */
#include "console/hmi/CHMICrsGroup.h"

#include "console/hmi/CHMICrsMoveEvaluator.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"

#include <vector>

namespace {

// Holds null entries until evaluators are installed. Lookups then return null, and nearest
// searches find nothing.
constinit SHMICrsEvaluators g_evaluators;

} // namespace

void ResetCursorMemory(SHMICrsMemory& memory) noexcept
{
    // A negative index marks the memory empty; the rect is left as is and ignored.
    memory.index = -1;
}

void SetCrsMoveEvaluators(const SHMICrsEvaluators& evaluators) noexcept
{
    g_evaluators = evaluators;
}

const CHMICrsMoveEvaluator* GetCrsMoveEvaluator(int direction) noexcept
{
    // Indexes 0 to 3 select a direction's evaluator; any other direction gets the plain one.
    return direction >= 0 && direction < 4 ? g_evaluators.direction[direction] : g_evaluators.plain;
}

const CHMICrsMoveEvaluator* GetCrsPlainEvaluator() noexcept
{
    return g_evaluators.plain;
}

// ---- CHMICrsFocusChecker ------------------------------------------------------------

CHMICrsFocusChecker::CHMICrsFocusChecker(CHMICrsGroup& group) noexcept : CHMIPeriodical(true), m_group(group)
{
    // Starts armed, so the first check runs one interval after construction.
    SetPeriodAndArm(kIntervalMs);
    m_armed = true;
}

void CHMICrsFocusChecker::Arm() noexcept
{
    if (m_armed) {
        return;
    }
    m_armed = true;
    // Attaches again if the periodic service's listener list no longer holds it, without adding it
    // twice.
    if (GetService() != nullptr && !GetService()->GetListeners().Contains(this)) {
        Attach();
    }
    SetPeriodAndArm(kIntervalMs);
}

void CHMICrsFocusChecker::OnPeriodic(std::int32_t /*ticks*/)
{
    // One-shot: it disarms and stops before acting, so a focus loss during the action can arm it
    // again.
    m_armed = false;
    Stop();
    if (CHMICursor* focused = m_group.GetFocused(); focused != nullptr) {
        focused->UpdateHighlightState();
    } else {
        (void)m_group.FocusByRect();
    }
}

// ---- CHMICrsGroup ---------------------------------------------------------------------

CHMICrsGroup::CHMICrsGroup(CHMIWindow* window) noexcept
    : m_checker(*this), m_window(window), m_windowResolved(window != nullptr)
{
    // Only an explicit window links the group here; without one, GetWindow finds the window later.
    if (window != nullptr) {
        window->GetCrsGroups().Append(this);
    }
}

CHMICrsGroup::~CHMICrsGroup()
{
    // Each cursor is unlinked and told it has no group.
    m_cursors.ForEach([this](CHMICursor& cursor) {
        (void)m_cursors.Remove(&cursor);
        cursor.DetachFromGroup();
    });
    m_focused = nullptr;
    // A window's own group is part of the window, whose lists are gone by now.
    if (m_windowResolved && m_window != nullptr && static_cast<CHMICrsGroup*>(m_window) != this) {
        (void)m_window->GetCrsGroups().Remove(this);
        if (m_window->GetCurrentCrsGroup() == this) {
            m_window->SetCurrentCrsGroup(nullptr);
        }
    }
}

CHMIWindow* CHMICrsGroup::GetWindow()
{
    if (!m_windowResolved) {
        // A window is its own group; only a fully built object can tell.
        m_window = dynamic_cast<CHMIWindow*>(this);
        m_windowResolved = true;
    }
    return m_window;
}

void CHMICrsGroup::RefreshFocusState()
{
    if (m_focused != nullptr) {
        m_focused->UpdateHighlightState();
    }
}

CHMICursor* CHMICrsGroup::GetLeftNeighbour(CHMICursor& cursor)
{
    return GetNeighbour(cursor, CHMICursor::kLeft);
}

CHMICursor* CHMICrsGroup::GetRightNeighbour(CHMICursor& cursor)
{
    return GetNeighbour(cursor, CHMICursor::kRight);
}

CHMICursor* CHMICrsGroup::GetUpNeighbour(CHMICursor& cursor)
{
    return GetNeighbour(cursor, CHMICursor::kUp);
}

CHMICursor* CHMICrsGroup::GetDownNeighbour(CHMICursor& cursor)
{
    return GetNeighbour(cursor, CHMICursor::kDown);
}

CHMICursor* CHMICrsGroup::GetNeighbour(CHMICursor& cursor, int direction)
{
    const std::int16_t id = cursor.GetNeighbour(direction);
    if (id == CHMICursor::kNeighbourNone) {
        return nullptr;
    }
    if (id == CHMICursor::kNeighbourNearest) {
        // The nearest search excludes the cursor itself. Without an evaluator for the direction,
        // the move finds nothing.
        const CHMICrsMoveEvaluator* evaluator = GetCrsMoveEvaluator(direction);
        return evaluator != nullptr ? FindNearest(cursor.GetRect(), *evaluator, &cursor) : nullptr;
    }
    return FindCursorById(id);
}

CHMICursor* CHMICrsGroup::FindNearest(const SRect16& rect, const CHMICrsMoveEvaluator& evaluator,
                                      const CHMICursor* exclude)
{
    // The candidates in list order; the evaluator picks among their rects.
    std::vector<CHMICursor*> cursors;
    std::vector<SRect16> rects;
    m_cursors.ForEach([&](CHMICursor& candidate) {
        if (&candidate != exclude && candidate.CanFocus()) {
            cursors.push_back(&candidate);
            rects.push_back(candidate.GetRect());
        }
    });
    // The evaluator returns an index into rects, which lines up with cursors; a negative result
    // means no candidate.
    const int best = evaluator.FindBest(rect, rects.data(), static_cast<int>(rects.size()));
    return best >= 0 ? cursors[static_cast<std::size_t>(best)] : nullptr;
}

void CHMICrsGroup::RenumberCursors()
{
    std::int16_t index = 0;
    // Indexes follow list order from 0, so three cursors get 0, 1 and 2. FocusByIndex looks
    // cursors up by these numbers.
    m_cursors.ForEach([&index](CHMICursor& cursor) { cursor.SetIndex(index++); });
}

void CHMICrsGroup::Remember(CHMICursor& cursor)
{
    // m_focusMemory must point at a memory block; it is not checked here.
    m_focusMemory->index = cursor.GetIndex();
    m_focusMemory->rect = cursor.GetRect();
}

void CHMICrsGroup::DropFocus(bool remember)
{
    CHMICursor* cursor = m_focused;
    if (cursor == nullptr) {
        return;
    }
    if (remember) {
        Remember(*cursor);
    }
    m_focused = nullptr;
    // The highlight is updated after m_focused is cleared, so the cursor sees itself unfocused.
    // The armed checker then refocuses if nothing else takes focus.
    cursor->UpdateHighlightState();
    m_checker.Arm();
}

void CHMICrsGroup::SetFocus(CHMICursor* cursor)
{
    // Setting the focused cursor again only refreshes its highlight. Setting null while nothing is
    // focused does nothing.
    if (cursor == m_focused) {
        if (cursor != nullptr) {
            cursor->UpdateHighlightState();
        }
        return;
    }
    DropFocus(true);
    if (cursor == nullptr) {
        return;
    }
    m_focused = cursor;
    cursor->UpdateHighlightState();
    if (CHMIPane* pane = cursor->GetPane(); pane != nullptr) {
        // Only a pane whose root is a window is told of the new focus.
        if (auto* window = dynamic_cast<CHMIWindow*>(pane->GetRoot()); window != nullptr) {
            window->OnFocusChanged(cursor);
        }
    }
}

CHMICursor* CHMICrsGroup::FindCursorById(std::int32_t id)
{
    for (CHMICursor* it = m_cursors.Head(); it != nullptr; it = it->GetNextLinked()) {
        if (it->GetId() == id) {
            return it;
        }
    }
    return nullptr;
}

CHMICursor* CHMICrsGroup::FindCursorByIndex(std::int16_t index)
{
    for (CHMICursor* it = m_cursors.Head(); it != nullptr; it = it->GetNextLinked()) {
        if (it->GetIndex() == index) {
            return it;
        }
    }
    return nullptr;
}

CHMICursor* CHMICrsGroup::FirstFocusableFrom(CHMICursor* start)
{
    for (CHMICursor* it = start; it != nullptr; it = it->GetNextLinked()) {
        if (it->CanFocus()) {
            return it;
        }
    }
    return nullptr;
}

bool CHMICrsGroup::FocusRemembered(CHMICursor* remembered)
{
    // A null candidate falls back to the first focusable cursor in the list. The result is false
    // only when no cursor can take focus.
    CHMICursor* target = remembered != nullptr ? remembered : FirstFocusableFrom(m_cursors.Head());
    if (target == nullptr) {
        return false;
    }
    SetFocus(target);
    return true;
}

bool CHMICrsGroup::FocusByIndex()
{
    const bool remembered = m_focusMemory->index >= 0;
    // Starts at the remembered index and takes the first focusable cursor at or after it. For
    // example, remembered index 2 that cannot take focus, followed by an index 3 that can, gives
    // 3. A missing index, or no focusable cursor after it, falls back to the list head.
    return FocusRemembered(remembered ? FirstFocusableFrom(FindCursorByIndex(m_focusMemory->index)) : nullptr);
}

bool CHMICrsGroup::FocusByRect()
{
    const CHMICrsMoveEvaluator* evaluator = GetCrsPlainEvaluator();
    // Needs both a remembered cursor and the plain evaluator; otherwise the first focusable cursor
    // gets focus.
    const bool remembered = m_focusMemory->index >= 0 && evaluator != nullptr;
    return FocusRemembered(remembered ? FindNearest(m_focusMemory->rect, *evaluator, nullptr) : nullptr);
}

void CHMICrsGroup::AddCursor(CHMICursor& cursor)
{
    m_cursors.Append(&cursor);
}

void CHMICrsGroup::RemoveCursor(CHMICursor& cursor)
{
    (void)m_cursors.Remove(&cursor);
    // A focused cursor that is removed is remembered and the checker is armed, but its highlight
    // is not updated.
    if (m_focused == &cursor) {
        Remember(cursor);
        m_focused = nullptr;
        m_checker.Arm();
    }
}
