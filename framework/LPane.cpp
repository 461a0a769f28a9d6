#include "framework/LPane.h"

#include "framework/LCoodinateBridge.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LGraphPortFocus.h"
#include "framework/LPaneScript.h"

namespace {
// Framework-wide counters (constant-initialised plain integers).
int32_t gGroupNumber = 0;
int32_t gBuildNestCount = 0;

LGraphPort& PortOrDefault(LGraphPort* port) { return port ? *port : LGraphPort::GetDefaultPort(); }
} // namespace

int32_t LPane::GetGroupNumberGlobal() { return gGroupNumber; }
void LPane::SetGroupNumberGlobal(int32_t group) { gGroupNumber = group; }
int32_t LPane::GetBuildNestCount() { return gBuildNestCount; }

LPane::LPane(LPane* parent, const LRect& rect) { Init(parent, rect); }

LPane::LPane(LDataStreamPane& stream, LPane* parent)
{
    const int32_t x = stream.ReadI16();
    const int32_t y = stream.ReadI16();
    const int32_t w = stream.ReadI16();
    const int32_t h = stream.ReadI16();
    Init(parent, {x, y, x + w, y + h});
}

void LPane::Init(LPane* parent, const LRect& rect)
{
    mId = -1;
    mGroupNumber = gGroupNumber;
    mParent = parent;
    if (parent) {
        mRoot = parent->mRoot;
        mBridge = parent->GetCoordinateBridge();
        mGraphPort = parent->GetGraphPort();
    }
    SetFrame(rect, true);
    mNaturalSize = GetSize();
    mHideFlags = 0;
    if (parent) parent->mChildren.Join(this);
    if (AncestorHidden()) mHideFlags |= kHiddenAncestor;
}

LPane::~LPane()
{
    if (mParent) mParent->mChildren.Leave(this);
    while (LPane* child = mChildren.Top()) child->Destroy();
}

void LPane::ReadProperties(LDataStreamPane&)
{
    const LPoint pos = GetPosition();
    int32_t w = GetSize().width;
    int32_t h = GetSize().height;
    if (w > 0 && h > 0) {
        OnFrameChanged(false);
        return;
    }
    if (mParent) {
        const LRect client = mParent->GetClientRect();
        if (w < 0) w = client.Width() - pos.x + w + 1;
        if (h < 0) h = client.Height() - pos.y + h + 1;
    }
    if (w <= 0 && mNaturalSize.width > 0) w = mNaturalSize.width;
    if (h <= 0 && mNaturalSize.height > 0) h = mNaturalSize.height;
    SetSize(w, h, false);
}

void LPane::OnChildrenBuilt(LDataStreamPane&) {}

void LPane::Destroy()
{
    while (LPane* child = mChildren.Top()) child->Destroy();
    delete this;
}

void LPane::OnFrameChanged(bool) {}

void LPane::OnResized(LSize oldSize)
{
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->OnParentResized(oldSize);
}

void LPane::OnParentResized(LSize) {}

void LPane::UpdatePosition()
{
    const LPoint parentOrigin = mParent ? mParent->GetPortOrigin() : LPoint{};
    mPortOrigin = {mFrame.left + parentOrigin.x, mFrame.top + parentOrigin.y};
    mBridgeRect = GetRootRect();
    if (mBridge && mBridge->GetOwnerPane()) {
        const LRect owner = mBridge->GetOwnerPane()->GetRootRect();
        mBridgeRect.Offset(-owner.left, -owner.top);
    }
}

void LPane::UpdatePositionTree()
{
    UpdatePosition();
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->UpdatePositionTree();
}

void LPane::DrawRect(const LRect& rect, bool viaParent)
{
    if (viaParent && (mTransparent || !IsVisible()) && mParent) {
        mParent->DrawRect(rect.Moved(mFrame.left, mFrame.top), false);
    }
    if (!IsVisible()) return;
    LGraphPort& port = PortOrDefault(mGraphPort);
    LGPFocusDraw focus(port, *this, &rect);
    OnDraw(port);
}

void LPane::Refresh()
{
    if (mTransparent && mParent) {
        DrawRect(GetLocalRect(), true);
        for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->RedrawTree();
    } else {
        RedrawTree();
    }
}

void LPane::RedrawTree() { Redraw(); }

void LPane::Redraw()
{
    if (gBuildNestCount != 0) return;
    LGraphPort& port = PortOrDefault(GetGraphPort());
    LGPFocusDraw focus(port, *this);
    OnDraw(port);
    focus.End();
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->RedrawTree();
}

void LPane::OnDraw(LGraphPort&) {}

LCocoaViewHolder* LPane::GetViewHolder() const { return mParent ? mParent->GetViewHolder() : nullptr; }

LPane* LPane::FindAncestor(int32_t id) const
{
    if (!mParent) return nullptr;
    return mParent->mId == id ? mParent : mParent->FindAncestor(id);
}

