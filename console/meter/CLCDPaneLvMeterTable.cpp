/*
 * Maps each pane kind to its fixed geometry through a constant table indexed by the enum's value,
 * so the row order must match ELvMeterKind exactly. The array's size comes from kCount: an extra
 * row fails to compile, while a missing row leaves a zeroed row at the end.
 */
#include "console/meter/CLCDPaneLvMeter.h"

#include <array>
#include <cstddef>

namespace {

using K = ELvMeterKind;
using S = ELvMeterSeg;
using L = ELvMeterLaw;

// In the order of ELvMeterKind: size, segment pair, law, bar origin,
// over-mark position and rows, frame width.
constexpr std::array<SLvMeterGeometry, static_cast<std::size_t>(K::kCount)> kGeometry{{
    {11, 49, S::kVS, L::kSmall, {2, 10}, {2, 2}, 2, 0},
    {11, 49, S::kVS, L::kSmall, {2, 10}, {2, 2}, 2, 11},
    {10, 49, S::kVS, L::kSmall, {2, 10}, {2, 2}, 2, 10},
    {9, 49, S::kVS, L::kSmall, {0, 10}, {0, 2}, 2, 9},
    {11, 134, S::kVM, L::kMedium, {2, 11}, {2, 2}, 3, 11},
    {10, 134, S::kVM, L::kMedium, {2, 11}, {2, 2}, 3, 10},
    {9, 134, S::kVM, L::kMedium, {0, 11}, {0, 2}, 3, 9},
    {13, 319, S::kVL, L::kLarge, {2, 16}, {2, 2}, 4, 14},
    {11, 319, S::kVL, L::kLarge, {0, 16}, {0, 2}, 4, 12},
    {14, 319, S::kVL, L::kLarge, {0, 16}, {0, 2}, 4, 13},
    {13, 319, S::kVL_BBC, L::kLargeBBC, {2, 16}, {2, 2}, 4, 14},
    {11, 319, S::kVL_BBC, L::kLargeBBC, {0, 16}, {0, 2}, 4, 12},
    {14, 319, S::kVL_BBC, L::kLargeBBC, {0, 16}, {0, 2}, 4, 13},
    {13, 319, S::kVL_NORDIC, L::kLargeNordic, {2, 16}, {2, 2}, 4, 14},
    {11, 319, S::kVL_NORDIC, L::kLargeNordic, {0, 16}, {0, 2}, 4, 12},
    {14, 319, S::kVL_NORDIC, L::kLargeNordic, {0, 16}, {0, 2}, 4, 13},
    {12, 41, S::kGrVS, L::kSmall, {2, 2}, {0, 0}, 0, 11},
    {8, 17, S::kGrVSS, L::kTiny, {2, 2}, {0, 0}, 0, 8},
    {12, 125, S::kGrVM, L::kMedium, {2, 2}, {0, 0}, 0, 11},
}};

} // namespace

const SLvMeterGeometry& LvMeterGeometry(ELvMeterKind kind) noexcept
{
    const auto n = static_cast<std::size_t>(kind);
    // Any value at or past kCount, for example a cast-in 40, returns the kVS row at index 0
    // instead of reading past the table.
    return kGeometry[n < kGeometry.size() ? n : 0];
}
