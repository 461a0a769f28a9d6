/*
 * Keeps windows in groups, each group a front-to-back linked list ordered by layer, with its
 * frontmost activatable window as the active one. A group also builds per-window visibility masks
 * and redraws one window per step from a position it resumes. Windows are built from layout
 * streams and take the global opening argument as their opener. Closing has two stages: Close
 * first asks the windows this one opened to close, and only when none remain does it hide the
 * window, delete its children and delete the window itself. Input goes from the front down to the
 * active window, and inside a window it goes to the focused cursor, then a callback, then handler
 * lists. CAliveCheck records and window serials detect windows that were deleted during a call.
 */
#include "console/hmi/CHMIWindow.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyHandler.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIMemorizer.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CHMIValueDialHandler.h"
#include "console/runtime/CDataStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Every group joins this list in its constructor and leaves it in its destructor; lookups by id
// walk it.
constinit CObjAnchor<CHMIWindowGroup> g_groups;
// New windows built without a group join this one, and IsActive only counts windows of this group.
constinit CHMIWindowGroup* g_currentGroup = nullptr;
// The opener for the next window built; InitWindow takes it and clears it, so it applies to one
// window only.
constinit CHMIWindow* g_openingArgument = nullptr;
// Starts at 1 and grows with each window built. Paired with the address in SWindowRef, it tells a
// new window at a reused address apart from the freed one.
constinit std::uint64_t g_nextSerial = 1;

// A window remembered across calls that may delete it: it is looked up again
// among the group's live windows before use.
struct SWindowRef {
    CHMIWindow* window;
    std::uint64_t serial;
};

// A negative lo matches every layer; otherwise both ends are inclusive, so (700, 700) matches only
// layer 700.
bool InLayerRange(std::int32_t layer, std::int32_t lo, std::int32_t hi)
{
    return lo < 0 || (layer >= lo && layer <= hi);
}

// A negative hi means one layer, and reversed ends are swapped: (4, -1) becomes (4, 4) and (5, 3)
// becomes (3, 5).
void NormaliseLayerRange(std::int32_t& lo, std::int32_t& hi)
{
    if (hi < 0) {
        hi = lo;
    }
    if (hi < lo) {
        std::swap(lo, hi);
    }
}

} // namespace

// ---- globals --------------------------------------------------------------------

CObjAnchor<CHMIWindowGroup>& GetHMIWindowGroups() noexcept
{
    return g_groups;
}

CHMIWindowGroup* GetCurrentWindowGroup() noexcept
{
    return g_currentGroup;
}

void SetCurrentWindowGroup(CHMIWindowGroup* group)
{
    CHMIWindowGroup* old = g_currentGroup;
    // The old group's windows are drawn front to back before the switch; nothing is drawn when
    // there was no group or it stays the same.
    if (old != nullptr && old != group) {
        for (CHMIWindow* w = old->GetFront(); w != nullptr; w = w->GetNext()) {
            w->Draw();
        }
    }
    g_currentGroup = group;
}

void SetWindowOpeningArgument(CHMIWindow* opener) noexcept
{
    g_openingArgument = opener;
}

CHMIWindow* GetWindowOpeningArgument() noexcept
{
    return g_openingArgument;
}

// ---- CHMIWindow -------------------------------------------------------------------

CHMIWindow::CHMIWindow(CDataStream& stream, CHMIWindowGroup* group)
    : CHMIPaneRect(stream), m_group(group != nullptr ? group : g_currentGroup), m_serial(g_nextSerial++)
{
    // The title then the frame script, in the order WriteRecord writes them after the rect fields.
    SetTitle(HMIReadRef<const char>(stream));
    m_frameScript = HMIReadRef<const SHMIDrawScript>(stream);
    InitWindow();
}

CHMIWindow::CHMIWindow(const SRect16& rect, CHMIWindowGroup* group) : CHMIWindow(GetZeroStream(), group)
{
    SetRect(rect);
}

void CHMIWindow::InitWindow()
{
    // The opener is taken and cleared here, so a later window built in the same pass does not
    // inherit it.
    m_opener = g_openingArgument;
    g_openingArgument = nullptr;
    // The window is itself a cursor group and is the first in its own list, which FocusFirst and
    // Activate start from.
    m_crsGroups.Append(this);
    HMIBuildContext().window = this;
}

CHMIWindow::CAliveCheck::CAliveCheck(CHMIWindow& window) noexcept
    : m_window(&window), m_outer(window.m_aliveChecks)
{
    // Each nested dispatch pushes one check; m_outer links to the enclosing one, forming a stack
    // the destructor can walk.
    window.m_aliveChecks = this;
}

CHMIWindow::CAliveCheck::~CAliveCheck()
{
    // After the window is destroyed, its memory must not be touched, so a dead check does not pop.
    if (m_alive) {
        m_window->m_aliveChecks = m_outer;
    }
}

