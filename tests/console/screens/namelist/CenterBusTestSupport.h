#pragma once

// Switches the console's centre-bus setting as its system parameters do.

#include "console/params/CPrmRW.h"
#include "console/params/CUICenterBus.h"

#include <gtest/gtest.h>

namespace test {

// On with the AUX that feeds the centre (0-based), or off.
inline void SetCenterBus(bool on, int aux)
{
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CUICenterBusWatcher::kAuxAddress, aux));
    ASSERT_TRUE(GetSysPrmRW().SetClamped(CUICenterBusWatcher::kUseAddress, on ? 1 : 0));
}

// The centre fed by AUX 3/4, then by AUX 7/8, then off: each applied, then
// `settle` (ticks), then `check`.
template <class Settle, class Check>
void ForEachCenterBusSetting(Settle settle, Check check)
{
    const struct {
        bool on;
        int aux;
    } settings[] = {{true, 2}, {true, 6}, {false, 2}};
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.aux);
        SetCenterBus(setting.on, setting.aux);
        settle();
        ASSERT_EQ(CUICenterBusWatcher::IsCenterBusOn(), setting.on);
        check();
    }
}

} // namespace test
