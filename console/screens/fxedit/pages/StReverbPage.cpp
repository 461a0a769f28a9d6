// The stereo reverb's pages: REVERB with the reverb's shape over its
// damping, high cut and mix; EQ with the shelving four-band equaliser.

#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

constexpr int kStReverbType = 1;
constexpr int kStReverbEqSwitch = 15;
constexpr S kRowDialY = 38;
constexpr S kGroupWideBox = 188;

struct SKnobRow {
    S x;
    int param;
    bool gain;
};

constexpr std::array<SKnobRow, 7> kUpperRow = {{
    {5, 0, false}, {65, 1, false}, {135, 2, false}, {195, 3, false}, {265, 4, false}, {395, 5, false},
    {455, 6, false},
}};
constexpr std::array<SKnobRow, 8> kLowerRow = {{
    {5, 7, true}, {65, 8, false}, {135, 9, true}, {195, 10, false}, {265, 11, false}, {335, 12, false},
    {395, 13, false}, {455, 14, false},
}};

template <std::size_t N>
void WriteKnobRow(CHMILayoutBuilder& b, S x, S y, const std::array<SKnobRow, N>& row)
{
    b.Add<CHMIPane>(x, y).Children();
    for (const SKnobRow& knob : row) {
        CHMIValueStepper* stepper = &UIValueSteppers().normal0;
        if (knob.gain) {
            stepper = &UIValueSteppers().gain;
        }
        WriteFxParamKnob(b, knob.x, kRowDialY, knob.param, stepper);
    }
    b.End();
}

void WriteStReverbPanel(CHMIDrawScriptBuilder& d)
{
    using namespace fx_page;
    d.LCDTextStyle().Colors(kTextPen, kPanelBack);
    d.Erase({0, 0, 682, 210});
    d.TextFlags(341, 5, "STEREO REVERB", kDrawTextCentred);
    d.Colors(kTextPen, kBoxBack);
    d.Erase({86, 22, 604, 40});
    d.Erase({86, 112, 604, 114});
    d.Erase({86, 40, 88, 112});
    d.Erase({602, 40, 604, 112});
    WriteFxBox(d, 86, 116, kStandardBox);
    WriteFxBox(d, 216, 116, kStandardBox);
    WriteFxBox(d, 346, 116, kNarrowBox);
    WriteFxBox(d, 416, 116, kGroupWideBox);
    d.TextFlags(341, 26, "REVERB", kDrawTextCentred);
    d.TextFlags(150, 120, "LO FREQ DAMP", kDrawTextCentred);
    d.TextFlags(280, 120, "HI FREQ DAMP", kDrawTextCentred);
    d.TextFlags(380, 120, "HI CUT", kDrawTextCentred);
    d.TextFlags(509, 120, "MIX", kDrawTextCentred);
    d.End();
}

} // namespace

void WriteStReverbPages(CFxPageSet& set)
{
    CHMIDrawScriptBuilder panel;
    WriteStReverbPanel(panel);
    CHMILayoutBuilder reverb;
    BeginFxPageSkeleton(reverb, S{7}, S{10}, set.Keep(panel));
    WriteKnobRow(reverb, S{86}, S{22}, kUpperRow);
    WriteKnobRow(reverb, S{86}, S{116}, kLowerRow);
    EndFxPageSkeleton(reverb);
    (void)set.Register(kStReverbType, 0, reverb);

    CHMIDrawScriptBuilder eqPanel;
    WriteFxShelfEqPanel(eqPanel);
    CHMILayoutBuilder eq;
    WriteFxShelfEqPage(eq, set.Keep(eqPanel), kStReverbEqSwitch);
    (void)set.Register(kStReverbType, 1, eq);
}