CHMIWindow::~CHMIWindow()
{
    // Marks every pending check dead, so callers up the stack stop using this window once their
    // call returns.
    for (CAliveCheck* check = m_aliveChecks; check != nullptr; check = check->m_outer) {
        check->m_alive = false;
    }
    m_aliveChecks = nullptr;
    if (m_group != nullptr && m_inGroup) {
        // Cleared before Remove, so Remove's RefreshActiveWindow does not deactivate a window
        // already being destroyed.
        if (m_group->m_active == this) {
            m_group->m_active = nullptr;
        }
        m_group->Remove(*this, false);
    }
    // The children go while the window's lists still exist.
    DeleteChildren();
    // After Detach, a handler's destructor no longer removes itself from this window's list, which
    // is going away.
    m_keyHandlers.ForEach([](CHMIKeyHandler& handler) { handler.Detach(); });
    m_valueDialHandlers.ForEach([](CHMIValueDialHandler& handler) { handler.Detach(); });
    // Windows this one opened, in every group, lose their opener, so none calls back into the
    // freed window.
    for (CHMIWindowGroup* group = g_groups.Head(); group != nullptr; group = group->GetNextLinked()) {
        for (CHMIWindow* w = group->GetFront(); w != nullptr; w = w->GetNext()) {
            if (w->m_opener == this) {
                w->m_opener = nullptr;
            }
        }
    }
    if (g_openingArgument == this) {
        g_openingArgument = nullptr;
    }
    SHMIBuildContext& context = HMIBuildContext();
    if (context.window == this) {
        context.window = nullptr;
    }
    // The opener is told last, after this window has left the group, so HasOpenedWindows no longer
    // counts it and a pending close of the opener can finish.
    CHMIWindow* opener = m_opener;
    if (opener != nullptr) {
        opener->OnOpenedWindowGone();
    }
}

CHMIPane* CHMIWindow::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // A unique_ptr frees the window if Build throws; after that the caller owns it. The parent
    // argument is not used.
    auto window = std::make_unique<CHMIWindow>(stream);
    window->Build();
    return window.release();
}

void CHMIWindow::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                             std::int16_t height, const char* title, const SHMIDrawScript* frameScript)
{
    // The rect fields, then title and frame script, in the order the stream constructor reads them
    // back.
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.Str(title).Ref(frameScript);
}

void CHMIWindow::DrawSelf(CHMIGraphPort& port)
{
    // The frame is drawn first, and the optional script draws over it.
    DrawFrame(port);
    if (m_frameScript != nullptr) {
        RunHMIDrawScript(*m_frameScript, port);
    }
}

SRect16 CHMIWindow::GetLocalRect() const
{
    // A shape, when present, decides the local rect.
    return m_shape != nullptr ? m_shape->GetRect(*this) : CHMIPane::GetLocalRect();
}

void CHMIWindow::SetGraphPort(CHMIGraphPort* port)
{
    // Null selects the window's own port.
    CHMIPane::SetGraphPort(port != nullptr ? port : m_ownPort.get());
}

void CHMIWindow::Build()
{
    // The context pane is saved and restored because the shape's Build may move it; the port is
    // made before the shape.
    SHMIBuildContext& context = HMIBuildContext();
    CHMIPane* const currentPane = context.pane;
    m_ownPort = CreateGraphPort();
    m_shape = CreateShape();
    if (m_shape != nullptr) {
        m_shape->Build(*this);
    }
    context.pane = currentPane;
}

void CHMIWindow::Close()
{
    // Set first, so OnOpenedWindowGone can finish the close when the last opened window is
    // destroyed.
    m_closePending = true;
    if (!CloseOpenedWindows()) {
        // A window this one opened defers its close; the close finishes
        // when the last of them goes.
        return;
    }
    // FinishClose deletes this window; the caller must not touch the object afterwards.
    FinishClose();
}

bool CHMIWindow::CloseOpenedWindows()
{
    if (m_group == nullptr) {
        return true;
    }
    // References are collected before any window is asked, because RequestClose can delete windows
    // and relink the list.
    std::vector<SWindowRef> opened;
    for (CHMIWindow* w = m_group->GetFront(); w != nullptr; w = w->GetNext()) {
        if (w->m_opener == this) {
            opened.push_back({w, w->m_serial});
        }
    }
    // While this flag is set, OnOpenedWindowGone does not finish this window's close, so the
    // window is not deleted inside its own loop. The previous value is restored for nested calls.
    const bool wasAsking = std::exchange(m_askingOpened, true);
    for (const SWindowRef& ref : opened) {
        // A window is asked only if it is still in the group, has the same serial (not a new
        // window at a reused address) and still names this window as opener.
        if (m_group->Contains(ref.window) && ref.window->m_serial == ref.serial && ref.window->m_opener == this) {
            (void)ref.window->RequestClose();
        }
    }
    m_askingOpened = wasAsking;
    // True when every opened window has gone, meaning Close may finish now.
    return !HasOpenedWindows();
}

