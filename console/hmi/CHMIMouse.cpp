/*
 * Holds the mouse's module state: the current mouse and auto-repeat in file-local pointers, and
 * one shared SHMIMouseState reached through State(). Button and move calls on CHMIMouse go to the
 * hover commander first and fall back to the window under the pointer. Each change of hover
 * commander goes through LeaveHover or SetHover, so Leave and Enter pair up and the mouse is
 * marked changed. A commander that goes must call ForgetMouseCommander, so nothing in the state or
 * the repeat still points at it.
 */
#include "console/hmi/CHMIMouse.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIMouseCommander.h"
#include "console/hmi/CHMIMouseHandler.h"
#include "console/hmi/CHMIWindow.h"
#include "console/runtime/CRtmTask.h"

#include <cstdlib>

namespace {

constinit CHMIMouse* g_currentMouse = nullptr;
constinit CHMIMouseBtnRepeat* g_repeat = nullptr;

SHMIMouseState& State() noexcept
{
    // A function-local static, so the state exists on first use regardless of the order of static
    // initialisation.
    static SHMIMouseState state;
    return state;
}

// The window whose commander list the commander joined.
bool IsCommanderOf(const CHMIMouseCommander& commander, CHMIWindow* window) noexcept
{
    // The window is cast to its handler base so the comparison is against the same subobject
    // pointer the commander stores.
    return window != nullptr && commander.GetHandler() == static_cast<CHMIMouseHandler*>(window);
}

// Calls Leave on the commander unless it is gone; the state no longer names it as hover.
void LeaveHover(SHMIMouseState& s)
{
    CHMIMouseCommander* old = s.hover;
    if (old == nullptr) {
        return;
    }
    // Hover is cleared before Leave runs, so a Leave that calls back into the mouse finds no hover
    // and cannot leave twice.
    s.hover = nullptr;
    old->Leave();
    if (CHMIMouse* mouse = g_currentMouse; mouse != nullptr) {
        mouse->SetChanged();
    }
}

} // namespace

SHMIMouseState& HMIMouseState() noexcept
{
    return State();
}

CHMIMouseCallMark::CHMIMouseCallMark(CHMIMouseCommander* commander) noexcept
{
    SHMIMouseState& s = State();
    m_mark.commander = commander;
    // Marks form a stack: each new mark links to the one that was innermost and the destructor
    // restores it, so marks must end in reverse order of creation, as scoped objects do.
    m_mark.outer = s.calls;
    s.calls = &m_mark;
}

CHMIMouseCallMark::~CHMIMouseCallMark()
{
    State().calls = m_mark.outer;
}

void EndMouseDrag()
{
    SHMIMouseState& s = State();
    // Sampled before clearing, so the mouse is marked changed only when a drag was in progress;
    // the target is taken into a local and the state cleared before DropLeave, so a reentrant call
    // finds no target.
    const bool wasDragging = s.dragSender != nullptr || s.dragObject != nullptr || s.dropTarget != nullptr;
    s.dragSender = nullptr;
    s.dragObject.reset();
    CHMIDropTarget* target = s.dropTarget;
    s.dropTarget = nullptr;
    s.dropCommander = nullptr;
    if (target != nullptr) {
        target->DropLeave();
    }
    if (wasDragging && g_currentMouse != nullptr) {
        g_currentMouse->SetChanged();
    }
}

