#include "framework/LPaneOffScreen.h"

#include "framework/LGraphPortFocus.h"
#include "platform/BitmapContext.h"

LPaneOffScreen::LPaneOffScreen(LPane* parent, const LRect& rect)
    : LPane(parent, rect), LCoodinateBridge(this), LMouseHandler(this), m_port(this)
{
}

LPaneOffScreen::LPaneOffScreen(LDataStreamPane& stream, LPane* parent)
    : LPane(stream, parent), LCoodinateBridge(this), LMouseHandler(this), m_port(this)
{
}

LPaneOffScreen::~LPaneOffScreen()
{
    // Children go while this pane's port and handler list still exist.
    while (LPane* child = GetFirstChild()) {
        child->Destroy();
    }
}

LPaneOffScreen* LPaneOffScreen::FromBridge(LCoodinateBridge* bridge)
{
    return dynamic_cast<LPaneOffScreen*>(bridge);
}

void LPaneOffScreen::ReadProperties(LDataStreamPane& stream)
{
    LPane::ReadProperties(stream);
    m_dirty = true;
    FixBitmapSize();
    (void)MakeBitmapIfShown();
}

bool LPaneOffScreen::MakeBitmapIfShown()
{
    if (m_bitmapMade) return true;
    // A pane built hidden (a frame only some modes show) costs no bitmap
    // until it is first shown: until then nothing of it can be seen, and
    // it is still dirty, so the first showing draws it whole.
    if (!IsVisible() || m_bitmapSize.width < 0) return false;
    m_bitmapMade = true;
    // A port that cannot get its bitmap draws nothing; the pane stays usable.
    (void)m_port.Resize(m_bitmapSize.width, m_bitmapSize.height);
    return true;
}

void LPaneOffScreen::FixBitmapSize()
{
    if (m_bitmapSize.width < 0 || m_bitmapSize.height < 0) {
        m_bitmapSize = GetSize();
    }
}

void LPaneOffScreen::OnResized(LSize)
{
    // The bitmap keeps its size: a bigger pane only shows it again.
    Redraw();
}

LGraphPort* LPaneOffScreen::GetGraphPort() const { return &m_port; }

LCoodinateBridge* LPaneOffScreen::GetCoordinateBridge() const
{
    return const_cast<LPaneOffScreen*>(this);
}

LPaneOffScreen* LPaneOffScreen::GetOuterBridge() const
{
    LPane* parent = GetParent();
    return parent != nullptr ? FromBridge(parent->GetCoordinateBridge()) : nullptr;
}

LGraphPort* LPaneOffScreen::OuterPort() const
{
    if (m_rendering) return nullptr;
    LGraphPort* port = LPane::GetGraphPort();
    // The default port stands for "none" (no parent, or an ancestor hidden).
    if (port == nullptr || port == &LGraphPort::GetDefaultPort()) return nullptr;
    return port;
}

void LPaneOffScreen::Redraw()
{
    if (GetBuildNestCount() != 0 || !MakeBitmapIfShown()) return;
    const LSize size = m_port.GetSize();
    const LRect area{0, 0, size.width, size.height};
    LGPFocusDraw focus(m_port, *this, &area);
    OnDraw(m_port);
    focus.End();
    for (LPane* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        child->RedrawTree();
    }
}

void LPaneOffScreen::RedrawTree()
{
    if (!MakeBitmapIfShown()) return;
    if (m_dirty) {
        m_dirty = false;
        LBuildPanesNestSaver saver;
        const bool wasRendering = m_rendering;
        m_rendering = true;
        Redraw();
        m_rendering = wasRendering;
    }
    if (LGraphPort* port = OuterPort(); port != nullptr) {
        CopyToOuterPort(*port);
    }
}

