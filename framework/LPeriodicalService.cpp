/*
 * Ticks listeners by elapsed time units. Each listener sits in the service's pending list or its
 * active list, and those whose countdown runs are also linked into an armed list sorted by append
 * order. Each timer call first moves the pending listeners over, then walks only the armed list
 * and calls Tick on each listener. The millisecond service measures its units on a clock and
 * publishes itself through a global pointer.
 */
#include "framework/LPeriodicalService.h"

#include <atomic>
#include <cassert>
#include <limits>

namespace {

// The millisecond service's constructor sets this, and its destructor clears it only while it
// still points at that service.
constinit std::atomic<LHMIPeriodicalService*> g_hmiPeriodicalService{nullptr};

} // namespace

uint32_t MillisecondClock()
{
    return platform::SystemClock().NowMs();
}

// -------------------------------------------------------- LPeriodicalListener

LPeriodicalListener::LPeriodicalListener(LPeriodicalService& service, bool join) : m_service(service)
{
    if (join) {
        m_service.Join(*this);
    }
}

LPeriodicalListener::~LPeriodicalListener()
{
    m_service.Leave(*this);
}

void LPeriodicalListener::Tick(int32_t units)
{
    if (m_countdown <= 0) {
        return;
    }
    m_countdown -= units;
    if (m_countdown <= 0) {
        // For example, with period 10 and countdown 3, a tick of 5 units leaves -2 and reloads 8.
        // A tick of 25 leaves -22, and the reload clamps to 1. OnPeriodic is called once either
        // way, and the 64-bit sum cannot overflow.
        const int64_t reload = static_cast<int64_t>(m_countdown) + m_tickPeriod;
        m_countdown = reload < 1 ? 1 : static_cast<int32_t>(reload);
        // The reload is written before OnPeriodic, so the call can still stop or reset the
        // countdown. Since the countdown stays at least 1, the armed list needs no update here.
        OnPeriodic(units);
    }
}

void LPeriodicalListener::SetCountdown(int32_t countdown) noexcept
{
    m_countdown = countdown;
    UpdateArmed();
}

void LPeriodicalListener::UpdateArmed() noexcept
{
    const bool armed = m_active && m_countdown > 0;
    if (armed == m_armed) {
        return;
    }
    if (armed) {
        m_service.LinkArmed(*this);
    } else {
        m_service.UnlinkArmed(*this);
    }
}

void LPeriodicalListener::Attach()
{
    // Leaving first lets an attached listener call Attach again: it moves to the end with a new,
    // higher order instead of being linked twice.
    m_service.Leave(*this);
    m_service.AppendActive(*this);
}

int32_t LPeriodicalListener::SetPeriod(double milliseconds)
{
    m_periodMs = milliseconds;
    // Before construction GetUnitMs cannot be asked, so only the milliseconds are kept, and
    // TakePending applies them later.
    if (m_service.IsConstructed()) {
        const double ticks = milliseconds / m_service.GetUnitMs();
        const double clipped = ticks > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : ticks;
        m_tickPeriod = clipped > 0.0 ? static_cast<int32_t>(clipped) : 0;
        // With 1 ms units, 2.7 ms gives 2 ticks and 0.4 ms gives 1, while zero or negative periods
        // give 0.
        if (milliseconds > 0.0 && m_tickPeriod < 1) {
            m_tickPeriod = 1;
        }
        // A pending start (-1), or a countdown longer than the new period, restarts at the period.
        // A stopped countdown (0) stays stopped.
        if (m_countdown < 0 || m_countdown > m_tickPeriod) {
            SetCountdown(m_tickPeriod);
        }
    }
    return m_countdown;
}

void LPeriodicalListener::StartCountdown()
{
    if (!m_service.IsConstructed()) {
        SetCountdown(-1);
    } else if (m_countdown == 0) {
        SetCountdown(m_tickPeriod);
    }
}

// --------------------------------------------------------- LPeriodicalService

LPeriodicalService::~LPeriodicalService()
{
    // Listeners that outlive the service simply stop being ticked.
    while (m_armedFirst != nullptr) {
        UnlinkArmed(*m_armedFirst);
    }
    for (LPeriodicalListener* listener = m_active.Top(); listener != nullptr; listener = listener->LinkedNext()) {
        listener->m_active = false;
    }
    m_active.UnlinkAll();
    m_pending.UnlinkAll();
}

void LPeriodicalService::Join(LPeriodicalListener& listener)
{
    if (m_constructed) {
        AppendActive(listener);
    } else {
        m_pending.InsertHead(&listener);
    }
}

void LPeriodicalService::Leave(LPeriodicalListener& listener)
{
    if (m_active.Leave(&listener)) {
        listener.m_active = false;
        listener.UpdateArmed();
    }
    (void)m_pending.Leave(&listener);
}

void LPeriodicalService::AppendActive(LPeriodicalListener& listener)
{
    m_active.Append(&listener);
    listener.m_active = true;
    // The order rises with every append and is the key that keeps the armed list in active-list
    // order.
    listener.m_order = m_nextOrder++;
    listener.UpdateArmed();
}

void LPeriodicalService::TakePending()
{
    while (LPeriodicalListener* listener = m_pending.PopFront()) {
        AppendActive(*listener);
        // The period is applied again now that the unit is known, which also turns a pending -1
        // countdown into the tick period. Listeners without a period keep their countdown.
        if (listener->m_periodMs > 0.0) {
            (void)listener->SetPeriod(listener->m_periodMs);
        }
    }
}

