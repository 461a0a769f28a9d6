#pragma once

// The console's key manager: the key tables of the panel (group << 7 |
// index, SHIFT 0x1000 and HELP 0x2000 or-ed into every press and release),
// the modifier keys SHIFT and HELP, the host keyboard's modifiers, and the
// SHIFT listeners. Presses and releases go on to the current UI manager.
//
// Whole-code tests (ENTER, EXIT) compare all 16 bits on purpose: ENTER held
// with SHIFT is not ENTER. Group, index and cursor direction are read with
// the flag bits masked.

#include "console/hmi/CHMIKeyManager.h"
#include "console/runtime/CObjList.h"

#include <array>
#include <cstdint>

class CUIHostModifiers;

// Told when the SHIFT flag changes; reads what it needs itself.
class CUIShiftKeyListener : public CObjLinker<CUIShiftKeyListener> {
public:
    CUIShiftKeyListener() noexcept;
    CUIShiftKeyListener(const CUIShiftKeyListener&) = delete;
    CUIShiftKeyListener& operator=(const CUIShiftKeyListener&) = delete;
    virtual ~CUIShiftKeyListener();
    virtual void OnShiftChanged() {}
};

class CUIKeyManager : public CHMIKeyManager {
public:
    static constexpr int kKeyCodes = 2304;
    static constexpr int kGroups = 18;
    static constexpr std::int32_t kKeyEnter = 1922;
    static constexpr std::int32_t kKeyExit = 1923;
    static constexpr std::int32_t kKeyInc = 1920;
    static constexpr std::int32_t kKeyDec = 1921;
    static constexpr std::int32_t kKeyShift = 2048;
    static constexpr std::int32_t kKeyHelp = 2049;
    static constexpr int kGroupCursor = 1;
    static constexpr int kGroupModifier = 16;
    static constexpr int kShiftLed = 74;

    CUIKeyManager();
    ~CUIKeyManager() override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] int GetKeyGroup(std::int32_t code) override { return (code >> 7) & 0x1F; }
    [[nodiscard]] int GetKeyIndex(std::int32_t code) override { return code & 0x7F; }
    [[nodiscard]] std::int32_t MakeKeyCode(int group, int index) override
    {
        return ((group << 7) & 0xFFF) | (index & 0x7F);
    }
    [[nodiscard]] std::int32_t StripModifiers(std::int32_t code) override { return code & ~kKeyFlagMask; }
    [[nodiscard]] bool IsEnterKey(std::int32_t code) override { return code == kKeyEnter; }
    // Group 1: index 0-3 give directions 0 up, 1 down, 2 left, 3 right.
    [[nodiscard]] bool GetCursorDirection(std::int32_t code, int& direction) override;
    // +1 for INC, -1 for DEC (flags ignored); false for every other key.
    [[nodiscard]] bool GetStepDirection(std::int32_t code, std::int32_t& step) override;
    [[nodiscard]] bool IsExitKey(std::int32_t code) override { return code == kKeyExit; }
    [[nodiscard]] bool IsHostShiftDown() override;
    [[nodiscard]] bool IsModifierHeld() override { return IsHostShiftDown(); }
    [[nodiscard]] std::uint16_t GetShiftFlag() override { return kKeyFlagShift; }
    // While locked the flags are forced to 0; the SHIFT LED follows the
    // host Shift key; SHIFT listeners hear a change of the SHIFT bit.
    void OnFlagsChanged(std::uint16_t oldFlags) override;
    // Remembers the key as the last key, clears the shortcut-used flag,
    // then dispatches.
    void KeyDownToManager(std::int32_t code) override;
    // Clears the shortcut-used flag, then dispatches.
    void KeyUpToManager(std::int32_t code) override;
    [[nodiscard]] bool TestKeyBit(EKeySet set, int group, int index) override;
    void SetKeyBit(EKeySet set, int group, int index, bool on) override;
    [[nodiscard]] bool IsModifierKey(std::int32_t code) override { return GetKeyGroup(code) == kGroupModifier; }
    void ModifierKeyDown(std::int32_t code) override;
    void ModifierKeyUp(std::int32_t code) override;
    void UpdateShiftLed() override;
    [[nodiscard]] bool IsShiftToggle() override { return false; }
    [[nodiscard]] bool IsHostControlDown() override;

    // ---- plain operations -------------------------------------------------------------
    // The flags become SHIFT when the host Shift key is held and HELP when
    // the host Control key is held; the change is told with the old flags.
    void SyncHostModifiers();
    void SetHostModifiers(const CUIHostModifiers* host) noexcept { m_host = host; }
    [[nodiscard]] std::int32_t GetLastKey() const noexcept { return m_lastKey; }
    // A SHIFT shortcut marks the key event it handled; the mark lasts until
    // the next key event is passed on.
    void SetShortcutUsed() noexcept { m_shortcutUsed = 1; }
    [[nodiscard]] std::uint8_t GetShortcutUsed() const noexcept { return m_shortcutUsed; }

private:
    using KeyWords = std::array<std::uint16_t, kGroups>;
    [[nodiscard]] KeyWords& WordsOf(EKeySet set) noexcept { return set == EKeySet::kHeld ? m_held : m_repeatable; }

    const CUIHostModifiers* m_host = nullptr;
    std::int32_t m_lastKey = -1;
    std::uint8_t m_shortcutUsed = 0;
    KeyWords m_held{};
    KeyWords m_repeatable{};
};

// Marks the shortcut-used flag of the current key manager, when it is the
// console's.
void MarkShiftShortcutUsed() noexcept;

// The SHIFT listeners (kept when listeners joined before the key manager).
[[nodiscard]] CObjAnchor<CUIShiftKeyListener>& ShiftKeyListeners() noexcept;
