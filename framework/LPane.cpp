/*
 * Keeps a tree of panes, each linked into its parent's child list. A frame is stored in the
 * parent's coordinates, offset by the parent's client origin. SetFrame caches the port origin and
 * the bridge rect for the whole subtree, parents before children, and then notifies the pane. A
 * file-level nest count turns Redraw off while sub-panes are built, and the outermost build guard
 * refreshes the result once. Visibility comes from two hide flags, one for the pane itself and one
 * for a hidden ancestor.
 */
#include "framework/LPane.h"

#include "framework/LCoodinateBridge.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LGraphPortFocus.h"
#include "framework/LPaneScript.h"

namespace {
// Framework-wide counters (constant-initialised plain integers).
int32_t g_groupNumber = 0;
// Redraw does nothing while this is non-zero; build guards raise it, and LBuildPanesNestSaver sets
// it to zero for a while.
int32_t g_buildNestCount = 0;

LGraphPort& PortOrDefault(LGraphPort* port) { return port ? *port : LGraphPort::GetDefaultPort(); }
} // namespace

int32_t LPane::GetGroupNumberGlobal() { return g_groupNumber; }
void LPane::SetGroupNumberGlobal(int32_t group) { g_groupNumber = group; }
int32_t LPane::GetBuildNestCount() { return g_buildNestCount; }

LPane::LPane(LPane* parent, const LRect& rect) { Init(parent, rect); }

// The stream gives x, y, width and height as 16-bit values; a negative width or height is kept as
// it is and resolved later by ReadProperties.
LPane::LPane(LDataStreamPane& stream, LPane* parent)
{
    const int32_t x = stream.ReadI16();
    const int32_t y = stream.ReadI16();
    const int32_t w = stream.ReadI16();
    const int32_t h = stream.ReadI16();
    Init(parent, {x, y, x + w, y + h});
}

// m_parent, the bridge and the port must be set before SetFrame, because SetFrame and
// UpdatePosition read the parent's client origin, port origin and bridge.
void LPane::Init(LPane* parent, const LRect& rect)
{
    m_id = -1;
    m_groupNumber = g_groupNumber;
    m_parent = parent;
    if (parent) {
        m_root = parent->m_root;
        m_bridge = parent->GetCoordinateBridge();
        m_graphPort = parent->GetGraphPort();
    }
    // The size set here becomes the natural size that ReadProperties falls back on.
    SetFrame(rect, true);
    m_naturalSize = GetSize();
    m_hideFlags = 0;
    if (parent) parent->m_children.Join(this);
    if (AncestorHidden()) m_hideFlags |= kHiddenAncestor;
}

// Each child's Destroy deletes it, and its destructor leaves this list, so Top moves on and the
// loop ends.
LPane::~LPane()
{
    if (m_parent) m_parent->m_children.Leave(this);
    while (LPane* child = m_children.Top()) child->Destroy();
}

// Sizes that are both positive need only a notification. A negative size counts from the parent's
// client edge: client width 200, x 10 and w -5 give 200 - 10 - 5 + 1 = 186. A size still not
// positive takes the natural size.
void LPane::ReadProperties(LDataStreamPane&)
{
    const LPoint pos = GetPosition();
    int32_t w = GetSize().width;
    int32_t h = GetSize().height;
    if (w > 0 && h > 0) {
        OnFrameChanged(false);
        return;
    }
    if (m_parent) {
        const LRect client = m_parent->GetClientRect();
        if (w < 0) w = client.Width() - pos.x + w + 1;
        if (h < 0) h = client.Height() - pos.y + h + 1;
    }
    if (w <= 0 && m_naturalSize.width > 0) w = m_naturalSize.width;
    if (h <= 0 && m_naturalSize.height > 0) h = m_naturalSize.height;
    SetSize(w, h, false);
}

void LPane::OnChildrenBuilt(LDataStreamPane&) {}

// Children are destroyed depth-first before the pane itself.
void LPane::Destroy()
{
    while (LPane* child = m_children.Top()) child->Destroy();
    delete this;
}

void LPane::OnFrameChanged(bool) {}