LCrsGroup* LPane::GetCursorGroup() const { return mParent ? mParent->GetCursorGroup() : nullptr; }

LValueCtrl* LPane::FindValueCtrl(int32_t id) const
{
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) {
        if (LValueCtrl* ctrl = c->FindValueCtrl(id)) return ctrl;
    }
    return nullptr;
}

bool LPane::SetCtrlValue(int32_t id, int32_t value)
{
    bool any = false;
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) any = c->SetCtrlValue(id, value) || any;
    return any;
}

void LPane::SetFrame(const LRect& rect, bool notify)
{
    const LSize old = GetSize();
    const LPoint client = mParent ? mParent->GetClientOrigin() : LPoint{};
    mFrame = rect.Moved(client.x, client.y);
    mLocalRect = {0, 0, mFrame.Width(), mFrame.Height()};
    UpdatePositionTree();
    OnFrameChanged(notify);
    if (old != GetSize()) OnResized(old);
}

void LPane::MoveTo(LPoint topLeft, bool notify)
{
    const LSize size = GetSize();
    SetFrame(LRect::FromSize(topLeft.x, topLeft.y, size.width, size.height), notify);
}

void LPane::SetSize(int32_t width, int32_t height, bool notify)
{
    const LRect client = mParent ? mParent->GetClientRect() : LRect{};
    if (width < 0) width += client.Width() + 1;
    if (height < 0) height += client.Height() + 1;
    const LPoint pos = GetPosition();
    SetFrame(LRect::FromSize(pos.x, pos.y, width, height), notify);
}

LPoint LPane::GetPosition() const
{
    const LPoint client = mParent ? mParent->GetClientOrigin() : LPoint{};
    return {mFrame.left - client.x, mFrame.top - client.y};
}

LRect LPane::GetRootRect() const
{
    LRect r = mFrame;
    for (const LPane* p = mParent; p; p = p->mParent) r.Offset(p->mFrame.left, p->mFrame.top);
    return r;
}

LPane* LPane::FindPane(int32_t id) const
{
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) {
        if (c->mId == id) return c;
        if (LPane* found = c->FindPane(id)) return found;
    }
    return nullptr;
}

void LPane::SetPortTree(LGraphPort* port)
{
    mGraphPort = port ? port : &LGraphPort::GetDefaultPort();
    mHideFlags &= static_cast<uint8_t>(~kHiddenAncestor);
    if (AncestorHidden()) mHideFlags |= kHiddenAncestor;
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->SetPortTree(GetGraphPort());
}

void LPane::Show(bool visible)
{
    const uint8_t flags =
        visible ? static_cast<uint8_t>(mHideFlags & ~kHiddenSelf) : static_cast<uint8_t>(mHideFlags | kHiddenSelf);
    if (flags == mHideFlags) return;
    mHideFlags = flags;
    const bool now = IsVisible();
    for (LPane* c = mChildren.Top(); c; c = c->GetNextSibling()) c->SetPortTree(now ? GetGraphPort() : nullptr);
    if (now) Redraw();
}

LPaneImage::LPaneImage(LDataStreamPane& stream, LPane* parent, int32_t imageNumber) : LPane(stream, parent)
{
    mImage.Bind(LDrawServices::Get().Images(), imageNumber);
    SetNaturalSize(mImage->GetImage().GetSize());
}

void LPaneImage::OnDraw(LGraphPort& port) { port.DrawImage(mImage->GetImage(), {0, 0}); }

LPaneSubPanesBuilder::LPaneSubPanesBuilder(LPane* parent, const LRect& rect) : LPane(parent, rect)
{
    SetTransparent(true);
}

LPaneSubPanesBuilder::LPaneSubPanesBuilder(LDataStreamPane& stream, LPane* parent) : LPane(stream, parent)
{
    SetTransparent(true);
}

void LPaneSubPanesBuilder::ReadProperties(LDataStreamPane& stream)
{
    LPane::ReadProperties(stream);
    RebuildSubPanes();
}

void LPaneSubPanesBuilder::RebuildSubPanes()
{
    LBuildPanesNestCount guard(this);
    while (LPane* child = GetFirstChild()) child->Destroy();
    const auto script = GetSubPaneScript();
    if (!script.empty()) (void)BuildSubPanes(this, script);
}

LBuildPanesNestCount::LBuildPanesNestCount(LPane* pane) : mPane(pane) { ++gBuildNestCount; }

LBuildPanesNestCount::~LBuildPanesNestCount()
{
    if (gBuildNestCount == 1) {
        // The outermost build ends: draw the whole result once.
        gBuildNestCount = 0;
        if (mPane) mPane->Refresh();
        gBuildNestCount = 1;
    }
    --gBuildNestCount;
}

LBuildPanesNestSaver::LBuildPanesNestSaver() : mSaved(gBuildNestCount) { gBuildNestCount = 0; }
LBuildPanesNestSaver::~LBuildPanesNestSaver() { gBuildNestCount = mSaved; }
