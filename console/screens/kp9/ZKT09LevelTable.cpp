// The KP-9 group-level table: the console's 128 fader levels, then 16
// steps of about 0.7 dB up to +20 dB.

#include "console/screens/kp9/ZKT09Kit.h"

#include "console/lcd/UILevelTables.h"

#include <algorithm>
#include <array>

namespace {

// The array's size is whatever the KP-9 table has left after the console's levels, so the two
// copies in Levels fill it end to end; more initialisers than that size would not compile.
constexpr std::array<std::int16_t, kp9::kLevelSteps - ui::kLevel7Count> kAbove10dB = {
    103, 107, 113, 120, 127, 133, 140, 147, 153, 160, 167, 173, 180, 187, 193, 200,
};

const std::array<std::int16_t, kp9::kLevelSteps>& Levels()
{
    // Built once, on first use. The console's levels go in first, and this file's entries follow
    // from the point where that copy stopped.
    static const std::array<std::int16_t, kp9::kLevelSteps> levels = [] {
        std::array<std::int16_t, kp9::kLevelSteps> table{};
        const auto console = ui::Level7Table();
        const auto rest = std::copy(console.begin(), console.end(), table.begin());
        std::copy(kAbove10dB.begin(), kAbove10dB.end(), rest);
        return table;
    }();
    return levels;
}

} // namespace

std::span<const std::int16_t, kp9::kLevelSteps> ZKT09LevelTable() noexcept { return Levels(); }

CUIValueStepperLevelTbl& ZKT09LevelStepper() noexcept
{
    // One stepper serves the whole run and covers every index of the table, from 0 to kLevelSteps
    // - 1.
    static CUIValueStepperLevelTbl stepper{Levels(), true, 0, static_cast<std::int32_t>(kp9::kLevelSteps) - 1};
    return stepper;
}
