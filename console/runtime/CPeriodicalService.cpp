#include "console/runtime/CPeriodicalService.h"

#include <cmath>
#include <limits>

namespace {

CHMIPeriodicalService* g_currentHMIService = nullptr;

} // namespace

// ---- CPeriodicalService ---------------------------------------------------

CPeriodicalService::CPeriodicalService(bool keep, bool running) noexcept : m_running(running)
{
    m_listeners.Init(keep);
}

CPeriodicalService::~CPeriodicalService()
{
    // Listeners that outlive the service must not reach back into it.
    for (CPeriodicalListener* it = m_listeners.First(); it != nullptr; it = m_listeners.Next()) {
        (void)m_listeners.Remove(it);
        it->m_service = nullptr;
    }
}

// Both walks tolerate listeners that detach or destroy themselves, or others,
// from inside their callbacks.
void CPeriodicalService::ReapplyIntervals()
{
    m_listeners.ForEach([](CPeriodicalListener& it) {
        if (it.GetInterval() > 0.0) {
            it.SetInterval(it.GetInterval());
        }
    });
}

void CPeriodicalService::TickAll()
{
    m_listeners.ForEach([](CPeriodicalListener& it) { it.Tick(1); });
}

void CPeriodicalService::AddListener(CPeriodicalListener* listener, bool atHead) noexcept
{
    if (atHead) {
        m_listeners.InsertHead(listener);
    } else {
        m_listeners.Append(listener);
    }
}

bool CPeriodicalService::RemoveListener(CPeriodicalListener* listener) noexcept
{
    return m_listeners.Remove(listener);
}

// ---- CPeriodicalListener --------------------------------------------------

CPeriodicalListener::CPeriodicalListener(CPeriodicalService* service, bool attach) noexcept : m_service(service)
{
    if (attach && m_service != nullptr) {
        m_service->AddListener(this, false);
    }
}

CPeriodicalListener::~CPeriodicalListener()
{
    if (m_service != nullptr) {
        (void)m_service->RemoveListener(this);
    }
}

void CPeriodicalListener::Tick(std::int32_t ticks)
{
    if (m_countdown < 1) {
        return;
    }
    m_countdown -= ticks;
    if (m_countdown > 0) {
        return;
    }
    // Reload before the call, so the callback may stop or re-time itself.
    m_countdown = m_reload;
    OnPeriodic(ticks);
}

void CPeriodicalListener::Attach(bool atHead) noexcept
{
    if (m_service == nullptr) {
        return;
    }
    (void)m_service->RemoveListener(this);
    m_service->AddListener(this, atHead);
    SetInterval(m_interval);
}

void CPeriodicalListener::SetInterval(double milliseconds) noexcept
{
    m_interval = milliseconds;
    if (m_service == nullptr || !m_service->IsRunning()) {
        return;
    }
    const double ticks = std::trunc(milliseconds / m_service->GetTickPeriod());
    if (!(ticks >= 0.0)) {
        m_reload = 0; // negative or NaN intervals count as none
    } else if (ticks > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        m_reload = std::numeric_limits<std::int32_t>::max();
    } else {
        m_reload = static_cast<std::int32_t>(ticks);
    }
    if (m_reload == 0 && milliseconds > 0.0) {
        m_reload = 1;
    }
    if (m_countdown < 0 || m_countdown > m_reload) {
        m_countdown = m_reload;
    }
}

void CPeriodicalListener::Arm() noexcept
{
    if (m_service == nullptr || !m_service->IsRunning()) {
        m_countdown = kNotArmed;
    } else if (m_countdown == kStopped) {
        m_countdown = m_reload;
    }
}

// ---- CHMIPeriodicalService ------------------------------------------------

CHMIPeriodicalService::~CHMIPeriodicalService()
{
    if (g_currentHMIService == this) {
        g_currentHMIService = nullptr;
    }
}

CHMIPeriodicalService* CHMIPeriodicalService::GetCurrent() noexcept
{
    return g_currentHMIService;
}

void CHMIPeriodicalService::SetCurrent(CHMIPeriodicalService* service) noexcept
{
    g_currentHMIService = service;
}
