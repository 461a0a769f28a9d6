#pragma once

// The kit of the vintage front panels: the page root, the panel panes, the
// knobs, buttons and switches, the VFD value windows and the controls that
// couple channel B's modulation to channel A. Every widget is built from a
// layout stream and holds the control that edits one algorithm parameter of
// the edited effect unit.

#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/fxedit/vintage/VFxArt.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <array>
#include <cstdint>
#include <span>

namespace vfx {
inline constexpr std::int16_t kPanelWidth = 702;
inline constexpr std::int16_t kPageHeight = 236;
} // namespace vfx

// ---- page root and panels ---------------------------------------------------------------------

// The first pane of every vintage page: black over the whole page area.
class CLCDPaneVFxBase : public CHMIPaneScript {
public:
    CLCDPaneVFxBase(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneVFxBase>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }
};

// A model background with its own script (the panel face of the KE-77,
// KF-55, KM-33 and KH-44 pages) and the back colour its children see.
class CVFxPaneBg : public CHMIPaneScript {
public:
    CVFxPaneBg(CDataStream& stream, CHMIPane* parent, const SHMIDrawScript* script, int backColor);
    [[nodiscard]] int GetBackColor() const override;
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }

private:
    int m_back; // -1: the parent's
};

class CVFxKE77PaneBg : public CVFxPaneBg {
public:
    CVFxKE77PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77PaneBg>(stream, parent);
    }
};

class CVFxKF55PaneBg : public CVFxPaneBg {
public:
    CVFxKF55PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKF55PaneBg>(stream, parent);
    }
};

class CVFxKM33PaneBg : public CVFxPaneBg {
public:
    CVFxKM33PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKM33PaneBg>(stream, parent);
    }
};

class CVFxKH44PaneBg : public CVFxPaneBg {
public:
    CVFxKH44PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKH44PaneBg>(stream, parent);
    }
};

// Paints h rows of panel face from three tiles: the first row (or edge),
// the body tile repeated and cut, the bottom row; then runs its script.
void DrawVFxPanelFace(CHMIGraphPort& port, const SVFxPanelTiles& tiles, int height);

// A 702-pixel-wide front panel of a height its class gives, on colour 0.
class CVFxPaneFrontPanel : public CHMIPaneScript {
public:
    CVFxPaneFrontPanel(CDataStream& stream, CHMIPane* parent, const SHMIDrawScript* script, std::int16_t height);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorGraphBack; }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }
};

class CVFxKL99PaneBg : public CVFxPaneFrontPanel {
public:
    static constexpr std::int16_t kHeight = 94;
    CVFxKL99PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKL99PaneBg>(stream, parent);
    }
};

class CVFxKV88PaneBg : public CVFxPaneFrontPanel {
public:
    static constexpr std::int16_t kHeight = 70;
    CVFxKV88PaneBg(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKV88PaneBg>(stream, parent);
    }
};

// The panel below the front panel: its script (maybe none) comes from the
// stream, then its height (-1: down to the parent's bottom edge).
class CVFxPaneUnderPanel : public CHMIPaneScript {
public:
    CVFxPaneUnderPanel(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxPaneUnderPanel>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, const SHMIDrawScript* script,
                            std::int16_t height);
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorInsetBack; }
};

// ---- knobs -----------------------------------------------------------------------------------

// A knob: the face, and the frame of the pointer strip the value picks,
// drawn at the knob origin of the frame's quadrant.
class CVFxCrsDial : public CLCDPaneDial, public CLCDCursorFrame {
public:
    CVFxCrsDial(CDataStream& stream, CHMIPane* parent, const SVFxKnobKind& kind);
    [[nodiscard]] SPoint16 GetKnobPos(int step) override;
    [[nodiscard]] int GetFrameBackColor() override;
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }

protected:
    [[nodiscard]] const SVFxKnobKind& Kind() const noexcept { return m_kind; }

