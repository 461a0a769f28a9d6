#pragma once

// The units an effect shows its delay times in, chosen by the effect's UNIT
// parameter: milliseconds, musical note, metres, feet or video frames. One
// unit answers everything a delay box or control needs: the label over the
// value, the formatter, the conversion of the stored microseconds to the
// displayed value and back, the displayed range and how the value steps.
// In the note unit the box shows and edits the NOTE parameter instead.

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/SPrmDesc.h"

#include <cstdint>
#include <memory>

// Values of an effect's UNIT parameter.
enum EFxDelayUnit : int {
    kFxDelayMsec = 0,
    kFxDelayNote = 1,
    kFxDelayMeter = 2,
    kFxDelayFeet = 3,
    kFxDelay24fps = 4,
    kFxDelay25fps = 5,
    kFxDelay29fps = 6,
    kFxDelay30fps = 7,
};

// Colours of the value text: the usual one, and the one of a note longer
// than the time parameter can hold at the current tempo.
inline constexpr std::uint8_t kFxDelayTextColour = 34;
inline constexpr std::uint8_t kFxDelayLongNoteColour = 20;

// How a delay value steps: one display unit at a time, or through the
// frequency step table's entries read as display values (indexes 0 to
// lastIndex). With Shift held the table stepper takes single display units,
// and ten at a time (to multiples of ten) from the coarse threshold up.
enum class EFxDelayStepper { kPlain, kTable };
inline constexpr std::int32_t kFxDelayNoCoarseStep = INT32_MAX;

struct SFxDelayStepping {
    EFxDelayStepper kind;
    std::int32_t lastIndex;
    std::int32_t coarseThreshold;
};

class CFxDelayUnit {
public:
    constexpr CFxDelayUnit() noexcept = default;
    CFxDelayUnit(const CFxDelayUnit&) = delete;
    CFxDelayUnit& operator=(const CFxDelayUnit&) = delete;
    constexpr virtual ~CFxDelayUnit() = default;

    // "TIME", "NOTE", "DIST" or "FRAME".
    [[nodiscard]] virtual const char* GetLabel() const = 0;
    [[nodiscard]] virtual const CUIValueFormatter& GetFormatter() const = 0;
    // The note unit shows and writes the NOTE parameter, unconverted.
    [[nodiscard]] virtual bool ShowsNote() const { return false; }
    // The displayed value of a delay: the converted time, or the note.
    [[nodiscard]] virtual std::int32_t ToDisplay(std::int32_t microseconds, std::int32_t note) const = 0;
    // An entered display value as the value to write: microseconds, or the note.
    [[nodiscard]] virtual std::int32_t FromDisplay(std::int32_t display) const = 0;
    // The frame units' rate under "Frame" in the unit box ("(29.97)"); null for the others.
    [[nodiscard]] virtual const char* GetRateText() const { return nullptr; }

    // The range of the time parameter converted (the note parameter's range
    // in the note unit).
    [[nodiscard]] SRange32 GetDisplayRange(const SPrmDesc& time, const SPrmDesc& note) const;
    // Stepping over the displayed range: plain unless the unit says otherwise.
    [[nodiscard]] SFxDelayStepping GetStepping(const SRange32& displayRange) const;
    // A new stepper of display values as GetStepping describes it. The
    // control owns it and asks for another whenever the unit, the bound
    // parameter or its range changes.
    [[nodiscard]] std::unique_ptr<CHMIValueStepper> MakeStepper(const SRange32& displayRange) const;

protected:
    // The coarse threshold of the table stepper; none for a plain stepper.
    [[nodiscard]] virtual bool StepsThroughTable() const { return false; }
    [[nodiscard]] virtual std::int32_t GetCoarseThreshold() const { return kFxDelayNoCoarseStep; }
};

// The unit of a UNIT parameter value. A value outside 0 to 7 shows 0 and
// writes entered values unconverted.
[[nodiscard]] const CFxDelayUnit& FxDelayUnit(int unit) noexcept;

// The colour of a delay value in the note unit: long-note colour when the
// note is longer at the tempo (0.1 BPM) than maxMicroseconds, else the usual
// colour. Note 0 ("OFF") has no length.
[[nodiscard]] std::uint8_t FxDelayNoteColour(int note, int tempo, std::int32_t maxMicroseconds) noexcept;

// The highest index of the frequency step table a delay steps through: the
// first whose entry is not below the displayed maximum, else the last.
[[nodiscard]] std::int32_t FxDelayLastTableIndex(std::int32_t displayMax) noexcept;
