/*
 * Turns live channel parameters into drawn dynamics curves. Each CDynPaneGraph binds one on/off
 * listener and one listener per curve value through a target server, and Update copies the cached
 * values into its parameter set. The set's Compute turns those values into a shape, and DrawCurve
 * passes that shape through the DynCurves point functions to DrawCurvePoints. DrawSelf hands the
 * pane size to the set before the base class draws. The file also draws the frames' dB labels,
 * binds the key-in filter graphs to the selected channel and colours the make-up gain box.
 */
#include "console/screens/dynamics/DynGraphs.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kGridLines = 7;
constexpr double kGridStep = 0.125;
constexpr SFillPattern kEveryOther = SFillPattern::FromWord(0xAAAAAAAAu);
constexpr SFillPattern kRuns = SFillPattern::FromWord(0x00FF00FFu);

// Entry i of each value list feeds set value i through Update, so the order must match the curve's
// values struct: threshold, ratio, knee, gain, AUTO GAIN for the compressor, and type first for
// the gate and limiter.
constexpr std::array<int, 5> kCompParams = {42, 43, 44, 47, 48};
constexpr std::array<int, 5> kGateParams = {17, 19, 25, 20, 26};
constexpr std::array<int, 6> kLmtParams = {62, 64, 43, 66, 47, 48};
// Order is on, type, frequency, Q, the order the key-in graph constructor binds them in.
constexpr std::array<int, 4> kCompFilter = {49, 50, 52, 53};
constexpr std::array<int, 4> kGateFilter = {34, 35, 37, 38};

constexpr int kScaleX = -8;
constexpr int kScaleTop = -2;
constexpr int kScalePitch = 20;
constexpr int kScaleBelow = 4;

int GridPos(int i, int size) { return static_cast<int>(i * kGridStep * (size + 1) + 0.5) - 1; }

SPrmOfstAddr Ref(CTargetChServer* server, int param)
{
    // With no valid server, the listener is bound to the no-address reference instead of a stale
    // channel.
    if (server == nullptr || !server->IsValid()) {
        return {prm::kNoAddress, nullptr};
    }
    return server->GetSectionPrmRef(param);
}

void BindTo(CPrmListener& listener, CTargetChServer* server, int param)
{
    const SPrmOfstAddr ref = Ref(server, param);
    // Rebinding happens only when the address changed; otherwise only the cached value is
    // refreshed, so calling this on every Update is cheap.
    if (listener.GetOfstAddr().base != ref.base || listener.GetOfstAddr().cell != ref.cell) {
        (void)listener.Bind(ref.base, ref.cell);
    } else {
        (void)listener.RefreshCache();
    }
}

const CHMITextFont* SmallFont()
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    // A null result leaves the port's current font in use for the labels.
    return objects != nullptr ? &objects->fonts.font5x9pl : nullptr;
}

} // namespace

void DrawCurvePoints(CHMIGraphPort& port, const CurvePoints& points)
{
    port.SetPenColor(1);
    // The loop starts at 1 because the first point only places the pen, so an empty or
    // single-point list draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        port.DrawLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    }
}

// ---- parameter sets ------------------------------------------------------------------------

void CChEditGraphPrmsComp::Compute()
{
    m_shape = ComputeCompCurve({GetPrm(0), GetPrm(1), GetPrm(2), GetPrm(3), GetPrm(4)});
}

void CChEditGraphPrmsComp::DrawCurve(CHMIGraphPort& port)
{
    DrawCurvePoints(port, CompCurvePoints(m_shape, GetWidth(), GetHeight()));
}

void CChEditGraphPrmsGate::Compute()
{
    m_shape = ComputeGateCurve({GetPrm(0), GetPrm(1), GetPrm(2), GetPrm(3), GetPrm(4)});
}

void CChEditGraphPrmsGate::DrawCurve(CHMIGraphPort& port)
{
    DrawCurvePoints(port, GateCurvePoints(m_shape, GetWidth(), GetHeight()));
}

