#pragma once

// The CHANNEL DISPLAY screen: the whole signal path of the selected channel
// as a grid of parameter blocks that follow the selection (preamp or output
// attenuator, gate, compressor or limiter, inserts, the centre area, pan or
// balance, group indicators, fader, strip meter and output assignment), its
// soft keys, and the GROUP ASSIGN popup. The CH DISP key (257) opens it; it
// is the home screen unless the Home Screen preference says Meter.

#include "common/CurrentInstance.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsEnterAction.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmListener.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CTargetChServer.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUIFKeyCmdrSwitchAuxMtx.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <cstdint>
#include <memory>

class CLCDDrawObjects;
class CUIScrKeyHandler;

namespace ch_disp {
inline constexpr std::int16_t kScreenKey = 257;
inline constexpr std::int16_t kScreenLed = 1;
// Kind-flag bits the blocks read.
inline constexpr std::uint32_t kMaskPreamp = 0x4;
inline constexpr std::uint32_t kMaskOutAtt = 0x8;
inline constexpr std::uint32_t kMaskGate = 0x20;
inline constexpr std::uint32_t kMaskComp = 0x40;
inline constexpr std::uint32_t kMaskInsert = 0x80;
inline constexpr std::uint32_t kMaskLimiter = 0x200;
inline constexpr std::uint32_t kMaskPan = 0x800;
inline constexpr std::uint32_t kMaskBalance = 0x1000;
inline constexpr std::uint32_t kMaskDca = 0x2000;
inline constexpr std::uint32_t kMaskMute = 0x4000;
inline constexpr std::uint32_t kMaskToMain = 0x10000;
// Cursor ids.
inline constexpr std::int16_t kIdFader = 2000;
inline constexpr std::int16_t kIdPad = 2001;
inline constexpr std::int16_t kIdMute = 2002;
inline constexpr std::int16_t kIdToMain = 2003;
inline constexpr std::int16_t kIdToC = 2004;
inline constexpr std::int16_t kIdOutAtt = 2005;
inline constexpr std::int16_t kIdGateOn = 2006;
inline constexpr std::int16_t kIdGateThre = 2007;
inline constexpr std::int16_t kIdCompOn = 2008;
inline constexpr std::int16_t kIdCompThre = 2009;
inline constexpr std::int16_t kIdLimOn = 2010;
inline constexpr std::int16_t kIdLimThre = 2011;
inline constexpr std::int16_t kIdFirstDca = 1000;
inline constexpr std::int16_t kIdFirstMute = 1001;
inline constexpr prm::Address kCenterBusMode = 0x17000028;
inline constexpr prm::Address kPreampKnob = 0x17000023;
inline constexpr std::uint32_t kWriteFlags = 15;
inline constexpr int kGroupGlyphRows = 10;
inline constexpr const char* kCopyMainMixText = "Copy MAIN mix levels to all AUX%d send levels?";
} // namespace ch_disp

// The insert code of a strip: CH index, MAIN + 32, AUX + 34, MTX + 50, MAIN C
// + 55; -1 for other kinds.
[[nodiscard]] int ChDispInsertCode(const CTargetCh& target) noexcept;

// The screen's own labels: the phase switch's slashed circle; S, M and LR
// (1-bit, drawn in the pen); the group numbers 1 to 4, one glyph per
// kGroupGlyphRows rows (1-bit).
[[nodiscard]] const SHMIPackedImage& ChDispPhaseImage() noexcept;
[[nodiscard]] const SHMIPackedImage& ChDispSoloImage() noexcept;
[[nodiscard]] const SHMIPackedImage& ChDispMuteImage() noexcept;
[[nodiscard]] const SHMIPackedImage& ChDispLeftRightImage() noexcept;
[[nodiscard]] const SHMIPackedImage& ChDispGroupNumbersImage() noexcept;

// ---- seams: what other screens open ----------------------------------------------------

