#pragma once

// The LED dials of the KP-9 screens: a dial face with a ring of 13 LEDs
// like the unit's own knobs, one lit for the control's value, with extra
// LEDs by kind and a mark at the reference value. The group dials light
// only while some source of the selected unit is assigned to their group.

#include "console/hmi/CHMIStream.h"
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CTargetZKT09.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/screens/kp9/ZKT09Kit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CHMILayoutBuilder;
struct SHMIPackedImage;

// A 13-step LED dial: a face and a strip of 13 LED pictures of equal
// height, picture n showing step n lit. The kinds bring the kit's pictures.
class CLCDCrsZKT09LedDial : public CLCDPaneDial, public CLCDCursorFrame {
public:
    static constexpr int kSteps = 13;
    // The plain dial: its step from the toolkit's calculation, no extras.
    // Record: the holder's, then the screen's face (none: no face) and LED
    // strip (none: the kit's).
    CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDial>(stream, parent);
    }
    static void WritePictures(CHMILayoutBuilder& builder, const SHMIPackedImage* face, const SHMIPackedImage* strip);
    void DrawSelf(CHMIGraphPort& port) override;

    // Where picture n of the LED strip stands in the dial.
    [[nodiscard]] static SPoint16 GetLedOffset(int step) noexcept;
    // The lit LED, -1 for none.
    [[nodiscard]] virtual int GetLedStep();
    [[nodiscard]] virtual bool IsLit() { return true; }
    // The control's raw value.
    [[nodiscard]] std::int32_t GetRawValue();
    // Whether the reference mark shows.
    [[nodiscard]] bool ShowsMark();

protected:
    // The value the mark stands for: the control's default value (a kind
    // without one falls back to its parameter's usual default); none for no mark.
    [[nodiscard]] virtual std::optional<std::int32_t> GetReference();
    CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent, std::optional<EZKT09Dial> kind);
    [[nodiscard]] std::optional<EZKT09Dial> GetKind() const noexcept { return m_kind; }

private:
    void DrawExtras(CHMIGraphPort& port, int step);

    std::optional<EZKT09Dial> m_kind;
    const SHMIPackedImage* m_face;
    const SHMIPackedImage* m_strip;
};

// A dial of one group of the selected unit (the group in the index bits of
// its control's address): lit while any of the unit's 40 sources is
// assigned to that group.
class CLCDCrsZKT09LedGrpDial : public CLCDCrsZKT09LedDial, public CTargetZKT09Listener {
public:
    static constexpr int kSources = 40;
    CLCDCrsZKT09LedGrpDial(CDataStream& stream, CHMIPane* parent, EZKT09Dial kind);
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnTargetChanged() override;
    [[nodiscard]] bool IsLit() override;

private:
    void BindSources();

    std::array<std::unique_ptr<CPrmListenerZKT09>, kSources> m_sources;
};

// The plain level dial of a group: lit and dressed like the group level
// dial, but its LED follows the toolkit's step over the control's range and
// its mark stands at the control's own default value.
class CLCDCrsZKT09LedDialLevel : public CLCDCrsZKT09LedGrpDial {
public:
    CLCDCrsZKT09LedDialLevel(CDataStream& stream, CHMIPane* parent, EZKT09Dial kind = EZKT09Dial::kGroupLevel)
        : CLCDCrsZKT09LedGrpDial(stream, parent, kind)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDialLevel>(stream, parent);
    }
    [[nodiscard]] int GetLedStep() override { return GetKnobStep(); }
};

// The group level and reverb send dials: the LED by their table of bounds,
// the mark at 0 dB whatever the control's default.
template <EZKT09Dial Kind>
class CLCDCrsZKT09LedDialLevelOf : public CLCDCrsZKT09LedDialLevel {
public:
    CLCDCrsZKT09LedDialLevelOf(CDataStream& stream, CHMIPane* parent) : CLCDCrsZKT09LedDialLevel(stream, parent, Kind)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDialLevelOf>(stream, parent);
    }
    [[nodiscard]] int GetLedStep() override { return ZKT09LedStep(Kind, GetRawValue()); }

protected:
    [[nodiscard]] std::optional<std::int32_t> GetReference() override { return ZKT09DialReference(Kind); }
};
using CLCDCrsZKT09LedDialGrpLevel = CLCDCrsZKT09LedDialLevelOf<EZKT09Dial::kGroupLevel>;
using CLCDCrsZKT09LedDialRevSend = CLCDCrsZKT09LedDialLevelOf<EZKT09Dial::kReverbSend>;

// A dial kind over its base, which gives it its bounds and extras; a kind
// built on it passes its own.
template <class Base, EZKT09Dial Kind>
class CLCDCrsZKT09LedDialKind : public Base {
public:
    CLCDCrsZKT09LedDialKind(CDataStream& stream, CHMIPane* parent, EZKT09Dial kind = Kind) : Base(stream, parent, kind)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDialKind>(stream, parent);
    }
};
// The pan dial's LED counts from the centre; the EQ gain dial is a pan dial
// with bounds of its own.
using CLCDCrsZKT09LedDialPan = CLCDCrsZKT09LedDialKind<CLCDCrsZKT09LedGrpDial, EZKT09Dial::kPan>;
using CLCDCrsZKT09LedDialEqGain = CLCDCrsZKT09LedDialKind<CLCDCrsZKT09LedDialPan, EZKT09Dial::kEqGain>;
using CLCDCrsZKT09LedDialEqFreq = CLCDCrsZKT09LedDialKind<CLCDCrsZKT09LedGrpDial, EZKT09Dial::kEqFreq>;
