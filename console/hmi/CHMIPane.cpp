/*
 * Builds and draws a tree of panes read from layout data streams. Each constructor links into its
 * parent's child list, takes the parent's size and visibility, and reads its position record;
 * derived panes then read their own fields in the order their WriteRecord writes them. A position
 * is relative to the parent's client origin and is cached in m_absOrigin. Every rect change
 * recomputes it and cascades UpdateLayout to the children, which shift their edges by the change
 * in the parent's size. Drawing points the shared graph port at the absolute origin, draws the
 * pane and then its children, and wraps the work in a port state guard. Rebuild replaces the
 * children from a layout script and takes back what a malformed script built.
 */
#include "console/hmi/CHMIPane.h"

#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/runtime/CDataStream.h"

#include <vector>

namespace {

// Stays null until SetHMIDrawScriptRunner is called; until then script panes draw nothing.
constinit HMIDrawScriptRunner g_drawScriptRunner = nullptr;

// Port state that a pane's drawing must leave as it found it.
class CPortStateGuard {
public:
    explicit CPortStateGuard(CHMIGraphPort& port) : m_draw(port), m_origin(port) {}

private:
    SPortDrawStateSave m_draw;
    SPortOriginSave m_origin;
};

} // namespace

void SetHMIDrawScriptRunner(HMIDrawScriptRunner runner) noexcept
{
    g_drawScriptRunner = runner;
}

void RunHMIDrawScript(const SHMIDrawScript& script, CHMIGraphPort& port)
{
    if (g_drawScriptRunner != nullptr) {
        g_drawScriptRunner(script, port);
    }
}

// ---- CHMIPane -------------------------------------------------------------------

CHMIPane::CHMIPane() noexcept
{
    // A default-constructed pane has no parent; it only becomes the build context's current pane.
    HMIBuildContext().pane = this;
}

CHMIPane::CHMIPane(CDataStream& stream, CHMIPane* parent) : m_parent(parent)
{
    stream.SetMark();
    if (parent != nullptr) {
        // The parent's size captured here is the baseline for the size changes that UpdateLayout
        // applies later; visibility also starts as the parent's.
        parent->m_children.Append(this);
        m_parentSize = {parent->Width(), parent->Height()};
        m_visible = parent->IsVisible();
    }
    // Reading the position after m_parent is set lets UpdateAbsOrigin measure from the parent's
    // client origin.
    ReadPosition(stream);
    HMIBuildContext().pane = this;
}

CHMIPane::~CHMIPane()
{
    // The children are deleted first while this pane is still whole; each child unlinks itself
    // from this list.
    DeleteChildren();
    if (m_parent != nullptr) {
        (void)m_parent->m_children.Remove(this);
    }
    SHMIBuildContext& context = HMIBuildContext();
    if (context.pane == this) {
        context.pane = nullptr;
    }
}

void CHMIPane::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    builder.Point(x, y);
}

void CHMIPane::ReadPosition(CDataStream& stream)
{
    const std::int16_t x = HMIReadS16(stream);
    const std::int16_t y = HMIReadS16(stream);
    // The rect starts empty at the position read; panes that have a size set it afterwards, as
    // CHMIPaneRect does.
    m_rect = {x, y, x, y};
    UpdateAbsOrigin();
}

void CHMIPane::Erase()
{
    if (m_port == nullptr) {
        return;
    }
    CPortStateGuard guard(*m_port);
    InitGraphPort();
    (void)m_port->SetBackColor(GetBackColor());
    // The back colour comes from the root, or from the port's default when no ancestor overrides
    // it.
    m_port->EraseRect(GetLocalRect());
}

void CHMIPane::ReadProperties(CHMIPaneStream& /*stream*/) {}

void CHMIPane::OnBuilt() {}

CHMICrsGroup* CHMIPane::GetCrsGroup()
{
    // Resolves to the nearest ancestor that overrides this method; the base root returns null.
    return m_parent != nullptr ? m_parent->GetCrsGroup() : nullptr;
}

void CHMIPane::Invalidate()
{
    // Invalidate and RequestRedraw both draw at once rather than deferring.
    Draw();
}

