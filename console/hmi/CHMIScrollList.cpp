/*
 * Implements the list model and the links between a list and its listeners. Select, SetFirst
 * (which Scroll calls), SetCount and SetScrollMemory change the first and selected rows. SetPlace
 * marks the list changed only when a value differs, and these setters then call Update, which
 * tells the owner, then each listener, and clears the flag. A listener joins one list at a time
 * through Attach. Whichever of list and listener dies first unhooks the other, so neither keeps a
 * pointer to it. MaySelect asks the owner, so rows it refuses are skipped by selection and
 * scrolling.
 */
#include "console/hmi/CHMIScrollList.h"

#include "console/hmi/CHMIPaneScrollList.h"

#include <algorithm>

// ---- CHMIScrollListener -----------------------------------------------------------------

CHMIScrollListener::~CHMIScrollListener()
{
    // Leaving on destruction takes this listener out of the chain, so the list's Update never
    // reaches a destroyed listener.
    Attach(nullptr);
}

void CHMIScrollListener::OnUpdate()
{
    if (m_notify != nullptr && m_list != nullptr) {
        m_notify->OnScrollNotify(*m_list);
    }
}

void CHMIScrollListener::Attach(CHMIScrollList* list)
{
    // The old list is left first, so the listener is in at most one chain.
    if (m_list != nullptr) {
        (void)m_list->GetListeners().Remove(this);
    }
    m_list = list;
    if (m_list != nullptr) {
        m_list->GetListeners().Append(this);
    }
}

bool CHMIScrollListener::AttachToPane(CHMIPane* subtree, std::int16_t id)
{
    CHMIPane* pane = subtree != nullptr ? subtree->FindById(id) : nullptr;
    // A pane with the id that is not a list pane answers false rather than being attached.
    auto* listPane = dynamic_cast<CHMIPaneScrollList*>(pane);
    if (listPane == nullptr) {
        return false;
    }
    Attach(&listPane->GetScrollList());
    return true;
}

// ---- CHMIScrollList ---------------------------------------------------------------------

CHMIScrollList::~CHMIScrollList()
{
    // Each listener leaves the chain and is told the list is gone, so its own destructor's
    // Attach(nullptr) does not reach back into this list.
    m_listeners.ForEach([this](CHMIScrollListener& listener) {
        (void)m_listeners.Remove(&listener);
        listener.DetachFromList();
    });
}

bool CHMIScrollList::Select(std::int32_t row)
{
    // Clamped first: with 8 rows, Select(-5) picks row 0 and Select(20) row 7; an empty list turns
    // any row into -1.
    row = m_count > 0 ? std::clamp(row, 0, m_count - 1) : -1;
    if (row == m_selected || !MaySelect(row)) {
        return false;
    }
    // Scrolls only as far as needed: with 5 visible rows and first row 10, row 17 makes the first
    // row 13 (rows 13 to 17) and row 8 makes it 8.
    std::int32_t first = m_first;
    if (m_visible > 0 && row >= 0) {
        if (row < first) {
            first = row;
        } else if (row >= first + m_visible) {
            first = row - m_visible + 1;
        }
    }
    SetPlace(first, row);
    OnSelected(row);
    Update();
    return true;
}

bool CHMIScrollList::Scroll(int kind, double amount)
{
    // The highest first row that still fills the window: 20 rows with 5 visible gives 15.
    const std::int32_t last = std::max(m_count - m_visible, 0);
    std::int32_t first = m_first;
    switch (kind) {
    case kScrollToFraction:
        // Example: 20 rows, 5 visible, amount 0.5 gives 15 * 0.5 + 0.1 = 7.6, truncated to row 7;
        // the added 0.1 lets a fraction a little under a whole row still reach it.
        first = static_cast<std::int32_t>(std::max(m_count - m_visible, m_first) * std::clamp(amount, 0.0, 1.0) + 0.1);
        break;
    case kScrollUp:
        if (m_first == 0) {
            return false;
        }
        // A result below zero is clamped to row 0 by SetFirst.
        first = m_first - static_cast<std::int32_t>(amount);
        break;
    case kScrollDown:
        if (m_first >= last) {
            return false;
        }
        first = std::min(m_first + static_cast<std::int32_t>(amount), last);
        break;
    case kHalfPageUp:
        first = std::max(0, m_first - m_visible / 2);
        break;
    case kHalfPageDown:
        first = std::min(m_first + m_visible / 2, m_count - m_visible);
        break;
    default:
        return false;
    }
    // A half page that cannot move answers false without reaching SetFirst.
    if ((kind == kHalfPageUp || kind == kHalfPageDown) && first == m_first) {
        return false;
    }
    return SetFirst(first);
}

void CHMIScrollList::FillScrollRecord(SHMIScrollRecord& record)
{
    // The record starts from the model's own values, and the owner may then adjust it.
    record = SHMIScrollRecord{m_first, m_selected, m_visible, m_count, nullptr};
    if (m_owner != nullptr) {
        m_owner->AdjustScrollRecord(record);
    }
}