private:
    const SVFxKnobKind& m_kind;
};

class CVFxCrsDialSxx : public CVFxCrsDial {
public:
    CVFxCrsDialSxx(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsDialSxx>(stream, parent);
    }
};

// What a knob with a sub display does when its cursor state changes: the
// active cursor shows the parameter on the sub display again, a knob that
// is no longer the cursor switches the sub display's parameter layer off.
void VFxSubDisplayFollowsCursor(CLCDCursorFrame& knob);

// The knob that shows its parameter on the sub display while it has the cursor.
class CVFxCrsDialSxxDS : public CVFxCrsDialSxx {
public:
    using CVFxCrsDialSxx::CVFxCrsDialSxx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsDialSxxDS>(stream, parent);
    }
    void OnStateChanged() override { VFxSubDisplayFollowsCursor(*this); }
};

// Five positions: values 0 to 3 at frames 2, 4, 6, 8, anything else at 10.
class CVFxKF55CrsDialEM : public CVFxCrsDialSxx {
public:
    using CVFxCrsDialSxx::CVFxCrsDialSxx;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKF55CrsDialEM>(stream, parent);
    }
    [[nodiscard]] int GetKnobStep() override;
};

// Steps through the positions 4, 3, 2, 1, 0: a step up lowers the value.
class CUIValueStepperKF55Mode : public CHMIValueStepper {
public:
    static constexpr std::array<std::int32_t, 5> kTable = {4, 3, 2, 1, 0};
    // The position of a value in the table, the value itself when absent.
    [[nodiscard]] static std::int32_t PositionOf(std::int32_t value) noexcept;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
};

// The KF-55's mode knob turns the other way: value 0 at frame 10, 4 at
// frame 2, and a drag right or up lowers the value.
class CVFxKF55ModeCrsDial : public CVFxKF55CrsDialEM {
public:
    CVFxKF55ModeCrsDial(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKF55ModeCrsDial>(stream, parent);
    }
    // A value outside the table has no frame: no knob is drawn.
    [[nodiscard]] int GetKnobStep() override;
    void BeginDrag() override;
    void DragTo(SPoint16 local) override;

private:
    CUIValueStepperKF55Mode m_stepper;
    std::int32_t m_start = 0;
};

// The KE-77's green-panel knobs.
class CVFxKE77CrsDial : public CVFxCrsDial {
public:
    CVFxKE77CrsDial(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77CrsDial>(stream, parent);
    }
};

class CVFxKE77CrsDialDS : public CVFxKE77CrsDial {
public:
    using CVFxKE77CrsDial::CVFxKE77CrsDial;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77CrsDialDS>(stream, parent);
    }
    void OnStateChanged() override { VFxSubDisplayFollowsCursor(*this); }
};

// One index per step, wrapping around the control's index range.
class CVFxValueStepperWrap : public CHMIValueStepper {
public:
    // The index wrapped into lo..hi.
    [[nodiscard]] static std::int32_t Wrap(std::int64_t index, std::int32_t lo, std::int32_t hi) noexcept;
    void Step(CHMIControl& control, std::int32_t step, std::int32_t extra) override;
};

// An endless knob: an index past either end of the range continues at the
// other end, for steps and drags alike.
class CVFxKE77CrsDialRot : public CVFxKE77CrsDial {
public:
    CVFxKE77CrsDialRot(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77CrsDialRot>(stream, parent);
    }
    void SetValue(std::int32_t& index) override;

private:
    CVFxValueStepperWrap m_stepper;
};

// The mode selector: twelve positions at frames 0, 2, .. 22.
class CVFxKE77CrsDialMS : public CVFxKE77CrsDialRot {
public:
    using CVFxKE77CrsDialRot::CVFxKE77CrsDialRot;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77CrsDialMS>(stream, parent);
    }
    [[nodiscard]] int GetKnobStep() override;
};

// ---- switches and buttons ------------------------------------------------------------------------

