// The REVERB+GATE pages: REVERB with the reverb over its damping, high cut
// and mix; EQ with the shelving equaliser; GATE with the gate switch, the
// GATE/DUCKING choice and the threshold, range, attack, release and hold.

#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

constexpr int kReverbGateType = 2;
constexpr int kEqSwitch = 13;
constexpr int kGateSwitch = 31;
constexpr int kGateMode = 32;

// Each entry gives the x, the parameter and the gain-stepper flag, then optionally a stay side and
// a value box maker. Only the last upper knob stays on its right.
constexpr std::array<SFxRowKnob, 6> kReverbRow = {{
    {66, 0, false}, {136, 1, false}, {196, 2, false}, {265, 3, false}, {335, 4, false},
    {395, 5, false, kFxStayRight},
}};
// Parameters 6 and 8 use the gain stepper; the others use the normal stepper.
constexpr std::array<SFxRowKnob, 7> kLowerRow = {{
    {5, 6, true}, {65, 7, false}, {135, 8, true}, {195, 9, false}, {265, 10, false}, {335, 11, false},
    {395, 12, false},
}};

void WriteReverbPage(CFxPageSet& set)
{
    CHMIDrawScriptBuilder panel;
    // This is the stereo reverb's panel, narrowed to run from 112 to 570, with a standard-width
    // mix box whose MIX label is centred at 506.
    WriteFxReverbPanel(panel, {"REVERB", 112, 570, fx_page::kStandardBox, 506});
    CHMILayoutBuilder b;
    BeginFxPageSkeleton(b, S{7}, S{10}, set.Keep(panel));
    WriteFxKnobRow(b, S{112}, S{22}, kReverbRow);
    WriteFxKnobRow(b, S{112}, S{116}, kLowerRow);
    EndFxPageSkeleton(b);
    (void)set.Register(kReverbGateType, 0, b);
}

void WriteGatePage(CFxPageSet& set)
{
    using namespace fx_page;
    CHMIDrawScriptBuilder panel;
    panel.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground);
    panel.Erase({0, 0, 682, 99});
    panel.TextFlags(341, 5, "GATE", kDrawTextCentred);
    panel.End();

    // Parameter 35 gets the attack time value box. Its -1 stay side makes WriteFxStay write
    // nothing for that knob.
    const std::array<SFxRowKnob, 5> gateRow = {{
        {-14, 33, false}, {46, 34, false}, {126, 35, false, -1, &CLCDPaneVBoxEditFxAtkTime::Create},
        {186, 36, false}, {246, 37, false, kFxStayRight},
    }};
    constexpr SFxRadio kModes[] = {{5, 5, "GATE", 0}, {5, 25, "DUCKING", 1}};
    CHMILayoutBuilder b;
    BeginFxPageSkeleton(b, S{7}, S{64}, set.Keep(panel));
    WriteFxSwitchButton(b, S{10}, S{9}, "ON", kGateSwitch);
    WriteFxRadioBox(b, {73, 26, 73 + 95, 26 + 46}, nullptr, kGateMode, kModes);
    // An explicit dialY of 0 puts this row's dials at the top of the pane at y 42.
    WriteFxKnobRow(b, S{226}, S{42}, gateRow, S{0});
    EndFxPageSkeleton(b);
    (void)set.Register(kReverbGateType, 2, b);
}

} // namespace

// All three pages are registered under type 2 with second keys 0, 1 and 2: the reverb, the shelf
// EQ on switch 13, and the gate.
void WriteReverbGatePages(CFxPageSet& set)
{
    WriteReverbPage(set);
    CHMIDrawScriptBuilder eqPanel;
    WriteFxShelfEqPanel(eqPanel);
    CHMILayoutBuilder eq;
    WriteFxShelfEqPage(eq, set.Keep(eqPanel), kEqSwitch);
    (void)set.Register(kReverbGateType, 1, eq);
    WriteGatePage(set);
}
