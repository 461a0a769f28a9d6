/*
 * Connects a pane's on-screen area to mouse input. The constructor registers the commander with
 * the mouse handler found at the pane's root and makes it the build context's current commander.
 * The destructor undoes each of these registrations. CHMIMouseTracker runs a press, move and
 * release cycle on the shared mouse state, where a single `tracking` slot holds the one tracker
 * that is active. CHMIMouseCallMark wraps each hook call that may destroy the tracker, and the
 * code after that call runs only while the mark reports the tracker alive. CHMIDnDSender turns a
 * track into a drag once the pointer leaves the threshold circle, follows the drop targets under
 * the pointer, and delivers the object on release.
 */
#include "console/hmi/CHMIMouseCommander.h"

#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIMouseHandler.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"

// ---- CHMIMouseCommander -------------------------------------------------------------

CHMIMouseCommander::CHMIMouseCommander(CHMIPane* pane) noexcept : m_pane(pane)
{
    if (pane != nullptr) {
        // The handler is set only when the root pane also derives from CHMIMouseHandler; otherwise
        // m_handler stays null and the commander joins no list.
        m_handler = dynamic_cast<CHMIMouseHandler*>(pane->GetRoot());
    }
    if (m_handler != nullptr) {
        m_handler->GetCommanders().Append(this);
    }
    // The commander built last becomes the current one; the destructor clears the slot only while
    // it still points here, so a newer commander's entry survives.
    HMIBuildContext().mouseCommander = this;
}

CHMIMouseCommander::~CHMIMouseCommander()
{
    ForgetMouseCommander(this);
    if (m_handler != nullptr) {
        (void)m_handler->GetCommanders().Remove(this);
    }
    SHMIBuildContext& context = HMIBuildContext();
    if (context.mouseCommander == this) {
        context.mouseCommander = nullptr;
    }
}

bool CHMIMouseCommander::HitTest(SPoint16 point)
{
    // A hidden pane never hits, even when the point lies inside its rect.
    return m_pane != nullptr && m_pane->IsVisible() && PtInRect16(m_pane->GetAbsRect(), point);
}

SPoint16 CHMIMouseCommander::GlobalToLocal(SPoint16 point)
{
    if (m_pane == nullptr) {
        return point;
    }
    const SPoint16 origin = m_pane->GetAbsOrigin();
    // Example: origin (40,10) and global (50,25) give local (10,15); the result is truncated to 16
    // bits.
    return {static_cast<std::int16_t>(point.x - origin.x), static_cast<std::int16_t>(point.y - origin.y)};
}

SPoint16 CHMIMouseCommander::LocalToGlobal(SPoint16 point)
{
    if (m_pane == nullptr) {
        return point;
    }
    const SPoint16 origin = m_pane->GetAbsOrigin();
    // The inverse of GlobalToLocal: local (10,15) with origin (40,10) gives global (50,25).
    return {static_cast<std::int16_t>(point.x + origin.x), static_cast<std::int16_t>(point.y + origin.y)};
}

// ---- CHMIMouseTracker ---------------------------------------------------------------

CHMIMouseTracker::~CHMIMouseTracker()
{
    // The derived parts are gone: the track ends without their callbacks.
    SHMIMouseState& s = HMIMouseState();
    if (s.tracking == this) {
        s.tracking = nullptr;
    }
    // The auto-repeat is stopped only when it targets this tracker, so another tracker's repeat
    // keeps running.
    if (CHMIMouseBtnRepeat* repeat = GetMouseBtnRepeat(); repeat != nullptr && repeat->GetTarget() == this) {
        repeat->StopRepeat();
    }
}

bool CHMIMouseTracker::IsTracking() const
{
    // The single `tracking` slot means that at most one tracker reports true at a time.
    return HMIMouseState().tracking == this;
}

void CHMIMouseTracker::Leave()
{
    if (IsTracking()) {
        // The cancel hooks may delete this tracker, and the mark keeps the base Leave from running
        // on a destroyed object.
        CHMIMouseCallMark mark(this);
        CancelTracking();
        if (!mark.Alive()) {
            return;
        }
    }
    CHMIMouseCommander::Leave();
}

bool CHMIMouseTracker::Move(SPoint16 point)
{
    if (!IsTracking()) {
        return false;
    }
    // Move receives a global point and converts it to local form, while ButtonHeld passes its
    // local point straight to TrackTo.
    return TrackTo(GlobalToLocal(point));
}

bool CHMIMouseTracker::ButtonDown(int /*button*/, SPoint16 local)
{
    SHMIMouseState& s = HMIMouseState();
    // Any tracker that is tracking, this one included, is cancelled first, so its cancel hooks run
    // before the new press. If they destroyed this tracker, the press counts as taken but no track
    // starts.
    if (CHMIMouseTracker* other = s.tracking; other != nullptr) {
        CHMIMouseCallMark mark(this);
        other->CancelTracking();
        if (!mark.Alive()) {
            return true;
        }
    }
    // The press point is kept in both forms; the drag threshold is measured against pressLocal.
    s.pressLocal = local;
    s.pressGlobal = LocalToGlobal(local);
    s.hover = this;
    s.tracking = this;
    // The slot is claimed before this call, so IsTracking is already true inside OnTrackStarted.
    OnTrackStarted();
    return true;
}

bool CHMIMouseTracker::ButtonHeld(int button, SPoint16 local)
{
    if (IsTracking()) {
        return TrackTo(local);
    }
    // A held button on a tracker that is not tracking, for example after a cancel, starts a new
    // track as if it were a fresh press.
    return ButtonDown(button, local);
}

