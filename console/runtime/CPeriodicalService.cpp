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
        it->m_linked = false;
        it->m_armed = false;
        it->m_armedPrev = nullptr;
        it->m_armedNext = nullptr;
    }
    m_armedHead = nullptr;
    m_armedTail = nullptr;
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

// The walk visits what a walk of the whole list would have found armed: a
// listener armed during the walk is visited when it comes after the one
// being ticked (one appended while the last one is ticked is not: that
// walk had already ended), one stopped or gone before its turn is not.
void CPeriodicalService::TickAll()
{
    SArmedWalk walk{0, nullptr, m_walks, false};
    m_walks = &walk;
    for (CPeriodicalListener* it = m_armedHead; it != nullptr; it = walk.next) {
        walk.currentOrder = it->m_order;
        walk.currentIsLast = it == m_listeners.Tail();
        walk.next = it->m_armedNext;
        it->Tick(1);
    }
    m_walks = walk.outer;
}

void CPeriodicalService::AddListener(CPeriodicalListener* listener, bool atHead) noexcept
{
    if (atHead) {
        m_listeners.InsertHead(listener);
        listener->m_order = m_nextHeadOrder--;
    } else {
        m_listeners.Append(listener);
        listener->m_order = m_nextTailOrder++;
    }
    listener->m_linked = true;
    listener->UpdateArmed();
}

bool CPeriodicalService::RemoveListener(CPeriodicalListener* listener) noexcept
{
    const bool found = m_listeners.Remove(listener);
    if (found) {
        listener->m_linked = false;
        listener->UpdateArmed();
    }
    return found;
}

int CPeriodicalService::CountArmed() const noexcept
{
    int n = 0;
    for (const CPeriodicalListener* it = m_armedHead; it != nullptr; it = it->m_armedNext) {
        ++n;
    }
    return n;
}

// Listeners are mostly armed in the order they joined, so the place is
// searched from the tail.
void CPeriodicalService::LinkArmed(CPeriodicalListener& listener) noexcept
{
    CPeriodicalListener* before = m_armedTail;
    while (before != nullptr && before->m_order > listener.m_order) {
        before = before->m_armedPrev;
    }
    CPeriodicalListener* after = before != nullptr ? before->m_armedNext : m_armedHead;
    listener.m_armedPrev = before;
    listener.m_armedNext = after;
    (before != nullptr ? before->m_armedNext : m_armedHead) = &listener;
    (after != nullptr ? after->m_armedPrev : m_armedTail) = &listener;
    listener.m_armed = true;
    // A walk not yet past the new place visits it next.
    for (SArmedWalk* walk = m_walks; walk != nullptr; walk = walk->outer) {
        if (walk->currentIsLast || listener.m_order <= walk->currentOrder) {
            continue;
        }
        if (walk->next == nullptr || listener.m_order < walk->next->m_order) {
            walk->next = &listener;
        }
    }
}

void CPeriodicalService::UnlinkArmed(CPeriodicalListener& listener) noexcept
{
    for (SArmedWalk* walk = m_walks; walk != nullptr; walk = walk->outer) {
        if (walk->next == &listener) {
            walk->next = listener.m_armedNext;
        }
    }
    (listener.m_armedPrev != nullptr ? listener.m_armedPrev->m_armedNext : m_armedHead) = listener.m_armedNext;
    (listener.m_armedNext != nullptr ? listener.m_armedNext->m_armedPrev : m_armedTail) = listener.m_armedPrev;
    listener.m_armedPrev = nullptr;
    listener.m_armedNext = nullptr;
    listener.m_armed = false;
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
    SetCountdown(m_reload);
    OnPeriodic(ticks);
}

void CPeriodicalListener::SetCountdown(std::int32_t countdown) noexcept
{
    m_countdown = countdown;
    UpdateArmed();
}

void CPeriodicalListener::UpdateArmed() noexcept
{
    const bool armed = m_service != nullptr && m_linked && m_countdown > 0;
    if (armed == m_armed) {
        return;
    }
    if (armed) {
        m_service->LinkArmed(*this);
    } else {
        m_service->UnlinkArmed(*this);
    }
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
        SetCountdown(m_reload);
    }
}

void CPeriodicalListener::Arm() noexcept
{
    if (m_service == nullptr || !m_service->IsRunning()) {
        SetCountdown(kNotArmed);
    } else if (m_countdown == kStopped) {
        SetCountdown(m_reload);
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
