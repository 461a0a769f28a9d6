/*
 * Tests the delay units of effect parameters. FxDelayUnit(n) gives the unit with index n, which
 * turns a delay in microseconds into a display value and back, and gives a label, a formatter, a
 * display range and a stepper. A fixture installs a key manager whose host Shift key each case
 * sets, and it steps a control through a new stepper. The cases tie the units to the step table
 * through FxDelayLastTableIndex and to the parameter descriptors through FxParamDescriptor.
 */
#include "console/fx/CFxDelayUnit.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/FxTypeTable.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Formats into a zeroed 16-character buffer and returns the text up to its first NUL.
std::string Text(const CUIValueFormatter& formatter, std::int32_t value)
{
    std::array<char, 16> buffer{};
    formatter.Format(value, buffer);
    return buffer.data();
}

TEST(FxDelayUnitTest, LabelsAndTextsOfTwoHundredMilliseconds)
{
    struct SCase {
        int unit;
        const char* label;
        std::int32_t display;
        const char* text;
    };
    // Each display value is what ToDisplay gives for 200,000 us with a note of 12. Units 0 and 2
    // show tenths: 2000 is 200.0 ms and 687 is 68.7 m. Feet and frames are whole numbers.
    const SCase cases[] = {
        {0, "TIME", 2000, "200.0ms"}, {2, "DIST", 687, "68.7m"}, {3, "DIST", 225, "225ft"},
        {4, "FRAME", 5, "5F"},        {5, "FRAME", 5, "5F"},     {6, "FRAME", 6, "6F"},
        {7, "FRAME", 6, "6F"},
    };
    // The decimal stays over the whole range: 500.0 ms is 171.8 m, 4800.0 ms 1649.2 m.
    EXPECT_EQ(Text(FxDelayUnit(kFxDelayMeter).GetFormatter(), FxDelayUnit(kFxDelayMeter).ToDisplay(500000, 0)),
              "171.8m");
    EXPECT_EQ(Text(FxDelayUnit(kFxDelayMsec).GetFormatter(), 48000), "4800.0ms");
    EXPECT_EQ(Text(FxDelayUnit(kFxDelayMeter).GetFormatter(), 16492), "1649.2m");
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.unit);
        const CFxDelayUnit& unit = FxDelayUnit(c.unit);
        EXPECT_STREQ(unit.GetLabel(), c.label);
        EXPECT_FALSE(unit.ShowsNote());
        EXPECT_EQ(unit.ToDisplay(200000, 12), c.display);
        EXPECT_EQ(Text(unit.GetFormatter(), c.display), c.text);
    }
}

TEST(FxDelayUnitTest, EnteredValuesBackToMicroseconds)
{
    // The meter value does not come back as exactly 200,000 us: 68.7 m gives 199,948 us. 24 frames
    // at 24 fps is one second, and 6 frames at 29.97 fps is 200,200 us.
    EXPECT_EQ(FxDelayUnit(kFxDelayMeter).FromDisplay(687), 199948);
    EXPECT_EQ(FxDelayUnit(kFxDelayFeet).FromDisplay(1), 887);
    EXPECT_EQ(FxDelayUnit(kFxDelayMsec).FromDisplay(2000), 200000);
    EXPECT_EQ(FxDelayUnit(kFxDelay24fps).FromDisplay(24), 1000000);
    EXPECT_EQ(FxDelayUnit(kFxDelay29fps).FromDisplay(6), 200200);
    // No entered value overflows.
    EXPECT_EQ(FxDelayUnit(kFxDelayMsec).FromDisplay(INT32_MAX), INT32_MAX);
    EXPECT_EQ(FxDelayUnit(kFxDelayMsec).FromDisplay(INT32_MIN), INT32_MIN);
}

TEST(FxDelayUnitTest, NoteUnitShowsAndWritesTheNote)
{
    const CFxDelayUnit& note = FxDelayUnit(kFxDelayNote);
    EXPECT_STREQ(note.GetLabel(), "NOTE");
    EXPECT_TRUE(note.ShowsNote());
    // The note unit passes the note index through both ways and ignores the microseconds.
    EXPECT_EQ(note.ToDisplay(123456, 14), 14);
    EXPECT_EQ(note.FromDisplay(14), 14);
    EXPECT_EQ(Text(note.GetFormatter(), 14), "1/4");
    EXPECT_EQ(Text(note.GetFormatter(), 0), "OFF");
    EXPECT_EQ(Text(note.GetFormatter(), 20), "1/1");
}

