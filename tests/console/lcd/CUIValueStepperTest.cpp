/*
 * Tests the value steppers, which move a control's raw value by a count of steps and report any
 * step past the range through OnLimit. CRecControl keeps its own raw value and records every
 * OnChanged and OnLimit call. The fixture's test key manager stands in for Shift through
 * hostShift. StepFrom builds a fresh control for each step, so cases do not affect one another.
 * Table steppers step through a table's entries between a lowest and a highest usable index, and
 * other steppers scale, snap or stop at detents. Further tests check the level tables and the
 * bounds of the shared stepper instances.
 */
#include "console/lcd/CUIValueStepper.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/lcd/UILevelTables.h"
#include "console/params/FxValueTables.h"
#include "console/params/PrmNumbers.h"
#include "tests/console/hmi/UITestSupport.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// A 32-bit control over its own value that records changes and overshoots.
class CRecControl : public CHMIControl {
public:
    // The control has no parent, and SetRange fixes the minimum and maximum that the steppers
    // clamp to.
    CRecControl(std::int32_t minimum, std::int32_t maximum, std::int32_t value) : CHMIControl(nullptr), raw(value)
    {
        SetRange(minimum, maximum);
    }
    [[nodiscard]] std::int32_t GetRaw() override { return raw; }
    void SetRaw(std::int32_t value) override { raw = value; }
    void OnChanged(std::int32_t index) override { changes.push_back(index); }
    void OnLimit(std::int32_t overshoot) override { limits.push_back(overshoot); }

    std::int32_t raw;
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> limits;
};

class CClosedLock : public CHMICtrlLock {
public:
    // This lock always refuses, and refusals counts how often OnLocked was called.
    [[nodiscard]] bool IsLocked() override { return true; }
    void OnLocked() override { ++refusals; }
    int refusals = 0;
};

class StepperTest : public testing::Test {
protected:
    // The stepper reads Shift from the current key manager. The destructor clears it so no later
    // test reads this fixture's keys after they are gone.
    StepperTest() { SetCurrentKeyManager(&keys); }
    ~StepperTest() override { SetCurrentKeyManager(nullptr); }

    // The raw value after one step from `value` (Shift as given).
    std::int32_t StepFrom(CHMIValueStepper& stepper, std::int32_t minimum, std::int32_t maximum, std::int32_t value,
                          std::int32_t step, bool shift = false)
    {
        // Shift has to be set before Step, because the stepper reads it during the step.
        keys.hostShift = shift;
        CRecControl control(minimum, maximum, value);
        control.SetStepper(&stepper);
        stepper.Step(control, step, 0);
        return control.raw;
    }

    test::CTestKeyManager keys;
};

constexpr std::array<short, 3> kTens = {0, 10, 20};

TEST_F(StepperTest, TableStepsLandOnEntries)
{
    // Usable indexes run from 0 to 2. The false argument turns off raw steps with Shift.
    CUIValueStepperTable<short> table(kTens, false, 0, 2);
    // A value maps to the entry at or below it, clamped to the table, so 15 maps to index 1 and -5
    // to index 0. IndexToValue(7) clamps to index 2.
    EXPECT_EQ(table.ValueToIndex(15), 1);
    EXPECT_EQ(table.ValueToIndex(-5), 0);
    EXPECT_EQ(table.ValueToIndex(99), 2);
    EXPECT_EQ(table.IndexToValue(7), 20);
    EXPECT_EQ(table.RangeToIndex({-1000, 1000}).min, 0);
    EXPECT_EQ(table.RangeToIndex({-1000, 1000}).max, 2);
    // A value between entries steps to the neighbouring entry in the step's direction (15 goes
    // down to 10 and up to 20), and an entry steps to the next entry.
    EXPECT_EQ(StepFrom(table, 0, 20, 15, -1), 10);
    EXPECT_EQ(StepFrom(table, 0, 20, 15, 1), 20);
    EXPECT_EQ(StepFrom(table, 0, 20, 10, -1), 0);
    // Raw steps are off: Shift changes nothing.
    EXPECT_EQ(StepFrom(table, 0, 20, 10, 1, true), 20);
}

TEST_F(StepperTest, UsableIndexesStayInsideTheTable)
{
    // Lowest and highest indexes given outside the table are clamped to 0..2.
    CUIValueStepperTable<short> table(kTens, true, -3, 9);
    EXPECT_EQ(table.GetLowest(), 0);
    EXPECT_EQ(table.GetHighest(), 2);
    EXPECT_EQ(table.IndexToValue(50), 20);
    // An empty table maps every index to 0, and stepping it sets the value to 0.
    CUIValueStepperTable<short> empty(std::span<const short>{}, true, 0, 5);
    EXPECT_EQ(empty.IndexToValue(3), 0);
    EXPECT_EQ(StepFrom(empty, 0, 10, 4, 1), 0);
}

