// The M.TAP DELAY pages: the twelve taps, six to a page, each with its time,
// level and pan; then the feedback delay with its damping and the mix. Every
// page shows the one delay unit at its left, and every time follows it.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

#include <array>

namespace {

using S = std::int16_t;

// Six taps per page gives two tap pages (0 and 1). The feedback delay goes on page 2.
constexpr int kMTapTaps = 12;
constexpr int kMTapTapsPerPage = 6;
// The displayed times of the twelve taps and of the feedback delay.
constinit std::array<std::int32_t, kMTapTaps + 1> g_mtapCells{};

// Parameters of the effect (k: the tap, 0 to 11).
constexpr int MTapLevel(int k) { return 12 + k; }
constexpr int MTapPan(int k) { return 24 + k; }
// Each time takes two parameter numbers, so tap 11's time is 67 and the notes start at 69. Tap
// 11's note is 80.
constexpr int MTapTime(int k) { return 45 + 2 * k; }
constexpr int MTapNote(int k) { return 69 + k; }
enum : int {
    kMtFeedbackMs = 36,
    kMtFeedbackLevel = 37,
    kMtLoGain = 38,
    kMtLoFreq = 39,
    kMtHiGain = 40,
    kMtHiFreq = 41,
    kMtWet = 42,
    kMtDry = 43,
    kMtUnit = 44,
    kMtFeedbackTime = 81,
    kMtFeedbackNote = 83,
};

// The unit box here is 28 high, 2 less than the shared default.
constexpr S kMtUnitHeight = 28;
constexpr S kMtDialY = 38;
// Tap boxes start 190 apart, leaving a 2-pixel gap between 188-wide boxes.
constexpr S kMtTapBoxWidth = 188;

CHMIValueStepper* Normal() { return &UIValueSteppers().normal0; }
CHMIValueStepper* Gain() { return &UIValueSteppers().gain; }

// Tap k's readout shows parameter k and shares cell k. Writing box first sends any later commands
// to each dial.
void WriteMTapTap(CHMILayoutBuilder& b, S x, S y, int k, const SHMIDrawScript* box)
{
    constexpr S kTapReadoutX = 130;
    b.Add<CHMIPaneScript>(x, y, box).Children();
    b.Add<CHMIPaneGen>(S{0}, S{0}, &DrawFxTapTitle, static_cast<std::int32_t>(k));
    WriteFxDelayTimeBoxAndDial(b, S{4}, kMtDialY,
        {MTapTime(k), kMtUnit, MTapNote(k), k, &g_mtapCells[static_cast<std::size_t>(k)]}, kTapReadoutX);
    WriteFxParamBoxAndDial(b, S{64}, kMtDialY, MTapLevel(k), Normal());
    WriteFxParamBoxAndDial(b, S{124}, kMtDialY, MTapPan(k), Normal());
    b.End();
}

// The page's frame, panel and title; the caller closes the panel.
void WriteMTapPageStart(CHMILayoutBuilder& b)
{
    // Matches BeginFxPageSkeleton at (7, 10) with no panel drawing, but adds the title pane and
    // leaves the colour pane open for the caller.
    const CFxEditScreens* screens = CFxEditScreens::Get();
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    b.Add<CHMIPane>(S{3}, S{3}).Children();
    b.Add<CLCDPaneBGC>(S{7}, S{10}, kLCDColorBackground).Children();
    WriteFxTitlePane(b, S{0}, S{0}, &DrawFxPageTitle, "MULTI TAP DELAY");
}

void WriteMTapPageEnd(CHMILayoutBuilder& b)
{
    b.End(); // the panel
    b.End(); // the pane at (3, 3)
    b.End();
}

} // namespace

// Indexes 0 to 11 are taps and 12 is the feedback delay. Any other index makes at() throw inside a
// noexcept function, which ends the program.
std::int32_t& MTapDelayValueCell(int delay) noexcept { return g_mtapCells.at(static_cast<std::size_t>(delay)); }

