/*
 * Provides the stepper for the KP-9 EQ frequency table and a graph of one group's EQ on the
 * selected unit. The stepper walks the frequency table; with fine stepping it moves raw values and
 * snaps them to round steps. The graph binds three listener bundles, for the low, mid and high
 * bands, to the unit's group parameters, and UpdateBands turns their values into curve parameters.
 * Binding is deferred: ReadProperties sets m_rebind, and the next DrawSelf rebinds. The cursor
 * subclass frames the graph and toggles a shared edit flag on ENTER. When the graph takes the
 * cursor, the subclass also moves the unit to the graph's group.
 */
#include "console/screens/kp9/ZKT09GroupEq.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CUIValueStepper.h"

CUIValueStepperZKT09EqFreq::CUIValueStepperZKT09EqFreq() noexcept
    : CUIValueStepperTable<short>(ZKT09EqFreqTable(), true, kp9_eq::kFirstIndex, kp9_eq::kLastIndex)
{
}

// Upward, the value snaps to the next multiple. For a raw value of 1234 at or above
// kCoarseThreshold, step +1 returns 100 - 34 = 66, which lands on 1300. Downward, a step that
// would cross a threshold stops on it. For a value of kCoarseThreshold + 50 with step -1, the
// result -50 lands exactly on the threshold.
std::int32_t CUIValueStepperZKT09EqFreq::FineAmount(std::int32_t value, std::int32_t step) noexcept
{
    using kp9_eq::kCoarseThreshold;
    using kp9_eq::kFineThreshold;
    if (step >= 0) {
        // Up: to the next multiple of the step size first.
        if (value >= kCoarseThreshold) return step * 100 - value % 100;
        if (value >= kFineThreshold) return step * 10 - value % 10;
        return step;
    }
    // Down: no snapping, but never past the threshold below in one go.
    if (value > kCoarseThreshold) {
        return value + step * 100 <= kCoarseThreshold - 1 ? kCoarseThreshold - value : step * 100;
    }
    if (value > kFineThreshold) {
        return value + step * 10 < kFineThreshold ? kFineThreshold - value : step * 10;
    }
    return step;
}

// The fine raw amount is used only when the stepper steps raw values with shift and the fine key
// is held; otherwise the step is passed unchanged.
void CUIValueStepperZKT09EqFreq::Step(CHMIControl& control, std::int32_t step, std::int32_t /*extra*/)
{
    const bool fine = StepsRawWithShift() && UIFineStepHeld();
    TableStep(control, fine ? FineAmount(control.GetRaw(), step) : step, fine);
}

// One stepper shared by every user, built on first call.
CUIValueStepperZKT09EqFreq& ZKT09EqFreqStepper() noexcept
{
    static CUIValueStepperZKT09EqFreq stepper;
    return stepper;
}

// ---- the group EQ graph ------------------------------------------------------------------------

namespace {

constexpr int kGroups = 16;

} // namespace

// The parameters hold gain in tenths and Q in hundredths, so a gain of 35 becomes 3.5 and a Q of
// 70 becomes 0.70. The method returns false when the band equals the curve's current one, so no
// redraw is requested for it.
bool CPrmListenersZKT09EQ::BuildBand(CEQBandCurve& curve)
{
    SEQBandPrm band;
    band.SetGain(CFix15::FromDouble(GetGain() / 10.0));
    band.SetFreq(CFix15::FromInt(GetFreq()));
    band.SetQ(CFix15::FromDouble(GetQ() / 100.0));
    if (band == curve.GetPrm()) return false;
    curve.SetPrm(band);
    return true;
}

// Only the gain is bound here. A group outside 0 to 15 leaves the listener unbound.
void CPrmListenersZKT09EQ::Bind(const CTargetZKT09& unit, int group)
{
    if (group >= 0 && group < kGroups) (void)m_gain.BindAddress(unit.MakeGroupPrmAddress(group, m_gainParameter, 0));
}

void CPrmListenersZKT09EQMid::Bind(const CTargetZKT09& unit, int group)
{
    CPrmListenersZKT09EQ::Bind(unit, group);
    if (group >= 0 && group < kGroups) (void)m_freq.BindAddress(unit.MakeGroupPrmAddress(group, kp9_eq::kMidFreq, 0));
}

void CPrmListenersZKT09EQMid::Unbind()
{
    CPrmListenersZKT09EQ::Unbind();
    m_freq.Unbind();
}