void CHMIPane::Draw()
{
    // A hidden pane skips its whole subtree and leaves m_redrawPending as it was.
    if (!m_visible) {
        return;
    }
    m_redrawPending = false;
    if (m_port == nullptr) {
        return;
    }
    CPortStateGuard guard(*m_port);
    InitGraphPort();
    DrawSelf(*m_port);
    if (m_cursor != nullptr) {
        // The cursor highlight goes after the pane's own drawing and before its children.
        m_cursor->DrawHighlightOfDrawnPane();
    }
    // Children draw in list order, so later children paint over earlier ones.
    m_children.ForEach([](CHMIPane& child) { child.Draw(); });
}

void CHMIPane::DrawSelf(CHMIGraphPort& /*port*/) {}

void CHMIPane::DrawOnOwnPort(const std::function<void(CHMIGraphPort&)>& draw)
{
    if (m_port == nullptr || !m_visible) {
        return;
    }
    CPortStateGuard guard(*m_port);
    InitGraphPort();
    draw(*m_port);
}

void CHMIPane::RequestRedraw()
{
    Draw();
}

void CHMIPane::UpdateLayout()
{
    // Example with kLayoutBottomFollows: the parent's height grows from 100 to 120, so dh is 20
    // and bottom moves from 90 to 110. Top also moves by 20, so the pane slides down; with
    // kLayoutTopStays it stretches instead. The width and the right edge work the same way.
    if (m_parent != nullptr && m_layoutFlags != 0) {
        const std::int16_t w = m_parent->Width();
        const std::int16_t h = m_parent->Height();
        const int dh = h - m_parentSize.y;
        const int dw = w - m_parentSize.x;
        if ((m_layoutFlags & kLayoutBottomFollows) != 0) {
            m_rect.bottom = static_cast<std::int16_t>(m_rect.bottom + dh);
            if ((m_layoutFlags & kLayoutTopStays) == 0) {
                m_rect.top = static_cast<std::int16_t>(m_rect.top + dh);
            }
        }
        if ((m_layoutFlags & kLayoutRightFollows) != 0) {
            m_rect.right = static_cast<std::int16_t>(m_rect.right + dw);
            if ((m_layoutFlags & kLayoutLeftStays) == 0) {
                m_rect.left = static_cast<std::int16_t>(m_rect.left + dw);
            }
        }
        // The new parent size becomes the baseline, so the next call applies only further changes.
        m_parentSize = {w, h};
    }
    // This runs even without a parent or flags, so the whole subtree's absolute origins are
    // refreshed.
    UpdateAbsOrigin();
}

SRect16 CHMIPane::GetLocalRect() const
{
    return GetSizeRect();
}

SRect16 CHMIPane::GetClientRect() const
{
    return GetLocalRect();
}

SPoint16 CHMIPane::GetClientOrigin() const
{
    const SRect16 client = GetClientRect();
    // Children are positioned from this point: the absolute origin plus the client rect's
    // top-left.
    return {static_cast<std::int16_t>(m_absOrigin.x + client.left), static_cast<std::int16_t>(m_absOrigin.y + client.top)};
}

void CHMIPane::SetGraphPort(CHMIGraphPort* port)
{
    m_port = port;
    // The whole subtree shares one port.
    m_children.ForEach([port](CHMIPane& child) { child.SetGraphPort(port); });
}

int CHMIPane::GetBackColor() const
{
    if (m_parent != nullptr) {
        return m_parent->GetBackColor();
    }
    // A root without a port gets colour 0.
    return m_port != nullptr ? m_port->DefaultBack() : 0;
}

CHMIOwnerContext* CHMIPane::GetOwnerContext()
{
    return m_parent != nullptr ? m_parent->GetOwnerContext() : nullptr;
}

const CHMILayout* CHMIPane::GetLayoutScript() const
{
    return nullptr;
}

void CHMIPane::Rebuild()
{
    CHMIPane* root = GetRoot();
    DeleteChildren();
    // Erasing happens with or without a port; Erase itself returns early when there is no port.
    if (m_port != nullptr) {
        CPortStateGuard guard(*m_port);
        InitGraphPort();
        EraseBeforeRebuild();
    } else {
        EraseBeforeRebuild();
    }
    (void)BuildFromLayoutScript();
    // Cursors are renumbered across the root's group once the new children exist.
    if (CHMICrsGroup* group = root->GetCrsGroup(); group != nullptr) {
        group->RenumberCursors();
    }
    // The new children receive this pane's port.
    SetGraphPort(m_port);
    // The pane redraws only when its root is shown.
    if (root->IsShown()) {
        RequestRedraw();
    }
}

