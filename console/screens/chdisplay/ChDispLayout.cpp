// The CHANNEL DISPLAY's layout streams and draw scripts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDTabScreenMemorizer.h"
#include "console/lcd/CUIDialValueConverter.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLevelMeterGraphics.h"
#include "console/meter/CLevelMeterListener.h"
#include "console/meter/MeterScalePainters.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/channel/ChEditPopup.h"
#include "console/screens/channel/ChEditSoftKeys.h"
#include "console/screens/chdisplay/ChDisplay.h"
#include "console/surface/CLCDSubDispDrawSelCh.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrmSelCh.h"
#include "console/surface/CUIGlobalKeyHandler.h"

namespace {

using S = std::int16_t;

// The value a lock takes for whichever of its channel or bus group does not apply.
constexpr std::uint8_t kNone = CUICtrlLockTargetCh::kNoGroup;
// Every dial below uses cursor margin preset 0.
constexpr std::int8_t kDialShape = 0;

// Turns a formatter reference into the pointer that Ref and the label writers take.
const CUIValueFormatter* Fmt(const CUIValueFormatter& formatter) { return &formatter; }

// A control over parameter n of the selected channel.
SHMICtrlRecord SelCh(int param, CHMIControl::Factory factory = &CUICtrlPrmSelCh::Create)
{
    // param is captured by value, so the record writer stays valid after this function returns.
    return {factory, [param](CHMILayoutBuilder& b) { CUICtrlPrmSelCh::WriteRecord(b, param); }};
}

void Lock(CHMILayoutBuilder& b, std::uint8_t channelGroup, std::uint8_t busGroup,
          HMICtrlLockFactory factory = &CUICtrlLockSelCh::Make)
{
    // Each call below follows the control it locks. Channel group is written first, then bus
    // group.
    b.Add<MakeCtrlLockCmd>(factory).U8(channelGroup).U8(busGroup);
}

void Id(CHMILayoutBuilder& b, std::int16_t id) { b.Add<SetCtrlIdCmd>(id); }

void Neighbour(CHMILayoutBuilder& b, std::uint8_t direction, std::int16_t id)
{
    b.Add<SetCursorNeighboursCmd>(direction, id);
}

void SubDisplay2S(CHMILayoutBuilder& b, const char* title, const CUIValueFormatter* formatter, const char* label)
{
    // The sub-display gets the title, the value's formatter and a second label, written in that
    // order.
    b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawSelCh2S::Make).Str(title).Ref(formatter).Str(label);
}

void SubDisplay(CHMILayoutBuilder& b, const char* title, const CUIValueFormatter* formatter)
{
    b.Add<LayoutCmdAttachCursorObject>(&CLCDSubDispDrawSelCh::Make).Str(title).Ref(formatter);
}

void ValueBoxDSV(CHMILayoutBuilder& b, S x, S y, int param, const char* caption, const CUIValueFormatter* formatter,
                 CHMIControl::Factory factory = &CUICtrlPrmSelCh::Create)
{
    // Record order: pane with position and factory, then the parameter record, then caption and
    // formatter.
    b.Add<CLCDPaneValueBoxDSV>(x, y, factory);
    CUICtrlPrmSelCh::WriteRecord(b, param);
    CLCDPaneValueBox::WriteLabels(b, caption, formatter);
}

template <class Dial>
void DialOf(CHMILayoutBuilder& b, S x, S y, int param, CHMIValueStepper* stepper,
            CHMIControl::Factory factory = &CUICtrlPrmSelCh::Create)
{
    // Dial record order: pane, parameter, cursor margin preset, stepper.
    b.Add<Dial>(x, y, factory);
    CUICtrlPrmSelCh::WriteRecord(b, param);
    b.Add<LayoutCmdCursorMarginPreset>(kDialShape);
    b.Add<SetCtrlStepperCmd>(stepper);
}

void Button(CHMILayoutBuilder& b, S x, S y, const SHMICtrlRecord& control, const char* caption, std::uint8_t colour)
{
    b.Add<CLCDCrsColorBtnSwBF>(x, y, control, caption, colour);
}

// Dereferences without a check. Every caller tests GetSelectedCh first.
CUISelectedCh& Selected() { return *GetSelectedCh(); }

void AttachA(CHMILayoutBuilder& b)
{
    // With no selected channel, a null offset is attached.
    b.Add<AttachMeterOffsetCmd>(GetSelectedCh() != nullptr ? &Selected().GetWatched(CUISelectedCh::kIndexOdd) : nullptr);
}

// An overload lamp on the selected channel's own slot, and two silent panes
// on the pair's slots.
void OverloadGroup(CHMILayoutBuilder& b, S x, std::int16_t slot)
{
    // The lamp sits at y 5 on the given slot and takes the odd-index offset.
    b.Add<CLCDPaneClipIndi1>(x, S{5}, slot);
    AttachA(b);
    // With no selected channel, only the lamp is written and both silent panes are left out.
    if (GetSelectedCh() == nullptr) return;
    // Two silent panes at the origin on the same slot, attached to the unlinked-odd and the
    // linked-or-odd offsets in turn.
    b.Add<CChDispPaneLvMeterNone>(S{0}, S{0}, slot);
    b.Add<AttachMeterOffsetCmd>(&Selected().GetWatched(CUISelectedCh::kIndexOddUnlinked));
    b.Add<CChDispPaneLvMeterNone>(S{0}, S{0}, slot);
    b.Add<AttachMeterOffsetCmd>(&Selected().GetWatched(CUISelectedCh::kLinkedOrOdd));
}