bool CHMIWindow::HasOpenedWindows() const
{
    // Only the window's own group is searched for opened windows.
    if (m_group == nullptr) {
        return false;
    }
    for (CHMIWindow* w = m_group->GetFront(); w != nullptr; w = w->GetNext()) {
        if (w->m_opener == this) {
            return true;
        }
    }
    return false;
}

void CHMIWindow::OnOpenedWindowGone()
{
    // Called from an opened window's destructor. It finishes only a close that was deferred, and
    // not while CloseOpenedWindows is still asking.
    if (m_closePending && !m_askingOpened && !HasOpenedWindows()) {
        FinishClose();
    }
}

void CHMIWindow::FinishClose()
{
    m_closePending = false;
    Hide();
    DeleteChildren();
    // Deletes the window itself when this scope ends.
    std::unique_ptr<CHMIWindow> self(this);
}

std::unique_ptr<CHMIGraphPort> CHMIWindow::CreateGraphPort()
{
    // The port comes from the group, so a window without a group gets none.
    return m_group != nullptr ? m_group->CreateGraphPort() : nullptr;
}

std::unique_ptr<CHMIWindowShape> CHMIWindow::CreateShape()
{
    return nullptr;
}

void CHMIWindow::DrawFrame(CHMIGraphPort& port)
{
    if (m_shape != nullptr) {
        m_shape->DrawFrame(*this, port);
    }
}

void CHMIWindow::Open()
{
    // Without a group the window cannot be stacked and Open does nothing.
    if (m_group == nullptr) {
        return;
    }
    if ((m_flags & kFlagBlocksScreenChange) != 0) {
        m_blocksScreenChange = true;
    }
    RenumberCursors();
    if (m_openObserver != nullptr) {
        m_openObserver->OnWindowOpened(*this);
    }
    // The port must exist before Insert, because Insert may Activate this window.
    if (m_ownPort == nullptr) {
        m_ownPort = CreateGraphPort();
    }
    m_group->Insert(*this);
    // The whole rect is marked dirty, so the first draw of this window paints all of it.
    m_dirty = GetAbsRect();
    // The stack has just changed, so this recomputes the masks and draws the front window.
    m_group->RedrawStep();
    Notify(kEventOpened, 0);
    m_opened = true;
    OnOpened();
}

bool CHMIWindow::RequestClose()
{
    // Close may delete this object, so nothing after it touches members; the result is always
    // true.
    Close();
    return true;
}

bool CHMIWindow::FocusFirst()
{
    // Cursor groups are tried in registration order, and the first one that takes focus wins.
    for (CHMICrsGroup* group = m_crsGroups.Head(); group != nullptr; group = group->CObjLinker<CHMICrsGroup>::GetNextLinked()) {
        if (group->FocusFirstCursor()) {
            return true;
        }
    }
    return false;
}

void CHMIWindow::OnFocusChanged(CHMICursor* cursor)
{
    // The cursor pointer travels as the integer argument of the event.
    Notify(kEventFocusChanged, reinterpret_cast<std::intptr_t>(cursor));
}

void CHMIWindow::Activate()
{
    if (m_currentCrsGroup == nullptr) {
        // Falls back to the first registered cursor group, which is the window itself.
        m_currentCrsGroup = m_crsGroups.Head();
    }
    if (m_currentCrsGroup != nullptr) {
        m_currentCrsGroup->StartFocusChecker();
    }
    Notify(kEventActivated, 0);
}

void CHMIWindow::Deactivate()
{
    if (m_currentCrsGroup != nullptr) {
        m_currentCrsGroup->RefreshFocusedHighlight();
    }
    OnMouseWindowDeactivated(*this);
    Notify(kEventDeactivated, 0);
}

void CHMIWindow::DrawShapeMask(CHMIGraphPort& port)
{
    if (m_shape != nullptr) {
        m_shape->DrawMask(*this, port);
        return;
    }
    // Without a shape, the mask is the window's absolute rect filled with pen colour 1, with the
    // origin cleared so the coordinates are absolute.
    port.ClearOrigin();
    (void)port.SetPenColor(1);
    port.FillRect(GetAbsRect());
}

void CHMIWindow::Notify(std::int32_t event, std::intptr_t argument)
{
    if (m_eventCallback != nullptr) {
        m_eventCallback(event, argument, this);
    }
}

