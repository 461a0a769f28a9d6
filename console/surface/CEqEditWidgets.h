#pragma once

// The widgets that only the EQ band columns use: the shelving buttons, the
// small value boxes, the switchers that show the Q or gain controls only
// for band types that have them, the placeholder that passes the cursor
// on, the 8-band sub-display drawer, and the band-type steppers and
// formatters.

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"

#include <array>
#include <cstdint>
#include <span>

class CHMILayout;

// Peaking, LPF and HPF have a Q; LPF and HPF have no gain.
[[nodiscard]] constexpr bool EqTypeHasQ(std::int32_t type) noexcept { return type == 0 || type == 3 || type == 4; }
[[nodiscard]] constexpr bool EqTypeHasGain(std::int32_t type) noexcept { return type != 3 && type != 4; }

// The EQ edit widgets' look: style 1 is the 8-band column's.
inline constexpr int kEqEditStyle8Band = 1;

// ---- band-type steppers ---------------------------------------------------------------

// Steps through a list of types ended by a negative entry; a type not in
// the list has position -1.
class CUIValueStepperEqType : public CHMIValueStepper {
public:
    explicit constexpr CUIValueStepperEqType(const std::int8_t* types) noexcept : m_types(types) {}
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override;
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override;
    // 0 .. entries - 1, whatever the parameter's range.
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& range) override;

private:
    [[nodiscard]] std::int32_t Count() const noexcept;
    const std::int8_t* m_types;
};

// Off (peaking) or the shelf type.
class CUIValueStepperEqType2s : public CHMIValueStepper {
public:
    explicit constexpr CUIValueStepperEqType2s(std::int8_t shelf) noexcept : m_shelf(shelf) {}
    [[nodiscard]] std::int32_t ValueToIndex(std::int32_t value) override { return value == m_shelf ? 1 : 0; }
    [[nodiscard]] std::int32_t IndexToValue(std::int32_t index) override { return index != 0 ? m_shelf : 0; }
    [[nodiscard]] SRange32 RangeToIndex(const SRange32& /*range*/) override { return {0, 1}; }

private:
    std::int8_t m_shelf;
};

// The global steppers and formatters of the band columns.
[[nodiscard]] CUIValueStepperEqType& EqTypeStepperB1() noexcept;   // LSV, PEAK, HPF
[[nodiscard]] CUIValueStepperEqType& EqTypeStepperB8() noexcept;   // HSV, PEAK, LPF
[[nodiscard]] CUIValueStepperEqType2s& EqShelfStepperLSV() noexcept;
[[nodiscard]] CUIValueStepperEqType2s& EqShelfStepperHSV() noexcept;
[[nodiscard]] const CUIValueFormatterStr& EqTypeFormatterB1() noexcept;
[[nodiscard]] const CUIValueFormatterStr& EqTypeFormatterB8() noexcept;
// "BAND1" .. "BAND8".
[[nodiscard]] std::span<const char* const, 8> EqBandNames8() noexcept;

// ---- widgets -------------------------------------------------------------------------------

// The inherited style of a pane (0 outside any band holder).
[[nodiscard]] int EqEditStyle(CHMIPane& pane);

// A shelving button: four 22-row frames, on or off, in the 8-band look or
// the other.
class CEqEditCrsBtnEqSlv : public CLCDCrsVImgBtn2S {
public:
    static constexpr int kFrames = 4;

    CEqEditCrsBtnEqSlv(CDataStream& stream, CHMIPane* parent, const SHMIPackedImage& strip);
    // 1 when the type index is not 0, plus 2 unless the style is 1.
    [[nodiscard]] int GetImageIndex() override;
};

class CEqEditCrsBtnEqSlvL : public CEqEditCrsBtnEqSlv {
public:
    CEqEditCrsBtnEqSlvL(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditCrsBtnEqSlvL>(stream, parent);
    }
};

class CEqEditCrsBtnEqSlvH : public CEqEditCrsBtnEqSlv {
public:
    CEqEditCrsBtnEqSlvH(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditCrsBtnEqSlvH>(stream, parent);
    }
};

