/*
 * Draws a parametric EQ response as a bitmap with a dotted grid and band markers, in a large, a
 * medium and a small size. The pane reads each band's parameters, recomputes a per-band curve only
 * when something changed, then sums the enabled curves column by column into an offscreen image
 * that DrawSelf copies to the port. A delayed draw lets a burst of changes render once. The large
 * and medium graphs also let a press pick the nearest band marker and drag it to set that band's
 * frequency and gain.
 */
#include "console/lcd/CLCDPanePEQGraph.h"

#include "console/hmi/CHMICtrlLock.h"
#include "console/lcd/CEQGraphCalc.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/EQGraphFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Indexed by the band type from the band parameters; CalcOfType sends any type outside 0..8 to the
// flat curve.
constexpr std::array<std::int32_t, 9> kCurveOfType = {
    kEQCurvePKG2, kEQCurveLSV1, kEQCurveHSV1, kEQCurveLPF1, kEQCurveHPF1,
    kEQCurveLPF2, kEQCurveHPF2, kEQCurveBPF2, kEQCurveBRF2,
};
constexpr std::array<int, 10> kLargeLinesHz = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
constexpr std::array<int, 8> kSmallLinesHz = {50, 100, 200, 500, 1000, 2000, 5000, 10000};
constexpr std::array<int, 3> kSmallLevelRows = {9, 19, 29};
constexpr std::array<std::uint8_t, 4> kMarkerColors = {
    kLCDColorEqBand1, kLCDColorEqBand2, kLCDColorEqBand3, kLCDColorEqBand4};
constexpr std::array<std::uint8_t, 7> kHollowMarker = {0x10, 0x38, 0x6C, 0xC6, 0x6C, 0x38, 0x10};
constexpr std::array<std::uint8_t, 7> kFilledMarker = {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10};
constexpr double kDragFreqScale = 22200.0;
constexpr std::int16_t kWideWidth = 617;

// Gives the curve calculator for a band type, so a bad type draws flat rather than reading past
// the table.
const CEQGraphCalc& CalcOfType(std::int32_t type)
{
    const bool known = type >= 0 && type < static_cast<std::int32_t>(kCurveOfType.size());
    return GetEQGraphCalc(known ? kCurveOfType[static_cast<std::size_t>(type)] : kEQCurveFlat);
}

// The shared axes: the large and medium graphs reach 22.2 kHz, the small one 20 kHz.
CEQFreqAxis& LargeAxis()
{
    // Function-local statics, so every graph of one size shares one axis; each constructor calls
    // SetCount with its width, which is the same for all graphs that share an axis.
    static CEQFreqAxis axis(18.4, 22200.0);
    return axis;
}
CEQFreqAxis& MediumAxis()
{
    static CEQFreqAxis axis(18.4, 22200.0);
    return axis;
}
CEQFreqAxis& SmallAxis()
{
    static CEQFreqAxis axis(20.0, 20000.0);
    return axis;
}

// Restores the solid fill so that later fills on the port are not dotted.
void DrawDottedRect(CHMIGraphPort& port, const SFillPattern& pattern, int l, int t, int r, int b)
{
    port.SetPattern(pattern);
    port.FillRectXY(l, t, r, b);
    port.SetPattern(kFillSolid);
}

} // namespace

std::span<const std::uint8_t, 7> PEQMarkerRows(int band) noexcept
{
    // Bands 0 to 3 get the hollow diamond and bands 4 and up the filled one; the marker colour
    // repeats every four bands.
    return band < 4 ? std::span<const std::uint8_t, 7>(kHollowMarker) : std::span<const std::uint8_t, 7>(kFilledMarker);
}

void DrawPEQMarker(CHMIGraphPort& port, int left, int top, int band)
{
    const auto rows = PEQMarkerRows(band);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Each byte is one row with its high bit at the left, so 0x10 sets only column 3, the
            // centre of the 7-pixel marker.
            if ((rows[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0) {
                port.FillRectXY(left + x, top + y, left + x + 1, top + y + 1);
            }
        }
    }
}

// ---- the delayed draw ----------------------------------------------------------------------