bool CHMIWindow::HitTest(SPoint16 point) const
{
    // The visibility mask that UpdateMasks copied, when the port has one, so parts covered by
    // windows in front miss; otherwise a plain rect test.
    if (m_ownPort != nullptr && m_ownPort->HasVisibilityMask()) {
        return m_ownPort->IsPixelVisible(point.x, point.y);
    }
    return PtInRect16(GetAbsRect(), point);
}

bool CHMIWindow::CollectFKeys(CHMIFKeyBuffer& buffer)
{
    // False for a window outside a group, so the group moves on to the next window.
    if (!m_inGroup) {
        return false;
    }
    // The window's own handler collects first, then each registered soft-key handler.
    static_cast<CHMIFKeyHandler&>(*this).Collect(buffer);
    m_fkeyHandlers.ForEach([&buffer](CHMIFKeyHandler& handler) { handler.Collect(buffer); });
    return true;
}

bool CHMIWindow::OnMouse(std::int32_t button, SPoint16 point)
{
    // Only shaped windows take clicks here.
    return m_shape != nullptr && HandleShapedWindowClick(*this, button, point);
}

template <class T, class Offer>
bool CHMIWindow::OfferToList(CObjAnchor<T>& list, const CAliveCheck& alive, Offer&& offer)
{
    // A snapshot, not a walk of the list: a member may delete the window,
    // and with it the list, before the walk would move on.
    std::vector<T*> members;
    for (T* member = list.Head(); member != nullptr; member = member->GetNextLinked()) {
        members.push_back(member);
    }
    for (T* member : members) {
        if (!alive) {
            return true;
        }
        if (list.Contains(member) && offer(*member)) {
            return true;
        }
    }
    return !alive;
}

bool CHMIWindow::OnKeyDown(std::int32_t key)
{
    // The order is: the focused cursor if it belongs to this window, the key-down callback, the
    // key handlers, then the exit key if kFlagExitCloses is set. A window deleted at any step
    // counts as handled.
    const CAliveCheck alive(*this);
    CHMICursor* focused = GetActiveFocusedCursor();
    CHMICrsGroup* crsGroup = focused != nullptr ? focused->GetGroup() : nullptr;
    if (crsGroup != nullptr && crsGroup->GetWindow() == this) {
        if (focused->OnKeyDown(key) || !alive) {
            return true;
        }
    }
    if (m_keyDownCallback != nullptr && (m_keyDownCallback(this, key) || !alive)) {
        return true;
    }
    if (OfferToList(m_keyHandlers, alive, [key](CHMIKeyHandler& handler) { return handler.OnKeyDown(key); })) {
        return true;
    }
    CHMIKeyManager* keys = GetCurrentKeyManager();
    if ((m_flags & kFlagExitCloses) != 0 && keys != nullptr && keys->IsExitKey(key)) {
        (void)RequestClose();
        return true;
    }
    return false;
}

bool CHMIWindow::OnKeyUp(std::int32_t key)
{
    const CAliveCheck alive(*this);
    // Key-up skips the focused cursor and starts with the callback.
    if (m_keyUpCallback != nullptr && (m_keyUpCallback(this, key) || !alive)) {
        return true;
    }
    return OfferToList(m_keyHandlers, alive, [key](CHMIKeyHandler& handler) { return handler.OnKeyUp(key); });
}

bool CHMIWindow::OnValueDial(std::int32_t first, std::int32_t second)
{
    const CAliveCheck alive(*this);
    // Dial turns go only to the registered dial handlers.
    return OfferToList(m_valueDialHandlers, alive,
                       [=](CHMIValueDialHandler& handler) { return handler.OnValueDial(first, second); });
}

bool CHMIWindow::OfferToHooks(std::intptr_t argument)
{
    const CAliveCheck alive(*this);
    return OfferToList(m_hooks, alive, [argument](CHMIWindowHook& hook) { return hook.Offer(argument); });
}

void CHMIWindow::Hide()
{
    // OnHiding runs even for a window outside a group; everything after it needs group membership.
    OnHiding();
    if (!m_inGroup || m_group == nullptr) {
        return;
    }
    // Children drop their port reference before the window leaves the group, and focus is dropped.
    GetChildren().ForEach([](CHMIPane& child) { child.SetGraphPort(nullptr); });
    if (m_currentCrsGroup != nullptr) {
        m_currentCrsGroup->DropFocus(true);
    }
    // Only the active window is deactivated here; Remove then picks the next active window.
    if (m_group->m_active == this) {
        Deactivate();
        m_group->m_active = nullptr;
    }
    Notify(kEventClosed, 0);
    // Erased, unlike the destructor's quiet removal.
    m_group->Remove(*this, true);
}