TEST_F(StepperTest, TableStepAtTheTopKeepsTheValueAndReportsTheExcess)
{
    CUIValueStepperTable<short> table(kTens, true, 0, 2);
    CRecControl control(0, 20, 20);
    control.SetStepper(&table);
    table.Step(control, 3, 0);
    EXPECT_EQ(control.raw, 20);
    EXPECT_TRUE(control.changes.empty());
    // The value is already at the last index, so the whole step of 3 is reported as excess and
    // OnChanged is never called.
    EXPECT_EQ(control.limits, std::vector<std::int32_t>{3});
}

TEST_F(StepperTest, TableStepDownNeverRaisesAValueBelowTheLowestEntry)
{
    // The lowest usable index is 1 (value 10). Stepping down from 5, which is below that entry,
    // keeps 5 and reports the step of -1 as excess.
    CUIValueStepperTable<short> table(kTens, true, 1, 2);
    CRecControl control(0, 20, 5);
    table.Step(control, -1, 0);
    EXPECT_EQ(control.raw, 5);
    EXPECT_EQ(control.limits, std::vector<std::int32_t>{-1});
    EXPECT_EQ(StepFrom(table, 0, 20, 5, 1), 20);
}

TEST_F(StepperTest, TableRawStepsWithShiftAreClampedToTheRawRange)
{
    CUIValueStepperTable<short> table(kTens, true, 0, 2);
    // With raw steps on, Shift moves the raw value by the step itself (15 to 16). 19 + 4 clamps to
    // 20, and the 3 left over goes to OnLimit.
    EXPECT_EQ(StepFrom(table, 0, 20, 15, 1, true), 16);
    CRecControl control(0, 20, 19);
    keys.hostShift = true;
    table.Step(control, 4, 0);
    EXPECT_EQ(control.raw, 20);
    EXPECT_EQ(control.limits, std::vector<std::int32_t>{3});
}

TEST_F(StepperTest, LockedTableControlIsNotStepped)
{
    CUIValueStepperTable<short> table(kTens, true, 0, 2);
    CClosedLock lock;
    CRecControl control(0, 20, 10);
    control.SetLock(&lock);
    table.Step(control, 1, 0);
    EXPECT_EQ(control.raw, 10);
    // A locked control keeps its value, and the lock is told once.
    EXPECT_EQ(lock.refusals, 1);
}

TEST_F(StepperTest, TableValueShiftStepsTurnCoarseAtTheThreshold)
{
    CUIValueStepperTableValue<short> stepper(fx::FrequencyStepTable(), 20, 20000);
    struct SCase {
        std::int32_t value;
        std::int32_t step;
        std::int32_t expected;
    };
    // With Shift, values below 1000 move by 1 (500 to 501). From 1000 up they move by 10 and snap
    // to a multiple of 10: 1003 + 1 gives 1010, 1005 - 1 gives 1000, and 1000 - 1 gives 999. A
    // step of 0 changes nothing.
    const SCase cases[] = {
        {999, 1, 1000},   {1000, 1, 1010}, {1003, 1, 1010}, {1003, 2, 1020}, {1020, -1, 1010},
        {1005, -1, 1000}, {1000, -1, 999}, {500, 1, 501},   {1003, 0, 1003}, {1000, 0, 1000},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
        EXPECT_EQ(StepFrom(stepper, 20, 20000, c.value, c.step, true), c.expected);
    }
    // Without Shift: the table's entries.
    EXPECT_EQ(StepFrom(stepper, 20, 20000, 1000, 1), 1060);
    EXPECT_EQ(StepFrom(stepper, 20, 20000, 1003, -1), 1000);
}

TEST_F(StepperTest, TableValueBoundsAreSearchedInTheTable)
{
    const auto table = fx::FrequencyStepTable();
    // Bounds come back as table indexes: a value between entries gives the index of the entry
    // below it, so 23 gives 22.
    EXPECT_EQ(FindTableBounds(table, 20, 1000).min, 20);
    EXPECT_EQ(FindTableBounds(table, 23, 1000).min, 22);
    EXPECT_EQ(FindTableBounds(table, 20, 1000).max, 88);
    EXPECT_EQ(FindTableBounds(table, 0, 20000).min, 0);
    // A bound above the last entry stops there.
    EXPECT_EQ(FindTableBounds(table, 20, 32000).max, 148);
    EXPECT_EQ(FindTableBounds(table, 32000, 32000).min, 148);
}

