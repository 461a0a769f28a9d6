#pragma once

// The toolkit's mouse: the pointer over the LCD, its buttons, the wheel and
// the auto-repeat of a held button. Pointer events are turned into calls of
// mouse commanders (the clickable areas of panes): the commander under the
// pointer hovers, a tracker follows a drag, a drag-and-drop sender carries a
// drag object to a drop target. One mouse is current; the inert dummy
// serves until the LCD mouse is installed.

#include "console/hmi/CHMIGeometry.h"
#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>
#include <memory>

class CHMIMouseCommander;
class CHMIMouseTracker;
class CHMIDnDSender;
class CHMIWindow;

// What a drag carries.
class CHMIDragObject {
public:
    CHMIDragObject() = default;
    CHMIDragObject(const CHMIDragObject&) = delete;
    CHMIDragObject& operator=(const CHMIDragObject&) = delete;
    virtual ~CHMIDragObject() = default;
    // The pointer moved to a global point during the drag.
    virtual void MoveTo(SPoint16 /*point*/) {}
};

// A commander that accepts drops.
class CHMIDropTarget {
public:
    virtual ~CHMIDropTarget() = default;
    virtual void Drop(CHMIDragObject& /*object*/, SPoint16 /*point*/) {}
    virtual void DropLeave() {}
};

class CHMIMouse {
public:
    static constexpr int kButtons = 3;

    CHMIMouse(std::int16_t width, std::int16_t height) noexcept : m_width(width), m_height(height) {}
    CHMIMouse(const CHMIMouse&) = delete;
    CHMIMouse& operator=(const CHMIMouse&) = delete;
    // Stops being current.
    virtual ~CHMIMouse();

    // ---- virtual operations, in their fixed order ----------------------------------
    // Wheel 0, state cleared.
    virtual void Reset();
    // The hover commander leaves.
    virtual void Leave();
    // Stores the pointer position (the base has no pointer of its own).
    virtual void SetPosition(SPoint16 /*point*/) {}
    virtual void ButtonDown(int button);
    virtual bool ButtonDownNoCommander(int /*button*/) { return false; }
    virtual void ButtonUp(int button);
    // A button held while the pointer moves.
    virtual void ButtonHeld(int button);
    virtual void PointerMoved(SPoint16 point);
    // The hover commander leaves, then the pointer moves to where it is.
    virtual void Reevaluate();
    virtual void Hook1() {}
    // A negative step -n becomes n | 0x8000 (sign and magnitude in 16 bits).
    [[nodiscard]] virtual std::uint16_t EncodeWheelStep(std::int32_t step);
    virtual void Hook2() {}
    // The negated wheel accumulator; the accumulator is cleared.
    [[nodiscard]] virtual std::int32_t TakeWheel();

    // ---- state --------------------------------------------------------------------
    [[nodiscard]] std::int16_t Width() const noexcept { return m_width; }
    [[nodiscard]] std::int16_t Height() const noexcept { return m_height; }
    // The pointer in pixels (the stored position is 17.15 fixed point).
    [[nodiscard]] SPoint16 GetPoint() const noexcept
    {
        return {static_cast<std::int16_t>(m_x >> 15), static_cast<std::int16_t>(m_y >> 15)};
    }
    [[nodiscard]] std::int32_t GetFixedX() const noexcept { return m_x; }
    [[nodiscard]] std::int32_t GetFixedY() const noexcept { return m_y; }
    [[nodiscard]] bool IsChanged() const noexcept { return m_changed; }
    void SetChanged() noexcept { m_changed = true; }
    void ClearChanged() noexcept { m_changed = false; }
    // The desktop side adds wheel steps.
    void AddWheel(std::int32_t steps);
    // The commander under a point: the current window group's mouse target.
    [[nodiscard]] CHMIMouseCommander* FindCommanderAt(SPoint16 point);
    [[nodiscard]] std::uint8_t GetButtonState(int button) const noexcept
    {
        return button >= 0 && button < kButtons ? m_buttons[button] : 0;
    }

protected:
    void StorePoint(SPoint16 point) noexcept
    {
        m_x = static_cast<std::int32_t>(point.x) * 32768;
        m_y = static_cast<std::int32_t>(point.y) * 32768;
    }
    // The old hover commander leaves, the new one enters.
    void SetHover(CHMIMouseCommander* commander);

private:
    std::int16_t m_width;
    std::int16_t m_height;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::uint8_t m_buttons[kButtons] = {0, 0, 0};
    bool m_changed = false;
    std::int32_t m_wheel = 0;
    std::uint8_t m_guard = 0;
};

// The mouse with no pointer, until the LCD's is installed.
class CHMIMouseDummy : public CHMIMouse {
public:
    CHMIMouseDummy() noexcept : CHMIMouse(0, 0) {}
};

