/*
 * Tracks held keys in a bit set, repeats a repeatable key from a periodic tick, and forwards
 * presses and releases with the modifier flags to the current HMI manager. KeyDown stops any
 * running repeat, sets the held bit and, for a repeatable key, arms the timer with the first
 * delay. OnPeriodic then re-arms with the shorter delay while that key stays held and repeatable.
 * A single global pointer names the current manager, and swapping it notifies both the old and the
 * new one.
 */
#include "console/hmi/CHMIKeyManager.h"

#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIMouse.h"

namespace {

constinit CHMIKeyManager* g_currentKeyManager = nullptr;

} // namespace

CHMIKeyManager* GetCurrentKeyManager() noexcept
{
    return g_currentKeyManager;
}

void SetCurrentKeyManager(CHMIKeyManager* manager) noexcept
{
    // Setting the same manager again sends no notifications.
    if (manager == g_currentKeyManager) {
        return;
    }
    // The global is updated before the callbacks, so the old manager's OnReplaced already sees the
    // new one as current.
    CHMIKeyManager* old = g_currentKeyManager;
    g_currentKeyManager = manager;
    if (old != nullptr) {
        old->OnReplaced();
    }
    if (manager != nullptr) {
        manager->OnMadeCurrent();
    }
}

CHMIKeyManager::CHMIKeyManager() : CHMIKeyManager(0) {}

// A non-positive count gives empty bit sets; each set has one bit per code rounded up to whole
// bytes, so 130 codes take 17 bytes.
CHMIKeyManager::CHMIKeyManager(int keyCodes)
    : CHMIPeriodical(true), m_keyCount(keyCodes > 0 ? keyCodes : 0),
      m_held(static_cast<std::size_t>((m_keyCount + 7) / 8), 0),
      m_repeatable(static_cast<std::size_t>((m_keyCount + 7) / 8), 0)
{
    // Halt keeps the repeat timer stopped until a repeatable key arms it.
    Halt();
}

CHMIKeyManager::~CHMIKeyManager()
{
    if (g_currentKeyManager == this) {
        g_currentKeyManager = nullptr;
    }
}

void CHMIKeyManager::SetModifiers(std::uint16_t flags)
{
    const std::uint16_t old = m_modifiers;
    if (old == flags) {
        return;
    }
    m_modifiers = flags;
    OnFlagsChanged(old);
}

void CHMIKeyManager::StopRepeat() noexcept
{
    m_currentKey = -1;
    Halt();
}

bool CHMIKeyManager::KeyDown(std::int32_t code)
{
    // Pressing the marked key while a repeat runs only ors m_repeatMark into the repeating code
    // and dispatches nothing.
    if (IsMarkedKey(code) && m_currentKey >= 0 && IsKeyHeld(m_currentKey)) {
        m_currentKey |= m_repeatMark;
        return false;
    }
    StopRepeat();
    StopMouseAutoRepeat();
    SetKeyBit(EKeySet::kHeld, GetKeyGroup(code), GetKeyIndex(code), true);
    if (TestKeyBit(EKeySet::kRepeatable, GetKeyGroup(code), GetKeyIndex(code))) {
        m_currentKey = code;
        SetPeriodAndArm(GetRepeatDelay(true));
        OnRepeatStarted();
    }
    if (IsModifierKey(code)) {
        ModifierKeyDown(code);
    } else {
        KeyDownToManager(code);
        // With a toggling shift and no held modifier, one dispatched key consumes the shift flag.
        if (IsShiftToggle() && !IsModifierHeld()) {
            const std::uint16_t old = m_modifiers;
            m_modifiers = static_cast<std::uint16_t>(m_modifiers & ~GetShiftFlag());
            OnFlagsChanged(old);
        }
    }
    if (CHMIMouse* mouse = GetCurrentMouse(); mouse != nullptr) {
        mouse->SetChanged();
    }
    return false;
}

void CHMIKeyManager::OnPeriodic(std::int32_t /*ticks*/)
{
    const std::int32_t code = m_currentKey;
    if (code >= 0 && IsKeyHeld(code) && TestKeyBit(EKeySet::kRepeatable, GetKeyGroup(code), GetKeyIndex(code))) {
        SetPeriodAndArm(GetRepeatDelay(false));
        KeyDownToManager(code);
        return;
    }
    StopRepeat();
}

bool CHMIKeyManager::KeyUp(std::int32_t code)
{
    if (IsMarkedKey(code)) {
        m_currentKey = StripModifiers(m_currentKey);
        return false;
    }
    SetKeyBit(EKeySet::kHeld, GetKeyGroup(code), GetKeyIndex(code), false);
    if (IsModifierKey(code)) {
        ModifierKeyUp(code);
    }
    KeyUpToManager(code);
    if (CHMIMouse* mouse = GetCurrentMouse(); mouse != nullptr) {
        mouse->SetChanged();
    }
    return false;
}

void CHMIKeyManager::KeyDownToManager(std::int32_t code)
{
    if (CHMIManager* manager = GetCurrentHMIManager(); manager != nullptr) {
        manager->OnKeyDown(code | m_modifiers);
    }
}

void CHMIKeyManager::KeyUpToManager(std::int32_t code)
{
    if (CHMIManager* manager = GetCurrentHMIManager(); manager != nullptr) {
        manager->OnKeyUp(code | m_modifiers);
    }
}

bool CHMIKeyManager::TestKeyBit(EKeySet set, int group, int index)
{
    // Each group spans 128 bits, and codes past m_keyCount or past the set's bytes read as clear;
    // group 1 index 3 is bit 131, byte 16, mask 0x08.
    const int bit = group * 128 + index;
    const std::vector<std::uint8_t>& bits = SetOf(set);
    if (bit < 0 || bit >= m_keyCount || static_cast<std::size_t>(bit / 8) >= bits.size()) {
        return false;
    }
    return (bits[static_cast<std::size_t>(bit / 8)] & (1u << (bit % 8))) != 0;
}

void CHMIKeyManager::SetKeyBit(EKeySet set, int group, int index, bool on)
{
    const int bit = group * 128 + index;
    std::vector<std::uint8_t>& bits = SetOf(set);
    if (bit < 0 || bit >= m_keyCount || static_cast<std::size_t>(bit / 8) >= bits.size()) {
        return;
    }
    auto& byte = bits[static_cast<std::size_t>(bit / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}
