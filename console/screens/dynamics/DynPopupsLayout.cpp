// The dynamics popups' layout streams and draw scripts. GATE / EXPANDER's
// stream is COMPRESSOR's with the gate's rows; one function writes both.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/MeterScalePainters.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/screens/dynamics/DynGraphs.h"
#include "console/screens/dynamics/DynOverview.h"
#include "console/screens/dynamics/KeyInSelect.h"
#include "console/hmi/CHMIRefRegistry.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneWinClose.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/screens/dynamics/DynPopups.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"

#include <utility>

namespace {

using S = std::int16_t;

// The cursor margin preset that every value row's dial gets.
constexpr std::int8_t kHighlight = 4;

// Turns a formatter reference into the pointer that SRow and the cursor objects take.
const CUIValueFormatter* Fmt(const CUIValueFormatter& formatter) { return &formatter; }

// What differs between the COMPRESSOR and GATE / EXPANDER streams.
struct SDynKind {
    const char* name; // the sub display's first text
    std::uint8_t group;
    // Parameter numbers of the key-in source and of the key-in filter's switch, type, frequency
    // and Q.
    int keyIn, filterOn, filterType, filterFreq, filterQ;
    // Meter slots. WriteUpperFrame reads only grSlot; the other meters come from SDynPopupParts.
    std::int16_t keyInSlot, inputSlot, grSlot, outputSlot;
};

// The name heads every sub display of the popup; the group is the channel lock group for its
// controls.
constexpr SDynKind kCompKind{"COMP", dyn_popup::kCompGroup, 41, 49, 50, 52, 53, 66, 60, 62, 64};
constexpr SDynKind kGateKind{"GATE", dyn_popup::kGateGroup, 18, 34, 35, 37, 38, 58, 54, 56, 60};

// One value column row: what it edits and shows.
struct SRow {
    int param;
    const char* caption;
    const CUIValueFormatter* formatter;
    CHMIValueStepper* stepper;
    // When set, Row attaches the pan dial converter to the dial; only COMPRESSOR's gain row sets
    // it.
    bool centreDetent = false;
};

void Lock(CHMILayoutBuilder& b, std::uint8_t channelGroup, std::uint8_t busGroup)
{
    // COMPRESSOR and GATE pass their group as the channel group; LIMITER passes it as the bus
    // group with no channel group.
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(channelGroup).U8(busGroup);
}

// Box frame, value box at (35, y + 6) and dial at (5, y + 6).
template <class Dial, class Box = CLCDPaneValueBoxDSH>
void Row(CHMILayoutBuilder& b, S y, const SRow& row, const char* name, std::uint8_t channelGroup,
         std::uint8_t busGroup)
{
    b.Add<CLCDPaneFrameVBoxDSH>(S{0}, y, S{120}, S{42});
    // The value box and the dial each get a record with the same parameter, so both show and edit
    // one value.
    b.Add<Box>(S{35}, static_cast<S>(y + 6), &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, row.param);
    CLCDPaneValueBox::WriteLabels(b, row.caption, row.formatter);
    b.Add<Dial>(S{5}, static_cast<S>(y + 6), &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, row.param);
    b.Add<LayoutCmdCursorMarginPreset>(kHighlight);
    // Ratio and knee rows carry no stepper and get no stepper command.
    if (row.stepper != nullptr) {
        b.Add<SetCtrlStepperCmd>(row.stepper);
    }
    // The sub display shows the kind's name, the value through the row's formatter, and the
    // caption.
    b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawSelCh2S::Make).Str(name).Ref(row.formatter).Str(row.caption);
    Lock(b, channelGroup, busGroup);
    if (row.centreDetent) {
        b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
    }
}

// A row frame of the same 120 x 42 size with no controls, which keeps the three-row spacing where
// a slot is blank.
void EmptyBox(CHMILayoutBuilder& b, S y) { b.Add<CLCDPaneFrameVBoxDSH>(S{0}, y, S{120}, S{42}); }

void Finish(CHMILayout& layout, CHMILayoutBuilder& b)
{
    // The stream must be ended before it is built into the layout.
    b.End();
    b.BuildInto(layout);
}

const SHMIDrawScript* MeterScale(int n)
{
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // Null when no level meter graphics exist.
    return graphics != nullptr ? graphics->GetMediumScaleScript(n) : nullptr;
}

SLvMeterOfst* PairOffset()
{
    CUISelectedCh* selected = GetSelectedCh();
    // The selected channel's odd-index watch offset; null with no selected channel.
    return selected != nullptr ? &selected->GetWatched(CUISelectedCh::kIndexOdd) : nullptr;
}

// A meter of the selected pair: mono with the pair offset, or left and right.
struct SMeterLayouts {
    CHMILayout mono, stereo, block;

    explicit SMeterLayouts(std::int16_t slot)
    {
        // Mono: one meter at x 7 that follows the pair offset.
        CHMILayoutBuilder m;
        m.Add<CLCDPaneLvMeterVMF>(S{7}, S{0}, slot);
        m.Add<AttachMeterOffsetCmd>(PairOffset());
        Finish(mono, m);
        CHMILayoutBuilder s;
        // Stereo: left meter on the slot at x 3 and right meter on slot + 1 at x 13; slot 60 gives
        // 60 and 61.
        s.Add<CLCDPaneLvMeterVMF_L>(S{3}, S{0}, slot);
        s.Add<CLCDPaneLvMeterVMF_R>(S{13}, S{0}, static_cast<std::int16_t>(slot + 1));
        Finish(stereo, s);
        CHMILayoutBuilder k;
        // Block: the switcher alone at the origin, for the LIMITER's type blocks to include.
        Add(k, S{0}, S{0});
        Finish(block, k);
    }

