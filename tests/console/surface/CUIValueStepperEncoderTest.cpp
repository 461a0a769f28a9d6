/*
 * Tests the steppers that turn a step index into a parameter value and back, for the fader level
 * table, the 10-, 8- and 7-bit level laws and the 8-bit frequency law. Each stepper comes from a
 * global getter, so every test sees the same shared instance. Most checks pin fixed points of
 * IndexToValue, ValueToIndex and RangeToIndex. One test drives Step through a local control, which
 * reads and writes its own raw cell.
 */
#include "console/surface/CUIValueStepperEncoder.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/UILevelTables.h"
#include "console/surface/UIFaderLevelTable.h"

#include <gtest/gtest.h>

namespace {

// A control over a plain level cell with the fader level range.
class CLevelControl : public CHMIControl {
public:
    // No parent is given, and the stepper is attached so that Step can reach this control's raw
    // value through GetRaw and SetRaw.
    explicit CLevelControl(CHMIValueStepper& stepper) : CHMIControl(nullptr) { SetStepper(&stepper); }
    std::int32_t GetRaw() override { return raw; }
    void SetRaw(std::int32_t value) override { raw = value; }
    // The range matches the 10-bit law's ends. Index 0 gives -32768 and the top gives 100, so Step
    // can be checked clamping at both ends.
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override
    {
        minimum = -32768;
        maximum = 100;
    }
    // Starts at the bottom, so the first Step(+1) begins from index 0.
    std::int32_t raw = -32768;
};

TEST(FaderLevelTableTest, RisesThroughItsFixedPoints)
{
    const auto table = ui::FaderLevelTable();
    // Neighbours may be equal, so the table only has to be non-decreasing.
    for (std::size_t i = 1; i < table.size(); ++i) {
        ASSERT_LE(table[i - 1], table[i]) << i;
    }
    EXPECT_EQ(table[776], 0);
    EXPECT_GT(table[2], -900);
}

TEST(LevelStepperTest, Level8MapsTheFaderPositions)
{
    CUIValueStepperLevel8& s = GetLevel8ValueStepper();
    EXPECT_EQ(s.IndexToValue(194), 0);
    EXPECT_EQ(s.IndexToValue(255), 100);
    EXPECT_EQ(s.IndexToValue(0), -32768);
    EXPECT_EQ(s.ValueToIndex(0), 194);
    EXPECT_EQ(s.ValueToIndex(100), 255);
    const SRange32 range = s.RangeToIndex({-100, 0});
    EXPECT_EQ(range.min, 0);
    EXPECT_EQ(range.max, 255);
}

TEST(LevelStepperTest, Level10FindsTheStepBelowTheFirstHigherLevel)
{
    CUIValueStepperLevel10& s = GetLevel10ValueStepper();
    // ValueToIndex takes the step just below the first higher level. Index 1 holds -905, which is
    // above -906 and below -900. So -900 gives 1, and -906 gives 0.
    EXPECT_EQ(s.ValueToIndex(-900), 1);
    EXPECT_EQ(s.ValueToIndex(-32768), 0);
    EXPECT_EQ(s.ValueToIndex(-906), 0);
    EXPECT_EQ(s.ValueToIndex(200), 1023);
    // An index past the last step reads the top value.
    EXPECT_EQ(s.IndexToValue(5000), 100); // clamped
    const SRange32 whole = s.RangeToIndex({-32768, 100});
    EXPECT_EQ(whole.min, 0);
    EXPECT_EQ(whole.max, 1023);
    // Index 8 is the first step at or above -800. The range ends on the last index still at 0.
    const SRange32 part = s.RangeToIndex({-800, 0});
    EXPECT_EQ(part.min, 8);
    // The last step still at 0 dB; the 8-bit law keeps it on position 194.
    EXPECT_EQ(s.IndexToValue(part.max), 0);
    EXPECT_GT(s.IndexToValue(part.max + 1), 0);
    // Dividing a 10-bit index by 4 lands on the 8-bit position, and 194 is where the 8-bit law
    // reads 0.
    EXPECT_EQ(part.max / 4, 194);
}

TEST(LevelStepperTest, AStepMovesOneTenthOfADecibelAndFallsToMinusInfinity)
{
    CLevelControl control(GetLevel10ValueStepper());
    // One step up from -32768 reaches index 1, which is -905. One step down returns to index 0.
    GetLevel10ValueStepper().Step(control, 1, 0);
    EXPECT_EQ(control.raw, -905);
    GetLevel10ValueStepper().Step(control, -1, 0);
    EXPECT_EQ(control.raw, -32768);
    control.raw = 99;
    // 99 plus five steps would pass 100, so the result stays at the range's top.
    GetLevel10ValueStepper().Step(control, 5, 0);
    EXPECT_EQ(control.raw, 100); // clamped to the range
}

TEST(LevelStepperTest, Level7UsesTheSevenBitTable)
{
    CUIValueStepperLevel7& s = GetLevel7ValueStepper();
    const auto table = ui::Level7Table();
    EXPECT_EQ(s.IndexToValue(127), table[127]);
    EXPECT_EQ(s.ValueToIndex(table[97]), 97);
    EXPECT_EQ(s.GetHighest(), 127);
}

TEST(FreqStepperTest, TwentyHertzToTwentyKilohertz)
{
    CUIValueStepperFreq8& s = GetFreq8ValueStepper();
    EXPECT_EQ(s.IndexToValue(0), 20);
    EXPECT_EQ(s.IndexToValue(255), 20000);
    // Index 300 is past 255 and reads the last value.
    EXPECT_EQ(s.IndexToValue(300), 20000);
    EXPECT_EQ(s.ValueToIndex(20000), 255);
    // A value below 20 Hz gives the first index.
    EXPECT_EQ(s.ValueToIndex(19), 0);
    for (int i = 1; i < 256; ++i) {
        ASSERT_LE(s.IndexToValue(i - 1), s.IndexToValue(i)) << i;
    }
    // 20 Hz is on the first two steps; the later one answers.
    const SRange32 range = s.RangeToIndex({20, 20000});
    // Indices 0 and 1 both hold 20, and the range's lower end takes the later one.
    EXPECT_EQ(range.min, 1);
    EXPECT_EQ(range.max, 255);
}

} // namespace