// The windows the screen opens that belong to other screens. Each answers
// "not built" (false, the key not handled) until its owner installs an opener.
enum class EChDispSeam : std::uint8_t {
    kNameEdit,    // F2: the selected channel's name edit
    kChannelCopy, // F3: CHANNEL COPY
    kCopyMtxMix,  // F7 on an MTX: COPY MTX MIX (destinations cleared first)
    kGeqEdit,     // F6: GEQ EDIT of the selected GEQ unit
    kFxEdit,      // F6: FX EDIT of the selected FX unit and page
    kEffects,     // the EFFECTS screen; argument 0 FX, 1 GEQ, 2 EXTERNAL INSERT page
    kPatchbay,    // F8: the patchbay at the selected channel's port
    kDcaGroup,    // F8 on a DCA: the DCA group screen
    kCount,
};
using ChDispSeamOpener = bool (*)(std::int32_t argument, CHMIWindow* opener);
void SetChDispOpener(EChDispSeam seam, ChDispSeamOpener opener) noexcept;
// False while none is installed.
bool OpenChDispSeam(EChDispSeam seam, std::int32_t argument, CHMIWindow* opener);

// Posts the screen key 257 when no screen is open; true when it posted.
bool OpenChDisplayIfNoScreen();

// ---- the screen and its page host ----------------------------------------------------------

class CLCDScreenChDisp : public CLCDScreen {
public:
    using CLCDScreen::CLCDScreen;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);

    // Home unless the Home Screen preference is Meter.
    [[nodiscard]] static bool IsHomeScreen() { return !IsHomeScreenMeter(); }
    // While it is home its own key does nothing; else the base leads home.
    bool OnScreenKeyAgain() override { return IsHomeScreen(); }
};

// The page host: its mode is the target kind (-1 none); the DCA page for a
// DCA, the main page for every other kind. Only a kind change rebuilds.
// Record: rect, main page, DCA page (null: the one SetChDispDcaPage names).
class CChDispPaneTargetChSwitcher : public CLCDPanePrmBlk, public CTargetChListener {
public:
    CChDispPaneTargetChSwitcher(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneTargetChSwitcher>(stream, parent);
    }

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnTargetChanged() override { Refresh(); }
    void OnTargetKindChanged() override { Refresh(); }
};

// The centre area: its page by kind (CH 1, AUX 2, MAIN and MAIN C 3, MTX 4,
// others 0). The pages themselves are a table other screens fill.
class CChDispPanePrmBlkCenter : public CLCDPanePrmBlkSelCh {
public:
    using CLCDPanePrmBlkSelCh::CLCDPanePrmBlkSelCh;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkCenter>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;
};

// The centre pages (modes 1 to 4) and the DCA page; empty until their owner sets them.
struct SChDispPage {
    const CHMILayout* layout = nullptr;
    const SHMIDrawScript* script = nullptr;
};
void SetChDispCenterPage(int mode, SChDispPage page) noexcept;
[[nodiscard]] SChDispPage GetChDispCenterPage(int mode) noexcept;
// The DCA page the page host builds for a DCA (null: an empty page).
void SetChDispDcaPage(const CHMILayout* page) noexcept;
[[nodiscard]] const CHMILayout* GetChDispDcaPage() noexcept;

// The titled frame of the centre pages. Record: rect, title.
class CChDispPaneSendsFrm : public CHMIPaneRect {
public:
    static constexpr int kTitleBand = 16;
    static constexpr int kBorder = 2;

    CChDispPaneSendsFrm(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneSendsFrm>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const char* title);
    void DrawSelf(CHMIGraphPort& port) override;

private:
    const char* m_title;
};

// Asks its window to close when the selected channel leaves its kind.
// Record: position, kind byte.
class CChDispPaneWinCloseTargetGrp : public CHMIPane, public CTargetChListener {
public:
    CChDispPaneWinCloseTargetGrp(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneWinCloseTargetGrp>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t kind);
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }

private:
    int m_kind;
};

// ---- the left column --------------------------------------------------------------------

// One layout pair for input kinds (mode 1), another for output kinds (mode 2).
// Record: the framed block's, then the output layout and draw script.
class CChDispPanePrmBlkInOut : public CLCDPanePrmBlkSelChF {
public:
    CChDispPanePrmBlkInOut(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkInOut>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* in, const SHMIDrawScript* inScript,
                            std::uint32_t mask, const CHMILayout* out, const SHMIDrawScript* outScript);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;

private:
    const CHMILayout* m_outLayout;
    const SHMIDrawScript* m_outScript;
};

