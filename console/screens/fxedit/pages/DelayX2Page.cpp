// The DELAY x2 page: two delays, A above B, each with its unit, its time and
// feedback, the low and high damping, the wet position and the mix. Side B
// is written out with its own parameters and ids, so that the A/B link folds
// it onto side A through the addresses alone.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/fxedit/FxEditScreens.h"
#include "console/screens/fxedit/pages/FxPageParts.h"

namespace {

using S = std::int16_t;

// The displayed time of each side, shared by its box and its dial.
constinit std::int32_t g_delayX2CellA = 0;
constinit std::int32_t g_delayX2CellB = 0;

// One side's parameters and cursor ids.
struct SDelayX2Side {
    const char* title;
    int msec, feedback, loGain, loFreq, hiGain, hiFreq, position, wet, dry, unit, time, note;
    S hiFreqId, preDampId, postDampId, wetId;
    std::int32_t* cell;
};

constexpr std::uint8_t kRight = 3;
constexpr S kRowDialY = 18;

const SDelayX2Side& DelayX2Side(int side)
{
    static const SDelayX2Side kSides[2] = {
        {"DELAY A", 0, 1, 2, 3, 4, 5, 6, 7, 8, 18, 19, 21, 1001, 1002, 1003, 1004, &g_delayX2CellA},
        {"DELAY B", 9, 10, 11, 12, 13, 14, 15, 16, 17, 22, 23, 25, 1010, 1011, 1012, 1013, &g_delayX2CellB},
    };
    return kSides[side == 0 ? 0 : 1];
}

CHMIValueStepper* Normal() { return &UIValueSteppers().normal0; }
CHMIValueStepper* Gain() { return &UIValueSteppers().gain; }

void WriteDelayX2KnobRow(CHMILayoutBuilder& b, const SDelayX2Side& s)
{
    b.Add<CHMIPane>(S{83}, S{39}).Children();
    WriteFxParamBoxAndDial(b, S{48}, kRowDialY, s.feedback, Normal());
    WriteFxParamBoxAndDial(b, S{118}, kRowDialY, s.loGain, Gain());
    WriteFxParamBoxAndDial(b, S{178}, kRowDialY, s.loFreq, Normal());
    WriteFxParamBoxAndDial(b, S{248}, kRowDialY, s.hiGain, Gain());
    WriteFxParamBoxAndDial(b, S{308}, kRowDialY, s.hiFreq, Normal());
    b.Add<SetCtrlIdCmd>(s.hiFreqId);
    b.Add<CLCDPaneSelBtnBox>(S{373}, S{3}, S{105}, S{65}, "WET POSITION").Children();
    WriteFxRadio(b, S{5}, S{24}, "PRE DAMP", 0, s.position);
    b.Add<SetCtrlIdCmd>(s.preDampId);
    WriteFxRadio(b, S{5}, S{44}, "POST DAMP", 1, s.position);
    b.Add<SetCtrlIdCmd>(s.postDampId);
    b.Add<SetCursorNeighboursCmd>(kRight, s.wetId);
    b.End();
    WriteFxParamBoxAndDial(b, S{485}, kRowDialY, s.wet, Normal());
    b.Add<SetCtrlIdCmd>(s.wetId);
    WriteFxParamBoxAndDial(b, S{545}, kRowDialY, s.dry, Normal());
    b.End();
}

void WriteDelayX2TimeGroup(CHMILayoutBuilder& b, const SDelayX2Side& s)
{
    constexpr S kUnitHeight = 28;
    constexpr S kReadoutX = 69;
    b.Add<CHMIPane>(S{0}, S{19}).Children();
    WriteFxDelayUnitBox(b, S{9}, S{59}, s.unit, kUnitHeight);
    WriteFxDelayTimeBoxAndDial(b, S{74}, S{38}, {s.time, s.unit, s.note, s.msec, s.cell}, kReadoutX);
    b.End();
}

void WriteDelayX2Side(CHMILayoutBuilder& b, S y, const SDelayX2Side& s, const SHMIDrawScript* panel)
{
    b.Add<CLCDPaneBGC>(S{1}, y, kLCDColorBackground).Children();
    WriteFxTitlePane(b, S{0}, S{0}, &DrawFxHalfPageTitleLeft, s.title);
    b.Add<CHMIPaneScript>(S{0}, S{0}, panel);
    WriteDelayX2KnobRow(b, s);
    WriteDelayX2TimeGroup(b, s);
    b.End();
}

} // namespace

std::int32_t& DelayX2ValueCell(int side) noexcept { return *DelayX2Side(side).cell; }

void CFxEditPageFiles::WriteDelayX2()
{
    CHMIDrawScriptBuilder d;
    WriteFxDelayBlock(d);
    d.End();
    d.BuildInto(m_delayPanel);

    const CFxEditScreens* screens = CFxEditScreens::Get();
    CHMILayoutBuilder b;
    b.Add<CHMIPaneScript>(S{0}, S{0}, screens != nullptr ? screens->GetPageBackground() : nullptr);
    b.Add<CHMIPane>(S{3}, S{3}).Children();
    WriteDelayX2Side(b, S{3}, DelayX2Side(0), m_delayPanel.Script());
    WriteDelayX2Side(b, S{117}, DelayX2Side(1), m_delayPanel.Script());
    b.End();
    b.End();
    b.BuildInto(m_delayX2);
}
