// The pieces every KP-9 screen shares: the group-level table and stepper,
// the LED ring steps of the dials and the number and count texts.

#include "console/screens/kp9/ZKT09Kit.h"

#include "console/lcd/UILevelTables.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ZKT09LevelTableTest, ItsFirst128LevelsAreTheConsolesAndItEndsAtPlus20dB)
{
    // Index 0 holds minus infinity, index 97 holds 0 and index 143 holds 200, and the whole table
    // must be ascending.
    const auto kp9 = ZKT09LevelTable();
    const auto console = ui::Level7Table();
    EXPECT_TRUE(std::equal(console.begin(), console.end(), kp9.begin()));
    EXPECT_EQ(kp9[0], ui::kLevelMinusInfinity);
    EXPECT_EQ(kp9[97], 0);
    EXPECT_EQ(kp9[143], 200);
    EXPECT_TRUE(std::is_sorted(kp9.begin(), kp9.end()));
}

TEST(ZKT09LevelTableTest, TheConsoleTableHoldsTheLevelsTheStepsAreBuiltOn)
{
    // The five thirds-of-a-decibel steps between -21 dB and -12 dB.
    constexpr std::array<std::pair<int, int>, 5> kSteps{{{50, -207}, {53, -187}, {56, -167}, {59, -147}, {62, -127}}};
    for (const auto& [index, level] : kSteps) {
        SCOPED_TRACE(index);
        // These indices are into the console's fine table, not the KP-9 one.
        EXPECT_EQ(ui::FineLevelTable()[static_cast<std::size_t>(index)], level);
    }
}

TEST(ZKT09LevelTableTest, TheStepperCoversTheWholeTable)
{
    // The shared stepper maps values to indices and back up to index 143; because the table
    // ascends from minus infinity at index 0, index 1, at -800, is its lowest finite level.
    CUIValueStepperLevelTbl& stepper = ZKT09LevelStepper();
    EXPECT_EQ(stepper.ValueToIndex(200), 143);
    EXPECT_EQ(stepper.ValueToIndex(0), 97);
    EXPECT_EQ(stepper.IndexToValue(143), 200);
    EXPECT_EQ(stepper.IndexToValue(1), -800);
}

// A dial value, the LED step it must light, and whether that value is the dial's reference, which
// gets the mark.
struct SLedCase {
    EZKT09Dial dial;
    std::int32_t value;
    int step;
    bool mark;
};

TEST(ZKT09LedStepTest, EachDialLightsTheStepOfItsBounds)
{
    // The values sit on each side of step boundaries: a group level of -420 still lights step 0
    // and -419 lights step 1, 9 stays on step 6 and 10 moves to step 7; group level 0, pan 64 and
    // EQ gain 0 are the marked references.
    constexpr std::array<SLedCase, 17> kCases{{
        {EZKT09Dial::kGroupLevel, -420, 0, false},
        {EZKT09Dial::kGroupLevel, -419, 1, false},
        {EZKT09Dial::kGroupLevel, 0, 6, true},
        {EZKT09Dial::kGroupLevel, 9, 6, false},
        {EZKT09Dial::kGroupLevel, 10, 7, false},
        {EZKT09Dial::kGroupLevel, 200, 12, false},
        {EZKT09Dial::kReverbSend, 99, 11, false},
        {EZKT09Dial::kReverbSend, 100, 12, false},
        {EZKT09Dial::kPan, 4, 0, false},
        {EZKT09Dial::kPan, 5, 1, false},
        {EZKT09Dial::kPan, 64, 6, true},
        {EZKT09Dial::kPan, 124, 12, false},
        {EZKT09Dial::kEqGain, 0, 6, true},
        {EZKT09Dial::kEqFreq, 39, 0, false},
        {EZKT09Dial::kEqFreq, 40, 1, false},
        {EZKT09Dial::kEqFreq, 12499, 11, false},
        {EZKT09Dial::kEqFreq, 12500, 12, false},
    }};
    for (const SLedCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.dial) << " " << c.value);
        EXPECT_EQ(ZKT09LedStep(c.dial, c.value), c.step);
        EXPECT_EQ(ZKT09DialReference(c.dial) == c.value, c.mark);
    }
}

TEST(ZKT09TextsTest, CountsAndNumbers)
{
    // Only counts other than 0 and 1 take the plural.
    EXPECT_EQ(ZKT09UnitCountText(0), "0 unit");
    EXPECT_EQ(ZKT09UnitCountText(1), "1 unit");
    EXPECT_EQ(ZKT09UnitCountText(2), "2 units");
    // List numbers are shown one-based with at least two digits, so -1 gives 00 and 99 gives 100.
    EXPECT_EQ(ZKT09ListNumberText(0), "01");
    EXPECT_EQ(ZKT09ListNumberText(98), "99");
    EXPECT_EQ(ZKT09ListNumberText(99), "100");
    EXPECT_EQ(ZKT09ListNumberText(-1), "00");
    // A three-digit number starts at x 0 instead of the given 4.
    EXPECT_EQ(ZKT09ListNumberX(98, 4), 4);
    EXPECT_EQ(ZKT09ListNumberX(99, 4), 0);
}

TEST(ZKT09TextsTest, AnAddressMovesOntoAUnit)
{
    // The port lands in bit 19 and the unit from bit 20 up; on an address that already carries a
    // unit, the port and unit are replaced rather than combined.
    EXPECT_EQ(ZKT09OnUnit(0x28000005, 1, 7), 0x28000005u | (1u << 19) | (7u << 20));
    EXPECT_EQ(ZKT09OnUnit(0x28000005u | (1u << 19) | (9u << 20), 0, 3), 0x28000005u | (3u << 20));
}

} // namespace