void CChEditGraphPrmsLmt::Compute()
{
    m_shape = ComputeLmtCurve({GetPrm(0), GetPrm(1), GetPrm(2), GetPrm(3), GetPrm(4), GetPrm(5)});
}

void CChEditGraphPrmsLmt::DrawCurve(CHMIGraphPort& port)
{
    // The limiter's type value picks the drawing per call, so a type change needs no separate
    // shape.
    DrawCurvePoints(port, LmtCurvePoints(GetPrm(0), m_shape, GetWidth(), GetHeight()));
}

// ---- panes --------------------------------------------------------------------------------

CDynPaneGraph::CDynPaneGraph(CDataStream& stream, CHMIPane* parent, CDynGraphPrms& prms, CTargetChServer* server,
                             int switchParam, std::span<const int> valueParams)
    : CChEditPaneGraph(stream, parent, prms, server), m_dynPrms(prms), m_params(valueParams),
      m_switchParam(switchParam)
{
    // One listener per value parameter, so m_values and m_params always have the same length,
    // which Update relies on.
    for (std::size_t i = 0; i < valueParams.size(); ++i) {
        m_values.push_back(std::make_unique<CPrmListenerSub>(this));
    }
}

bool CDynPaneGraph::Update()
{
    CTargetChServer* server = GetServer();
    // The switch is bound and read before the values, so the colour follows the current channel.
    BindTo(*this, server, m_switchParam);
    const bool on = GetCache() != 0;
    // m_first forces a true result on the first call, so the initial colour is always drawn.
    const bool colourChanged = on != m_on || m_first;
    m_on = on;
    m_first = false;
    SetCurveColor(on ? kLCDColorDynamicsCurve : kLCDColorCurveOff);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        BindTo(*m_values[i], server, m_params[i]);
        // The listener's cache is written into slot i of the set, and the set's dirty state then
        // decides the result along with the colour.
        GetPrms().SetPrm(static_cast<int>(i), m_values[i]->GetCache());
    }
    return colourChanged || GetPrms().IsDirty();
}

void CDynPaneGraph::DrawSelf(CHMIGraphPort& port)
{
    // The area must be set before the base draw so a resized pane marks the set dirty and the
    // curve matches the new size.
    m_dynPrms.SetArea(Width(), Height());
    CChEditPaneGraph::DrawSelf(port);
}

void CDynPaneGraph::DrawDecoration(CHMIGraphPort& port)
{
    const int w = Width();
    const int h = Height();
    port.SetColors(kLCDColorGraphGrid, kLCDColorNone);
    // Rows and columns use different fill patterns, and the solid pattern is restored at the end
    // so later drawing is unaffected.
    port.SetPattern(kEveryOther);
    for (int i = 1; i <= kGridLines; ++i) {
        const int y = GridPos(i, h);
        port.FillRectXY(0, y, w, y + 1);
    }
    port.SetPattern(kRuns);
    for (int i = 1; i <= kGridLines; ++i) {
        const int x = GridPos(i, w);
        port.FillRectXY(x, 0, x + 1, h);
    }
    port.SetPattern(kFillSolid);
}

CChEditPaneGraphComp::CChEditPaneGraphComp(CDataStream& stream, CHMIPane* parent, CTargetChServer* server)
    : CDynPaneGraph(stream, parent, m_prms, server, prm::kCompOn, kCompParams)
{
    // The set is a member of this class: bound once it exists.
    (void)Update();
}

