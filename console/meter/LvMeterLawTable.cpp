/*
 * Converts a meter level to a count of lit rows for each bar law. The level, less one, is shifted
 * down by the law's shift, then interpolated linearly between break points. Level 0 lights
 * nothing.
 */
#include "console/meter/CLCDPaneLvMeter.h"

#include <array>
#include <cstddef>
#include <span>

namespace {

struct SBreak {
    int index;
    int rows;
};

struct SLaw {
    int shift;
    std::span<const SBreak> breaks;
};

// Index (level - 1 >> shift) to rows, in the order of ELvMeterLaw.
constexpr std::array<SBreak, 3> kSmall{{{0, 1}, {32, 13}, {64, 37}}};
constexpr std::array<SBreak, 3> kTiny{{{0, 1}, {16, 5}, {32, 13}}};
constexpr std::array<SBreak, 3> kMedium{{{0, 1}, {64, 41}, {128, 121}}};
constexpr std::array<SBreak, 3> kLarge{{{0, 1}, {128, 101}, {256, 301}}};
constexpr std::array<SBreak, 4> kLargeBBC{{{0, 1}, {192, 61}, {448, 301}, {512, 301}}};
constexpr std::array<SBreak, 4> kLargeNordic{{{0, 1}, {128, 51}, {448, 301}, {512, 301}}};

constexpr std::array<SLaw, 6> kLaws{{{9, kSmall}, {10, kTiny}, {8, kMedium}, {7, kLarge}, {6, kLargeBBC}, {6, kLargeNordic}}};

} // namespace

int LvMeterLevelToRows(ELvMeterLaw law, std::uint16_t level) noexcept
{
    if (level == 0) {
        return 0;
    }
    const SLaw& l = kLaws[static_cast<std::size_t>(law)];
    const int i = (level - 1) >> l.shift;
    for (std::size_t n = 1; n < l.breaks.size(); ++n) {
        const SBreak& a = l.breaks[n - 1];
        const SBreak& b = l.breaks[n];
        if (i <= b.index) {
            // Interpolation uses integer arithmetic. With kLarge, level 32768 gives i = 255 and
            // 101 + 127 × 200 / 128 = 299 rows. Past the last break, as at level 65535, the result
            // is 301.
            return a.rows + (i - a.index) * (b.rows - a.rows) / (b.index - a.index);
        }
    }
    return l.breaks.back().rows;
}