// The 42 x 88 strips of the low and high shelving buttons.
[[nodiscard]] const SHMIPackedImage& EqShelfStripL() noexcept;
[[nodiscard]] const SHMIPackedImage& EqShelfStripH() noexcept;

// A 27 x 19 box, the value right-aligned at x 27 in the 5x9 font.
class CEqEditCrsValueBoxSqr5x9p : public CLCDCrsValueBoxSqr {
public:
    static constexpr std::int16_t kWidth = 27;
    static constexpr std::int16_t kHeight = 19;

    CEqEditCrsValueBoxSqr5x9p(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditCrsValueBoxSqr5x9p>(stream, parent);
    }
    void LayoutFields() override;
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
    // Pen 13 in style 1, else 0; the pane's background.
    void SetValueColors(CHMIGraphPort& port) override;
    [[nodiscard]] const CHMITextFont* GetValueFont() override;
};

// The same showing the control's raw value.
class CEqEditCrsValueBoxSqr5x9pRV : public CEqEditCrsValueBoxSqr5x9p {
public:
    using CEqEditCrsValueBoxSqr5x9p::CEqEditCrsValueBoxSqr5x9p;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditCrsValueBoxSqr5x9pRV>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
};

// A rect pane over the band type that builds stream A or B by the type,
// for the band that was being built when it was made; a new type rebuilds.
class CEqEditPanePrmSwitcher : public CHMIPaneRect, public CHMICtrlHolder {
public:
    // Record: rectangle, control word (and record), stream A, stream B.
    CEqEditPanePrmSwitcher(CDataStream& stream, CHMIPane* parent);
    static void WriteStreams(CHMILayoutBuilder& builder, const CHMILayout* a, const CHMILayout* b);

    void ReadProperties(CHMIPaneStream& stream) override;
    // Sets the build's band and answers B when the type has the control.
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    // A new type, by an edit or from outside, rebuilds the children.
    void OnChanged(std::int32_t index) override;
    void Refresh() override { Rebuild(); }

    // ---- virtual operations, in their fixed order ----------------------------------
    [[nodiscard]] virtual bool HasControl(std::int32_t type) const = 0;

    [[nodiscard]] int GetBand() const noexcept { return m_band; }

private:
    const CHMILayout* m_a = nullptr;
    const CHMILayout* m_b = nullptr;
    int m_band;
};

class CEqEditPanePrmSwitcherQ : public CEqEditPanePrmSwitcher {
public:
    using CEqEditPanePrmSwitcher::CEqEditPanePrmSwitcher;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditPanePrmSwitcherQ>(stream, parent);
    }
    [[nodiscard]] bool HasControl(std::int32_t type) const override { return EqTypeHasQ(type); }
};

class CEqEditPanePrmSwitcherGain : public CEqEditPanePrmSwitcher {
public:
    using CEqEditPanePrmSwitcher::CEqEditPanePrmSwitcher;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditPanePrmSwitcherGain>(stream, parent);
    }
    [[nodiscard]] bool HasControl(std::int32_t type) const override { return EqTypeHasGain(type); }
};

// An empty place where a Q or gain control would stand: it never keeps the
// cursor (a move up or down passes through it, left or right goes upward).
class CEqEditPaneDummyPrm : public CHMIPaneRect, public CHMICursor {
public:
    CEqEditPaneDummyPrm(CDataStream& stream, CHMIPane* parent);
    // Leaves the group while the whole placeholder still exists.
    ~CEqEditPaneDummyPrm() override { Detach(); }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CEqEditPaneDummyPrm>(stream, parent);
    }
    [[nodiscard]] CHMICursor* GetFocusTarget(CHMICrsGroup* group, int direction) override;
    // The empty pane has no highlight of its own to draw.
    void DrawHighlight() override {}
};

// The selected-channel drawer whose name is the band being built.
class CEqEditSubDispDrawEq8 : public CLCDSubDispDrawSelCh2S {
public:
    static CLCDCursorAttachment* Make();
    void Read(CDataStream& stream) override;
};