// A focus on the parent's port at the pane's own place there (the pane's
// base port origin; its own origin is (0, 0) for its children).
void LPaneOffScreen::CopyToOuterPort(LGraphPort& port)
{
    LGraphPortFocus begin(port);
    LCGContext* context = port.GetCGContext();
    if (context == nullptr || context->Get() == nullptr) return;
    platform::BitmapContext& cg = *context->Get();
    const LPoint savedOffset = port.GetOffset();
    const LPoint origin = LPane::GetPortOrigin();
    const LPoint content = m_port.GetContentOffset();
    const LRect area = GetLocalRect().Moved(content.x, content.y);
    if (IsVisible()) {
        cg.Clip({area.left + origin.x, area.top + origin.y, area.Width(), area.Height()});
    } else {
        cg.Clip({0, 0, 0, 0});
    }
    port.SetOffset(origin);
    port.DrawImage(m_port.GetBitmap(), area.TopLeft());
    const platform::Box drawn = cg.ClipBox();
    port.Invalidate(LRect::FromSize(drawn.x, drawn.y, drawn.width, drawn.height));
    port.SetOffset(savedOffset);
}

void LPaneOffScreen::DrawRect(const LRect& rect, bool)
{
    LGraphPort* port = OuterPort();
    if (port == nullptr) return;
    RedrawTree();
    const LPoint origin = LPane::GetPortOrigin();
    port->Invalidate(rect.Moved(origin.x, origin.y));
}

// ---- the coordinate bridge ----

LPoint LPaneOffScreen::ToBridge(LPoint point) const
{
    const LPaneOffScreen* parent = GetParentBridge();
    if (parent == nullptr) return point;
    point = parent->ToBridge(point);
    const LRect rect = GetBridgeRect();
    const LPoint content = const_cast<LGraphPortOffScr&>(m_port).GetContentOffset();
    return {point.x - rect.left + content.x, point.y - rect.top + content.y};
}

LMouseHandler* LPaneOffScreen::FindHandler(LPoint point)
{
    const LPoint inBridge = ToBridge(point);
    for (LMouseHandler* handler = m_handlers.Top(); handler != nullptr; handler = handler->LinkedNext()) {
        if (!handler->HitTest(inBridge)) continue;
        // A nested off-screen pane searches its own bridge; its answer is final.
        if (auto* nested = dynamic_cast<LPaneOffScreen*>(handler); nested != nullptr) {
            return nested->FindHandler(point);
        }
        return handler;
    }
    return nullptr;
}

void LPaneOffScreen::MouseDown(uint32_t modifiers, LPoint point)
{
    ClosePopupOnClick();
    SetLastModifiers(modifiers);
    LMouseHandler* handler = FindHandler(point);
    if (handler == nullptr) return;
    const LPoint local = handler->ToLocal(point);
    if (handler->OnMouseDown(modifiers, local)) {
        handler->SetPressPoint(local);
        handler->Capture(modifiers, local);
    }
}

void LPaneOffScreen::MouseSecondClick(uint32_t modifiers, LPoint point)
{
    SetLastModifiers(modifiers);
    LMouseHandler* handler = FindHandler(point);
    if (handler == nullptr) return;
    const LPoint local = handler->ToLocal(point);
    if (handler->OnSecondClick(modifiers, local)) {
        handler->Capture(modifiers, local);
    }
}

void LPaneOffScreen::MouseUp(uint32_t modifiers, LPoint point)
{
    SetLastModifiers(modifiers);
    if (LMouseHandler* captured = GetCaptured(); captured != nullptr) {
        captured->OnMouseUp(modifiers, captured->ToLocal(point));
    }
}

void LPaneOffScreen::MouseDrag(uint32_t modifiers, LPoint point)
{
    SetLastModifiers(modifiers);
    if (LMouseHandler* captured = GetCaptured(); captured != nullptr) {
        captured->OnDrag(modifiers, captured->ToLocal(point));
    }
}

bool LPaneOffScreen::MouseWheel(uint32_t, double, LPoint) { return false; }