void Finish(CHMILayout& layout, CHMILayoutBuilder& b)
{
    // The stream is ended before being built into its target.
    b.End();
    b.BuildInto(layout);
}

void Finish(CHMIDrawScriptData& script, CHMIDrawScriptBuilder& b)
{
    b.End();
    b.BuildInto(script);
}

std::int32_t RefArgument(const void* object)
{
    // The layout is registered, and its registry index becomes a soft key argument cast to int32.
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(static_cast<const CHMILayout*>(object)));
}

// ---- soft-key callbacks -------------------------------------------------------------------------

CHMIWindow* OwnerOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetOwnerWindow() : nullptr; }

bool NameEditKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The seam opens with argument 0 in the commander's owner window. With no commander, the
    // window passed is null.
    return OpenChDispSeam(EChDispSeam::kNameEdit, 0, OwnerOf(commander));
}

bool ChannelCopyKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return OpenChDispSeam(EChDispSeam::kChannelCopy, 0, OwnerOf(commander));
}

bool LibraryKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    const CTargetCh* selected = GetSelectedChTarget();
    // With no selection, or an invalid one, nothing opens and the key reports false.
    if (selected == nullptr || !selected->IsValid()) return false;
    // Output kinds get the output-channel library; every other kind gets the channel library.
    const EChEditLibrary library = selected->IsOutputKind() ? EChEditLibrary::kOutputChannel : EChEditLibrary::kChannel;
    return OpenChEditLibrary(library, OwnerOf(commander));
}

// The screen's streams and scripts, which the block writers below fill in.
struct SChDispStreams {
    // One focus memory for the main page. It is reset after every stream is written.
    SHMICrsMemory memory;
    CHMIDrawScriptData pageDraw, preampDraw, outAttDraw, olDraw, attDraw, hpfDraw, dynScale, dynMono, dynSt, insertDraw,
        dcaDraw, muteDraw, styleOnly, groupFrame;
    CHMILayout screen, mainPage, groupAssign, closeOnAux, closeOnDca;
    CHMILayout preamp, ibA, ibB, ibC, outAtt, att, hpf, gate, comp, lim, insert;
    CHMILayout gateMono, gateSt, compMono, compSt, limMono, limSt, stripMono, stripSt;
    CHMILayout pan, lcr, balance, soloMute, outMain, outLrC, dca, mute;
};

// The main page's frame: the blocks' borders and dividing lines.
void WritePageFrameScript(SChDispStreams& d, const SLCDFrameDrawers& frames)
{
    // Coordinates are in the page script's own space. WriteMainPage places that script pane at
    // (-7, -7).
    CHMIDrawScriptBuilder b;
    b.Pen(kLCDColorTextOnLight)
        .FrameDraw(&frames.blueB, SRect16{583, 122, 711, 165})
        .FrameDraw(&frames.blueB, SRect16{583, 166, 711, 372})
        .FrameDraw(&frames.blueS1, SRect16{7, 7, 713, 374})
        .Pen(kLCDColorTextOnLight)
        .VLine(S{136}, S{9}, S{371})
        .VLine(S{582}, S{9}, S{371})
        .HLine(S{9}, S{114}, S{136})
        .HLine(S{9}, S{223}, S{135})
        .HLine(S{9}, S{332}, S{135})
        .HLine(S{583}, S{121}, S{711})
        .HLine(S{583}, S{165}, S{711});
    Finish(d.pageDraw, b);
}

// The PREAMP title and the overload labels of the left column's blocks.
void WriteBlockLabelScripts(SChDispStreams& d)
{
    // The optional title goes at (40, 8). "OL" goes in small text at the given x, y 17.
    const auto ol = [](CHMIDrawScriptData& script, S x, const char* title) {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle();
        if (title != nullptr) b.TextAt(S{40}, S{8}, title);
        b.SmallTextStyle().TextAt(x, S{17}, "OL");
        Finish(script, b);
    };
    // x 112 or 113 for the wide left-column blocks, 49 for the narrow ATT and HPF blocks.
    ol(d.preampDraw, S{112}, "PREAMP");
    ol(d.outAttDraw, S{113}, nullptr);
    ol(d.olDraw, S{112}, nullptr);
    ol(d.attDraw, S{49}, nullptr);
    ol(d.hpfDraw, S{49}, nullptr);
}

