// The records of every algorithm parameter of the 19 effect types, and the
// descriptors of the two GEQ unit types, written as the parameter lists read:
// sections that recur (halves, shelving filters, EQ bands) are written once
// and placed where they occur.

#include "console/params/FxTypeTable.h"
#include "console/params/FxValueTables.h"

#include <array>
#include <initializer_list>

namespace fx {

namespace {

using Texts = std::span<const char* const>;
using Defaults = std::span<const std::int32_t>;

// Unit texts; the degree sign is the LCD fonts' character 176.
constexpr const char* kDB = "dB";
constexpr const char* kMs = "ms";
constexpr const char* kHz = "Hz";
constexpr const char* kKHz = "kHz";
constexpr const char* kSec = "s";
constexpr const char* kMetre = "m";
constexpr const char* kUs = "us";
constexpr const char* kDegree = "\xB0";

// Choice texts.
constexpr const char* kOffOn[] = {"OFF", "ON"};
constexpr const char* kNrmInv[] = {"NRM", "INV"};
constexpr const char* kDelayUnits[] = {"msec", "Note", "Meter", "Feet", "24fps", "25fps", "29fps", "30fps"};
constexpr const char* kDelayPositions[] = {"PRE DPF", "POST DPF"};
constexpr const char* kEqTypes[] = {"PEAK", "LSV", "HSV", "LPF1", "HPF1", "LPF2", "HPF2", "BPF", "BEF", "THRU"};
// The first five equalizer texts, PEAK to HPF1, which is why kPeqBands limits its TYPE records to
// 0..4.
constexpr Texts kPeqTypes = Texts(kEqTypes).first(5);
constexpr const char* kReverbTypes[] = {"ROOM1", "ROOM2", "HALL1", "HALL2", "PLATE"};
constexpr const char* kGateDuck[] = {"GATE", "DUCK"};
constexpr const char* kWaves[] = {"SIN", "SQR", "EXP+", "EXP-"};
constexpr const char* kStages[] = {"4STAGE", "8STAGE"};
constexpr const char* kShiftModes[] = {"MonoVoice", "Mono Inst", "Poly Fast", "Poly Mid", "Poly Slow"};
constexpr const char* kDynamicsModes[] = {"EXPANDER", "GATE", "DUCKING"};
constexpr const char* kRatios[] = {"1.00:1", "1.12:1", "1.25:1", "1.40:1", "1.60:1", "1.80:1", "2.00:1",
                                   "2.50:1", "3.20:1", "4.00:1", "5.60:1", "8.00:1", "16.0:1", " INF:1"};
constexpr const char* kKnees[] = {"HARD",  "SOFT1", "SOFT2", "SOFT3", "SOFT4",
                                  "SOFT5", "SOFT6", "SOFT7", "SOFT8", "SOFT9"};
constexpr const char* kEnhancerSel[] = {"Enhancer", "De-esser"};
constexpr const char* kEqModes[] = {"GEQ", "PEQ"};
constexpr const char* kKV88Modes[] = {"REVERB", "NON LNR"};
constexpr const char* kKV88Programs[] = {"R0.3", "R1.0", "R7.0", "R15", "R22", "R26", "R32", "R37",
                                         "H15",  "H22",  "H26",  "H32", "H37", "P-B", "P-A"};
constexpr const char* kKM33In[] = {"MONO", "STEREO"};
constexpr const char* kKM33Dim[] = {"OFF", "1", "2", "3", "4", "1+4", "2+4", "3+4"};
constexpr const char* kKF55Modes[] = {"FLANGER I", "FLANGER II", "FLANGER III", "OFF", "CHORUS"};

// Captions of the 31 graphic-EQ bands.
constexpr const char* kGeqBands[] = {
    "20Hz",    "25Hz",    "32Hz",    "40Hz",    "50Hz",    "63Hz",    "80Hz",    "100Hz",
    "125Hz",   "160Hz",   "200Hz",   "250Hz",   "315Hz",   "400Hz",   "500Hz",   "630Hz",
    "800Hz",   "1.00kHz", "1.25kHz", "1.60kHz", "2.00kHz", "2.50kHz", "3.15kHz", "4.00kHz",
    "5.00kHz", "6.30kHz", "8.00kHz", "10.0kHz", "12.5kHz", "16.0kHz", "20.0kHz"};
// Named(1, kGeqBands) therefore fills records 1..31, so kGeqBandRows spans exactly 32 records, the
// size kGeqType0 is built with.
static_assert(std::size(kGeqBands) == 31);

// How a row's records show their value.
struct SShow {
    // Null for records shown without a unit; Record copies it into each record of the row.
    const char* unit;
    // One of the kFxShow kinds; each helper below pairs its kind with the table slot that kind
    // uses.
    std::uint8_t kind;
    // Copied unchanged into every record of the row; the helpers called without an exponent
    // argument pass 0.
    std::int8_t exponent;
    // Choice fills the first slot with texts; Frequency, Level, TableF, TableFAuto, TableRT and
    // TableHF fill the second with a value table; TableLF fills the third.
    SFxPrmTable table;
};

// Only the first kFxFrequencyCount steps are exposed, and every frequency-based helper shares this
// one span.
constexpr std::span<const std::int16_t> kFreqs{data::kFrequencySteps.data(), kFxFrequencyCount};

// With a single argument, a string picks this overload and an integer the next one, so Num(kMs)
// has exponent 0 and Num(-2) has no unit.
constexpr SShow Num(const char* unit = nullptr) { return {unit, kFxShowNumber, 0, {}}; }
constexpr SShow Num(int exponent, const char* unit = nullptr)
{
    return {unit, kFxShowNumber, static_cast<std::int8_t>(exponent), {}};
}
constexpr SShow TableF(int exponent, const char* unit = nullptr)
{
    return {unit, kFxShowTable, static_cast<std::int8_t>(exponent), {{}, kFreqs, {}}};
}
constexpr SShow TableFAuto(int exponent, const char* unit)
{
    return {unit, kFxShowTableAuto, static_cast<std::int8_t>(exponent), {{}, kFreqs, {}}};
}
constexpr SShow Choice(Texts texts) { return {nullptr, kFxShowChoice, 0, {texts, {}, {}}}; }
constexpr SShow Frequency() { return {nullptr, kFxShowFrequency, 0, {{}, kFreqs, {}}}; }
// Level and Balance carry no unit; Level's values go through data::kFxLevels.
constexpr SShow Level() { return {nullptr, kFxShowLevel, 0, {{}, data::kFxLevels, {}}}; }
constexpr SShow Balance() { return {nullptr, kFxShowBalance, 0, {}}; }
// The KV-88 tables: reverb time, high and mid band, low band.
constexpr SShow TableRT() { return {kSec, kFxShowTable, -1, {{}, data::kKV88RevTimes, {}}}; }
constexpr SShow TableHF() { return {kKHz, kFxShowTable, -2, {{}, data::kKV88Freqs, {}}}; }
// Unlike TableHF, the low band's table goes into the third slot.
constexpr SShow TableLF() { return {kKHz, kFxShowTable, -2, {{}, {}, data::kKV88LowFreqs}}; }

// A run of records first, first + stride, .. last; or, with a section, that
// section's rows placed at first.
struct SRow {
    // First and last record numbers, both inclusive, relative to the offset Place is given.
    int first;
    int last;
    // Gap between successive records: 1 for plain runs, 5 for parametric bands, 2 for microsecond
    // pairs.
    int stride;
    // Shared name of every record, used only when names is empty.
    const char* name;
    Texts names; // one name a record, when given
    std::int32_t minimum;
    std::int32_t maximum;
    // Default of the row's first record when defaults is empty.
    std::int32_t def;
    std::int32_t step; // added to the default from record to record
    Defaults defaults; // one default a record, when given
    // Parameter type written into each descriptor; kPrmTypeS32Halves also makes Place write the
    // record after each one.
    std::int16_t type;
    SShow show;
    // When non-empty, Place places these rows at offset first instead and ignores every other
    // field of this row.
    std::span<const SRow> section;
};

// Records first..last, the k-th with default def + step * k: Run(0, 11, "TIME", 0, 2700, 200, ..,
// 200) gives 200, 400, .. 2400.
constexpr SRow Run(int first, int last, const char* name, std::int32_t mn, std::int32_t mx, std::int32_t def,
                   SShow show, std::int32_t step = 0)
{
    return {first, last, 1, name, {}, mn, mx, def, step, {}, kPrmTypeS16, show, {}};
}
// A single record at n.
constexpr SRow P(int n, const char* name, std::int32_t mn, std::int32_t mx, std::int32_t def, SShow show)
{
    return Run(n, n, name, mn, mx, def, show);
}
// The k-th record takes defs[k], so defs needs one entry per record, as kTapPans has twelve for
// records 24..35.
constexpr SRow Run(int first, int last, const char* name, std::int32_t mn, std::int32_t mx, Defaults defs,
                   SShow show)
{
    return {first, last, 1, name, {}, mn, mx, 0, 0, defs, kPrmTypeS16, show, {}};
}
// The last record follows from the names: Named(2, kKE77Levels) covers 2..7, one name each.
constexpr SRow Named(int first, Texts names, std::int32_t mn, std::int32_t mx, std::int32_t def, SShow show)
{
    return {first, first + static_cast<int>(names.size()) - 1, 1, nullptr, names, mn, mx, def, 0, {}, kPrmTypeS16,
            show, {}};
}
// One record in each group of five (the parametric-EQ bands).
constexpr SRow Band(int first, const char* name, std::int32_t mn, std::int32_t mx, std::int32_t def, SShow show)
{
    // Stride 5 over first..first + 35 gives eight records, one per band: Band(2, "SW", ..) places
    // 2, 7, .. 37.
    return {first, first + 35, 5, name, {}, mn, mx, def, 0, {}, kPrmTypeS16, show, {}};
}
// Band(5, "FREQ", .., kPeqFreqs, ..) gives record 5 the default 50, record 10 the default 100, and
// so on up to record 40 with 10000.
constexpr SRow Band(int first, const char* name, std::int32_t mn, std::int32_t mx, Defaults defs, SShow show)
{
    return {first, first + 35, 5, name, {}, mn, mx, 0, 0, defs, kPrmTypeS16, show, {}};
}
// Delay times in microseconds, 32 bits over the record pairs first/first + 1
// .. last - 1/last (high half, then the low half without a value).
constexpr SRow Us(int first, int last, std::int32_t mx, std::int32_t def, std::int32_t step = 0)
{
    // With stride 2, k counts pairs: Us(11, 14, .., 250000, 250000) sets record 11 to 250000 and
    // record 13 to 500000, with records 12 and 14 as the low halves.
    return {first, last, 2, "TIME", {}, 0, mx, def, step, {}, kPrmTypeS32Halves, Num(kUs), {}};
}
// The range 0..7 covers the eight kDelayUnits texts.
constexpr SRow Unit(int n) { return P(n, "UNIT", 0, 7, 0, Choice(kDelayUnits)); }
// Range 0..20, default 12, shown with no unit.
constexpr SRow Notes(int first, int last) { return Run(first, last, "NOTE", 0, 20, 12, Num()); }
constexpr SRow Section(std::span<const SRow> rows, int at)
{
    // The zero range and kPrmTypeNone are never read, since Place recurses into rows instead of
    // writing a record for this row.
    return {at, at, 1, nullptr, {}, 0, 0, 0, 0, {}, kPrmTypeNone, {}, rows};
}

// k is the record's index within its row; when the row has names, it picks the record's own name.
constexpr SFxPrmInfo Record(const SRow& r, SPrmDesc desc, int k)
{
    const char* name = r.names.empty() ? r.name : r.names[static_cast<std::size_t>(k)];
    return {desc, r.show.unit, name, r.show.kind, r.show.exponent, r.show.table};
}

// Rows are written in order, so a later row overwrites a record that an earlier one placed; the
// types use this to change one default after placing a section. Offsets add up through nested
// sections: kShelf at 3 in kGeqDelay, kGeqDelay at 32 in kDualGeqHalf, and that half at 42 in type
// 0 put half B's shelf at 77..80.
template <std::size_t N>
constexpr void Place(std::array<SFxPrmInfo, N>& out, std::span<const SRow> rows, int at, std::int16_t count)
{
    for (const SRow& r : rows) {
        if (!r.section.empty()) {
            Place(out, r.section, at + r.first, count);
            continue;
        }
        for (int n = r.first, k = 0; n <= r.last; n += r.stride, ++k) {
            // A per-record list wins over def + step * k; for the tap pans, k = 3 takes
            // kTapPans[3], which is 35.
            const std::int32_t def = r.defaults.empty() ? r.def + r.step * k : r.defaults[static_cast<std::size_t>(k)];
            const auto i = static_cast<std::size_t>(at + n);
            // Every record of one build carries the same count, the one Build was given.
            out[i] = Record(r, {r.minimum, r.maximum, def, r.type, count}, k);
            // The low half gets no range and kPrmTypeNone but keeps the row's name and count, so
            // lookups and MissingRecords treat it as present.
            if (r.type == kPrmTypeS32Halves) {
                out[i + 1] = Record(r, {0, 0, 0, kPrmTypeNone, count}, k);
            }
        }
    }
}

// Records not placed keep count 0: the lookups answer none for them.
template <std::size_t N>
constexpr std::array<SFxPrmInfo, N> Build(std::initializer_list<SRow> rows, int count = static_cast<int>(N))
{
    std::array<SFxPrmInfo, N> out{};
    // Every slot starts with count 0, no name and no table, and only Place overwrites it.
    for (SFxPrmInfo& r : out) {
        r = {{0, 0, 0, kPrmTypeNone, 0}, nullptr, nullptr, kFxShowNumber, 0, {}};
    }
    // The count is narrowed to 16 bits for the descriptors; kType12Peq passes 112 here instead of
    // its own 42.
    Place(out, std::span<const SRow>(rows.begin(), rows.size()), 0, static_cast<std::int16_t>(count));
    return out;
}

// Counts records without a count or a name; the static_asserts below use it, so a gap or a row
// placed in the wrong spot fails the build.
template <std::size_t N>
constexpr int MissingRecords(const std::array<SFxPrmInfo, N>& records)
{
    int missing = 0;
    for (const SFxPrmInfo& r : records) {
        missing += r.desc.count == 0 || r.name == nullptr ? 1 : 0;
    }
    return missing;
}

// ---- Sections ----

// High-cut and low-cut shelving filters of the delay and reverb sections.
constexpr SRow kShelf[] = {
    P(0, "GAIN", -360, 0, 0, Num(-1, kDB)),
    P(1, "FREQ", 20, 100, 48, Frequency()),
    P(2, "GAIN", -360, 0, 0, Num(-1, kDB)),
    P(3, "FREQ", 60, 140, 128, Frequency()),
};

// Four-band parametric EQ after its switch and attenuator.
constexpr SRow kEq[] = {
    P(0, "SW", 0, 1, 1, Choice(kOffOn)),
    P(1, "ATT", -420, 60, 0, Num(-1, kDB)),
    P(2, "TYPE", 0, 9, 1, Choice(kEqTypes)),
    P(3, "GAIN", -150, 150, 0, Num(-1, kDB)),
    P(4, "FREQ", 20, 140, 48, Frequency()),
    P(5, "Q", 30, 96, 60, TableF(-2)),
    P(6, "TYPE", 0, 9, 0, Choice(kEqTypes)),
    P(7, "GAIN", -150, 150, 0, Num(-1, kDB)),
    P(8, "FREQ", 20, 140, 76, Frequency()),
    P(9, "Q", 30, 96, 60, TableF(-2)),
    P(10, "TYPE", 0, 9, 0, Choice(kEqTypes)),
    P(11, "GAIN", -150, 150, 0, Num(-1, kDB)),
    P(12, "FREQ", 20, 140, 100, Frequency()),
    P(13, "Q", 30, 96, 60, TableF(-2)),
    P(14, "TYPE", 0, 9, 2, Choice(kEqTypes)),
    P(15, "GAIN", -150, 150, 0, Num(-1, kDB)),
    P(16, "FREQ", 20, 140, 128, Frequency()),
    P(17, "Q", 30, 96, 60, TableF(-2)),
};

// Attenuator and the 31 bands of a graphic EQ.
constexpr SRow kGeqBandRows[] = {
    P(0, "ATT", -420, 150, 0, Num(-1, kDB)),
    Named(1, kGeqBands, -150, 150, 0, Num(-1, kDB)),
};

// The delay after each graphic EQ.
constexpr SRow kGeqDelay[] = {
    P(0, "SW", 0, 1, 1, Choice(kOffOn)),
    P(1, "TIME", 0, 1350, 0, Num(kMs)),
    P(2, "FB", 0, 100, 0, Num()),
    Section(kShelf, 3),
    P(7, "POS", 0, 1, 0, Choice(kDelayPositions)),
    P(8, "WET", 0, 127, 100, Level()),
    P(9, "DRY", 0, 127, 0, Level()),
};

// Eight parametric bands (records 2 to 41 of a half in PEQ mode).
constexpr std::int32_t kPeqFreqs[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};
// The five rows interleave: band b has SW, TYPE, GAIN, FREQ and Q at 2 + 5b .. 6 + 5b, so band 7
// ends at record 41.
constexpr SRow kPeqBands[] = {
    Band(2, "SW", 0, 1, 1, Choice(kOffOn)),
    Band(3, "TYPE", 0, 4, 0, Choice(kPeqTypes)),
    Band(4, "GAIN", -150, 150, 0, Num(-1, kDB)),
    Band(5, "FREQ", 20, 20000, kPeqFreqs, Num(kHz)),
    Band(6, "Q", 36, 1600, 300, Num(-2)),
};

// ---- Types ----

// Type 0 "Dual GEQ V1": halves A 0..41 and B 42..83, then the delay units.
constexpr SRow kDualGeqHalf[] = {Section(kGeqBandRows, 0), Section(kGeqDelay, 32)};
// Each half is 32 GEQ records followed by 10 delay records; a unit, a microsecond pair and a note
// follow for each of the two delays, the first at 84..87 and the second at 88..91.
constexpr auto kType0 = Build<92>({
    Section(kDualGeqHalf, 0),
    Section(kDualGeqHalf, 42),
    Unit(84), Us(85, 86, 1350000, 200000), Notes(87, 87),
    Unit(88), Us(89, 90, 1350000, 200000), Notes(91, 91),
});

// The reverb of types 1 and 2 (type 2's numbering).
constexpr SRow kReverb[] = {
    P(0, "SIZE", 5, 40, 20, Num(kMetre)),
    P(1, "TIME", 1, 320, 30, Num(-1, kSec)),
    P(2, "Pre Dly", 0, 200, 50, Num(kMs)),
    P(3, "ER Lev", 0, 100, 76, Level()),
    P(4, "DIFFUS", 0, 100, 50, Num()),
    P(5, "DENSITY", 0, 100, 50, Num()),
    Section(kShelf, 6),
    P(10, "FREQ", 60, 140, 140, Frequency()),
    P(11, "WET", 0, 127, 100, Level()),
    P(12, "DRY", 0, 127, 0, Level()),
};

// Type 1 "St.REVERB".
constexpr auto kType1 = Build<33>({
    P(0, "TYPE", 0, 4, 4, Choice(kReverbTypes)),
    Section(kReverb, 1),
    P(14, "BAL", 1, 127, 64, Balance()),
    Section(kEq, 15),
});

// Type 2 "REVERB+GATE".
constexpr auto kType2 = Build<38>({
    Section(kReverb, 0),
    Section(kEq, 13),
    P(31, "SW", 0, 1, 0, Choice(kOffOn)),
    P(32, "MODE", 0, 1, 0, Choice(kGateDuck)),
    P(33, "THRE", 1, 100, 35, Level()),
    P(34, "RANGE", 0, 100, 0, Level()),
    P(35, "ATK", 0, 124, 0, TableF(-1, kMs)),
    P(36, "REL", 0, 124, 20, TableF(0, kMs)),
    P(37, "HOLD", 0, 124, 72, TableF(0, kMs)),
});

// Type 3 "DELAY x2": halves A 0..8 and B 9..17, then the delay units.
constexpr SRow kDelayX2Half[] = {
    P(0, "TIME", 0, 1350, 200, Num(kMs)),
    P(1, "FB", 0, 100, 0, Num()),
    Section(kShelf, 2),
    P(6, "POS", 0, 1, 0, Choice(kDelayPositions)),
    P(7, "WET", 0, 127, 100, Level()),
    P(8, "DRY", 0, 127, 0, Level()),
};
// P(9, "TIME", ..) comes after half B's section and overwrites its delay time, giving 400 ms
// against half A's 200, as the microsecond pairs 19/20 and 23/24 also do.
constexpr auto kType3 = Build<26>({
    Section(kDelayX2Half, 0),
    Section(kDelayX2Half, 9),
    P(9, "TIME", 0, 1350, 400, Num(kMs)),
    Unit(18), Us(19, 20, 1350000, 200000), Notes(21, 21),
    Unit(22), Us(23, 24, 1350000, 400000), Notes(25, 25),
});

// Type 4 "LONG DELAY".
constexpr auto kType4 = Build<20>({
    P(0, "L TIME", 0, 2700, 250, Num(kMs)),
    P(1, "R TIME", 0, 2700, 500, Num(kMs)),
    P(2, "TIME", 0, 2700, 500, Num(kMs)),
    P(3, "LEVEL", 0, 100, 30, Num()),
    Section(kShelf, 4),
    P(8, "WET", 0, 127, 100, Level()),
    P(9, "DRY", 0, 127, 0, Level()),
    Unit(10),
    Us(11, 14, 2700000, 250000, 250000),
    Notes(15, 16),
    Us(17, 18, 2700000, 500000),
    Notes(19, 19),
});

// Type 5 "M.TAP DELAY": twelve taps, the feedback, the delay section, then
// the taps' and the feedback's microsecond times and notes.
constexpr std::int32_t kTapPans[] = {1, 11, 23, 35, 46, 58, 70, 81, 92, 104, 115, 127};
// The twelve tap times step by 200 from 200 to 2400 ms; Us(45, 68, ..) gives the twelve matching
// pairs 200000 .. 2400000, and Notes(69, 80) gives one note per tap.
constexpr auto kType5 = Build<84>({
    Run(0, 11, "TIME", 0, 2700, 200, Num(kMs), 200),
    Run(12, 23, "LEVEL", 0, 127, 100, Level()),
    Run(24, 35, "PAN", 1, 127, kTapPans, Balance()),
    P(36, "TIME", 0, 2700, 2400, Num(kMs)),
    P(37, "LEVEL", 0, 100, 0, Num()),
    Section(kShelf, 38),
    P(42, "WET", 0, 127, 100, Level()),
    P(43, "DRY", 0, 127, 0, Level()),
    Unit(44),
    Us(45, 68, 2700000, 200000, 200000),
    Notes(69, 80),
    Us(81, 82, 2700000, 2400000),
    Notes(83, 83),
});

// Type 6 "X.MOD DELAY".
constexpr auto kType6 = Build<22>({
    P(0, "WAVE", 0, 3, 0, Choice(kWaves)),
    P(1, "RATE", 1, 100, 10, Num(-1, kHz)),
    P(2, "DEPTH", 0, 100, 20, Num()),
    P(3, "PHASE", -180, 180, 180, Num(kDegree)),
    P(4, "L TIME", 0, 1000, 200, Num(kMs)),
    P(5, "R TIME", 0, 1000, 250, Num(kMs)),
    P(6, "FB", -100, 100, 70, Num()),
    P(7, "XFB", -100, 100, 0, Num()),
    Section(kShelf, 8),
    P(12, "POS", 0, 1, 0, Choice(kDelayPositions)),
    P(13, "WET", 0, 127, 100, Level()),
    P(14, "DRY", 0, 127, 0, Level()),
    Unit(15),
    Us(16, 19, 1000000, 200000, 50000),
    Notes(20, 21),
});

// Type 7 "St.CHORUS".
constexpr auto kType7 = Build<7>({
    P(0, "RATE", 1, 100, 10, Num(-1, kHz)),
    P(1, "DEPTH", 0, 100, 25, Num()),
    P(2, "Pre Dly", 0, 100, 10, Num(kMs)),
    P(3, "XMIX", -100, 100, -30, Num()),
    P(4, "LEVEL", 0, 100, 70, Num()),
    P(5, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(6, "EFF", 0, 1, 1, Choice(kOffOn)),
});

// Type 8 "St.FLANGER".
constexpr auto kType8 = Build<9>({
    P(0, "RATE", 1, 88, 10, TableFAuto(-2, kHz)),
    P(1, "DEPTH", 0, 100, 50, Num()),
    P(2, "MANUAL", 0, 100, 50, Num()),
    P(3, "PHASE", -180, 180, 180, Num(kDegree)),
    P(4, "FB", -100, 100, 70, Num()),
    P(5, "XFB", -100, 100, 0, Num()),
    P(6, "LEVEL", 0, 100, 70, Num()),
    P(7, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(8, "EFF", 0, 1, 1, Choice(kOffOn)),
});

// Type 9 "St.PHASER".
constexpr auto kType9 = Build<10>({
    P(0, "RATE", 1, 88, 36, TableFAuto(-2, kHz)),
    P(1, "DEPTH", 0, 100, 50, Num()),
    P(2, "MANUAL", 0, 100, 50, Num()),
    P(3, "PHASE", -180, 180, 180, Num(kDegree)),
    P(4, "FB", -100, 100, 60, Num()),
    P(5, "XFB", -100, 100, 0, Num()),
    P(6, "LEVEL", 0, 100, 80, Num()),
    P(7, "MODE", 0, 1, 0, Choice(kStages)),
    P(8, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(9, "EFF", 0, 1, 1, Choice(kOffOn)),
});

// Type 10 "P.SHIFTER x2": halves A 0..4 and B 5..9.
constexpr SRow kShifterHalf[] = {
    P(0, "MODE", 2, 4, 3, Choice(kShiftModes)),
    P(1, "COARSE", -12, 12, 0, Num()),
    P(2, "FINE", -100, 100, 0, Num()),
    P(3, "WET", 0, 127, 100, Level()),
    P(4, "DRY", 0, 127, 100, Level()),
};
// MODE's range 2..4 reaches only the last three of the five shift-mode texts.
constexpr auto kType10 = Build<10>({Section(kShifterHalf, 0), Section(kShifterHalf, 5)});

// Type 11 "CH STRIP x2": halves A 0..50 and B 51..101 (gate/expander,
// compressor, enhancer/de-esser, EQ, delay), then the delay units.
constexpr SRow kChStripHalf[] = {
    P(0, "SW", 0, 1, 0, Choice(kOffOn)),
    P(1, "MODE", 0, 2, 1, Choice(kDynamicsModes)),
    P(2, "THRE", -800, 0, -500, Num(-1, kDB)),
    P(3, "RATIO", 0, 13, 6, Choice(kRatios)),
    P(4, "KNEE", 0, 9, 0, Choice(kKnees)),
    P(5, "RANGE", 0, 100, 0, Level()),
    P(6, "ATK", 0, 124, 0, TableF(-1, kMs)),
    P(7, "REL", 0, 124, 76, TableF(0, kMs)),
    P(8, "HOLD", 0, 124, 48, TableF(0, kMs)),
    P(9, "SW", 0, 1, 0, Choice(kOffOn)),
    P(10, "THRE", -400, 0, -240, Num(-1, kDB)),
    P(11, "RATIO", 0, 13, 6, Choice(kRatios)),
    P(12, "KNEE", 0, 9, 0, Choice(kKnees)),
    P(13, "ATK", 0, 124, 0, TableF(-1, kMs)),
    P(14, "REL", 0, 124, 76, TableF(0, kMs)),
    P(15, "GAIN", -400, 400, 0, Num(-1, kDB)),
    P(16, "AutoGain", 0, 1, 1, Choice(kOffOn)),
    P(17, "SW", 0, 1, 0, Choice(kOffOn)),
    P(18, "SEL", 0, 1, 0, Choice(kEnhancerSel)),
    P(19, "FREQ", 60, 140, 88, Frequency()),
    P(20, "SENS", 0, 100, 50, Num()),
    P(21, "MIX", 0, 120, 60, Num(-1, kDB)),
    P(22, "THRE", -360, 0, -120, Num(-1, kDB)),
    Section(kEq, 23),
    P(23, "SW", 0, 1, 0, Choice(kOffOn)),
    P(41, "SW", 0, 1, 0, Choice(kOffOn)),
    P(42, "TIME", 0, 1350, 200, Num(kMs)),
    P(43, "FB", 0, 100, 0, Num()),
    Section(kShelf, 44),
    P(48, "POS", 0, 1, 0, Choice(kDelayPositions)),
    P(49, "WET", 0, 127, 100, Level()),
    P(50, "DRY", 0, 127, 100, Level()),
};
// Half B starts at 51, so P(93, ..) overwrites its delay time (51 + 42) with 400; within
// kChStripHalf, P(23, ..) likewise overwrites the EQ section's switch default of 1 with 0.
constexpr auto kType11 = Build<110>({
    Section(kChStripHalf, 0),
    Section(kChStripHalf, 51),
    P(93, "TIME", 0, 1350, 400, Num(kMs)),
    Unit(102), Us(103, 104, 1350000, 200000), Notes(105, 105),
    Unit(106), Us(107, 108, 1350000, 400000), Notes(109, 109),
});

// Type 12 "GEQ x1": halves A 0..55 and B 56..111, each with its EQ mode;
// here the GEQ mode, whose records 33..41 are none.
constexpr SRow kGeqX1Half[] = {
    P(0, "TYPE", 0, 1, 0, Choice(kEqModes)),
    Section(kGeqBandRows, 1),
    Section(kGeqDelay, 42),
    Unit(52), Us(53, 54, 1350000, 0), Notes(55, 55),
};
// In each half the GEQ bands end at record 32 and the delay section starts at 42, so records
// 33..41 are never placed and keep count 0.
constexpr auto kType12 = Build<112>({Section(kGeqX1Half, 0), Section(kGeqX1Half, 56)});
// Records 0..41 of a half in PEQ mode.
constexpr SRow kGeqX1PeqHalf[] = {
    P(0, "TYPE", 0, 1, 0, Choice(kEqModes)),
    P(1, "ATT", -420, 150, 0, Num(-1, kDB)),
    Section(kPeqBands, 0),
};
// A single 42-record half, built with count 112 so that its descriptors carry the same count as
// type 12's own; FxParamRecord maps both halves onto it.
constexpr auto kType12Peq = Build<42>({Section(kGeqX1PeqHalf, 0)}, 112);

// Type 13 "KE-77".
constexpr const char* kKE77Levels[] = {"REPEAT", "INTENS", "BASS", "TREBLE", "ECHO VOL", "REV VOL"};
constexpr const char* kKE77Pans[] = {"PAN HS", "PAN HM", "PAN HL"};
// The Named rows place the six levels at 2..7 and the three pans at 9..11.
constexpr auto kType13 = Build<16>({
    P(0, "SW", 0, 1, 1, Choice(kOffOn)),
    P(1, "MODE", 0, 11, 1, Num()),
    Named(2, kKE77Levels, 0, 100, 50, Num()),
    P(8, "DIR VOL", 0, 100, 0, Num()),
    Named(9, kKE77Pans, 1, 127, 64, Balance()),
    P(12, "TAPE DST", 0, 100, 0, Num()),
    P(13, "WF RATE", 1, 100, 10, Num()),
    P(14, "WF DEPTH", 0, 100, 0, Num()),
    P(15, "REV ST", 0, 1, 0, Choice(kOffOn)),
});

// Type 14 "KV-88": the REVERB program's records 2..19, the NON LNR
// program's 20..32, each with the same three-band EQ.
constexpr SRow kKV88Eq[] = {
    P(0, "Hi Q", 2, 90, 14, Num(-1)),
    P(1, "Hi FREQ", 40, 127, 86, TableHF()),
    P(2, "Hi GAIN", -24, 12, 0, Num(kDB)),
    P(3, "Mid Q", 2, 90, 14, Num(-1)),
    P(4, "Mid FREQ", 0, 127, 48, TableHF()),
    P(5, "Mid GAIN", -24, 12, 0, Num(kDB)),
    P(6, "Low FREQ", 0, 31, 21, TableLF()),
    P(7, "Low GAIN", -24, 12, 0, Num(kDB)),
};
constexpr const char* kKV88Attack[] = {"REV DENS", "ATK GAIN", "ATK TIME", "ATK DENS"};
// The shared EQ lands at 7..14 and again at 25..32; the four attack texts name records 15..18.
constexpr auto kType14 = Build<33>({
    P(0, "MIX BAL", 0, 100, 100, Num()),
    P(1, "MODE", 0, 1, 0, Choice(kKV88Modes)),
    P(2, "PRE DELAY", 0, 160, 0, Num(kMs)),
    P(3, "REV TIME", 9, 197, 38, TableRT()),
    P(4, "HF DAMP", 5, 100, 50, Num(-2)),
    P(5, "REV SEL", 0, 14, 9, Choice(kKV88Programs)),
    P(6, "OUTPUT", 0, 99, 99, Num()),
    Section(kKV88Eq, 7),
    Named(15, kKV88Attack, 0, 9, 5, Num()),
    P(19, "ATK LEV", 0, 99, 50, Num()),
    P(20, "PRE DELAY", 0, 120, 0, Num(kMs)),
    P(21, "REV TIME", 0, 197, 108, TableRT()),
    P(22, "GATE TIME", 10, 450, 300, Num(kMs)),
    P(23, "---", 0, 0, 0, Num()),
    P(24, "OUTPUT", 0, 99, 99, Num()),
    Section(kKV88Eq, 25),
});

// Type 15 "KL-99 x2": common 0..1, halves A 2..17 and B 18..33.
constexpr SRow kKL99Half[] = {
    P(2, "FLT SW", 0, 1, 0, Choice(kOffOn)),
    P(3, "TIMEx2", 0, 1, 0, Choice(kOffOn)),
    P(4, "DLY PHS", 0, 1, 0, Choice(kNrmInv)),
    P(5, "MOD SW", 0, 1, 0, Choice(kOffOn)),
    P(6, "FB PHS", 0, 1, 0, Choice(kNrmInv)),
    Us(7, 8, 4800000, 250000),
    P(9, "FB", 0, 99, 0, Num()),
    P(10, "OUTPUT", 0, 99, 60, Num()),
    P(11, "MOD RATE", 0, 99, 10, Num()),
    P(12, "MOD DEPH", 0, 99, 0, Num()),
    P(13, "DLY EXP", 100, 160, 100, Num(-2)),
    P(14, "EFF", 0, 1, 1, Choice(kOffOn)),
    P(15, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(16, "SYNC", 0, 1, 0, Choice(kOffOn)),
    Notes(17, 17),
};
// The modulation link of the two-half vintage models.
constexpr SRow kModLink[] = {
    P(0, "MOD LINK", 0, 1, 0, Choice(kOffOn)),
    P(1, "CH-B MOD", 0, 1, 1, Choice(kNrmInv)),
};
// kKL99Half is numbered from 2, so offsets 0 and 16 put the halves at 2..17 and 18..33, after the
// link records 0..1; each half's microsecond pair is 7/8 or 23/24.
constexpr auto kType15 = Build<34>({Section(kModLink, 0), Section(kKL99Half, 0), Section(kKL99Half, 16)});

// Type 16 "KM-33".
constexpr auto kType16 = Build<5>({
    P(0, "IN MODE", 0, 1, 1, Choice(kKM33In)),
    P(1, "DIM MODE", 0, 7, 3, Choice(kKM33Dim)),
    P(2, "EFF", 0, 1, 1, Choice(kOffOn)),
    P(3, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(4, "LEVEL", 0, 100, 100, Num()),
});

// Type 17 "KH-44 x2": common 0..1, halves A 2..11 and B 12..21.
constexpr SRow kKH44Half[] = {
    P(2, "LFO1 DEPTH", 0, 100, 50, Num()),
    P(3, "LFO1 RATE", 0, 100, 50, Num()),
    P(4, "LFO2 DEPTH", 0, 100, 10, Num()),
    P(5, "LFO2 RATE", 0, 100, 50, Num()),
    P(6, "CENTER FREQ", 0, 100, 50, Num()),
    P(7, "RESONANCE", 0, 100, 50, Num()),
    P(8, "MODE", 0, 1, 0, Choice(kStages)),
    P(9, "EFF", 0, 1, 1, Choice(kOffOn)),
    P(10, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(11, "LEVEL", 0, 100, 80, Num()),
};
// Offsets 0 and 10 put the halves at 2..11 and 12..21, after the link records 0..1.
constexpr auto kType17 = Build<22>({Section(kModLink, 0), Section(kKH44Half, 0), Section(kKH44Half, 10)});

// Type 18 "KF-55".
constexpr const char* kKF55Knobs[] = {"FEEDBACK", "MANUAL", "RATE", "DEPTH"};
constexpr const char* kKF55Phases[] = {"CH-B MOD", "CH-A PHASE", "CH-B PHASE"};
// The knobs take records 0..3 and the phase switches take 5..7.
constexpr auto kType18 = Build<11>({
    Named(0, kKF55Knobs, 0, 100, 50, Num()),
    P(4, "MODE", 0, 4, 1, Choice(kKF55Modes)),
    Named(5, kKF55Phases, 0, 1, 1, Choice(kNrmInv)),
    P(8, "EFF", 0, 1, 1, Choice(kOffOn)),
    P(9, "DIR", 0, 1, 1, Choice(kOffOn)),
    P(10, "LEVEL", 0, 100, 80, Num()),
});

// Every record is present except GEQ x1's 33..41 of each half in GEQ mode.
static_assert(MissingRecords(kType0) == 0 && MissingRecords(kType1) == 0 && MissingRecords(kType2) == 0);
static_assert(MissingRecords(kType3) == 0 && MissingRecords(kType4) == 0 && MissingRecords(kType5) == 0);
static_assert(MissingRecords(kType6) == 0 && MissingRecords(kType7) == 0 && MissingRecords(kType8) == 0);
static_assert(MissingRecords(kType9) == 0 && MissingRecords(kType10) == 0 && MissingRecords(kType11) == 0);
// The 18 missing records of type 12 are records 33..41 of each of its two halves.
static_assert(MissingRecords(kType12) == 18 && MissingRecords(kType13) == 0 && MissingRecords(kType14) == 0);
static_assert(MissingRecords(kType15) == 0 && MissingRecords(kType16) == 0 && MissingRecords(kType17) == 0);
static_assert(MissingRecords(kType18) == 0 && MissingRecords(kType12Peq) == 0);

// A span's position in this list is the type number FxTypeRecords looks it up by.
constexpr std::array<std::span<const SFxPrmInfo>, kFxTypeCount> kRecords = {
    kType0, kType1, kType2, kType3, kType4, kType5, kType6, kType7, kType8, kType9,
    kType10, kType11, kType12, kType13, kType14, kType15, kType16, kType17, kType18,
};

// ---- GEQ units ----

template <std::size_t N>
constexpr std::array<SPrmDesc, N> Descriptors(const std::array<SFxPrmInfo, N>& records)
{
    // Keeps only each record's descriptor, dropping the names and the show data.
    std::array<SPrmDesc, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = records[i].desc;
    }
    return out;
}

// Type 0 (32 records), type 12 in GEQ mode (33 of its 42) and in PEQ mode.
// Record 0 of type 12 keeps the place of the mode and has no range.
constexpr auto kGeqType0 = Descriptors(Build<32>({Section(kGeqBandRows, 0)}));
// The bands take records 1..32 after record 0, leaving 33..41 with count 0; the others carry count
// 42.
constexpr auto kGeqType12 =
    Descriptors(Build<42>({P(0, "TYPE", 0, 0, 0, Num()), Section(kGeqBandRows, 1)}));
// Record 1 and the bands at 2..41 match kType12Peq's rows, here with count 42 rather than 112.
constexpr auto kGeqType12Peq = Descriptors(
    Build<42>({P(0, "TYPE", 0, 0, 0, Num()), P(1, "ATT", -420, 150, 0, Num(-1, kDB)), Section(kPeqBands, 0)}));

// Only the count marks absence here, since descriptors carry no name.
template <std::size_t N>
constexpr int MissingDescriptors(const std::array<SPrmDesc, N>& descs)
{
    int missing = 0;
    for (const SPrmDesc& d : descs) {
        missing += d.count == 0 ? 1 : 0;
    }
    return missing;
}
// The 9 missing descriptors of kGeqType12 are records 33..41.
static_assert(MissingDescriptors(kGeqType0) == 0 && MissingDescriptors(kGeqType12) == 9);
static_assert(MissingDescriptors(kGeqType12Peq) == 0);

} // namespace

// An unknown type gives an empty span, for which Present answers null at every n.
std::span<const SFxPrmInfo> FxTypeRecords(int type) noexcept
{
    if (type < 0 || type >= kFxTypeCount) {
        return {};
    }
    return kRecords[static_cast<std::size_t>(type)];
}

// Holds one half only, so callers index it by the record's place within its half.
std::span<const SFxPrmInfo> FxGeqX1PeqRecords() noexcept { return kType12Peq; }

// Type 0 ignores mode; for GEQ x1, mode 1 selects the PEQ descriptors and every other mode the GEQ
// ones; any other type gets an empty span.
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

} // namespace fx
