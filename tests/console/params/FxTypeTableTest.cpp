/*
 * Checks the effect type table row by row against a literal list of names, parameter counts,
 * memory percentages, categories and selectable flags. It also checks that types and parameter
 * numbers outside the table answer null or 0. Further tests cover the mode-dependent GEQ x1
 * records, 32-bit delay times spread over two records, selected defaults, reverb program ranges,
 * the GEQ unit types and sums of memory percentages.
 */
#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected row: type number, name, parameter count, memory percentage, category, and whether
// the type may be chosen.
struct STypeCase {
    int type;
    const char* name;
    int count;
    int ram;
    int category;
    bool selectable;
};

// Types run from 0 to 18 without gaps; the out-of-range test starts at 19.
constexpr STypeCase kTypes[] = {
    {0, "Dual GEQ V1", 92, 0, 3, true},    {1, "St.REVERB", 33, 44, 1, true},  {2, "REVERB+GATE", 38, 28, 0, true},
    {3, "DELAY x2", 26, 5, 2, true},       {4, "LONG DELAY", 20, 6, 0, true},  {5, "M.TAP DELAY", 84, 21, 0, true},
    {6, "X.MOD DELAY", 22, 7, 1, true},    {7, "St.CHORUS", 7, 7, 1, true},    {8, "St.FLANGER", 9, 7, 1, true},
    {9, "St.PHASER", 10, 0, 1, true},      {10, "P.SHIFTER x2", 10, 11, 2, true}, {11, "CH STRIP x2", 110, 5, 2, true},
    {12, "GEQ x1", 112, 0, 3, true},       {13, "KE-77", 16, 52, 0, false},    {14, "KV-88", 33, 52, 0, false},
    {15, "KL-99 x2", 34, 52, 2, false},    {16, "KM-33", 5, 7, 1, true},       {17, "KH-44 x2", 22, 0, 2, true},
    {18, "KF-55", 11, 7, 1, true},
};

TEST(FxTypeTableTest, TypeRows)
{
    for (const STypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        ASSERT_NE(FxTypeName(c.type), nullptr);
        EXPECT_EQ(std::string(FxTypeName(c.type)), c.name);
        EXPECT_EQ(FxTypeParamCount(c.type), c.count);
        EXPECT_EQ(FxTypeRamPercent(c.type), c.ram);
        EXPECT_EQ(FxTypeCategory(c.type), c.category);
        EXPECT_EQ(FxTypeSelectable(c.type), c.selectable);
        // Every record carries the type's count; the last one exists, the next not.
        const SPrmDesc* last = FxParamDescriptor(c.type, c.count - 1, 0);
        // Record count-1 must exist and record count must not, which ties the count to the table's
        // real length.
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->count, c.count);
        EXPECT_EQ(FxParamDescriptor(c.type, c.count, 0), nullptr);
    }
}

TEST(FxTypeTableTest, OutsideTheTypes)
{
    // 19 is one past the last type; -1 and 255 probe both sides.
    for (int type : {19, -1, 255}) {
        EXPECT_EQ(FxTypeName(type), nullptr);
        EXPECT_EQ(FxTypeParamCount(type), 0);
        EXPECT_EQ(FxTypeRamPercent(type), 0);
        EXPECT_EQ(FxTypeCategory(type), 0);
        EXPECT_EQ(FxParamDescriptor(type, 0, 0), nullptr);
    }
    // 26 equals DELAY x2's count, so it is the first missing record.
    EXPECT_EQ(FxParamDescriptor(3, 26, 0), nullptr);
    EXPECT_EQ(FxParamDescriptor(3, -1, 0), nullptr);
}

TEST(FxTypeTableTest, GeqX1RecordsDependOnTheEqMode)
{
    // Record 35 exists only in mode 1, while shared records such as 45 are the same object in
    // either mode.
    EXPECT_EQ(FxParamDescriptor(12, 35, 0), nullptr);
    const SPrmDesc* band7Freq = FxParamDescriptor(12, 35, 1);
    ASSERT_NE(band7Freq, nullptr);
    EXPECT_EQ(band7Freq->minimum, 20);
    EXPECT_EQ(band7Freq->maximum, 20000);
    EXPECT_EQ(band7Freq->defaultValue, 5000);
    EXPECT_EQ(FxParamDescriptor(12, 45, 0), FxParamDescriptor(12, 45, 1));
    // Half B starts 56 records after half A (half of 112), so 35 + 56 = 91 is half B's band 7
    // frequency.
    ASSERT_NE(FxParamDescriptor(12, 91, 1), nullptr); // half B, band 7 frequency
    EXPECT_EQ(FxParamDescriptor(12, 91, 1)->defaultValue, 5000);
    EXPECT_EQ(FxParamDescriptor(12, 91, 0), nullptr);
}

