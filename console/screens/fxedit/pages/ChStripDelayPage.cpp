// The CH STRIP x2 delay page: per side the ON button, the delay time in the
// side's UNIT with its millisecond readout, feedback, the low and high
// damping, the wet position and the wet and dry mix. The moves between the
// ON buttons and the wet position cross the two sides as laid out here.

#include "console/screens/fxedit/pages/ChStripPages.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/fxedit/pages/ChStripPagesParts.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

namespace {

using S = std::int16_t;

// Side-A parameters; side B's are 51 further on, UNIT, TIME and NOTE 4.
enum : int {
    kDlSwitch = 41,
    kDlMsec = 42,
    kDlFeedback = 43,
    kDlLoGain = 44,
    kDlLoFreq = 45,
    kDlHiGain = 46,
    kDlHiFreq = 47,
    kDlPosition = 48,
    kDlWet = 49,
    kDlDry = 50,
    kDlUnit = 102,
    kDlTime = 103,
    kDlNote = 105,
};

constexpr S kDlDialY = 18;
constexpr S kChStripUnitWidth = 54;
constexpr S kChStripUnitHeight = 28;
constexpr std::int16_t kNearest = -1;

// The ids of one side's cursors that others name.
struct SDelayIds {
    std::int16_t on;
    std::int16_t hiFreq;
    std::int16_t preDamp;
    std::int16_t postDamp;
    std::int16_t wet;
    std::int16_t onUp;     // up from ON
    std::int16_t postDown; // down from POST DAMP
};
constexpr SDelayIds kIdsA{1042, 1043, 1044, 1045, 1046, kNearest, 1093};
constexpr SDelayIds kIdsB{1093, 1094, 1095, 1096, 1097, 1045, kNearest};

enum : std::uint8_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

// A knob whose dial carries an id.
void WriteIdKnob(CHMILayoutBuilder& b, S boxX, int n, std::int16_t id)
{
    using namespace fx_page;
    WriteFxParamDial(b, static_cast<S>(boxX + kKnobDialOffset), kDlDialY, n, ChStripStepper(false), kKnobFrameStyle);
    b.Add<SetCtrlIdCmd>(id);
    WriteFxParamBox(b, boxX, static_cast<S>(kDlDialY + kKnobBoxDrop), n);
}

void WriteWetPosition(CHMILayoutBuilder& b, int n, const SDelayIds& ids)
{
    b.Add<CLCDPaneSelBtnBox>(S{373}, S{3}, S{105}, S{65}, "WET POSITION");
    b.Add<SetSelBtnCaptionPos>(S{4}, S{5});
    b.Children();
    WriteFxRadio(b, S{5}, S{24}, "PRE DAMP", 0, n);
    b.Add<SetCtrlIdCmd>(ids.preDamp);
    b.Add<SetCursorNeighboursCmd>(kUp, ids.on);
    WriteFxRadio(b, S{5}, S{44}, "POST DAMP", 1, n);
    b.Add<SetCtrlIdCmd>(ids.postDamp);
    b.Add<SetCursorNeighboursCmd>(kDown, ids.postDown);
    b.Add<SetCursorNeighboursCmd>(kRight, ids.wet);
    b.End();
}

} // namespace

void CFxChStripPages::WriteDelayPage()
{
    using namespace fx_page;
    {
        CHMIDrawScriptBuilder d;
        WriteFxDelayBlock(d);
        d.End();
        d.BuildInto(m_delayPanel);
    }
    CHMILayoutBuilder b;
    WriteChStripFrame(b);
    for (int side = 0; side < 2; ++side) {
        const int o = side * fx_chstrip::kSideBOffset;
        const int t = side * fx_chstrip::kSideBTailOffset;
        const SDelayIds& ids = side == 0 ? kIdsA : kIdsB;
        b.Add<CLCDPaneBGC>(S{1}, static_cast<S>(side == 0 ? 3 : 117), kLCDColorBackground).Children();
        WriteFxTitlePane(b, S{0}, S{0}, &DrawFxHalfPageTitleLeft, side == 0 ? "DELAY A" : "DELAY B");
        b.Add<CHMIPaneScript>(S{0}, S{0}, m_delayPanel.Script());

        b.Add<CHMIPane>(S{0}, S{0}).Children();
        WriteChStripOnButton(b, S{480}, S{5}, kDlSwitch + o);
        b.Add<SetCtrlIdCmd>(ids.on);
        b.Add<SetCursorNeighboursCmd>(ids.onUp, ids.preDamp, ids.hiFreq, ids.wet);
        b.Add<CHMIPane>(S{83}, S{39}).Children();
        WriteFxParamKnob(b, S{48}, kDlDialY, kDlFeedback + o, ChStripStepper(false));
        WriteFxParamKnob(b, S{118}, kDlDialY, kDlLoGain + o, ChStripStepper(true));
        WriteFxParamKnob(b, S{178}, kDlDialY, kDlLoFreq + o, ChStripStepper(false));
        WriteFxParamKnob(b, S{248}, kDlDialY, kDlHiGain + o, ChStripStepper(true));
        WriteIdKnob(b, S{308}, kDlHiFreq + o, ids.hiFreq);
        WriteWetPosition(b, kDlPosition + o, ids);
        WriteIdKnob(b, S{485}, kDlWet + o, ids.wet);
        WriteFxParamKnob(b, S{545}, kDlDialY, kDlDry + o, ChStripStepper(false));
        b.End(); // the knob row
        b.End(); // the pane at (0, 0)

        WriteFxDelayUnitBox(b, S{6}, S{78}, kDlUnit + t);
        b.Add<SetPaneSizeCmd>(kChStripUnitWidth, kChStripUnitHeight); // two pixels lower than the other pages' unit boxes
        WriteFxDelayTimeDialAndBox(
            b, S{71}, S{57}, {kDlTime + t, kDlUnit + t, kDlNote + t, kDlMsec + o, &DelayValueCell(side)});
        WriteFxDelayMSecReadout(b, S{157}, S{26}, kDlMsec + o);
        b.End(); // the side panel
    }
    b.End(); // the pane at (3, 3)
    b.End();
    b.BuildInto(m_pages[fx_chstrip::kDelayPage]);
}