bool CHMIPane::BuildFromLayoutScript()
{
    const CHMILayout* script = GetLayoutScript();
    if (script == nullptr) {
        // A pane without a script counts as a successful build.
        return true;
    }
    // The count taken before the build limits the rollback to panes this script added.
    const int before = m_children.Count();
    CHMIPaneStream stream(script);
    (void)BuildPanesFromStream(stream, this, nullptr);
    const bool good = stream.IsSuccess();
    if (!good) {
        // Take back what the malformed script built, newest first.
        while (m_children.Count() > before) {
            // The child's destructor unlinks it from the list, which ends the loop. Example: with
            // before = 2, a script that added 3 panes and then failed has them deleted newest
            // first.
            std::unique_ptr<CHMIPane> child(m_children.Tail());
        }
    }
    if (CHMICrsGroup* group = GetCrsGroup(); group != nullptr) {
        group->RenumberCursors();
    }
    SetGraphPort(m_port);
    return good;
}

void CHMIPane::EraseBeforeRebuild()
{
    Erase();
}

void CHMIPane::SetShown(bool shown)
{
    // Setting the same state twice does nothing, so there is no repeated redraw or erase.
    if (shown == m_shown) {
        return;
    }
    m_shown = shown;
    UpdateVisibility(true);
}

void CHMIPane::UpdateVisibility(bool redraw)
{
    // A pane is visible only when it is shown and its parent is visible; a root depends on its
    // shown flag alone.
    const bool visible = m_shown && (m_parent == nullptr || m_parent->IsVisible());
    if (visible == m_visible) {
        return;
    }
    m_visible = visible;
    // Children update without drawing, since this pane's redraw or erase covers them.
    m_children.ForEach([](CHMIPane& child) { child.UpdateVisibility(false); });
    if (redraw) {
        if (visible) {
            RequestRedraw();
        } else {
            Erase();
        }
    }
    if (m_cursor != nullptr) {
        m_cursor->OnPaneVisibilityChanged();
    }
}

void CHMIPane::SetRect(const SRect16& rect)
{
    m_rect = rect;
    UpdateAbsOrigin();
}

void CHMIPane::SetSize(std::int16_t width, std::int16_t height)
{
    SRect16 rect = m_rect;
    if (m_parent != nullptr) {
        const SRect16 parentLocal = m_parent->GetLocalRect();
        // A negative size is measured from the parent's far edge. Example: with a parent local
        // width of 100, width -5 gives right = 100 + 1 - 5 = 96, whatever left is.
        rect.right = static_cast<std::int16_t>(width < 0 ? parentLocal.Width() + 1 + width : rect.left + width);
        rect.bottom = static_cast<std::int16_t>(height < 0 ? parentLocal.Height() + 1 + height : rect.top + height);
    } else {
        rect.right = static_cast<std::int16_t>(rect.left + width);
        rect.bottom = static_cast<std::int16_t>(rect.top + height);
    }
    SetRect(rect);
}

void CHMIPane::MoveTo(std::int16_t left, std::int16_t top)
{
    // Keeps the current width and height.
    SetRect({left, top, static_cast<std::int16_t>(left + Width()), static_cast<std::int16_t>(top + Height())});
}

SRect16 CHMIPane::GetAbsRect() const noexcept
{
    return {m_absOrigin.x, m_absOrigin.y, static_cast<std::int16_t>(m_absOrigin.x + Width()),
            static_cast<std::int16_t>(m_absOrigin.y + Height())};
}

SRect16 CHMIPane::GetRectInWindow()
{
    const SPoint16 root = GetRoot()->GetAbsOrigin();
    SRect16 rect = GetAbsRect();
    // Offsets by the root's origin, so the result is in window coordinates.
    return OffsetRect16(rect, -root.x, -root.y);
}