// ---- CLCDPanePEQGraph ----------------------------------------------------------------------

CLCDPanePEQGraph::CLCDPanePEQGraph(CDataStream& stream, CHMIPane* parent, std::int16_t width, std::int16_t height,
                                   CEQFreqAxis& axis)
    : CHMIPane(stream, parent),
      m_axis(axis),
      m_image(PackPoint16(width, height)),
      m_delay(this, kRedrawTicks)
{
    SetSize(width, height);
    m_axis.SetCount(width);
    for (CEQBandCurve& curve : m_curves) {
        curve.SetAxis(&m_axis);
        curve.SetCalc(&GetEQGraphCalc(kEQCurveFlat));
    }
    // Every band starts as changed, so the first draw renders the curve even if the bands are all
    // flat.
    m_changed.fill(true);
    HMIBuildContext().pane = this;
}

CLCDPanePEQGraph::~CLCDPanePEQGraph()
{
    // Stops the countdown, since the delayed draw holds a pointer to this pane.
    m_delay.Stop();
}

void CLCDPanePEQGraph::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPane::ReadProperties(stream);
    // The zero-dB row is the middle row: a height of 161 gives row 80, and 39 gives row 19.
    m_zeroRow = (Height() - 1) / 2;
    // Pixels per dB, so that plus or minus kRangeDb reaches the top and bottom rows.
    m_scale = m_zeroRow / kRangeDb;
}

int CLCDPanePEQGraph::ColumnOf(CFix15 hz) const
{
    return Width() - m_axis.StartIndex(hz);
}

int CLCDPanePEQGraph::RowOf(double db) const
{
    // Positive gain moves up: the rounded pixel offset is subtracted from the zero row.
    return m_zeroRow - static_cast<int>(std::lround(db * m_scale));
}

bool CLCDPanePEQGraph::UpdateBands()
{
    bool any = false;
    for (int band = 0; band < kBands; ++band) {
        const auto i = static_cast<std::size_t>(band);
        SPEQBandParams params;
        GetBandParams(band, params);
        m_records[i] = params;
        CEQBandCurve& curve = m_curves[i];
        SEQBandPrm prm;
        prm.SetFreq(params.freq);
        prm.SetGain(params.gain);
        prm.SetQ(params.q);
        bool changed = !(curve.GetPrm() == prm);
        curve.SetPrm(prm);
        const CEQGraphCalc* calc = &CalcOfType(params.type);
        changed = changed || curve.GetCalc() != calc;
        curve.SetCalc(calc);
        changed = changed || m_on[i] != params.on;
        m_on[i] = params.on;
        // Changed flags accumulate until RenderCurve clears them, so a change seen while a draw is
        // delayed is not lost.
        m_changed[i] = m_changed[i] || changed;
        any = any || changed;
    }
    return any;
}

void CLCDPanePEQGraph::UpdateCurves()
{
    if (UpdateBands()) {
        m_redrawNeeded = true;
        ArmDelayedDraw();
    }
}

void CLCDPanePEQGraph::ArmDelayedDraw()
{
    const CPeriodicalService* service = m_delay.GetService();
    if (service == nullptr || !service->IsRunning()) {
        // Without a running service nothing would count down, so the pane draws at once.
        Draw(); // nothing would count down
        return;
    }
    m_delay.Arm();
}

void CLCDPanePEQGraph::RenderCurve()
{
    std::vector<int> rows(static_cast<std::size_t>(Width()), m_zeroRow);
    for (int x = 0; x < Width(); ++x) {
        // Summed in 64 bits so that adding all the band values cannot overflow.
        std::int64_t sum = 0;
        for (int band = 0; band < kBands; ++band) {
            if (m_on[static_cast<std::size_t>(band)]) {
                sum += m_curves[static_cast<std::size_t>(band)].GetValue(x).Raw();
            }
        }
        // The raw fixed-point sum divided by 32768 gives the dB value that RowOf maps to a row.
        rows[static_cast<std::size_t>(x)] = RowOf(static_cast<double>(sum) / 32768.0);
    }
    eq_graph::FillResponse(m_image.Device1(), m_zeroRow, rows);
    m_changed.fill(false);
}

