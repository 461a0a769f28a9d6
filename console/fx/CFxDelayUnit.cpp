/*
 * Implements the delay units as stateless constant objects, one class for each way of converting
 * the stored microseconds, and picks one by the UNIT value through a fixed table. Callers take a
 * unit from FxDelayUnit, then ask it for the range with GetDisplayRange and for a stepper with
 * MakeStepper. Both go through the virtual conversion and stepping hooks, so each unit class
 * overrides only what differs from the base's plain, unconverted behaviour. The four frame units
 * share one class and differ only in their rate and its text.
 */
#include "console/fx/CFxDelayUnit.h"

#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperTable.h"
#include "console/params/CPrmCheckerFxDelay.h"
#include "console/params/FxValueTables.h"
#include "console/params/PrmDelayUnits.h"

#include <algorithm>
#include <array>

namespace {

// From 100.0 ms (or 100.0 m) up, the coarse step moves ten table entries.
constexpr std::int32_t kCoarseFrom = 1000;

// Times and distances keep their decimal over every effect's range (up to
// 4800.0 ms and 1649.2 m); the four-digit field of the shared delay
// formatters would drop it from 100.0 up.
constinit const CUIValueFormatterDecimal kMsFormatter(6, 1, "ms");
constinit const CUIValueFormatterDecimal kMetreFormatter(6, 1, "m");

// Shows tenths of a millisecond, so display 1000 reads 100.0 ms; FromDisplay multiplies by 100, so
// display 12345 (1234.5 ms) writes 1234500 microseconds.
class CFxDelayUnitMsec final : public CFxDelayUnit {
public:
    [[nodiscard]] const char* GetLabel() const override { return "TIME"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return kMsFormatter; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t us, std::int32_t) const override
    {
        return prm::TenthMsFromMicroseconds(us);
    }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override
    {
        // 64-bit, so that no entered value overflows.
        return static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{display} * 100, INT32_MIN, INT32_MAX));
    }

protected:
    [[nodiscard]] bool StepsThroughTable() const override { return true; }
    [[nodiscard]] std::int32_t GetCoarseThreshold() const override { return kCoarseFrom; }
};

// Both directions pass the NOTE value through and ignore the time. Since ShowsNote is true,
// GetDisplayRange uses the note parameter's limits. The unit keeps the base's plain stepper.
class CFxDelayUnitNote final : public CFxDelayUnit {
public:
    [[nodiscard]] const char* GetLabel() const override { return "NOTE"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return UIValueFormatters().noteValues; }
    [[nodiscard]] bool ShowsNote() const override { return true; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t, std::int32_t note) const override { return note; }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override { return display; }
};

// Shows decimetres, so display 1000 reads 100.0 m with the one-decimal formatter.
class CFxDelayUnitMetre final : public CFxDelayUnit {
public:
    [[nodiscard]] const char* GetLabel() const override { return "DIST"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return kMetreFormatter; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t us, std::int32_t) const override
    {
        return prm::DecimetresFromMicroseconds(us);
    }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override
    {
        return prm::MicrosecondsFromDecimetres(display);
    }

protected:
    [[nodiscard]] bool StepsThroughTable() const override { return true; }
    [[nodiscard]] std::int32_t GetCoarseThreshold() const override { return kCoarseFrom; }
};

class CFxDelayUnitFeet final : public CFxDelayUnit {
public:
    [[nodiscard]] const char* GetLabel() const override { return "DIST"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return UIValueFormatters().delayFeet; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t us, std::int32_t) const override
    {
        return prm::FeetFromMicroseconds(us);
    }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override
    {
        return prm::MicrosecondsFromFeet(display);
    }

protected:
    // Feet steps through the table but keeps the base's kFxDelayNoCoarseStep as its threshold,
    // unlike milliseconds and metres, which use 1000.
    [[nodiscard]] bool StepsThroughTable() const override { return true; }
};

// The rate is passed to both conversions, so 2997 gives 29.97 frames per second. These units step
// plainly, because StepsThroughTable is not overridden.
class CFxDelayUnitFrames final : public CFxDelayUnit {
public:
    // rate in hundredths of a frame per second.
    constexpr CFxDelayUnitFrames(std::int32_t rate, const char* rateText) noexcept : m_rate(rate), m_rateText(rateText)
    {
    }

    [[nodiscard]] const char* GetLabel() const override { return "FRAME"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return UIValueFormatters().delayFrames; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t us, std::int32_t) const override
    {
        return prm::FramesFromMicroseconds(us, m_rate);
    }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override
    {
        return prm::MicrosecondsFromFrames(display, m_rate);
    }
    [[nodiscard]] const char* GetRateText() const override { return m_rateText; }

private:
    std::int32_t m_rate;
    const char* m_rateText;
};

