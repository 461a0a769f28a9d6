#pragma once

// The LED manager: which panel LEDs are lit and which blink, with a use count
// and a state word per LED. The LED routing itself belongs to the key and
// LED machinery; the window group only marks the LED state for a refresh
// after the window stack changed.

#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <vector>

class CHMILEDListener : public CObjLinker<CHMILEDListener> {
public:
    virtual ~CHMILEDListener() = default;
    virtual void OnLEDChanged(int /*led*/, int /*state*/) {}
};

class CHMILEDManager {
public:
    // Two bit sets of (leds + 7) / 8 bytes, a 16-bit use counter and a state
    // word per LED, all zero.
    explicit CHMILEDManager(int leds);
    CHMILEDManager(const CHMILEDManager&) = delete;
    CHMILEDManager& operator=(const CHMILEDManager&) = delete;
    virtual ~CHMILEDManager();

    // The LED state is recomputed on the next refresh.
    virtual void MarkRefresh() { m_refreshPending = true; }

    [[nodiscard]] int GetLEDCount() const noexcept { return m_leds; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetLitBits() const noexcept { return m_lit; }
    [[nodiscard]] const std::vector<std::uint8_t>& GetBlinkBits() const noexcept { return m_blink; }
    [[nodiscard]] const std::vector<std::uint16_t>& GetUseCounts() const noexcept { return m_uses; }
    [[nodiscard]] const std::vector<std::int32_t>& GetStates() const noexcept { return m_states; }
    [[nodiscard]] bool IsRefreshPending() const noexcept { return m_refreshPending; }
    void ClearRefresh() noexcept { m_refreshPending = false; }

private:
    int m_leds;
    std::vector<std::uint8_t> m_lit;
    std::vector<std::uint8_t> m_blink;
    std::vector<std::uint16_t> m_uses;
    std::vector<std::int32_t> m_states;
    bool m_refreshPending = false;
};

// The blink clock of the LEDs: attached, 300 ms (30 ticks), phase 0.
class CHMILEDBlinker : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 300.0;

    CHMILEDBlinker();
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] int GetPhase() const noexcept { return m_phase; }

private:
    int m_phase = 0;
};

[[nodiscard]] CHMILEDManager* GetCurrentLEDManager() noexcept;
void SetCurrentLEDManager(CHMILEDManager* manager) noexcept;
