#pragma once

#include "framework/LCoodinateBridge.h"
#include "framework/LGraphPort.h"
#include "framework/LMouseHandler.h"
#include "framework/LPane.h"

#include <cstdint>

// A pane whose children draw into a bitmap of its own, fixed in size at its
// first ReadProperties and made then, or at the first drawing after the pane
// is first shown. What is drawn inside is copied on into the parent's
// port and reported upward, area by area. It is also the coordinate bridge
// its children's mouse handlers are hit-tested in; the bridge's handler list
// and mouse operations live here.
class LPaneOffScreen : public LPane, public LCoodinateBridge, public LMouseHandler {
public:
    LPaneOffScreen(LPane* parent, const LRect& rect);
    LPaneOffScreen(LDataStreamPane& stream, LPane* parent);
    ~LPaneOffScreen() override;
    static LPane* Factory(LDataStreamPane& stream, LPane* parent) { return new LPaneOffScreen(stream, parent); }

    void ReadProperties(LDataStreamPane& stream) override;
    void OnResized(LSize oldSize) override;
    LPoint GetPortOrigin() const override { return {0, 0}; }
    void DrawRect(const LRect& rect, bool viaParent) override;
    LGraphPort* GetGraphPort() const override;
    void RedrawTree() override;
    void Redraw() override;
    LCoodinateBridge* GetCoordinateBridge() const override;

    // The bridge the pane itself lies in (its parent's), or none.
    [[nodiscard]] virtual LPaneOffScreen* GetOuterBridge() const;
    // Fixes the bitmap size at the pane's size the first time.
    virtual void FixBitmapSize();
    [[nodiscard]] virtual LSize GetBitmapSize() const { return m_bitmapSize; }
    // Whether the bitmap is made: at ReadProperties for a pane shown then,
    // else when the pane is first drawn shown (made now if so).
    [[nodiscard]] bool MakeBitmapIfShown();

    // ---- the coordinate bridge ----
    // A point in the coordinates of the mouse events into this bridge's.
    [[nodiscard]] virtual LPoint ToBridge(LPoint point) const;
    [[nodiscard]] virtual LPaneOffScreen* GetParentBridge() const { return GetOuterBridge(); }
    virtual void MouseDown(uint32_t modifiers, LPoint point);
    virtual void MouseSecondClick(uint32_t modifiers, LPoint point);
    virtual void MouseUp(uint32_t modifiers, LPoint point);
    virtual void MouseDrag(uint32_t modifiers, LPoint point);
    virtual bool MouseWheel(uint32_t modifiers, double delta, LPoint point);
    // The handler under the point (searching nested bridges), or none.
    [[nodiscard]] LMouseHandler* FindHandler(LPoint point);
    [[nodiscard]] LObjAnchor<LMouseHandler>& MouseHandlers() noexcept { return m_handlers; }

    // The off-screen pane that is this bridge, or none.
    [[nodiscard]] static LPaneOffScreen* FromBridge(LCoodinateBridge* bridge);

    [[nodiscard]] LGraphPortOffScr& OffScreenPort() noexcept { return m_port; }
    [[nodiscard]] const LCGImageARGB& Bitmap() const noexcept { return m_port.GetBitmap(); }
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }

protected:
    // The port the pane itself is copied into (its parent's), or none.
    [[nodiscard]] LGraphPort* OuterPort() const;
    virtual void ClosePopupOnClick() {}

private:
    void CopyToOuterPort(LGraphPort& port);

    mutable LGraphPortOffScr m_port;
    LSize m_bitmapSize{-1, -1};
    bool m_bitmapMade = false;
    bool m_dirty = false;
    bool m_rendering = false;  // the whole subtree renders; reports stop here
    LObjAnchor<LMouseHandler> m_handlers;
};
