/*
 * Turns host keyboard, mouse-wheel and LCD-mouse events into calls on the bound console's HMI and
 * surface services. EmuMapHostKey converts a host key, whose high byte is a group and low byte n,
 * into a console key code using the key tables. The key handlers refresh the modifiers before
 * passing that code on. Every handler returns without effect when the service it needs is unbound.
 */
#include "app/bridge/EmuBridgeState.h"

// Host keys, the wheel and the LCD mouse.

using emu_bridge::Console;

namespace {

constexpr std::int32_t kKeyIgnored = 0x030A;
constexpr std::int32_t kWheelEncoder = 6;

} // namespace

std::int32_t EmuMapHostKey(std::int32_t hostKey)
{
    // Keys outside 0..0xFFFF are unmapped and give -1, the same as every other miss.
    if (hostKey < 0 || hostKey > 0xFFFF) return -1;
    const auto group = static_cast<std::uint8_t>(hostKey >> 8);
    const std::int32_t n = hostKey & 0xFF;
    if (group == 0x04) {
        // With a name-edit cursor present, a printable n maps to 2176 + n, e.g. 'A' (65) to 2241.
        // Otherwise lowercase folds to uppercase before the four special keys are checked, and
        // other typed characters fall through to the range table.
        if (n >= 32 && n <= 127 && Console().hmi && Console().hmi->NameEditCursorExists()) return 2176 + n;
        const std::int32_t upper = (n >= 'a' && n <= 'z') ? n - 32 : n;
        switch (upper) {
        case '\r': return 1922;
        case 0x1B: return 1923;
        case '+': return 1920;
        case '-': return 1921;
        default: break;
        }
    } else {
        for (const SEmuKeyGroup& g : EmuHostKeyGroups()) {
            // The first matching group wins, and lastN 0xFF admits every n: 0x0905 gives 512 + 5 =
            // 517, while 0x0308 exceeds lastN 7 and falls through to the range table.
            if (g.group == group && n <= g.lastN) return g.base + n;
        }
    }
    for (const SEmuKeyCode& k : EmuHostKeyCodes()) {
        if (hostKey >= k.first && hostKey <= k.last) return k.console + (hostKey - k.first);
    }
    return -1;
}

void EmuKeyDown(std::int32_t hostKey)
{
    // Only key-down checks kKeyIgnored.
    if (hostKey == kKeyIgnored || Console().hmi == nullptr) return;
    const std::int32_t key = EmuMapHostKey(hostKey);
    if (key < 0) return;
    Console().hmi->RefreshModifiers();
    Console().hmi->KeyDown(key);
}

void EmuKeyUp(std::int32_t hostKey)
{
    if (Console().hmi == nullptr) return;
    const std::int32_t key = EmuMapHostKey(hostKey);
    if (key < 0) return;
    Console().hmi->RefreshModifiers();
    Console().hmi->KeyUp(key);
}

void EmuModifiersChanged()
{
    if (Console().hmi) Console().hmi->RefreshModifiers();
}

void EmuMouseWheel(std::int32_t, std::int32_t delta120)
{
    CEmuSurfaceServices* surface = Console().surface;
    if (surface == nullptr || !surface->HasPanelEncoder()) return;
    // Integer division truncates toward zero, so a delta of 240 posts 2 steps and any delta under
    // 120 in magnitude posts 0.
    surface->PostEncoderTurn(kWheelEncoder, delta120 / 120);
}

void EmuLcdMouseMove(std::int32_t x, std::int32_t y)
{
    if (Console().hmi) Console().hmi->LcdMouseMoveTo(CFix15::FromInt(x), CFix15::FromInt(y));
}

void EmuLcdMouseDown(std::int32_t x, std::int32_t y)
{
    if (Console().hmi == nullptr) return;
    // Moving first makes the press happen at the given point.
    EmuLcdMouseMove(x, y);
    Console().hmi->LcdMouseDown();
}

void EmuLcdMouseUp(std::int32_t x, std::int32_t y)
{
    if (Console().hmi == nullptr) return;
    EmuLcdMouseMove(x, y);
    Console().hmi->LcdMouseUp();
}