TEST(FxTypeTableTest, DelayTimesAreThirtyTwoBitsOverTwoRecords)
{
    struct SCase {
        int type;
        int n;
        std::int32_t max;
        std::int32_t def;
    };
    // Type 5 record 67 is the last tap time, 45 + 2 * 11.
    const SCase cases[] = {{0, 85, 1350000, 200000}, {3, 23, 1350000, 400000}, {4, 11, 2700000, 250000},
                           {5, 67, 2700000, 2400000}, {6, 18, 1000000, 250000}, {11, 107, 1350000, 400000},
                           {12, 109, 1350000, 0},    {15, 23, 4800000, 250000}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The high record carries the 32-bit type and full range; the low record after it has type
        // none.
        const SPrmDesc* high = FxParamDescriptor(c.type, c.n, 0);
        const SPrmDesc* low = FxParamDescriptor(c.type, c.n + 1, 0);
        ASSERT_NE(high, nullptr);
        ASSERT_NE(low, nullptr);
        EXPECT_EQ(high->type, kPrmTypeS32Halves);
        EXPECT_EQ(high->maximum, c.max);
        EXPECT_EQ(high->defaultValue, c.def);
        EXPECT_EQ(low->type, kPrmTypeNone);
    }
}

TEST(FxTypeTableTest, RecordsOfHalvesAndDefaults)
{
    // Tap times 200 to 2400 in steps of 200, pans spread from 1 to 127.
    EXPECT_EQ(FxParamDescriptor(5, 0, 0)->defaultValue, 200);
    EXPECT_EQ(FxParamDescriptor(5, 11, 0)->defaultValue, 2400);
    EXPECT_EQ(FxParamDescriptor(5, 24, 0)->defaultValue, 1);
    EXPECT_EQ(FxParamDescriptor(5, 35, 0)->defaultValue, 127);
    // DELAY x2's B time defaults to 400; KL-99's halves are identical.
    EXPECT_EQ(FxParamDescriptor(3, 9, 0)->defaultValue, 400);
    EXPECT_EQ(FxParamDescriptor(15, 29, 0)->minimum, 100);
    EXPECT_EQ(FxParamDescriptor(15, 29, 0)->maximum, 160);
    EXPECT_EQ(FxParamDescriptor(14, 23, 0)->maximum, 0); // the "---" placeholder
}

TEST(FxTypeTableTest, ReverbProgramRanges)
{
    // Programs 0 to 14 have ranges; 15 and -1 answer null.
    ASSERT_NE(FxReverbProgramRange(0), nullptr);
    EXPECT_EQ(FxReverbProgramRange(0)->minimum, 9);
    EXPECT_EQ(FxReverbProgramRange(0)->maximum, 13);
    EXPECT_EQ(FxReverbProgramRange(7)->maximum, 197);
    EXPECT_EQ(FxReverbProgramRange(14)->minimum, 13);
    EXPECT_EQ(FxReverbProgramRange(15), nullptr);
    EXPECT_EQ(FxReverbProgramRange(-1), nullptr);
}

TEST(FxTypeTableTest, GeqTypes)
{
    EXPECT_EQ(std::string(GeqTypeName(0)), "GEQ V1");
    EXPECT_EQ(std::string(GeqTypeName(12)), "GEQ");
    // Only types 0 and 12 have GEQ names.
    EXPECT_EQ(GeqTypeName(1), nullptr);
    EXPECT_EQ(GeqTypeParamCount(0), 32);
    EXPECT_EQ(GeqTypeParamCount(12), 42);
    EXPECT_EQ(GeqParamDescriptor(0, 32, 0), nullptr);
    EXPECT_EQ(GeqParamDescriptor(12, 33, 0), nullptr);
    // In mode 1 record 41 is the last Q, with maximum 1600; 42 is past the count.
    ASSERT_NE(GeqParamDescriptor(12, 41, 1), nullptr);
    EXPECT_EQ(GeqParamDescriptor(12, 41, 1)->maximum, 1600);
    EXPECT_EQ(GeqParamDescriptor(12, 42, 1), nullptr);
    // With mode 2, record 1 is still found but band record 2 is not.
    EXPECT_EQ(GeqParamDescriptor(12, 2, 2), nullptr);
    EXPECT_NE(GeqParamDescriptor(12, 1, 2), nullptr);
    EXPECT_EQ(GeqParamDescriptor(0, -1, 0), nullptr);
}

TEST(FxTypeTableTest, MemoryBudgetOfFourUnits)
{
    // St.REVERB 44 + REVERB+GATE 28 + M.TAP DELAY 21 + LONG DELAY 6 is 99; swapping in P.SHIFTER
    // x2's 11 gives 104.
    EXPECT_EQ(FxTypeRamPercent(1) + FxTypeRamPercent(2) + FxTypeRamPercent(5) + FxTypeRamPercent(4), 99);
    EXPECT_EQ(FxTypeRamPercent(1) + FxTypeRamPercent(2) + FxTypeRamPercent(5) + FxTypeRamPercent(10), 104);
}

} // namespace
