/*
 * Writes the building blocks the effect pages share: draw-script pieces (erased boxes with titles,
 * the delay and EQ panels), code-drawn title panes whose text travels as a registry reference, and
 * layout-stream writers that put a value box, dial, radio button or delay-time control on one of
 * the selected unit's algorithm parameters. Each stream writer emits an element's factory, then
 * its records in the order that element reads them, and ends with a common tail that binds the
 * parameter index and attaches the FX-source lock. The delay-time box and dial are given the same
 * value cell, so both show one displayed time.
 */
#include "console/screens/fxedit/pages/FxPageParts.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/fxedit/FxDelayControls.h"
#include "console/screens/rack/CUICtrlLockRack.h"

#include <array>
#include <cstdio>

// ---- drawings --------------------------------------------------------------------------------

void WriteFxBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width)
{
    using S = std::int16_t;
    using namespace fx_page;
    const S right = static_cast<S>(x + width);
    const S bottom = static_cast<S>(y + kBoxHeight);
    // The box is four erased strips: a top band kBoxBand tall across the full width, left and
    // right edges kBoxEdge wide from the band down, and a bottom strip kBoxEdge tall. The inside
    // is not erased.
    d.Erase({x, y, right, static_cast<S>(y + kBoxBand)});
    d.Erase({x, static_cast<S>(y + kBoxBand), static_cast<S>(x + kBoxEdge), bottom});
    d.Erase({static_cast<S>(right - kBoxEdge), static_cast<S>(y + kBoxBand), right, bottom});
    d.Erase({x, static_cast<S>(bottom - kBoxEdge), right, bottom});
}

void WriteFxTitledBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width, const char* title,
    std::int16_t titleX, std::int16_t titleY)
{
    using S = std::int16_t;
    WriteFxBox(d, x, y, width);
    // The title offsets are relative to the box's corner, so the same title sits in the same place
    // wherever the box is drawn.
    d.TextAt(static_cast<S>(x + titleX), static_cast<S>(y + titleY), title);
}

void WriteFxTitledBoxCentred(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width,
    const char* title, std::int16_t centreX)
{
    using S = std::int16_t;
    WriteFxBox(d, x, y, width);
    // Unlike WriteFxTitledBox, centreX is an absolute x and is not added to the box's x; the title
    // row is fixed 4 below the box's top.
    d.TextFlags(centreX, static_cast<S>(y + 4), title, kDrawTextCentred);
}

void WriteFxDelayUnitColumn(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y)
{
    using S = std::int16_t;
    // A column 62 wide with the standard box height, labelled DELAY over UNIT.
    d.Erase({x, y, static_cast<S>(x + 62), static_cast<S>(y + fx_page::kBoxHeight)});
    d.TextAt(static_cast<S>(x + 10), static_cast<S>(y + 5), "DELAY");
    d.TextAt(static_cast<S>(x + 17), static_cast<S>(y + 19), "UNIT");
}

void WriteFxDelayBlock(CHMIDrawScriptBuilder& d)
{
    using namespace fx_page;
    // The colour pair is set once, before the drawing that follows in this block.
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    // From left: unit column at 2, DELAY box at 66, the two damping boxes at 196 and 326, and MIX
    // at 563, all on row 19.
    WriteFxDelayUnitColumn(d, 2, 19);
    WriteFxBox(d, 66, 19, kStandardBox);
    d.TextAt(75, 23, "DELAY");
    WriteFxTitledBox(d, 196, 19, kStandardBox, "LO FREQ DAMP", 15);
    WriteFxTitledBox(d, 326, 19, kStandardBox, "HI FREQ DAMP", 17);
    WriteFxTitledBox(d, 563, 19, kStandardBox, "MIX", 51);
}

void WriteFxFeedbackBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y)
{
    WriteFxTitledBox(d, x, y, fx_page::kStandardBox, "FEEDBACK", 9);
}