    void Add(CHMILayoutBuilder& b, S x, S y) const
    {
        // A 36 x 135 switcher that gets the mono and stereo layouts, each with its own medium
        // scale script.
        b.Add<CChEditPaneLinkSwitcher>(x, y, S{36}, S{135}, &mono, MeterScale(1), &stereo, MeterScale(2));
    }
};

void GrMeter(CHMILayoutBuilder& b, std::int16_t slot)
{
    b.Add<CLCDPaneLvMeterGrVMF>(S{0}, S{0}, slot);
    b.Add<AttachMeterOffsetCmd>(PairOffset());
}

// The parts the streams include.
struct SDynPopupParts {
    CHMIDrawScriptData grScale, keyInBack, overviewFill, background, upperLabels, lmtLabels, filterLabels, keyInMono, keyInLinked;
    // Each member's layouts are built in its constructor, before any popup stream points at them.
    // The popups include these by pointer, so this struct must outlive them.
    SMeterLayouts compKeyIn{66}, compInput{60}, compOutput{64};
    SMeterLayouts gateKeyIn{58}, gateInput{54}, gateOutput{60};
    // The two compressor slots repeat COMPRESSOR's input and output slots, for the LIMITER's
    // compressor type.
    SMeterLayouts lmtInput{68}, lmtOutput{72}, lmtCompInput{60}, lmtCompOutput{64};
    CHMILayout compKeyInOne, compKeyInPair, gateKeyInOne, gateKeyInPair;
    CHMILayout compQ, gateQ, none;
    CHMILayout gateRange, gateRatio, gateKnee, gateHold, gateEmpty;
    CHMILayout lmtGr, lmtCompGr, lmtBody;
};

} // namespace

// Gives the header's forward-declared SParts the contents defined in this file.
struct CDynamicsScreens::SParts : SDynPopupParts {};

namespace {

void KeyInButtons(CHMILayout& layout, const SDynKind& kind, bool linked)
{
    CHMILayoutBuilder b;
    // A single button is key-in 0; a linked pair is numbered 1 and 2.
    const std::uint8_t first = linked ? 1 : 0;
    for (std::uint8_t n = 0; n < (linked ? 2 : 1); ++n) {
        // Buttons sit 37 pixels apart: n 0 at y 23, n 1 at y 60.
        b.Add<CChEditCrsBtnKeyIn>(S{12}, static_cast<S>(23 + 37 * n), &CUICtrlPrmSelCh::Create);
        CUICtrlPrmSelCh::WriteRecord(b, kind.keyIn);
        CChEditCrsBtnKeyIn::WriteKeyInFields(b, static_cast<std::uint8_t>(first + n), kind.group, ch_edit::kNoGroup);
    }
    Finish(layout, b);
}

void QBox(CHMILayout& layout, const SDynKind& kind)
{
    CHMILayoutBuilder b;
    // The filter Q row at the origin; the Q switcher in the filter frame includes it.
    Row<CLCDCrsDialSP>(b, S{0}, {kind.filterQ, "Q", Fmt(UIValueFormatters().q), &UIValueSteppers().table30to96}, kind.name,
                       kind.group, ch_edit::kNoGroup);
    Finish(layout, b);
}

template <class Dial>
void OneRow(CHMILayout& layout, const SRow& row)
{
    CHMILayoutBuilder b;
    // Every single row built here is a gate row, so it takes the gate's name and group.
    Row<Dial>(b, S{0}, row, kGateKind.name, kGateKind.group, ch_edit::kNoGroup);
    Finish(layout, b);
}

} // namespace

CDynamicsScreens::CDynamicsScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_parts(std::make_unique<SParts>())
{
    // Scripts come first because the layouts point at them. All layouts are written before
    // SetChEditDynamicsLayouts publishes them.
    WriteScripts(objects);
    WriteLayouts();
    WriteOverviews();
    WriteKeyInPages();
    SetChEditDynamicsLayouts({&m_gate, &m_comp, &m_limiter});
    SetKeyInSelectLayout(&m_keyInPages[0]);
}

CDynamicsScreens::~CDynamicsScreens()
{
    // Withdraws the published layouts and key-in page before the members they point at are
    // destroyed.
    SetChEditDynamicsLayouts({});
    SetKeyInSelectLayout(nullptr);
}

void CDynamicsScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    SParts& p = *m_parts;
    {
        CHMIDrawScriptBuilder b;
        // The frame split: a line at y 219 and two verticals below it at x 155 and 324, matching
        // the three lower frames.
        b.Pen(kLCDColorLine).HLine(S{0}, S{219}, S{701}).VLine(S{155}, S{220}, S{325}).VLine(S{324}, S{220}, S{325}).End();
        b.BuildInto(p.background);
    }
    {
        // The gain-reduction meter's scale, drawn by the upper frame that
        // covers the background there: ticks on both sides, the numbers right of it.
        CHMIDrawScriptBuilder b;
        // Ticks at x 121 and 136, either side of the GR meter at 124; the numbers at x 140.
        b.Routine(&DrawTicksVm).Point(S{121}, S{63}).Routine(&DrawTicksVm).Point(S{136}, S{63});
        b.LCDTextStyle().Routine(&DrawScaleVm).Point(S{140}, S{60}).End();
        b.BuildInto(p.grScale);
    }
    {
        CHMIDrawScriptBuilder b;
        // Draws the GR scale through Sub, then the meter captions.
        b.Sub(p.grScale.Script()).LCDTextStyle().Font(&objects.fonts.font5x9pl).TextAt(S{18}, S{39}, "KEY-IN");
        b.TextAt(S{69}, S{39}, "INPUT");
        b.TextAt(S{124}, S{39}, "GR").TextAt(S{365}, S{39}, "OUTPUT").End();
        b.BuildInto(p.upperLabels);
    }
    {
        CHMIDrawScriptBuilder b;
        // The same labels without KEY-IN, because the LIMITER has no key-in meter.
        b.Sub(p.grScale.Script()).LCDTextStyle().Font(&objects.fonts.font5x9pl).TextAt(S{69}, S{39}, "INPUT");
        b.TextAt(S{124}, S{39}, "GR");
        b.TextAt(S{365}, S{39}, "OUTPUT").End();
        b.BuildInto(p.lmtLabels);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(S{141}, S{11}, "KEY-IN").TextAt(S{191}, S{11}, "FILTER");
        b.Font(&objects.fonts.font5x9pl).Pen(kLCDColorDimText);
        const std::array<const char*, 5> labels = {"20", "100", "1k", "10k", "20k"};
        // Offsets from x 8, so "1k" lands at x 77, all on y 92.
        const std::array<S, 5> xs = {0, 26, 69, 104, 122};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            b.TextAt(static_cast<S>(8 + xs[i]), S{92}, labels[i]);
        }
        b.End();
        b.BuildInto(p.filterLabels);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(S{12}, S{0}, "KEY-IN").TextAt(S{62}, S{0}, "SOURCE").End();
        b.BuildInto(p.keyInMono);
    }
    {
        CHMIDrawScriptBuilder b;
        // The linked version adds L and R at y 35 and 71 on top of the mono captions.
        b.Sub(p.keyInMono.Script()).CharAt(S{-1}, S{35}, 'L').CharAt(S{-1}, S{71}, 'R').End();
        b.BuildInto(p.keyInLinked);
    }
}

namespace {

// "PARAM 1": threshold, attack, release.
void Param1(CHMILayoutBuilder& b, const SDynKind& kind, std::uint8_t channelGroup, std::uint8_t busGroup,
            std::array<int, 3> params)
{
    // Header for band 0 of EqBandHandler2, the column that Route's band 0 reads. Its children are
    // closed by the End below.
    b.Add<CChEditPaneEqBandHeader>(S{454}, S{40}, S{120}, S{20}, "PARAM 1", &EqBandHandler2(), std::int8_t{0})
        .Children();
    // Rows at y 19, 60 and 101; each 42-high frame overlaps the next by one pixel.
    Row<CLCDCrsDialSB>(b, S{19}, {params[0], "THRESH", Fmt(UIValueFormatters().level), &UIValueSteppers().gain},
                       kind.name, channelGroup, busGroup);
    Row<CLCDCrsDialSG>(b, S{60}, {params[1], "ATTACK", Fmt(UIValueFormatters().ms01), &DynTimeStepper()}, kind.name,
                       channelGroup, busGroup);
    Row<CLCDCrsDialSR>(b, S{101}, {params[2], "RELEASE", Fmt(UIValueFormatters().msec), &DynTimeStepper()},
                       kind.name, channelGroup, busGroup);
    b.End();
}

void Param2Header(CHMILayoutBuilder& b)
{
    // Header for band 1. Its children stay open; the caller adds the rows and closes them.
    b.Add<CChEditPaneEqBandHeader>(S{573}, S{40}, S{120}, S{20}, "PARAM 2", &EqBandHandler2(), std::int8_t{1})
        .Children();
}

void SoftKeys(CHMILayoutBuilder& b, const SDynKind& kind, int onParam, const char* onLabel, EChEditLibrary library)
{
    // Key 1 switches the on parameter, locked with the kind's group.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{1}, std::type_identity<CUICtrlPrmSelCh>{}, onLabel, onParam);
    Lock(b, kind.group, ch_edit::kNoGroup);
    // Only COMPRESSOR passes 39, so only it gets the AUTO GAIN key.
    if (onParam == 39) {
        b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{2}, std::type_identity<CUICtrlPrmSelCh>{}, "AUTO\rGAIN",
                                               48);
        Lock(b, kind.group, ch_edit::kNoGroup);
    }
    // 39 passes 0 (compressor overview); the gate's 16 passes 1.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{0}, "OVERVIEW", &OpenDynOverview, onParam == 39 ? 0 : 1);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{3}, "LIBRARY", &OpenDynLibrary, static_cast<std::int32_t>(library));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{4}, "PEAK\rCLEAR", &ClearDynPeaks, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
}