bool CHMIMouseTracker::ButtonUp(int /*button*/, SPoint16 local)
{
    if (!IsTracking()) {
        return false;
    }
    EndTracking(local);
    return true;
}

void CHMIMouseTracker::EndTracking(SPoint16 local)
{
    if (!IsTracking()) {
        return;
    }
    // The repeat is stopped here whatever its target, unlike CancelTracking.
    if (CHMIMouseBtnRepeat* repeat = GetMouseBtnRepeat(); repeat != nullptr) {
        repeat->StopRepeat();
    }
    // The slot is cleared before the hooks run, so IsTracking is false inside them and a nested
    // EndTracking or CancelTracking returns at once.
    HMIMouseState().tracking = nullptr;
    {
        CHMIMouseCallMark mark(this);
        OnTrackEnded(local);
        if (mark.Alive()) {
            OnAfterTrack();
        }
    }
    // This runs outside the mark's block, whether or not the tracker survived its hooks.
    if (CHMIMouse* mouse = GetCurrentMouse(); mouse != nullptr) {
        mouse->Reevaluate();
    }
}

void CHMIMouseTracker::CancelTracking()
{
    if (!IsTracking()) {
        return;
    }
    // The order matches EndTracking, except that the repeat stops last, and only if it targets
    // this tracker and the tracker survived.
    HMIMouseState().tracking = nullptr;
    CHMIMouseCallMark mark(this);
    OnTrackCancelled();
    if (mark.Alive()) {
        OnAfterTrack();
    }
    if (mark.Alive()) {
        if (CHMIMouseBtnRepeat* repeat = GetMouseBtnRepeat(); repeat != nullptr && repeat->GetTarget() == this) {
            repeat->StopRepeat();
        }
    }
}

bool CHMIMouseTracker::StartAutoRepeat(std::int32_t value)
{
    CHMIMouseBtnRepeat* repeat = GetMouseBtnRepeat();
    // Returns false when there is no auto-repeat or when Start refuses it.
    return repeat != nullptr && repeat->Start(*this, value);
}

// ---- CHMIDnDSender ------------------------------------------------------------------

CHMIDnDSender::~CHMIDnDSender() = default;

bool CHMIDnDSender::IsDragging() const
{
    return HMIMouseState().dragSender == this;
}

bool CHMIDnDSender::TrackTo(SPoint16 local)
{
    SHMIMouseState& s = HMIMouseState();
    if (IsDragging()) {
        // The drag follows the pointer; the commander under it is the drop target.
        const SPoint16 global = LocalToGlobal(local);
        // The drag object follows the pointer in global coordinates.
        if (s.dragObject != nullptr) {
            s.dragObject->MoveTo(global);
        }
        CHMIMouse* mouse = GetCurrentMouse();
        CHMIMouseCommander* under = mouse != nullptr ? mouse->FindCommanderAt(global) : nullptr;
        if (under != s.dropCommander) {
            CHMIDropTarget* old = s.dropTarget;
            s.dropCommander = under;
            // A commander under the pointer that is not a drop target counts as none, so both drop
            // slots become null.
            s.dropTarget = dynamic_cast<CHMIDropTarget*>(under);
            if (s.dropTarget == nullptr) {
                s.dropCommander = nullptr;
            }
            // The old target gets DropLeave only when it differs from the new one; the new target
            // gets no call here.
            if (old != nullptr && old != s.dropTarget) {
                old->DropLeave();
            }
        }
        return true;
    }
    const std::int32_t dx = local.x - s.pressLocal.x;
    const std::int32_t dy = local.y - s.pressLocal.y;
    // Compares squared distances. Example: threshold 3 and press (10,10): a pointer at (12,12)
    // gives 8 <= 9 and no drag starts, while (13,12) gives 13 > 9 and a drag starts. With
    // threshold 0, any move off the press point starts a drag.
    if (dx * dx + dy * dy <= m_threshold * m_threshold) {
        return true;
    }
    std::unique_ptr<CHMIDragObject> object = CreateDragObject();
    // Without a drag object nothing starts, and the check repeats on the next move; EndMouseDrag
    // clears any earlier drag before this sender claims the slot.
    if (object != nullptr) {
        EndMouseDrag();
        s.dragSender = this;
        s.dragObject = std::move(object);
        if (CHMIMouse* mouse = GetCurrentMouse(); mouse != nullptr) {
            mouse->SetChanged();
        }
    }
    return true;
}

void CHMIDnDSender::OnTrackEnded(SPoint16 local)
{
    SHMIMouseState& s = HMIMouseState();
    // A release before the threshold was crossed leaves the drag state alone.
    if (!IsDragging()) {
        return;
    }
    // The object is held here, so a drop that ends the drag cannot free it
    // under the target's feet.
    CHMIDropTarget* target = s.dropTarget;
    std::unique_ptr<CHMIDragObject> object = std::move(s.dragObject);
    // With no target or no object, the drag just ends without a drop; s.dragObject is already
    // empty while Drop runs.
    if (target != nullptr && object != nullptr) {
        CHMIMouseCallMark mark(this);
        target->Drop(*object, LocalToGlobal(local));
        // If Drop destroyed the sender, EndMouseDrag is not called here.
        if (!mark.Alive()) {
            return;
        }
    }
    EndMouseDrag();
}

void CHMIDnDSender::OnTrackCancelled()
{
    // A cancel before the drag began changes no drag state.
    if (IsDragging()) {
        EndMouseDrag();
    }
}