void WriteFxEqBlock(CHMIDrawScriptBuilder& d, bool shelving)
{
    using S = std::int16_t;
    using namespace fx_page;
    // The four band titles are centred on these x values. Shelving changes only the outer two
    // titles: LO Shelf and HI Shelf instead of LO and HI.
    constexpr std::array<S, 4> kBandCentres = {208, 327, 446, 565};
    const std::array<const char*, 4> titles = {
        shelving ? "LO Shelf" : "LO", "LO-MID", "HI-MID", shelving ? "HI Shelf" : "HI"};
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground);
    // The whole EQ area, 693 by 227, is cleared before the titles are drawn over it.
    d.Erase({0, 0, 693, 227});
    d.TextAt(71, 16, "EQ");
    for (std::size_t i = 0; i < titles.size(); ++i) {
        d.TextFlags(kBandCentres[i], 31, titles[i], kDrawTextCentred);
    }
}

// ---- code-drawn titles -------------------------------------------------------------------------

namespace {

// The LCD's title font, pen 34 on 67, the area erased, the text from the pen.
void DrawTitleOver(
    CHMIGraphPort& port, const SRect16& area, std::int16_t x, std::int16_t y, const char* text, bool centred)
{
    // The area is erased before the null check, so a pane with no title text still clears its
    // title area.
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(area);
    if (text == nullptr) {
        return;
    }
    // The title font is set only when the LCD fonts are available; otherwise the port's current
    // font is used.
    if (const SLCDFonts* fonts = GetLCDFonts(); fonts != nullptr) {
        port.SetFont(fonts->font14p);
    }
    port.MoveTo(x, y);
    if (centred) {
        port.DrawStringCentered(text);
    } else {
        port.DrawString(text);
    }
}

} // namespace

const char* FxTitleText(std::int32_t title)
{
    // A title is a registry reference made by WriteFxTitlePane; a value of zero or below yields no
    // text, so only the area is erased.
    return title > 0 ? GetHMIRefRegistry().Get<const char>(static_cast<std::uint32_t>(title)) : nullptr;
}

void DrawFxPageTitle(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t title)
{
    using namespace fx_page;
    DrawTitleOver(port, kPageTitleArea, kPageTitleCentre, kTitleY, FxTitleText(title), true);
}

void DrawFxHalfPageTitle(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t title)
{
    using namespace fx_page;
    DrawTitleOver(port, kHalfTitleArea, kHalfTitleCentre, kTitleY, FxTitleText(title), true);
}

void DrawFxHalfPageTitleLeft(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t title)
{
    using namespace fx_page;
    DrawTitleOver(port, kHalfTitleArea, kHalfTitleLeft, kTitleY, FxTitleText(title), false);
}

std::string FxTapTitleText(std::int32_t tap)
{
    // Taps count from zero, so tap 0 reads DELAY1. The widening keeps tap + 1 from overflowing at
    // the largest 32-bit value: 2147483647 becomes 2147483648.
    return "DELAY" + std::to_string(static_cast<long long>(tap) + 1);
}

// No area is erased here, unlike the page titles, and the pen is on the value background, not the
// page background.
void DrawFxTapTitle(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t tap)
{
    const std::string text = FxTapTitleText(tap);
    port.SetColors(kLCDColorText, kLCDColorValueBack);
    if (const SLCDFonts* fonts = GetLCDFonts(); fonts != nullptr) {
        port.SetFont(fonts->font14p);
    }
    port.MoveTo(fx_page::kTapTitleCentre, fx_page::kTapTitleY);
    port.DrawStringCentered(text.c_str());
}

void WriteFxTitlePane(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, CHMIPaneGen::DrawFn draw, const char* title)
{
    // The title string is added to the reference registry, and its reference goes into the pane as
    // the 32-bit argument that the draw function later turns back into text through FxTitleText.
    b.Add<CHMIPaneGen>(x, y, draw, static_cast<std::int32_t>(GetHMIRefRegistry().Add(title)));
}

// ---- stream writers ----------------------------------------------------------------------------