// A focusable picture button of a fixed picture whose frame 1 shows the
// "on" state while the value index is not 0; a press toggles the minimum
// and maximum. INC, DEC and the encoder leave it alone.
class CVFxCrsToggle : public CLCDCrsVImgBtn {
public:
    CVFxCrsToggle(CDataStream& stream, CHMIPane* parent, const CVFxPicture& picture, bool tight);
    [[nodiscard]] int GetImageIndex() override;
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
};

class CVFxCrsSlideSwV : public CVFxCrsToggle {
public:
    CVFxCrsSlideSwV(CDataStream& stream, CHMIPane* parent) : CVFxCrsToggle(stream, parent, VFxSlideSwitchV(), true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsSlideSwV>(stream, parent);
    }
};

class CVFxCrsSlideSwH : public CVFxCrsToggle {
public:
    CVFxCrsSlideSwH(CDataStream& stream, CHMIPane* parent) : CVFxCrsToggle(stream, parent, VFxSlideSwitchH(), true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsSlideSwH>(stream, parent);
    }
};

class CVFxKE77CrsSeesawSwV : public CVFxCrsToggle {
public:
    CVFxKE77CrsSeesawSwV(CDataStream& stream, CHMIPane* parent)
        : CVFxCrsToggle(stream, parent, VFxSeesawSwitch(), false)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKE77CrsSeesawSwV>(stream, parent);
    }
    [[nodiscard]] int GetFrameBackColor() override { return kLCDColorGraphBack; }
};

// A mode button of the KM-33: its own value and a 16-bit mask of the
// values it is lit for. Pressing an unlit button writes its own value; a lit
// one does nothing.
class CVFxKM33CrsBtn : public CLCDCrsVImgBtn {
public:
    CVFxKM33CrsBtn(CDataStream& stream, CHMIPane* parent, const CVFxPicture& picture, int frames);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
    // After the control's record: the own value and the mask.
    static void WriteFields(CHMILayoutBuilder& builder, std::int8_t ownValue, std::uint16_t mask);

    [[nodiscard]] int GetImageIndex() override;
    [[nodiscard]] bool Press() override;
    // Lit for a value index v in 0-15 whose bit is set in the mask; any
    // other value lights nothing.
    [[nodiscard]] virtual bool IsLit();
    [[nodiscard]] std::int32_t GetOwnValue() const noexcept { return m_own; }
    [[nodiscard]] std::uint16_t GetMask() const noexcept { return m_mask; }

private:
    std::int32_t m_own;
    std::uint16_t m_mask;
};

class CVFxKM33CrsBtnGray : public CVFxKM33CrsBtn {
public:
    CVFxKM33CrsBtnGray(CDataStream& stream, CHMIPane* parent)
        : CVFxKM33CrsBtn(stream, parent, VFxKM33ButtonGray(), 2)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKM33CrsBtnGray>(stream, parent);
    }
};

class CVFxKM33CrsBtnBlack : public CVFxKM33CrsBtn {
public:
    CVFxKM33CrsBtnBlack(CDataStream& stream, CHMIPane* parent)
        : CVFxKM33CrsBtn(stream, parent, VFxKM33ButtonBlack(), 2)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKM33CrsBtnBlack>(stream, parent);
    }
};

// Never lit; always writes its own value.
class CVFxKM33CrsBtnAllOff : public CVFxKM33CrsBtn {
public:
    CVFxKM33CrsBtnAllOff(CDataStream& stream, CHMIPane* parent)
        : CVFxKM33CrsBtn(stream, parent, VFxKM33ButtonAllOff(), 1)
    {
    }
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKM33CrsBtnAllOff>(stream, parent);
    }
    [[nodiscard]] bool IsLit() override { return false; }
    [[nodiscard]] bool Press() override;
};