void CHMIWindow::EraseBackground()
{
    // Nothing to do for an empty dirty rect or a window without a port.
    if (m_dirty.IsEmpty() || m_ownPort == nullptr) {
        return;
    }
    CHMIGraphPort& port = *m_ownPort;
    // The save objects restore the pen state and origin when this scope ends; the fill uses
    // absolute coordinates.
    SPortDrawStateSave state(port);
    SPortOriginSave origin(port);
    port.ClearOrigin();
    (void)port.SetPenColor(GetBackColor());
    port.SetPattern(kFillSolid);
    port.FillRect(m_dirty);
}

void CHMIWindow::DrawInGroup()
{
    if (m_ownPort == nullptr) {
        // The dirty rect is cleared on both paths, so the next step does not repaint this window.
        ClearRect16(m_dirty);
        return;
    }
    CHMIGraphPort& port = *m_ownPort;
    port.BeginDraw();
    SetGraphPort(nullptr);
    // Drawing is clipped to the dirty rect, so only uncovered damage is repainted.
    if (IntersectsDirty(m_dirty)) {
        SPortClipSave clip;
        clip.ClipToRect(port, m_dirty);
        EraseBackground();
        Draw();
        clip.Restore();
    }
    ClearRect16(m_dirty);
    port.EndDraw();
}

bool CHMIWindow::IntersectsDirty(const SRect16& rect) const
{
    return RectsOverlap(GetAbsRect(), rect);
}

void CHMIWindow::EraseAll()
{
    if (m_ownPort != nullptr) {
        m_ownPort->EraseWindowRect(GetAbsRect());
    }
}

bool CHMIWindow::IsActive() const
{
    // A window counts as active only while its group is the current group.
    return m_group != nullptr && m_group == g_currentGroup && m_group->m_active == this;
}

void CHMIWindow::AddDirty(const SRect16& rect)
{
    UnionRect16(m_dirty, rect);
}

// ---- CHMIWindowGroup --------------------------------------------------------------

CHMIWindowGroup::CHMIWindowGroup()
{
    // The group registers itself for global lookups such as FindWindowById.
    g_groups.Append(this);
}

CHMIWindowGroup::~CHMIWindowGroup()
{
    // The windows go quietly: no pending close finishes, nothing is erased.
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        w->m_closePending = false;
        w->m_opener = nullptr;
    }
    // Each window is unlinked without erasing, loses its group and is deleted at the end of the
    // iteration; this repeats until the list is empty.
    while (m_front != nullptr) {
        std::unique_ptr<CHMIWindow> window(m_front);
        Remove(*window, false);
        window->m_group = nullptr;
    }
    (void)g_groups.Remove(this);
    // Keeps the global from pointing at a destroyed group.
    if (g_currentGroup == this) {
        g_currentGroup = nullptr;
    }
}

void CHMIWindowGroup::Insert(CHMIWindow& window)
{
    // Inserting a window that is already in a group does nothing.
    if (window.m_inGroup) {
        return;
    }
    CHMIWindow* behind = m_front;
    // Lower layers stay in front. The new window goes in front of windows of its own layer or
    // higher: with layers 1, 5, 5, 9, a new layer-5 window lands between the 1 and the first 5.
    while (behind != nullptr && behind->m_layer < window.m_layer) {
        behind = behind->m_next;
    }
    window.m_next = behind;
    // With no window behind it, the new window is appended after m_back.
    window.m_prev = behind != nullptr ? behind->m_prev : m_back;
    if (window.m_prev != nullptr) {
        window.m_prev->m_next = &window;
    } else {
        m_front = &window;
    }
    if (behind != nullptr) {
        behind->m_prev = &window;
    } else {
        m_back = &window;
    }
    window.m_group = this;
    window.m_inGroup = true;
    RefreshActiveWindow();
    // The next RedrawStep rebuilds the masks and restarts from the front.
    m_stackChanged = true;
}

void CHMIWindowGroup::Remove(CHMIWindow& window, bool erase)
{
    // Only a window that is linked into this group is removed.
    if (!window.m_inGroup || window.m_group != this) {
        return;
    }
    if (window.m_currentCrsGroup != nullptr) {
        window.m_currentCrsGroup->DropFocus(true);
    }
    if (erase) {
        window.EraseAll();
    }
    const SRect16 area = window.GetAbsRect();
    // Every window behind gets the part of the removed area that overlaps it added to its dirty
    // rect, so it repaints what the removed window covered.
    for (CHMIWindow* w = window.m_next; w != nullptr; w = w->m_next) {
        w->AddDirty(IntersectRect16Copy(area, w->GetAbsRect()));
    }
    // A pending redraw position that points at the removed window moves to the next one.
    if (m_redrawPosition == &window) {
        m_redrawPosition = window.m_next;
    }
    if (window.m_prev != nullptr) {
        window.m_prev->m_next = window.m_next;
    } else {
        m_front = window.m_next;
    }
    if (window.m_next != nullptr) {
        window.m_next->m_prev = window.m_prev;
    } else {
        m_back = window.m_prev;
    }
    window.m_prev = nullptr;
    window.m_next = nullptr;
    window.m_inGroup = false;
    RefreshActiveWindow();
    m_stackChanged = true;
}

