// The X.MOD DELAY page: the modulation (wave, rate, depth, phase), the two
// delay times in the effect's unit with their millisecond readouts, feedback
// and cross feedback above; the damping filters, the wet position and the
// mix below.

#include "console/params/PrmNumbers.h"
#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

namespace {

using S = std::int16_t;

// The displayed values of the two delays, each shared by its box and its dial.
constinit std::int32_t g_xmodLeftCell = 0;
constinit std::int32_t g_xmodRightCell = 0;

// Parameters of the effect.
enum : int {
    kXmWave = 0,
    kXmRate = 1,
    kXmDepth = 2,
    kXmPhase = 3,
    kXmLeftMs = 4,
    kXmRightMs = 5,
    kXmFeedback = 6,
    kXmCrossFeedback = 7,
    kXmLoGain = 8,
    kXmLoFreq = 9,
    kXmHiGain = 10,
    kXmHiFreq = 11,
    kXmWetPosition = 12,
    kXmWet = 13,
    kXmDry = 14,
    kXmUnit = 15,
    kXmLeftTime = 16,
    kXmRightTime = 18,
    kXmLeftNote = 20,
    kXmRightNote = 21,
};

constexpr S kXmDialY = 38;
// The id of the PRE DAMP radio, which lets the right delay dial's down neighbour point at it.
constexpr std::int16_t kXmPreDampId = 1003;
constexpr std::uint8_t kXmDown = 1;

CHMIValueStepper* XmNormal() { return &UIValueSteppers().normal0; }
CHMIValueStepper* XmGain() { return &UIValueSteppers().gain; }

// A two-radio box at (341, 23). Both radios share one control record written through
// prm::kUnitAlgo, both are bound to kXmWetPosition, and both are locked by FxSourceLock. PRE DAMP
// writes 0 and POST DAMP writes 1.
void WriteXmWetPosition(CHMILayoutBuilder& b)
{
    const SHMICtrlRecord position{
        &CUICtrlPrmSelFx::Create, [](CHMILayoutBuilder& r) { CUICtrlPrmS::WriteRecord(r, prm::kUnitAlgo); }};
    b.Add<CLCDPaneSelBtnBox>(S{341}, S{23}, S{105}, S{65}, "WET POSITION").Children();
    b.Add<CLCDCrsRadioBlue>(S{5}, S{24}, position, "PRE DAMP", std::int8_t{0});
    WriteBindFxPrmIndex(b, kXmWetPosition);
    b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
    // Added straight after the PRE DAMP radio and its lock, so the id lands on that radio and not
    // on POST DAMP.
    b.Add<SetCtrlIdCmd>(kXmPreDampId);
    b.Add<CLCDCrsRadioBlue>(S{5}, S{44}, position, "POST DAMP", std::int8_t{1});
    WriteBindFxPrmIndex(b, kXmWetPosition);
    b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&FxSourceLock()));
    b.End();
}

} // namespace

// Returns the left cell for side 0 and the right cell for any other side. These are the cells
// given to WriteFxDelayTimePair, so the caller sees what the box and dial show.
std::int32_t& XModDelayValueCell(int side) noexcept { return side == 0 ? g_xmodLeftCell : g_xmodRightCell; }

// Builds the frames into m_xmodBoxes. WriteXModDelay uses that as its upper pane's script, so this
// must run before the layout is built.
void CFxEditPageFiles::WriteXModDelayDrawing()
{
    using namespace fx_page;
    CHMIDrawScriptBuilder d;
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    // Upper row.
    WriteFxDelayUnitColumn(d, 0, 0);
    // The wide MODULATION box spans wave, rate, depth and phase, and its title is centred at x
    // 193.
    WriteFxTitledBoxCentred(d, 64, 0, kWideBox, "MODULATION", 193);
    WriteFxTitledBox(d, 324, 0, kNarrowBox, "L", 9);
    WriteFxTitledBox(d, 394, 0, kNarrowBox, "R", 9);
    WriteFxTitledBoxCentred(d, 464, 0, kStandardBox, "FEEDBACK", 528);
    // Lower row.
    WriteFxTitledBox(d, 64, 94, kStandardBox, "LO FREQ DAMP", 15);
    WriteFxTitledBox(d, 194, 94, kStandardBox, "HI FREQ DAMP", 17);
    WriteFxTitledBox(d, 464, 94, kStandardBox, "MIX", 51);
    d.End();
    d.BuildInto(m_xmodBoxes);
}

