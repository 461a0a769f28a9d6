#pragma once

// The pieces every effect page is made of, written once: the W x 92 boxes
// with their titles, the delay block and its unit column, the EQ block, the
// code-drawn page titles, and the stream writers of a parameter's knob (dial
// over value box) and of a delay time's pair (wide-step dial over the
// delay-time box with its millisecond readout).

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDPaneVImg.h"

#include <cstdint>
#include <string>

class CHMIValueStepper;

namespace fx_page {
using S = std::int16_t;


// The boxes: an 18-pixel title band, 2-pixel sides and bottom.
inline constexpr S kBoxHeight = 92;
inline constexpr S kBoxBand = 18;
inline constexpr S kBoxEdge = 2;
inline constexpr S kStandardBox = 128;
inline constexpr S kNarrowBox = 68;
inline constexpr S kWideBox = 258;

// A knob: the dial 14 pixels right of its value box, the box 30 pixels lower.
inline constexpr S kKnobDialOffset = 14;
inline constexpr S kKnobBoxDrop = 30;
inline constexpr std::int8_t kKnobFrameStyle = 0;
inline constexpr S kUnitBoxWidth = 54;
inline constexpr S kUnitBoxHeight = 30;

// The title areas the code-drawn titles erase.
inline constexpr SRect16 kPageTitleArea{0, 0, 682, 210};
inline constexpr S kPageTitleCentre = 341;
inline constexpr SRect16 kHalfTitleArea{0, 0, 693, 111};
inline constexpr S kHalfTitleCentre = 346;
inline constexpr S kHalfTitleLeft = 283;
inline constexpr S kTitleY = 5;
inline constexpr S kTapTitleCentre = 92;
inline constexpr S kTapTitleY = 4;
} // namespace fx_page

// ---- drawings (draw-script writers; the current colours paint) ------------------------------

// A W x 92 box at (x, y), painted in the current background colour.
void WriteFxBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width);
// The box with its title at (x + titleX, y + titleY).
void WriteFxTitledBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width, const char* title,
    std::int16_t titleX, std::int16_t titleY = 4);
// The box with its title centred on the absolute x centreX.
void WriteFxTitledBoxCentred(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y, std::int16_t width,
    const char* title, std::int16_t centreX);
// The unit column of a delay block at (x, y): "DELAY" over "UNIT".
void WriteFxDelayUnitColumn(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y);
// The delay block (pen 34 on 63): the unit column, the untitled DELAY box,
// the damping boxes and MIX.
void WriteFxDelayBlock(CHMIDrawScriptBuilder& d);
// The standard box titled "FEEDBACK" at (x, y).
void WriteFxFeedbackBox(CHMIDrawScriptBuilder& d, std::int16_t x, std::int16_t y);
// The EQ block (pen 34 on 67): its title and the four band titles, the
// outer bands as shelves when asked.
void WriteFxEqBlock(CHMIDrawScriptBuilder& d, bool shelving);

// ---- code-drawn titles (functions of CHMIPaneGen panes) ---------------------------------------

// The argument names the title text (a reference index).
void DrawFxPageTitle(CHMIPane& pane, CHMIGraphPort& port, std::int32_t title);
void DrawFxHalfPageTitle(CHMIPane& pane, CHMIGraphPort& port, std::int32_t title);
void DrawFxHalfPageTitleLeft(CHMIPane& pane, CHMIGraphPort& port, std::int32_t title);
// "DELAY" and the tap number (argument + 1), centred on the tap's box.
void DrawFxTapTitle(CHMIPane& pane, CHMIGraphPort& port, std::int32_t tap);
[[nodiscard]] std::string FxTapTitleText(std::int32_t tap);
// The text a title pane's argument names; null when it names none.
[[nodiscard]] const char* FxTitleText(std::int32_t title);
// A code-drawn title pane at (x, y) with its drawing and text.
void WriteFxTitlePane(
    CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, CHMIPaneGen::DrawFn draw, const char* title);

// ---- stream writers --------------------------------------------------------------------------

// What every control of a page ends with: bound to parameter n of the
// selected unit, guarded by the unit's edit lock.
void WriteFxPageControlTail(CHMILayoutBuilder& b, int n);
// The two halves of a knob, each at its own place: the dial on parameter n
// stepping with the stepper, and the box showing n (a parameter box unless
// another kind with the same record is named).
void WriteFxParamDial(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, CHMIValueStepper* stepper,
    std::int8_t frameStyle);
void WriteFxParamBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int n, HMIElementFn box = nullptr);

// A parameter's knob: the dial at (boxX + 14, dialY), its value box at
// (boxX, dialY + 30), both on parameter n of the selected unit with the
// unit's edit lock; the dial steps with the stepper. The box is a parameter
// box, or another kind with the same record (the wide and attack-time boxes).
void WriteFxParamKnob(CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, int n, CHMIValueStepper* stepper,
    HMIElementFn box = nullptr);

// The same knob written box first, so that the commands after it (an id, a
// neighbour) reach the dial, its value box at (boxX, dialY + 30).
void WriteFxParamBoxAndDial(
    CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, int n, CHMIValueStepper* stepper);

// A blue radio button at (x, y) writing value to parameter n of the selected
// unit, with the unit's edit lock.
void WriteFxRadio(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const char* label, int value, int n);

// The control record of a parameter of the edited unit.
[[nodiscard]] SHMICtrlRecord FxParamControlRecord();

// The focusable box of the UNIT parameter at (x, y), 54 wide.
void WriteFxDelayUnitBox(
    CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int unit, std::int16_t height = fx_page::kUnitBoxHeight);

// One delay time: which parameters it shows, and the value cell its box and
// dial share.
struct SFxDelayTimeParams {
    int time; // the 32-bit microseconds
    int unit; // the UNIT parameter
    int note; // the NOTE parameter
    int msec; // the time in milliseconds (the readout)
    std::int32_t* cell;
};
// A delay time's dial and box as the pair places them, without the readout.
void WriteFxDelayTimeDialAndBox(
    CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, const SFxDelayTimeParams& delay);
// The millisecond readout of parameter msec at (x, y) of the current parent.
void WriteFxDelayMSecReadout(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, int msec);
// A delay time's pair: the wide-step dial at (boxX + 14, dialY) and the
// delay-time box at (boxX, dialY + 30) with the millisecond readout inside at (14, -61),
// in the box's title band, clear of the dial and its caption.
void WriteFxDelayTimePair(CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY, const SFxDelayTimeParams& delay);
// The pair written box first, the readout a child of the dial at
// (readoutX, -31), above and beside it in the title band of its box.
void WriteFxDelayTimeBoxAndDial(CHMILayoutBuilder& b, std::int16_t boxX, std::int16_t dialY,
    const SFxDelayTimeParams& delay, std::int16_t readoutX);
// The pieces of a pair: the wide-step dial and the delay-time box.
void WriteFxDelayTimeDial(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SFxDelayTimeParams& delay);
void WriteFxDelayTimeBox(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, const SFxDelayTimeParams& delay);
