#pragma once

// A periodical service drives a list of listeners from a fixed tick. Each
// listener's interval in milliseconds becomes a whole number of ticks (its
// reload); its countdown runs down by the ticks it gets and, when it runs
// out, is reloaded and the listener called back. Only listeners whose
// countdown runs (armed ones) are visited by a tick: they sit in a second
// list, kept in the order of the first, which a listener joins and leaves
// as its countdown starts and stops, so a stopped listener costs a tick
// nothing.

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
    // Tick(1) to every armed listener in list order.
    virtual void TickAll();
    // Milliseconds per tick.
    [[nodiscard]] virtual double GetTickPeriod() const = 0;

    void AddListener(CPeriodicalListener* listener, bool atHead) noexcept;
    bool RemoveListener(CPeriodicalListener* listener) noexcept;
    [[nodiscard]] bool IsRunning() const noexcept { return m_running; }
    void SetRunning(bool running) noexcept { m_running = running; }
    [[nodiscard]] CObjAnchor<CPeriodicalListener>& GetListeners() noexcept { return m_listeners; }
    // The listeners a tick visits.
    [[nodiscard]] int CountArmed() const noexcept;

private:
    friend class CPeriodicalListener;
    // A tick's walk of the armed list; walks may nest.
    struct SArmedWalk {
        std::int64_t currentOrder;
        CPeriodicalListener* next;
        SArmedWalk* outer;
        bool currentIsLast; // the visited listener was the last of the list
    };

    void LinkArmed(CPeriodicalListener& listener) noexcept;
    void UnlinkArmed(CPeriodicalListener& listener) noexcept;

    CObjAnchor<CPeriodicalListener> m_listeners;
    // The armed listeners, doubly linked, in ascending order keys: a key
    // follows the listener's place in m_listeners (appending takes a key
    // above every other, inserting at the head one below).
    CPeriodicalListener* m_armedHead = nullptr;
    CPeriodicalListener* m_armedTail = nullptr;
    SArmedWalk* m_walks = nullptr;
    std::int64_t m_nextTailOrder = 0;
    std::int64_t m_nextHeadOrder = -1;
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
    void Stop() noexcept { SetCountdown(kStopped); }

    [[nodiscard]] CPeriodicalService* GetService() const noexcept { return m_service; }
    [[nodiscard]] double GetInterval() const noexcept { return m_interval; }
    [[nodiscard]] std::int32_t GetReload() const noexcept { return m_reload; }
    [[nodiscard]] std::int32_t GetCountdown() const noexcept { return m_countdown; }
    [[nodiscard]] bool IsCounting() const noexcept { return m_countdown > 0; }
    // In its service's list with its countdown running: the ticks visit it.
    [[nodiscard]] bool IsArmed() const noexcept { return m_armed; }

protected:
    void SetCountdown(std::int32_t countdown) noexcept;

private:
    friend class CPeriodicalService;
    // Joins or leaves the service's armed list as the countdown and the
    // membership say.
    void UpdateArmed() noexcept;

    CPeriodicalService* m_service;
    double m_interval = 0.0;
    std::int32_t m_reload = 0;
    std::int32_t m_countdown = kNotArmed;
    bool m_linked = false;
    bool m_armed = false;
    std::int64_t m_order = 0;
    CPeriodicalListener* m_armedPrev = nullptr;
    CPeriodicalListener* m_armedNext = nullptr;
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