void CLCDPanePEQGraph::DrawSelf(CHMIGraphPort& port)
{
    if (m_updatePending) {
        m_updatePending = false;
        (void)UpdateBands();
    }
    // While the delay counts, the image copy is skipped and only the scale is drawn; the curve
    // appears when the countdown ends.
    if (!m_delay.IsCounting()) {
        if (std::any_of(m_changed.begin(), m_changed.end(), [](bool changed) { return changed; })) {
            RenderCurve();
        }
        m_redrawNeeded = false;
        port.SetColors(kBackColor, kBackColor);
        // Clears the area first, because the image copy draws the curve's pixels in the curve
        // colour.
        port.FillRectXY(m_blitOffset.x, m_blitOffset.y, m_blitOffset.x + Width(), m_blitOffset.y + Height());
        port.SetColors(kCurveColor, kBackColor);
        m_image.CopyRectTo(GetSizeRect(), port, m_blitOffset);
    }
    DrawScale(port);
}

// ---- the large and medium graphs ---------------------------------------------------------------

CLCDPanePEQGraphL::CLCDPanePEQGraphL(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePEQGraphL(stream, parent, 161, 8)
{
}

// Eight level divisions pick the large axis and any other count the medium one; both graphs are
// 617 wide.
CLCDPanePEQGraphL::CLCDPanePEQGraphL(CDataStream& stream, CHMIPane* parent, std::int16_t height, int levelDivisions)
    : CLCDPanePEQGraph(stream, parent, kWideWidth, height, levelDivisions == 8 ? LargeAxis() : MediumAxis()),
      CHMIMouseTracker(this),
      m_levelDivisions(levelDivisions)
{
}

CLCDPanePEQGraphM::CLCDPanePEQGraphM(CDataStream& stream, CHMIPane* parent) : CLCDPanePEQGraphL(stream, parent, 41, 4)
{
}

void CLCDPanePEQGraphL::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPanePEQGraph::ReadProperties(stream);
    for (std::size_t i = 0; i < m_freqLines.size(); ++i) {
        m_freqLines[i] = ColumnOf(CFix15::FromInt(kLargeLinesHz[i]));
    }
}

void CLCDPanePEQGraphL::PlaceMarkers()
{
    for (int band = 0; band < kBands; ++band) {
        const SPEQBandParams& params = Record(band);
        const int x = ColumnOf(params.freq);
        const int y = RowOf(params.gain.ToDouble());
        // A 7-by-7 rectangle centred on the band's point, with right and bottom exclusive (x-3 to
        // x+4).
        m_markers[static_cast<std::size_t>(band)] = {static_cast<std::int16_t>(x - 3), static_cast<std::int16_t>(y - 3),
                                                     static_cast<std::int16_t>(x + 4), static_cast<std::int16_t>(y + 4)};
    }
}

void CLCDPanePEQGraphL::DrawLevelLines(CHMIGraphPort& port)
{
    for (int k = 0; k <= m_levelDivisions; ++k) {
        // Spreads the lines evenly over the rows: height 161 with 8 divisions gives y = 0, 20, …,
        // 160, and height 41 with 4 gives 0, 10, 20, 30, 40.
        const int y = (Height() - 1) * k / m_levelDivisions;
        DrawDottedRect(port, kLCDFillEvenColumns, 0, y, Width(), y + 1);
    }
}

void CLCDPanePEQGraphL::DrawScale(CHMIGraphPort& port)
{
    port.SetColors(kGridColor, 255);
    DrawLevelLines(port);
    for (const int x : m_freqLines) {
        DrawDottedRect(port, kLCDFillEvenRows, x, 0, x + 1, Height());
    }
    // Markers are placed again on each draw, so they follow the records that UpdateBands read
    // last.
    PlaceMarkers();
    const SRect16 clip = port.ClipRect();
    const SRect16 pane = GetAbsRect();
    // Clips markers to the pane, so that a band at the edge does not draw outside the graph.
    port.SetClip(IntersectRect16Copy(clip, pane));
    // Drawn from the last band to the first, so lower bands end up on top where markers overlap.
    for (int band = kBands - 1; band >= 0; --band) {
        const SRect16& r = m_markers[static_cast<std::size_t>(band)];
        port.SetPenColor(kMarkerColors[static_cast<std::size_t>(band % 4)]);
        DrawPEQMarker(port, r.left, r.top, band);
    }
    port.SetClip(clip);
}

