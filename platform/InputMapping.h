#pragma once

// Translation of the window system's raw input into the framework's terms:
// key codes, click counts and wheel deltas. Pure functions, so they are tested
// without a display.

#include <cstdint>

namespace platform {

// Framework key codes that the translation produces.
enum FrameworkKeyCode : int {
    kKeyNone = -1,
    kKeyUp = 0,
    kKeyDown = 1,
    kKeyLeft = 2,
    kKeyRight = 3,
    kKeyForwardDelete = 260,
    kKeyBackspace = 261,
    kKeyReturn = 262,
    kKeyShift = 264,
    kKeyControl = 265,
    kKeyF1 = 768,
    kKeyCharacterBase = 1024,
};

// Maps a key symbol (X keysym numbering, as GDK reports it) and the character it
// produces (0 when none) to a framework key code, or kKeyNone. With `control`
// held a letter gives its control character, as a Mac keyboard does. Only
// characters below 0x100 map, so no non-Latin text can press a console key.
[[nodiscard]] int KeyCodeForKeysym(std::uint32_t keysym, std::uint32_t character, bool control);

// Whether a key symbol is a modifier key (shift, control, alt, ...); such keys
// only refresh the modifier state.
[[nodiscard]] bool IsModifierKeysym(std::uint32_t keysym);

// The modifier flag bit (kModifierShift, kModifierControl) a modifier key symbol
// changes, or 0.
[[nodiscard]] std::uint32_t ModifierFlagForKeysym(std::uint32_t keysym);

// Counts clicks the way a Mac does, so that the second press of a double click
// can be told from the first when it arrives (the toolkit reports its double
// click only after the second press).
class ClickCounter {
public:
    ClickCounter(int doubleClickMs, int distance)
        : m_doubleClickMs(doubleClickMs)
        , m_distance(distance)
    {
    }
    // A press of `button` at `timeMs` and (x, y): the click count it makes (1, 2, 3 ...).
    [[nodiscard]] int Press(std::uint32_t timeMs, int button, double x, double y);

private:
    int m_doubleClickMs;
    int m_distance;
    int m_count = 0;
    int m_button = -1;
    std::uint32_t m_timeMs = 0;
    double m_x = 0;
    double m_y = 0;
};

// Wheel: one notch up is +1, one down -1; a smooth scroll gives its delta with
// the sign turned (the toolkit counts downward).
enum class WheelDirection { kUp, kDown, kLeft, kRight, kSmooth };
[[nodiscard]] double WheelDelta(WheelDirection direction, double smoothDeltaY);

class WindowEvents;

// The key handling of a pane window. Every key event first refreshes the
// modifiers: key down and up of 264 (shift), then of 265 (control), whatever
// the modifiers are (receivers ask the modifier state itself). A modifier key
// does only that; any other key then goes to the owner as its key code, unless
// it has none.
void DeliverPaneWindowKey(
    WindowEvents& owner, bool down, std::uint32_t keysym, std::uint32_t character, std::uint32_t modifierFlags);

// The key handling of a dialog window: Return and keypad Enter press OK
// (action 1), Escape presses Cancel (action 2); other keys 0.
[[nodiscard]] int DialogActionForKeysym(std::uint32_t keysym);

// Integer coordinates from a float one: add 0.1 and truncate.
[[nodiscard]] int ToPixel(double value);

} // namespace platform