// The layouts the popups include: the key-in buttons, the Q boxes and the gate's rows.
void WriteIncludedParts(SDynPopupParts& p)
{
    KeyInButtons(p.compKeyInOne, kCompKind, false);
    KeyInButtons(p.compKeyInPair, kCompKind, true);
    KeyInButtons(p.gateKeyInOne, kGateKind, false);
    KeyInButtons(p.gateKeyInPair, kGateKind, true);
    QBox(p.compQ, kCompKind);
    QBox(p.gateQ, kGateKind);
    {
        CHMILayoutBuilder b;
        // An empty layout; the filter Q switcher shows it as its other choice.
        Finish(p.none, b);
    }
    // Range steps through fineLevelTo0dB, unlike the threshold and gain rows.
    OneRow<CLCDCrsDialSB>(p.gateRange, {20, "RANGE", Fmt(UIValueFormatters().level), &UIValueSteppers().fineLevelTo0dB});
    OneRow<CLCDCrsDialSB>(p.gateRatio, {25, "RATIO", &ChEditRatioFormatter(), nullptr});
    OneRow<CLCDCrsDialSG>(p.gateKnee, {26, "KNEE", &ChEditKneeFormatter(), nullptr});
    OneRow<CLCDCrsDialSR>(p.gateHold, {23, "HOLD", Fmt(UIValueFormatters().msec), &DynTimeStepper()});
    {
        CHMILayoutBuilder b;
        EmptyBox(b, S{0});
        Finish(p.gateEmpty, b);
    }
}

// The COMPRESSOR or GATE / EXPANDER window; its children follow.
void WritePopupWindow(CHMILayoutBuilder& b, bool gate)
{
    if (gate) {
        // Position -1 and height 381, with the mask and LED passed to the window. The GATE window
        // carries the gate mask and LED.
        b.Add<CLCDWinPopupGATE>(S{-1}, S{-1}, S{-1}, S{381}, "GATE / EXPANDER",
                                static_cast<const SHMIDrawScript*>(nullptr), ch_edit::kMaskGate,
                                dyn_popup::kGateLed);
    } else {
        b.Add<CLCDWinPopupCOMP>(S{-1}, S{-1}, S{-1}, S{381}, "COMPRESSOR",
                                static_cast<const SHMIDrawScript*>(nullptr), ch_edit::kMaskComp,
                                dyn_popup::kCompLed);
    }
    // Opens the window's children; WriteCompGatePopup's final End().End() closes them and then the
    // stream.
    b.Children();
}