void ForgetMouseCommander(CHMIMouseCommander* commander) noexcept
{
    SHMIMouseState& s = State();
    // Every mark for this commander is flagged, nested ones included, so each caller's Alive() on
    // the way out returns false.
    for (SHMIMouseState::SCallMark* mark = s.calls; mark != nullptr; mark = mark->outer) {
        if (mark->commander == commander) {
            mark->alive = false;
        }
    }
    if (s.hover == commander) {
        s.hover = nullptr;
        if (g_currentMouse != nullptr) {
            g_currentMouse->SetChanged();
        }
    }
    if (s.pressed == commander) {
        s.pressed = nullptr;
    }
    // Trackers and senders are compared through their commander base, since the pointer passed in
    // is a commander.
    if (s.tracking != nullptr && static_cast<CHMIMouseCommander*>(s.tracking) == commander) {
        s.tracking = nullptr;
    }
    if (g_repeat != nullptr && g_repeat->GetTarget() != nullptr &&
        static_cast<CHMIMouseCommander*>(g_repeat->GetTarget()) == commander) {
        g_repeat->StopRepeat();
    }
    if (s.dragSender != nullptr && static_cast<CHMIMouseCommander*>(s.dragSender) == commander) {
        // The sender goes: its drag goes with it; the drop target is told.
        s.dragSender = nullptr;
        s.dragObject.reset();
        // When the sender is also the drop commander it gets no DropLeave, because it is the one
        // going.
        CHMIDropTarget* target = s.dropCommander != commander ? s.dropTarget : nullptr;
        s.dropTarget = nullptr;
        s.dropCommander = nullptr;
        if (target != nullptr) {
            target->DropLeave();
        }
    }
    // Forgets a drop target that is going, without calling its DropLeave.
    if (s.dropCommander == commander) {
        s.dropTarget = nullptr;
        s.dropCommander = nullptr;
    }
}

CHMIMouse* GetCurrentMouse() noexcept
{
    return g_currentMouse;
}

void SetCurrentMouse(CHMIMouse* mouse) noexcept
{
    g_currentMouse = mouse;
}

CHMIMouseBtnRepeat* GetMouseBtnRepeat() noexcept
{
    return g_repeat;
}

void StopMouseAutoRepeat() noexcept
{
    if (g_repeat != nullptr) {
        g_repeat->StopRepeat();
    }
}

void OnMouseWindowDeactivated(CHMIWindow& window)
{
    SHMIMouseState& s = State();
    if (s.hover != nullptr && IsCommanderOf(*s.hover, &window) && !s.hover->AcceptsWhileInactive()) {
        LeaveHover(s);
    }
}

bool HandleShapedWindowClick(CHMIWindow& window, int button, SPoint16 point)
{
    CHMIWindowShape* shape = window.GetShape();
    if (shape == nullptr) {
        return false;
    }
    // The window is raised before the shape test, so even a click outside the shape brings it to
    // the front.
    if (CHMIWindowGroup* group = window.GetGroup(); group != nullptr) {
        group->BringToFront(window);
    }
    const SPoint16 origin = window.GetAbsOrigin();
    // Global to window-local: a click at (120, 50) on a window whose origin is (100, 40) gives
    // (20, 10), which the shape rect must contain.
    const SPoint16 local{static_cast<std::int16_t>(point.x - origin.x), static_cast<std::int16_t>(point.y - origin.y)};
    if (!PtInRect16(shape->GetRect(window), local)) {
        return false;
    }
    CHMIPane* pane = window.FindDescendantById(kHMIShapeClickPaneId);
    if (pane == nullptr) {
        return false;
    }
    CHMIMouseCommander* commander = nullptr;
    for (CHMIMouseCommander* it = window.GetCommanders().Head(); it != nullptr; it = it->GetNextLinked()) {
        if (it->GetPane() == pane) {
            commander = it;
            break;
        }
    }
    if (commander == nullptr) {
        return false;
    }
    SHMIMouseState& s = State();
    if (s.hover != commander) {
        LeaveHover(s);
        s.hover = commander;
        commander->Enter();
        if (g_currentMouse != nullptr) {
            g_currentMouse->SetChanged();
        }
    }
    // Checked again because Enter may have changed the hover; the press goes only to a commander
    // that still hovers.
    if (s.hover == commander) {
        s.pressed = commander;
        (void)commander->ButtonDown(button, commander->GlobalToLocal(point));
    }
    return true;
}

// ---- CHMIMouse ----------------------------------------------------------------------

CHMIMouse::~CHMIMouse()
{
    if (g_currentMouse == this) {
        g_currentMouse = nullptr;
    }
}

void CHMIMouse::Reset()
{
    // The wheel and buttons are cleared under the same guard AddWheel and TakeWheel take; the
    // changed flag is cleared outside it.
    EnterCriticalGuard(m_guard);
    m_wheel = 0;
    for (auto& button : m_buttons) {
        button = 0;
    }
    LeaveCriticalGuard(m_guard);
    m_changed = false;
}

