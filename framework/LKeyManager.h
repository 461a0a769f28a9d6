#pragma once

#include "common/CurrentInstance.h"
#include "framework/LPeriodicalService.h"

#include <cstdint>
#include <span>

class LPaneRoot;

// One row of the key table: a Windows virtual-key code and the framework key
// code it stands for. A row with code 0 and both 16-bit values 0xFFFF ends it.
struct SKeyTableEntry {
    uint32_t virtualKey;
    uint16_t word;
    uint16_t keyCode;
};
static_assert(sizeof(SKeyTableEntry) == 8, "key table rows are 8 bytes");

[[nodiscard]] std::span<const SKeyTableEntry> FrameworkKeyTable();

// Framework key codes.
enum LKeyCode : int32_t {
    kLKeyNone = -1,
    kLKeyUp = 0,
    kLKeyDown = 1,
    kLKeyLeft = 2,
    kLKeyRight = 3,
    kLKeyPageUp = 258,
    kLKeyPageDown = 259,
    kLKeyForwardDelete = 260,
    kLKeyBackspace = 261,
    kLKeyReturn = 262,
    kLKeyShift = 264,
    kLKeyControl = 265,
    kLKeyF1 = 768,
    kLKeyCharacter = 1024,
    kLKeyRepeatBit = 0x10000,
};

// Hands the key window's codes to its root pane and repeats a held key: the
// first repeat 400 ms after the key went down, then every 70 ms, each as the
// code with bit 16 set. Any key-down restarts the wait for its own key.
// The newest one built is the framework's current key manager
// (LKeyManager::Get()); none before one is built.
class LKeyManager : public LHMIPeriodical, public common::CurrentInstance<LKeyManager> {
public:
    static constexpr double kRepeatDelayMs = 400.0;
    static constexpr double kRepeatPeriodMs = 70.0;

    explicit LKeyManager(LHMIPeriodicalService& service);
    ~LKeyManager() override;

    void OnPeriodic(int32_t units) override;
    [[nodiscard]] virtual std::span<const SKeyTableEntry> GetKeyTable() const;
    // The shift (1 << 17) and control (1 << 18) bits of the current event's modifiers.
    [[nodiscard]] virtual bool IsShiftDown() const;
    [[nodiscard]] virtual bool IsControlDown() const;

    void KeyDown(int32_t code);
    void KeyUp(int32_t code);
    // The key window's root becomes the target; a root that goes away clears
    // it (only when it is the target).
    void SetFocus(LPaneRoot* root);
    void ClearFocus(LPaneRoot* root);

    [[nodiscard]] LPaneRoot* GetTarget() const noexcept { return m_target; }
    [[nodiscard]] int32_t GetRepeatingCode() const noexcept { return m_repeatingCode; }

private:
    void StartRepeat(int32_t code);
    void StopRepeat();

    LPaneRoot* m_target = nullptr;
    int32_t m_repeatingCode = kLKeyNone;
};
