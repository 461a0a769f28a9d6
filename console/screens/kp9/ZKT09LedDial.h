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

struct SHMIPackedImage;

// A 13-step LED dial. Record: the holder's; the kind decides the pictures.
class CLCDCrsZKT09LedDial : public CLCDPaneDial, public CLCDCursorFrame {
public:
    static constexpr int kSteps = 13;
    // The plain dial: its step from the toolkit's calculation, no extras.
    CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDial>(stream, parent);
    }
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
    // The value the mark stands for; none for no mark.
    [[nodiscard]] virtual std::optional<std::int32_t> GetReference();
    CLCDCrsZKT09LedDial(CDataStream& stream, CHMIPane* parent, std::optional<EZKT09Dial> kind);
    [[nodiscard]] std::optional<EZKT09Dial> GetKind() const noexcept { return m_kind; }

private:
    void DrawExtras(CHMIGraphPort& port, int step);

    std::optional<EZKT09Dial> m_kind;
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
// its mark stands at the control's own default value (none without one).
class CLCDCrsZKT09LedDialLevel : public CLCDCrsZKT09LedGrpDial {
public:
    CLCDCrsZKT09LedDialLevel(CDataStream& stream, CHMIPane* parent)
        : CLCDCrsZKT09LedGrpDial(stream, parent, EZKT09Dial::kGroupLevel)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDialLevel>(stream, parent);
    }
    [[nodiscard]] int GetLedStep() override { return GetKnobStep(); }

protected:
    [[nodiscard]] std::optional<std::int32_t> GetReference() override;
};

// The group dials by kind: level, reverb send, pan, EQ gain and EQ frequency.
template <EZKT09Dial Kind>
class CLCDCrsZKT09LedDialOf : public CLCDCrsZKT09LedGrpDial {
public:
    CLCDCrsZKT09LedDialOf(CDataStream& stream, CHMIPane* parent) : CLCDCrsZKT09LedGrpDial(stream, parent, Kind) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsZKT09LedDialOf>(stream, parent);
    }
};
using CLCDCrsZKT09LedDialGrpLevel = CLCDCrsZKT09LedDialOf<EZKT09Dial::kGroupLevel>;
using CLCDCrsZKT09LedDialRevSend = CLCDCrsZKT09LedDialOf<EZKT09Dial::kReverbSend>;
using CLCDCrsZKT09LedDialPan = CLCDCrsZKT09LedDialOf<EZKT09Dial::kPan>;
using CLCDCrsZKT09LedDialEqGain = CLCDCrsZKT09LedDialOf<EZKT09Dial::kEqGain>;
using CLCDCrsZKT09LedDialEqFreq = CLCDCrsZKT09LedDialOf<EZKT09Dial::kEqFreq>;