void CLCDPanePEQGraphL::OnTrackStarted()
{
    m_grabbed = -1;
    (void)UpdateBands();
    PlaceMarkers();
    const SPoint16 press = HMIMouseState().pressLocal;
    int nearest = -1;
    std::int64_t best = 0;
    for (int band = 0; band < kBands; ++band) {
        const SRect16& r = m_markers[static_cast<std::size_t>(band)];
        const std::int64_t dx = press.x - (r.left + 3);
        const std::int64_t dy = press.y - (r.top + 3);
        const std::int64_t d = dx * dx + dy * dy;
        // Uses squared distance to each marker centre; a tie goes to the lower band because the
        // test is strict.
        if (nearest < 0 || d < best) {
            nearest = band;
            best = d;
        }
    }
    const SRect16& r = m_markers[static_cast<std::size_t>(nearest)];
    // Grabs only when the press lies within kGrabMargin of the nearest marker; otherwise m_grabbed
    // stays -1 and dragging does nothing.
    if (press.x >= r.left - kGrabMargin && press.x < r.right + kGrabMargin && press.y >= r.top - kGrabMargin &&
        press.y < r.bottom + kGrabMargin) {
        m_grabbed = nearest;
        // Keeps the press's offset from the marker centre, so the marker does not jump to the
        // finger when dragging starts.
        m_grabOffset = {static_cast<std::int16_t>(press.x - (r.left + 3)), static_cast<std::int16_t>(press.y - (r.top + 3))};
    }
}

bool CLCDPanePEQGraphL::TrackTo(SPoint16 local)
{
    // With no grabbed band, or when the edit lock refuses, the move is consumed without changing
    // anything.
    if (m_grabbed < 0 || (GetEditLock() != nullptr && GetEditLock()->CheckAndReport())) {
        return true;
    }
    const int x = std::clamp(local.x - m_grabOffset.x, 0, Width() - 1);
    const int y = std::clamp(local.y - m_grabOffset.y, 0, Height() - 1);
    const double hz = std::trunc(GetAxis().GetRatio(x).ToDouble() * kDragFreqScale);
    // Inverts RowOf: a centre at the zero row gives 0 dB.
    const double db = (GetZeroRow() - y) / GetScale();
    SPEQBandParams params;
    GetBandParams(m_grabbed, params);
    params.gain = CFix15::FromDouble(std::clamp(db, -kRangeDb, kRangeDb));
    // Frequency comes from the axis ratio at the column times 22200, truncated, and is kept
    // between 20 Hz and 20 kHz; the band's other parameters are kept as they are.
    params.freq = CFix15::FromDouble(std::clamp(hz, 20.0, 20000.0));
    SetBandParams(m_grabbed, params);
    return true;
}

// ---- the small graph ---------------------------------------------------------------------

CLCDPanePEQGraphS::CLCDPanePEQGraphS(CDataStream& stream, CHMIPane* parent)
    : CLCDPanePEQGraph(stream, parent, 269, 39, SmallAxis())
{
}

void CLCDPanePEQGraphS::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPanePEQGraph::ReadProperties(stream);
    for (std::size_t i = 0; i < m_freqLines.size(); ++i) {
        m_freqLines[i] = ColumnOf(CFix15::FromInt(kSmallLinesHz[i]));
    }
}

void CLCDPanePEQGraphS::DrawScale(CHMIGraphPort& port)
{
    port.SetColors(kGridColor, 255);
    // Fixed rows for the 39-row graph; row 19 is its zero row.
    for (const int y : kSmallLevelRows) {
        DrawDottedRect(port, kLCDFillEvenColumns, 0, y, Width(), y + 1);
    }
    for (const int x : m_freqLines) {
        DrawDottedRect(port, kLCDFillEvenRows, x, 0, x + 1, Height() - 1);
    }
}
