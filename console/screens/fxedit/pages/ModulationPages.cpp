// The stereo chorus, flanger and phaser pages: a titled panel, one row of
// knobs, the "DIR" and "EFF" switches at the right, and on the phaser the
// MODE box with its four and eight stages.

#include "console/screens/fxedit/pages/FxPageSet.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/pages/FxPageParts.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include <span>

namespace {

using S = std::int16_t;

// The page type under which WriteModulationPage registers the chorus page.
constexpr int kChorusType = 7;
constexpr int kFlangerType = 8;
constexpr int kPhaserType = 9;
constexpr int kPhaserMode = 7;

// Knob x offsets inside the row pane. Each knob's index in the array is the parameter it edits,
// because WriteModulationPage passes n as the parameter. So the chorus row edits parameters 0 to 4
// and the flanger and phaser rows edit 0 to 6.
constexpr S kChorusKnobs[] = {-14, 46, 106, 166, 226};
constexpr S kLfoKnobs[] = {-14, 46, 106, 172, 238, 298, 358};

// One page's layout. The title, lfoX and panelBottom shape the drawn panel. panelX and panelY
// place the skeleton, row places the knob pane, dir is the top of the switch column, and dirParam
// is the first switch parameter. With edgesStay set, stay commands go on the first knob's left and
// on each switch's right.
struct SModulationPage {
    int type;
    const char* title;
    S panelX;
    S panelY;
    S panelBottom;
    SPoint16 row;
    std::span<const S> knobs;
    SPoint16 dir;
    int dirParam;
    S lfoX; // 0: no "LFO" caption
    bool edgesStay;
};

// Clears the panel from y 0 down to panelBottom across 682 pixels and centres the title at x 341.
// The dim LFO caption is drawn only when lfoX is nonzero, so the chorus gets none.
void WriteModulationPanel(CHMIDrawScriptBuilder& d, const SModulationPage& page)
{
    using namespace fx_page;
    d.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground);
    d.Erase({0, 0, 682, page.panelBottom});
    d.TextFlags(341, 5, page.title, kDrawTextCentred);
    if (page.lfoX != 0) {
        d.Pen(kLCDColorDimText);
        d.TextFlags(page.lfoX, 41, "LFO", kDrawTextCentred);
    }
    d.End();
}

// Used on the phaser page only. It is a 79 by 65 box at (504, 53) bound to kPhaserMode, with
// 4STAGE writing 0 and 8STAGE writing 1.
void WriteModeBox(CHMILayoutBuilder& b)
{
    constexpr SFxRadio kStages[] = {{5, 24, "4STAGE", 0}, {5, 44, "8STAGE", 1}};
    WriteFxRadioBox(b, {504, 53, 504 + 79, 53 + 65}, "MODE", kPhaserMode, kStages);
}

// The panel is given to set.Keep before the skeleton is opened with it. The knob pane is closed
// before the mode box and switches are added, so those sit beside the row inside the skeleton
// rather than inside the row pane.
void WriteModulationPage(CFxPageSet& set, const SModulationPage& page)
{
    CHMIDrawScriptBuilder panel;
    WriteModulationPanel(panel, page);
    CHMILayoutBuilder b;
    BeginFxPageSkeleton(b, page.panelX, page.panelY, set.Keep(panel));
    b.Add<CHMIPane>(page.row.x, page.row.y).Children();
    for (std::size_t n = 0; n < page.knobs.size(); ++n) {
        WriteFxParamKnob(b, page.knobs[n], S{0}, static_cast<int>(n), &UIValueSteppers().normal0);
        // Only the first knob gets a left stay. Moving left from the leftmost knob therefore
        // points at an id no cursor has.
        if (n == 0 && page.edgesStay) {
            WriteFxStay(b, kFxStayLeft);
        }
    }
    b.End();
    if (page.type == kPhaserType) {
        WriteModeBox(b);
    }
    const char* labels[] = {"DIR", "EFF"};
    for (int k = 0; k < 2; ++k) {
        // The two switches stack 30 pixels apart. DIR is at dir.y on dirParam and EFF is at dir.y
        // + 30 on dirParam + 1. For example, the flanger's switches are at (544, 58) on 7 and
        // (544, 88) on 8.
        WriteFxSwitchButton(b, page.dir.x, static_cast<S>(page.dir.y + 30 * k), labels[k], page.dirParam + k);
        if (page.edgesStay) {
            WriteFxStay(b, kFxStayRight);
        }
    }
    EndFxPageSkeleton(b);
    (void)set.Register(page.type, 0, b);
}

} // namespace

void WriteModulationPages(CFxPageSet& set)
{
    // The chorus panel ends at y 107 and its row sits at (176, 48). The two LFO pages extend to
    // 127 so there is room for the LFO caption at y 41 above their rows.
    const SModulationPage pages[] = {
        {kChorusType, "STEREO CHORUS", 7, 62, 107, {176, 48}, kChorusKnobs, {478, 38}, 5, 0, true},
        {kFlangerType, "STEREO FLANGER", 7, 52, 127, {110, 68}, kLfoKnobs, {544, 58}, 7, 311, false},
        {kPhaserType, "STEREO PHASER", 7, 52, 127, {70, 69}, kLfoKnobs, {603, 58}, 8, 271, false},
    };
    for (const SModulationPage& page : pages) {
        WriteModulationPage(set, page);
    }
}
