#pragma once

// The base of every periodically called toolkit object: a listener of the
// HMI periodical service with a default interval of 100 ms.

#include "console/runtime/CPeriodicalService.h"

class CHMIPeriodical : public CPeriodicalListener {
public:
    static constexpr double kDefaultIntervalMs = 100.0;

    // Joins the current HMI periodical service when attach is set, takes
    // the default interval and arms itself (a service that is not running
    // yet leaves it waiting for ReapplyIntervals).
    explicit CHMIPeriodical(bool attach = true) noexcept;
    CHMIPeriodical(CPeriodicalService* service, bool attach) noexcept;
    ~CHMIPeriodical() override = default;

    // SetInterval, then restarts the countdown even when it is running.
    void SetPeriodAndArm(double milliseconds) noexcept;
    // Restarts the countdown from the reload.
    void Restart() noexcept;
    // Leaves the service's list; ticked no more until Attach.
    void Stop() noexcept;
    // Zeroes the countdown but stays in the list.
    void Halt() noexcept { CPeriodicalListener::Stop(); }
};
