/*
 * Checks every effect parameter record against the flat expected list, then spot-checks named
 * records, multi-tap defaults, GEQ unit descriptors and the shared value tables. Each expected row
 * names a type, a parameter number and a mode; a negative mode means the same record is expected
 * in both EQ modes. Table checks compare data pointers, so records must point into the shared
 * value tables rather than hold copies. Counting rows per type shows that the list covers every
 * parameter.
 */
#include "FxPrmInfoExpected.h"

#include "console/params/FxTypeTable.h"
#include "console/params/FxValueTables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Maps a null text to "(none)", so a missing name compares as a string and prints readably in
// failures.
std::string Str(const char* text) { return text != nullptr ? text : "(none)"; }

// Joins texts with '|' to match the expected choices: two texts A and B give "A|B", and no texts
// give an empty string.
std::string Joined(std::span<const char* const> texts)
{
    std::string out;
    for (const char* t : texts) {
        out += (out.empty() ? "" : "|") + std::string(t);
    }
    return out;
}

void ExpectTable(const SFxPrmInfo& r, test::EExpectedTable table, const char* choices)
{
    const SFxPrmTable& t = r.table;
    switch (table) {
    // Choice tables are compared by their joined texts only.
    case test::kTabChoice:
        EXPECT_EQ(Joined(t.texts), choices);
        return;
    case test::kTabNone:
        // A record without a table must leave all three spans empty.
        EXPECT_TRUE(t.texts.empty() && t.values.empty() && t.bytes.empty());
        return;
    case test::kTabKV88Low:
        // The low-frequency table holds bytes rather than 16-bit values, so it is checked apart
        // from the map below.
        EXPECT_EQ(t.bytes.data(), fx::KV88LowFreqTable().data());
        EXPECT_EQ(t.bytes.size(), 32u);
        return;
    default:
        break;
    }
    // Only the four 16-bit tables reach this point; at would throw std::out_of_range for any other
    // enum value.
    const std::map<test::EExpectedTable, std::span<const std::int16_t>> values = {
        {test::kTabFreq, fx::FxFrequencyTable()},
        {test::kTabLevel, fx::FxLevelTable()},
        {test::kTabRevTime, fx::KV88RevTimeTable()},
        {test::kTabKV88Freq, fx::KV88FreqTable()},
    };
    const std::span<const std::int16_t> expected = values.at(table);
    // The record must share the table's storage, not merely hold equal contents.
    EXPECT_EQ(t.values.data(), expected.data());
    EXPECT_EQ(t.values.size(), expected.size());
}

void ExpectRecord(const test::SExpectedFxRow& row, int mode)
{
    const test::SExpectedFxRecord& e = row.record;
    const SFxPrmInfo* r = FxParamRecord(row.type, row.n, mode);
    // A row with the no-record type expects both lookups to return null.
    if (e.type == test::kExpectNoRecord) {
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(FxParamDescriptor(row.type, row.n, mode), nullptr);
        return;
    }
    ASSERT_NE(r, nullptr);
    // The descriptor lookup must return the address of the record's own desc member.
    EXPECT_EQ(FxParamDescriptor(row.type, row.n, mode), &r->desc);
    EXPECT_EQ(r->desc.minimum, e.minimum);
    EXPECT_EQ(r->desc.maximum, e.maximum);
    EXPECT_EQ(r->desc.defaultValue, e.def);
    EXPECT_EQ(r->desc.type, e.type);
    // Every record carries the parameter count of its type.
    EXPECT_EQ(r->desc.count, FxTypeParamCount(row.type));
    // A null name marks the low half of a 32-bit time, so only its descriptor fields are checked.
    if (e.name == nullptr) {
        return;
    }
    EXPECT_EQ(Str(r->name), e.name);
    EXPECT_EQ(r->kind, e.kind);
    EXPECT_EQ(r->exponent, e.exponent);
    EXPECT_EQ(Str(r->unit), Str(e.unit));
    ExpectTable(*r, e.table, e.choices);
}

