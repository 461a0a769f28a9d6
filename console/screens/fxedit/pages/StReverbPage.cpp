// The stereo reverb's pages: REVERB with the reverb's shape over its
// damping, high cut and mix; EQ with the shelving four-band equaliser.

#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

constexpr int kStReverbType = 1;
constexpr int kStReverbEqSwitch = 15;
// The width of the mix box, passed to WriteFxReverbPanel as mixWidth.
constexpr S kGroupWideBox = 188;

constexpr std::array<SFxRowKnob, 7> kUpperRow = {{
    {5, 0, false}, {65, 1, false}, {135, 2, false}, {195, 3, false}, {265, 4, false}, {395, 5, false},
    {455, 6, false},
}};
// Eight knobs on parameters 7 to 14, with 7 and 9 on the gain stepper. No entry sets a stay side.
constexpr std::array<SFxRowKnob, 8> kLowerRow = {{
    {5, 7, true}, {65, 8, false}, {135, 9, true}, {195, 10, false}, {265, 11, false}, {335, 12, false},
    {395, 13, false}, {455, 14, false},
}};

} // namespace

// Points the given side of the most recently built cursor at an id no cursor has, so the focus
// stays put when moving that way. A negative side writes nothing.
void WriteFxStay(CHMILayoutBuilder& b, std::int8_t side)
{
    constexpr S kNoCursor = 1000;
    if (side >= 0) {
        b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(side), kNoCursor);
    }
}

// Opens a pane at (x, y) and adds one knob per entry at (knob.x, dialY). Each knob uses the gain
// stepper when gain is set and normal0 otherwise. Each knob's stay command follows it directly so
// that the command applies to that knob, and the pane is closed at the end.
void WriteFxKnobRow(CHMILayoutBuilder& b, std::int16_t x, std::int16_t y, std::span<const SFxRowKnob> knobs,
    std::int16_t dialY)
{
    b.Add<CHMIPane>(x, y).Children();
    for (const SFxRowKnob& knob : knobs) {
        CHMIValueStepper* stepper = &UIValueSteppers().normal0;
        if (knob.gain) {
            stepper = &UIValueSteppers().gain;
        }
        WriteFxParamKnob(b, knob.x, dialY, knob.param, stepper, knob.box);
        WriteFxStay(b, knob.stay);
    }
    b.End();
}

// The frame is drawn in the value-back colour. It has an 18-pixel bar from y 22 to 40 under the
// REVERB heading, a 2-pixel line from 112 to 114, and 2-pixel sides between them. Four boxes sit
// at y 116, at left, left + 130, left + 260 and left + 330, with their labels centred above. For
// example, with left 86, HI CUT is centred at 380.
void WriteFxReverbPanel(CHMIDrawScriptBuilder& d, const SFxReverbPanel& panel)
{
    using namespace fx_page;
    const S left = panel.left;
    const S right = panel.right;
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground);
    d.Erase({0, 0, 682, 210});
    d.TextFlags(341, 5, panel.title, kDrawTextCentred);
    d.Colors(kLCDColorText, kLCDColorValueBack);
    d.Erase({left, 22, right, 40});
    d.Erase({left, 112, right, 114});
    d.Erase({left, 40, static_cast<S>(left + 2), 112});
    d.Erase({static_cast<S>(right - 2), 40, right, 112});
    WriteFxBox(d, left, 116, kStandardBox);
    WriteFxBox(d, static_cast<S>(left + 130), 116, kStandardBox);
    WriteFxBox(d, static_cast<S>(left + 260), 116, kNarrowBox);
    WriteFxBox(d, static_cast<S>(left + 330), 116, panel.mixWidth);
    d.TextFlags(341, 26, "REVERB", kDrawTextCentred);
    d.TextFlags(static_cast<S>(left + 64), 120, "LO FREQ DAMP", kDrawTextCentred);
    d.TextFlags(static_cast<S>(left + 194), 120, "HI FREQ DAMP", kDrawTextCentred);
    d.TextFlags(static_cast<S>(left + 294), 120, "HI CUT", kDrawTextCentred);
    d.TextFlags(panel.mixCentre, 120, "MIX", kDrawTextCentred);
    d.End();
}

// The reverb is registered as second key 0 and the EQ, on switch 15, as key 1. Each panel is kept
// by the set before a layout refers to it.
void WriteStReverbPages(CFxPageSet& set)
{
    CHMIDrawScriptBuilder panel;
    WriteFxReverbPanel(panel, {"STEREO REVERB", 86, 604, kGroupWideBox, 509});
    CHMILayoutBuilder reverb;
    BeginFxPageSkeleton(reverb, S{7}, S{10}, set.Keep(panel));
    WriteFxKnobRow(reverb, S{86}, S{22}, kUpperRow);
    WriteFxKnobRow(reverb, S{86}, S{116}, kLowerRow);
    EndFxPageSkeleton(reverb);
    (void)set.Register(kStReverbType, 0, reverb);

    CHMIDrawScriptBuilder eqPanel;
    WriteFxShelfEqPanel(eqPanel);
    CHMILayoutBuilder eq;
    WriteFxShelfEqPage(eq, set.Keep(eqPanel), kStReverbEqSwitch);
    (void)set.Register(kStReverbType, 1, eq);
}
