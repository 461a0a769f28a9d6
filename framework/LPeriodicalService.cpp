#include "framework/LPeriodicalService.h"

#include <atomic>
#include <cassert>
#include <limits>

namespace {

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
        const int64_t reload = static_cast<int64_t>(m_countdown) + m_tickPeriod;
        m_countdown = reload < 1 ? 1 : static_cast<int32_t>(reload);
        OnPeriodic(units);
    }
}

void LPeriodicalListener::Attach()
{
    (void)m_service.m_active.Leave(this);
    (void)m_service.m_pending.Leave(this);
    m_service.m_active.Append(this);
}

int32_t LPeriodicalListener::SetPeriod(double milliseconds)
{
    m_periodMs = milliseconds;
    if (m_service.IsConstructed()) {
        const double ticks = milliseconds / m_service.GetUnitMs();
        const double clipped = ticks > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : ticks;
        m_tickPeriod = clipped > 0.0 ? static_cast<int32_t>(clipped) : 0;
        if (milliseconds > 0.0 && m_tickPeriod < 1) {
            m_tickPeriod = 1;
        }
        if (m_countdown < 0 || m_countdown > m_tickPeriod) {
            m_countdown = m_tickPeriod;
        }
    }
    return m_countdown;
}

void LPeriodicalListener::StartCountdown()
{
    if (!m_service.IsConstructed()) {
        m_countdown = -1;
    } else if (m_countdown == 0) {
        m_countdown = m_tickPeriod;
    }
}

// --------------------------------------------------------- LPeriodicalService

LPeriodicalService::~LPeriodicalService()
{
    // Listeners that outlive the service simply stop being ticked.
    m_active.UnlinkAll();
    m_pending.UnlinkAll();
}

void LPeriodicalService::Join(LPeriodicalListener& listener)
{
    if (m_constructed) {
        m_active.Append(&listener);
    } else {
        m_pending.InsertHead(&listener);
    }
}

void LPeriodicalService::Leave(LPeriodicalListener& listener)
{
    (void)m_active.Leave(&listener);
    (void)m_pending.Leave(&listener);
}

void LPeriodicalService::TakePending()
{
    while (LPeriodicalListener* listener = m_pending.PopFront()) {
        m_active.Append(listener);
        if (listener->m_periodMs > 0.0) {
            (void)listener->SetPeriod(listener->m_periodMs);
        }
    }
}

void LPeriodicalService::TickAll(int32_t units)
{
    // The walk tolerates a listener leaving during its own tick.
    for (LPeriodicalListener* listener = m_active.First(); listener != nullptr; listener = m_active.Next()) {
        listener->Tick(units);
    }
}

void LPeriodicalService::OnTimer(LCFTimer*)
{
    TakePending();
    TickAll(1);
}

// ------------------------------------------------------ LHMIPeriodicalService

LHMIPeriodicalService::LHMIPeriodicalService(platform::Clock& clock) : m_clock(clock)
{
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
    if (elapsed == 0) {
        return;
    }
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
    assert(service != nullptr && "the millisecond periodical service is built first");
    return *service;
}

} // namespace

LHMIPeriodical::LHMIPeriodical(bool join) : LPeriodicalListener(RequireService(), join) {}

LHMIPeriodical::LHMIPeriodical(LHMIPeriodicalService& service, bool join) : LPeriodicalListener(service, join) {}
