/*
 * Draws the EQUALIZER popup's two response graphs and drags the 4-band graph's handles. Each graph
 * uses its own axis, a function-local static, and adds an overlay of dotted level rows and dashed
 * frequency columns. ReadProperties fills the column table once the size is known; Update and
 * OnPress refresh the handle rectangles from the bound gain and frequency. In a drag,
 * OnTrackStarted picks the band, TrackTo turns the pointer into gain and frequency and writes
 * them, and OnTrackEnded releases the band; the lock is checked on every write.
 */
#include "console/screens/eq/EqPopupGraphs.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouse.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPanePEQGraph.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Frequencies of the 8-band columns; entry 0 is 0 and is skipped, since log(0) cannot be taken.
constexpr std::array<std::uint16_t, 11> kGrid8Hz = {0, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
// Handle colours for bands 0-3.
constexpr std::array<std::uint8_t, 4> kHandleColors = {
    kLCDColorEqBand1, kLCDColorEqBand2, kLCDColorEqBand3, kLCDColorEqBand4};
constexpr SFillPattern kDotted = SFillPattern::FromWord(0x55555555u);
constexpr SFillPattern kDashed = SFillPattern::FromWord(0xFF00FF00u);
constexpr int kGridOverhang = 3;
// Level span from the centre to either edge: 20 dB over half the height.
constexpr int kRangeDb = 20;
// Starting distance larger than any on-screen distance, so the first band always becomes the
// nearest.
constexpr int kFarAway = 99999;

// Dotted rows across the graph, 3 pixels beyond each side.
void HorizontalGridLine(CHMIGraphPort& port, int width, int y)
{
    // Starts 3 pixels left of the graph and ends 3 past its right edge.
    port.FillRectXY(-kGridOverhang, y, width + kGridOverhang, y + 1);
}

void VerticalGridLine(CHMIGraphPort& port, int height, int x) { port.FillRectXY(x, 0, x + 1, height); }

// The row of a level in tenths of a dB: above the half height for boosts,
// below it for cuts, half the height per 20 dB.
int LevelRow(std::int32_t tenths, int half)
{
    // Example with half = 60: +10.0 dB (100 tenths) gives 60 - floor(30.5) = 30, and -10.0 dB
    // gives 60 + 1 + 30 = 91, so cuts start one row below the centre.
    const double db = tenths / 10.0;
    if (db >= 0.0) {
        return half - static_cast<int>(std::floor(db * half / kRangeDb + 0.5));
    }
    return half + 1 + static_cast<int>(std::floor(-db * half / kRangeDb + 0.5));
}

} // namespace

std::span<const std::uint16_t, 11> EqPopup8GridFreqs() noexcept { return kGrid8Hz; }

CEQFreqAxis& EqPopup4BandAxis() noexcept
{
    // One axis shared by every 4-band graph, created on first call.
    static CEQFreqAxis axis;
    return axis;
}

CEQFreqAxis& EqPopup8BandAxis() noexcept
{
    static CEQFreqAxis axis;
    return axis;
}

// ---- the 4-band graph ---------------------------------------------------------------------------

CChEditPaneEQGraph::CChEditPaneEQGraph(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraphSelCh(stream, parent, EqPopup4BandAxis()), CHMIMouseTracker(this)
{
}

void CChEditPaneEQGraph::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
}

int CChEditPaneEQGraph::ColumnOf(std::int32_t hz) const
{
    // The column is the graph width minus the axis index for that frequency.
    return Width() - GetAxis().StartIndex(CFix15::FromInt(hz));
}

void CChEditPaneEQGraph::ReadProperties(CHMIPaneStream& stream)
{
    // Width and Height are read after the base has read its properties, so the grid columns and
    // half height use the final size.
    CLCDPaneEQGraphSelCh::ReadProperties(stream);
    for (std::size_t i = 0; i < kGridHz.size(); ++i) {
        m_gridX[i] = ColumnOf(kGridHz[i]);
    }
    m_half = Height() / 2;
    // Sets the same groups as the EQ controls, so drags obey the same lock as the dials.
    m_lock.SetGroups(eq_popup::kChannelGroup, eq_popup::kBusGroup);
}

