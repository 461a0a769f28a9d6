// Value tables of the effect parameters.

#include "console/params/FxValueTables.h"

namespace fx {

namespace data {

// 0 to 22 one by one, then 40 steps a decade.
constexpr std::array<std::int16_t, kFrequencyStepCount> kFrequencySteps = {
    0,     1,     2,     3,     4,     5,     6,     7,     8,     9,     10,    11,    12,    13,    14,
    15,    16,    17,    18,    19,    20,    21,    22,    24,    25,    27,    28,    30,    32,    33,
    36,    38,    40,    42,    45,    47,    50,    53,    56,    60,    63,    67,    71,    75,    80,
    84,    90,    94,    100,   106,   112,   120,   125,   133,   140,   150,   160,   170,   180,   190,
    200,   210,   224,   237,   250,   266,   280,   300,   315,   335,   355,   376,   400,   422,   450,
    473,   500,   530,   560,   600,   630,   670,   710,   750,   800,   840,   900,   944,   1000,  1060,
    1120,  1200,  1250,  1330,  1400,  1500,  1600,  1700,  1800,  1900,  2000,  2100,  2240,  2370,  2500,
    2660,  2800,  3000,  3150,  3350,  3550,  3760,  4000,  4220,  4500,  4730,  5000,  5300,  5600,  6000,
    6300,  6700,  7100,  7500,  8000,  8400,  9000,  9440,  10000, 10600, 11200, 12000, 12500, 13300, 14000,
    15000, 16000, 17000, 18000, 19000, 20000, 21000, 22400, 23700, 25000, 26600, 28000, 30000, 31500,
};
// Landmarks of the 40-steps-a-decade part: index 48 holds 100 and index 88 holds 1000, 40 entries
// apart.
static_assert(kFrequencySteps[30] == 36 && kFrequencySteps[48] == 100 && kFrequencySteps[88] == 1000);
// Index 140 (20000) is the last entry FxFrequencyTable exposes (kFxFrequencyCount 141), and 148 is
// the last entry overall.
static_assert(kFrequencySteps[128] == 10000 && kFrequencySteps[140] == 20000 && kFrequencySteps[148] == 31500);

// Index 0 holds the minus-infinity value, -32768. The steps are coarse at the low end and 2 to 4
// tenths of a dB near 0 dB.
constexpr std::array<std::int16_t, kFxLevelCount> kFxLevels = {
    kFxLevelMinusInfinity,
    -800, -680, -600, -560, -530, -500, -480, -460, -440, -420, -400, -380, -360, -345, -330, -320, -310, -300,
    -290, -280, -272, -264, -256, -248, -240, -236, -232, -228, -224, -220, -216, -212, -208, -204, -200, -196,
    -192, -188, -184, -180, -176, -172, -168, -164, -160, -156, -152, -148, -144, -140, -136, -132, -128, -124,
    -120, -116, -113, -110, -106, -103, -100, -98,  -95,  -93,  -90,  -88,  -86,  -84,  -82,  -80,  -76,  -73,
    -70,  -66,  -63,  -60,  -58,  -55,  -53,  -50,  -48,  -46,  -44,  -42,  -40,  -36,  -33,  -30,  -26,  -23,
    -20,  -18,  -15,  -13,  -10,  -8,   -6,   -4,   -2,   0,    2,    4,    6,    8,    10,   13,   15,   18,
    20,   23,   25,   28,   30,   33,   35,   38,   40,   42,   44,   46,   48,   50,   52,   54,   56,   58,
    60,
};
// Index 100 is 0 dB, so index 99 is one step below it and index 127 is the top.
static_assert(kFxLevels[100] == 0 && kFxLevels[99] == -2 && kFxLevels[127] == 60);

// Reverse times -0.9 .. -0.1 s, then 0.1 .. 10.0 s in 0.1 s, then 11 .. 99 s.
constexpr std::array<std::int16_t, 198> RevTimes()
{
    // The array is value-initialised so the function can be constant-evaluated; the loop then
    // writes every entry.
    std::array<std::int16_t, 198> t{};
    for (int i = 0; i < 198; ++i) {
        // There are three ranges. i below 9 gives i - 9 (-9 to -1); i from 9 to 108 gives i - 8 (1
        // to 100); from 109 on it gives (i - 98) * 10 (110 to 990). For example, i = 109 gives
        // 110. No index maps to 0.
        t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i < 9 ? i - 9 : i < 109 ? i - 8 : (i - 98) * 10);
    }
    return t;
}
// Built at compile time, so the static_asserts below check the three range boundaries of RevTimes.
constexpr std::array<std::int16_t, 198> kKV88RevTimes = RevTimes();
static_assert(kKV88RevTimes[0] == -9 && kKV88RevTimes[9] == 1 && kKV88RevTimes[108] == 100);
static_assert(kKV88RevTimes[109] == 110 && kKV88RevTimes[197] == 990);

// Strictly ascending from 25 to 999, with step sizes that grow with the value.
constexpr std::array<std::int16_t, 128> kKV88Freqs = {
    25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,
    47,  48,  49,  50,  52,  54,  56,  58,  60,  62,  64,  66,  68,  70,  72,  74,  76,  78,  80,  82,  84,  86,
    89,  92,  95,  98,  101, 104, 107, 110, 113, 116, 119, 123, 127, 131, 135, 139, 143, 147, 151, 155, 160, 165,
    170, 175, 180, 185, 190, 196, 202, 208, 214, 220, 226, 233, 240, 247, 254, 262, 270, 278, 286, 294, 303, 312,
    321, 330, 340, 350, 360, 371, 382, 393, 405, 417, 429, 442, 455, 468, 482, 496, 511, 526, 542, 558, 574, 591,
    608, 626, 645, 664, 684, 704, 725, 746, 768, 791, 814, 838, 863, 889, 915, 942, 970, 999,
};

// 100 is the largest value, so int8 holds every entry.
constexpr std::array<std::int8_t, 32> kKV88LowFreqs = {
    4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
    21, 23, 26, 29, 32, 35, 39, 43, 48, 53, 59, 66, 73, 81, 90, 100,
};

} // namespace data

// The fixed extent carries the 149-entry size into callers' types.
std::span<const std::int16_t, kFrequencyStepCount> FrequencyStepTable() noexcept { return data::kFrequencySteps; }

std::span<const std::int16_t, kFxFrequencyCount> FxFrequencyTable() noexcept
{
    // first<141> keeps entries 0 to 140, ending at 20000. The extent is checked at compile time,
    // so a count larger than the table would not compile.
    return std::span<const std::int16_t, kFrequencyStepCount>(data::kFrequencySteps).first<kFxFrequencyCount>();
}

std::span<const std::int16_t, kFxLevelCount> FxLevelTable() noexcept { return data::kFxLevels; }

// Unlike the tables above, these three spans have dynamic extent; callers get the size only at run
// time.
std::span<const std::int16_t> KV88RevTimeTable() noexcept { return data::kKV88RevTimes; }
std::span<const std::int16_t> KV88FreqTable() noexcept { return data::kKV88Freqs; }
std::span<const std::int8_t> KV88LowFreqTable() noexcept { return data::kKV88LowFreqs; }

} // namespace fx
