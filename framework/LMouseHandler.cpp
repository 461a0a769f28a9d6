#include "framework/LMouseHandler.h"

#include "framework/LPane.h"
#include "framework/LPaneOffScreen.h"

namespace {

LMouseHandler* gCaptured = nullptr;
uint32_t gLastModifiers = 0;

} // namespace

LMouseHandler::LMouseHandler(LPane* pane) : mHandlerPane(pane)
{
    // The bridge a pane lies in is its parent's (an off-screen pane's own
    // bridge is for its children).
    LPane* parent = pane != nullptr ? pane->GetParent() : nullptr;
    mBridge = parent != nullptr ? LPaneOffScreen::FromBridge(parent->GetCoordinateBridge()) : nullptr;
    if (mBridge != nullptr) {
        mBridge->MouseHandlers().Join(this);
    }
}

LMouseHandler::~LMouseHandler()
{
    if (gCaptured == this) {
        gCaptured = nullptr;
        OnCancel();
        OnCaptureEnd();
    }
}

bool LMouseHandler::HitTest(LPoint point)
{
    return mHandlerPane != nullptr && mHandlerPane->IsVisible() && mHandlerPane->GetBridgeRect().Contains(point);
}

bool LMouseHandler::OnMouseDown(uint32_t, LPoint) { return false; }

bool LMouseHandler::OnSecondClick(uint32_t modifiers, LPoint local) { return OnMouseDown(modifiers, local); }

bool LMouseHandler::OnMouseUp(uint32_t modifiers, LPoint local)
{
    if (gCaptured == this) {
        gCaptured = nullptr;
        OnRelease(modifiers, local);
        OnCaptureEnd();
    }
    return true;
}

void LMouseHandler::OnPress(uint32_t, LPoint) {}
void LMouseHandler::OnDrag(uint32_t, LPoint) {}
void LMouseHandler::OnRelease(uint32_t, LPoint) {}
void LMouseHandler::OnCancel() {}
void LMouseHandler::OnCaptureEnd() {}
bool LMouseHandler::OnExtraMouseDown(uint32_t modifiers, LPoint local) { return OnMouseDown(modifiers, local); }
void LMouseHandler::Hook12(bool) {}

LPoint LMouseHandler::ToLocal(LPoint point) const
{
    if (mBridge != nullptr) {
        point = mBridge->ToBridge(point);
    }
    if (mHandlerPane != nullptr) {
        const LRect rect = mHandlerPane->GetBridgeRect();
        point = {point.x - rect.left, point.y - rect.top};
    }
    return point;
}

void LMouseHandler::Capture(uint32_t modifiers, LPoint local)
{
    ReleaseCapture();
    gCaptured = this;
    OnPress(modifiers, local);
}

void LMouseHandler::ReleaseCapture()
{
    LMouseHandler* holder = gCaptured;
    if (holder == nullptr) return;
    gCaptured = nullptr;
    holder->OnCancel();
    holder->OnCaptureEnd();
}

LMouseHandler* LMouseHandler::GetCaptured() noexcept { return gCaptured; }
uint32_t LMouseHandler::GetLastModifiers() noexcept { return gLastModifiers; }
void LMouseHandler::SetLastModifiers(uint32_t modifiers) noexcept { gLastModifiers = modifiers; }
