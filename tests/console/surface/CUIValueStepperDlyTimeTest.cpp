/*
 * Tests CUIValueStepperDlyTime, which chooses how a delay control steps from the delay unit held
 * in a system parameter. The fixture installs the system parameter access and a key manager whose
 * shift state each test sets. Unit writes that parameter and ticks every service, so an attached
 * stepper switches when the unit changes. The tests cover table steps for time, one-frame encoder
 * steps, shift steps in feet, accelerated sample steps, a closed lock and the build context.
 */
#include "console/surface/CUIValueStepperDlyTime.h"

#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/FxValueTables.h"
#include "console/params/PrmDelayUnits.h"
#include "tests/console/params/SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A delay control in microseconds, 0 to 400 ms.
class CDelayControl : public CHMIControl {
public:
    // The raw value is in microseconds, so the range 0-400000 is 0-400 ms. OnChanged counts each
    // notification of a change.
    explicit CDelayControl(std::int32_t value) : CHMIControl(nullptr), raw(value) { SetRange(0, 400000); }
    [[nodiscard]] std::int32_t GetRaw() override { return raw; }
    void SetRaw(std::int32_t value) override { raw = value; }
    void OnChanged(std::int32_t /*index*/) override { ++changes; }
    std::int32_t raw;
    int changes = 0;
};

class CShiftKeys : public CHMIKeyManager {
public:
    [[nodiscard]] bool IsHostShiftDown() override { return shift; }
    bool shift = false;
};

class CClosedLock : public CHMICtrlLock {
public:
    [[nodiscard]] bool IsLocked() override { return true; }
    void OnLocked() override { ++refusals; }
    int refusals = 0;
};

class DlyTimeStepperTest : public testing::Test, public test::CSysFixture {
protected:
    DlyTimeStepperTest()
    {
        // The destructor removes these in reverse order, so no global is left pointing at a
        // destroyed fixture.
        SetSysPrmRW(&sys);
        SetCurrentKeyManager(&keys);
    }
    ~DlyTimeStepperTest() override
    {
        SetCurrentKeyManager(nullptr);
        SetSysPrmRW(nullptr);
    }
    void Unit(int unit)
    {
        PutSys(0x24, unit);
        // TickAll flushes the write to every service, which is how an attached stepper learns the
        // new unit.
        service.TickAll();
    }

    CShiftKeys keys;
};

TEST_F(DlyTimeStepperTest, TimeStepsThroughTheTableInTenthsOfAMillisecond)
{
    Unit(prm::kDelayUnitTime);
    CDelayControl control(10000);
    CUIValueStepperDlyTime stepper;
    stepper.Attach(control);
    EXPECT_EQ(&control.GetStepper(), &stepper);
    ASSERT_NE(dynamic_cast<CUIValueStepperTableValue<short>*>(&stepper.GetInUse()), nullptr);
    // 10000 µs is 100 tenths of a millisecond, found at table index 48. IndexToValue gives the
    // same 10000 back.
    EXPECT_EQ(stepper.ValueToIndex(10000), 48);
    EXPECT_EQ(stepper.IndexToValue(48), 10000);
    const SRange32 range = stepper.RangeToIndex({0, 400000});
    EXPECT_EQ(range.min, 0);
    // The upper end of the range, 400000 µs, is 4000 tenths of a millisecond. The returned index
    // points at 4000 in the frequency step table, so both use the same table.
    EXPECT_EQ(fx::FrequencyStepTable()[static_cast<std::size_t>(range.max)], 4000);
    control.StepValue(1, 0);
    // One step moves to the next table entry, 10000 to 10600, and notifies the control once.
    EXPECT_EQ(control.raw, 10600);
    EXPECT_EQ(control.changes, 1);
    keys.shift = true;
    control.StepValue(1, 0);
    // With shift down, one step adds a single tenth of a millisecond, 10600 to 10700.
    EXPECT_EQ(control.raw, 10700);
}

TEST_F(DlyTimeStepperTest, AfterAChangeToFramesAStepMovesOneFrame)
{
    Unit(prm::kDelayUnitTime);
    CDelayControl control(10000);
    CUIValueStepperDlyTime stepper;
    stepper.Attach(control);
    // The unit changes after Attach. The stepper switches to the shared encoder stepper, which
    // moves one frame at 2400, as the expected values show.
    Unit(4); // 24 frames per second
    EXPECT_EQ(&stepper.GetInUse(), &GetEncoderValueStepper());
    control.StepValue(1, 0);
    EXPECT_EQ(control.raw, prm::MicrosecondsFromFrames(1, 2400));
    control.StepValue(1, 0);
    EXPECT_EQ(control.raw, prm::MicrosecondsFromFrames(2, 2400));
}

TEST_F(DlyTimeStepperTest, FeetTakeSingleStepsWithShiftAndSamplesAccelerate)
{
    Unit(prm::kDelayUnitFeet);
    CDelayControl control(prm::MicrosecondsFromFeet(100));
    CUIValueStepperDlyTime stepper;
    stepper.Attach(control);
    keys.shift = true;
    // With shift down, a step in feet adds exactly one foot, 100 to 101.
    control.StepValue(1, 0);
    EXPECT_EQ(prm::FeetFromMicroseconds(control.raw), 101);

    Unit(prm::kDelayUnitSamples);
    control.raw = 500;
    // In samples, one step from 500 lands on 510.
    control.StepValue(1, 0);
    EXPECT_EQ(control.raw, 510);
}

TEST_F(DlyTimeStepperTest, TheWrappedControlsLockDecides)
{
    Unit(prm::kDelayUnitTime);
    CDelayControl control(10000);
    CClosedLock lock;
    control.SetLock(&lock);
    CUIValueStepperDlyTime stepper;
    stepper.Attach(control);
    // The closed lock refuses the step. The raw value stays 10000, OnLocked runs once and no
    // change is reported.
    control.StepValue(1, 0);
    EXPECT_EQ(control.raw, 10000);
    EXPECT_EQ(lock.refusals, 1);
    EXPECT_FALSE(stepper.HasDefault());
}

TEST_F(DlyTimeStepperTest, TheBuildsCurrentControlStays)
{
    CDelayControl control(0);
    // Constructing a control makes it the build context's current control. Constructing the
    // stepper must leave that unchanged.
    ASSERT_EQ(HMIBuildContext().control, &control);
    CUIValueStepperDlyTime stepper;
    EXPECT_EQ(HMIBuildContext().control, &control);
}

} // namespace