bool CChEditPaneEQGraph::Update()
{
    const bool changed = CLCDPaneEQGraphSelCh::Update();
    // Handles are recomputed after every update so they follow changes made elsewhere; the base's
    // changed flag is returned unchanged.
    PlaceHandles();
    return changed;
}

SRect16 CChEditPaneEQGraph::GetHandleRect(std::int32_t hz, std::int32_t gainTenths) const
{
    const int x = ColumnOf(hz);
    const int y = LevelRow(gainTenths, m_half);
    // A 7 x 7 box from x - 3 to x + 4; its centre, (left + right) / 2, is x.
    return {static_cast<std::int16_t>(x - 3), static_cast<std::int16_t>(y - 3), static_cast<std::int16_t>(x + 4),
            static_cast<std::int16_t>(y + 4)};
}

void CChEditPaneEQGraph::PlaceHandles()
{
    for (int band = 0; band < kBands; ++band) {
        CPrmListenersEQwQ& bundle = Band(band);
        m_handles[static_cast<std::size_t>(band)] =
            GetHandleRect(BoundValue(bundle.Freq()), BoundValue(bundle.Gain()));
    }
}

void CChEditPaneEQGraph::DrawOverlay(CHMIGraphPort& port)
{
    const int w = Width();
    const int h = Height();
    port.SetColors(kLCDColorGraphGrid, kLCDColorNone);
    port.SetPattern(kDotted);
    // With a height of 121 the step is 15, so the nine rows fall at 0, 15, ..., 120.
    const int step = h / 8;
    for (int k = 0; k <= 8; ++k) {
        HorizontalGridLine(port, w, k * step);
    }
    port.SetPattern(kDashed);
    VerticalGridLine(port, h, 0);
    for (const int x : m_gridX) {
        VerticalGridLine(port, h, x);
    }
    VerticalGridLine(port, h, w - 1);
    port.SetPattern(kFillSolid);

    const SRect16 clip = port.ClipRect();
    // Markers are clipped to the graph's own rectangle, so a handle at an edge is cut off; the
    // rows' 3-pixel overhang is drawn before this and still shows. The caller's clip is restored
    // afterwards.
    port.SetClip(IntersectRect16Copy(clip, GetAbsRect()));
    // Drawn from the last band down, so band 0 ends up on top where handles overlap.
    for (int band = kBands - 1; band >= 0; --band) {
        const SRect16& r = m_handles[static_cast<std::size_t>(band)];
        port.SetPenColor(kHandleColors[static_cast<std::size_t>(band)]);
        DrawPEQMarker(port, r.left, r.top, 0);
    }
    port.SetClip(clip);
}

void CChEditPaneEQGraph::OnTrackStarted() { OnPress(HMIMouseState().pressLocal); }

void CChEditPaneEQGraph::OnPress(SPoint16 point)
{
    m_dragBand = -1;
    // Handles are refreshed first so the press is tested against current values.
    PlaceHandles();
    int best = kFarAway;
    int nearest = -1;
    for (int band = 0; band < kBands; ++band) {
        const SRect16& r = m_handles[static_cast<std::size_t>(band)];
        // Manhattan distance to each handle's centre; with strict <, the lower band wins a tie.
        const int distance = std::abs((r.left + r.right) / 2 - point.x) + std::abs((r.top + r.bottom) / 2 - point.y);
        if (distance < best) {
            best = distance;
            nearest = band;
        }
    }
    if (nearest < 0) {
        return;
    }
    const SRect16& r = m_handles[static_cast<std::size_t>(nearest)];
    const int m = eq_popup::kGrabMargin;
    const SRect16 grab{static_cast<std::int16_t>(r.left - m), static_cast<std::int16_t>(r.top - m),
                       static_cast<std::int16_t>(r.right + m), static_cast<std::int16_t>(r.bottom + m)};
    // The press must fall within 10 pixels of the nearest handle's box, or nothing is dragged.
    if (PtInRect16(grab, point)) {
        m_dragBand = nearest;
        // Keeps the pointer's offset from the handle's centre, so the handle does not jump to the
        // pointer when the drag begins.
        m_dragOffset = {static_cast<std::int16_t>((r.left + r.right) / 2 - point.x),
                        static_cast<std::int16_t>((r.top + r.bottom) / 2 - point.y)};
    }
}