void LPane::OnResized(LSize oldSize)
{
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->OnParentResized(oldSize);
}

void LPane::OnParentResized(LSize) {}

// The parent's port origin must already be current; UpdatePositionTree updates a pane before its
// children. With root left 50 and the owner pane's root left 30, the bridge rect starts at 20.
void LPane::UpdatePosition()
{
    const LPoint parentOrigin = m_parent ? m_parent->GetPortOrigin() : LPoint{};
    m_portOrigin = {m_frame.left + parentOrigin.x, m_frame.top + parentOrigin.y};
    m_bridgeRect = GetRootRect();
    if (m_bridge && m_bridge->GetOwnerPane()) {
        const LRect owner = m_bridge->GetOwnerPane()->GetRootRect();
        m_bridgeRect.Offset(-owner.left, -owner.top);
    }
}

void LPane::UpdatePositionTree()
{
    UpdatePosition();
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->UpdatePositionTree();
}

// A transparent or hidden pane first has its parent paint the area, moved into the parent's
// coordinates. The pane then draws over it only when visible.
void LPane::DrawRect(const LRect& rect, bool viaParent)
{
    if (viaParent && (m_transparent || !IsVisible()) && m_parent) {
        m_parent->DrawRect(rect.Moved(m_frame.left, m_frame.top), false);
    }
    if (!IsVisible()) return;
    LGraphPort& port = PortOrDefault(m_graphPort);
    LGPFocusDraw focus(port, *this, &rect);
    OnDraw(port);
}

// A transparent pane with a parent repaints its background through the parent and then redraws
// only its children, not itself a second time.
void LPane::Refresh()
{
    if (m_transparent && m_parent) {
        DrawRect(GetLocalRect(), true);
        for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->RedrawTree();
    } else {
        RedrawTree();
    }
}

void LPane::RedrawTree() { Redraw(); }

// The focus ends before the children draw, so each child sets up its own.
void LPane::Redraw()
{
    if (g_buildNestCount != 0) return;
    LGraphPort& port = PortOrDefault(GetGraphPort());
    LGPFocusDraw focus(port, *this);
    OnDraw(port);
    focus.End();
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->RedrawTree();
}

void LPane::OnDraw(LGraphPort&) {}

LCocoaViewHolder* LPane::GetViewHolder() const { return m_parent ? m_parent->GetViewHolder() : nullptr; }

LPane* LPane::FindAncestor(int32_t id) const
{
    if (!m_parent) return nullptr;
    return m_parent->m_id == id ? m_parent : m_parent->FindAncestor(id);
}

LCrsGroup* LPane::GetCursorGroup() const { return m_parent ? m_parent->GetCursorGroup() : nullptr; }

LValueCtrl* LPane::FindValueCtrl(int32_t id) const
{
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) {
        if (LValueCtrl* ctrl = c->FindValueCtrl(id)) return ctrl;
    }
    return nullptr;
}

bool LPane::SetCtrlValue(int32_t id, int32_t value)
{
    bool any = false;
    // The call comes first so each child gets the value even after an earlier match.
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) any = c->SetCtrlValue(id, value) || any;
    return any;
}

// With the parent's client origin at (4, 4), a rect left of 10 gives a frame left of 14;
// GetPosition subtracts it again. The cached positions are refreshed before the notification, and
// OnResized runs only when the size changed.
void LPane::SetFrame(const LRect& rect, bool notify)
{
    const LSize old = GetSize();
    const LPoint client = m_parent ? m_parent->GetClientOrigin() : LPoint{};
    m_frame = rect.Moved(client.x, client.y);
    m_localRect = {0, 0, m_frame.Width(), m_frame.Height()};
    UpdatePositionTree();
    OnFrameChanged(notify);
    if (old != GetSize()) OnResized(old);
}

void LPane::MoveTo(LPoint topLeft, bool notify)
{
    const LSize size = GetSize();
    SetFrame(LRect::FromSize(topLeft.x, topLeft.y, size.width, size.height), notify);
}

