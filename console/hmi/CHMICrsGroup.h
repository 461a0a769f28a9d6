#pragma once

// A cursor group: the cursors among which the focus moves. A window is a
// cursor group and may hold further ones. The group owns the focus, keeps a
// memory of the last focused cursor (its own, or a record that outlives the
// window), and settles a valid focus one tick after a change.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>

class CHMICrsGroup;
class CHMICrsMoveEvaluator;
class CHMICursor;
class CHMIWindow;

// A remembered focus: the cursor's index in its group (-1 none) and rect.
struct SHMICrsMemory {
    std::int16_t index = -1;
    SRect16 rect{};
};

// Marks a remembered cursor position empty.
void ResetCursorMemory(SHMICrsMemory& memory) noexcept;

// Restores a valid focus on the tick after a change.
class CHMICrsFocusChecker : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 1.0;

    // Attached and armed.
    explicit CHMICrsFocusChecker(CHMICrsGroup& group) noexcept;

    // Runs on the next tick (joins the service again when it had left).
    void Arm() noexcept;
    [[nodiscard]] bool IsArmed() const noexcept { return m_armed; }
    void OnPeriodic(std::int32_t ticks) override;

private:
    CHMICrsGroup& m_group;
    bool m_armed = false;
};

class CHMICrsGroup : public CObjLinker<CHMICrsGroup> {
public:
    // A group built with a window joins that window's list of groups (a
    // window is its own first group and joins by itself).
    explicit CHMICrsGroup(CHMIWindow* window = nullptr) noexcept;
    CHMICrsGroup(const CHMICrsGroup&) = delete;
    CHMICrsGroup& operator=(const CHMICrsGroup&) = delete;
    // Its cursors are left without a group.
    virtual ~CHMICrsGroup();

    // ---- virtual operations, in their fixed order ----------------------------------
    // Recomputes the focused cursor's highlight state.
    virtual void RefreshFocusState();
    [[nodiscard]] virtual CHMICursor* GetLeftNeighbour(CHMICursor& cursor);
    [[nodiscard]] virtual CHMICursor* GetRightNeighbour(CHMICursor& cursor);
    [[nodiscard]] virtual CHMICursor* GetUpNeighbour(CHMICursor& cursor);
    [[nodiscard]] virtual CHMICursor* GetDownNeighbour(CHMICursor& cursor);
    // The cursor nearest to a rect by the evaluator: focusable cursors other
    // than exclude that pass its candidate test; ties keep the earlier one.
    [[nodiscard]] virtual CHMICursor* FindNearest(const SRect16& rect, const CHMICrsMoveEvaluator& evaluator,
                                                  const CHMICursor* exclude);
    [[nodiscard]] virtual std::int32_t GetGroupId() const { return -1; }

    // ---- what the window asks of its groups ------------------------------------
    // Gives the cursors their indexes in list order.
    virtual void RenumberCursors();
    // The focused cursor loses the focus and is remembered; the checker is armed.
    virtual void DropFocus(bool remember);
    virtual void StartFocusChecker() { m_checker.Arm(); }
    // Focus by index; true when a cursor took the focus.
    virtual bool FocusFirstCursor() { return FocusByIndex(); }
    virtual void RefreshFocusedHighlight() { RefreshFocusState(); }

    // ---- focus ------------------------------------------------------------------
    // The focus moves to the cursor (null drops it): the old focus is
    // remembered, the highlights recomputed, and the window told.
    void SetFocus(CHMICursor* cursor);
    [[nodiscard]] CHMICursor* GetFocused() const noexcept { return m_focused; }
    [[nodiscard]] CHMICursor* FindCursorById(std::int32_t id);
    [[nodiscard]] CHMICursor* FindCursorByIndex(std::int16_t index);
    // The neighbour of a cursor in a direction (0 up, 1 down, 2 left, 3 right).
    [[nodiscard]] CHMICursor* GetNeighbour(CHMICursor& cursor, int direction);
    // From the remembered index (else the first cursor) the first cursor
    // that can take the focus.
    bool FocusByIndex();
    // The cursor nearest to the remembered rect, else the first that can
    // take the focus.
    bool FocusByRect();

    void AddCursor(CHMICursor& cursor);
    // Unlinks it; a focused cursor is remembered and the checker armed.
    void RemoveCursor(CHMICursor& cursor);
    [[nodiscard]] CObjAnchor<CHMICursor>& GetCursors() noexcept { return m_cursors; }
    [[nodiscard]] CHMICrsFocusChecker& GetChecker() noexcept { return m_checker; }
    // The window of the group (the group itself when it is a window).
    [[nodiscard]] CHMIWindow* GetWindow();

    // Where the group keeps its focus memory: its own cell unless a window
    // handed it a record that outlives the window.
    void SetFocusMemory(SHMICrsMemory* memory) noexcept { m_focusMemory = memory != nullptr ? memory : &m_ownMemory; }
    [[nodiscard]] SHMICrsMemory& GetFocusMemory() noexcept { return *m_focusMemory; }

private:
    void Remember(CHMICursor& cursor);
    [[nodiscard]] CHMICursor* FirstFocusableFrom(CHMICursor* start);
    // Focuses the cursor found through the focus memory, else the first
    // that can take the focus; false when there is none.
    bool FocusRemembered(CHMICursor* remembered);

    SHMICrsMemory m_ownMemory;
    SHMICrsMemory* m_focusMemory = &m_ownMemory;
    CHMICrsFocusChecker m_checker;
    CHMICursor* m_focused = nullptr;
    CHMIWindow* m_window;
    bool m_windowResolved;
    CObjAnchor<CHMICursor> m_cursors;
};

// The evaluators of the moves and of the focus memory: the toolkit's
// start-up installs its own and clears them when it goes. Without an
// evaluator a move to the nearest cursor finds none and the focus memory
// falls back to the first cursor that can take the focus.
struct SHMICrsEvaluators {
    const CHMICrsMoveEvaluator* plain = nullptr;
    const CHMICrsMoveEvaluator* direction[4] = {nullptr, nullptr, nullptr, nullptr}; // up, down, left, right
};
void SetCrsMoveEvaluators(const SHMICrsEvaluators& evaluators) noexcept;
// The evaluator of a direction (0 up, 1 down, 2 left, 3 right; any other:
// the plain one), or null when none is installed.
[[nodiscard]] const CHMICrsMoveEvaluator* GetCrsMoveEvaluator(int direction) noexcept;
[[nodiscard]] const CHMICrsMoveEvaluator* GetCrsPlainEvaluator() noexcept;