TEST(FxPrmInfoTableTest, EveryRecordOfEveryType)
{
    std::map<int, int> rowsOfType;
    for (const test::SExpectedFxRow& row : test::ExpectedFxRecords()) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << " n " << row.n << " mode " << row.mode);
        ++rowsOfType[row.type];
        // Rows with a mode are checked in that mode; the rest must match in both modes.
        if (row.mode >= 0) {
            ExpectRecord(row, row.mode);
            continue;
        }
        ExpectRecord(row, 0);
        ExpectRecord(row, 1);
    }
    // Every parameter of every type is listed (GEQ x1 once in each mode).
    for (int type = 0; type < fx::kFxTypeCount; ++type) {
        SCOPED_TRACE(type);
        // GEQ x1 rows appear once per mode, so its 112 parameters need 224 rows.
        const int modes = type == fx::kFxTypeGeqX1 ? 2 : 1;
        EXPECT_EQ(rowsOfType[type], FxTypeParamCount(type) * modes);
        // The type's own record list must also match its parameter count.
        EXPECT_EQ(static_cast<int>(fx::FxTypeRecords(type).size()), FxTypeParamCount(type));
    }
}

TEST(FxPrmInfoTableTest, RecordsNamedInTheChecks)
{
    const SFxPrmInfo* freq = FxParamRecord(12, 35, 1); // PEQ band 7 of half A
    ASSERT_NE(freq, nullptr);
    EXPECT_EQ(Str(freq->name), "FREQ");
    EXPECT_EQ(freq->desc.defaultValue, 5000);
    EXPECT_EQ(freq->kind, kFxShowNumber);
    EXPECT_EQ(Str(freq->unit), "Hz");

    const SFxPrmInfo* gain = FxParamRecord(12, 45, 0);
    ASSERT_NE(gain, nullptr);
    // Gain 45 is the same record object in both modes.
    EXPECT_EQ(gain, FxParamRecord(12, 45, 1));
    EXPECT_EQ(Str(gain->name), "GAIN");
    EXPECT_EQ(gain->desc.minimum, -360);

    // DELAY x2 has 26 parameters, so number 26 is past its end.
    EXPECT_EQ(FxParamRecord(3, 26, 0), nullptr);
    EXPECT_EQ(Str(FxParamRecord(14, 23, 0)->name), "---");
    EXPECT_EQ(FxParamRecord(11, 93, 0)->desc.defaultValue, 400);
    EXPECT_EQ(Str(FxParamRecord(11, 3, 0)->table.texts[13]), " INF:1");
}

TEST(FxPrmInfoTableTest, MultiTapDefaults)
{
    constexpr std::int32_t kPans[] = {1, 11, 23, 35, 46, 58, 70, 81, 92, 104, 115, 127};
    for (int tap = 0; tap < 12; ++tap) {
        SCOPED_TRACE(tap);
        // For tap 11: time 2400, pan 127, and a 32-bit time at 45 + 22 = 67 with default 2400000.
        EXPECT_EQ(FxParamDescriptor(5, tap, 0)->defaultValue, 200 * (tap + 1));
        EXPECT_EQ(FxParamDescriptor(5, 12 + tap, 0)->defaultValue, 100);
        EXPECT_EQ(FxParamDescriptor(5, 24 + tap, 0)->defaultValue, kPans[tap]);
        // Each 32-bit time takes two records, high then low, so the tap numbers step by 2.
        EXPECT_EQ(FxParamDescriptor(5, 45 + 2 * tap, 0)->defaultValue, 200000 * (tap + 1));
    }
}