// PREAMP for input channels, the output ATT for buses with kind flag 0x8.
class CChDispPanePrmBlkPREAMP : public CChDispPanePrmBlkInOut {
public:
    using CChDispPanePrmBlkInOut::CChDispPanePrmBlkInOut;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkPREAMP>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
};

// The preamp content by the patched port's input-board type: 1 mode 1,
// 3 mode 2, 5 mode 3, others empty. Record: the selected-channel block's
// (first layout, no script, no mask), then the second and third layouts.
class CChDispPanePrmBlkIB : public CLCDPanePrmBlkSelCh {
public:
    CChDispPanePrmBlkIB(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkIB>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* a, const CHMILayout* b, const CHMILayout* c);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnTargetPortChanged() override { Refresh(); }
    void EraseBeforeRebuild() override;

private:
    const CHMILayout* m_b;
    const CHMILayout* m_c;
};

// A value box that shows the gain's text 20 steps lower while the pad is
// on. Record: the DSV box's, then the pad's input-board parameter (u32).
class CChDispPaneVBoxGainIB : public CLCDPaneValueBoxDSV, public CPrmListener {
public:
    static constexpr std::int32_t kPadSteps = 20;

    CChDispPaneVBoxGainIB(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneVBoxGainIB>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetShownValue() override;
    void OnValueChanged() override;

private:
    void BindPad();
    int m_padParam;
};

// The preamp gain dial; its face shows what the panel's preamp knob edits:
// the SR face while the knob edits the gain (system parameter 0x17000023 is
// 0), SP otherwise. The attenuator dial shows the opposite.
class CChDispCrsDialGainATT : public CLCDCrsDialSR, public CPrmListenerSys {
public:
    [[nodiscard]] const SHMIPackedImage* GetFaceImage() override { return Pictures().face; }
    [[nodiscard]] const SHMIPackedImage* GetKnobImage() override { return Pictures().knob; }
    void OnValueChanged() override { RequestRedraw(); }
    // True while the dial shows the red (SR) face.
    [[nodiscard]] bool IsRedFace() const;

protected:
    CChDispCrsDialGainATT(CDataStream& stream, CHMIPane* parent, bool attenuator);

private:
    [[nodiscard]] SDialPictures Pictures() const;
    bool m_attenuator;
};

class CChDispCrsDialGain : public CChDispCrsDialGainATT {
public:
    CChDispCrsDialGain(CDataStream& stream, CHMIPane* parent) : CChDispCrsDialGainATT(stream, parent, false) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsDialGain>(stream, parent);
    }
};

class CChDispCrsDialATT : public CChDispCrsDialGainATT {
public:
    CChDispCrsDialATT(CDataStream& stream, CHMIPane* parent) : CChDispCrsDialGainATT(stream, parent, true) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsDialATT>(stream, parent);
    }
};

// The preamp gain on the sub display: "SENS" and the gain's text, 20 steps
// lower while the pad is on. Record: title, formatter, the pad's
// input-board parameter (u32).
class CChDispSubDispDrawPreamp : public CLCDSubDispDrawSelCh {
public:
    CChDispSubDispDrawPreamp() noexcept : CLCDSubDispDrawSelCh(nullptr, nullptr, "SENS") {}
    static CLCDCursorAttachment* Make();
    void Read(CDataStream& stream) override;
    void Show(std::int32_t value) override { CLCDSubDispDrawSelCh::Show(ShownValue(value)); }
    // The value shown for the gain value.
    [[nodiscard]] std::int32_t ShownValue(std::int32_t value) const;
    void SetPadParam(int param) noexcept { m_padParam = param; }

private:
    int m_padParam = 0;
};

