#pragma once

// The LED manager: per-LED on and off requests with use counts, flushed to
// the LEDs on the tick, direct states (off, on, blink) and listeners; and
// the blink clock, 500 ms on and 300 ms off. The panel's LED manager derives
// from it and drives the real LEDs.

#include "console/runtime/CHMIPeriodical.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <vector>

// Told the state of one LED when it is set directly.
class CHMILEDListener : public CObjLinker<CHMILEDListener> {
public:
    virtual ~CHMILEDListener() = default;
    virtual void OnLEDChanged(int /*led*/, int /*state*/) {}
};

class CHMILEDManager {
public:
    // LED states.
    enum : int { kOff = 0, kOn = 1, kBlink = 2 };
    // LED modes.
    enum : int { kModeNormal = 0, kModeKeys = 2 };

    // Request bit sets of (leds + 7) / 8 bytes and a use count per LED, all zero.
    explicit CHMILEDManager(int leds);
    CHMILEDManager(const CHMILEDManager&) = delete;
    CHMILEDManager& operator=(const CHMILEDManager&) = delete;
    virtual ~CHMILEDManager();

    // ---- virtual operations, in their fixed order ----------------------------------
    // The LED index of an LED id (the id itself).
    [[nodiscard]] virtual int GetLedIndex(int id) { return id; }
    // Shows a state (0 off, 1 on, 2 blink) on the LED.
    virtual void ShowLedState(int /*index*/, int /*state*/) {}
    virtual void SetLedMode(int /*mode*/) {}

    // ---- requests -----------------------------------------------------------------
    // The LED goes on (off) at the next flush; its use count is reset.
    void RequestOn(int id);
    void RequestOff(int id);
    // On, and one more user.
    void Acquire(int id);
    // One user less; off when none is left.
    void Release(int id);
    // Shows the state now (requests and count cleared) and tells a listener
    // whose last state differs.
    void SetState(int id, int state);
    // The LED mode after a change of the window stack, then the pending
    // requests in LED order.
    void Flush();

    // The LED mode is worked out again at the next flush.
    virtual void MarkRefresh() { m_modeChanged = true; }
    void SetListener(int id, CHMILEDListener* listener);

    [[nodiscard]] int GetLEDCount() const noexcept { return m_leds; }
    [[nodiscard]] std::uint16_t GetUseCount(int id);
    [[nodiscard]] bool IsRequestPending() const noexcept { return m_pending; }
    [[nodiscard]] bool IsRefreshPending() const noexcept { return m_modeChanged; }
    void ClearRefresh() noexcept { m_modeChanged = false; }

private:
    // A valid index for the id, or -1.
    [[nodiscard]] int IndexOf(int id);
    void Request(int index, bool on);
    [[nodiscard]] static bool TestBit(const std::vector<std::uint8_t>& bits, int index) noexcept;
    static void SetBit(std::vector<std::uint8_t>& bits, int index, bool on) noexcept;

    struct SListenerSlot {
        CHMILEDListener* listener = nullptr;
        int lastState = -1;
    };

    int m_leds;
    std::vector<std::uint16_t> m_uses;
    std::vector<SListenerSlot> m_listeners;
    std::vector<std::uint8_t> m_onRequests;
    std::vector<std::uint8_t> m_offRequests;
    bool m_pending = false;
    bool m_modeChanged = false;
    std::uint8_t m_guard = 0;
};

// Told every blink phase change (1 on, 0 off).
class CHMILEDBlinkListener : public CObjLinker<CHMILEDBlinkListener> {
public:
    virtual ~CHMILEDBlinkListener() = default;
    virtual void OnBlinkPhase(int phase) = 0;
};

// The blink clock: attached, phase 0 (off), first change after 300 ms; on
// phases last 500 ms, off phases 300 ms.
class CHMILEDBlinker : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 300.0;
    static constexpr double kOnMs = 500.0;
    static constexpr double kOffMs = 300.0;
    static constexpr int kListLists = 2;

    CHMILEDBlinker();
    ~CHMILEDBlinker() override;
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] int GetPhase() const noexcept { return m_phase; }
    // The blink listeners of one list (0 or 1).
    [[nodiscard]] CObjAnchor<CHMILEDBlinkListener>& GetListeners(int list) noexcept
    {
        return m_lists[list == 1 ? 1 : 0];
    }

private:
    int m_phase = 0;
    CObjAnchor<CHMILEDBlinkListener> m_lists[kListLists];
};

[[nodiscard]] CHMILEDManager* GetCurrentLEDManager() noexcept;
void SetCurrentLEDManager(CHMILEDManager* manager) noexcept;