void CHMIWindowGroup::RefreshActiveWindow()
{
    CHMIWindow* active = nullptr;
    // The frontmost window that CanActivate wins; the old window is deactivated before the new one
    // is activated.
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (w->CanActivate()) {
            active = w;
            break;
        }
    }
    if (active == m_active) {
        return;
    }
    CHMIWindow* old = std::exchange(m_active, active);
    if (old != nullptr) {
        old->Deactivate();
    }
    if (active != nullptr) {
        active->Activate();
    }
    OnActiveWindowChanged();
}

int CHMIWindowGroup::CloseLayerRange(std::int32_t lo, std::int32_t hi)
{
    NormaliseLayerRange(lo, hi);
    // A window whose close is deferred stays in the group: it is asked once.
    std::vector<SWindowRef> asked;
    auto wasAsked = [&asked](const CHMIWindow* w) {
        return std::any_of(asked.begin(), asked.end(),
                           [w](const SWindowRef& ref) { return ref.window == w && ref.serial == w->m_serial; });
    };
    int closed = 0;
    for (;;) {
        CHMIWindow* target = nullptr;
        for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
            if (InLayerRange(w->m_layer, lo, hi) && !wasAsked(w)) {
                target = w;
                break;
            }
        }
        if (target == nullptr) {
            return closed;
        }
        asked.push_back({target, target->m_serial});
        target->Close();
        // Counts the windows asked to close, including any whose close is deferred.
        ++closed;
    }
}

int CHMIWindowGroup::CountLayerRange(std::int32_t lo, std::int32_t hi) const
{
    NormaliseLayerRange(lo, hi);
    int count = 0;
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (InLayerRange(w->m_layer, lo, hi)) {
            ++count;
        }
    }
    return count;
}

int CHMIWindowGroup::CloseTemporaryWindows()
{
    // Uses the same rescan-and-remember loop as CloseLayerRange, for windows that report
    // IsTemporary.
    std::vector<SWindowRef> asked;
    int closed = 0;
    for (;;) {
        CHMIWindow* target = nullptr;
        for (CHMIWindow* w = m_front; w != nullptr && target == nullptr; w = w->m_next) {
            const bool seen = std::any_of(asked.begin(), asked.end(), [w](const SWindowRef& ref) {
                return ref.window == w && ref.serial == w->m_serial;
            });
            if (!seen && w->IsTemporary()) {
                target = w;
            }
        }
        if (target == nullptr) {
            return closed;
        }
        asked.push_back({target, target->m_serial});
        target->Close();
        ++closed;
    }
}

void CHMIWindowGroup::BringToFront(CHMIWindow& window)
{
    if (!window.m_inGroup || window.m_group != this) {
        return;
    }
    CHMIWindow* inFront = window.m_prev;
    // Nothing happens when the window is already frontmost, when the window in front has a lower
    // layer and so belongs in front, or when the manager is busy.
    if (inFront == nullptr || inFront->m_layer < window.m_layer) {
        return;
    }
    if (CHMIManager* manager = GetCurrentHMIManager(); manager != nullptr && manager->IsBusy()) {
        return;
    }
    (void)window.CloseOpenedWindows();
    Remove(window, false);
    window.m_dirty = window.GetAbsRect();
    Insert(window);
}

void CHMIWindowGroup::RedrawStep()
{
    // With an unchanged stack, each call draws one window from the saved position, so repeated
    // calls walk the stack front to back.
    if (!m_stackChanged) {
        if (m_redrawPosition != nullptr) {
            DrawWindow(*m_redrawPosition);
        }
        return;
    }
    m_stackChanged = false;
    UpdateMasks();
    if (m_front != nullptr) {
        // A rebuilt stack restarts at the front; an empty group requests the soft-key rebuild
        // directly, since no draw will.
        DrawWindow(*m_front);
    } else if (CHMIFKeyManager* fkeys = GetCurrentFKeyManager(); fkeys != nullptr) {
        fkeys->RequestRebuild();
    }
    OnMasksUpdated();
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->MarkRefresh();
    }
}