TEST(FxDelayUnitTest, LongNotesAreDrawnInTheWarningColour)
{
    const std::int32_t max = FxParamDescriptor(3, 19, 0)->maximum; // DELAY x2: 1,350,000 us
    // The warning colour is used only when the note's length is longer than the maximum. A lower
    // second argument makes the same note longer: 17 at 1200 is exactly 1,000,000 us, and at 1199
    // it is over.
    EXPECT_EQ(FxDelayNoteColour(14, 1200, max), kFxDelayTextColour);     // 500,000 us
    EXPECT_EQ(FxDelayNoteColour(20, 1200, max), kFxDelayLongNoteColour); // 2,000,000 us
    EXPECT_EQ(FxDelayNoteColour(0, 1200, max), kFxDelayTextColour);
    EXPECT_EQ(FxDelayNoteColour(0, 1200, -1), kFxDelayTextColour); // OFF has no length at all
    EXPECT_EQ(FxDelayNoteColour(17, 1200, 1000000), kFxDelayTextColour); // exactly the maximum
    EXPECT_EQ(FxDelayNoteColour(17, 1199, 1000000), kFxDelayLongNoteColour);
}

TEST(FxDelayUnitTest, DisplayedRanges)
{
    // LONG DELAY's 2,700,000 us becomes 27000 tenths of ms for unit 0, 65 frames at 24 fps (from
    // 64.8) and 81 at 29.97 and 30 fps. Unit 5 is not checked.
    const SPrmDesc& time = *FxParamDescriptor(4, 17, 0); // LONG DELAY: 0 .. 2,700,000 us
    const SPrmDesc& note = *FxParamDescriptor(4, 19, 0);
    struct SCase {
        int unit;
        std::int32_t max;
    };
    const SCase cases[] = {{0, 27000}, {1, 20}, {2, 9277}, {3, 3044}, {4, 65}, {6, 81}, {7, 81}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.unit);
        const SRange32 range = FxDelayUnit(c.unit).GetDisplayRange(time, note);
        EXPECT_EQ(range.min, 0);
        EXPECT_EQ(range.max, c.max);
    }
}

TEST(FxDelayUnitTest, SteppersOfTheUnits)
{
    // Units 0 and 2 step by table with a coarse threshold, unit 3 by table with none, and every
    // other index, -1 and 8 included, plainly.
    const SRange32 delayX2 = {0, 13500}; // 1350.0 ms
    for (int unit = -1; unit <= 8; ++unit) {
        SCOPED_TRACE(unit);
        const SFxDelayStepping s = FxDelayUnit(unit).GetStepping(delayX2);
        switch (unit) {
        case 0:
        case 2:
            EXPECT_EQ(s.kind, EFxDelayStepper::kTable);
            EXPECT_EQ(s.coarseThreshold, 1000);
            EXPECT_EQ(s.lastIndex, 134); // 14000, the first entry not below 13500
            break;
        case 3:
            EXPECT_EQ(s.kind, EFxDelayStepper::kTable);
            EXPECT_EQ(s.coarseThreshold, kFxDelayNoCoarseStep);
            break;
        default:
            EXPECT_EQ(s.kind, EFxDelayStepper::kPlain);
            break;
        }
    }
    // Gives the index of the first table entry not below the value: 13300 gives 133, and 0 gives
    // 0.
    EXPECT_EQ(FxDelayLastTableIndex(13300), 133);
    EXPECT_EQ(FxDelayLastTableIndex(0), 0);
    EXPECT_EQ(FxDelayLastTableIndex(27000), 146); // LONG DELAY: 2800.0 ms, past the effects' 141 entries
    EXPECT_EQ(FxDelayLastTableIndex(48000), 148); // beyond the table: its last entry
}

// A delay control over display values, with the host Shift key.
class CDisplayControl : public CHMIControl {
public:
    // The control keeps its raw value itself, and the range set here bounds the stepped value.
    CDisplayControl(std::int32_t maximum, std::int32_t value) : CHMIControl(nullptr), raw(value)
    {
        SetRange(0, maximum);
    }
    [[nodiscard]] std::int32_t GetRaw() override { return raw; }
    void SetRaw(std::int32_t value) override { raw = value; }
    std::int32_t raw;
};

class CShiftKeys : public CHMIKeyManager {
public:
    [[nodiscard]] bool IsHostShiftDown() override { return shift; }
    bool shift = false;
};

class FxDelayStepperTest : public testing::Test {
protected:
    // The key manager is installed before each case and cleared afterwards, so steppers that read
    // the current key manager see keys.shift.
    FxDelayStepperTest() { SetCurrentKeyManager(&keys); }
    ~FxDelayStepperTest() override { SetCurrentKeyManager(nullptr); }

    // The display value after one step of a new stepper of the unit over 0 .. maximum.
    std::int32_t StepFrom(int unit, std::int32_t maximum, std::int32_t value, std::int32_t step, bool shift)
    {
        keys.shift = shift;
        // A new stepper is made for each call over 0 .. maximum. It is attached, stepped once by
        // step and detached, so the control keeps no pointer to it.
        const std::unique_ptr<CHMIValueStepper> stepper = FxDelayUnit(unit).MakeStepper({0, maximum});
        CDisplayControl control(maximum, value);
        control.SetStepper(stepper.get());
        stepper->Step(control, step, 0);
        control.SetStepper(nullptr);
        return control.raw;
    }