// The COMP block for input channels (mode 1), LIMITER for buses (mode 2).
// Record: the framed block's (compressor layout, script, mask), then the
// limiter layout.
class CChDispPanePrmBlkCompLmt : public CLCDPanePrmBlkSelChF {
public:
    CChDispPanePrmBlkCompLmt(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkCompLmt>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;

private:
    const CHMILayout* m_limLayout;
};

// The LIMITER switch, named by the second label while the dynamics type
// (parameter 62) is 1. Record: the button's, then the second label.
class CChDispCrsLmtBtn : public CLCDCrsColorBtnSwBF, public CTargetChListener, public CPrmListener {
public:
    CChDispCrsLmtBtn(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsLmtBtn>(stream, parent);
    }
    void OnTargetChanged() override { Follow(); }
    void OnTargetKindChanged() override { Follow(); }
    void OnValueChanged() override;

private:
    void Follow();
    const char* m_first;
    const char* m_second;
};

// The limiter's meters: mono or linked limiter meters, or, for dynamics type
// 1, mono or linked compressor meters. Record: the link switcher's, then the
// third and fourth pairs.
class CChDispPaneLmtMeterSwitcher : public CChEditPaneLinkSwitcher, public CPrmListener {
public:
    CChDispPaneLmtMeterSwitcher(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneLmtMeterSwitcher>(stream, parent);
    }
    static void WriteMorePairs(CHMILayoutBuilder& builder, const CHMILayout* third, const SHMIDrawScript* thirdScript,
                               const CHMILayout* fourth, const SHMIDrawScript* fourthScript);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;
    void OnTargetChanged() override;
    void OnValueChanged() override;

private:
    void BindType();
    std::array<const CHMILayout*, 2> m_layouts{};
    std::array<const SHMIDrawScript*, 2> m_scripts{};
};

// ---- inserts ------------------------------------------------------------------------------

enum class EChDispInsert : std::uint8_t { kFx, kGeq, kExt };

// An insert indicator: four units, a digit per inserted unit; ENTER selects
// the lowest inserted unit and opens its EFFECTS page. Record: position,
// which units (u8). 42 x 15.
class CChDispCrsInsert : public CLCDCrsEnterAction, public CTargetChListener, public CPrmListener {
public:
    static constexpr std::int16_t kWidth = 42;
    static constexpr std::int16_t kHeight = 15;

    CChDispCrsInsert(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsInsert>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, EChDispInsert kind);

    // The state of each unit for the insert code c.
    [[nodiscard]] static int FxState(int unit, int code);
    [[nodiscard]] static int GeqState(int unit, int code);
    [[nodiscard]] static int ExtState(int unit, int code);

    void DrawSelf(CHMIGraphPort& port) override;
    void OnClick() override;
    void OnTargetChanged() override { Update(); }
    void OnTargetKindChanged() override { Update(); }
    // Every flush of the scene notifier recomputes the states.
    bool UpdateIfChanged() override;

    [[nodiscard]] int GetState(int unit) const noexcept { return m_states[static_cast<std::size_t>(unit)]; }
    [[nodiscard]] EChDispInsert GetKind() const noexcept { return m_kind; }

private:
    bool Update();
    [[nodiscard]] static std::uint8_t DigitColor(EChDispInsert kind, int state);

    EChDispInsert m_kind;
    std::array<int, 4> m_states{};
};

// ---- the right column -------------------------------------------------------------------

// PAN (mode 1) with kind flag 0x800, BALANCE (mode 2) with 0x1000, else empty.
// Record: the framed block's, then the balance layout.
class CChDispDPanePrmBlkPanBal : public CLCDPanePrmBlkSelChF {
public:
    CChDispDPanePrmBlkPanBal(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispDPanePrmBlkPanBal>(stream, parent);
    }
    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override;

private:
    const CHMILayout* m_balance;
};

// The LCR switch: switching it on is refused while the centre-bus mode is set.
class CChDispCrsBtnLCRMode : public CLCDCrsColorBtnSwBF {
public:
    using CLCDCrsColorBtnSwBF::CLCDCrsColorBtnSwBF;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsBtnLCRMode>(stream, parent);
    }
    [[nodiscard]] bool Press() override;
};

// The CENTER box: "n%" while LCR is on, "---" while it is off.
class CChDispPaneVBoxCSR : public CLCDPaneValueBoxDSV, public CPrmListener, public CUIValueFormatter {
public:
    CChDispPaneVBoxCSR(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneVBoxCSR>(stream, parent);
    }
    void Format(std::int32_t value, std::span<char> out) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override { return font.GetStringWidth("999%"); }
    void OnValueChanged() override;
};

