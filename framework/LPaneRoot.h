#pragma once

#include "framework/LCocoaViewHolder.h"
#include "framework/LCrsGroup.h"
#include "framework/LKeyHandler.h"
#include "framework/LPaneOffScreen.h"
#include "framework/LThreadMsgHandler.h"

#include <cstdint>

class LWindow;

// An open pop-up text editor as the root pane sees it: something it can ask to
// end (on a click into the window and when the window is resized).
class LRootPopupEditor {
public:
    virtual ~LRootPopupEditor() = default;
    virtual void EndPopupEdit() = 0;
};

// The off-screen pane at the top of a window's tree. Its bitmap is what the
// window's view shows: a drawn area becomes a request to redisplay that part
// of the view. It owns the window's key handlers and cursor groups and takes
// the window's keys (from the key manager) and mouse (from the view).
class LPaneRoot : public LThreadMsgHandlerMain, public LPaneOffScreen, public LCocoaViewHolderPane {
public:
    // The window's content size at (0, 0); no parent.
    LPaneRoot(LWindow* window, const LRect& rect);
    ~LPaneRoot() override;

    // Fixes the bitmap, creates the view and installs it in the window.
    void ReadProperties(LDataStreamPane& stream) override;
    // Asks the view to redisplay the area.
    void DrawRect(const LRect& rect, bool viaParent) override;
    LCocoaViewHolder* GetViewHolder() const override;
    LCrsGroup* GetCursorGroup() const override;
    virtual bool KeyDown(int32_t& code);
    virtual bool KeyUp(int32_t& code);
    virtual void Hook() {}
    // A value-control cursor of the current group takes delta x 10.
    bool MouseWheel(uint32_t modifiers, double delta, LPoint point) override;
    // Copies that part of the bitmap 1:1 into the view.
    void Draw(platform::ViewContext& context, const LRect& rect) override;

    void ClosePopupEditor();
    void SetPopupEditor(LRootPopupEditor* editor) noexcept { m_popupEditor = editor; }
    [[nodiscard]] LRootPopupEditor* GetPopupEditor() const noexcept { return m_popupEditor; }
    void RemoveGroup(LCrsGroup* group);
    void SetCurrentGroup(LCrsGroup* group) noexcept { m_currentGroup = group; }
    [[nodiscard]] LCrsGroup* GetCurrentGroup() const noexcept { return m_currentGroup; }
    [[nodiscard]] LWindow* GetWindow() const noexcept { return m_window; }
    [[nodiscard]] LObjAnchor<LKeyHandler>& KeyHandlers() noexcept { return m_keyHandlers; }
    [[nodiscard]] LObjAnchor<LCrsGroup>& CursorGroups() noexcept { return m_groups; }

protected:
    void ClosePopupOnClick() override { ClosePopupEditor(); }

private:
    bool DispatchKey(int32_t& code, bool down);

    mutable LCrsGroup m_crsGroup{nullptr};
    LWindow* m_window;
    LObjAnchor<LCrsGroup> m_groups;
    LObjAnchor<LKeyHandler> m_keyHandlers;
    LCrsGroup* m_currentGroup = nullptr;
    LRootPopupEditor* m_popupEditor = nullptr;
};