void WriteFxPageControlTail(CHMILayoutBuilder& b, int n)
{
    using S = std::int16_t;
    // Every parameter control writer ends with this: the parameter index binding, then the
    // FX-source lock.
    WriteBindFxPrmIndex(b, static_cast<S>(n));
    b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
}

void WriteFxParamDial(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, CHMIValueStepper* stepper,
    std::int8_t frameStyle)
{
    using namespace fx_page;
    // A dial record: position with the control factory, the control's record on the algorithm
    // unit, the common tail, then the stepper and the cursor-margin preset.
    b.Element(&CLCDCrsDialSP::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    WriteFxPageControlTail(b, n);
    b.Add<SetCtrlStepperCmd>(stepper);
    b.Add<LayoutCmdCursorMarginPreset>(frameStyle);
}

void WriteFxParamBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, HMIElementFn box)
{
    using namespace fx_page;
    // With no box factory given, the standard FX value box is used.
    b.Element(box != nullptr ? box : &CLCDPaneVBoxEditFxWS::Create);
    CLCDPaneValueBox::WriteRecord(b, x, y, &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
    // The index goes into the box's own record and again into the tail's binding.
    CLCDPaneVBoxEditFxWS::WriteIndex(b, static_cast<std::uint16_t>(n));
    WriteFxPageControlTail(b, n);
}

void WriteFxParamKnob(
    CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, int n, CHMIValueStepper* stepper, HMIElementFn box)
{
    using S = std::int16_t;
    using namespace fx_page;
    // The dial sits kKnobDialOffset right of the box, and the box sits kKnobBoxDrop below the
    // dial, so boxX and dialY place the whole knob.
    WriteFxParamDial(b, static_cast<S>(boxX + kKnobDialOffset), dialY, n, stepper, kKnobFrameStyle);
    WriteFxParamBox(b, boxX, static_cast<S>(dialY + kKnobBoxDrop), n, box);
}

void WriteFxParamBoxAndDial(
    CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, int n, CHMIValueStepper* stepper)
{
    using S = std::int16_t;
    using namespace fx_page;
    // Same geometry as WriteFxParamKnob, but the box is written before the dial, so the two
    // elements come in the opposite order in the stream.
    WriteFxParamBox(b, boxX, static_cast<S>(dialY + kKnobBoxDrop), n, nullptr);
    WriteFxParamDial(b, static_cast<S>(boxX + kKnobDialOffset), dialY, n, stepper, kKnobFrameStyle);
}

SHMICtrlRecord FxParamControlRecord()
{
    // A record writer for radio buttons and other controls that carry their record: the FX control
    // factory, and the algorithm unit written through a lambda that captures nothing.
    return {&CUICtrlPrmSelFx::Create, [](CHMILayoutBuilder& r) { CUICtrlPrmS::WriteRecord(r, prm::kUnitAlgo); }};
}

void WriteFxRadio(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const char* label, int value, int n)
{
    // The radio's value is stored as a signed byte, so it must lie in -128 to 127; on DELAY x2 PRE
    // DAMP is 0 and POST DAMP is 1.
    b.Add<CLCDCrsRadioBlue>(x, y, FxParamControlRecord(), label, static_cast<std::int8_t>(value));
    WriteFxPageControlTail(b, n);
}

void WriteFxDelayUnitBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int unit, std::int16_t height)
{
    using namespace fx_page;
    b.Element(&CLCDCrsVBoxSqrEditFxDelayUnit::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    // The width is fixed at kUnitBoxWidth; only the height comes from the caller, for example 28
    // on DELAY x2.
    CLCDPaneValueBoxSqr::WriteSize(b, kUnitBoxWidth, height, nullptr);
    CLCDCrsVBoxSqrEditFx::WriteIndex(b, static_cast<std::uint16_t>(unit));
    WriteFxPageControlTail(b, unit);
}

void WriteFxDelayTimeDial(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SFxDelayTimeParams& delay)
{
    using namespace fx_page;
    b.Element(&CLCDCrsDialSP::Create);
    // The dial takes the WS variant of the delay-time control, while the box takes the plain one.
    // Both are given the same unit, note and cell, so a change through either shows in the other.
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelFxDelayUSecWS::Create);
    CUICtrlPrmSelFxDelayUSec::WriteRecord(b, prm::kUnitAlgo, static_cast<std::uint16_t>(delay.unit),
        static_cast<std::uint16_t>(delay.note), delay.cell);
    WriteFxPageControlTail(b, delay.time);
    b.Add<LayoutCmdCursorMarginPreset>(kKnobFrameStyle);
}

void WriteFxDelayTimeBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SFxDelayTimeParams& delay)
{
    using namespace fx_page;
    const auto unit = static_cast<std::uint16_t>(delay.unit);
    const auto note = static_cast<std::uint16_t>(delay.note);
    b.Element(&CLCDPaneVBoxEditFxDelayTime::Create);
    CLCDPaneValueBox::WriteRecord(b, x, y, &CUICtrlPrmSelFxDelayUSec::Create);
    CUICtrlPrmSelFxDelayUSec::WriteRecord(b, prm::kUnitAlgo, unit, note, delay.cell);
    CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
    CLCDPaneVBoxEditFxWS::WriteIndex(b, static_cast<std::uint16_t>(delay.time));
    // The box also gets the unit, time and note indexes as its own delay fields, in addition to
    // its value index.
    CLCDPaneVBoxEditFxDelayTime::WriteDelayFields(b, unit, static_cast<std::uint16_t>(delay.time), note);
    WriteFxPageControlTail(b, delay.time);
}

namespace {

// The millisecond readout as the only child of the object just written.
void WriteFxDelayReadout(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int msec)
{
    // Opens a child list under the element written just before and closes it after the readout.
    b.Children();
    WriteFxDelayMSecReadout(b, x, y, msec);
    b.End();
}

} // namespace

void WriteFxDelayMSecReadout(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int msec)
{
    b.Element(&CLCDPaneEditFxDelayMSec::Create);
    CHMIPaneCtrlHolder::WriteRecord(b, x, y, &CUICtrlPrmSelFx::Create);
    CUICtrlPrmS::WriteRecord(b, prm::kUnitAlgo);
    // The readout binds only its millisecond index and gets no lock, unlike the other control
    // writers.
    WriteBindFxPrmIndex(b, static_cast<std::int16_t>(msec));
}

void WriteFxDelayTimeDialAndBox(
    CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, const SFxDelayTimeParams& delay)
{
    using S = std::int16_t;
    using namespace fx_page;
    // The dial comes before the box here, so in WriteFxDelayTimePair the readout becomes the box's
    // child.
    WriteFxDelayTimeDial(b, static_cast<S>(boxX + kKnobDialOffset), dialY, delay);
    WriteFxDelayTimeBox(b, boxX, static_cast<S>(dialY + kKnobBoxDrop), delay);
}

void WriteFxDelayTimePair(CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, const SFxDelayTimeParams& delay)
{
    WriteFxDelayTimeDialAndBox(b, boxX, dialY, delay);
    // In the box's title band, 31 rows above the dial as on the other delay
    // pages: lower, it would cover the dial's top or its caption.
    WriteFxDelayReadout(b, 14, static_cast<std::int16_t>(-fx_page::kKnobBoxDrop - 31), delay.msec);
}

void WriteFxDelayTimeBoxAndDial(CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY,
    const SFxDelayTimeParams& delay, std::int16_t readoutX)
{
    using S = std::int16_t;
    using namespace fx_page;
    // The box is written first and the dial last, so the readout opens under the dial, at readoutX
    // and 31 rows up. On DELAY x2, with the box at 74 and the dial row at 38, this puts the
    // readout 31 rows above the dial, at x 69.
    WriteFxDelayTimeBox(b, boxX, static_cast<S>(dialY + kKnobBoxDrop), delay);
    WriteFxDelayTimeDial(b, static_cast<S>(boxX + kKnobDialOffset), dialY, delay);
    WriteFxDelayReadout(b, readoutX, -31, delay.msec);
}