bool CHMIPane::ContainsPoint(SPoint16 point) const noexcept
{
    return PtInRect16(GetAbsRect(), point);
}

void CHMIPane::UpdateAbsOrigin()
{
    if (m_parent != nullptr) {
        const SPoint16 origin = m_parent->GetClientOrigin();
        m_absOrigin = {static_cast<std::int16_t>(origin.x + m_rect.left), static_cast<std::int16_t>(origin.y + m_rect.top)};
    } else {
        m_absOrigin = {m_rect.left, m_rect.top};
    }
    m_children.ForEach([](CHMIPane& child) { child.UpdateLayout(); });
}

CHMIPane* CHMIPane::GetRoot()
{
    // The root is cached on this pane and on every ancestor walked, so later calls return it
    // without walking the tree again.
    if (m_root != nullptr) {
        return m_root;
    }
    CHMIPane* root = this;
    while (root->m_parent != nullptr) {
        root = root->m_parent;
    }
    for (CHMIPane* pane = this; pane != nullptr; pane = pane->m_parent) {
        pane->m_root = root;
    }
    return root;
}

CHMIPane* CHMIPane::FindById(std::int16_t id)
{
    // A pre-order, depth-first search that tries the first child first; when ids repeat, the first
    // pane found wins.
    return m_id == id ? this : FindDescendantById(id);
}

CHMIPane* CHMIPane::FindDescendantById(std::int16_t id)
{
    for (CHMIPane* child = m_children.Head(); child != nullptr; child = child->GetNextLinked()) {
        if (CHMIPane* found = child->FindById(id); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

CHMIPane* CHMIPane::FindAncestorById(std::int16_t id)
{
    // The search starts with this pane itself.
    for (CHMIPane* pane = this; pane != nullptr; pane = pane->m_parent) {
        if (pane->m_id == id) {
            return pane;
        }
    }
    return nullptr;
}

void CHMIPane::DrawChildren()
{
    m_children.ForEach([](CHMIPane& child) { child.Draw(); });
}

void CHMIPane::DeleteChildren()
{
    // The last child's subtree goes before the child itself.
    while (CHMIPane* last = m_children.Tail()) {
        last->DeleteChildren();
        // Deleting the child unlinks it in its destructor, so Tail moves on to the previous child.
        std::unique_ptr<CHMIPane> child(last);
    }
}

void CHMIPane::InitGraphPort()
{
    if (m_port == nullptr) {
        return;
    }
    // Points the port's origin at this pane, so drawing code uses pane-local coordinates.
    m_port->SetOrigin(m_absOrigin.x, m_absOrigin.y);
    m_port->Reset();
}

CHMIPane* FindDescendantById(CHMIPane* pane, std::int16_t id)
{
    // A null pane gives null instead of a call.
    return pane != nullptr ? pane->FindDescendantById(id) : nullptr;
}

CHMIPane* FindAncestorById(CHMIPane* pane, std::int16_t id)
{
    return pane != nullptr ? pane->FindAncestorById(id) : nullptr;
}

void RefreshPaneById(CHMIPane* pane, std::int16_t id)
{
    if (pane == nullptr) {
        return;
    }
    // The search covers the whole tree from the root, not just this pane's subtree.
    if (CHMIPane* found = pane->GetRoot()->FindById(id); found != nullptr) {
        found->RequestRedraw();
    }
}

// ---- generic panes --------------------------------------------------------------

CHMIPaneRect::CHMIPaneRect(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // Width and height follow the position in the record, matching WriteRecord below.
    const std::int16_t width = HMIReadS16(stream);
    const std::int16_t height = HMIReadS16(stream);
    SetSize(width, height);
}

CHMIPaneRect::CHMIPaneRect(CDataStream& stream) : CHMIPaneRect(stream, nullptr) {}

void CHMIPaneRect::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                               std::int16_t height)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.S16(width).S16(height);
}

CHMIPaneBitMap::CHMIPaneBitMap(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_image(HMIReadRef<const SHMIPackedImage>(stream))
{
}

int PackedImageWidth(const SHMIPackedImage* image) noexcept
{
    // Fewer than 4 bytes counts as no image; the first two bytes form a little-endian word that is
    // passed to packed_image::Width.
    if (image == nullptr || image->bytes.size() < 4) {
        return 0;
    }
    return packed_image::Width(static_cast<std::uint16_t>(image->bytes[0] | (image->bytes[1] << 8)));
}

int PackedImageHeight(const SHMIPackedImage* image) noexcept
{
    if (image == nullptr || image->bytes.size() < 4) {
        return 0;
    }
    // Bytes 2 and 3 hold the height as a little-endian word.
    return image->bytes[2] | (image->bytes[3] << 8);
}

void CHMIPaneBitMap::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIPackedImage* image)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Ref(image);
}