// Solo, mute and output assignment: mode 0 (solo and mute) for kinds without
// assignment to MAIN, 1 (MAIN) while LCR is on, 2 (L/R and C) while it is
// off. Record: the block's (solo/mute layout, no script, mask), then the MAIN
// and the L/R-C layouts.
class CChDispPanePrmBlkMainLCR : public CLCDPanePrmBlkSelCh, public CUICenterBusListener, public CPrmListener {
public:
    CChDispPanePrmBlkMainLCR(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPanePrmBlkMainLCR>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                            std::int16_t height, const CHMILayout* soloMute, std::uint32_t mask,
                            const CHMILayout* main, const CHMILayout* lrC);

    [[nodiscard]] std::int32_t GetMode() override;
    [[nodiscard]] const CHMILayout* GetLayoutScript() const override;
    [[nodiscard]] const SHMIDrawScript* GetDrawScript() const override { return nullptr; }
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
    void OnValueChanged() override;
    void OnCenterBusChanged() override { Refresh(); }

private:
    const CHMILayout* m_main;
    const CHMILayout* m_lrC;
};

// Four group cells of the selected channel (DCA or mute groups); ENTER opens
// GROUP ASSIGN with the cursor on the focus id. Record: position, focus id. 44 x 16.
class CChDispCrsGrpInfo8 : public CLCDCrsEnterAction, public CTargetChListener, public CPrmListener {
public:
    static constexpr std::int16_t kWidth = 44;
    static constexpr std::int16_t kHeight = 16;

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t focusId)
    {
        CLCDCrsEnterAction::WriteRecord(builder, x, y);
        builder.S16(focusId);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnClick() override;
    void OnTargetChanged() override { Rebind(); }
    void OnTargetKindChanged() override { Rebind(); }
    void OnTargetLinkChanged() override { Rebind(); }
    void Notify(CPrmListener& from) override;

    [[nodiscard]] bool IsMember(int group) const;
    [[nodiscard]] prm::Address GetBoundAddress(int group) const
    {
        return m_members[static_cast<std::size_t>(group)]->GetAddress();
    }

protected:
    CChDispCrsGrpInfo8(CDataStream& stream, CHMIPane* parent, int groupKind);

private:
    void Rebind();
    int m_groupKind;
    std::int16_t m_focusId;
    std::array<std::unique_ptr<CPrmListener>, 4> m_members;
};

class CChDispCrsGrpInfoDCA : public CChDispCrsGrpInfo8 {
public:
    CChDispCrsGrpInfoDCA(CDataStream& stream, CHMIPane* parent) : CChDispCrsGrpInfo8(stream, parent, CTargetCh::kDca) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsGrpInfoDCA>(stream, parent);
    }
};

class CChDispCrsGrpInfoMute : public CChDispCrsGrpInfo8 {
public:
    CChDispCrsGrpInfoMute(CDataStream& stream, CHMIPane* parent) : CChDispCrsGrpInfo8(stream, parent, CTargetCh::kMute)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsGrpInfoMute>(stream, parent);
    }
};

// ---- meters -------------------------------------------------------------------------------

// A meter listener without size that draws nothing: it keeps a slot of an
// overload group listened to. Record: position, slot.
class CChDispPaneLvMeterNone : public CLCDPaneLvMeter {
public:
    CChDispPaneLvMeterNone(CDataStream& stream, CHMIPane* parent) : CLCDPaneLvMeter(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneLvMeterNone>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& /*port*/) override {}
    void OnLevelChanged() override {}
};

// The strip meter: its slot follows the metering point (position 1 → 50,
// 2 → 74, 3 → 76, 4 → 78, 5 → 72; 0 keeps it).
class CChDispPaneLvMeterMain : public CLCDPaneLvMeterVMF, public CChDispMainMeterPos {
public:
    CChDispPaneLvMeterMain(CDataStream& stream, CHMIPane* parent)
        : CChDispPaneLvMeterMain(stream, parent, ELvMeterKind::kVMF)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneLvMeterMain>(stream, parent);
    }
    [[nodiscard]] static std::int32_t SlotOfPosition(int position) noexcept;
    void ReadProperties(CHMIPaneStream& stream) override;
    void OnPositionChanged() override;

    [[nodiscard]] std::int32_t GetBaseSlot() const noexcept { return m_slot; }