    CShiftKeys keys;
};

TEST_F(FxDelayStepperTest, UnitsStepThroughTheirSteppers)
{
    struct SCase {
        int unit;
        std::int32_t value;
        std::int32_t step;
        bool shift;
        std::int32_t expected;
    };
    // Unit 0 without Shift goes from 1000 to the next table entry, 1060. With Shift it moves one
    // unit below 1000 (500 to 501, 1000 down to 999). From 1000 up it moves by tens and snaps to a
    // multiple of ten, so 1005 goes to 1010 up and 1000 down.
    const SCase cases[] = {
        // msec and metres: table entries; with Shift single units, from 1000 up tens.
        {0, 1000, 1, false, 1060}, {0, 1030, -1, false, 1000}, {0, 500, 1, true, 501},  {0, 1000, 1, true, 1010},
        {0, 1005, 1, true, 1010},  {0, 1010, -1, true, 1000},  {0, 1005, -1, true, 1000}, {0, 1000, -1, true, 999},
        {0, 13300, 1, false, 13500}, // the entry 14000, clamped to 1350.0 ms
        {2, 1000, 1, false, 1060}, {2, 1000, 1, true, 1010},   {2, 999, 1, true, 1000},
        // feet: table entries; with Shift always single feet.
        {3, 1000, 1, false, 1060}, {3, 1000, 1, true, 1001},   {3, 5000, 3, true, 5003},  {3, 1000, -1, true, 999},
        // the others: one unit a step, Shift or not.
        {1, 12, 1, false, 13},     {1, 12, -1, true, 11},      {4, 1000, 1, false, 1001}, {5, 30, 1, true, 31},
        {6, 1000, -1, false, 999}, {7, 0, 1, false, 1},        {-1, 40, 1, false, 41},    {8, 40, -1, true, 39},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " from " << c.value << " by " << c.step
                                        << (c.shift ? " with Shift" : ""));
        EXPECT_EQ(StepFrom(c.unit, 13500, c.value, c.step, c.shift), c.expected);
    }
}

TEST_F(FxDelayStepperTest, TableSteppersFollowTheRange)
{
    // LONG DELAY (2700.0 ms) steps on past 2000.0 ms up to its maximum.
    EXPECT_EQ(StepFrom(kFxDelayMsec, 27000, 20000, 1, false), 21000);
    EXPECT_EQ(StepFrom(kFxDelayMsec, 27000, 26600, 1, false), 27000);
    for (int unit : {0, 2, 3}) {
        SCOPED_TRACE(unit);
        const std::unique_ptr<CHMIValueStepper> stepper = FxDelayUnit(unit).MakeStepper({0, 13500});
        // Only the table-value stepper shows its bounds: indices 0 to 134 for 1350.0 ms, and a
        // threshold of 1000, or none for feet.
        const auto* table = dynamic_cast<const CUIValueStepperTableValue<short>*>(stepper.get());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetLowest(), 0);
        EXPECT_EQ(table->GetHighest(), 134);
        EXPECT_EQ(table->GetThreshold(), unit == 3 ? kFxDelayNoCoarseStep : 1000);
        // A new range gives a new stepper with its own bounds.
        const std::unique_ptr<CHMIValueStepper> narrower = FxDelayUnit(unit).MakeStepper({0, 1000});
        // A maximum of 1000 gives the highest index 88, while the first stepper keeps its 134.
        EXPECT_EQ(dynamic_cast<const CUIValueStepperTable<short>&>(*narrower).GetHighest(), 88);
        EXPECT_EQ(table->GetHighest(), 134);
    }
}

TEST(FxDelayUnitTest, FrameRatesAndUnknownUnits)
{
    EXPECT_STREQ(FxDelayUnit(4).GetRateText(), "(24)");
    EXPECT_STREQ(FxDelayUnit(5).GetRateText(), "(25)");
    EXPECT_STREQ(FxDelayUnit(6).GetRateText(), "(29.97)");
    EXPECT_STREQ(FxDelayUnit(7).GetRateText(), "(30)");
    // Units that are not frame rates have no rate text and give nullptr.
    EXPECT_EQ(FxDelayUnit(0).GetRateText(), nullptr);
    // An unknown index, negative or past the units, shows 0 and passes entered values through
    // unchanged.
    for (int unit : {-1, 8, 255}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(FxDelayUnit(unit).ToDisplay(200000, 12), 0);
        EXPECT_EQ(FxDelayUnit(unit).FromDisplay(1234), 1234);
    }
}

} // namespace