CChEditPaneGraphCompSelCh::CChEditPaneGraphCompSelCh(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneGraphComp(stream, parent, GetSelectedCh())
{
}

CChEditPaneGraphGate::CChEditPaneGraphGate(CDataStream& stream, CHMIPane* parent, CTargetChServer* server)
    : CDynPaneGraph(stream, parent, m_prms, server, prm::kGateOn, kGateParams)
{
    (void)Update();
}

CChEditPaneGraphGateSelCh::CChEditPaneGraphGateSelCh(CDataStream& stream, CHMIPane* parent)
    : CChEditPaneGraphGate(stream, parent, GetSelectedCh())
{
}

CChEditPaneGraphLmt::CChEditPaneGraphLmt(CDataStream& stream, CHMIPane* parent)
    : CDynPaneGraph(stream, parent, m_prms, GetSelectedCh(), prm::kLimiterOn, kLmtParams)
{
    (void)Update();
}

// ---- frames -----------------------------------------------------------------------------------

void DrawDynScaleLabels(CHMIGraphPort& port, const SRect16& frame, int step)
{
    SetLCDPaneTextStyle(port);
    if (const CHMITextFont* font = SmallFont(); font != nullptr) {
        port.SetFont(*font);
    }
    port.SetColors(kLCDColorDimText, kLCDColorNone);
    std::array<char, 8> text{};
    // Nine labels per axis, 20 pixels apart. With step 6 the left column reads 0 at the top down
    // to -48, and the bottom row reads -48 at the left up to 0; step 12 ends at -96.
    for (int i = 0; i <= 8; ++i) {
        std::snprintf(text.data(), text.size(), "%d", -i * step);
        port.MoveTo(frame.left + kScaleX, frame.top + kScaleTop + i * kScalePitch);
        port.DrawStringRight(text.data());
        std::snprintf(text.data(), text.size(), "%d", -(8 - i) * step);
        port.MoveTo(frame.left + i * kScalePitch, frame.bottom + kScaleBelow);
        port.DrawStringCentered(text.data());
    }
}

// ---- key-in filter graphs ------------------------------------------------------------------------

namespace {

CEQFreqAxis& KeyInAxis()
{
    // A single axis, created on first use and shared by every key-in graph.
    static CEQFreqAxis axis;
    return axis;
}

} // namespace

CDynPaneKeyInFltGraph::CDynPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent, std::span<const int, 4> params)
    : CLCDPaneKeyInFltGraph(stream, parent, KeyInAxis()), CTargetChListener(GetSelectedCh())
{
    CTargetChServer* server = GetSelectedCh();
    BindTo(OnListener(), server, params[0]);
    BindTo(TypeListener(), server, params[1]);
    BindTo(FreqListener(), server, params[2]);
    BindTo(QListener(), server, params[3]);
    m_scale.SetMargin(kOverhang);
}

bool CDynPaneKeyInFltGraph::DrawUnderlay(CHMIGraphPort& port)
{
    // The whole pane is filled with the back colour first, so the scale lines are drawn on a clean
    // background each time.
    port.SetColors(GetGraphBackColor(), GetGraphBackColor());
    port.SetPattern(kFillSolid);
    port.FillRectXY(0, 0, Width(), Height());
    // The width is set on every draw so the scale follows the pane's current size.
    m_scale.SetWidth(Width());
    m_scale.Draw(port, Width(), Height(), kLevelLines);
    return true;
}

CCompPaneKeyInFltGraph::CCompPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent)
    : CDynPaneKeyInFltGraph(stream, parent, kCompFilter)
{
}

CGatePaneKeyInFltGraph::CGatePaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent)
    : CDynPaneKeyInFltGraph(stream, parent, kGateFilter)
{
}

// ---- the make-up gain box --------------------------------------------------------------------------

CChDetailPaneVBoxCompGain::CChDetailPaneVBoxCompGain(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneValueBoxDSH(stream, parent), CPrmListener(static_cast<CHMIPane*>(this)),
      CTargetChListener(GetSelectedCh())
{
    BindTo(*this, GetSelectedCh(), prm::kCompAutoGain);
}

void CChDetailPaneVBoxCompGain::SetValueColors(CHMIGraphPort& port)
{
    CLCDPaneValueBoxDSH::SetValueColors(port);
    (void)RefreshCache();
    CHMIControl* control = GetControl();
    // kWarnAbove is in 0.1 dB, so a raw gain of 61 or more warns and exactly +6.0 dB does not.
    // Without a control, only the base colours apply.
    if (GetCache() != 0 && control != nullptr && control->GetRaw() > kWarnAbove) {
        port.SetPenColor(kLCDColorWarningText);
    }
}