// Built once into members and shared by all three pages, whose streams point at these scripts.
// This must therefore run before the page writers.
void CFxEditPageFiles::WriteMTapDrawings()
{
    using namespace fx_page;
    CHMIDrawScriptBuilder unit;
    unit.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    WriteFxDelayUnitColumn(unit, 0, 0);
    unit.End();
    unit.BuildInto(m_mtapUnitTile);

    CHMIDrawScriptBuilder tap;
    tap.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    WriteFxBox(tap, 0, 0, kMtTapBoxWidth);
    tap.End();
    tap.BuildInto(m_mtapTapBox);

    // After the unit column, the boxes start 130 apart: 128 wide plus a 2-pixel gap.
    CHMIDrawScriptBuilder row;
    row.LCDTextStyle().Colors(kLCDColorText, kLCDColorValueBack);
    WriteFxDelayUnitColumn(row, 0, 0);
    WriteFxFeedbackBox(row, 64, 0);
    WriteFxTitledBox(row, 194, 0, kStandardBox, "LO FREQ DAMP", 15);
    WriteFxTitledBox(row, 324, 0, kStandardBox, "HI FREQ DAMP", 17);
    WriteFxTitledBox(row, 454, 0, kStandardBox, "MIX", 51);
    row.End();
    row.BuildInto(m_mtapFeedbackRow);
}

void CFxEditPageFiles::WriteMTapTaps(int page)
{
    static constexpr std::array<std::array<S, 2>, kMTapTapsPerPage> kPlaces = {
        {{70, 22}, {260, 22}, {450, 22}, {70, 116}, {260, 116}, {450, 116}}};
    CHMILayoutBuilder b;
    WriteMTapPageStart(b);
    // The unit box at (10, 81) lies inside the unit tile drawn at (6, 22).
    b.Add<CHMIPaneScript>(S{6}, S{22}, m_mtapUnitTile.Script());
    WriteFxDelayUnitBox(b, S{10}, S{81}, kMtUnit, kMtUnitHeight);
    for (int i = 0; i < kMTapTapsPerPage; ++i) {
        const auto& place = kPlaces[static_cast<std::size_t>(i)];
        // The tap index is page * 6 + i. For example, page 1 with i 3 gives tap 9 at (70, 116).
        WriteMTapTap(b, place[0], place[1], page * kMTapTapsPerPage + i, m_mtapTapBox.Script());
    }
    WriteMTapPageEnd(b);
    b.BuildInto(m_mtap[static_cast<std::size_t>(page)]);
}

void CFxEditPageFiles::WriteMTapFeedback()
{
    CHMILayoutBuilder b;
    WriteMTapPageStart(b);
    // The row pane opens children, so the controls below are placed relative to (53, 58). The End
    // after them closes it.
    b.Add<CHMIPaneScript>(S{53}, S{58}, m_mtapFeedbackRow.Script()).Children();
    WriteFxDelayUnitBox(b, S{4}, S{59}, kMtUnit, kMtUnitHeight);
    constexpr S kFeedbackReadoutX = 74;
    WriteFxDelayTimeBoxAndDial(b, S{68}, kMtDialY,
        {kMtFeedbackTime, kMtUnit, kMtFeedbackNote, kMtFeedbackMs, &g_mtapCells[kMTapTaps]}, kFeedbackReadoutX);
    WriteFxParamBoxAndDial(b, S{128}, kMtDialY, kMtFeedbackLevel, Normal());
    WriteFxParamBoxAndDial(b, S{198}, kMtDialY, kMtLoGain, Gain());
    WriteFxParamBoxAndDial(b, S{258}, kMtDialY, kMtLoFreq, Normal());
    WriteFxParamBoxAndDial(b, S{328}, kMtDialY, kMtHiGain, Gain());
    WriteFxParamBoxAndDial(b, S{388}, kMtDialY, kMtHiFreq, Normal());
    WriteFxParamBoxAndDial(b, S{458}, kMtDialY, kMtWet, Normal());
    WriteFxParamBoxAndDial(b, S{518}, kMtDialY, kMtDry, Normal());
    b.End();
    WriteMTapPageEnd(b);
    b.BuildInto(m_mtap[2]);
}

// The drawings come first because the page writers use their scripts.
void CFxEditPageFiles::WriteMTapDelay()
{
    WriteMTapDrawings();
    WriteMTapTaps(0);
    WriteMTapTaps(1);
    WriteMTapFeedback();
}
