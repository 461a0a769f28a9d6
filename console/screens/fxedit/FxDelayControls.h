#pragma once

// Delay times of the effect pages, shown and edited in the unit the effect's
// UNIT parameter chooses (milliseconds, note, metres, feet or frames): the
// two delay-time controls (the box's, and the wide-step one of the dial), the
// delay-time box, the box of the UNIT parameter and the small millisecond
// readout. The controls keep the displayed value in a value cell, their own
// or one that a box and a dial of the same delay share.

#include "console/fx/CFxDelayUnit.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/FxEditPages.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <cstdint>
#include <memory>

// The time parameter (the 32-bit microseconds) of the selected unit, shown
// and edited as the UNIT parameter's display value; in the note unit the
// NOTE parameter instead, unconverted.
class CUICtrlPrmSelFxDelayUSec : public CUICtrlPrmSelFx {
public:
    // Record: the parameter control's, then the UNIT index (u16), the NOTE
    // index (u16) and the value cell (a reference; none: the control's own).
    CUICtrlPrmSelFxDelayUSec(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxDelayUSec>(stream, holder);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int32_t group, std::uint16_t unitIndex,
        std::uint16_t noteIndex, std::int32_t* cell);

    // The base binding, then the unit and note follow.
    void Rebind() override;
    // The displayed value (the cell).
    [[nodiscard]] std::int32_t GetRaw() override;
    // A display value: back to microseconds into the time, or into the note.
    void SetRaw(std::int32_t display) override;
    // The time parameter's range in the unit (the note's in the note unit).
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override;
    // The time's default in the unit, as a step index.
    [[nodiscard]] std::int32_t GetDefault() const override;
    // The time changed: the display follows, then the holders redraw.
    void OnValueChanged() override;

    // ---- own virtual operations ----------------------------------------------------
    // Binds the UNIT and NOTE listeners of the selected unit, sets the range
    // in the unit and recomputes the displayed value.
    virtual void UpdateUnit();
    // The displayed value from the stored microseconds (or the note).
    virtual void UpdateDisplay();

    [[nodiscard]] int GetUnit();
    [[nodiscard]] const std::int32_t* GetValueCell() const noexcept;
    [[nodiscard]] prm::Address GetUnitAddress() const noexcept { return m_unit.GetAddress(); }
    [[nodiscard]] prm::Address GetNoteAddress() const noexcept { return m_note.GetAddress(); }

private:
    static void OnUnitChanged(void* self);
    static void OnNoteChanged(void* self);
    void RefreshHolders();

    std::uint16_t m_unitIndex;
    std::uint16_t m_noteIndex;
    std::int32_t m_own = 0;
    CFxEditPrmWatch m_unit{this, &OnUnitChanged};
    CFxEditPrmWatch m_note{this, &OnNoteChanged};
    bool m_ready = false;
};

// The dial's kind: in milliseconds, metres and feet it steps through the
// frequency step table's values; its stepper is made again whenever the
// unit, the bound parameter or the range changes.
class CUICtrlPrmSelFxDelayUSecWS : public CUICtrlPrmSelFxDelayUSec {
public:
    using CUICtrlPrmSelFxDelayUSec::CUICtrlPrmSelFxDelayUSec;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxDelayUSecWS>(stream, holder);
    }
    void UpdateDisplay() override;

private:
    struct SStepperKey {
        int unit = -1;
        prm::Address address = prm::kNoAddress;
        std::int32_t minimum = 0;
        std::int32_t maximum = -1;
        bool operator==(const SStepperKey&) const = default;
    };
    SStepperKey m_key;
    std::unique_ptr<CHMIValueStepper> m_stepper;
};

// The delay time in the effect's unit: caption and text follow the UNIT
// parameter; in the note unit a note longer than the time can hold at the
// tempo shows in the long-note colour.
class CLCDPaneVBoxEditFxDelayTime : public CLCDPaneVBoxEditFxWS, public CTargetFxListener {
public:
    static constexpr int kCaptionRowHeight = 11;

    // Record: the parameter box's, then the UNIT, TIME and NOTE indexes (u16 each).
    CLCDPaneVBoxEditFxDelayTime(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVBoxEditFxDelayTime>(stream, parent);
    }
    static void WriteDelayFields(
        CHMILayoutBuilder& builder, std::uint16_t unitIndex, std::uint16_t timeIndex, std::uint16_t noteIndex);

    // The record, then the listeners, the label and the formatter.
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] std::int32_t GetShownValue() override;
    // The caption row is erased first: the caption changes with the unit.
    void DrawCaption(CHMIGraphPort& port) override;
    void SetValueColors(CHMIGraphPort& port) override;
    void OnRackTargetChanged() override;

    [[nodiscard]] int GetUnit() const noexcept { return m_unit.GetCache(); }
    [[nodiscard]] std::uint8_t GetValueColour();

private:
    void BindListeners();
    void ChooseUnit();
    static void OnLinkChanged(void* self);
    static void OnUnitChanged(void* self);
    static void OnTimeChanged(void* self);
    static void OnNoteChanged(void* self);

    std::uint16_t m_unitIndex;
    std::uint16_t m_timeIndex;
    std::uint16_t m_noteIndex;
    CFxEditPrmWatch m_link{this, &OnLinkChanged};
    CFxEditPrmWatch m_unit{this, &OnUnitChanged};
    CFxEditPrmWatch m_time{this, &OnTimeChanged};
    CFxEditPrmWatch m_note{this, &OnNoteChanged};
};

// The UNIT parameter's box: the unit's name, and for the frame units
// "Frame" over the rate.
class CLCDCrsVBoxSqrEditFxDelayUnit : public CLCDCrsVBoxSqrEditFx {
public:
    using CLCDCrsVBoxSqrEditFx::CLCDCrsVBoxSqrEditFx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsVBoxSqrEditFxDelayUnit>(stream, parent);
    }
    [[nodiscard]] int GetBackColor() const override { return kLCDColorValueBack; }
    void SetValueColors(CHMIGraphPort& port) override;
    void DrawValue(CHMIGraphPort& port) override;
    // The rate drawn under "Frame"; none while the unit is not a frame unit.
    [[nodiscard]] const char* GetRateLine();
};

// Its control's value followed by "ms", small, inside a delay box (32 x 7).
class CLCDPaneEditFxDelayMSec : public CHMIPaneCtrlHolder {
public:
    static constexpr std::int16_t kWidth = 32;
    static constexpr std::int16_t kHeight = 7;

    CLCDPaneEditFxDelayMSec(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneEditFxDelayMSec>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
};