bool CChEditPaneEQGraph::OnDrag(SPoint16 point)
{
    // No write without a dragged band, before the half height is known (avoids dividing by zero),
    // or while the lock reports.
    if (m_dragBand < 0 || m_half <= 0 || m_lock.CheckAndReport()) {
        return false;
    }
    const int x = std::clamp(point.x + m_dragOffset.x, 0, static_cast<int>(Width()));
    const int y = std::clamp(point.y + m_dragOffset.y, 0, Height() - 1);
    // Column w is the axis's last ratio, just above 20 kHz: the write clamps it.
    const auto ratio = static_cast<double>(GetAxis().GetRatio(x).Raw());
    // The raw ratio is scaled by 20000 and shifted right 15 bits; a raw ratio of 16384 gives 10000
    // Hz.
    const auto hz = static_cast<std::int32_t>(static_cast<std::int64_t>(ratio * eq_popup::kTopFreq) >> 15);
    // Example with half = 60: y = 30 gives (30 * 20 / 60) * 10 = 100 tenths, +10.0 dB; y = 119
    // gives -198, -19.8 dB.
    const auto gain = static_cast<std::int32_t>(std::trunc(static_cast<double>(m_half - y) * kRangeDb / m_half * 10.0));
    const CTargetCh* selected = GetSelectedChTarget();
    if (selected == nullptr || !selected->IsValid()) {
        return false;
    }
    CPrmRW& store = GetCurrentPrmRW();
    (void)store.SetClamped(selected->PrmAddress(prm::kEqBandGain, m_dragBand), gain);
    (void)store.SetClamped(selected->PrmAddress(prm::kEqBandFreq, m_dragBand), hz);
    return true;
}

// ---- the 8-band graph ---------------------------------------------------------------------------

CChEditPaneEQGraph8::CChEditPaneEQGraph8(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneEQGraph8SelCh(stream, parent, EqPopup8BandAxis())
{
    // The base draws the handles itself; this only turns them on.
    SetShowMarkers(true);
}

void CChEditPaneEQGraph8::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                      std::int16_t width, std::int16_t height)
{
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
}

void CChEditPaneEQGraph8::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraph8SelCh::ReadProperties(stream);
    // The axis runs from 20 Hz to 20 kHz, a factor of 1000, so a column is ln(f / 20) / ln(1000)
    // of the width.
    const double decades = std::log(1000.0);
    const int width = Width();
    for (std::size_t i = 1; i < kGrid8Hz.size(); ++i) {
        // With width 451, 200 Hz gives 451 / 3 = 150 and 20 kHz gives 451.
        m_gridX[i] = static_cast<int>(std::log(kGrid8Hz[i] / 20.0) / decades * width);
    }
    // Moves the 20 kHz column from the width back to the last pixel inside the graph.
    m_gridX.back() -= 1;
}

void CChEditPaneEQGraph8::DrawOverlay(CHMIGraphPort& port)
{
    const int w = Width();
    const int h = Height();
    port.SetColors(kLCDColorGraphGrid, kLCDColorNone);
    port.SetPattern(kDotted);
    // Rows at k * h / 8 for k = 0-7; with h = 161 they fall at 0, 20, ..., 140.
    for (int k = 0; k < 8; ++k) {
        HorizontalGridLine(port, w, k * h / 8);
    }
    // The bottom row uses h - 1, not h, so it stays inside the graph.
    HorizontalGridLine(port, w, h - 1);
    port.SetPattern(kDashed);
    // Starts at 1, skipping the unused entry 0.
    for (std::size_t i = 1; i < m_gridX.size(); ++i) {
        VerticalGridLine(port, h, m_gridX[i]);
    }
    port.SetPattern(kFillSolid);
}
