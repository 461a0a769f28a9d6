/*
 * Holds the row patterns, the run lists and the size of each segment image pair, and hands them
 * out by reference through the seg_img functions. A compile-time check sums each run list and
 * stops the build when the sum does not equal the pair's height. That lets the image builder rely
 * on filling exactly height rows.
 */
#include "console/meter/CLevelMeterSegImg.h"

#include <array>

namespace {

// The row patterns.
constexpr SSegRowPattern kDark{0x3021, 0x3021, 0x3021};
constexpr SSegRowPattern kDarkYellow{0x3141, 0x3141, 0x3141};
constexpr SSegRowPattern kDarkGreen{0x0102, 0x0102, 0x0102};
constexpr SSegRowPattern kRed{0xE0E7, 0xE0E7, 0xE0E7};
// From here most patterns use different words for the first, middle and last columns, unlike the
// uniform patterns above.
constexpr SSegRowPattern kYellow{0xFF0B, 0xFE85, 0xCD24};
constexpr SSegRowPattern kGreen{0x352C, 0x04C8, 0x03C6};
constexpr SSegRowPattern kGreenBottom{0x03C6, 0x03C6, 0x03C6};
constexpr SSegRowPattern kReductionTop{0xEBB0, 0xEACB, 0xE0E7};
constexpr SSegRowPattern kReduction{0xEACB, 0xE0E7, 0xC8A6};
constexpr SSegRowPattern kReductionBottom{0xC8A6, 0x9884, 0x9884};
constexpr SSegRowPattern kSmallReductionTop{0xEBB0, 0xEAAD, 0xE989};
constexpr SSegRowPattern kSmallReductionMiddle{0xE989, 0xE0E7, 0xC8A6};
constexpr SSegRowPattern kSmallReductionBottom{0xC8A6, 0x9884, 0x9884};

constexpr std::array<SSegRun, 3> kUpperVS{{{1, kDark}, {18, kDarkYellow}, {18, kDarkGreen}}};
// In the five V pairs, each lower list's green run is one row shorter than the upper list's
// dark-green run, and that spare row goes to kGreenBottom. Here that is 1 + 18 + 17 + 1 = 37,
// against 1 + 18 + 18 for the upper list.
constexpr std::array<SSegRun, 4> kLowerVS{{{1, kRed}, {18, kYellow}, {17, kGreen}, {1, kGreenBottom}}};
constexpr std::array<SSegRun, 3> kUpperVM{{{1, kDark}, {60, kDarkYellow}, {60, kDarkGreen}}};
constexpr std::array<SSegRun, 4> kLowerVM{{{1, kRed}, {60, kYellow}, {59, kGreen}, {1, kGreenBottom}}};
constexpr std::array<SSegRun, 3> kUpperVL{{{1, kDark}, {150, kDarkYellow}, {150, kDarkGreen}}};
constexpr std::array<SSegRun, 4> kLowerVL{{{1, kRed}, {150, kYellow}, {149, kGreen}, {1, kGreenBottom}}};
constexpr std::array<SSegRun, 3> kUpperBBC{{{41, kDark}, {80, kDarkYellow}, {180, kDarkGreen}}};
constexpr std::array<SSegRun, 4> kLowerBBC{{{41, kRed}, {80, kYellow}, {179, kGreen}, {1, kGreenBottom}}};
constexpr std::array<SSegRun, 3> kUpperNordic{{{51, kDark}, {50, kDarkYellow}, {200, kDarkGreen}}};
constexpr std::array<SSegRun, 4> kLowerNordic{{{51, kRed}, {50, kYellow}, {199, kGreen}, {1, kGreenBottom}}};
constexpr std::array<SSegRun, 3> kUpperGrVS{{{1, kReductionTop}, {35, kReduction}, {1, kReductionBottom}}};
// A gain-reduction pair's lower image is a single dark run of the full height.
constexpr std::array<SSegRun, 1> kLowerGrVS{{{37, kDark}}};
constexpr std::array<SSegRun, 3> kUpperGrVM{{{1, kReductionTop}, {119, kReduction}, {1, kReductionBottom}}};
constexpr std::array<SSegRun, 1> kLowerGrVM{{{121, kDark}}};
constexpr std::array<SSegRun, 3> kUpperGrVSS{
    {{1, kSmallReductionTop}, {11, kSmallReductionMiddle}, {1, kSmallReductionBottom}}};
constexpr std::array<SSegRun, 1> kLowerGrVSS{{{13, kDark}}};

// Fields are width, height, upper runs and lower runs. The width must fit the low byte of the
// image header, which the uint8_t field keeps.
constexpr SSegPairDesc kVS{7, 37, kUpperVS, kLowerVS};
constexpr SSegPairDesc kVM{7, 121, kUpperVM, kLowerVM};
constexpr SSegPairDesc kVL{11, 301, kUpperVL, kLowerVL};
constexpr SSegPairDesc kVL_BBC{11, 301, kUpperBBC, kLowerBBC};
constexpr SSegPairDesc kVL_NORDIC{11, 301, kUpperNordic, kLowerNordic};
constexpr SSegPairDesc kGrVS{7, 37, kUpperGrVS, kLowerGrVS};
constexpr SSegPairDesc kGrVM{7, 121, kUpperGrVM, kLowerGrVM};
constexpr SSegPairDesc kGrVSS{4, 13, kUpperGrVSS, kLowerGrVSS};

// Every image of a pair has exactly the pair's height.
constexpr int RowsOf(std::span<const SSegRun> runs)
{
    int rows = 0;
    for (const SSegRun& run : runs) rows += run.count;
    return rows;
}
constexpr bool Fits(const SSegPairDesc& pair) { return RowsOf(pair.upper) == pair.height && RowsOf(pair.lower) == pair.height; }
// Changing one run count without adjusting another run or the height stops the build here. For
// example, the BBC upper list must stay 41 + 80 + 180 = 301.
static_assert(Fits(kVS) && Fits(kVM) && Fits(kVL) && Fits(kVL_BBC) && Fits(kVL_NORDIC));
static_assert(Fits(kGrVS) && Fits(kGrVM) && Fits(kGrVSS));

} // namespace

namespace seg_img {
// The descriptions, and the arrays their spans point into, have static storage, so these
// references stay valid for the whole run of the program.
const SSegPairDesc& SpecVS() noexcept { return kVS; }
const SSegPairDesc& SpecVM() noexcept { return kVM; }
const SSegPairDesc& SpecVL() noexcept { return kVL; }
const SSegPairDesc& SpecVL_BBC() noexcept { return kVL_BBC; }
const SSegPairDesc& SpecVL_NORDIC() noexcept { return kVL_NORDIC; }
const SSegPairDesc& SpecGrVS() noexcept { return kGrVS; }
const SSegPairDesc& SpecGrVM() noexcept { return kGrVM; }
const SSegPairDesc& SpecGrVSS() noexcept { return kGrVSS; }
} // namespace seg_img
