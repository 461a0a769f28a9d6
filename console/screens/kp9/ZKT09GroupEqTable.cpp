// The group EQ frequencies, in index order.

#include "console/screens/kp9/ZKT09GroupEq.h"

#include <array>

namespace {

constexpr std::array<short, 149> kFreqs{
    // 0-19: the indexes themselves, below the dial's range.
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    // 20-140: the dial's steps.
    20, 21, 22, 24, 25, 27, 28, 30, 32, 33, 36, 38,
    40, 42, 45, 47, 50, 53, 56, 60, 63, 67, 71, 75,
    80, 84, 90, 94, 100, 106, 112, 120, 125, 133, 140, 150,
    160, 170, 180, 190, 200, 210, 224, 237, 250, 266, 280, 300,
    315, 335, 355, 376, 400, 422, 450, 473, 500, 530, 560, 600,
    630, 670, 710, 750, 800, 840, 900, 944, 1000, 1060, 1120, 1200,
    1250, 1330, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2240, 2370,
    2500, 2660, 2800, 3000, 3150, 3350, 3550, 3760, 4000, 4220, 4500, 4730,
    5000, 5300, 5600, 6000, 6300, 6700, 7100, 7500, 8000, 8400, 9000, 9440,
    10000, 10600, 11200, 12000, 12500, 13300, 14000, 15000, 16000, 17000, 18000, 19000,
    20000,
    // 141-148: above the dial's range, continuing the same steps.
    21200, 22400, 23700, 25000, 26600, 28000, 30000, 31500,
};
static_assert(kFreqs[kp9_eq::kFirstIndex] == 20 && kFreqs[kp9_eq::kLastIndex] == 20000);

} // namespace

std::span<const short> ZKT09EqFreqTable() noexcept { return kFreqs; }