protected:
    CChDispPaneLvMeterMain(CDataStream& stream, CHMIPane* parent, ELvMeterKind kind);

private:
    std::int32_t m_slot = -1;
};

template <ELvMeterKind Kind>
class CChDispPaneLvMeterMainOf : public CChDispPaneLvMeterMain {
public:
    CChDispPaneLvMeterMainOf(CDataStream& stream, CHMIPane* parent) : CChDispPaneLvMeterMain(stream, parent, Kind) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneLvMeterMainOf>(stream, parent);
    }
};
using CChDispPaneLvMeterMainL = CChDispPaneLvMeterMainOf<ELvMeterKind::kVMF_L>;
using CChDispPaneLvMeterMainR = CChDispPaneLvMeterMainOf<ELvMeterKind::kVMF_R>;

// The name of the metering point above the strip meter. Record: rect.
class CChDispPaneMainMeterInfo : public CHMIPaneRect, public CChDispMainMeterPos {
public:
    using CHMIPaneRect::CHMIPaneRect;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneMainMeterInfo>(stream, parent);
    }
    // "PREAMP", "PRE EQ", "PRE FD", "POST FD", "POST LIM"; none for 0.
    [[nodiscard]] static const char* TextOfPosition(int position) noexcept;
    void DrawSelf(CHMIGraphPort& port) override;
    void OnPositionChanged() override { RequestRedraw(); }
};

// ---- soft keys ------------------------------------------------------------------------------

// Offered only for channels and buses; for DCA and MUTE the plain tab.
class CChDispFKeyCmdrMixCh : public CLCDFKeyCmdr, public CTargetChListener {
public:
    explicit CChDispFKeyCmdrMixCh(CDataStream& stream);
    [[nodiscard]] bool IsAvailable() override;
    void DrawLabel(CHMIGraphPort& port, const SRect16& rect) override;
    [[nodiscard]] bool GetLook(SLCDFKeyLook& /*look*/) override { return false; }
    void OnTargetChanged() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
};

// COPY and LIBRARY: offered, and labelled, for channels and buses only.
class CChDispFKeyCmdrCopyLib : public CChEditFKeyCmdrCopyLib {
public:
    using CChEditFKeyCmdrCopyLib::CChEditFKeyCmdrCopyLib;
    // Nothing (not handled) while not offered.
    bool Execute() override { return IsAvailable() && CChEditFKeyCmdrCopyLib::Execute(); }
};

// F6: GEQ EDIT on buses.
class CChDispFKeyCmdrF6 : public CUIFKeyCmdrSwitchAuxMtx {
public:
    explicit CChDispFKeyCmdrF6(CDataStream& stream) : CUIFKeyCmdrSwitchAuxMtx(stream) {}
    [[nodiscard]] const std::string& GetLabel() const override;
    void DrawLabel(CHMIGraphPort& port, const SRect16& rect) override { CLCDFKeyCmdr::DrawLabel(port, rect); }
    bool Execute() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
};

// F7: COPY MAIN MIX (AUX), COPY MTX MIX (MTX), CLEAR ALL (DCA, MUTE).
class CChDispFKeyCmdrF7 : public CUIFKeyCmdrSwitchAuxMtx {
public:
    explicit CChDispFKeyCmdrF7(CDataStream& stream) : CUIFKeyCmdrSwitchAuxMtx(stream) {}
    [[nodiscard]] const std::string& GetLabel() const override;
    void DrawLabel(CHMIGraphPort& port, const SRect16& rect) override { CLCDFKeyCmdr::DrawLabel(port, rect); }
    bool Execute() override;
    void OnTargetKindChanged() override { OnTargetChanged(); }
};

// F8: Patchbay, DCA GROUP; not for MUTE.
class CChDispFKeyCmdrF8 : public CChDispFKeyCmdrMixCh {
public:
    using CChDispFKeyCmdrMixCh::CChDispFKeyCmdrMixCh;
    [[nodiscard]] bool IsAvailable() override;
    [[nodiscard]] const std::string& GetLabel() const override;
    bool Execute() override;
};