// A negative size counts from the parent's client size: -1 against a client width of 200 gives
// 200.
void LPane::SetSize(int32_t width, int32_t height, bool notify)
{
    const LRect client = m_parent ? m_parent->GetClientRect() : LRect{};
    if (width < 0) width += client.Width() + 1;
    if (height < 0) height += client.Height() + 1;
    const LPoint pos = GetPosition();
    SetFrame(LRect::FromSize(pos.x, pos.y, width, height), notify);
}

LPoint LPane::GetPosition() const
{
    const LPoint client = m_parent ? m_parent->GetClientOrigin() : LPoint{};
    return {m_frame.left - client.x, m_frame.top - client.y};
}

// Adds each ancestor's frame offset, so the result is in the root pane's coordinates.
LRect LPane::GetRootRect() const
{
    LRect r = m_frame;
    for (const LPane* p = m_parent; p; p = p->m_parent) r.Offset(p->m_frame.left, p->m_frame.top);
    return r;
}

// Depth-first, and each child is checked before its own descendants.
LPane* LPane::FindPane(int32_t id) const
{
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) {
        if (c->m_id == id) return c;
        if (LPane* found = c->FindPane(id)) return found;
    }
    return nullptr;
}

// The ancestor flag is cleared and then computed again, so a pane that is no longer under a hidden
// ancestor loses it.
void LPane::SetPortTree(LGraphPort* port)
{
    m_graphPort = port ? port : &LGraphPort::GetDefaultPort();
    m_hideFlags &= static_cast<uint8_t>(~kHiddenAncestor);
    if (AncestorHidden()) m_hideFlags |= kHiddenAncestor;
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->SetPortTree(GetGraphPort());
}

// If the flags do not change, nothing happens and nothing is redrawn; a hidden pane hands its
// children a null port.
void LPane::Show(bool visible)
{
    const uint8_t flags =
        visible ? static_cast<uint8_t>(m_hideFlags & ~kHiddenSelf) : static_cast<uint8_t>(m_hideFlags | kHiddenSelf);
    if (flags == m_hideFlags) return;
    m_hideFlags = flags;
    const bool now = IsVisible();
    for (LPane* c = m_children.Top(); c; c = c->GetNextSibling()) c->SetPortTree(now ? GetGraphPort() : nullptr);
    if (now) Redraw();
}

LPaneImage::LPaneImage(LDataStreamPane& stream, LPane* parent, int32_t imageNumber) : LPane(stream, parent)
{
    m_image.Bind(LDrawServices::Get().Images(), imageNumber);
    // The image's size becomes the natural size, for frames read with no size.
    SetNaturalSize(m_image->GetImage().GetSize());
}

void LPaneImage::OnDraw(LGraphPort& port) { port.DrawImage(m_image->GetImage(), {0, 0}); }

LPaneSubPanesBuilder::LPaneSubPanesBuilder(LPane* parent, const LRect& rect) : LPane(parent, rect)
{
    // Transparent, so Refresh and DrawRect paint the parent behind it.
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
    // The guard keeps the destroy and the rebuild from drawing; its destructor refreshes once at
    // the outermost level. An empty script leaves the pane with no children.
    LBuildPanesNestCount guard(this);
    while (LPane* child = GetFirstChild()) child->Destroy();
    const auto script = GetSubPaneScript();
    if (!script.empty()) (void)BuildSubPanes(this, script);
}

LBuildPanesNestCount::LBuildPanesNestCount(LPane* pane) : m_pane(pane) { ++g_buildNestCount; }

LBuildPanesNestCount::~LBuildPanesNestCount()
{
    // The count is set to zero so that Redraw's check passes during Refresh. It is put back to 1
    // so the decrement below leaves zero.
    if (g_buildNestCount == 1) {
        // The outermost build ends: draw the whole result once.
        g_buildNestCount = 0;
        if (m_pane) m_pane->Refresh();
        g_buildNestCount = 1;
    }
    --g_buildNestCount;
}

// Lets drawing happen inside a build, and puts the count back on exit.
LBuildPanesNestSaver::LBuildPanesNestSaver() : m_saved(g_buildNestCount) { g_buildNestCount = 0; }
LBuildPanesNestSaver::~LBuildPanesNestSaver() { g_buildNestCount = m_saved; }