// The dynamics blocks' meter scales.
void WriteDynamicsScaleScripts(SChDispStreams& d)
{
    {
        CHMIDrawScriptBuilder b;
        // The shared part of both dynamics scales: the label image, "GR" and two tick images.
        b.LCDTextStyle().Routine(&DrawVsLabelImage).Point(S{29}, S{21});
        b.SmallTextStyle().TextAt(S{43}, S{0}, "GR").Pen(100);
        b.Routine(&DrawVsTickImage).Point(S{40}, S{23}).Routine(&DrawVsTickImage).Point(S{55}, S{23});
        Finish(d.dynScale, b);
    }
    // The input scale: its plain variant left of the meter, the shifted one right of it.
    constexpr auto kSecondVariant = static_cast<S>(23 | meter_scale::kShiftBit);
    // Mono puts the plain scale at x 8 and "IN" at x 12. Stereo puts them at x 0 and x 8.
    for (auto [script, scaleX, inX] : {std::tuple{&d.dynMono, S{8}, S{12}}, std::tuple{&d.dynSt, S{0}, S{8}}}) {
        CHMIDrawScriptBuilder b;
        // Embeds dynScale's script, so dynScale must be finished above before this loop runs.
        b.Sub(d.dynScale.Script());
        b.Routine(&DrawVsScaleImage).Point(scaleX, S{23}).Routine(&DrawVsScaleImage).Point(S{22}, kSecondVariant);
        b.LCDTextStyle().SmallTextStyle().TextAt(inX, S{0}, "IN");
        Finish(*script, b);
    }
}