// F6 on a bus: the GEQ inserted on it (units 3 down to 0), else a graphic-EQ
// FX on it, else the EFFECTS screen's GEQ page.
bool ChDispGeqEdit(const CTargetCh& target, CHMIWindow* opener);
// The confirmed COPY MAIN MIX for AUX `aux` (the selection's link decides the pan).
bool ChDispCopyMainMix(std::intptr_t argument, CHMIFKeyCmdr* commander);
// The confirmed CLEAR ALL of DCA `argument`.
bool ChDispClearDca(std::intptr_t argument, CHMIFKeyCmdr* commander);

// ---- GROUP ASSIGN ------------------------------------------------------------------------------

// The cursor id the popup focuses when it opens (0 none); reset on opening.
[[nodiscard]] std::int16_t& ChDispRequestedFocus() noexcept;

class CLCDPUWGrpAsgn : public CLCDWindowPopup, public CTargetChListener {
public:
    explicit CLCDPUWGrpAsgn(CDataStream& stream);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent);
    void OnOpened() override;
    void OnTargetKindChanged() override;
};

class CChDispPaneAsgnInfoCurCh : public CLCDPaneInfoBox, public CTargetChListener {
public:
    CChDispPaneAsgnInfoCurCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispPaneAsgnInfoCurCh>(stream, parent);
    }
    void DrawSelf(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Follow(); }
    void OnTargetKindChanged() override { Follow(); }

private:
    void Follow();
    CPrmListenerChName m_name{this};
};

// A group button: the selected channel's membership of one group. Record:
// the blue button's (control, caption), then the group byte.
class CChDispCrsSelBtnAsgn : public CLCDCrsSelBtnBlue, public CTargetChListener {
public:
    // The corner of the group name's box on the button.
    static constexpr SPoint16 kNameBox{32, -1};

    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t group);
    void DrawCaption(CHMIGraphPort& port) override;
    void OnTargetChanged() override { Rebind(); }
    void OnTargetKindChanged() override { Rebind(); }
    void OnTargetLinkChanged() override { Rebind(); }

    [[nodiscard]] const CTargetCh& GetGroup() const noexcept { return m_group; }
    [[nodiscard]] prm::Address GetBoundAddress() const;

protected:
    CChDispCrsSelBtnAsgn(CDataStream& stream, CHMIPane* parent, int groupKind);

private:
    void Rebind();
    CTargetCh m_group;
};

class CChDispCrsSelBtnAsgnDCA : public CChDispCrsSelBtnAsgn {
public:
    CChDispCrsSelBtnAsgnDCA(CDataStream& stream, CHMIPane* parent)
        : CChDispCrsSelBtnAsgn(stream, parent, CTargetCh::kDca)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsSelBtnAsgnDCA>(stream, parent);
    }
};

class CChDispCrsSelBtnAsgnMute : public CChDispCrsSelBtnAsgn {
public:
    CChDispCrsSelBtnAsgnMute(CDataStream& stream, CHMIPane* parent)
        : CChDispCrsSelBtnAsgn(stream, parent, CTargetCh::kMute)
    {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CChDispCrsSelBtnAsgnMute>(stream, parent);
    }
};

// ---- the streams --------------------------------------------------------------------------------

// The screen's streams and scripts, its key and cursor memory, the CH DISPLAY
// opener of reselection; built once by the console's start-up.
class CChDisplayScreens : public common::CurrentInstance<CChDisplayScreens>, public CUIChDisplayOpener {
public:
    explicit CChDisplayScreens(const CLCDDrawObjects& objects);
    ~CChDisplayScreens() override;
    CChDisplayScreens(const CChDisplayScreens&) = delete;
    CChDisplayScreens& operator=(const CChDisplayScreens&) = delete;

    // Shows the screen (the key's action).
    void OpenChDisplay() override;

    [[nodiscard]] const CHMILayout* GetScreenLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetMainPageLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetGroupAssignLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetCloseOnAuxLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetCloseOnDcaLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetLcrLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetAttLayout() const noexcept;
    [[nodiscard]] const CHMILayout* GetHpfLayout() const noexcept;
    [[nodiscard]] const SHMIDrawScript* GetAttDraw() const noexcept;
    [[nodiscard]] const SHMIDrawScript* GetHpfDraw() const noexcept;

private:
    struct SData;
    std::unique_ptr<SData> m_data;
    std::unique_ptr<CUIScrKeyHandler> m_key;
};