TEST_F(StepperTest, LevelTableWithShiftJumpsAcrossMinusInfinity)
{
    CUIValueStepperLevelTbl stepper(ui::FineLevelTable(), true, 0, 127);
    // With Shift, a step down from -905 or lower skips straight to the range minimum, and a step
    // up from the minimum skips to -905.
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -905, -1, true), -32768);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -900, -10, true), -32768);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -32768, 1, true), -905);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -904, -1, true), -905);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -100, 1, true), -99);
    // Without Shift the table's entries.
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -32768, 1), -800);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, -800, -1), -32768);
    EXPECT_EQ(StepFrom(stepper, -32768, 100, 0, 1), 3);
}

TEST_F(StepperTest, NormalScalesByModeAndShift)
{
    CUIValueStepperNormal mode0(0);
    CUIValueStepperNormal mode1(1);
    CUIValueStepperNormal mode2(2);
    // Mode 0 steps by 1 either way. Mode 1 steps by 10 with Shift and 1 without, and mode 2 steps
    // by 10 without Shift and 1 with it.
    EXPECT_EQ(StepFrom(mode0, 0, 1000, 100, 1, true), 101);
    EXPECT_EQ(StepFrom(mode1, 0, 1000, 100, 1, true), 110);
    EXPECT_EQ(StepFrom(mode1, 0, 1000, 100, 1, false), 101);
    EXPECT_EQ(StepFrom(mode2, 0, 1000, 100, -1, false), 90);
    EXPECT_EQ(StepFrom(mode2, 0, 1000, 100, -1, true), 99);
}

TEST_F(StepperTest, AcceleratedStepsFollowTheDecade)
{
    CUIValueStepperAccele stepper(10);
    // With Shift, the step size grows with the value: 500 and 5 step by 10, and 5000 steps by 100
    // in either direction. Without Shift the step is 1.
    EXPECT_EQ(StepFrom(stepper, -100000, 100000, 500, 1, true), 510);
    EXPECT_EQ(StepFrom(stepper, -100000, 100000, 5, 1, true), 15);
    EXPECT_EQ(StepFrom(stepper, -100000, 100000, 5000, 1, true), 5100);
    EXPECT_EQ(StepFrom(stepper, -100000, 100000, -5000, -1, true), -5100);
    EXPECT_EQ(StepFrom(stepper, -100000, 100000, 5000, 1, false), 5001);
    // A divisor of zero or below is replaced by 1.
    EXPECT_EQ(CUIValueStepperAccele(0).GetDivisor(), 1);
    EXPECT_EQ(CUIValueStepperAccele(-3).GetDivisor(), 1);
}

TEST_F(StepperTest, PanDetentsStopAtCentreAndEnds)
{
    CUIValueStepperPan pan(true);
    struct SCase {
        std::int32_t value;
        std::int32_t step;
        std::int32_t expected;
    };
    // Pan steps are 5 wide but stop at the centre 64 and at 4 and 124: 60 + 1 gives 64 and 125 - 1
    // gives 124. Shift steps by 1, and a pan without detents moves the full 5 (60 to 65).
    const SCase cases[] = {
        {60, 1, 64}, {2, 1, 4}, {126, -1, 124}, {68, -1, 64}, {64, 1, 69}, {64, -1, 59}, {10, 1, 15}, {125, -1, 124},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
        EXPECT_EQ(StepFrom(pan, 0, 127, c.value, c.step), c.expected);
    }
    EXPECT_EQ(StepFrom(pan, 0, 127, 60, 1, true), 61);
    CUIValueStepperPan free(false);
    EXPECT_EQ(StepFrom(free, 0, 127, 60, 1), 65);
}

TEST_F(StepperTest, GainSnapsToWholeDecibelsInTheStepsDirection)
{
    CUIValueStepperGain gain(true);
    struct SCase {
        std::int32_t value;
        std::int32_t step;
        std::int32_t expected;
    };
    // A value off a multiple of 10 snaps to the next multiple in the step's direction (23 goes up
    // to 30 and down to 20). A value on a multiple moves 10 per step, so -30 - 2 gives -50.
    const SCase cases[] = {
        {23, 1, 30}, {23, -1, 20}, {-23, -1, -30}, {-23, 1, -20}, {30, 1, 40}, {-30, -2, -50}, {23, 0, 23},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.step);
        EXPECT_EQ(StepFrom(gain, -180, 180, c.value, c.step), c.expected);
    }
    // Shift steps by 1, and without snapping the stepper adds 10 as it is (23 to 33).
    EXPECT_EQ(StepFrom(gain, -180, 180, 23, 1, true), 24);
    CUIValueStepperGain plain(false);
    EXPECT_EQ(StepFrom(plain, -180, 180, 23, 1), 33);
}

