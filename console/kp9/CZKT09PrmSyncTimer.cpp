/*
 * Runs a 10 s countdown that halts on each expiry and then reports the earlier expiry count.
 */
#include "console/kp9/CZKT09PrmSyncTimer.h"

CZKT09PrmSyncTimer::CZKT09PrmSyncTimer(CPeriodicalService* service) noexcept : CHMIPeriodical(service, true)
{
    SetInterval(kIntervalMs);
    Halt();
}

void CZKT09PrmSyncTimer::OnPeriodic(std::int32_t /*ticks*/)
{
    Halt();
    OnExpired(m_expiries++);
}
