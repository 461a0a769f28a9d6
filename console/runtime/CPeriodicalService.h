#pragma once

// A periodical service drives a list of listeners from a fixed tick. Each
// listener's interval in milliseconds becomes a whole number of ticks (its
// reload); its countdown runs down by the ticks it gets and, when it runs
// out, is reloaded and the listener called back.

#include "console/runtime/CObjList.h"

#include <cstdint>

class CPeriodicalListener;

class CPeriodicalService {
public:
    // keep: listeners that joined earlier stay in the list. running: a
    // service that is not running yet only records intervals; start-up
    // sets it running and then calls ReapplyIntervals.
    explicit CPeriodicalService(bool keep = false, bool running = true) noexcept;
    CPeriodicalService(const CPeriodicalService&) = delete;
    CPeriodicalService& operator=(const CPeriodicalService&) = delete;
    virtual ~CPeriodicalService();

    // SetInterval again for every listener whose interval is above 0.
    virtual void ReapplyIntervals();
    // Tick(1) to every listener in list order.
    virtual void TickAll();
    // Milliseconds per tick.
    [[nodiscard]] virtual double GetTickPeriod() const = 0;

    void AddListener(CPeriodicalListener* listener, bool atHead) noexcept;
    bool RemoveListener(CPeriodicalListener* listener) noexcept;
    [[nodiscard]] bool IsRunning() const noexcept { return m_running; }
    void SetRunning(bool running) noexcept { m_running = running; }
    [[nodiscard]] CObjAnchor<CPeriodicalListener>& GetListeners() noexcept { return m_listeners; }

private:
    CObjAnchor<CPeriodicalListener> m_listeners;
    bool m_running;
};

class CPeriodicalListener : public CObjLinker<CPeriodicalListener> {
public:
    // Countdown values.
    static constexpr std::int32_t kNotArmed = -1;
    static constexpr std::int32_t kStopped = 0;

    // attach: joins the service at the tail.
    CPeriodicalListener(CPeriodicalService* service, bool attach) noexcept;
    CPeriodicalListener(const CPeriodicalListener&) = delete;
    CPeriodicalListener& operator=(const CPeriodicalListener&) = delete;
    // Leaves the service's list.
    virtual ~CPeriodicalListener();

    // n ticks have passed.
    virtual void Tick(std::int32_t ticks);
    // The countdown ran out (it has been reloaded already).
    virtual void OnPeriodic(std::int32_t ticks) = 0;

    // Links the listener again (head or tail) and applies its interval again.
    void Attach(bool atHead = false) noexcept;
    void SetInterval(double milliseconds) noexcept;
    // Starts a stopped countdown; a listener of a service that is not running
    // waits (not armed).
    void Arm() noexcept;
    void Stop() noexcept { m_countdown = kStopped; }

    [[nodiscard]] CPeriodicalService* GetService() const noexcept { return m_service; }
    [[nodiscard]] double GetInterval() const noexcept { return m_interval; }
    [[nodiscard]] std::int32_t GetReload() const noexcept { return m_reload; }
    [[nodiscard]] std::int32_t GetCountdown() const noexcept { return m_countdown; }
    [[nodiscard]] bool IsCounting() const noexcept { return m_countdown > 0; }

protected:
    void SetCountdown(std::int32_t countdown) noexcept { m_countdown = countdown; }

private:
    friend class CPeriodicalService;
    CPeriodicalService* m_service;
    double m_interval = 0.0;
    std::int32_t m_reload = 0;
    std::int32_t m_countdown = kNotArmed;
};

// The console's periodical service: one tick every 10 ms, ticked by the HMI
// task's tick. The start-up builds it before the toolkit's periodicals and
// makes it current, so that they find it.
class CHMIPeriodicalService : public CPeriodicalService {
public:
    static constexpr double kTickPeriodMs = 10.0;

    using CPeriodicalService::CPeriodicalService;
    ~CHMIPeriodicalService() override;

    [[nodiscard]] double GetTickPeriod() const override { return kTickPeriodMs; }

    // The service the toolkit's periodicals join (null until start-up sets it).
    [[nodiscard]] static CHMIPeriodicalService* GetCurrent() noexcept;
    static void SetCurrent(CHMIPeriodicalService* service) noexcept;
};