int LPeriodicalService::ArmedCount() const noexcept
{
    int n = 0;
    for (const LPeriodicalListener* it = m_armedFirst; it != nullptr; it = it->m_armedNext) {
        ++n;
    }
    return n;
}

// Mostly the listener armed is the last one appended: its place is sought
// from the end.
void LPeriodicalService::LinkArmed(LPeriodicalListener& listener) noexcept
{
    LPeriodicalListener* previous = m_armedLast;
    // For example, with orders 1, 3 and 7 armed, arming order 5 steps back past 7 and is linked
    // after 3.
    while (previous != nullptr && previous->m_order > listener.m_order) {
        previous = previous->m_armedPrev;
    }
    LPeriodicalListener* next = previous != nullptr ? previous->m_armedNext : m_armedFirst;
    listener.m_armedPrev = previous;
    listener.m_armedNext = next;
    (previous != nullptr ? previous->m_armedNext : m_armedFirst) = &listener;
    (next != nullptr ? next->m_armedPrev : m_armedLast) = &listener;
    listener.m_armed = true;
    // A listener armed behind the one being ticked is ticked in this walk.
    if (m_walking && !m_walkAtEnd && listener.m_order > m_walkOrder
        && (m_walkNext == nullptr || listener.m_order < m_walkNext->m_order)) {
        // Suppose the walk is at order 3, with 7 next, and 3 is not the active list's last. Arming
        // order 5 makes 5 the next; arming order 2, already passed, waits for the next tick.
        m_walkNext = &listener;
    }
}

void LPeriodicalService::UnlinkArmed(LPeriodicalListener& listener) noexcept
{
    if (m_walkNext == &listener) {
        // Moving the walk past the listener lets a listener disarm itself or another during a tick
        // without the walk following an unlinked pointer.
        m_walkNext = listener.m_armedNext;
    }
    (listener.m_armedPrev != nullptr ? listener.m_armedPrev->m_armedNext : m_armedFirst) = listener.m_armedNext;
    (listener.m_armedNext != nullptr ? listener.m_armedNext->m_armedPrev : m_armedLast) = listener.m_armedPrev;
    listener.m_armedPrev = nullptr;
    listener.m_armedNext = nullptr;
    listener.m_armed = false;
}

void LPeriodicalService::TickAll(int32_t units)
{
    // The walk tolerates a listener leaving during its own tick.
    m_walking = true;
    for (LPeriodicalListener* listener = m_armedFirst; listener != nullptr; listener = m_walkNext) {
        m_walkOrder = listener->m_order;
        m_walkAtEnd = listener == m_active.End();
        // This is taken before the tick, and UnlinkArmed and LinkArmed keep it right whatever Tick
        // does to the list.
        m_walkNext = listener->m_armedNext;
        listener->Tick(units);
    }
    m_walking = false;
    m_walkNext = nullptr;
}

void LPeriodicalService::OnTimer(LCFTimer*)
{
    TakePending();
    TickAll(1);
}

// ------------------------------------------------------ LHMIPeriodicalService

LHMIPeriodicalService::LHMIPeriodicalService(platform::Clock& clock) : m_clock(clock)
{
    // This is marked in the constructor body, once the unit override answers, so SetPeriod can
    // derive tick counts.
    MarkConstructed();
    g_hmiPeriodicalService.store(this);
}

LHMIPeriodicalService::~LHMIPeriodicalService()
{
    LHMIPeriodicalService* self = this;
    g_hmiPeriodicalService.compare_exchange_strong(self, nullptr);
}

void LHMIPeriodicalService::OnTimer(LCFTimer*)
{
    // This runs before the early returns, so pending listeners move over even on the first tick.
    TakePending();
    const uint32_t now = m_clock.NowMs();
    if (!m_hasPrevious) {
        // The first tick has nothing to measure from.
        m_previous = now;
        m_hasPrevious = true;
        return;
    }
    // Unsigned difference: correct across the 32-bit wrap.
    const uint32_t elapsed = now - m_previous;
    m_previous = now;
    // For example, previous 4294967290 and now 6 give an elapsed 12. Two calls in the same
    // millisecond give 0 and tick nothing.
    if (elapsed == 0) {
        return;
    }
    // The clip keeps the cast to int32_t from turning a long gap negative.
    const uint32_t maxUnits = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    TickAll(static_cast<int32_t>(elapsed > maxUnits ? maxUnits : elapsed));
}

LHMIPeriodicalService* LHMIPeriodicalService::Get() noexcept
{
    return g_hmiPeriodicalService.load();
}

// ------------------------------------------------------------- LHMIPeriodical

namespace {

LHMIPeriodicalService& RequireService()
{
    LHMIPeriodicalService* service = LHMIPeriodicalService::Get();
    // Listeners built without a service take it from here, so the millisecond service must exist
    // before them.
    assert(service != nullptr && "the millisecond periodical service is built first");
    return *service;
}

} // namespace

LHMIPeriodical::LHMIPeriodical(bool join) : LPeriodicalListener(RequireService(), join) {}

LHMIPeriodical::LHMIPeriodical(LHMIPeriodicalService& service, bool join) : LPeriodicalListener(service, join) {}