void CHMIPaneBitMap::DrawSelf(CHMIGraphPort& port)
{
    // The image is drawn from the pane's local origin.
    if (m_image != nullptr && m_image->bytes.size() >= 4) {
        port.MoveTo(0, 0);
        port.DrawImage(m_image->bytes.data());
    }
}

CHMIPaneBitMap1::CHMIPaneBitMap1(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneBitMap(stream, parent), m_pen(HMIReadU8(stream)), m_back(HMIReadU8(stream))
{
}

void CHMIPaneBitMap1::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                  const SHMIPackedImage* image, std::uint8_t pen, std::uint8_t back)
{
    CHMIPaneBitMap::WriteRecord(builder, x, y, image);
    builder.U8(pen).U8(back);
}

void CHMIPaneBitMap1::DrawSelf(CHMIGraphPort& port)
{
    // The colours are set before the base class draws the image.
    port.SetColors(m_pen, m_back);
    CHMIPaneBitMap::DrawSelf(port);
}

CHMIPaneScript::CHMIPaneScript(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_script(HMIReadRef<const SHMIDrawScript>(stream))
{
}

// A pane created in code reads its position from the zero stream instead of from layout data.
CHMIPaneScript::CHMIPaneScript(CHMIPane* parent, const SHMIDrawScript* script)
    : CHMIPane(GetZeroStream(), parent), m_script(script)
{
}

void CHMIPaneScript::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIDrawScript* script)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Ref(script);
}

void CHMIPaneScript::DrawSelf(CHMIGraphPort& port)
{
    if (m_script != nullptr) {
        RunHMIDrawScript(*m_script, port);
    }
}

CHMIPaneFrameScript::CHMIPaneFrameScript(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), m_script(HMIReadRef<const SHMIDrawScript>(stream))
{
}

void CHMIPaneFrameScript::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                      std::int16_t height, const SHMIDrawScript* script)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Ref(script);
}

void CHMIPaneFrameScript::DrawSelf(CHMIGraphPort& port)
{
    // When m_erase is set, the background is cleared first; the frame is then drawn, and the
    // script draws over it.
    if (m_erase) {
        (void)port.SetBackColor(GetBackColor());
        port.EraseRect(GetLocalRect());
    }
    DrawFrame(port);
    if (m_script != nullptr) {
        RunHMIDrawScript(*m_script, port);
    }
}

void CHMIPaneFrameScript::DrawFrame(CHMIGraphPort& /*port*/) {}

CHMIPaneGen::CHMIPaneGen(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), m_draw(HMIReadFnRef<DrawFn>(stream)), m_data(HMIReadS32(stream))
{
}

void CHMIPaneGen::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, DrawFn draw, std::int32_t data)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.Fn(draw).S32(data);
}

void CHMIPaneGen::DrawSelf(CHMIGraphPort& port)
{
    if (m_draw != nullptr) {
        // m_data is passed to the function unchanged, as read from the record.
        m_draw(*this, port, m_data);
    }
}

CHMIPaneFKeyHandler::CHMIPaneFKeyHandler(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    // The pane registers only when its root is a CHMIWindow at construction time; the base
    // constructor has already linked it under its parent.
    m_window = dynamic_cast<CHMIWindow*>(GetRoot());
    if (m_window != nullptr) {
        m_window->GetFKeyHandlers().Append(this);
    }
}

CHMIPaneFKeyHandler::~CHMIPaneFKeyHandler()
{
    // The pane is removed from the window stored at construction time.
    if (m_window != nullptr) {
        (void)m_window->GetFKeyHandlers().Remove(this);
    }
}