// The background and the upper frame's meters and transfer-curve graph.
void WriteUpperFrame(CHMILayoutBuilder& b, SDynPopupParts& p, const SDynKind& kind, bool gate)
{
    const SMeterLayouts& keyIn = gate ? p.gateKeyIn : p.compKeyIn;
    const SMeterLayouts& input = gate ? p.gateInput : p.compInput;
    const SMeterLayouts& output = gate ? p.gateOutput : p.compOutput;
    b.Add<CHMIPaneScript>(S{0}, S{0}, p.background.Script());
    // The upper frame's children stay open until WriteParamColumns closes them.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{219}, p.upperLabels.Script()).Children();
    keyIn.Add(b, S{21}, S{52});
    input.Add(b, S{69}, S{52});
    // The GR meter pane at (124, 60); its children close right after the meter.
    b.Add<CHMIPane>(S{124}, S{60}).Children();
    GrMeter(b, kind.grSlot);
    b.End();
    if (gate) {
        b.Add<CChEditPaneGateGraphFrm>(S{189}, S{22}, S{163}, S{163}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CChEditPaneGraphGateSelCh>(S{2}, S{2}, S{-3}, S{-3});
    } else {
        b.Add<CChEditPaneCompGraphFrm>(S{189}, S{22}, S{163}, S{163}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CChEditPaneGraphCompSelCh>(S{2}, S{2}, S{-3}, S{-3});
    }
    // Closes the transfer-curve frame.
    b.End();
    output.Add(b, S{369}, S{52});
}

// PARAM 1 and PARAM 2; closes the upper frame.
void WriteParamColumns(CHMILayoutBuilder& b, SDynPopupParts& p, const SDynKind& kind, bool gate)
{
    // The same parameters as each popup's first three encoder rows.
    Param1(b, kind, kind.group, ch_edit::kNoGroup, gate ? std::array<int, 3>{19, 21, 22} : std::array<int, 3>{42, 45, 46});
    Param2Header(b);
    if (gate) {
        // Each block holds a gate or ducking layout and an expander layout. The rows per mode are
        // range, blank, hold versus ratio, knee, blank, matching GATE's Route columns.
        b.Add<CLCDPanePrmBlkGatePrm>(S{0}, S{19}, S{120}, S{42}, &p.gateRange, &p.gateRatio);
        b.Add<CLCDPanePrmBlkGatePrm>(S{0}, S{60}, S{120}, S{42}, &p.gateEmpty, &p.gateKnee);
        b.Add<CLCDPanePrmBlkGatePrm>(S{0}, S{101}, S{120}, S{42}, &p.gateHold, &p.gateEmpty);
    } else {
        Row<CLCDCrsDialSB>(b, S{19}, {43, "RATIO", &ChEditRatioFormatter(), nullptr}, kind.name, kind.group,
                           ch_edit::kNoGroup);
        Row<CLCDCrsDialSG>(b, S{60}, {44, "KNEE", &ChEditKneeFormatter(), nullptr}, kind.name, kind.group,
                           ch_edit::kNoGroup);
        // The gain row uses the compressor gain box and sets centreDetent, so its dial gets the
        // pan converter.
        Row<CLCDCrsDialSR, CChDetailPaneVBoxCompGain>(
            b, S{101}, {47, "GAIN", Fmt(UIValueFormatters().level), &UIValueSteppers().gain, true}, kind.name,
            kind.group, ch_edit::kNoGroup);
    }
    // Closes PARAM 2's children, then the upper frame's.
    b.End().End();
}

// Lower left: the gate's TYPE box.
void WriteGateTypeBox(CHMILayoutBuilder& b, const SDynKind& kind, bool gate)
{
    // The frame is always added; it gets children only for the gate.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{220}, S{155}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
    if (gate) {
        b.Children();
        b.Add<CLCDPaneSelBtnBox>(S{30}, S{14}, S{95}, S{85}, "TYPE").Children();
        const auto type = [](CHMILayoutBuilder& w) { CUICtrlPrmSelCh::WriteRecord(w, prm::kGateType); };
        const SHMICtrlRecord control{&CUICtrlPrmSelCh::Create, type};
        // The values match EGateType: GATE 1, EXPANDER 0, DUCKING 2.
        for (const auto& [label, value, y] : {std::tuple{"GATE", 1, 24}, {"EXPANDER", 0, 44}, {"DUCKING", 2, 64}}) {
            b.Add<CLCDCrsRadioBlue>(S{5}, static_cast<S>(y), control, label, static_cast<std::int8_t>(value));
            Lock(b, kind.group, ch_edit::kNoGroup);
        }
        b.End().End();
    }
}

// The key-in source.
void WriteKeyInSourceFrame(CHMILayoutBuilder& b, SDynPopupParts& p, bool gate)
{
    b.Add<CLCDPaneFrameBlueB>(S{156}, S{220}, S{168}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    // Shows one key-in button or the pair, each with its matching caption script.
    b.Add<CChEditPaneLinkSwitcher>(S{21}, S{8}, S{114}, S{95}, gate ? &p.gateKeyInOne : &p.compKeyInOne,
                                   p.keyInMono.Script(), gate ? &p.gateKeyInPair : &p.compKeyInPair,
                                   p.keyInLinked.Script());
    b.End();
}

// The key-in filter.
void WriteKeyInFilterFrame(CHMILayoutBuilder& b, SDynPopupParts& p, const SDynKind& kind, bool gate)
{
    b.Add<CLCDPaneFrameBlueB>(S{325}, S{220}, S{-1}, S{-1}, p.filterLabels.Script()).Children();
    const auto filter = [&kind](CHMILayoutBuilder& w) { CUICtrlPrmSelCh::WriteRecord(w, kind.filterOn); };
    // The filter's switch, locked with the kind's group.
    b.Add<CLCDCrsColorBtnSwBF>(S{5}, S{6}, SHMICtrlRecord{&CUICtrlPrmSelCh::Create, filter}, "ON", kColorBtnOn);
    Lock(b, kind.group, ch_edit::kNoGroup);
    b.Add<CLCDPaneFrameBlueSi4>(S{7}, S{43}, S{131}, S{47}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    if (gate) {
        b.Add<CGatePaneKeyInFltGraph>(S{5}, S{3}, S{121}, S{41});
    } else {
        b.Add<CCompPaneKeyInFltGraph>(S{5}, S{3}, S{121}, S{41});
    }
    // Closes the filter graph frame.
    b.End();
    b.Add<CLCDPaneSelBtnBox>(S{153}, S{33}, S{79}, S{66}, static_cast<const char*>(nullptr)).Children();
    const auto ftype = [&kind](CHMILayoutBuilder& w) { CUICtrlPrmSelCh::WriteRecord(w, kind.filterType); };
    const SHMICtrlRecord typeControl{&CUICtrlPrmSelCh::Create, ftype};
    // The radio values for BPF, HPF and LPF are 2, 0 and 3; the same filter-type record drives the
    // Q switcher below.
    for (const auto& [label, value, y] : {std::tuple{"BPF", 2, 5}, {"HPF", 0, 25}, {"LPF", 3, 45}}) {
        b.Add<CLCDCrsRadioBlue>(S{5}, static_cast<S>(y), typeControl, label, static_cast<std::int8_t>(value));
        Lock(b, kind.group, ch_edit::kNoGroup);
    }
    b.End();
    b.Add<CChEditPaneSwKeyInFilterQ>(S{248}, S{19}, S{120}, S{41});
    // The switcher holds a control on the filter type parameter. It switches between the empty
    // layout and the kind's Q box.
    CHMICtrlHolder::WriteHolderRecord(b, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, kind.filterType);
    CChEditPanePrmSwitcher::WriteLayouts(b, &p.none, gate ? &p.gateQ : &p.compQ);
    b.Add<CHMIPane>(S{248}, S{60}).Children();
    // The FREQ row sits below the Q slot at (248, 60).
    Row<CLCDCrsDialSP>(b, S{0}, {kind.filterFreq, "FREQ", Fmt(UIValueFormatters().freq), &UIValueSteppers().freq},
                       kind.name, kind.group, ch_edit::kNoGroup);
    // Closes the FREQ pane and then the filter frame.
    b.End().End();
}

// COMPRESSOR and GATE / EXPANDER.
void WriteCompGatePopup(CHMILayout& layout, SDynPopupParts& p, const SDynKind& kind, bool gate)
{
    CHMILayoutBuilder b;
    // The calls follow the window's nesting; each writer leaves the builder at the window's child
    // level.
    WritePopupWindow(b, gate);
    WriteUpperFrame(b, p, kind, gate);
    WriteParamColumns(b, p, kind, gate);
    WriteGateTypeBox(b, kind, gate);
    WriteKeyInSourceFrame(b, p, gate);
    WriteKeyInFilterFrame(b, p, kind, gate);
    // 16 for the gate and 39 for the compressor, which SoftKeys tests for the extra key and the
    // overview argument.
    SoftKeys(b, kind, gate ? 16 : 39, gate ? "GATE\rON" : "COMP\rON",
             gate ? EChEditLibrary::kGate : EChEditLibrary::kComp);
    b.End().End();
    b.BuildInto(layout);
}

// The gain-reduction block's layouts and the body LIMITER includes.
void WriteLimiterParts(SDynPopupParts& p)
{
    // GR meters for the limiter type (slot 70) and the compressor type (slot 62, COMPRESSOR's GR
    // slot).
    for (const auto& [layout, slot] :
         {std::pair{&p.lmtGr, std::int16_t{70}}, std::pair{&p.lmtCompGr, std::int16_t{62}}}) {
        CHMILayoutBuilder b;
        GrMeter(b, slot);
        Finish(*layout, b);
    }
    {
        CHMILayoutBuilder b;
        // Each block shows the limiter-type layout first and the compressor-type layout second, as
        // CLCDPanePrmBlkLmtPrm's GetMode picks. Both sit at the same position as COMPRESSOR's
        // meters.
        b.Add<CLCDPanePrmBlkLmtPrm>(S{69}, S{52}, S{36}, S{135}, &p.lmtInput.block, &p.lmtCompInput.block);
        b.Add<CLCDPanePrmBlkLmtPrm>(S{124}, S{60}, S{12}, S{135}, &p.lmtGr, &p.lmtCompGr);
        b.Add<CChEditPaneLmtGraphFrm>(S{189}, S{22}, S{163}, S{163}, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CChEditPaneGraphLmt>(S{2}, S{2}, S{-3}, S{-3});
        b.End();
        // The output meters at x 369, as in WriteUpperFrame.
        b.Add<CLCDPanePrmBlkLmtPrm>(S{369}, S{52}, S{36}, S{135}, &p.lmtOutput.block, &p.lmtCompOutput.block);
        Finish(p.lmtBody, b);
    }
}

// LIMITER: the included body, the knee alone in PARAM 2 and empty lower frames.
void WriteLimiterPopup(CHMILayout& layout, SDynPopupParts& p)
{
    // Param1 and the row below read only the name; the groups are passed to them directly.
    const SDynKind lmt{"LIMITER", 0, 0, 0, 0, 0, 0, 0, 68, 70, 72};
    const std::uint8_t none = ch_edit::kNoGroup;
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupLMT>(S{-1}, S{-1}, S{-1}, S{381}, "LIMITER", static_cast<const SHMIDrawScript*>(nullptr),
                           ch_edit::kMaskLimiter, dyn_popup::kCompLed)
        .Children();
    b.Add<CHMIPaneScript>(S{0}, S{0}, p.background.Script());
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{219}, p.lmtLabels.Script()).Children();
    b.Include(&p.lmtBody);
    // The same parameters as the LIMITER's first three encoder rows; the controls lock through the
    // compressor group as bus group.
    Param1(b, lmt, none, dyn_popup::kCompGroup, {64, 67, 68});
    Param2Header(b);
    EmptyBox(b, S{19});
    // The knee fills PARAM 2's middle slot, the one LIMITER's Route always gives to encoder 2.
    Row<CLCDCrsDialSG>(b, S{60}, {66, "KNEE", &ChEditKneeFormatter(), nullptr}, lmt.name, none,
                       dyn_popup::kCompGroup);
    EmptyBox(b, S{101});
    b.End().End();
    // Empty lower frames on the same split as COMPRESSOR's.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{220}, S{155}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<CLCDPaneFrameBlueB>(S{156}, S{220}, S{168}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<CLCDPaneFrameBlueB>(S{325}, S{220}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
    // The on key takes position 0; there is no overview key.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{0}, std::type_identity<CUICtrlPrmSelCh>{}, "LIMITER\rON",
                                           61);
    Lock(b, none, dyn_popup::kCompGroup);
    // OpenDynLibrary swaps kLimiter for kComp while the type is compressor.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{3}, "LIBRARY", &OpenDynLibrary,
                             static_cast<std::int32_t>(EChEditLibrary::kLimiter));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{4}, "PEAK\rCLEAR", &ClearDynPeaks, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    b.BuildInto(layout);
}

} // namespace

void CDynamicsScreens::WriteLayouts()
{
    SParts& p = *m_parts;
    // The included parts are written before the popups that point at them.
    WriteIncludedParts(p);
    WriteCompGatePopup(m_comp, p, kCompKind, false);
    WriteCompGatePopup(m_gate, p, kGateKind, true);
    // The limiter parts use the meter blocks built with SParts, and must exist before the LIMITER
    // includes lmtBody.
    WriteLimiterParts(p);
    WriteLimiterPopup(m_limiter, p);
}

void CDynamicsScreens::WriteOverviews()
{
    SParts& p = *m_parts;
    {
        CHMIDrawScriptBuilder b;
        b.FillIn(63, SRect16{4, 4, 698, 323}).End();
        b.BuildInto(p.overviewFill);
    }
    // A strip's content: on button, (type box), miniature curve, GR meter, threshold dial.
    const auto strip = [](CHMILayout& layout, bool gate) {
        // The same on and threshold parameters as the popups use, addressed through the target
        // channel at index 0.
        const int onParam = gate ? 16 : 39;
        const int thresholdParam = gate ? 19 : 42;
        const std::uint8_t group = gate ? dyn_popup::kGateGroup : dyn_popup::kCompGroup;
        CHMILayoutBuilder b;
        const auto on = [onParam](CHMILayoutBuilder& w) {
            CUICtrlPrmTargetChV::WriteRecord(w, static_cast<std::uint8_t>(onParam), 0);
        };
        b.Add<CLCDCrsVImgBtn2S>(S{8}, S{33}, SHMICtrlRecord{&CUICtrlPrmTargetChVwL::Create, on}, &DynOverviewOnFace());
        Lock(b, group, ch_edit::kNoGroup);
        if (gate) {
            b.Add<CGateOvPaneGateType>(S{7}, S{49}, &CUICtrlPrmTargetChV::Create);
            CUICtrlPrmTargetChV::WriteRecord(b, prm::kGateType, 0);
            b.Add<CGateOvPaneGateGraph>(S{9}, S{63}, S{17}, S{17});
        } else {
            b.Add<CCompOvPaneCompGraph>(S{9}, S{63}, S{17}, S{17});
        }
        // The GR meter gets slot -1.
        b.Add<CLCDPaneLvMeterGrVSSF>(S{14}, S{98}, std::int16_t{-1});
        b.Add<CLCDCrsDialSSP>(S{8}, S{132}, &CUICtrlPrmTargetChVwL::Create);
        CUICtrlPrmTargetChV::WriteRecord(b, static_cast<std::uint8_t>(thresholdParam), 0);
        Lock(b, group, ch_edit::kNoGroup);
        b.Add<SetCtrlStepperCmd>(&UIValueSteppers().gain);
        // The sub display shows the kind's name, the level and "THRE".
        b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawTargetChV2S::Make)
            .Str(gate ? "GATE" : "COMP")
            .Ref(Fmt(UIValueFormatters().level))
            .Str("THRE");
        Finish(layout, b);
    };
    strip(m_compStrip, false);
    strip(m_gateStrip, true);

    const auto overview = [&p](CHMILayout& layout, const char* title, bool gate) {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupGCOvView>(S{-1}, S{-1}, S{-1}, S{381}, title, static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, p.overviewFill.Script()).Children();
        // One strip per cell, each given its cell index.
        for (int i = 0; i < CLCDWinPopupGCOvView::kCells; ++i) {
            if (gate) {
                b.Add<CLCDPaneGateOvChStrip>(S{0}, S{0}, static_cast<std::uint8_t>(i));
            } else {
                b.Add<CLCDPaneCompOvChStrip>(S{0}, S{0}, static_cast<std::uint8_t>(i));
            }
        }
        b.End();
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(layout);
    };
    overview(m_compOverviewLayout, "COMPRESSOR OVERVIEW", false);
    overview(m_gateOverviewLayout, "GATE / EXPANDER OVERVIEW", true);
}