void CHMIMouse::Leave()
{
    LeaveHover(State());
}

void CHMIMouse::AddWheel(std::int32_t steps)
{
    EnterCriticalGuard(m_guard);
    m_wheel += steps;
    LeaveCriticalGuard(m_guard);
}

std::int32_t CHMIMouse::TakeWheel()
{
    EnterCriticalGuard(m_guard);
    const std::int32_t wheel = m_wheel;
    m_wheel = 0;
    LeaveCriticalGuard(m_guard);
    // Returned negated: three steps added by AddWheel come back as -3.
    return -wheel;
}

std::uint16_t CHMIMouse::EncodeWheelStep(std::int32_t step)
{
    if (step < 0) {
        // -5 becomes 5 | 0x8000 = 0x8005; a magnitude keeps only its low 15 bits, so larger steps
        // wrap.
        return static_cast<std::uint16_t>((static_cast<std::uint32_t>(-step) & 0x7FFFu) | 0x8000u);
    }
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(step) & 0x7FFFu);
}

CHMIMouseCommander* CHMIMouse::FindCommanderAt(SPoint16 point)
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    return group != nullptr ? group->FindMouseTarget(point) : nullptr;
}

void CHMIMouse::SetHover(CHMIMouseCommander* commander)
{
    SHMIMouseState& s = State();
    if (commander == s.hover) {
        return;
    }
    LeaveHover(s);
    s.hover = commander;
    if (commander != nullptr) {
        commander->Enter();
    }
    m_changed = true;
}

void CHMIMouse::PointerMoved(SPoint16 point)
{
    SHMIMouseState& s = State();
    if (CHMIMouseCommander* hover = s.hover; hover != nullptr) {
        // A hover commander that handles the move itself (returns true) keeps the hover with no
        // hit test.
        if (hover->Move(point)) {
            return;
        }
        // Move may have replaced or cleared the hover; only an unchanged hover is tested for still
        // being under the pointer and inside its own window.
        if (s.hover == hover) {
            CHMIWindowGroup* group = GetCurrentWindowGroup();
            CHMIWindow* window = group != nullptr ? group->HitTest(point) : nullptr;
            if (IsCommanderOf(*hover, window) && hover->HitTest(point)) {
                hover->MoveInside(point);
                return;
            }
            LeaveHover(s);
        }
    }
    // Reached with no hover or after the old one left; SetHover returns at once when the commander
    // found already hovers.
    SetHover(FindCommanderAt(point));
}

void CHMIMouse::Reevaluate()
{
    LeaveHover(State());
    // Leaving first makes SetHover call Enter again, even when the same commander is found under
    // the pointer.
    PointerMoved(GetPoint());
}

void CHMIMouse::ButtonDown(int button)
{
    SHMIMouseState& s = State();
    if (button >= 0 && button < kButtons) {
        // Out-of-range buttons are not recorded but are still dispatched below.
        m_buttons[button] = 1;
    }
    CHMIMouseCommander* hover = s.hover;
    if (hover != nullptr && hover->AcceptsButton(button)) {
        // Recording the pressed commander lets ButtonHeld pass later holds only to the commander
        // that got this press.
        s.pressed = hover;
        (void)hover->ButtonDown(button, hover->GlobalToLocal(GetPoint()));
        return;
    }
    // No commander took the click: the window under the pointer may (a
    // shaped window comes to the front and presses its click area).
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CHMIWindow* window = group != nullptr ? group->HitTest(GetPoint()) : nullptr;
    if (window != nullptr && static_cast<CHMIMouseHandler&>(*window).OnMouse(button, GetPoint())) {
        return;
    }
    (void)ButtonDownNoCommander(button);
}

void CHMIMouse::ButtonHeld(int button)
{
    SHMIMouseState& s = State();
    CHMIMouseCommander* hover = s.hover;
    // A hold reaches the hover commander only if it got the press; otherwise the hold is handled
    // as a fresh press.
    if (hover != nullptr && s.pressed == hover && hover->AcceptsButton(button)) {
        (void)hover->ButtonHeld(button, hover->GlobalToLocal(GetPoint()));
        return;
    }
    ButtonDown(button);
}