// A UNIT value outside the list: nothing to convert.
class CFxDelayUnitUnknown final : public CFxDelayUnit {
public:
    // ToDisplay always gives 0, so GetDisplayRange returns {0, 0} for this unit, and it steps
    // plainly.
    [[nodiscard]] const char* GetLabel() const override { return "TIME"; }
    [[nodiscard]] const CUIValueFormatter& GetFormatter() const override { return UIValueFormatters().delayMs; }
    [[nodiscard]] std::int32_t ToDisplay(std::int32_t, std::int32_t) const override { return 0; }
    [[nodiscard]] std::int32_t FromDisplay(std::int32_t display) const override { return display; }
};

// constinit makes these constant-initialised, so they exist before any dynamic initialisation and
// references to them can be handed out at any time.
constinit const CFxDelayUnitMsec kMsec;
constinit const CFxDelayUnitNote kNote;
constinit const CFxDelayUnitMetre kMetre;
constinit const CFxDelayUnitFeet kFeet;
constinit const CFxDelayUnitFrames k24fps(2400, "(24)");
constinit const CFxDelayUnitFrames k25fps(2500, "(25)");
constinit const CFxDelayUnitFrames k29fps(2997, "(29.97)");
constinit const CFxDelayUnitFrames k30fps(3000, "(30)");
constinit const CFxDelayUnitUnknown kUnknown;

// By UNIT value 0 to 7.
constexpr std::array<const CFxDelayUnit*, 8> kUnits = {&kMsec,   &kNote,   &kMetre,  &kFeet,
                                                       &k24fps, &k25fps, &k29fps, &k30fps};

} // namespace

// The note unit returns the NOTE limits as they stand. Every other unit converts both time limits
// with note 0, which no time unit reads. For milliseconds, a time maximum of 2000000 microseconds
// pairs with display 20000 (2000.0 ms), the value FromDisplay maps back to 2000000.
SRange32 CFxDelayUnit::GetDisplayRange(const SPrmDesc& time, const SPrmDesc& note) const
{
    if (ShowsNote()) {
        return {note.minimum, note.maximum};
    }
    return {ToDisplay(time.minimum, 0), ToDisplay(time.maximum, 0)};
}

// Note, frame and unknown units get no table index and no coarse step. The table units take their
// last index from the displayed maximum, so stepping can reach the top of the range but goes no
// more than one entry past it.
SFxDelayStepping CFxDelayUnit::GetStepping(const SRange32& displayRange) const
{
    if (!StepsThroughTable()) {
        return {EFxDelayStepper::kPlain, 0, kFxDelayNoCoarseStep};
    }
    return {EFxDelayStepper::kTable, FxDelayLastTableIndex(displayRange.max), GetCoarseThreshold()};
}

// The table stepper walks indexes 0 to lastIndex of the frequency step table, read as short
// values, with the unit's coarse threshold. Each call returns a new stepper that the caller owns.
std::unique_ptr<CHMIValueStepper> CFxDelayUnit::MakeStepper(const SRange32& displayRange) const
{
    const SFxDelayStepping stepping = GetStepping(displayRange);
    if (stepping.kind == EFxDelayStepper::kPlain) {
        return std::make_unique<CHMIValueStepper>(); // one display unit a step
    }
    return std::make_unique<CUIValueStepperTableValue<short>>(
        fx::FrequencyStepTable(), SRange32{0, stepping.lastIndex}, stepping.coarseThreshold);
}

// Indexes follow EFxDelayUnit's order: msec, note, meter, feet, then 24, 25, 29.97 and 30 fps. A
// negative value or one above 7 gets kUnknown instead of reading past the array.
const CFxDelayUnit& FxDelayUnit(int unit) noexcept
{
    if (unit < 0 || unit >= static_cast<int>(kUnits.size())) {
        return kUnknown;
    }
    return *kUnits[static_cast<std::size_t>(unit)];
}

// Note 0 is checked before NoteTime, so "OFF" never gets the long-note colour at any tempo. The
// comparison is strict, so a note exactly as long as maxMicroseconds keeps the usual colour.
std::uint8_t FxDelayNoteColour(int note, int tempo, std::int32_t maxMicroseconds) noexcept
{
    if (note == 0) {
        return kFxDelayTextColour; // "OFF" has no length
    }
    return NoteTime(note, tempo) > maxMicroseconds ? kFxDelayLongNoteColour : kFxDelayTextColour;
}

// Searches from index 0 up to displayMax and takes the max field of the bounds as the last index
// stepping may reach.
std::int32_t FxDelayLastTableIndex(std::int32_t displayMax) noexcept
{
    // The whole table, not the effects' 141-entry frequency view: times above
    // 2000.0 ms (LONG DELAY, M.TAP DELAY) must be reachable by stepping.
    return FindTableBounds(fx::FrequencyStepTable(), 0, displayMax).max;
}
