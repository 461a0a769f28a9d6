// The LONG DELAY page: the time unit, the left, right and feedback times
// (each a knob over its box, with its time in milliseconds above) and the
// feedback level; the damping filters and the mix below. The cursor stays
// put at the page's outer edges.

#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

constexpr int kLongDelayType = 4;
constexpr S kDialY = 38;
constexpr S kUnitBoxHeight = 28;

enum : int {
    kLevel = 3,
    kUnit = 10,
};

// The displayed time of each tap, shared by its box and its knob.
constinit std::array<std::int32_t, 3> g_cells{};

struct STap {
    S boxX;
    S readoutX;
    SFxDelayTimeParams params;
};

const std::array<STap, 3>& Taps()
{
    static const std::array<STap, 3> taps = {{
        {121, 14, {11, kUnit, 15, 0, &g_cells[0]}},
        {191, 14, {13, kUnit, 16, 1, &g_cells[1]}},
        {261, 74, {17, kUnit, 19, 2, &g_cells[2]}},
    }};
    return taps;
}

constexpr std::array<SFxRowKnob, 6> kLowerRow = {{
    {1, 4, true, kFxStayLeft}, {61, 5, false}, {131, 6, true}, {191, 7, false}, {261, 8, false},
    {321, 9, false, kFxStayRight},
}};

void WriteUpperRow(CHMILayoutBuilder& b)
{
    b.Add<CHMIPane>(S{153}, S{22}).Children();
    WriteFxDelayUnitBox(b, S{0}, S{59}, kUnit, kUnitBoxHeight);
    WriteFxStay(b, kFxStayLeft);
    for (const STap& tap : Taps()) {
        WriteFxDelayTimeBox(b, tap.boxX, static_cast<S>(kDialY + fx_page::kKnobBoxDrop), tap.params);
        WriteFxDelayTimeDial(b, static_cast<S>(tap.boxX + fx_page::kKnobDialOffset), kDialY, tap.params);
        b.Children();
        WriteFxDelayMSecReadout(b, tap.readoutX, S{-31}, tap.params.msec);
        b.End();
    }
    WriteFxParamKnob(b, S{321}, kDialY, kLevel, &UIValueSteppers().normal0);
    WriteFxStay(b, kFxStayRight);
    b.End();
}

void WriteLongDelayPanel(CHMIDrawScriptBuilder& d)
{
    using namespace fx_page;
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    // The upper row at (149, 22).
    WriteFxDelayUnitColumn(d, 149, 22);
    WriteFxTitledBox(d, 269, 22, kNarrowBox, "L", 9);
    WriteFxTitledBox(d, 339, 22, kNarrowBox, "R", 9);
    WriteFxFeedbackBox(d, 409, 22);
    // The lower row at (149, 116).
    WriteFxTitledBox(d, 149, 116, kStandardBox, "LO FREQ DAMP", 15);
    WriteFxTitledBox(d, 279, 116, kStandardBox, "HI FREQ DAMP", 17);
    WriteFxTitledBox(d, 409, 116, kStandardBox, "MIX", 51);
    d.End();
}

} // namespace

std::int32_t& LongDelayValueCell(int tap) noexcept { return g_cells.at(static_cast<std::size_t>(tap)); }

void WriteLongDelayPage(CFxPageSet& set)
{
    CHMIDrawScriptBuilder panel;
    WriteLongDelayPanel(panel);
    const SHMIDrawScript* drawing = set.Keep(panel);
    CHMILayoutBuilder b;
    BeginFxPageSkeleton(b, S{7}, S{10}, nullptr);
    WriteFxTitlePane(b, S{0}, S{0}, &DrawFxPageTitle, "LONG DELAY");
    b.Add<CHMIPaneScript>(S{0}, S{0}, drawing);
    WriteUpperRow(b);
    WriteFxKnobRow(b, S{153}, S{116}, kLowerRow);
    EndFxPageSkeleton(b);
    (void)set.Register(kLongDelayType, 0, b);
}