void CHMIMouse::ButtonUp(int button)
{
    SHMIMouseState& s = State();
    if (button >= 0 && button < kButtons) {
        m_buttons[button] = 0;
    }
    CHMIMouseCommander* hover = s.hover;
    // A release that no hover commander accepts is dropped, and pressed stays as it was.
    if (hover == nullptr || !hover->AcceptsButton(button)) {
        return;
    }
    if (s.dragObject != nullptr) {
        // The drag object moves to the release point before the commander handles the release.
        s.dragObject->MoveTo(GetPoint());
    }
    s.pressed = nullptr;
    (void)hover->ButtonUp(button, hover->GlobalToLocal(GetPoint()));
}

// ---- CHMIMouseBtnStat -------------------------------------------------------------------

int CHMIMouseBtnStat::Poll()
{
    EnterCriticalGuard(m_guard);
    int result = 0;
    // Each pending event toggles the pressed bit: Post(kPending) on flags 0 polls as 1 and leaves
    // kPressed set, a second Post(kPending) polls as 2 and clears it. With kKeepPending the event
    // is never consumed, so polls alternate 1, 2, 1; kDouble turns the next press into 3 and is
    // cleared by it.
    if ((m_flags & kPending) != 0) {
        const bool keep = (m_flags & kKeepPending) != 0;
        if ((m_flags & kPressed) != 0) {
            m_flags = static_cast<std::uint8_t>(m_flags & ~kPressed);
            if (!keep) {
                m_flags = static_cast<std::uint8_t>(m_flags & ~(kPending | kDouble));
            }
            result = 2;
        } else {
            const bool twice = (m_flags & kDouble) != 0;
            m_flags = static_cast<std::uint8_t>((m_flags | kPressed) & ~kDouble);
            if (!keep) {
                m_flags = static_cast<std::uint8_t>(m_flags & ~kPending);
            }
            result = twice ? 3 : 1;
        }
    }
    LeaveCriticalGuard(m_guard);
    return result;
}

// ---- CHMIMouseBtnRepeat -----------------------------------------------------------------

CHMIMouseBtnRepeat::CHMIMouseBtnRepeat() : CHMIPeriodical(true)
{
    // Halted at construction, so it runs only once Start arms it; building it makes it the repeat
    // all mouse functions use, replacing any earlier one.
    Halt();
    g_repeat = this;
}

CHMIMouseBtnRepeat::~CHMIMouseBtnRepeat()
{
    if (g_repeat == this) {
        g_repeat = nullptr;
    }
}

bool CHMIMouseBtnRepeat::Start(CHMIMouseTracker& target, std::int32_t value)
{
    // A running repeat is not taken over: Start returns false and the old target keeps repeating.
    if (!IsIdle()) {
        return false;
    }
    if (CHMIKeyManager* keys = GetCurrentKeyManager(); keys != nullptr) {
        keys->StopRepeat();
    }
    m_target = &target;
    m_value = value;
    // Attaches only when the service exists and does not already list it, so a second Start adds
    // no duplicate listener.
    if (GetService() != nullptr && !GetService()->GetListeners().Contains(this)) {
        Attach();
    }
    SetPeriodAndArm(kFirstRepeatMs);
    return true;
}

void CHMIMouseBtnRepeat::StopRepeat() noexcept
{
    m_target = nullptr;
    m_button = -1;
    Halt();
}

void CHMIMouseBtnRepeat::OnPeriodic(std::int32_t /*ticks*/)
{
    CHMIMouseTracker* target = m_target;
    CHMIMouse* mouse = GetCurrentMouse();
    // A target cleared by ForgetMouseCommander, or no current mouse, ends the repeat at the next
    // tick.
    if (target == nullptr || mouse == nullptr) {
        StopRepeat();
        return;
    }
    // Rearmed before the step, so a step that calls StopRepeat leaves the repeat halted rather
    // than armed again.
    SetPeriodAndArm(kNextRepeatMs);
    target->RepeatStep(m_value, target->GlobalToLocal(mouse->GetPoint()));
}
