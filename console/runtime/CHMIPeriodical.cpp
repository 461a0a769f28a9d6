/*
 * Attaches toolkit listeners to the current HMI service by default, gives each a 100 ms interval
 * and arms it. Restart and SetPeriodAndArm reload the countdown, while Stop removes the listener
 * from the service's list.
 */
#include "console/runtime/CHMIPeriodical.h"

CHMIPeriodical::CHMIPeriodical(bool attach) noexcept : CHMIPeriodical(CHMIPeriodicalService::GetCurrent(), attach) {}

CHMIPeriodical::CHMIPeriodical(CPeriodicalService* service, bool attach) noexcept
    : CPeriodicalListener(service, attach)
{
    SetInterval(kDefaultIntervalMs);
    Arm();
}

void CHMIPeriodical::SetPeriodAndArm(double milliseconds) noexcept
{
    SetInterval(milliseconds);
    Restart();
}

void CHMIPeriodical::Restart() noexcept
{
    // Before its service runs the countdown waits for the service's start.
    SetCountdown(GetService() != nullptr && !GetService()->IsRunning() ? kNotArmed : GetReload());
}

void CHMIPeriodical::Stop() noexcept
{
    if (GetService() != nullptr) {
        (void)GetService()->RemoveListener(this);
    }
}
