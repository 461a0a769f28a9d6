#pragma once

// A cursor: the focusable item of a window (a value box, a button, a list)
// that direction keys, ENTER and value keys act on. It stands for a pane,
// edits the control of an optional holder, and belongs to the cursor group
// of the pane's window.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>

class CHMICrsGroup;
class CHMICtrlHolder;
class CHMIPane;

class CHMICursor : public CObjLinker<CHMICursor> {
public:
    // Directions of a move.
    enum : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
    // Highlight states.
    enum : std::int32_t { kPlain = 0, kFocused = 1, kFocusedInactive = 2, kUnavailable = 3 };
    // Neighbour ids besides a cursor id.
    static constexpr std::int16_t kNeighbourNearest = -1;
    static constexpr std::int16_t kNeighbourNone = -2;
    // Refresh flags.
    static constexpr std::int16_t kDefaultRefreshFlags = 0x20;
    enum : std::int16_t {
        kRefreshPane = 0x20,
        kRefreshRootChildren = 0x40,
        kRefreshParent = 0x80,
        kRefreshSiblings = 0x100,
        kRefreshById = 0x200,
        kRefreshNotifyWindow = 0x400,
    };

    using MoveFunction = bool (*)(CHMICursor* cursor, int direction);

    // Joins the cursor group of the pane's window, becomes the pane's and
    // the holder's cursor and the build's current cursor.
    CHMICursor(CHMIPane* pane, CHMICtrlHolder* holder) noexcept;
    // A cursor of no pane yet (the pane sets itself up with it).
    CHMICursor() noexcept : CHMICursor(nullptr, nullptr) {}
    CHMICursor(const CHMICursor&) = delete;
    CHMICursor& operator=(const CHMICursor&) = delete;
    // Leaves the group (handing the focus on) and the pane.
    virtual ~CHMICursor();

    // ---- virtual operations, in their fixed order ----------------------------------
    // The holder's control id, -1 without holder.
    [[nodiscard]] virtual std::int32_t GetId();
    // The cursor that takes the focus when this one is the target of a move.
    [[nodiscard]] virtual CHMICursor* GetFocusTarget(CHMICrsGroup* /*group*/, int /*direction*/) { return this; }
    virtual void Refresh();
    // A set value of the edited control hit its range limit.
    virtual void OnValueLimit(std::int32_t /*overshoot*/) {}
    virtual bool Move(int direction);
    virtual bool OnKeyDown(std::int32_t key);
    virtual void OnEnter() {}
    // Not handled when extra is given (a stepper-specific step).
    virtual bool StepValue(std::int32_t step, std::int32_t extra);
    // The pane's rect in its window.
    [[nodiscard]] virtual SRect16 GetRect();
    // Redraws the pane.
    virtual void DrawHighlight();
    virtual void RedrawHighlight() { DrawHighlight(); }
    virtual void OnStateChanged() { DrawHighlight(); }

    // The pane's effective visibility changed.
    virtual void OnPaneVisibilityChanged() { OnAvailabilityChanged(); }

    // The pane has just drawn itself, highlight included: a cursor that
    // draws something of its own over the pane does so now, while the base,
    // whose highlight is the pane's drawing, draws nothing more.
    void DrawHighlightOfDrawnPane();

    // ---- state ------------------------------------------------------------------
    // Enabled and the pane effectively visible.
    [[nodiscard]] bool CanFocus() const;
    void SetEnabled(bool enabled);
    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled; }
    // Recomputes the highlight state; a change calls OnStateChanged.
    void UpdateHighlightState();
    [[nodiscard]] std::int32_t GetHighlightState() const noexcept { return m_highlight; }
    // After an enable or visibility change: a focused cursor that can no
    // longer hold the focus drops it, and the group settles on the next tick.
    void OnAvailabilityChanged();

    [[nodiscard]] CHMIPane* GetPane() const noexcept { return m_pane; }
    [[nodiscard]] CHMICtrlHolder* GetHolder() const noexcept { return m_holder; }
    [[nodiscard]] CHMICrsGroup* GetGroup() const noexcept { return m_group; }
    // The group is going away before the cursor.
    void DetachFromGroup() noexcept { m_group = nullptr; }
    [[nodiscard]] std::int16_t GetIndex() const noexcept { return m_index; }
    void SetIndex(std::int16_t index) noexcept { m_index = index; }
    [[nodiscard]] std::int16_t GetRefreshFlags() const noexcept { return m_refreshFlags; }
    void SetRefreshFlags(std::int16_t flags) noexcept { m_refreshFlags = flags; }
    void AddRefreshFlags(std::int16_t flags) noexcept { m_refreshFlags = static_cast<std::int16_t>(m_refreshFlags | flags); }
    [[nodiscard]] std::int16_t GetNeighbour(int direction) const noexcept;
    void SetNeighbour(int direction, std::int16_t id) noexcept;
    void SetMoveFunction(MoveFunction function) noexcept { m_move = function != nullptr ? function : &DefaultMove; }

    // The group rule: the neighbour in the direction, then its focus target.
    static bool DefaultMove(CHMICursor* cursor, int direction);

protected:
    // Leaves the group and the pane early (a derived cursor's destructor,
    // while the whole object still exists); the base destructor then has
    // nothing left to do.
    void Detach() noexcept;

private:
    CHMIPane* m_pane;
    CHMICtrlHolder* m_holder;
    std::int16_t m_refreshFlags = kDefaultRefreshFlags;
    std::int16_t m_index = -1;
    CHMICrsGroup* m_group = nullptr;
    MoveFunction m_move = &DefaultMove;
    std::array<std::int16_t, 4> m_neighbours{kNeighbourNearest, kNeighbourNearest, kNeighbourNearest,
                                             kNeighbourNearest};
    bool m_enabled = true;
    std::int32_t m_highlight = kPlain;
    bool m_drawing = false;
};

// The focused cursor of the current window group's active window (its
// current cursor group's focus), or null.
[[nodiscard]] CHMICursor* GetActiveFocusedCursor();