namespace {

// The arrow head from the current source to the destination: 7 x 13, our own pixels.
constexpr int kArrowW = 7;
constexpr int kArrowH = 13;
// reach is 6 minus the distance from the middle row. Row 6 gives reach 6, so all seven columns are
// 0; row 0 gives reach 0, so only x 0 is 0. Value 0 thus fills a triangle with its full-height
// edge at x 0 and its tip at x 6; every other pixel is 255.
constexpr auto kArrow = lcd_picture::MakePicture<kArrowW, kArrowH>(false, [](int x, int y) {
    const int reach = kArrowH / 2 - (y > kArrowH / 2 ? y - kArrowH / 2 : kArrowH / 2 - y);
    return static_cast<std::uint8_t>(x <= reach ? 0 : 255);
});
constexpr SHMIPackedImage kArrowImage{kArrow};

// One label per page, in tab order.
constexpr std::array<const char*, key_in_select::kPages> kTabLabels = {"CH 1-32", "BUS", "ZIRA A", "ZIRA B",
                                                                      "CONSOLE"};

struct SPortColumn {
    // The holder's code, its first number and its count, followed by its position.
    std::int16_t code;
    std::uint8_t number, count;
    S x, y;
};

void PortColumns(CHMILayoutBuilder& b, std::span<const SPortColumn> columns)
{
    for (const SPortColumn& c : columns) {
        b.Add<CChEditPaneKeyInHolderP>(c.x, c.y, c.code, c.number, c.count);
    }
}

} // namespace