void CHMIWindowGroup::UpdateMasks()
{
    const std::uint32_t size = GetSize();
    const int width = PackedX(size);
    const int height = PackedY(size);
    // The mask port is rebuilt only when the group size changes.
    if (m_maskPort == nullptr || m_maskPort->Device().Width() != width || m_maskPort->Device().Height() != height) {
        m_maskPort = std::make_unique<CHMIOffScreen1>(size);
    }
    CHMIGraphDevice& device = m_maskPort->Device();
    const std::size_t bytes = static_cast<std::size_t>(device.Stride()) * static_cast<std::size_t>(height);
    // Coverage accumulated by the windows already processed, one bit per pixel like the mask
    // device.
    m_accumulator.assign(bytes, 0);
    if (device.Pixels() == nullptr) {
        return;
    }
    // The windows are processed front to back, each keeping only the pixels no window in front has
    // claimed. For example, shape byte 11110000 with coverage 11000000 gives visible 00110000, and
    // the coverage becomes 11110000.
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        m_maskPort->ClearDevice();
        m_maskPort->Reset();
        w->DrawShapeMask(*m_maskPort);
        // Eight mask bytes at a time (the two buffers never overlap).
        std::uint8_t* const drawn = device.Pixels();
        std::uint8_t* const covered = m_accumulator.data();
        std::size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t shape = 0;
            std::uint64_t above = 0;
            std::memcpy(&shape, drawn + i, sizeof shape);
            std::memcpy(&above, covered + i, sizeof above);
            const std::uint64_t visible = shape & ~above;
            std::memcpy(drawn + i, &visible, sizeof visible);
            above |= visible;
            std::memcpy(covered + i, &above, sizeof above);
        }
        // Covers the remaining bytes when the size is not a multiple of eight.
        for (; i < bytes; ++i) {
            const auto visible = static_cast<std::uint8_t>(drawn[i] & ~covered[i]);
            drawn[i] = visible;
            covered[i] = static_cast<std::uint8_t>(covered[i] | visible);
        }
        // Each window's port receives its share of the visible pixels.
        if (w->m_ownPort != nullptr) {
            w->m_ownPort->CopyVisibilityMask(*m_maskPort);
        }
    }
}

void CHMIWindowGroup::DrawWindow(CHMIWindow& window)
{
    CHMIFKeyManager* fkeys = GetCurrentFKeyManager();
    if (fkeys != nullptr) {
        // The soft-key collection restarts with every step.
        fkeys->ResetCollection();
    }
    // Set before drawing, so a Remove during the draw can still move the position.
    m_redrawPosition = window.m_next;
    window.DrawInGroup();
    // After the backmost window is drawn, the soft keys are rebuilt.
    if (m_redrawPosition == nullptr && fkeys != nullptr) {
        fkeys->RequestRebuild();
    }
}

bool CHMIWindowGroup::ChangeScreen(const CHMILayout* stream)
{
    // Refused for a null stream, a failed precondition, or any window that blocks screen changes;
    // all of these are checked before anything closes.
    if (stream == nullptr) {
        return false;
    }
    CHMIPaneStreamNew reader(stream);
    if (!CheckStreamPrecondition(reader)) {
        return false;
    }
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (w->BlocksScreenChange()) {
            return false;
        }
    }
    (void)CloseTemporaryWindows();
    (void)CloseLayerRange(700, 700);
    // The old screen is gone: it is no longer current, so it can be asked
    // for again even when the new one fails to build.
    m_currentScreen = nullptr;
    CHMIPane* first = BuildPanesFromStream(reader, nullptr, nullptr);
    CHMIPane* root = first != nullptr ? first->GetRoot() : nullptr;
    auto* window = dynamic_cast<CHMIWindow*>(root);
    // On failure, the whole built tree is deleted and the current screen stays null.
    if (reader.IsFailure() || window == nullptr) {
        std::unique_ptr<CHMIPane> discard(root);
        return false;
    }
    if (window->m_group != this || window->m_ownPort == nullptr) {
        // Built while another group was current: it draws through ours.
        window->m_group = this;
        window->m_ownPort = window->CreateGraphPort();
    }
    m_currentScreen = stream;
    window->Open();
    return true;
}

template <class Offer>
bool CHMIWindowGroup::RouteToActive(Offer&& offer)
{
    // Windows are offered input from the front down to and including the active one, so windows in
    // front of it see input first. With no active window, every window is offered.
    for (CHMIWindow* w = m_front; w != nullptr;) {
        const bool wasActive = w == m_active;
        const CHMIWindow::CAliveCheck alive(*w);
        // A window that died cannot be stepped past, so its death counts as handled.
        if (offer(*w) || !alive) {
            return true;
        }
        if (wasActive) {
            break;
        }
        w = w->m_next;
    }
    return false;
}

bool CHMIWindowGroup::KeyDown(std::int32_t key)
{
    return RouteToActive([key](CHMIWindow& w) { return w.OnKeyDown(key); });
}

bool CHMIWindowGroup::KeyUp(std::int32_t key)
{
    return RouteToActive([key](CHMIWindow& w) { return w.OnKeyUp(key); });
}

