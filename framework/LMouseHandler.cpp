/*
 * Implements the mouse handler's default callbacks and the one capture slot that all handlers
 * share: a file-level pointer names the capturing handler, and another value keeps the last
 * event's modifiers. Capture cancels any earlier holder and then calls OnPress. A capture ends
 * through OnMouseUp (OnRelease, then OnCaptureEnd), or through ReleaseCapture or the holder's
 * destructor (OnCancel, then OnCaptureEnd). Each path clears the slot before the callbacks run, so
 * a callback that asks for the capture sees none.
 */
#include "framework/LMouseHandler.h"

#include "framework/LPane.h"
#include "framework/LPaneOffScreen.h"

namespace {

LMouseHandler* g_captured = nullptr;
uint32_t g_lastModifiers = 0;

} // namespace

LMouseHandler::LMouseHandler(LPane* pane) : m_handlerPane(pane)
{
    // The bridge a pane lies in is its parent's (an off-screen pane's own
    // bridge is for its children).
    LPane* parent = pane != nullptr ? pane->GetParent() : nullptr;
    // Only a parent whose bridge maps to an off-screen pane gives a list to join; otherwise
    // m_bridge stays null, and ToLocal skips the bridge step.
    m_bridge = parent != nullptr ? LPaneOffScreen::FromBridge(parent->GetCoordinateBridge()) : nullptr;
    if (m_bridge != nullptr) {
        m_bridge->MouseHandlers().Join(this);
    }
}

LMouseHandler::~LMouseHandler()
{
    if (g_captured == this) {
        g_captured = nullptr;
        OnCancel();
        OnCaptureEnd();
    }
}

bool LMouseHandler::HitTest(LPoint point)
{
    return m_handlerPane != nullptr && m_handlerPane->IsVisible() && m_handlerPane->GetBridgeRect().Contains(point);
}

bool LMouseHandler::OnMouseDown(uint32_t, LPoint) { return false; }

bool LMouseHandler::OnSecondClick(uint32_t modifiers, LPoint local) { return OnMouseDown(modifiers, local); }

bool LMouseHandler::OnMouseUp(uint32_t modifiers, LPoint local)
{
    if (g_captured == this) {
        g_captured = nullptr;
        OnRelease(modifiers, local);
        OnCaptureEnd();
    }
    // Returns true whether or not this handler held the capture.
    return true;
}

void LMouseHandler::OnPress(uint32_t, LPoint) {}
void LMouseHandler::OnDrag(uint32_t, LPoint) {}
void LMouseHandler::OnRelease(uint32_t, LPoint) {}
void LMouseHandler::OnCancel() {}
void LMouseHandler::OnCaptureEnd() {}
bool LMouseHandler::Hook11(uint32_t modifiers, LPoint local) { return OnMouseDown(modifiers, local); }
void LMouseHandler::Hook12(bool) {}

// With a bridge rect whose top-left is (10, 20), the bridge point (15, 25) becomes (5, 5) in the
// pane.
LPoint LMouseHandler::ToLocal(LPoint point) const
{
    if (m_bridge != nullptr) {
        point = m_bridge->ToBridge(point);
    }
    if (m_handlerPane != nullptr) {
        const LRect rect = m_handlerPane->GetBridgeRect();
        point = {point.x - rect.left, point.y - rect.top};
    }
    return point;
}

void LMouseHandler::Capture(uint32_t modifiers, LPoint local)
{
    // A handler that captures again while already holding the capture first gets OnCancel and
    // OnCaptureEnd, then its new OnPress.
    ReleaseCapture();
    g_captured = this;
    OnPress(modifiers, local);
}

void LMouseHandler::ReleaseCapture()
{
    LMouseHandler* holder = g_captured;
    if (holder == nullptr) return;
    g_captured = nullptr;
    holder->OnCancel();
    holder->OnCaptureEnd();
}

LMouseHandler* LMouseHandler::GetCaptured() noexcept { return g_captured; }
uint32_t LMouseHandler::GetLastModifiers() noexcept { return g_lastModifiers; }
void LMouseHandler::SetLastModifiers(uint32_t modifiers) noexcept { g_lastModifiers = modifiers; }