CEQFreqAxis& ZKT09GroupEqAxis() noexcept
{
    static CEQFreqAxis axis(CEQFreqAxis::kDefaultStartHz, CEQFreqAxis::kDefaultStartHz * CEQFreqAxis::kDefaultSpan);
    return axis;
}

// The group is read right after the rectangle, the same order in which WriteRecord writes them.
CLCDPaneEQGraphZKT09Grp::CLCDPaneEQGraphZKT09Grp(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraph(stream, parent, ZKT09GroupEqAxis(), kp9_eq::kRedrawTicks),
      CTargetZKT09Listener(GetTargetZKT09Server()), m_group(HMIReadS8(stream))
{
}

void CLCDPaneEQGraphZKT09Grp::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                          std::int16_t width, std::int16_t height, std::int8_t group)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.S8(group);
}

// New properties may name another group, so binding is redone at the next draw.
void CLCDPaneEQGraphZKT09Grp::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraph::ReadProperties(stream);
    m_rebind = true;
}

void CLCDPaneEQGraphZKT09Grp::DrawSelf(CHMIGraphPort& port)
{
    if (m_rebind) (void)UpdateBands();
    CLCDPaneEQGraph::DrawSelf(port);
}

// Unbinding first leaves no binding from an earlier group or unit. With no target server the bands
// stay unbound, but curves are still built from whatever the listeners hold. The three bands drive
// the LO, LO-MID and HI curves, and HPF and HI-MID stay flat.
bool CLCDPaneEQGraphZKT09Grp::UpdateBands()
{
    m_rebind = false;
    m_low.Unbind();
    m_mid.Unbind();
    m_high.Unbind();
    if (const CTargetZKT09Server* unit = GetTargetZKT09Server(); unit != nullptr) {
        m_low.Bind(*unit, m_group);
        m_mid.Bind(*unit, m_group);
        m_high.Bind(*unit, m_group);
    }
    SetCurveColor(kLCDColorEqCurve);
    Curve(kHpf).SetCalc(&GetEQGraphCalc(kEQCurveFlat));
    Curve(kLo).SetCalc(&GetEQGraphCalc(kEQCurveLSV1));
    Curve(kLoMid).SetCalc(&GetEQGraphCalc(kEQCurvePKG2));
    Curve(kHiMid).SetCalc(&GetEQGraphCalc(kEQCurveFlat));
    Curve(kHi).SetCalc(&GetEQGraphCalc(kEQCurveHSV1));
    // Every band is built, whatever the one before reported.
    const bool low = m_low.BuildBand(Curve(kLo));
    const bool mid = m_mid.BuildBand(Curve(kLoMid));
    const bool high = m_high.BuildBand(Curve(kHi));
    return low || mid || high;
}

// A redraw is requested only when at least one band's curve changed.
void CLCDPaneEQGraphZKT09Grp::RefreshBands()
{
    if (UpdateBands()) RequestRedraw();
}

// An edit flag shared by every cursor graph; it starts at 0.
char& ZKT09GroupMixEqEdit() noexcept
{
    static char edit = 0;
    return edit;
}

// The cursor frame runs one pixel outside the graph, so the pane grows by 2 and the image origin
// moves to (1,1).
CLCDCrsEQGraphZKT09Grp::CLCDCrsEQGraphZKT09Grp(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraphZKT09Grp(stream, parent), CLCDCursorFrame(this, nullptr)
{
    m_edit.BindVariable(&ZKT09GroupMixEqEdit());
    SetSize(static_cast<std::int16_t>(Width() + 2), static_cast<std::int16_t>(Height() + 2));
    SetImageOrigin({1, 1});
}

void CLCDCrsEQGraphZKT09Grp::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneEQGraphZKT09Grp::DrawSelf(port);
    (void)port.SetPenColor(kLCDColorLine);
    port.FrameRectXY(0, 0, Width(), Height());
}

// ENTER switches the flag between 0 and 1; any nonzero value counts as on.
void CLCDCrsEQGraphZKT09Grp::OnEnter() { (void)m_edit.Write(m_edit.Read() != 0 ? 0 : 1); }

// When the graph gains focus and a target exists, the unit's group becomes this graph's group. The
// base handler runs in every state.
void CLCDCrsEQGraphZKT09Grp::OnStateChanged()
{
    if (GetHighlightState() == kFocused) {
        if (CTargetZKT09Server* unit = GetTargetZKT09Server(); unit != nullptr) (void)unit->SetGroup(CLCDPaneEQGraphZKT09Grp::GetGroup());
    }
    CLCDCursorFrame::OnStateChanged();
}
