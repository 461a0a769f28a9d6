// The MID FREQ stepper of the group EQ: table steps between the given
// frequencies, fine steps with the host's Shift, limits with their excess
// and the edit lock.

#include "console/screens/kp9/ZKT09GroupEq.h"

#include "console/hmi/CHMIControl.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These are the frequency limits the control is given. The stepper reads them from the control,
// not from its own table.
constexpr std::int32_t kMinHz = 20;
constexpr std::int32_t kMaxHz = 20000;

// The MID FREQ control over its own value, recording changes and limits.
class CFreqControl : public CHMIControl {
public:
    // There is no parent, and the range is 20 to 20000 Hz. GetRaw and SetRaw only touch the raw
    // member, so each test reads the result straight from it.
    explicit CFreqControl(std::int32_t value) : CHMIControl(nullptr), raw(value) { SetRange(kMinHz, kMaxHz); }
    [[nodiscard]] std::int32_t GetRaw() override { return raw; }
    void SetRaw(std::int32_t value) override { raw = value; }
    // Every change and every limit is recorded in order, so a test can check that a locked step
    // reported nothing and that a step at an end reported exactly one excess.
    void OnChanged(std::int32_t index) override { changes.push_back(index); }
    void OnLimit(std::int32_t overshoot) override { limits.push_back(overshoot); }

    std::int32_t raw;
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> limits;
};

// The lock always refuses and counts each refusal, so a test can see how many steps reached it.
class CClosedLock : public CHMICtrlLock {
public:
    [[nodiscard]] bool IsLocked() override { return true; }
    void OnLocked() override { ++refusals; }
    int refusals = 0;
};

class ZKT09GroupEqStepperTest : public testing::Test {
protected:
    // The stepper reads the host Shift through the current key manager. The destructor clears that
    // pointer so it never refers to a fixture that is gone.
    ZKT09GroupEqStepperTest() { SetCurrentKeyManager(&keys); }
    ~ZKT09GroupEqStepperTest() override { SetCurrentKeyManager(nullptr); }

    struct SResult {
        std::int32_t value;
        std::vector<std::int32_t> limits;
    };
    // Each call builds a fresh control, so changes and limits from one case never carry into the
    // next.
    SResult StepFrom(std::int32_t value, std::int32_t step, bool shift)
    {
        keys.hostShift = shift;
        CFreqControl control(value);
        control.SetStepper(&ZKT09EqFreqStepper());
        ZKT09EqFreqStepper().Step(control, step, 0);
        return {control.raw, control.limits};
    }

    test::CTestKeyManager keys;
};

// Entries below kFirstIndex hold their own index. The frequencies follow, 20 Hz at index 20 up to
// 20000 at 140. The strictly rising check proves the two parts meet without a tie.
TEST_F(ZKT09GroupEqStepperTest, TheTableHoldsTheDialsFrequenciesBetweenItsOwnIndexes)
{
    const auto table = ZKT09EqFreqTable();
    ASSERT_EQ(table.size(), 149u);
    for (int i = 0; i < kp9_eq::kFirstIndex; ++i) EXPECT_EQ(table[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(table[20], 20);
    EXPECT_EQ(table[88], 1000);
    EXPECT_EQ(table[140], 20000);
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1], table[i]) << i;
}

TEST_F(ZKT09GroupEqStepperTest, StepsByTableOrFineWithShift)
{
    struct SCase {
        std::int32_t from;
        std::int32_t step;
        bool shift;
        std::int32_t to;
    };
    // A worked fine case: 1234 with +2 first snaps up to 1240, then steps 10 Hz to 1250. Near 10
    // kHz, 9999 with +1 reaches 10000, while 10000 with -1 steps 10 Hz down to 9990.
    const SCase cases[] = {
        // Table steps; a value between two entries goes to the entry above or below.
        {1000, 1, false, 1060},   {1000, -1, false, 944},  {1234, 1, false, 1250}, {1234, -1, false, 1200},
        {20, 3, false, 24},       {19000, 1, false, 20000},
        // Fine: 1 Hz below 1 kHz, 10 Hz from 1 kHz, 100 Hz from 10 kHz; upward steps snap first.
        {1000, 1, true, 1010},    {1000, -1, true, 999},   {10050, 1, true, 10100}, {10050, -1, true, 10000},
        {9999, 1, true, 10000},   {10000, -1, true, 9990}, {995, 1, true, 996},     {1005, -1, true, 1000},
        {1234, 2, true, 1250},    {12345, -3, true, 12045}, {500, -7, true, 493},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << (c.step > 0 ? " +" : " ") << c.step << (c.shift ? " fine" : ""));
        EXPECT_EQ(StepFrom(c.from, c.step, c.shift).value, c.to);
    }
}

// The excess is what is left over at an end. From 19000, +5 table steps use one step to reach
// 20000, leaving 4. From 25, -10 fine steps use five 1 Hz steps to reach 20, leaving -5.
TEST_F(ZKT09GroupEqStepperTest, EndsStayPutAndReportTheirExcess)
{
    struct SCase {
        std::int32_t from;
        std::int32_t step;
        bool shift;
        std::int32_t to;
        std::int32_t excess;
    };
    const SCase cases[] = {
        {20, -1, false, 20, -1},
        {20000, 1, false, 20000, 1},
        {19000, 5, false, 20000, 4},
        {19950, 2, true, 20000, 100},
        {25, -10, true, 20, -5},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.from);
        const SResult r = StepFrom(c.from, c.step, c.shift);
        EXPECT_EQ(r.value, c.to);
        EXPECT_EQ(r.limits, std::vector<std::int32_t>{c.excess});
    }
}

// A locked step leaves the value alone, calls OnLocked once and reports no change.
TEST_F(ZKT09GroupEqStepperTest, ALockedControlKeepsItsValue)
{
    CClosedLock lock;
    CFreqControl control(1000);
    control.SetLock(&lock);
    ZKT09EqFreqStepper().Step(control, 1, 0);
    EXPECT_EQ(control.raw, 1000);
    EXPECT_EQ(lock.refusals, 1);
    EXPECT_TRUE(control.changes.empty());
}

} // namespace
