/*
 * Translates GDK key symbols and characters into the framework's key codes and modifier flags, and
 * turns mouse presses and wheel events into click counts and scroll deltas. KeyCodeForKeysym tries
 * the fixed symbol table, then function keys, then navigation keys, and only then falls back to
 * the character. DeliverPaneWindowKey combines it with IsModifierKeysym to report keys to a window
 * owner, and the tables are searched linearly.
 */
#include "platform/InputMapping.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <cstdlib>

#include "platform/WindowSystem.h"

namespace platform {

namespace {

// Pairs a GDK key symbol with the framework key code it maps to.
struct KeysymCode {
    std::uint32_t keysym;
    int code;
};

// Keys mapped by symbol before their character is looked at.
constexpr KeysymCode kKeysymCodes[] = {
    { GDK_KEY_Return, kKeyReturn },
    { GDK_KEY_KP_Enter, kKeyReturn },
    { GDK_KEY_ISO_Enter, kKeyReturn },
    { GDK_KEY_BackSpace, kKeyBackspace },
    { GDK_KEY_Delete, kKeyForwardDelete },
    { GDK_KEY_KP_Delete, kKeyForwardDelete },
    { GDK_KEY_Up, kKeyUp },
    { GDK_KEY_KP_Up, kKeyUp },
    { GDK_KEY_Down, kKeyDown },
    { GDK_KEY_KP_Down, kKeyDown },
    { GDK_KEY_Left, kKeyLeft },
    { GDK_KEY_KP_Left, kKeyLeft },
    { GDK_KEY_Right, kKeyRight },
    { GDK_KEY_KP_Right, kKeyRight },
};

// Navigation keys carry no character here; the framework codes them as 1024
// plus the private-use character the console software knows them by.
constexpr KeysymCode kNavigationCodes[] = {
    { GDK_KEY_Insert, kKeyCharacterBase + 0xF727 },
    { GDK_KEY_KP_Insert, kKeyCharacterBase + 0xF727 },
    { GDK_KEY_Home, kKeyCharacterBase + 0xF729 },
    { GDK_KEY_KP_Home, kKeyCharacterBase + 0xF729 },
    { GDK_KEY_Begin, kKeyCharacterBase + 0xF72A },
    { GDK_KEY_KP_Begin, kKeyCharacterBase + 0xF72A },
    { GDK_KEY_End, kKeyCharacterBase + 0xF72B },
    { GDK_KEY_KP_End, kKeyCharacterBase + 0xF72B },
    { GDK_KEY_Page_Up, kKeyCharacterBase + 0xF72C },
    { GDK_KEY_KP_Page_Up, kKeyCharacterBase + 0xF72C },
    { GDK_KEY_Page_Down, kKeyCharacterBase + 0xF72D },
    { GDK_KEY_KP_Page_Down, kKeyCharacterBase + 0xF72D },
};

// Keys that only change modifier state; DeliverPaneWindowKey reports no code for any of them,
// including lock and level-shift keys that ModifierFlagForKeysym gives no flag.
constexpr std::uint32_t kModifierKeysyms[] = {
    GDK_KEY_Shift_L,
    GDK_KEY_Shift_R,
    GDK_KEY_Control_L,
    GDK_KEY_Control_R,
    GDK_KEY_Caps_Lock,
    GDK_KEY_Shift_Lock,
    GDK_KEY_Meta_L,
    GDK_KEY_Meta_R,
    GDK_KEY_Alt_L,
    GDK_KEY_Alt_R,
    GDK_KEY_Super_L,
    GDK_KEY_Super_R,
    GDK_KEY_Hyper_L,
    GDK_KEY_Hyper_R,
    GDK_KEY_ISO_Level3_Shift,
    GDK_KEY_ISO_Level5_Shift,
    GDK_KEY_Mode_switch,
    GDK_KEY_Num_Lock,
};

constexpr int kFunctionKeyCount = 35; // F1 to F35

} // namespace

int KeyCodeForKeysym(std::uint32_t keysym, std::uint32_t character, bool control)
{
    for (const auto& entry : kKeysymCodes) {
        if (entry.keysym == keysym) {
            return entry.code;
        }
    }
    // Function keys are taken as a contiguous symbol range, so F3 gives kKeyF1 + 2.
    if (keysym >= GDK_KEY_F1 && keysym < GDK_KEY_F1 + kFunctionKeyCount) {
        return kKeyF1 + static_cast<int>(keysym - GDK_KEY_F1);
    }
    for (const auto& entry : kNavigationCodes) {
        if (entry.keysym == keysym) {
            return entry.code;
        }
    }
    // An unlisted key with no character, or with one at or above 0x100, has no code.
    if (character == 0 || character >= 0x100) {
        return kKeyNone;
    }
    // Characters 3 and 13 both count as Return, and 8 and 127 both count as Backspace, whatever
    // the symbol.
    if (character == 3 || character == 13) {
        return kKeyReturn;
    }
    if (character == 8 || character == 127) {
        return kKeyBackspace;
    }
    // The character with modifiers applied: control turns @, letters and [\]^_ into 0 to 31.
    if (control && character >= 0x40 && character < 0x80) {
        // Example: with control held, 'a' (0x61) becomes 1 and '[' (0x5B) becomes 27; the result
        // is still offset by kKeyCharacterBase.
        character &= 0x1F;
    }
    return kKeyCharacterBase + static_cast<int>(character);
}

bool IsModifierKeysym(std::uint32_t keysym)
{
    for (const auto modifier : kModifierKeysyms) {
        if (modifier == keysym) {
            return true;
        }
    }
    return false;
}

std::uint32_t ModifierFlagForKeysym(std::uint32_t keysym)
{
    // Only Shift, Control, Alt, Super and Meta carry a flag, and Super and Meta both map to
    // Command.
    switch (keysym) {
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
        return kModifierShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
        return kModifierControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
        return kModifierOption;
    case GDK_KEY_Super_L:
    case GDK_KEY_Super_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
        return kModifierCommand;
    default:
        return 0;
    }
}

int ClickCounter::Press(std::uint32_t timeMs, int button, double x, double y)
{
    // The time difference is taken in unsigned arithmetic, so a timestamp that wrapped past the
    // top still gives a small difference. A different button, or a move beyond the distance on
    // either axis, starts a new count at 1.
    const bool sameClick = m_count > 0 && button == m_button
        && static_cast<std::uint32_t>(timeMs - m_timeMs) <= static_cast<std::uint32_t>(m_doubleClickMs)
        && std::fabs(x - m_x) <= m_distance && std::fabs(y - m_y) <= m_distance;
    // Each press becomes the reference for the next one, so three quick presses in place count 1,
    // 2, 3.
    m_count = sameClick ? m_count + 1 : 1;
    m_button = button;
    m_timeMs = timeMs;
    m_x = x;
    m_y = y;
    return m_count;
}

double WheelDelta(WheelDirection direction, double smoothDeltaY)
{
    switch (direction) {
    case WheelDirection::kUp:
        return 1.0;
    case WheelDirection::kDown:
        return -1.0;
    case WheelDirection::kSmooth:
        // Smooth deltas are negated, so a positive GDK y delta comes out negative, like kDown.
        return -smoothDeltaY;
    default:
        return 0.0;
    }
}

void DeliverPaneWindowKey(
    WindowEvents& owner, bool down, std::uint32_t keysym, std::uint32_t character, std::uint32_t modifierFlags)
{
    // Every key, modifier or not, is preceded by a down and up of both Shift and Control, so the
    // owner sees both pairs even for keys that end up with no code.
    owner.OnKeyDown(kKeyShift);
    owner.OnKeyUp(kKeyShift);
    owner.OnKeyDown(kKeyControl);
    owner.OnKeyUp(kKeyControl);
    if (IsModifierKeysym(keysym)) {
        return;
    }
    const int code = KeyCodeForKeysym(keysym, character, (modifierFlags & kModifierControl) != 0);
    // Codes below zero are not delivered.
    if (code < 0) {
        return;
    }
    if (down) {
        owner.OnKeyDown(code);
    } else {
        owner.OnKeyUp(code);
    }
}

int DialogActionForKeysym(std::uint32_t keysym)
{
    // Any of the three Enter symbols gives 1 and Escape gives 2. Everything else gives 0, which
    // SendKey treats as no action.
    if (keysym == GDK_KEY_Return || keysym == GDK_KEY_KP_Enter || keysym == GDK_KEY_ISO_Enter) {
        return 1;
    }
    return keysym == GDK_KEY_Escape ? 2 : 0;
}

int ToPixel(double value) { return static_cast<int>(value + 0.1); }

} // namespace platform