// The inserts', DCA and MUTE indicators' labels, the plain text style and GROUP ASSIGN's frame.
void WriteIndicatorScripts(SChDispStreams& d, const SLCDFrameDrawers& frames)
{
    {
        CHMIDrawScriptBuilder b;
        // The insert labels "FX/GEQ" and "EXT FX" are stacked 17 pixels apart.
        b.LCDTextStyle().SmallTextStyle().TextAt(S{3}, S{8}, "FX/GEQ").TextAt(S{3}, S{25}, "EXT FX");
        Finish(d.insertDraw, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(S{8}, S{0}, "DCA");
        Finish(d.dcaDraw, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(S{4}, S{0}, "MUTE");
        Finish(d.muteDraw, b);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle();
        // A script that only sets the text style, for blocks that draw no labels.
        Finish(d.styleOnly, b);
    }
    {
        CHMIDrawScriptBuilder b;
        // GROUP ASSIGN's caption and the blue frame around the current channel's info pane.
        b.LCDTextStyle().TextAt(S{297}, S{20}, "Assign this CH").FrameDraw(&frames.blueS2, SRect16{285, 40, 417, 76});
        Finish(d.groupFrame, b);
    }
}

// The dynamics blocks' input and gain-reduction meters and the strip meter.
void WriteMeterLayouts(SChDispStreams& d)
{
    // Mono: one input meter and one gain-reduction meter, each attached to the odd offset. Stereo:
    // L on slot in and R on in+1, with a single attachment after the GR meter. For the gate that
    // is slots 54 and 55 in and 56 GR.
    const auto dynMeters = [&](CHMILayout& mono, CHMILayout& st, std::int16_t in, std::int16_t gr) {
        {
            CHMILayoutBuilder b;
            b.Add<CLCDPaneLvMeterVSF>(S{11}, S{13}, in);
            AttachA(b);
            b.Add<CLCDPaneLvMeterGrVSF>(S{43}, S{21}, gr);
            AttachA(b);
            Finish(mono, b);
        }
        CHMILayoutBuilder b;
        b.Add<CLCDPaneLvMeterVSF_L>(S{3}, S{13}, in);
        b.Add<CLCDPaneLvMeterVSF_R>(S{13}, S{13}, static_cast<std::int16_t>(in + 1));
        b.Add<CLCDPaneLvMeterGrVSF>(S{43}, S{21}, gr);
        AttachA(b);
        Finish(st, b);
    };
    dynMeters(d.gateMono, d.gateSt, 54, 56);
    dynMeters(d.compMono, d.compSt, 60, 62);
    dynMeters(d.limMono, d.limSt, 68, 70);
    {
        CHMILayoutBuilder b;
        // The strip meter uses slot 50. Mono attaches the odd offset; stereo attaches
        // GetMeterOffsetOne.
        b.Add<CChDispPaneLvMeterMain>(S{7}, S{0}, std::int16_t{50});
        AttachA(b);
        Finish(d.stripMono, b);
    }
    {
        CHMILayoutBuilder b;
        b.Add<CChDispPaneLvMeterMainL>(S{3}, S{0}, std::int16_t{50});
        b.Add<CChDispPaneLvMeterMainR>(S{13}, S{0}, std::int16_t{50});
        b.Add<AttachMeterOffsetCmd>(&GetMeterOffsetOne());
        Finish(d.stripSt, b);
    }
}

// PREAMP: one content per input board, and the block that picks it.
void WritePreampBlock(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    // phantom, pad and gain are parameter numbers: board A uses 3, 2 and 1, board B 13, 12 and 11.
    const auto ib = [&](CHMILayout& layout, int phantom, int pad, int gain) {
        CHMILayoutBuilder b;
        Button(b, S{11}, S{2}, SelCh(phantom, &CChEditCtrlPrmSelChPhantom::Create), "+48V", kColorBtnPreampSwitch);
        Lock(b, 0, kNone);
        Neighbour(b, CHMICursor::kUp, CHMICursor::kNeighbourNone);
        Button(b, S{11}, S{26}, SelCh(pad, &CUICtrlPrmSelChIB::Create), "PAD", kColorBtnPreampSwitch);
        Lock(b, 0, kNone);
        // The PAD button's id is the phase button's Up neighbour in the preamp block.
        Id(b, ch_disp::kIdPad);
        DialOf<CChDispCrsDialGain>(b, S{80}, S{22}, gain, &steps.normal0, &CUICtrlPrmSelChIB::Create);
        Lock(b, 0, kNone, &CUICtrlLockSelChPaGain::Make);
        // The preamp sub-display takes the pad parameter number as an extra u32 after title and
        // formatter.
        b.Add<LayoutCmdAttachCursorObject>(&CChDispSubDispDrawPreamp::Make)
            .Str("PREAMP")
            .Ref(Fmt(fmt.gainIB))
            .U32(static_cast<std::uint32_t>(pad));
        Neighbour(b, CHMICursor::kUp, CHMICursor::kNeighbourNone);
        b.Add<CChDispPaneVBoxGainIB>(S{66}, S{52}, &CUICtrlPrmSelChIB::Create);
        CUICtrlPrmSelCh::WriteRecord(b, gain);
        CLCDPaneValueBox::WriteLabels(b, "SENS", Fmt(fmt.gainIB));
        // The gain value box also takes the pad parameter number, appended after its labels.
        b.U32(static_cast<std::uint32_t>(pad));
        Finish(layout, b);
    };
    ib(d.ibA, 3, 2, 1);
    ib(d.ibB, 13, 12, 11);
    {
        CHMILayoutBuilder b;
        // The stereo-input board has only a sensitivity, parameter 17, with no phantom or pad
        // switch.
        ValueBoxDSV(b, S{66}, S{52}, 17, "SENS", Fmt(fmt.gainStIn), &CUICtrlPrmSelChIB::Create);
        DialOf<CChDispCrsDialGain>(b, S{80}, S{22}, 17, &steps.normal0, &CUICtrlPrmSelChIB::Create);
        SubDisplay2S(b, "PREAMP", Fmt(fmt.gainStIn), "SENS");
        Lock(b, 0, kNone, &CUICtrlLockSelChPaGain::Make);
        Neighbour(b, CHMICursor::kUp, CHMICursor::kNeighbourNone);
        Finish(d.ibC, b);
    }
    {
        CHMILayoutBuilder b;
        // Phase is parameter 4, shown as an image. Its cursor moves up to the PAD button.
        b.Add<CLCDCrsColorBtnSwBF>(S{11}, S{77}, SelCh(4), &ChDispPhaseImage(), kColorBtnPhase);
        Lock(b, 1, kNone);
        Neighbour(b, CHMICursor::kUp, ch_disp::kIdPad);
        // A size of -1 by -1 is passed. The pane takes its content from the three board layouts,
        // which are written above.
        b.Add<CChDispPanePrmBlkIB>(S{0}, S{27}, S{-1}, S{-1}, &d.ibA, &d.ibB, &d.ibC);
        OverloadGroup(b, S{112}, 50);
        Finish(d.preamp, b);
    }
}

// The output attenuator of the PREAMP block and the ATT block.
void WriteAttBlocks(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    {
        CHMILayoutBuilder b;
        // ATT is parameter 5, with lock channel group 2 and bus group 0, in both layouts.
        ValueBoxDSV(b, S{34}, S{79}, 5, "ATT", Fmt(fmt.level));
        DialOf<CLCDCrsDialSR>(b, S{48}, S{49}, 5, &steps.gain);
        Lock(b, 2, 0);
        // The limiter's threshold moves up to this id.
        Id(b, ch_disp::kIdOutAtt);
        Neighbour(b, CHMICursor::kUp, CHMICursor::kNeighbourNone);
        Neighbour(b, CHMICursor::kLeft, CHMICursor::kNeighbourNone);
        OverloadGroup(b, S{112}, 52);
        Finish(d.outAtt, b);
    }
    {
        CHMILayoutBuilder b;
        ValueBoxDSV(b, S{3}, S{79}, 5, "ATT", Fmt(fmt.level));
        DialOf<CChDispCrsDialATT>(b, S{17}, S{49}, 5, &steps.gain);
        Lock(b, 2, 0);
        Neighbour(b, CHMICursor::kUp, CHMICursor::kNeighbourNone);
        OverloadGroup(b, S{49}, 52);
        Finish(d.att, b);
    }
}

void WriteHpfBlock(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    CHMILayoutBuilder b;
    // HPF on/off is parameter 11 and frequency is parameter 14. Both share lock group 3 and have
    // no bus group.
    Button(b, S{5}, S{6}, SelCh(11), "HPF", kColorBtnOn);
    Lock(b, 3, kNone);
    ValueBoxDSV(b, S{3}, S{79}, 14, "FREQ", Fmt(fmt.freq));
    DialOf<CLCDCrsDialSP>(b, S{17}, S{49}, 14, &steps.freq);
    SubDisplay2S(b, "HPF", Fmt(fmt.freq), "FREQ");
    Lock(b, 3, kNone);
    OverloadGroup(b, S{49}, 54);
    Finish(d.hpf, b);
}

// GATE, COMP and LIMITER.
void WriteDynamicsBlocks(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    const auto dyn = [&](CHMILayout& layout, int on, const char* label, std::uint8_t chGroup, std::uint8_t busGroup,
                         std::int16_t onId, std::int16_t threId, int thre, const char* title, std::int16_t olSlot,
                         bool limiter) {
        CHMILayoutBuilder b;
        // The limiter button's record ends with an extra string, "COMP".
        if (limiter) {
            b.Add<CChDispCrsLmtBtn>(S{11}, S{6}, SelCh(on), label, kColorBtnOn);
            b.Str("COMP");
        } else {
            Button(b, S{11}, S{6}, SelCh(on), label, kColorBtnOn);
        }
        Lock(b, chGroup, busGroup);
        Id(b, onId);
        // The on button's Right neighbour is the threshold, and the threshold's Left (below) is
        // the on button, so the cursor moves between the two.
        Neighbour(b, CHMICursor::kRight, threId);
        if (limiter) {
            // The limiter's meter switcher holds the LIMITER pair, and WriteMorePairs adds the
            // COMP pair.
            b.Add<CChDispPaneLmtMeterSwitcher>(S{5}, S{40}, S{25}, S{62}, &d.limMono, d.dynMono.Script(), &d.limSt,
                                               d.dynSt.Script());
            CChDispPaneLmtMeterSwitcher::WriteMorePairs(b, &d.compMono, d.dynMono.Script(), &d.compSt,
                                                        d.dynSt.Script());
        } else {
            // Gate and comp share this branch, which picks the meter pair by comparing onId with
            // the gate's id.
            const bool gate = onId == ch_disp::kIdGateOn;
            b.Add<CChEditPaneLinkSwitcher>(S{5}, S{40}, S{25}, S{62}, gate ? &d.gateMono : &d.compMono,
                                           d.dynMono.Script(), gate ? &d.gateSt : &d.compSt, d.dynSt.Script());
        }
        ValueBoxDSV(b, S{66}, S{82}, thre, "THRE", Fmt(fmt.level));
        DialOf<CLCDCrsDialSP>(b, S{80}, S{52}, thre, &steps.gain);
        SubDisplay2S(b, title, Fmt(fmt.level), "THRE");
        Lock(b, chGroup, busGroup);
        Id(b, threId);
        Neighbour(b, CHMICursor::kLeft, onId);
        if (limiter) Neighbour(b, CHMICursor::kUp, ch_disp::kIdOutAtt);
        OverloadGroup(b, S{112}, olSlot);
        Finish(layout, b);
    };
    // Gate: on 16, threshold 19, overload slot 60. Comp: 39, 42, slot 64. Limiter: 61, 64, slot
    // 72. The limiter locks by bus group 5 and has no channel group.
    dyn(d.gate, 16, "GATE", 4, kNone, ch_disp::kIdGateOn, ch_disp::kIdGateThre, 19, "GATE", 60, false);
    dyn(d.comp, 39, "COMP", 5, kNone, ch_disp::kIdCompOn, ch_disp::kIdCompThre, 42, "COMP", 64, false);
    dyn(d.lim, 61, "LIM", kNone, 5, ch_disp::kIdLimOn, ch_disp::kIdLimThre, 64, "LIMITER", 72, true);
}

// FX/GEQ and EXT FX.
void WriteInsertBlock(SChDispStreams& d)
{
    CHMILayoutBuilder b;
    // FX and GEQ share the top row at x 38 and 82. EXT sits below FX at y 21.
    b.Add<CChDispCrsInsert>(S{38}, S{4}, EChDispInsert::kFx);
    b.Add<CChDispCrsInsert>(S{82}, S{4}, EChDispInsert::kGeq);
    b.Add<CChDispCrsInsert>(S{38}, S{21}, EChDispInsert::kExt);
    Finish(d.insert, b);
}

// LCR, PAN and BALANCE.
void WritePanBalanceBlocks(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    {
        CHMILayoutBuilder b;
        // LCR mode is parameter 93 and centre is parameter 94, both under lock groups 9 and 4.
        b.Add<CChDispCrsBtnLCRMode>(S{9}, S{4}, SelCh(93), "LCR", kColorBtnCentre);
        Lock(b, 9, 4);
        DialOf<CLCDCrsDialSP>(b, S{15}, S{54}, 94, &steps.normal0);
        Lock(b, 9, 4);
        b.Add<CChDispPaneVBoxCSR>(S{1}, S{84}, &CUICtrlPrmSelCh::Create);
        CUICtrlPrmSelCh::WriteRecord(b, 94);
        // The centre box gets no formatter.
        CLCDPaneValueBox::WriteLabels(b, "CENTER", nullptr);
        Finish(d.lcr, b);
    }
    const auto panDial = [&](CHMILayoutBuilder& b, S x, const char* caption, std::uint8_t chGroup,
                             std::uint8_t busGroup) {
        // The box sits 14 pixels left of the dial at y 86. The dial at y 56 converts through the
        // pan converter.
        ValueBoxDSV(b, static_cast<S>(x - 14), S{86}, prm::kStripPan, caption, Fmt(fmt.pan));
        DialOf<CLCDCrsDialSN>(b, x, S{56}, prm::kStripPan, &steps.normal0);
        b.Add<LayoutCmdDialConverter>(static_cast<const CUIDialValueConverter*>(&GetPanDialValueConverter()));
        SubDisplay(b, caption, Fmt(fmt.pan));
        Lock(b, chGroup, busGroup);
    };
    {
        CHMILayoutBuilder b;
        // The pan block embeds the LCR content, so d.lcr is written first, above.
        b.Add<CLCDPanePrmBlkCenterBus>(S{2}, S{2}, S{64}, S{108}, &d.lcr, d.styleOnly.Script());
        panDial(b, S{81}, "PAN", 8, kNone);
        Finish(d.pan, b);
    }
    {
        CHMILayoutBuilder b;
        // BALANCE uses the same pan parameter, locked only by bus group 3.
        panDial(b, S{49}, "BALANCE", kNone, 3);
        Neighbour(b, CHMICursor::kRight, CHMICursor::kNeighbourNone);
        Finish(d.balance, b);
    }
}

// SOLO, MUTE and the output assignment to MAIN (or L/R and C).
void WriteOutputAssignBlocks(SChDispStreams& d)
{
    const auto soloMute = [&](CHMILayoutBuilder& b) {
        // Solo is 7 and mute is 6. Solo's cursor moves left to the fader.
        b.Add<CLCDCrsColorBtnSS>(S{0}, S{0}, SelCh(7), &ChDispSoloImage(), kColorBtnSolo);
        Neighbour(b, CHMICursor::kLeft, ch_disp::kIdFader);
        b.Add<CLCDCrsColorBtnSS>(S{22}, S{0}, SelCh(6), &ChDispMuteImage(), kColorBtnMute);
        // Only mute gets the lock, through the mute lock factory with groups 12 and 7.
        Lock(b, 12, 7, &CUICtrlLockSelChMute::Make);
        Id(b, ch_disp::kIdMute);
    };
    {
        CHMILayoutBuilder b;
        soloMute(b);
        Neighbour(b, CHMICursor::kDown, CHMICursor::kNeighbourNone);
        Finish(d.soloMute, b);
    }
    {
        CHMILayoutBuilder b;
        soloMute(b);
        // MAIN assignment is parameter 10, locked with groups 13 and 9.
        Button(b, S{0}, S{15}, SelCh(10), "MAIN", kColorBtnOn);
        Lock(b, 13, 9);
        Id(b, ch_disp::kIdToMain);
        Neighbour(b, CHMICursor::kDown, CHMICursor::kNeighbourNone);
        Finish(d.outMain, b);
    }
    {
        CHMILayoutBuilder b;
        soloMute(b);
        // The L/R switch's label is a picture: the framed button's record written by hand.
        b.Element(&CLCDCrsColorBtnXwBF::Create);
        // The same fields that the Add call below writes for "C", with an image in place of text.
        // The Point after it matches C's (20, 22).
        CLCDCrsColorBtnBase::WriteRecord(b, S{0}, S{15}, SelCh(95), &ChDispLeftRightImage(), kColorBtnOn);
        b.Point(S{20}, S{22});
        Lock(b, 13, 9);
        // L/R takes the same id as MAIN, so the id resolves in whichever assignment content is
        // shown.
        Id(b, ch_disp::kIdToMain);
        Neighbour(b, CHMICursor::kDown, CHMICursor::kNeighbourNone);
        b.Add<CLCDCrsColorBtnXwBF>(S{22}, S{15}, SelCh(96), "C", kColorBtnCentre, S{20}, S{22});
        Lock(b, 13, 9);
        Id(b, ch_disp::kIdToC);
        Neighbour(b, CHMICursor::kDown, CHMICursor::kNeighbourNone);
        Finish(d.outLrC, b);
    }
}

// The DCA and MUTE group indicators.
void WriteGroupIndicators(SChDispStreams& d)
{
    {
        CHMILayoutBuilder b;
        // Both indicators take the ids of the first selection buttons in GROUP ASSIGN.
        b.Add<CChDispCrsGrpInfoDCA>(S{0}, S{14}, ch_disp::kIdFirstDca);
        Finish(d.dca, b);
    }
    {
        CHMILayoutBuilder b;
        b.Add<CChDispCrsGrpInfoMute>(S{0}, S{14}, ch_disp::kIdFirstMute);
        Neighbour(b, CHMICursor::kRight, CHMICursor::kNeighbourNone);
        Finish(d.mute, b);
    }
}

void WriteMainPage(SChDispStreams& d, const SUIValueFormatters& fmt, SUIValueSteppers& steps)
{
    CHMILayoutBuilder b;
    b.Add<SetWindowFocusMemoryCmd>(&d.memory);
    // The page frame pane at (-7, -7) opens the children that every block below joins.
    b.Add<CHMIPaneScript>(S{-7}, S{-7}, d.pageDraw.Script()).Children();
    // The PREAMP block holds the preamp content and, as a second content, the output attenuator.
    b.Add<CChDispPanePrmBlkPREAMP>(S{9}, S{9}, S{127}, S{105}, &d.preamp, d.preampDraw.Script(),
                                   ch_disp::kMaskPreamp, &d.outAtt, d.outAttDraw.Script());
    b.Add<CLCDPanePrmBlkSelChF>(S{9}, S{115}, S{127}, S{108}, &d.gate, d.olDraw.Script(), ch_disp::kMaskGate);
    b.Add<CChDispPanePrmBlkCompLmt>(S{9}, S{224}, S{127}, S{108}, &d.comp, d.olDraw.Script(), std::uint32_t{0});
    // The COMP block's extra reference is the limiter content.
    b.Ref(&d.lim);
    b.Add<CLCDPanePrmBlkSelChF>(S{9}, S{333}, S{127}, S{39}, &d.insert, d.insertDraw.Script(),
                                ch_disp::kMaskInsert);
    // The centre block is written with no layout, no script and mask 0.
    b.Add<CChDispPanePrmBlkCenter>(S{137}, S{9}, S{445}, S{363}, static_cast<const CHMILayout*>(nullptr),
                                   static_cast<const SHMIDrawScript*>(nullptr), std::uint32_t{0});
    b.Add<CChDispDPanePrmBlkPanBal>(S{583}, S{9}, S{128}, S{112}, &d.pan, d.styleOnly.Script(), std::uint32_t{0});
    // The pan block's extra reference is the balance content.
    b.Ref(&d.balance);
    b.Add<CLCDPanePrmBlkSelCh>(S{593}, S{130}, S{44}, S{30}, &d.dca, d.dcaDraw.Script(), ch_disp::kMaskDca);
    b.Add<CLCDPanePrmBlkSelCh>(S{657}, S{130}, S{44}, S{30}, &d.mute, d.muteDraw.Script(), ch_disp::kMaskMute);
    b.Add<CLCDCrsFaderVM>(S{599}, S{173}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kStripFader);
    Id(b, ch_disp::kIdFader);
    b.Add<SetCtrlStepperCmd>(&steps.fineLevel);
    // The fader takes fine level steps, lock groups 7 and 2, and default 97.
    Lock(b, 7, 2);
    b.Add<SetCtrlDefaultCmd>(97);
    b.Add<CLCDPaneValueBoxStd>(S{586}, S{336}, &CUICtrlPrmSelCh::Create);
    CUICtrlPrmSelCh::WriteRecord(b, prm::kStripFader);
    CLCDPaneValueBox::WriteLabels(b, "FADER", Fmt(fmt.level));
    b.Add<SetPaneSizeCmd>(S{58}, S{30});
    const CLevelMeterGraphics* graphics = GetLevelMeterGraphics();
    // With no level meter graphics, both scale scripts are null.
    b.Add<CChEditPaneLinkSwitcher>(S{666}, S{190}, S{36}, S{135}, &d.stripMono,
                                   graphics != nullptr ? graphics->GetMediumScaleScript(1) : nullptr, &d.stripSt,
                                   graphics != nullptr ? graphics->GetMediumScaleScript(2) : nullptr);
    b.Add<CChDispPaneMainMeterInfo>(S{662}, S{177}, S{46}, S{7});
    // The MAIN/LCR block chooses among solo/mute only, solo/mute with MAIN, and solo/mute with L/R
    // and C.
    b.Add<CChDispPanePrmBlkMainLCR>(S{659}, S{329}, S{42}, S{37}, &d.soloMute, ch_disp::kMaskToMain, &d.outMain,
                                    &d.outLrC);
    // This End closes the page frame's children, and Finish then ends the stream.
    b.End();
    Finish(d.mainPage, b);
}

// GROUP ASSIGN and the panes that close it when the target leaves its kind.
void WriteGroupAssign(SChDispStreams& d)
{
    {
        CHMILayoutBuilder b;
        // Nesting runs window, frame, and the two button boxes. Each level's Children is closed by
        // an End below.
        b.Add<CLCDPUWGrpAsgn>(S{-1}, S{-1}, S{-1}, S{348}, "GROUP ASSIGN", static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, d.groupFrame.Script()).Children();
        b.Add<CChDispPaneAsgnInfoCurCh>(S{288}, S{43}, S{126}, S{30});
        for (const auto& [y, title, dca] : {std::tuple{S{115}, "Select DCA GROUP", true},
                                           std::tuple{S{195}, "Select MUTE GROUP", false}}) {
            b.Add<CLCDPaneSelBtnBoxCT>(S{75}, y, S{552}, S{68}, title).Children();
            for (std::uint8_t g = 0; g < 4; ++g) {
                // The four buttons sit at x 5, 155, 305 and 455.
                const auto x = static_cast<S>(5 + 150 * g);
                if (dca) {
                    b.Add<CChDispCrsSelBtnAsgnDCA>(x, S{36}, g);
                } else {
                    b.Add<CChDispCrsSelBtnAsgnMute>(x, S{36}, g);
                }
                // The first button's id is the one the DCA or MUTE indicator on the main page
                // names.
                if (g == 0) Id(b, dca ? ch_disp::kIdFirstDca : ch_disp::kIdFirstMute);
            }
            b.End();
        }
        b.End();
        // The CLOSE soft key belongs to the window, added after the frame's End.
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
        b.End().End();
        b.BuildInto(d.groupAssign);
    }
    {
        CHMILayoutBuilder b;
        // Closes the window when the target becomes an AUX. The next one does the same for a DCA.
        b.Add<CChDispPaneWinCloseTargetGrp>(S{0}, S{0}, std::uint8_t{CTargetCh::kAux});
        Finish(d.closeOnAux, b);
    }
    {
        CHMILayoutBuilder b;
        b.Add<CChDispPaneWinCloseTargetGrp>(S{0}, S{0}, std::uint8_t{CTargetCh::kDca});
        Finish(d.closeOnDca, b);
    }
}

void WriteSoftKeys(CHMILayoutBuilder& b, SChDispStreams& d)
{
    b.Add<AddLCDFKeyCmd<CChEditFKeyCmdrLink>>(std::uint8_t{0}, "LINK");
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{1}, "NAME\rEDIT", &NameEditKey, 0);
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrCopyLib>>(std::uint8_t{2}, "COPY", &ChannelCopyKey, 0);
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrCopyLib>>(std::uint8_t{3}, "LIBRARY", &LibraryKey, 0);
    // GROUP ASSIGN opens its window from the stream registered through RefArgument.
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrMixCh>>(std::uint8_t{4}, "GROUP\rASSIGN",
                                              static_cast<CHMIFKeyCmdr::Callback>(&TryOpenWindowFromStream),
                                              RefArgument(&d.groupAssign));
    // Keys 5 to 7 have no text and no callback of their own here.
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrF6>>(std::uint8_t{5}, nullptr, nullptr, 0);
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrF7>>(std::uint8_t{6}, nullptr, nullptr, 0);
    b.Add<AddLCDFKeyCmd<CChDispFKeyCmdrF8>>(std::uint8_t{7}, nullptr, nullptr, 0);
}

void WriteScreen(SChDispStreams& d)
{
    CHMILayoutBuilder b;
    b.Add<CLCDScreenChDisp>("CHANNEL\rDISPLAY", static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<SetWindowLedCmd>(ch_disp::kScreenLed);
    b.Add<SetScreenKeyCmd>(ch_disp::kScreenKey);
    b.Children();
    // The switcher shows the main page, with a null second layout.
    b.Add<CChDispPaneTargetChSwitcher>(S{7}, S{7}, S{706}, S{367}, &d.mainPage,
                                       static_cast<const CHMILayout*>(nullptr));
    WriteSoftKeys(b, d);
    b.End().End();
    b.BuildInto(d.screen);
}

} // namespace

// Derives from the anonymous-namespace struct, so the header needs only the name SData.
struct CChDisplayScreens::SData : SChDispStreams {};

CChDisplayScreens::CChDisplayScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    SData& d = *m_data;
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    const SUIValueFormatters& fmt = UIValueFormatters();
    SUIValueSteppers& steps = UIValueSteppers();

    // Order matters. Scripts come first because layouts take their Script() pointers and dynScale
    // is embedded. Inner contents (boards, lcr, limiter) come before the blocks that reference
    // them, and those blocks before the main page.
    WritePageFrameScript(d, frames);
    WriteBlockLabelScripts(d);
    WriteDynamicsScaleScripts(d);
    WriteIndicatorScripts(d, frames);
    WriteMeterLayouts(d);
    WritePreampBlock(d, fmt, steps);
    WriteAttBlocks(d, fmt, steps);
    WriteHpfBlock(d, fmt, steps);
    WriteDynamicsBlocks(d, fmt, steps);
    WriteInsertBlock(d);
    WritePanBalanceBlocks(d, fmt, steps);
    WriteOutputAssignBlocks(d);
    WriteGroupIndicators(d);
    WriteMainPage(d, fmt, steps);
    WriteGroupAssign(d);
    WriteScreen(d);
    // Focus memory is reset after the main page that refers to it has been written.
    ResetCursorMemory(d.memory);
    // The key handler opens the finished screen layout on the screen key.
    m_key = std::make_unique<CUIScrKeyHandler>(ch_disp::kScreenKey, &d.screen);
    // Registered last, once every layout exists. The destructor unregisters before releasing the
    // key handler.
    SetChDisplayOpener(this);
}