bool CHMIScrollList::MaySelect(std::int32_t row)
{
    // With no owner every row is selectable.
    return m_owner == nullptr || m_owner->MaySelect(row);
}

void CHMIScrollList::OnSelected(std::int32_t row)
{
    if (m_memory != nullptr) {
        // The memory holds 16-bit rows, so each write narrows the place.
        m_memory->first = static_cast<std::int16_t>(m_first);
        m_memory->selected = static_cast<std::int16_t>(row);
    }
}

bool CHMIScrollList::SelectNext(std::int32_t step)
{
    if (step == 0 || m_count <= 0) {
        return false;
    }
    // First walks from the target away from the selection. Example: 8 rows, selection 3, step 2
    // tries rows 5, 6 and 7 in turn.
    const std::int32_t direction = step > 0 ? 1 : -1;
    const std::int32_t target = m_selected + step;
    for (std::int32_t row = target; row >= 0 && row < m_count; row += direction) {
        if (Select(row)) {
            return true;
        }
    }
    // Failing that, it walks back toward the selection. Example: 8 rows, selection 6, step 3: the
    // target 9 and row 8 are skipped as out of range, then row 7 is tried.
    for (std::int32_t row = target - direction; row != m_selected; row -= direction) {
        if (row >= 0 && row < m_count && Select(row)) {
            return true;
        }
    }
    return false;
}

bool CHMIScrollList::SetFirst(std::int32_t first)
{
    if (m_count <= 0) {
        return false;
    }
    // The clamp is to count - 1, not count - visible, so the window may start where fewer rows
    // than it holds remain.
    first = std::clamp(first, 0, m_count - 1);
    const std::int32_t end = std::min(m_count, first + m_visible);
    const std::int32_t oldFirst = m_first;
    m_first = first;
    bool moved = false;
    // A selection above the new window moves to the window's first selectable row, and one below
    // it to the last. Example: selection 2 and a new window of rows 10 to 14 picks row 10 if the
    // owner allows it.
    if (m_selected < first) {
        moved = SelectInRange(first, end, false);
    } else if (m_selected >= end) {
        moved = SelectInRange(first, end, true);
    } else {
        // The selection is already inside and the window did not move: nothing changed, so there
        // is no Update.
        if (first == oldFirst) {
            return false;
        }
        moved = true;
    }
    // No row in the window may be selected: the window is put back, and the selection was never
    // touched.
    if (!moved) {
        m_first = oldFirst;
        return false;
    }
    // m_first was written directly, not through SetPlace, so the change is marked here.
    m_changed = true;
    OnSelected(m_selected);
    Update();
    return true;
}

bool CHMIScrollList::SelectInRange(std::int32_t lo, std::int32_t hi, bool fromEnd)
{
    for (std::int32_t i = 0; i < hi - lo; ++i) {
        const std::int32_t row = fromEnd ? hi - 1 - i : lo + i;
        if (MaySelect(row)) {
            m_selected = row;
            return true;
        }
    }
    return false;
}

void CHMIScrollList::SetVisibleRows(std::int32_t rows)
{
    if (rows != m_visible) {
        // Negative counts are stored as 0. There is no Update here; the owner hears of the change
        // at the next Update.
        m_visible = std::max(rows, 0);
        m_changed = true;
    }
}

void CHMIScrollList::SetCount(std::int32_t count)
{
    m_count = std::max(count, 0);
    m_changed = true;
    if (m_count == 0) {
        SetPlace(0, -1);
    } else {
        // A shorter list keeps its place inside the rows it still has.
        SetPlace(std::clamp(m_first, 0, m_count - 1), std::min(m_selected, m_count - 1));
        // When nothing was selected, row 0 is tried. If the owner refuses it, the list stays
        // without a selection.
        if (m_selected < 0) {
            (void)Select(0);
        }
    }
    Update();
}

void CHMIScrollList::SetScrollMemory(SHMIScrollMemory* memory)
{
    m_memory = memory;
    if (memory == nullptr) {
        return;
    }
    // Copied before Select runs, because Select's OnSelected writes the current place back into
    // this same memory.
    const SHMIScrollMemory kept = *memory;
    if (kept.first >= 0 && m_count > 0) {
        SetPlace(std::min<std::int32_t>(kept.first, m_count - 1), m_selected);
    }
    if (kept.selected >= 0) {
        (void)Select(kept.selected);
    }
    Update();
}

void CHMIScrollList::Update(bool force)
{
    // Several setters can mark a change, and only one Update then notifies.
    if (!m_changed && !force) {
        return;
    }
    // The flag is cleared before anyone is told, so an owner or listener that changes the list
    // again raises a fresh notification.
    m_changed = false;
    if (m_owner != nullptr) {
        m_owner->OnUpdate();
    }
    m_listeners.ForEach([](CHMIScrollListener& listener) { listener.OnUpdate(); });
}

void CHMIScrollList::SetPlace(std::int32_t first, std::int32_t selected)
{
    if (first != m_first || selected != m_selected) {
        m_first = first;
        m_selected = selected;
        m_changed = true;
    }
}