const CHMILayout* CDynamicsScreens::GetKeyInPage(int page) const
{
    // Any page outside 0 to kPages - 1 gives null.
    return page >= 0 && page < key_in_select::kPages ? &m_keyInPages[static_cast<std::size_t>(page)] : nullptr;
}

void CDynamicsScreens::WriteKeyInPages()
{
    SParts& p = *m_parts;
    {
        CHMIDrawScriptBuilder b;
        b.Pen(kLCDColorLine).HLine(S{0}, S{89}, S{701}).Frame(SRect16{55, 34, 188, 81}).Frame(SRect16{285, 34, 418, 81});
        // The line at y 56 runs to x 273. The 13-high arrow at y 50 centres on it at row 56.
        b.HLine(S{191}, S{56}, S{273}).Image(S{274}, S{50}, &kArrowImage);
        b.LCDTextStyle().TextAt(S{80}, S{14}, "Current KEY").TextAt(S{250}, S{14}, "Assign KEY for this DYNAMICS");
        b.End();
        b.BuildInto(p.keyInBack);
    }
    // Every page is registered before any is written, so each page's tab keys can point at pages
    // not yet built.
    std::array<std::int32_t, key_in_select::kPages> refs{};
    for (std::size_t i = 0; i < refs.size(); ++i) {
        refs[i] = static_cast<std::int32_t>(GetHMIRefRegistry().Add(&m_keyInPages[i]));
    }
    for (int page = 0; page < key_in_select::kPages; ++page) {
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupKeyIn>(S{-1}, S{-1}, S{-1}, S{374}, "KEY-IN SELECT", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneWinCloseSelCh>(S{0}, S{0});
        b.Add<CHMIPaneScript>(S{0}, S{0}, p.keyInBack.Script());
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{89}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CLCDPaneInfoKeyInSrc>(S{58}, S{37}, S{126}, S{40});
        b.Add<CLCDPaneInfoKeyInDst>(S{288}, S{37}, S{126}, S{40});
        b.End();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{90}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
        b.Add<CLCDPaneSelBtnBox>(S{43}, S{8}, S{616}, S{214}, "Select KEY-IN signal");
        b.Add<SetSelBtnCaptionPos>(S{241}, S{5});
        b.Children();
        switch (page) {
        case 0:
            b.Add<CLCDCrsRadioBlue>(S{5}, S{32}, KeyInSelfControl(), "SELF", std::int8_t{-1});
            // Four holders of eight channels each, starting at 0, 8, 16 and 24, at x 5, 165, 325
            // and 485.
            for (std::uint8_t c = 0; c < 4; ++c) {
                b.Add<CChEditPaneKeyInHolder>(static_cast<S>(5 + 160 * c), S{52}, std::uint8_t{CTargetCh::kCh},
                                              static_cast<std::uint8_t>(8 * c), std::uint8_t{8});
            }
            break;
        case 1:
            b.Add<CChEditPaneKeyInHolder>(S{145}, S{52}, std::uint8_t{CTargetCh::kAux}, std::uint8_t{0}, std::uint8_t{8});
            b.Add<CChEditPaneKeyInHolder>(S{345}, S{52}, std::uint8_t{CTargetCh::kMtx}, std::uint8_t{0}, std::uint8_t{4});
            b.Add<CChEditPaneKeyInHolder>(S{345}, S{152}, std::uint8_t{CTargetCh::kMain}, std::uint8_t{0}, std::uint8_t{2});
            b.Add<CChEditPaneKeyInHolder>(S{345}, S{192}, std::uint8_t{CTargetCh::kMainC}, std::uint8_t{0}, std::uint8_t{1});
            break;
        case 2:
        case 3: {
            // Five columns of eight that step the code by 8. Page 3 gives 108, 116, 124, 132 and
            // 140, at x 85 to 485.
            const std::int16_t first = page == 2 ? 68 : 108;
            const std::array<SPortColumn, 5> columns = {{
                {first, 0, 8, 85, 52},
                {static_cast<std::int16_t>(first + 8), 8, 8, 185, 52},
                {static_cast<std::int16_t>(first + 16), 16, 8, 285, 52},
                {static_cast<std::int16_t>(first + 24), 24, 8, 385, 52},
                {static_cast<std::int16_t>(first + 32), 32, 8, 485, 52},
            }};
            PortColumns(b, columns);
            break;
        }
        // The last page: three columns of four, codes 148, 152 and 156.
        default: {
            const std::array<SPortColumn, 3> columns = {{
                {148, 0, 4, 185, 72},
                {152, 4, 4, 285, 72},
                {156, 8, 4, 385, 72},
            }};
            PortColumns(b, columns);
            break;
        }
        }
        // Closes the select box's children, then the lower frame's.
        b.End().End();
        // The current-tab line takes page + 1.
        b.Add<CLCDPaneTabCurLineG>(static_cast<S>(page + 1), S{0});
        for (int tab = 0; tab < key_in_select::kPages; ++tab) {
            const auto position = static_cast<std::uint8_t>(tab);
            // The current tab gets a plain key; each other tab switches to its registered page.
            if (tab == page) {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentG>>(position, kTabLabels[static_cast<std::size_t>(tab)]);
            } else {
                b.Add<AddLCDFKeyCmd<CLCDFKeyTabOthersG>>(position, kTabLabels[static_cast<std::size_t>(tab)],
                                                          &SwitchWindowFKeyCallback, refs[static_cast<std::size_t>(tab)]);
            }
        }
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "SELECT\rSELF", &SelectKeyInSelf, 0);
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        // Closes the window's children, then the stream.
        b.End().End();
        b.BuildInto(m_keyInPages[static_cast<std::size_t>(page)]);
    }
}
