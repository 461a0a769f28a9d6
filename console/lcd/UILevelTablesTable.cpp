// The fader-level step tables.

#include "console/lcd/UILevelTables.h"

namespace ui {

namespace data {

// -80, -70, -60 dB, then finer steps up to whole decibels from -10 dB to +10 dB.
constexpr std::array<std::int16_t, kCoarseLevelCount> kCoarseLevels = {
    kLevelMinusInfinity, -800, -700, -600, -550, -500, -460, -430, -400, -375, -350, -325,
    -300, -280, -260, -240, -220, -200, -180, -160, -140, -120, -100, -90,
    -80, -70, -60, -50, -40, -30, -20, -10, 0, 10, 20, 30,
    40, 50, 60, 70, 80, 90, 100,
};
static_assert(kCoarseLevels[32] == 0 && kCoarseLevels[42] == 100);

// Steps that shrink toward 0 dB (about 3.3 dB at -80 dB, a third of a decibel
// from -10 dB to +10 dB), then about 0.7 dB up to +20 dB.
constexpr std::array<std::int16_t, kFineLevelCount> kFineLevels = {
    kLevelMinusInfinity, -800, -767, -733, -700, -667, -633, -600, -586, -571, -557, -543,
    -529, -514, -500, -489, -478, -467, -456, -444, -433, -422, -411, -400,
    -392, -385, -377, -369, -362, -354, -346, -338, -331, -323, -315, -308,
    -300, -293, -287, -280, -273, -267, -260, -253, -247, -240, -233, -227,
    -220, -213, -207, -200, -193, -187, -180, -173, -167, -160, -153, -147,
    -140, -133, -127, -120, -113, -107, -103, -100, -97, -93, -90, -87,
    -83, -80, -77, -73, -70, -67, -63, -60, -57, -53, -50, -47,
    -43, -40, -37, -33, -30, -27, -23, -20, -17, -13, -10, -7,
    -3, 0, 3, 7, 10, 13, 17, 20, 23, 27, 30, 33,
    37, 40, 43, 47, 50, 53, 57, 60, 63, 67, 70, 73,
    77, 80, 83, 87, 90, 93, 97, 100, 103, 107, 113, 120,
    127, 134, 140, 147, 154, 160, 167, 173, 180, 187, 193, 200,
};
static_assert(kFineLevels[1] == -800 && kFineLevels[2] == -767 && kFineLevels[3] == -733);
static_assert(kFineLevels[8] == -586 && kFineLevels[36] == -300 && kFineLevels[64] == -113);
static_assert(kFineLevels[67] == -100 && kFineLevels[97] == 0 && kFineLevels[127] == 100);
static_assert(kFineLevels[50] == -207 && kFineLevels[62] == -127 && kFineLevels[143] == 200);

} // namespace data

std::span<const std::int16_t, kCoarseLevelCount> CoarseLevelTable() noexcept
{
    return data::kCoarseLevels;
}

std::span<const std::int16_t, kFineLevelCount> FineLevelTable() noexcept
{
    return data::kFineLevels;
}

std::span<const std::int16_t, kLevel7Count> Level7Table() noexcept
{
    return FineLevelTable().first<kLevel7Count>();
}

} // namespace ui