// The sunken 189 x 32 strip that holds the KM-33's mode buttons.
class CVFxKM33PaneBtnFrm : public CLCDPaneSelBtnGroup {
public:
    static constexpr std::int16_t kWidth = 189;
    static constexpr std::int16_t kHeight = 32;
    CVFxKM33PaneBtnFrm(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxKM33PaneBtnFrm>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] int GetBackColor() const override { return kLCDColorGraphBack; }
    // Inside the strip's edges: 1 pixel in from the left and right, 2 from
    // the top and bottom; the buttons are placed from its corner.
    [[nodiscard]] SRect16 GetLocalRect() const override;
};

// ---- VFD windows ------------------------------------------------------------------------------------

// The window geometry of a VFD box kind: its size, its cells and the
// highlight's offsets from the pane rectangle.
struct SVFxVfdKind {
    std::int16_t width;
    std::int16_t height;
    int cells;
    SRect16 highlight; // left, top, right, bottom offsets
};

// The last n counting characters of the text (characters of the VFD set;
// a "." counts nothing), a "." left at the start after a cut dropped.
[[nodiscard]] std::string VfdFitText(const char* text, int cells);

// A value in a black window with VFD digits: right-aligned in its cells,
// blank cells first, the caption legend centred over the window's top.
class CVFxCrsValueBoxVFD : public CLCDCrsValueBox {
public:
    CVFxCrsValueBoxVFD(CDataStream& stream, CHMIPane* parent, const SVFxVfdKind& kind);
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, CHMIControl::Factory factory)
    {
        CHMIPaneCtrlHolder::WriteRecord(builder, x, y, factory);
    }
    // After the control's record: the caption picture (maybe none) and the
    // formatter (none: the plain number).
    static void WriteLabels(CHMILayoutBuilder& builder, const SHMIPackedImage* caption,
                            const CUIValueFormatter* formatter)
    {
        CLCDPaneValueBox::WriteImageLabels(builder, caption, formatter);
    }

    void DrawSelf(CHMIGraphPort& port) override;
    [[nodiscard]] const CLCDFrameDraw* GetFrameDrawer() override { return nullptr; }
    void LayoutFields() override;
    void DrawValueText(CHMIGraphPort& port, const char* text) override;
    [[nodiscard]] const CHMITextFont* GetValueFont() override;
    [[nodiscard]] int GetFrameBackColor() override { return kLCDColorGraphBack; }

    [[nodiscard]] int GetCells() const noexcept { return m_kind.cells; }
    // The rectangle of the cells, in the pane.
    [[nodiscard]] SRect16 GetTextArea() const noexcept;
    // The caption picture from the stream, none without one.
    [[nodiscard]] const SHMIPackedImage* GetCaptionImage() const;

protected:
    void LayoutOnRead() override { LayoutFields(); }

private:
    const SVFxVfdKind& m_kind;
};

[[nodiscard]] const SVFxVfdKind& VFxVfd2Kind() noexcept;
[[nodiscard]] const SVFxVfdKind& VFxVfd3Kind() noexcept;
[[nodiscard]] const SVFxVfdKind& VFxVfd4Kind() noexcept;
[[nodiscard]] const SVFxVfdKind& VFxVfd5Kind() noexcept;

template <const SVFxVfdKind& (*Kind)() noexcept>
class CVFxCrsValueBoxVFDOf : public CVFxCrsValueBoxVFD {
public:
    CVFxCrsValueBoxVFDOf(CDataStream& stream, CHMIPane* parent) : CVFxCrsValueBoxVFD(stream, parent, Kind()) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsValueBoxVFDOf>(stream, parent);
    }
};
using CVFxCrsValueBoxVFD2 = CVFxCrsValueBoxVFDOf<&VFxVfd2Kind>;
using CVFxCrsValueBoxVFD3 = CVFxCrsValueBoxVFDOf<&VFxVfd3Kind>;
using CVFxCrsValueBoxVFD4 = CVFxCrsValueBoxVFDOf<&VFxVfd4Kind>;
using CVFxCrsValueBoxVFD5 = CVFxCrsValueBoxVFDOf<&VFxVfd5Kind>;

