#pragma once

#include "framework/LGeometry.h"
#include "framework/LObjLinker.h"

#include <cstdint>

class LPane;
class LPaneOffScreen;

// Receives the mouse for one pane. Handlers sit in the list of the coordinate
// bridge their pane lies in, in construction order; the first whose hit test
// answers gets a click, and a handler that accepts it holds the mouse (the
// capture) until the button is released.
class LMouseHandler : public LObjLinker<LMouseHandler> {
public:
    // Joins the handler list of the bridge the pane lies in.
    explicit LMouseHandler(LPane* pane);
    // Cancels a capture it holds and leaves its list.
    virtual ~LMouseHandler();
    LMouseHandler(const LMouseHandler&) = delete;
    LMouseHandler& operator=(const LMouseHandler&) = delete;

    // The point in bridge coordinates: true when the pane is visible and the
    // point lies in its bridge rect.
    [[nodiscard]] virtual bool HitTest(LPoint point);
    // Answers whether the handler takes the mouse (captures it).
    virtual bool OnMouseDown(uint32_t modifiers, LPoint local);
    virtual bool OnSecondClick(uint32_t modifiers, LPoint local);
    // Ends the capture this handler holds: OnRelease, then OnCaptureEnd.
    virtual bool OnMouseUp(uint32_t modifiers, LPoint local);
    virtual void OnPress(uint32_t modifiers, LPoint local);
    virtual void OnDrag(uint32_t modifiers, LPoint local);
    virtual void OnRelease(uint32_t modifiers, LPoint local);
    virtual void OnCancel();
    virtual void OnCaptureEnd();
    virtual bool Hook11(uint32_t modifiers, LPoint local);
    virtual void Hook12(bool flag);

    // The point (in the coordinates the mouse events carry) in the pane's own.
    [[nodiscard]] LPoint ToLocal(LPoint point) const;
    // Takes the capture (cancelling another's) and calls OnPress.
    void Capture(uint32_t modifiers, LPoint local);
    // Clears the capture, then cancels its holder.
    static void ReleaseCapture();
    [[nodiscard]] static LMouseHandler* GetCaptured() noexcept;
    // Modifiers of the last mouse event (the view always passes 0).
    [[nodiscard]] static uint32_t GetLastModifiers() noexcept;
    static void SetLastModifiers(uint32_t modifiers) noexcept;

    [[nodiscard]] LPane* GetHandlerPane() const noexcept { return m_handlerPane; }
    [[nodiscard]] LPoint GetPressPoint() const noexcept { return m_pressPoint; }
    void SetPressPoint(LPoint point) noexcept { m_pressPoint = point; }
    // The off-screen pane (coordinate bridge) whose list holds this handler.
    [[nodiscard]] LPaneOffScreen* GetBridge() const noexcept { return m_bridge; }

private:
    LPoint m_pressPoint;
    LPane* m_handlerPane;
    LPaneOffScreen* m_bridge = nullptr;
};
