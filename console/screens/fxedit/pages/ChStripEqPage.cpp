// The CH STRIP x2 EQ pages, one per side: the ON button, the attenuator and
// four bands (LO, LO-MID, HI-MID, HI), each a column of framed knobs reading
// TYPE, Q, FREQ and GAIN from top to bottom. Side B's page is side A's with
// every index 51 further on.

#include "console/screens/fxedit/pages/ChStripPages.h"

#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/screens/fxedit/FxValueBoxes.h"
#include "console/screens/fxedit/pages/ChStripPanes.h"
#include "console/screens/fxedit/pages/ChStripPagesParts.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

enum : int {
    kEqSwitch = 23,
    kEqAtt = 24,
    kEqFirstBand = 25, // TYPE, GAIN, FREQ, Q of band b at 25 + 4b ...
};
enum : int { kBandType = 0, kBandGain = 1, kBandFreq = 2, kBandQ = 3 };

constexpr S kFrameWidth = 120;
constexpr S kFrameHeight = 42;
constexpr std::int8_t kWholeFrameStyle = 4;
constexpr std::array<S, 4> kBandColumnX = {149, 268, 387, 506};
constexpr S kBandColumnY = 48;
constexpr S kBandRowStep = 41;

// A framed knob at (x, y): the frame, the wide box inside it on the right,
// the dial on the left whose focus frame covers the whole frame.
void WriteFramedKnob(CHMILayoutBuilder& b, S x, S y, int n, bool gain)
{
    b.Add<CLCDPaneFrameVBoxDSH>(x, y, kFrameWidth, kFrameHeight);
    WriteFxParamBox(b, static_cast<S>(x + 35), static_cast<S>(y + 6), n, &CLCDPaneVBoxEditFxWideWS::Create);
    WriteFxParamDial(b, static_cast<S>(x + 5), static_cast<S>(y + 6), n, ChStripStepper(gain), kWholeFrameStyle);
}

} // namespace

void CFxChStripPages::WriteEqPage(int side)
{
    using namespace fx_page;
    const int offset = side * fx_chstrip::kSideBOffset;
    if (side == 0) {
        CHMIDrawScriptBuilder d;
        WriteFxEqBlock(d, false);
        d.End();
        d.BuildInto(m_eqPanel);
    }
    CHMILayoutBuilder b;
    WriteChStripFrame(b);
    b.Add<CLCDPaneBGC>(S{9}, S{2}, kLCDColorBackground).Children();
    b.Add<CHMIPaneScript>(S{0}, S{0}, m_eqPanel.Script());
    WriteChStripOnButton(b, S{20}, S{10}, kEqSwitch + offset);
    WriteFramedKnob(b, S{20}, S{171}, kEqAtt + offset, true);
    for (std::size_t band = 0; band < kBandColumnX.size(); ++band) {
        const int first = kEqFirstBand + 4 * static_cast<int>(band) + offset;
        b.Add<CHMIPane>(kBandColumnX[band], kBandColumnY).Children();
        WriteFramedKnob(b, S{0}, S{0}, first + kBandType, false);
        WriteFramedKnob(b, S{0}, kBandRowStep, first + kBandQ, false);
        WriteFramedKnob(b, S{0}, static_cast<S>(2 * kBandRowStep), first + kBandFreq, false);
        WriteFramedKnob(b, S{0}, static_cast<S>(3 * kBandRowStep), first + kBandGain, true);
        b.End();
    }
    b.End(); // the side panel
    b.End(); // the pane at (3, 3)
    b.End();
    b.BuildInto(m_pages[static_cast<std::size_t>(side == 0 ? fx_chstrip::kEqPageA : fx_chstrip::kEqPageB)]);
}
