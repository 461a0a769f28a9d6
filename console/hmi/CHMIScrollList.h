#pragma once

// The model behind every list on the LCD: an item count, a window of
// visible rows starting at a first row, and a selected row. Selecting a row
// scrolls it into view; scrolling the window keeps the selection inside it.
// After a change the owner (the list pane) and then every listener (scroll
// bars, chained lists) hear about it once.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMIPane;
class CHMIScrollList;
class CHMIScrollOwner;

// What a list shows, as a scroll bar or a chained list sees it.
struct SHMIScrollRecord {
    std::int32_t first = 0;
    std::int32_t selected = -1;
    std::int32_t visible = 1;
    std::int32_t count = 1;
    // The item at the selection (none in the base; a data-tree list names its node).
    void* item = nullptr;
};

// Where a list keeps its place across rebuilds: first and selected row
// (negative: nothing kept).
struct SHMIScrollMemory {
    std::int16_t first = -1;
    std::int16_t selected = -1;
};

// Told when something a list shows changed.
class CHMIScrollNotify {
public:
    virtual ~CHMIScrollNotify() = default;
    virtual void OnScrollNotify(CHMIScrollList& list) = 0;
};

class CHMIScrollListener : public CObjLinker<CHMIScrollListener> {
public:
    CHMIScrollListener() noexcept = default;
    CHMIScrollListener(const CHMIScrollListener&) = delete;
    CHMIScrollListener& operator=(const CHMIScrollListener&) = delete;
    // Leaves its list.
    virtual ~CHMIScrollListener();

    // The update notification: the notify object hears it, when there is one.
    virtual void OnUpdate();

    // Leaves the previous list and joins this one (null: none).
    void Attach(CHMIScrollList* list);
    // Attaches to the list of the list pane with the id (the subtree's root
    // first, then depth first); false when there is no such list pane.
    bool AttachToPane(CHMIPane* subtree, std::int16_t id);
    [[nodiscard]] CHMIScrollList* GetList() const noexcept { return m_list; }
    void SetNotify(CHMIScrollNotify* notify) noexcept { m_notify = notify; }
    // The list is going away first.
    void DetachFromList() noexcept { m_list = nullptr; }

private:
    CHMIScrollList* m_list = nullptr;
    CHMIScrollNotify* m_notify = nullptr;
};

// The pane side of a list.
class CHMIScrollOwner : public CHMIScrollListener {
public:
    // ---- virtual operations, in their fixed order ----------------------------------
    // May change the record a list filled (nothing in the base).
    virtual void AdjustScrollRecord(SHMIScrollRecord& /*record*/) {}
    // May the row be selected (every row in the base).
    [[nodiscard]] virtual bool MaySelect(std::int32_t /*row*/) { return true; }
};

// Base of scroll models.
class CHMIScrollHandler {
public:
    CHMIScrollHandler() = default;
    CHMIScrollHandler(const CHMIScrollHandler&) = delete;
    CHMIScrollHandler& operator=(const CHMIScrollHandler&) = delete;
    virtual ~CHMIScrollHandler() = default;
};

class CHMIScrollList : public CHMIScrollHandler {
public:
    // Scroll kinds.
    enum : int { kScrollToFraction = 0, kScrollUp = 1, kScrollDown = 2, kHalfPageUp = 3, kHalfPageDown = 4 };

    explicit CHMIScrollList(CHMIScrollOwner* owner = nullptr) noexcept : m_owner(owner) {}
    // Its listeners are left without a list.
    ~CHMIScrollList() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    // The row clamped into the list (-1 when empty); false when it is the
    // selection already or may not be selected. Scrolls it into view.
    virtual bool Select(std::int32_t row);
    [[nodiscard]] virtual std::int32_t GetSelected() const { return m_selected; }
    // A fraction in [0, 1] for kind 0, else rows; false when nothing moved.
    virtual bool Scroll(int kind, double amount);
    virtual void FillScrollRecord(SHMIScrollRecord& record);
    [[nodiscard]] virtual CHMIScrollOwner* GetOwner() { return m_owner; }
    [[nodiscard]] virtual bool MaySelect(std::int32_t row);
    // Keeps the place in the scroll memory, when there is one.
    virtual void OnSelected(std::int32_t row);
    [[nodiscard]] virtual std::int32_t GetCount() const { return m_count; }
    // The next selectable row in the step's direction, else the nearest
    // one between the target and the selection; false when none took it.
    virtual bool SelectNext(std::int32_t step);

    // ---- the window -------------------------------------------------------------
    // The window starts at the row (clamped); a selection outside it moves
    // to the nearest selectable row inside (false, nothing changed, when
    // there is none); false when nothing changed.
    bool SetFirst(std::int32_t first);
    [[nodiscard]] std::int32_t GetFirst() const noexcept { return m_first; }
    void SetVisibleRows(std::int32_t rows);
    [[nodiscard]] std::int32_t GetVisibleRows() const noexcept { return m_visible; }
    // A count of 0 or less clears the selection; with no selection row 0 is
    // selected.
    void SetCount(std::int32_t count);
    // The place is kept in (and taken from) the memory record.
    void SetScrollMemory(SHMIScrollMemory* memory);
    // Tells the owner, then the listeners, when something changed (or always).
    void Update(bool force = false);
    void MarkChanged() noexcept { m_changed = true; }
    [[nodiscard]] bool IsChanged() const noexcept { return m_changed; }

    [[nodiscard]] CObjAnchor<CHMIScrollListener>& GetListeners() noexcept { return m_listeners; }

private:
    // Selects the first (last) selectable row of [lo, hi); false when none.
    bool SelectInRange(std::int32_t lo, std::int32_t hi, bool fromEnd);
    void SetPlace(std::int32_t first, std::int32_t selected);

    CObjAnchor<CHMIScrollListener> m_listeners;
    CHMIScrollOwner* m_owner;
    std::int32_t m_visible = 0;
    std::int32_t m_first = 0;
    std::int32_t m_selected = -1;
    std::int32_t m_count = 0;
    SHMIScrollMemory* m_memory = nullptr;
    bool m_changed = false;
};
