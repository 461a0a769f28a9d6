// Effect and GEQ algorithm types: names, counts, memory shares, categories,
// and the descriptors of every algorithm parameter.

#include "console/params/FxTypeTable.h"

#include <array>
#include <initializer_list>

namespace fx {

namespace {

// A run of consecutive records: defaults start at def and grow by step.
struct SRow {
    int first;
    int last;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t def;
    std::int32_t step;
    std::int16_t type;
};

constexpr SRow R(int first, int last, std::int32_t mn, std::int32_t mx, std::int32_t def, std::int32_t step = 0)
{
    return {first, last, mn, mx, def, step, kPrmTypeS16};
}
constexpr SRow R1(int n, std::int32_t mn, std::int32_t mx, std::int32_t def) { return R(n, n, mn, mx, def); }
// A time in microseconds: 32 bits over records n (high half) and n + 1 (low half).
constexpr SRow Us(int n, std::int32_t mx, std::int32_t def) { return {n, n + 1, 0, mx, def, 0, kPrmTypeS32Halves}; }
// The delay-time unit choice ("msec", "Note", ...): value 1 follows the tempo.
constexpr SRow Unit(int n) { return R1(n, 0, 7, 0); }
constexpr SRow Note(int n) { return R1(n, 0, 20, 12); }

// Records without a value of their own, or none at all, are marked with
// count 0 before the rows are applied; lookups answer none for them.
template <std::size_t N>
constexpr void Apply(std::array<SPrmDesc, N>& out, std::initializer_list<SRow> rows, int offset)
{
    for (const SRow& r : rows) {
        if (r.type == kPrmTypeS32Halves) {
            out[static_cast<std::size_t>(r.first + offset)] = {r.minimum, r.maximum, r.def, kPrmTypeS32Halves,
                                                               static_cast<std::int16_t>(N)};
            out[static_cast<std::size_t>(r.first + offset + 1)] = {0, 0, 0, kPrmTypeNone, static_cast<std::int16_t>(N)};
            continue;
        }
        for (int n = r.first; n <= r.last; ++n) {
            out[static_cast<std::size_t>(n + offset)] = {r.minimum, r.maximum, r.def + r.step * (n - r.first), r.type,
                                                         static_cast<std::int16_t>(N)};
        }
    }
}

template <std::size_t N>
constexpr std::array<SPrmDesc, N> Build(std::initializer_list<SRow> rows, std::initializer_list<int> offsets = {0},
                                        std::initializer_list<SRow> extra = {})
{
    std::array<SPrmDesc, N> out{};
    for (SPrmDesc& d : out) {
        d = {0, 0, 0, kPrmTypeNone, 0};
    }
    for (int offset : offsets) {
        Apply(out, rows, offset);
    }
    Apply(out, extra, 0);
    return out;
}

template <std::size_t N>
constexpr int MissingRecords(const std::array<SPrmDesc, N>& descs)
{
    int missing = 0;
    for (const SPrmDesc& d : descs) {
        missing += d.count == 0 ? 1 : 0;
    }
    return missing;
}

// Shelving filter pair of the delay and reverb sections.
#define KQ_FX_SHELF(n) R1(n, -360, 0, 0), R1((n) + 1, 20, 100, 48), R1((n) + 2, -360, 0, 0), R1((n) + 3, 60, 140, 128)
// Four-band parametric EQ: type, gain, frequency, Q per band.
#define KQ_FX_PEQ4(n)                                                                                                  \
    R1(n, 0, 9, 1), R1((n) + 1, -150, 150, 0), R1((n) + 2, 20, 140, 48), R1((n) + 3, 30, 96, 60), R1((n) + 4, 0, 9, 0), \
        R1((n) + 5, -150, 150, 0), R1((n) + 6, 20, 140, 76), R1((n) + 7, 30, 96, 60), R1((n) + 8, 0, 9, 0),             \
        R1((n) + 9, -150, 150, 0), R1((n) + 10, 20, 140, 100), R1((n) + 11, 30, 96, 60), R1((n) + 12, 0, 9, 2),         \
        R1((n) + 13, -150, 150, 0), R1((n) + 14, 20, 140, 128), R1((n) + 15, 30, 96, 60)

constexpr auto kType0 = Build<92>(
    {R1(0, -420, 150, 0), R(1, 31, -150, 150, 0), R1(32, 0, 1, 1), R1(33, 0, 1350, 0), R1(34, 0, 100, 0),
     KQ_FX_SHELF(35), R1(39, 0, 1, 0), R1(40, 0, 127, 100), R1(41, 0, 127, 0)},
    {0, 42}, {Unit(84), Us(85, 1350000, 200000), Note(87), Unit(88), Us(89, 1350000, 200000), Note(91)});

constexpr auto kType1 = Build<33>({R1(0, 0, 4, 4), R1(1, 5, 40, 20), R1(2, 1, 320, 30), R1(3, 0, 200, 50),
                                   R1(4, 0, 100, 76), R1(5, 0, 100, 50), R1(6, 0, 100, 50), R1(7, -360, 0, 0),
                                   R1(8, 20, 100, 48), R1(9, -360, 0, 0), R1(10, 60, 140, 128), R1(11, 60, 140, 140),
                                   R1(12, 0, 127, 100), R1(13, 0, 127, 0), R1(14, 1, 127, 64), R1(15, 0, 1, 1),
                                   R1(16, -420, 60, 0), KQ_FX_PEQ4(17)});

constexpr auto kType2 = Build<38>({R1(0, 5, 40, 20), R1(1, 1, 320, 30), R1(2, 0, 200, 50), R1(3, 0, 100, 76),
                                   R1(4, 0, 100, 50), R1(5, 0, 100, 50), R1(6, -360, 0, 0), R1(7, 20, 100, 48),
                                   R1(8, -360, 0, 0), R1(9, 60, 140, 128), R1(10, 60, 140, 140), R1(11, 0, 127, 100),
                                   R1(12, 0, 127, 0), R1(13, 0, 1, 1), R1(14, -420, 60, 0), KQ_FX_PEQ4(15),
                                   R1(31, 0, 1, 0), R1(32, 0, 1, 0), R1(33, 1, 100, 35), R1(34, 0, 100, 0),
                                   R1(35, 0, 124, 0), R1(36, 0, 124, 20), R1(37, 0, 124, 72)});

constexpr auto kType3 = Build<26>(
    {R1(0, 0, 1350, 200), R1(1, 0, 100, 0), KQ_FX_SHELF(2), R1(6, 0, 1, 0), R1(7, 0, 127, 100), R1(8, 0, 127, 0)},
    {0, 9},
    {R1(9, 0, 1350, 400), Unit(18), Us(19, 1350000, 200000), Note(21), Unit(22), Us(23, 1350000, 400000), Note(25)});

constexpr auto kType4 = Build<20>({R1(0, 0, 2700, 250), R1(1, 0, 2700, 500), R1(2, 0, 2700, 500), R1(3, 0, 100, 30),
                                   KQ_FX_SHELF(4), R1(8, 0, 127, 100), R1(9, 0, 127, 0), Unit(10),
                                   Us(11, 2700000, 250000), Us(13, 2700000, 500000), R(15, 16, 0, 20, 12),
                                   Us(17, 2700000, 500000), Note(19)});

constexpr auto kType5 = Build<84>(
    {R(0, 11, 0, 2700, 200, 200), R(12, 23, 0, 127, 100), R1(24, 1, 127, 1), R1(25, 1, 127, 11), R1(26, 1, 127, 23),
     R1(27, 1, 127, 35), R1(28, 1, 127, 46), R1(29, 1, 127, 58), R1(30, 1, 127, 70), R1(31, 1, 127, 81),
     R1(32, 1, 127, 92), R1(33, 1, 127, 104), R1(34, 1, 127, 115), R1(35, 1, 127, 127), R1(36, 0, 2700, 2400),
     R1(37, 0, 100, 0), KQ_FX_SHELF(38), R1(42, 0, 127, 100), R1(43, 0, 127, 0), Unit(44), Us(45, 2700000, 200000),
     Us(47, 2700000, 400000), Us(49, 2700000, 600000), Us(51, 2700000, 800000), Us(53, 2700000, 1000000),
     Us(55, 2700000, 1200000), Us(57, 2700000, 1400000), Us(59, 2700000, 1600000), Us(61, 2700000, 1800000),
     Us(63, 2700000, 2000000), Us(65, 2700000, 2200000), Us(67, 2700000, 2400000), R(69, 80, 0, 20, 12),
     Us(81, 2700000, 2400000), Note(83)});

constexpr auto kType6 = Build<22>({R1(0, 0, 3, 0), R1(1, 1, 100, 10), R1(2, 0, 100, 20), R1(3, -180, 180, 180),
                                   R1(4, 0, 1000, 200), R1(5, 0, 1000, 250), R1(6, -100, 100, 70),
                                   R1(7, -100, 100, 0), KQ_FX_SHELF(8), R1(12, 0, 1, 0), R1(13, 0, 127, 100),
                                   R1(14, 0, 127, 0), Unit(15), Us(16, 1000000, 200000), Us(18, 1000000, 250000),
                                   R(20, 21, 0, 20, 12)});

constexpr auto kType7 = Build<7>({R1(0, 1, 100, 10), R1(1, 0, 100, 25), R1(2, 0, 100, 10), R1(3, -100, 100, -30),
                                  R1(4, 0, 100, 70), R1(5, 0, 1, 1), R1(6, 0, 1, 1)});

constexpr auto kType8 = Build<9>({R1(0, 1, 88, 10), R1(1, 0, 100, 50), R1(2, 0, 100, 50), R1(3, -180, 180, 180),
                                  R1(4, -100, 100, 70), R1(5, -100, 100, 0), R1(6, 0, 100, 70), R1(7, 0, 1, 1),
                                  R1(8, 0, 1, 1)});

constexpr auto kType9 = Build<10>({R1(0, 1, 88, 36), R1(1, 0, 100, 50), R1(2, 0, 100, 50), R1(3, -180, 180, 180),
                                   R1(4, -100, 100, 60), R1(5, -100, 100, 0), R1(6, 0, 100, 80), R1(7, 0, 1, 0),
                                   R1(8, 0, 1, 1), R1(9, 0, 1, 1)});

constexpr auto kType10 = Build<10>(
    {R1(0, 2, 4, 3), R1(1, -12, 12, 0), R1(2, -100, 100, 0), R1(3, 0, 127, 100), R1(4, 0, 127, 100)}, {0, 5});

constexpr auto kType11 = Build<110>(
    {R1(0, 0, 1, 0), R1(1, 0, 2, 1), R1(2, -800, 0, -500), R1(3, 0, 13, 6), R1(4, 0, 9, 0), R1(5, 0, 100, 0),
     R1(6, 0, 124, 0), R1(7, 0, 124, 76), R1(8, 0, 124, 48), R1(9, 0, 1, 0), R1(10, -400, 0, -240),
     R1(11, 0, 13, 6), R1(12, 0, 9, 0), R1(13, 0, 124, 0), R1(14, 0, 124, 76), R1(15, -400, 400, 0),
     R1(16, 0, 1, 1), R1(17, 0, 1, 0), R1(18, 0, 1, 0), R1(19, 60, 140, 88), R1(20, 0, 100, 50),
     R1(21, 0, 120, 60), R1(22, -360, 0, -120), R1(23, 0, 1, 0), R1(24, -420, 60, 0), KQ_FX_PEQ4(25),
     R1(41, 0, 1, 0), R1(42, 0, 1350, 200), R1(43, 0, 100, 0), KQ_FX_SHELF(44), R1(48, 0, 1, 0),
     R1(49, 0, 127, 100), R1(50, 0, 127, 100)},
    {0, 51},
    {R1(93, 0, 1350, 400), Unit(102), Us(103, 1350000, 200000), Note(105), Unit(106), Us(107, 1350000, 400000),
     Note(109)});

// Each half of GEQ x1: mode, attenuation, the 31 bands of GEQ mode (33 to 41
// have no record in that mode), then the delay section.
constexpr auto kType12 = Build<112>(
    {R1(0, 0, 1, 0), R1(1, -420, 150, 0), R(2, 32, -150, 150, 0), R1(42, 0, 1, 1), R1(43, 0, 1350, 0),
     R1(44, 0, 100, 0), KQ_FX_SHELF(45), R1(49, 0, 1, 0), R1(50, 0, 127, 100), R1(51, 0, 127, 0), Unit(52),
     Us(53, 1350000, 0), Note(55)},
    {0, 56});

// One PEQ band: switch, type, gain, frequency, Q.
#define KQ_FX_PEQ_BAND(n, freq)                                                                                        \
    R1(n, 0, 1, 1), R1((n) + 1, 0, 4, 0), R1((n) + 2, -150, 150, 0), R1((n) + 3, 20, 20000, freq),                     \
        R1((n) + 4, 36, 1600, 300)

// GEQ x1 records 0 to 41 of a half in PEQ mode.
constexpr auto kType12Peq = Build<112>({R1(0, 0, 1, 0), R1(1, -420, 150, 0), KQ_FX_PEQ_BAND(2, 50),
                                        KQ_FX_PEQ_BAND(7, 100), KQ_FX_PEQ_BAND(12, 200), KQ_FX_PEQ_BAND(17, 500),
                                        KQ_FX_PEQ_BAND(22, 1000), KQ_FX_PEQ_BAND(27, 2000), KQ_FX_PEQ_BAND(32, 5000),
                                        KQ_FX_PEQ_BAND(37, 10000)});

constexpr auto kType13 = Build<16>({R1(0, 0, 1, 1), R1(1, 0, 11, 1), R(2, 7, 0, 100, 50), R1(8, 0, 100, 0),
                                    R(9, 11, 1, 127, 64), R1(12, 0, 100, 0), R1(13, 1, 100, 10), R1(14, 0, 100, 0),
                                    R1(15, 0, 1, 0)});

constexpr auto kType14 = Build<33>(
    {R1(0, 0, 100, 100), R1(1, 0, 1, 0), R1(2, 0, 160, 0), R1(3, 9, 197, 38), R1(4, 5, 100, 50), R1(5, 0, 14, 9),
     R1(6, 0, 99, 99), R1(7, 2, 90, 14), R1(8, 40, 127, 86), R1(9, -24, 12, 0), R1(10, 2, 90, 14),
     R1(11, 0, 127, 48), R1(12, -24, 12, 0), R1(13, 0, 31, 21), R1(14, -24, 12, 0), R(15, 18, 0, 9, 5),
     R1(19, 0, 99, 50), R1(20, 0, 120, 0), R1(21, 0, 197, 108), R1(22, 10, 450, 300), R1(23, 0, 0, 0),
     R1(24, 0, 99, 99), R1(25, 2, 90, 14), R1(26, 40, 127, 86), R1(27, -24, 12, 0), R1(28, 2, 90, 14),
     R1(29, 0, 127, 48), R1(30, -24, 12, 0), R1(31, 0, 31, 21), R1(32, -24, 12, 0)});

constexpr auto kType15 = Build<34>({R(2, 6, 0, 1, 0), Us(7, 4800000, 250000), R1(9, 0, 99, 0), R1(10, 0, 99, 60),
                                    R1(11, 0, 99, 10), R1(12, 0, 99, 0), R1(13, 100, 160, 100), R(14, 15, 0, 1, 1),
                                    R1(16, 0, 1, 0), Note(17)},
                                   {0, 16}, {R1(0, 0, 1, 0), R1(1, 0, 1, 1)});

constexpr auto kType16 = Build<5>({R1(0, 0, 1, 1), R1(1, 0, 7, 3), R1(2, 0, 1, 1), R1(3, 0, 1, 1), R1(4, 0, 100, 100)});

constexpr auto kType17 = Build<22>({R1(2, 0, 100, 50), R1(3, 0, 100, 50), R1(4, 0, 100, 10), R1(5, 0, 100, 50),
                                    R1(6, 0, 100, 50), R1(7, 0, 100, 50), R1(8, 0, 1, 0), R(9, 10, 0, 1, 1),
                                    R1(11, 0, 100, 80)},
                                   {0, 10}, {R1(0, 0, 1, 0), R1(1, 0, 1, 1)});

constexpr auto kType18 = Build<11>({R(0, 3, 0, 100, 50), R1(4, 0, 4, 1), R(5, 9, 0, 1, 1), R1(10, 0, 100, 80)});

#undef KQ_FX_SHELF
#undef KQ_FX_PEQ4

// Every record is present except GEQ x1's 33 to 41 of each half in GEQ mode.
static_assert(MissingRecords(kType0) == 0 && MissingRecords(kType1) == 0 && MissingRecords(kType2) == 0);
static_assert(MissingRecords(kType3) == 0 && MissingRecords(kType4) == 0 && MissingRecords(kType5) == 0);
static_assert(MissingRecords(kType6) == 0 && MissingRecords(kType7) == 0 && MissingRecords(kType8) == 0);
static_assert(MissingRecords(kType9) == 0 && MissingRecords(kType10) == 0 && MissingRecords(kType11) == 0);
static_assert(MissingRecords(kType12) == 18 && MissingRecords(kType13) == 0 && MissingRecords(kType14) == 0);
static_assert(MissingRecords(kType15) == 0 && MissingRecords(kType16) == 0 && MissingRecords(kType17) == 0);
static_assert(MissingRecords(kType18) == 0);
static_assert(MissingRecords(kType12Peq) == 112 - 42);

constexpr std::array<SFxTypeRow, kFxTypeCount> kTypes = {{
    {"Dual GEQ V1", 92, 0, 3},
    {"St.REVERB", 33, 44, 1},
    {"REVERB+GATE", 38, 28, 0},
    {"DELAY x2", 26, 5, 2},
    {"LONG DELAY", 20, 6, 0},
    {"M.TAP DELAY", 84, 21, 0},
    {"X.MOD DELAY", 22, 7, 1},
    {"St.CHORUS", 7, 7, 1},
    {"St.FLANGER", 9, 7, 1},
    {"St.PHASER", 10, 0, 1},
    {"P.SHIFTER x2", 10, 11, 2},
    {"CH STRIP x2", 110, 5, 2},
    {"GEQ x1", 112, 0, 3},
    {"KE-77", 16, 52, 0},
    {"KV-88", 33, 52, 0},
    {"KL-99 x2", 34, 52, 2},
    {"KM-33", 5, 7, 1},
    {"KH-44 x2", 22, 0, 2},
    {"KF-55", 11, 7, 1},
}};

constexpr std::array<std::span<const SPrmDesc>, kFxTypeCount> kDescs = {
    kType0, kType1, kType2, kType3, kType4, kType5, kType6, kType7, kType8, kType9,
    kType10, kType11, kType12, kType13, kType14, kType15, kType16, kType17, kType18,
};

constexpr bool CountsAgree()
{
    for (std::size_t t = 0; t < kTypes.size(); ++t) {
        if (static_cast<int>(kDescs[t].size()) != kTypes[t].paramCount) {
            return false;
        }
    }
    return true;
}
static_assert(CountsAgree());

constexpr SPrmDesc Program(std::int32_t mn, std::int32_t mx) { return {mn, mx, mn, kPrmTypeS16, 1}; }

constexpr std::array<SPrmDesc, 15> kReverbPrograms = {{
    Program(9, 13), Program(9, 18), Program(9, 68), Program(9, 128), Program(10, 148),
    Program(11, 168), Program(12, 188), Program(13, 197), Program(9, 128), Program(10, 148),
    Program(11, 168), Program(12, 188), Program(13, 197), Program(13, 197), Program(13, 197),
}};

// GEQ units: type 0 (32 records), type 12 in GEQ mode (33 of its 42) and in
// PEQ mode (42).
constexpr auto kGeqType0 = Build<32>({R1(0, -420, 150, 0), R(1, 31, -150, 150, 0)});
constexpr auto kGeqType12 = Build<42>({R1(0, 0, 0, 0), R1(1, -420, 150, 0), R(2, 32, -150, 150, 0)});
constexpr auto kGeqType12Peq = Build<42>({R1(0, 0, 0, 0), R1(1, -420, 150, 0), KQ_FX_PEQ_BAND(2, 50),
                                          KQ_FX_PEQ_BAND(7, 100), KQ_FX_PEQ_BAND(12, 200), KQ_FX_PEQ_BAND(17, 500),
                                          KQ_FX_PEQ_BAND(22, 1000), KQ_FX_PEQ_BAND(27, 2000), KQ_FX_PEQ_BAND(32, 5000),
                                          KQ_FX_PEQ_BAND(37, 10000)});
#undef KQ_FX_PEQ_BAND
static_assert(MissingRecords(kGeqType0) == 0 && MissingRecords(kGeqType12) == 9 && MissingRecords(kGeqType12Peq) == 0);

} // namespace

std::span<const SPrmDesc> GeqTypeDescriptors(int type, int mode) noexcept
{
    if (type == 0) {
        return kGeqType0;
    }
    if (type == kFxTypeGeqX1) {
        return mode == 1 ? std::span<const SPrmDesc>(kGeqType12Peq) : std::span<const SPrmDesc>(kGeqType12);
    }
    return {};
}

std::span<const SFxTypeRow> FxTypeRows() noexcept { return kTypes; }

std::span<const SPrmDesc> FxTypeDescriptors(int type) noexcept
{
    if (type < 0 || type >= kFxTypeCount) {
        return {};
    }
    return kDescs[static_cast<std::size_t>(type)];
}

std::span<const SPrmDesc> FxGeqX1PeqDescriptors() noexcept { return kType12Peq; }

std::span<const SPrmDesc> FxReverbProgramRanges() noexcept { return kReverbPrograms; }

} // namespace fx
