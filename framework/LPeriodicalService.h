#pragma once

#include "framework/LCFTimer.h"
#include "framework/LObjLinker.h"
#include "platform/Clock.h"

#include <cstdint>

class LPeriodicalService;

// Milliseconds of the process's monotonic clock, wrapping at 32 bits; take
// unsigned differences.
[[nodiscard]] uint32_t MillisecondClock();

// A listener of a periodical service with its own period and countdown.
// Countdown 0 or below means stopped; -1 asks to start once the service is
// constructed.
class LPeriodicalListener : public LObjLinker<LPeriodicalListener> {
public:
    // With join set, joins the service now (its pending list while the service
    // is still being constructed); otherwise later by Attach.
    LPeriodicalListener(LPeriodicalService& service, bool join);
    LPeriodicalListener(const LPeriodicalListener&) = delete;
    LPeriodicalListener& operator=(const LPeriodicalListener&) = delete;
    virtual ~LPeriodicalListener();

    // Counts down by the elapsed units; when due, reloads keeping the
    // overshoot (at least 1) and calls OnPeriodic.
    virtual void Tick(int32_t units);
    virtual void OnPeriodic(int32_t units) = 0;

    // (Re)joins the end of the service's active list.
    void Attach();
    // Stores the period; once the service is constructed derives the tick
    // count (at least 1 for a period above 0) and clips the countdown to it.
    int32_t SetPeriod(double milliseconds);
    // Starts a stopped countdown at the tick count.
    void StartCountdown();
    // Stops the countdown (the listener is no longer called).
    void StopCountdown() noexcept { SetCountdown(0); }

    [[nodiscard]] LPeriodicalService& GetService() const noexcept { return m_service; }
    [[nodiscard]] double GetPeriodMs() const noexcept { return m_periodMs; }
    [[nodiscard]] int32_t GetTickPeriod() const noexcept { return m_tickPeriod; }
    [[nodiscard]] int32_t GetCountdown() const noexcept { return m_countdown; }
    void SetCountdown(int32_t countdown) noexcept;
    // In the active list with its countdown running: the ticks visit it.
    [[nodiscard]] bool IsArmed() const noexcept { return m_armed; }

private:
    friend class LPeriodicalService;
    // Joins or leaves the service's armed list as countdown and list say.
    void UpdateArmed() noexcept;

    LPeriodicalService& m_service;
    double m_periodMs = 0.0;
    int32_t m_tickPeriod = 0;
    int32_t m_countdown = 0;
    bool m_active = false;
    bool m_armed = false;
    // The listener's place in the active list, rising with every append.
    uint64_t m_order = 0;
    LPeriodicalListener* m_armedPrev = nullptr;
    LPeriodicalListener* m_armedNext = nullptr;
};

// Ticks a list of listeners. Listeners that join while the service is not yet
// constructed (members built before its constructor body) wait in a pending
// list that the first tick moves over. A tick visits only the active
// listeners whose countdown runs: they also sit in an armed list, in the
// active list's order, which they join and leave as the countdown starts and
// stops.
class LPeriodicalService : public LCFTimer, public LTimerHandler {
public:
    LPeriodicalService() noexcept = default;
    ~LPeriodicalService() override;

    // Ticks every listener by one unit.
    void OnTimer(LCFTimer* timer) override;
    [[nodiscard]] virtual double GetUnitMs() const = 0;

    [[nodiscard]] bool IsConstructed() const noexcept { return m_constructed; }
    [[nodiscard]] int ActiveCount() const noexcept { return m_active.Count(); }
    [[nodiscard]] int PendingCount() const noexcept { return m_pending.Count(); }
    [[nodiscard]] int ArmedCount() const noexcept;

protected:
    // Called by the concrete service's constructor once GetUnitMs answers.
    void MarkConstructed() noexcept { m_constructed = true; }
    // Moves pending listeners to the active list and gives them their periods.
    void TakePending();
    void TickAll(int32_t units);

private:
    friend class LPeriodicalListener;
    void Join(LPeriodicalListener& listener);
    void Leave(LPeriodicalListener& listener);
    void AppendActive(LPeriodicalListener& listener);
    void LinkArmed(LPeriodicalListener& listener) noexcept;
    void UnlinkArmed(LPeriodicalListener& listener) noexcept;

    LObjAnchor<LPeriodicalListener> m_active;
    LObjAnchor<LPeriodicalListener> m_pending;
    LPeriodicalListener* m_armedFirst = nullptr;
    LPeriodicalListener* m_armedLast = nullptr;
    // The tick's walk: the listener it visits next, and whether the one it
    // visits now is the last of the active list (one appended then is left
    // to the next tick, as a walk of the active list would).
    LPeriodicalListener* m_walkNext = nullptr;
    uint64_t m_walkOrder = 0;
    bool m_walking = false;
    bool m_walkAtEnd = false;
    uint64_t m_nextOrder = 0;
    bool m_constructed = false;
};

// The millisecond periodical service: each tick measures the milliseconds
// since the previous one on a monotonic clock and ticks every listener by
// them. The first tick only takes the time; a tick in the same millisecond
// as the previous one does nothing. Its own timer is not used: the main
// frame's timer ticks it.
class LHMIPeriodicalService : public LPeriodicalService {
public:
    explicit LHMIPeriodicalService(platform::Clock& clock = platform::SystemClock());
    ~LHMIPeriodicalService() override;

    void OnTimer(LCFTimer* timer) override;
    [[nodiscard]] double GetUnitMs() const override { return 1.0; }

    // The framework's millisecond service; none before one is built.
    [[nodiscard]] static LHMIPeriodicalService* Get() noexcept;

private:
    platform::Clock& m_clock;
    uint32_t m_previous = 0;
    bool m_hasPrevious = false;
};

// A listener of the framework's millisecond periodical service.
class LHMIPeriodical : public LPeriodicalListener {
public:
    explicit LHMIPeriodical(bool join = true);
    LHMIPeriodical(LHMIPeriodicalService& service, bool join);
};