// Shows the control's raw value instead of its step index.
class CVFxCrsValueBoxVFD4RV : public CVFxCrsValueBoxVFD4 {
public:
    using CVFxCrsValueBoxVFD4::CVFxCrsValueBoxVFD4;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CVFxCrsValueBoxVFD4RV>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
};

// ---- coupled channel controls ------------------------------------------------------------------------

// A parameter of the edited unit that, while "MOD LINK" (index 0) is on,
// edits channel A's parameter in place of some of channel B's: the map
// gives channel B's first index, how many follow, and the distance to A.
class CUICtrlPrmSelFxCoupled : public CUICtrlPrmSelFx {
public:
    struct SCoupling {
        std::int32_t first;
        std::int32_t count;
        std::int32_t offset;
    };
    CUICtrlPrmSelFxCoupled(CDataStream& stream, CHMICtrlHolder* holder, const SCoupling& coupling);

    void BindPrm(std::int32_t number, std::int32_t sub) override;
    void Rebind() override;
    // The index the stream bound, before the coupling.
    [[nodiscard]] std::int32_t GetStreamIndex() const noexcept { return m_index; }

private:
    [[nodiscard]] std::int32_t Coupled(std::int32_t index) const;

    const SCoupling& m_coupling;
    CCtrlRebindListener m_modLink{*this};
    std::int32_t m_index = -1;
};

// KH-44 x2: channel B's LFO knobs 12-15 follow 2-5.
class CUICtrlPrmSelFxKH44 : public CUICtrlPrmSelFxCoupled {
public:
    CUICtrlPrmSelFxKH44(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxKH44>(stream, holder);
    }
};

// KL-99 x2: channel B's MOD RATE (27) follows 11.
class CUICtrlPrmSelFxKL99 : public CUICtrlPrmSelFxCoupled {
public:
    CUICtrlPrmSelFxKL99(CDataStream& stream, CHMICtrlHolder* holder);
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder)
    {
        return Make<CUICtrlPrmSelFxKL99>(stream, holder);
    }
};

// ---- parameter-switched block -------------------------------------------------------------------

// A block that shows layout 1 while a parameter of the edited unit is at its
// minimum, layout 2 at its maximum and nothing between; it rebuilds only
// when that mode changes. It follows the selected unit and its A/B link.
class CLCDPaneSelFxToggleCtrlPrmBlk : public CLCDPanePrmBlk, public CPrmListener, public CTargetFxListener {
public:
    // Record: position, size, the two layouts, the watched index (u16) and
    // the back colour (u8).
    CLCDPaneSelFxToggleCtrlPrmBlk(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneSelFxToggleCtrlPrmBlk>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* first, const CHMILayout* second,
                            std::uint16_t index, std::uint8_t backColor);

    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override { return LayoutOfTwoModes(); }
    [[nodiscard]] int GetBackColor() const override { return m_back; }
    // The watched parameter changed: only the mode is evaluated again.
    void OnValueChanged() override { Refresh(); }
    // Another unit: both listeners follow it.
    void OnRackTargetChanged() override;
    // How many times the children were built (a test sees the rebuilds).
    [[nodiscard]] int GetBuildCount() const noexcept { return m_builds; }
    bool BuildFromLayoutScript() override;

private:
    class CLinkListener : public CPrmListener {
    public:
        explicit CLinkListener(CLCDPaneSelFxToggleCtrlPrmBlk& owner) : m_owner(owner) {}
        void OnValueChanged() override { m_owner.OnRackTargetChanged(); }

    private:
        CLCDPaneSelFxToggleCtrlPrmBlk& m_owner;
    };
    void BindToSelectedUnit();

    std::uint16_t m_index;
    std::uint8_t m_back;
    int m_builds = 0;
    CLinkListener m_link{*this};
};