bool CHMIWindowGroup::ValueDial(std::int32_t first, std::int32_t second)
{
    return RouteToActive([=](CHMIWindow& w) { return w.OnValueDial(first, second); });
}

bool CHMIWindowGroup::CollectFKeys(CHMIFKeyBuffer& buffer)
{
    // The first window in a group that collects stops the walk.
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (w->CollectFKeys(buffer)) {
            return true;
        }
    }
    return false;
}

CHMIWindow* CHMIWindowGroup::HitTest(SPoint16 point)
{
    // Masks are rebuilt if the stack changed since the last redraw, so hits match what will be
    // shown.
    if (m_stackChanged) {
        UpdateMasks();
    }
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (w->HitTest(point)) {
            return w;
        }
    }
    return nullptr;
}

CHMIMouseCommander* CHMIWindowGroup::FindMouseTarget(SPoint16 point)
{
    CHMIWindow* window = HitTest(point);
    if (window == nullptr) {
        return nullptr;
    }
    bool behindActive = false;
    // True when the active window lies in front of the hit window; a hit on the active window
    // itself leaves it false.
    for (CHMIWindow* w = m_front; w != nullptr && w != window; w = w->m_next) {
        if (w == m_active) {
            behindActive = true;
        }
    }
    return static_cast<CHMIMouseHandler&>(*window).FindCommanderAt(point.x, point.y, behindActive);
}

int CHMIWindowGroup::CountWindows() const noexcept
{
    int count = 0;
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        ++count;
    }
    return count;
}

bool CHMIWindowGroup::Contains(const CHMIWindow* window) const noexcept
{
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        if (w == window) {
            return true;
        }
    }
    return false;
}

CHMIWindow* CHMIWindowGroup::FindWindowById(std::int16_t id) const noexcept
{
    for (CHMIWindow* w = m_front; w != nullptr; w = w->m_next) {
        // The frontmost window with a matching id is returned.
        if (w->m_windowId == id) {
            return w;
        }
    }
    return nullptr;
}

// ---- opening ----------------------------------------------------------------------

CHMIWindow* OpenWindowFromStream(const CHMILayout* stream)
{
    CHMIPane* first = BuildStream(stream);
    // Cleared after the build even if no window took it, so it never leaks into the next build.
    g_openingArgument = nullptr;
    if (first == nullptr) {
        return nullptr;
    }
    CHMIPane* root = first->GetRoot();
    auto* window = dynamic_cast<CHMIWindow*>(root);
    // The root must be a window with a group; otherwise the whole built tree is deleted.
    if (window == nullptr || window->GetGroup() == nullptr) {
        std::unique_ptr<CHMIPane> discard(root);
        return nullptr;
    }
    window->Open();
    return window;
}

bool TryOpenWindowFromStream(const CHMILayout* stream)
{
    return OpenWindowFromStream(stream) != nullptr;
}

CHMIWindow* OpenWindow(const CHMILayout* stream, CHMIWindow* opener)
{
    // The opener is set just before the build so that the new window's InitWindow takes it.
    g_openingArgument = opener;
    return OpenWindowFromStream(stream);
}

bool ChangeScreen(CHMIWindowGroup* group, const CHMILayout* stream)
{
    return group != nullptr && group->ChangeScreen(stream);
}

// ---- soft-key callbacks -------------------------------------------------------------

namespace {

CHMIWindow* WindowOf(const CHMIFKeyCmdr* commander)
{
    // The window of the soft key that fired, or null without a commander.
    return commander != nullptr ? commander->GetWindow() : nullptr;
}

} // namespace

bool CloseWindowFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    return window != nullptr && window->RequestClose();
}

bool TryOpenWindowFromStream(std::intptr_t stream, CHMIFKeyCmdr* /*commander*/)
{
    // The integer argument carries the layout reference.
    return TryOpenWindowFromStream(HMIRefOfArgument<const CHMILayout>(stream));
}

bool OpenWindowWithArg(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    return OpenWindow(HMIRefOfArgument<const CHMILayout>(stream), WindowOf(commander)) != nullptr;
}

bool OpenUniWindowFKeyCallback(std::intptr_t uniWindow, CHMIFKeyCmdr* commander)
{
    CHMIUniWindow* uni = HMIRefOfArgument<CHMIUniWindow>(uniWindow);
    // Opens through the launcher with flag 0, with the soft key's window as opener.
    return uni != nullptr && uni->Open(WindowOf(commander), 0);
}

bool OpenMemorizedWindowFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* commander)
{
    const CHMIMemorizer* memo = HMIRefOfArgument<CHMIMemorizer>(memorizer);
    // Opens the memorizer's current entry, with the soft key's window as opener.
    return memo != nullptr && OpenWindow(memo->GetCurrentEntry(), WindowOf(commander)) != nullptr;
}