class GeqStepperTest : public StepperTest, public test::CSysFixture {
protected:
    GeqStepperTest() { SetSysPrmRW(&sys); }
    ~GeqStepperTest() override { SetSysPrmRW(nullptr); }
};

TEST_F(GeqStepperTest, HalfDecibelStepsFollowTheSystemSetting)
{
    CUIValueStepperGainGeq gain(true);
    EXPECT_EQ(StepFrom(gain, -150, 150, 23, 1), 30);
    PutSys(prm::kSysHalfDbSteps, 1);
    // With the half-dB system setting, snapping uses multiples of 5: 23 goes up to 25 and 25 goes
    // up to 30.
    EXPECT_EQ(StepFrom(gain, -150, 150, 23, 1), 25);
    EXPECT_EQ(StepFrom(gain, -150, 150, -23, -1), -25);
    EXPECT_EQ(StepFrom(gain, -150, 150, 25, 1), 30);
    EXPECT_EQ(StepFrom(gain, -150, 150, 25, 1, true), 26);
}

TEST_F(StepperTest, UserLayerStepsByWholeLayers)
{
    CUIValueStepperUserLayer layer;
    // By default a layer holds 16 values, so 35 is in layer 2 and layer 2 starts at 32.
    EXPECT_EQ(layer.ValueToIndex(35), 2);
    EXPECT_EQ(layer.IndexToValue(2), 32);
    SetStripsPerLayerSource([] { return 24; });
    EXPECT_EQ(layer.IndexToValue(2), 48);
    // Clearing the source afterwards gives later tests the default layer size again.
    SetStripsPerLayerSource(nullptr);
}

TEST(UILevelTablesTest, TablesRiseThroughTheirAnchors)
{
    const auto fine = ui::FineLevelTable();
    const auto coarse = ui::CoarseLevelTable();
    for (std::size_t i = 1; i < fine.size(); ++i) {
        // Both tables must rise strictly, because the value-to-index search depends on it.
        ASSERT_LT(fine[i - 1], fine[i]) << i;
    }
    for (std::size_t i = 1; i < coarse.size(); ++i) {
        ASSERT_LT(coarse[i - 1], coarse[i]) << i;
    }
    // Level7Table shares the fine table's storage.
    EXPECT_EQ(ui::Level7Table().data(), fine.data());
    EXPECT_EQ(ui::Level7Table()[127], 100);
    EXPECT_EQ(coarse[23], -90);
}

TEST(UIValueSteppersTest, SharedSteppersHaveTheirStartUpBounds)
{
    SUIValueSteppers& s = UIValueSteppers();
    struct SCase {
        const CUIValueStepperTable<short>* stepper;
        std::int32_t lowest;
        std::int32_t highest;
    };
    // Each row gives a shared stepper and the lowest and highest indexes it starts with.
    const SCase cases[] = {
        {&s.freqLow, 20, 88},        {&s.freq, 20, 140},          {&s.freqHigh, 88, 140},
        {&s.table30to96, 30, 96},    {&s.table0to124, 0, 124},    {&s.coarseLevel, 0, 42},
        {&s.coarseLevelTo0dB, 0, 32}, {&s.fineLevel, 0, 127},     {&s.fineLevelTo0dB, 0, 97},
        {&s.fineLevelTo6dB, 0, 115}, {&s.table0to88, 0, 88},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.stepper->GetLowest(), c.lowest);
        EXPECT_EQ(c.stepper->GetHighest(), c.highest);
        EXPECT_TRUE(c.stepper->StepsRawWithShift());
    }
    EXPECT_EQ(s.freq.GetThreshold(), 1000);
    EXPECT_EQ(s.normal1.GetMode(), 1);
    EXPECT_TRUE(s.gain.HasSnap());
    EXPECT_TRUE(s.gainGeq.HasSnap());
    EXPECT_TRUE(s.pan.HasDetents());
    EXPECT_EQ(s.fineLevelTo6dB.IndexToValue(115), 60);
    // Index 1000 clamps to the highest index, 140, whose entry is 20000.
    EXPECT_EQ(s.freq.IndexToValue(1000), 20000);
}

} // namespace
