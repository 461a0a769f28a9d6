/*
 * Holds the fixed knob-offset tables of the large and small dials and hands them out as read-only
 * spans. Each table is read as one (x, y) pair of signed bytes per knob step.
 */
#include "console/lcd/CLCDPaneDial.h"

#include <array>

namespace {

// Knob offsets (x, y) for steps 0 to 23, one offset per group of four steps.
constexpr std::array<std::int8_t, 48> kLargeDialPositions{
    3, 14, 3, 14, 3, 14, 3, 14,   // 0-3
    1, 9, 1, 9, 1, 9, 1, 9,       // 4-7
    2, 1, 2, 1, 2, 1, 2, 1,       // 8-11
    12, 1, 12, 1, 12, 1, 12, 1,   // 12-15
    14, 6, 14, 6, 14, 6, 14, 6,   // 16-19
    13, 14, 13, 14, 13, 14, 13, 14, // 20-23
};
// Ties the table length to the step count, so changing kSteps without resizing the table fails to
// compile.
static_assert(kLargeDialPositions.size() == 2 * CLCDPaneDialS::kSteps);

constexpr std::array<std::int8_t, 48> kSmallDialPositions{
    2, 8, 2, 8, 2, 8, 2, 8, // 0-3
    1, 5, 1, 5, 1, 5, 1, 5, // 4-7
    2, 1, 2, 1, 2, 1, 2, 1, // 8-11
    7, 1, 7, 1, 7, 1, 7, 1, // 12-15
    8, 4, 8, 4, 8, 4, 8, 4, // 16-19
    7, 8, 7, 8, 7, 8, 7, 8, // 20-23
};
static_assert(kSmallDialPositions.size() == 2 * CLCDPaneDialSS::kSteps);

} // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const std::int8_t> LargeDialPositions() noexcept
{
    return kLargeDialPositions;
}

std::span<const std::int8_t> SmallDialPositions() noexcept
{
    return kSmallDialPositions;
}
