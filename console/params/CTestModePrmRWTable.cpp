/*
 * Defines the descriptors of the test parameters and the output-patch rules of the test presets 0
 * to 6, and hands each out as a span. TestPresetSource walks a preset's rules in order, so within
 * a table the single outputs must come before the runs that would otherwise claim them.
 */
#include "console/params/CTestModePrmRW.h"

namespace {

// Every row gets index count 1, so each test parameter exists at index 0 only.
constexpr STestPrmDesc Row(std::int32_t mn, std::int32_t mx, std::int32_t def, std::int16_t type, std::int16_t count,
                           std::int16_t offset, std::int16_t stride)
{
    return STestPrmDesc{SPrmDesc{mn, mx, def, type, count}, 1, offset, stride};
}

// Parameters 38 to 60 in order. 38 and 39 hold bytes of 0 to 255 and 59, 60
// words of 0 to 65535: unsigned storage, so that the whole range reads back.
constexpr std::array<STestPrmDesc, 23> kTestDescs = {{
    Row(0, 255, 255, kPrmTypeU8, 6, 0, 1),
    Row(0, 255, 255, kPrmTypeU8, 6, 6, 1),
    Row(0, 1, 0, kPrmTypeS8, 1, 12, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 13, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 14, 0),
    Row(0, 6, 1, kPrmTypeS8, 1, 15, 0),
    Row(0, 1, 0, kPrmTypeS8, 1, 16, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 17, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 18, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 19, 0),
    Row(0, 2, 0, kPrmTypeS8, 1, 20, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 21, 0),
    Row(0, 11, 11, kPrmTypeS8, 1, 22, 0),
    Row(0, 187, 0, kPrmTypeS16, 1, 23, 0),
    Row(10, 1000, 280, kPrmTypeS16, 1, 25, 0),
    Row(-32768, 100, -32768, kPrmTypeS16, 24, 27, 2),
    Row(0, 255, 0, kPrmTypeS16, 24, 75, 2),
    Row(0, 34, 0, kPrmTypeS8, 1, 123, 0),
    Row(0, 127, 0, kPrmTypeS8, 2, 124, 2),
    Row(0, 4, 0, kPrmTypeS8, 1, 128, 0),
    Row(0, 7, 2, kPrmTypeS8, 1, 129, 0),
    Row(0, 65535, 0, kPrmTypeU16, 1, 130, 0),
    Row(0, 65535, 0, kPrmTypeU16, 1, 132, 0),
}};
// One row per parameter 38 to 60.
static_assert(kTestDescs.size() == CTestModePrmRW::kLastParam - CTestModePrmRW::kFirstParam + 1);
// The last row ends at 132 + 2 = 134 bytes, the image size.
static_assert(134 == CTestModePrmRW::kImageSize);

using Kind = STestPresetRule::Kind;

constexpr STestPresetRule Fixed(int first, int last, int source)
{
    return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), static_cast<std::int16_t>(source),
            Kind::kFixed};
}
constexpr STestPresetRule Fixed(int output, int source) { return Fixed(output, output, source); }
constexpr STestPresetRule Rule(int first, int last, int base, Kind kind)
{
    return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last), static_cast<std::int16_t>(base), kind};
}

// The output patches of the test presets 0 to 6, by output 0 to 91: the
// single outputs first, then the runs they interrupt.
constexpr STestPresetRule kPreset0[] = {Fixed(0, 91, -1)};
// Output 80 meets Fixed(80, 148) first and gets 148; output 85 reaches the run and gets 85 + 68 =
// 153; output 90 stops at Fixed(90, 66).
constexpr STestPresetRule kPreset1[] = {
    Fixed(0, 68),   Fixed(40, 108), Rule(0, 79, 68, Kind::kOffset), Fixed(90, 66), Fixed(91, 67),
    Fixed(80, 148), Fixed(88, 148), Fixed(89, 149), Rule(80, 91, 68, Kind::kOffset),
};
// Outputs 80 to 83 use base 76 and 84 to 91 base 72: output 81 gives 157 and output 85 gives 157,
// while 80, 84 and 88 are fixed to 156.
constexpr STestPresetRule kPreset2[] = {
    Fixed(0, 68),   Fixed(40, 108), Rule(0, 79, 68, Kind::kOffset), Fixed(90, 66),
    Fixed(91, 67),  Fixed(80, 156), Fixed(84, 156),                 Fixed(88, 156),
    Fixed(89, 157), Rule(80, 83, 76, Kind::kOffset),                Rule(84, 91, 72, Kind::kOffset),
};
// Two cycles of 12 from 148: output 40 restarts at 148 and output 80 gives 148 + 40 % 12 = 152;
// outputs 88 to 91 alternate 148 and 149.
constexpr STestPresetRule kPreset3[] = {
    Rule(0, 39, 148, Kind::kCycle12),
    Rule(40, 80, 148, Kind::kCycle12),
    Rule(81, 87, 68, Kind::kOffset),
    Rule(88, 91, 148, Kind::kAlternate),
};
// The negative base brings outputs 80 to 91 down: output 81 gives 81 - 12 = 69.
constexpr STestPresetRule kPreset4[] = {
    Fixed(0, 68),  Fixed(40, 68), Fixed(80, 68),                  Fixed(88, 68),
    Fixed(90, 68), Fixed(89, 69), Fixed(91, 69),                  Rule(0, 39, 68, Kind::kOffset),
    Rule(40, 79, 28, Kind::kOffset),                              Rule(80, 91, -12, Kind::kOffset),
};
// No rule covers outputs 82 to 87, so they keep their sources.
constexpr STestPresetRule kPreset5[] = {
    Fixed(0, 108),  Fixed(40, 108), Fixed(88, 108), Fixed(90, 108), Fixed(89, 109), Fixed(91, 109),
    Rule(0, 39, 108, Kind::kOffset), Rule(40, 79, 68, Kind::kOffset), Fixed(80, 66), Fixed(81, 67),
};
constexpr STestPresetRule kPreset6[] = {
    Rule(0, 89, 66, Kind::kAlternate),
    Fixed(90, 66),
    Fixed(91, 67),
};
constexpr std::array<std::span<const STestPresetRule>, 7> kPresetRules = {
    kPreset0, kPreset1, kPreset2, kPreset3, kPreset4, kPreset5, kPreset6,
};

} // namespace

// An unknown preset gets an empty span, so TestPresetSource returns kPresetKeeps for every output.
std::span<const STestPresetRule> TestPresetRules(int preset) noexcept
{
    if (preset < 0 || preset >= static_cast<int>(kPresetRules.size())) {
        return {};
    }
    return kPresetRules[static_cast<std::size_t>(preset)];
}

std::span<const STestPrmDesc> CTestModePrmRW::Descriptors() noexcept { return kTestDescs; }
