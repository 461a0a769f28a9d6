#pragma once

// The key manager: turns panel key codes into key-down and key-up calls of
// the windows, handlers and the HMI manager, with modifiers and repeat. The
// routing and the key table belong to the key machinery; this base is the
// manager that serves until the surface control installs its own: it has no
// key table and handles no key.

#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>

class CHMIKeyManager : public CHMIPeriodical {
public:
    // Attached, default interval, stopped; no key table, no key down.
    CHMIKeyManager();
    ~CHMIKeyManager() override;

    // A key went down (code with modifier bits); true when something took it.
    virtual bool KeyDown(std::int32_t key);
    virtual bool KeyUp(std::int32_t key);
    // The repeat tick.
    void OnPeriodic(std::int32_t /*ticks*/) override {}

    [[nodiscard]] int GetKeyCount() const noexcept { return m_keyCount; }
    [[nodiscard]] std::int32_t GetCurrentKey() const noexcept { return m_currentKey; }
    [[nodiscard]] std::uint32_t GetModifiers() const noexcept { return m_modifiers; }

protected:
    int m_keyCount = 0;
    std::int32_t m_currentKey = -1;
    std::uint32_t m_modifiers = 0;
    std::int32_t m_repeatKey = -1;
};

[[nodiscard]] CHMIKeyManager* GetCurrentKeyManager() noexcept;
void SetCurrentKeyManager(CHMIKeyManager* manager) noexcept;
