#pragma once

#include "framework/LGeometry.h"
#include "framework/LKeyHandler.h"
#include "framework/LObjLinker.h"

#include <cstdint>

class LCrsGroup;

// A focusable element of a cursor group: a key handler that the group's arrow
// navigation can make current.
class LCursor : public LKeyHandler, public LObjLinker<LCursor> {
public:
    // Joins the group's cursors (in order of joining).
    explicit LCursor(LCrsGroup* group);
    ~LCursor() override;

    [[nodiscard]] virtual bool CanSelect() const { return true; }
    [[nodiscard]] virtual LRect GetCursorRect() const = 0;
    // The focus state as it is now (current in its group).
    [[nodiscard]] virtual bool GetFocusState() const;
    virtual void OnFocusChanged(bool focused);

    [[nodiscard]] LCrsGroup* GetGroup() const noexcept { return m_group; }
    // Re-reads the focus state; notifies when it changed.
    void UpdateFocus();

private:
    friend class LCrsGroup;
    LCrsGroup* m_group;
    bool m_focused = false;
};

// Moves a current cursor between its cursors with the arrow keys, choosing the
// nearest cursor in the pressed direction by a weighted distance.
class LCrsGroup : public LObjLinker<LCrsGroup>, public LKeyHandler {
public:
    enum Direction : int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

    // With a root the group joins the root's group list.
    explicit LCrsGroup(LPaneRoot* root);
    ~LCrsGroup() override;

    // Refuses a cursor that cannot be selected now.
    virtual bool SetCurrent(LCursor* cursor);
    virtual LCursor* FindLeft(LCursor* from);
    virtual LCursor* FindRight(LCursor* from);
    virtual LCursor* FindUp(LCursor* from);
    virtual LCursor* FindDown(LCursor* from);
    bool OnKeyDown(int32_t& code) override;

    [[nodiscard]] LCursor* FindNearest(LCursor* from, Direction direction);
    [[nodiscard]] LCursor* GetCurrent() const noexcept { return m_current; }
    [[nodiscard]] LPaneRoot* GetGroupRoot() const noexcept { return m_root; }
    [[nodiscard]] LObjAnchor<LCursor>& Cursors() noexcept { return m_cursors; }

private:
    friend class LCursor;
    void Forget(LCursor* cursor);

    int32_t m_spare = -1;
    LCursor* m_current = nullptr;
    LPaneRoot* m_root;
    LObjAnchor<LCursor> m_cursors;
};