// Descriptors of the GEQ units: type 0, and type 12 in each EQ mode.
TEST(FxPrmInfoTableTest, GeqUnitDescriptors)
{
    struct SCase {
        int type;
        int mode;
        int first;
        int last;
        std::int32_t min;
        std::int32_t max;
        std::int32_t def;
    };
    // Type 0 has the wider range on record 0, then 31 band records; type 12 has an empty-range
    // record 0, the wider record 1, and in mode 0 band records 2 to 32.
    const SCase cases[] = {
        {0, 0, 0, 0, -420, 150, 0},  {0, 0, 1, 31, -150, 150, 0}, {12, 0, 0, 0, 0, 0, 0},
        {12, 0, 1, 1, -420, 150, 0}, {12, 0, 2, 32, -150, 150, 0}, {12, 1, 0, 0, 0, 0, 0},
        {12, 1, 1, 1, -420, 150, 0},
    };
    for (const SCase& c : cases) {
        for (int n = c.first; n <= c.last; ++n) {
            SCOPED_TRACE(testing::Message() << c.type << " " << c.mode << " " << n);
            const SPrmDesc* d = GeqParamDescriptor(c.type, n, c.mode);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->minimum, c.min);
            EXPECT_EQ(d->maximum, c.max);
            EXPECT_EQ(d->defaultValue, c.def);
            EXPECT_EQ(d->type, kPrmTypeS16);
            EXPECT_EQ(d->count, GeqTypeParamCount(c.type));
        }
    }
    // In mode 0, type 12 stops at record 32 even though its count is 42.
    for (int n = 33; n <= 41; ++n) {
        EXPECT_EQ(GeqParamDescriptor(12, n, 0), nullptr);
    }
    constexpr std::int32_t kFreqs[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000};
    for (int band = 0; band < 8; ++band) {
        SCOPED_TRACE(band);
        // In mode 1 each band takes five records from 2 on (switch, type, gain, frequency, Q), so
        // band 7 covers 37 to 41.
        const int n = 2 + 5 * band;
        const SPrmDesc* sw = GeqParamDescriptor(12, n, 1);
        const SPrmDesc* type = GeqParamDescriptor(12, n + 1, 1);
        const SPrmDesc* gain = GeqParamDescriptor(12, n + 2, 1);
        const SPrmDesc* freq = GeqParamDescriptor(12, n + 3, 1);
        const SPrmDesc* q = GeqParamDescriptor(12, n + 4, 1);
        ASSERT_TRUE(sw && type && gain && freq && q);
        EXPECT_EQ(sw->maximum, 1);
        EXPECT_EQ(sw->defaultValue, 1);
        EXPECT_EQ(type->maximum, 4);
        EXPECT_EQ(gain->minimum, -150);
        EXPECT_EQ(gain->maximum, 150);
        EXPECT_EQ(freq->minimum, 20);
        EXPECT_EQ(freq->maximum, 20000);
        EXPECT_EQ(freq->defaultValue, kFreqs[band]);
        EXPECT_EQ(q->minimum, 36);
        EXPECT_EQ(q->maximum, 1600);
        EXPECT_EQ(q->defaultValue, 300);
        // The count stays at the type's 42 whatever the mode.
        EXPECT_EQ(q->count, 42);
    }
}

TEST(FxValueTablesTest, FrequencyTableIsTheFirstPartOfTheStepTable)
{
    const auto steps = fx::FrequencyStepTable();
    const auto freqs = fx::FxFrequencyTable();
    ASSERT_EQ(steps.size(), 149u);
    ASSERT_EQ(freqs.size(), 141u);
    // The frequency table shares storage with the step table as its first 141 entries.
    EXPECT_EQ(freqs.data(), steps.data());
    // Values equal their index up to 22, then widen: index 23 holds 24.
    const std::pair<int, int> entries[] = {{0, 0},     {22, 22},      {23, 24},      {30, 36},
                                           {48, 100},  {88, 1000},    {128, 10000},  {140, 20000},
                                           {141, 21000}, {148, 31500}};
    for (auto [index, value] : entries) {
        EXPECT_EQ(steps[static_cast<std::size_t>(index)], value) << index;
    }
    // Strictly increasing, so no value repeats.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LT(steps[i - 1], steps[i]) << i;
    }
}

TEST(FxValueTablesTest, LevelAndKV88Tables)
{
    const auto levels = fx::FxLevelTable();
    // Index 0 holds the lowest 16-bit value, far below the -800 at index 1.
    EXPECT_EQ(levels[0], -32768);
    EXPECT_EQ(levels[1], -800);
    EXPECT_EQ(levels[99], -2);
    EXPECT_EQ(levels[100], 0);
    EXPECT_EQ(levels[127], 60);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_LT(levels[i - 1], levels[i]) << i;
    }
    const auto rt = fx::KV88RevTimeTable();
    ASSERT_EQ(rt.size(), 198u);
    EXPECT_EQ(rt[0], -9);
    // The reverb time table has no 0: index 8 holds -1 and index 9 holds 1.
    EXPECT_EQ(rt[8], -1);
    EXPECT_EQ(rt[9], 1);
    EXPECT_EQ(rt[38], 30);
    EXPECT_EQ(rt[108], 100);
    EXPECT_EQ(rt[109], 110);
    EXPECT_EQ(rt[197], 990);
    const auto hf = fx::KV88FreqTable();
    ASSERT_EQ(hf.size(), 128u);
    EXPECT_EQ(hf[0], 25);
    EXPECT_EQ(hf[86], 303);
    EXPECT_EQ(hf[127], 999);
    const auto lf = fx::KV88LowFreqTable();
    ASSERT_EQ(lf.size(), 32u);
    EXPECT_EQ(lf[0], 4);
    EXPECT_EQ(lf[21], 35);
    EXPECT_EQ(lf[31], 100);
}

} // namespace
