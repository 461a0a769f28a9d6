#pragma once

// The key manager: keeps which panel keys are held, repeats repeatable keys,
// keeps the modifier flags and hands every press and release, with those
// flags or-ed in, to the current HMI manager. It also classifies keys for
// the cursors (direction, value step, ENTER, EXIT). The surface control's
// manager derives from it and supplies the console's key tables; the base
// knows no key codes and classifies nothing.

#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>
#include <vector>

class CHMIKeyManager : public CHMIPeriodical {
public:
    // Flags or-ed into every press and release besides group << 7 | index.
    static constexpr std::int32_t kKeyFlagShift = 0x1000;
    static constexpr std::int32_t kKeyFlagHelp = 0x2000;
    static constexpr std::int32_t kKeyFlagMask = kKeyFlagShift | kKeyFlagHelp;
    static constexpr double kFirstRepeatMs = 400.0;
    static constexpr double kNextRepeatMs = 70.0;
    // The two bit sets of keys.
    enum class EKeySet { kHeld, kRepeatable };

    // No key codes and no bit sets: attached, default interval, stopped.
    CHMIKeyManager();
    // keyCodes: how many codes the bit sets cover.
    explicit CHMIKeyManager(int keyCodes);
    ~CHMIKeyManager() override;

    // A key went down (code with its flags). The HMI manager gives no
    // answer, so nothing can tell that the key was taken: false.
    virtual bool KeyDown(std::int32_t code);
    virtual bool KeyUp(std::int32_t code);
    // The repeat tick.
    void OnPeriodic(std::int32_t ticks) override;

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual int GetKeyGroup(std::int32_t /*code*/) { return 0; }
    [[nodiscard]] virtual int GetKeyIndex(std::int32_t /*code*/) { return 0; }
    [[nodiscard]] virtual std::int32_t MakeKeyCode(int /*group*/, int /*index*/) { return 0; }
    // The code kept as the repeating code when the marked key is released.
    [[nodiscard]] virtual std::int32_t StripModifiers(std::int32_t code) { return code; }
    [[nodiscard]] virtual bool IsOtherKeyA(std::int32_t /*code*/) { return false; }
    [[nodiscard]] virtual bool IsEnterKey(std::int32_t /*code*/) { return false; }
    // A direction key gives its direction (0 up, 1 down, 2 left, 3 right).
    [[nodiscard]] virtual bool GetCursorDirection(std::int32_t /*code*/, int& /*direction*/) { return false; }
    // A value key gives its step.
    [[nodiscard]] virtual bool GetStepDirection(std::int32_t /*code*/, std::int32_t& /*step*/) { return false; }
    [[nodiscard]] virtual bool IsOtherKeyB(std::int32_t /*code*/) { return false; }
    [[nodiscard]] virtual bool IsExitKey(std::int32_t /*code*/) { return false; }
    [[nodiscard]] virtual bool IsHostShiftDown() { return false; }
    // Toggled modifiers survive a dispatched key while this answers true.
    [[nodiscard]] virtual bool IsModifierHeld() { return false; }
    [[nodiscard]] virtual std::uint16_t GetShiftFlag() { return 0; }
    [[nodiscard]] virtual bool HasShiftFlag(std::int32_t code) { return (code & GetShiftFlag()) != 0; }
    virtual void QueryPair(std::int32_t& first, std::int32_t& second)
    {
        first = 0;
        second = 0;
    }
    // Milliseconds to the first repeat, or between the following ones.
    [[nodiscard]] virtual double GetRepeatDelay(bool first) { return first ? kFirstRepeatMs : kNextRepeatMs; }
    virtual void OnFlagsChanged(std::uint16_t /*oldFlags*/) { UpdateShiftLed(); }
    virtual void OnMadeCurrent() {}
    virtual void OnReplaced() {}
    // The current HMI manager gets the code with the modifier flags or-ed in.
    virtual void KeyDownToManager(std::int32_t code);
    virtual void KeyUpToManager(std::int32_t code);
    virtual void OnRepeatStarted() {}
    [[nodiscard]] virtual bool TestKeyBit(EKeySet set, int group, int index);
    virtual void SetKeyBit(EKeySet set, int group, int index, bool on);
    [[nodiscard]] virtual bool IsModifierKey(std::int32_t /*code*/) { return false; }
    virtual void ModifierKeyDown(std::int32_t /*code*/) {}
    virtual void ModifierKeyUp(std::int32_t /*code*/) {}
    virtual void UpdateShiftLed() {}
    [[nodiscard]] virtual bool IsShiftToggle() { return false; }
    // The host keyboard's control modifier is held (the surface manager
    // knows; dials and faders reset to their default on a control-click).
    [[nodiscard]] virtual bool IsHostControlDown() { return false; }

    // ---- state ------------------------------------------------------------------
    // Kept for the surface manager's cursor keys; the console never lets a
    // key repeat, so this changes nothing.
    void SetRepeatable(std::int32_t /*code*/, bool /*on*/) noexcept {}
    // The modifier flags; a change is told with the old flags.
    void SetModifiers(std::uint16_t flags);
    [[nodiscard]] std::uint16_t GetModifiers() const noexcept { return m_modifiers; }
    [[nodiscard]] int GetKeyCount() const noexcept { return m_keyCount; }
    // The repeating code (-1 none).
    [[nodiscard]] std::int32_t GetCurrentKey() const noexcept { return m_currentKey; }
    [[nodiscard]] std::int32_t GetMarkedKey() const noexcept { return m_markedKey; }
    void SetMarkedKey(std::int32_t code, std::int32_t repeatMark) noexcept
    {
        m_markedKey = code;
        m_repeatMark = repeatMark;
    }
    [[nodiscard]] bool IsKeyHeld(std::int32_t code) { return TestKeyBit(EKeySet::kHeld, GetKeyGroup(code), GetKeyIndex(code)); }
    // A code without its SHIFT and HELP flags: the key's identity.
    [[nodiscard]] static constexpr std::int32_t KeyIdentity(std::int32_t code) noexcept { return code & ~kKeyFlagMask; }

    // Stops a running key repeat.
    void StopRepeat() noexcept;

protected:
    // Stores the flags without telling anybody (the caller tells).
    void StoreModifiers(std::uint16_t flags) noexcept { m_modifiers = flags; }

private:
    [[nodiscard]] bool IsMarkedKey(std::int32_t code) const noexcept
    {
        return m_markedKey >= 0 && KeyIdentity(code) == KeyIdentity(m_markedKey);
    }
    [[nodiscard]] std::vector<std::uint8_t>& SetOf(EKeySet set) noexcept
    {
        return set == EKeySet::kHeld ? m_held : m_repeatable;
    }

    int m_keyCount = 0;
    std::int32_t m_currentKey = -1;
    std::vector<std::uint8_t> m_held;
    std::vector<std::uint8_t> m_repeatable;
    std::uint16_t m_modifiers = 0;
    std::int32_t m_markedKey = -1;
    std::int32_t m_repeatMark = 0;
};

// The current key manager (null until start-up makes one current). Making
// one current tells the old one it was replaced and the new one it is current.
[[nodiscard]] CHMIKeyManager* GetCurrentKeyManager() noexcept;
void SetCurrentKeyManager(CHMIKeyManager* manager) noexcept;