// The panes nest as follows: the page background, the pane at (3, 3), the background pane at (7,
// 10) holding the title, then the upper pane drawn by m_xmodBoxes and the lower pane at y 116. The
// final Ends close them innermost first.
void CFxEditPageFiles::WriteXModDelay()
{
    WriteXModDelayDrawing();
    const CFxEditScreens* screens = CFxEditScreens::Get();
    CHMILayoutBuilder b;
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    b.Add<CHMIPane>(S{3}, S{3}).Children();
    b.Add<CLCDPaneBGC>(S{7}, S{10}, kLCDColorBackground).Children();
    WriteFxTitlePane(b, S{0}, S{0}, &DrawFxPageTitle, "CROSS MODULATION DELAY");

    b.Add<CHMIPaneScript>(S{23}, S{22}, m_xmodBoxes.Script()).Children();
    WriteFxDelayUnitBox(b, S{4}, S{59}, kXmUnit);
    WriteFxParamKnob(b, S{69}, kXmDialY, kXmWave, XmNormal());
    WriteFxParamKnob(b, S{129}, kXmDialY, kXmRate, XmNormal());
    WriteFxParamKnob(b, S{199}, kXmDialY, kXmDepth, XmNormal());
    WriteFxParamKnob(b, S{259}, kXmDialY, kXmPhase, XmNormal());
    // Each pair takes its time parameter, the shared unit 15, its note and millisecond parameters,
    // and the cell its box and dial share.
    WriteFxDelayTimePair(b, S{329}, kXmDialY, {kXmLeftTime, kXmUnit, kXmLeftNote, kXmLeftMs, &g_xmodLeftCell});
    WriteFxDelayTimePair(b, S{399}, kXmDialY, {kXmRightTime, kXmUnit, kXmRightNote, kXmRightMs, &g_xmodRightCell});
    // Down from the right dial (the cursor built last) goes to "PRE DAMP".
    b.Add<SetCursorNeighboursCmd>(kXmDown, kXmPreDampId);
    // Feedback is added after the neighbour command, so that command goes to the right delay dial
    // and not to this knob.
    WriteFxParamKnob(b, S{469}, kXmDialY, kXmFeedback, XmNormal());
    WriteFxParamKnob(b, S{529}, kXmDialY, kXmCrossFeedback, XmNormal());
    b.End();

    b.Add<CHMIPane>(S{23}, S{116}).Children();
    // The two damping gains use the gain stepper and their frequencies use the normal stepper.
    WriteFxParamKnob(b, S{69}, kXmDialY, kXmLoGain, XmGain());
    WriteFxParamKnob(b, S{129}, kXmDialY, kXmLoFreq, XmNormal());
    WriteFxParamKnob(b, S{199}, kXmDialY, kXmHiGain, XmGain());
    WriteFxParamKnob(b, S{259}, kXmDialY, kXmHiFreq, XmNormal());
    // The wet position box sits at x 341, between the HI FREQ DAMP knobs and the wet knob at 469.
    WriteXmWetPosition(b);
    WriteFxParamKnob(b, S{469}, kXmDialY, kXmWet, XmNormal());
    WriteFxParamKnob(b, S{529}, kXmDialY, kXmDry, XmNormal());
    b.End();

    b.End(); // the background pane
    b.End(); // the pane at (3, 3)
    b.End();
    b.BuildInto(m_xmod);
}