CChDisplayScreens::~CChDisplayScreens()
{
    SetChDisplayOpener(nullptr);
    m_key.reset();
}

// The result of ShowScreen is discarded.
void CChDisplayScreens::OpenChDisplay() { (void)ShowScreen(&m_data->screen); }

const CHMILayout* CChDisplayScreens::GetScreenLayout() const noexcept { return &m_data->screen; }
const CHMILayout* CChDisplayScreens::GetMainPageLayout() const noexcept { return &m_data->mainPage; }
const CHMILayout* CChDisplayScreens::GetGroupAssignLayout() const noexcept { return &m_data->groupAssign; }
const CHMILayout* CChDisplayScreens::GetCloseOnAuxLayout() const noexcept { return &m_data->closeOnAux; }
const CHMILayout* CChDisplayScreens::GetCloseOnDcaLayout() const noexcept { return &m_data->closeOnDca; }
const CHMILayout* CChDisplayScreens::GetLcrLayout() const noexcept { return &m_data->lcr; }
const CHMILayout* CChDisplayScreens::GetAttLayout() const noexcept { return &m_data->att; }
const CHMILayout* CChDisplayScreens::GetHpfLayout() const noexcept { return &m_data->hpf; }
// The ATT and HPF overload label scripts are exposed alongside their layouts.
const SHMIDrawScript* CChDisplayScreens::GetAttDraw() const noexcept { return m_data->attDraw.Script(); }
const SHMIDrawScript* CChDisplayScreens::GetHpfDraw() const noexcept { return m_data->hpfDraw.Script(); }
