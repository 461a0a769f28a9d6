#pragma once

// A one-shot 10 s watch of the KP-9 code: when it runs out it stops and
// reports how often it had run out before (0 the first time), so that its
// owner can act once more and give up the next time.

#include "console/runtime/CHMIPeriodical.h"

#include <cstdint>

class CZKT09PrmSyncTimer : public CHMIPeriodical {
public:
    static constexpr double kIntervalMs = 10000.0;

    // Joins the service without counting down.
    explicit CZKT09PrmSyncTimer(CPeriodicalService* service) noexcept;

    // Starts (or restarts) the 10 s countdown.
    void ArmWatch() noexcept { SetPeriodAndArm(kIntervalMs); }
    void OnPeriodic(std::int32_t ticks) override;
    [[nodiscard]] std::int32_t GetExpiries() const noexcept { return m_expiries; }

protected:
    virtual void OnExpired(std::int32_t previous) = 0;

private:
    std::int32_t m_expiries = 0;
};