// One button's event state as the desktop side posts it: bit 1 pressed,
// bit 4 event pending, bit 2 keeps the event pending, bit 8 a double press.
class CHMIMouseBtnStat {
public:
    enum : std::uint8_t { kPressed = 1, kKeepPending = 2, kPending = 4, kDouble = 8 };

    // 0 no event; 1 pressed; 2 released; 3 pressed again (double).
    [[nodiscard]] int Poll();
    void Post(std::uint8_t flags) noexcept { m_flags = static_cast<std::uint8_t>(m_flags | flags); }
    [[nodiscard]] std::uint8_t GetFlags() const noexcept { return m_flags; }
    [[nodiscard]] bool IsDown() const noexcept { return (m_flags & kPressed) != 0; }
    void SetDown(bool down) noexcept
    {
        m_flags = static_cast<std::uint8_t>(down ? (m_flags | kPressed) : (m_flags & ~kPressed));
    }

private:
    std::uint8_t m_flags = 0;
    std::uint8_t m_guard = 0;
};

// Repeats a held button for a tracker: attached, stopped, no target. The
// one built last serves the mouse.
class CHMIMouseBtnRepeat : public CHMIPeriodical {
public:
    static constexpr double kFirstRepeatMs = 400.0;
    static constexpr double kNextRepeatMs = 70.0;

    CHMIMouseBtnRepeat();
    ~CHMIMouseBtnRepeat() override;

    // Only when idle: the key repeat stops, the first step comes after 400 ms.
    bool Start(CHMIMouseTracker& target, std::int32_t value);
    void StopRepeat() noexcept;
    void OnPeriodic(std::int32_t ticks) override;

    [[nodiscard]] bool IsIdle() const noexcept { return m_target == nullptr; }
    [[nodiscard]] CHMIMouseTracker* GetTarget() const noexcept { return m_target; }
    [[nodiscard]] std::int32_t GetValue() const noexcept { return m_value; }
    // The held button (-1 none).
    [[nodiscard]] std::int32_t GetButton() const noexcept { return m_button; }

private:
    CHMIMouseTracker* m_target = nullptr;
    std::int32_t m_value = 0;
    std::int32_t m_button = -1;
};

// The mouse's shared state: who hovers, who was pressed, who tracks, who
// repeats, what is dragged where. Commanders that go clear every reference
// to themselves.
struct SHMIMouseState {
    // Marks a commander whose callback is running, so the caller sees
    // whether it was destroyed inside; marks nest.
    struct SCallMark {
        CHMIMouseCommander* commander = nullptr;
        bool alive = true;
        SCallMark* outer = nullptr;
    };

    CHMIMouseCommander* hover = nullptr;
    CHMIMouseCommander* pressed = nullptr;
    CHMIMouseTracker* tracking = nullptr;
    CHMIDnDSender* dragSender = nullptr;
    std::unique_ptr<CHMIDragObject> dragObject;
    CHMIDropTarget* dropTarget = nullptr;
    CHMIMouseCommander* dropCommander = nullptr;
    SPoint16 pressGlobal{};
    SPoint16 pressLocal{};
    SCallMark* calls = nullptr;
};

// Set while a commander's callback runs; Alive() answers whether the
// commander still exists afterwards.
class CHMIMouseCallMark {
public:
    explicit CHMIMouseCallMark(CHMIMouseCommander* commander) noexcept;
    ~CHMIMouseCallMark();
    CHMIMouseCallMark(const CHMIMouseCallMark&) = delete;
    CHMIMouseCallMark& operator=(const CHMIMouseCallMark&) = delete;
    [[nodiscard]] bool Alive() const noexcept { return m_mark.alive; }

private:
    SHMIMouseState::SCallMark m_mark;
};
[[nodiscard]] SHMIMouseState& HMIMouseState() noexcept;
// Ends a drag: the drag object is deleted, the drop target leaves.
void EndMouseDrag();
// Forgets every reference to a commander that is going.
void ForgetMouseCommander(CHMIMouseCommander* commander) noexcept;

[[nodiscard]] CHMIMouse* GetCurrentMouse() noexcept;
void SetCurrentMouse(CHMIMouse* mouse) noexcept;
[[nodiscard]] CHMIMouseBtnRepeat* GetMouseBtnRepeat() noexcept;
// Stops a running mouse auto-repeat (a key press does).
void StopMouseAutoRepeat() noexcept;
// A window was deactivated: its hover commander leaves unless it accepts
// input while inactive.
void OnMouseWindowDeactivated(CHMIWindow& window);
// The pane id of a shaped window's click area.
inline constexpr std::int16_t kHMIShapeClickPaneId = -256;
// A click on a shaped window (a global point), as the window's OnMouse
// handles it: the window comes to the front; when its shape holds the
// point, the commander of its pane -256 becomes the hover commander and gets
// the press. False when nothing took it (no shape, no such pane or
// commander, the point outside).
bool HandleShapedWindowClick(CHMIWindow& window, int button, SPoint16 point);
