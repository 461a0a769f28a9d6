/*
 * Keeps EQ response graphs in step with a target channel's EQ parameters. Each band owns a bundle
 * of parameter listeners whose handler is the pane, so a changed value or target reaches Refresh,
 * which runs Update: every listener is unbound, bound again on the current target if it is valid,
 * and re-read into the graph's curves, and any reported change arms a redraw. After ReadProperties
 * a rebind flag makes the next DrawSelf do this first binding. The 4-band pane adds a high-pass
 * curve for input channels; the 8-band pane places a marker per band and turns mouse drags of a
 * marker into frequency and gain writes.
 */
#include "console/surface/CLCDPaneEQGraphTargetCh.h"

#include "console/hmi/CHMIMouse.h"
#include "console/lcd/CEQGraphCalc.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPanePEQGraph.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUISelectedCh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr double kHpfQ = 0.71;
constexpr double kDragFreqScale = 20000.0;
constexpr std::array<std::uint8_t, 4> kMarkerColors = {
    kLCDColorEqBand1, kLCDColorEqBand2, kLCDColorEqBand3, kLCDColorEqBand4};
constexpr int kFarAway = 99999;

void BindTo(CPrmListener& listener, CTargetChServer& server, int param, int sub)
{
    // The server resolves the parameter and sub-index to a base and cell for the current target;
    // the Bind result is ignored, so a failed bind shows up later only as an invalid address that
    // BoundValue reads as 0.
    const SPrmOfstAddr ref = server.GetSectionPrmRef(param, sub);
    (void)listener.Bind(ref.base, ref.cell);
}

// The calculator of a channel band type: 0 peaking, 1 low shelf, 2 high
// shelf, 3 LPF, 4 HPF; other types are flat.
const CEQGraphCalc& CalcOfBandType(std::int32_t type)
{
    constexpr std::array<std::int32_t, 5> kCurves = {kEQCurvePKG2, kEQCurveLSV1, kEQCurveHSV1, kEQCurveLPF2,
                                                     kEQCurveHPF2};
    const bool known = type >= 0 && type < static_cast<std::int32_t>(kCurves.size());
    return GetEQGraphCalc(known ? kCurves[static_cast<std::size_t>(type)] : kEQCurveFlat);
}

// The EQ-on state and the curve colour it gives; true when it changed.
bool ReadEqOn(CPrmListener& onListener, CLCDPaneEQGraphBase& graph, bool& on)
{
    // The colour is set on every call, not only on a change, so a freshly built pane gets the
    // right colour on its first Update.
    const bool now = BoundValue(onListener) != 0;
    graph.SetCurveColor(now ? CLCDPaneEQGraphBase::kCurveColor : CLCDPaneEQGraphBase::kOffColor);
    // std::exchange stores the new state and yields the old one, so a single comparison both
    // updates the caller's flag and reports whether it moved.
    return std::exchange(on, now) != now;
}

} // namespace

std::int32_t BoundValue(CPrmListener& listener)
{
    return listener.GetOfstAddr().IsValid() ? listener.Read() : 0;
}

// ---- listener bundles ------------------------------------------------------------------------

CPrmListenersEQ::CPrmListenersEQ(CPrmListener* parent) noexcept : m_type(parent), m_gain(parent), m_freq(parent) {}

// An unbound type listener reads 0, which selects the peaking calculator; the mid bands bind no
// type and so always draw as peaking.
std::int32_t CPrmListenersEQ::GetType() { return BoundValue(m_type); }

SEQBandPrm CPrmListenersEQ::ReadPrm(double q)
{
    SEQBandPrm prm;
    // The stored gain is divided by 10, e.g. 35 becomes 3.5; types without gain get 0 so a filter
    // band never lifts the curve.
    const double gain = HasGain() ? BoundValue(m_gain) / 10.0 : 0.0;
    prm.SetGain(CFix15::FromDouble(gain));
    prm.SetFreq(CFix15::FromInt(BoundValue(m_freq)));
    prm.SetQ(CFix15::FromDouble(q));
    return prm;
}

bool CPrmListenersEQ::Update(CEQBandCurve& curve)
{
    // This base bundle has no Q listener, so it passes Q 0.0.
    curve.SetPrm(ReadPrm(0.0));
    return curve.IsDirty();
}

const CEQGraphCalc& CPrmListenersEQ::GetCalc() { return CalcOfBandType(GetType()); }

void CPrmListenersEQ::SetParent(CPrmListener* parent)
{
    // All three listeners get the same handler, so a change in any of them reaches the same pane.
    m_type.SetHandler(parent);
    m_gain.SetHandler(parent);
    m_freq.SetHandler(parent);
}

void CPrmListenersEQ::Bind(CTargetChServer& server, int band, bool withType)
{
    if (withType) {
        BindTo(m_type, server, prm::kEqBandType, band);
    }
    BindTo(m_gain, server, prm::kEqBandGain, band);
    BindTo(m_freq, server, prm::kEqBandFreq, band);
}

void CPrmListenersEQ::Unbind()
{
    m_type.Unbind();
    m_gain.Unbind();
    m_freq.Unbind();
}

bool CPrmListenersEQwQ::Update(CEQBandCurve& curve)
{
    // The stored Q is divided by 100, e.g. 71 becomes 0.71.
    curve.SetPrm(ReadPrm(BoundValue(m_q) / 100.0));
    return curve.IsDirty();
}

void CPrmListenersEQwQ::SetParent(CPrmListener* parent)
{
    CPrmListenersEQ::SetParent(parent);
    m_q.SetHandler(parent);
}

void CPrmListenersEQwQ::Bind(CTargetChServer& server, int band, bool withType)
{
    CPrmListenersEQ::Bind(server, band, withType);
    BindTo(m_q, server, prm::kEqBandQ, band);
}

void CPrmListenersEQwQ::Unbind()
{
    CPrmListenersEQ::Unbind();
    m_q.Unbind();
}

bool CPrmListenersFLT::Update(CEQBandCurve& curve)
{
    // Only the frequency is read; the on state is not used here, because the pane's Update picks a
    // flat or high-pass calculator from it.
    SEQBandPrm prm;
    prm.SetFreq(CFix15::FromInt(BoundValue(m_freq)));
    prm.SetQ(CFix15::FromDouble(kHpfQ));
    prm.SetGain(CFix15::FromInt(0));
    curve.SetPrm(prm);
    return curve.IsDirty();
}

void CPrmListenersFLT::Bind(CTargetChServer& server)
{
    // The filter has one instance per channel, so sub-index 0 is used for both parameters.
    BindTo(m_on, server, prm::kHpfOn, 0);
    BindTo(m_freq, server, prm::kHpfFreq, 0);
}

void CPrmListenersFLT::Unbind()
{
    m_on.Unbind();
    m_freq.Unbind();
}

// ---- the 4-band graph of a target ------------------------------------------------------------

CLCDPaneEQGraphTargetCh::CLCDPaneEQGraphTargetCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                                                 CTargetChServer* server)
    : CLCDPaneEQGraph(stream, parent, axis), CTargetChListener(server), m_hpfCalc(&GetEQGraphCalc(kEQCurveFlat))
{
}

void CLCDPaneEQGraphTargetCh::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraph::ReadProperties(stream);
    // Binding is left to the next DrawSelf, when the pane is fully loaded.
    m_rebind = true;
}

void CLCDPaneEQGraphTargetCh::DrawSelf(CHMIGraphPort& port)
{
    if (m_rebind) {
        (void)Update();
    }
    CLCDPaneEQGraph::DrawSelf(port);
}

void CLCDPaneEQGraphTargetCh::Refresh()
{
    if (Update()) {
        ArmRedraw();
    }
}

bool CLCDPaneEQGraphTargetCh::Update()
{
    m_rebind = false;
    // Everything is unbound first so that no listener stays on the previous target when the target
    // has changed or is no longer valid.
    Unbind();
    m_hpf.Unbind();
    for (CPrmListenersEQwQ& band : m_bands) {
        band.Unbind();
    }
    // The high-pass curve stays flat unless the target is valid, is an input channel and has its
    // filter switched on.
    const CEQGraphCalc* hpfCalc = &GetEQGraphCalc(kEQCurveFlat);
    if (CTargetChServer* server = GetServer(); server != nullptr && server->IsValid()) {
        BindTo(*this, *server, prm::kEqOn, 0);
        for (int band = 0; band < 4; ++band) {
            const bool outer = band == 0 || band == 3; // the mid bands are always peaking
            m_bands[static_cast<std::size_t>(band)].Bind(*server, band, outer);
        }
        // Only input-kind targets have the filter, so other targets leave m_hpf unbound and its
        // frequency reads 0.
        if ((server->GetKindFlags() & eq_prm::kInputKindFlag) != 0) {
            m_hpf.Bind(*server);
            if (BoundValue(m_hpf.On()) != 0) {
                hpfCalc = &GetEQGraphCalc(kEQCurveHPF2);
            }
        }
    }
    // A switch between flat and high-pass counts as a change even if no value moved.
    bool changed = hpfCalc != std::exchange(m_hpfCalc, hpfCalc);
    // The call comes before "|| changed" so that it always runs; with the operands swapped, an
    // earlier change would skip reading the EQ-on state and the curve colour. The same order holds
    // for the curve updates below.
    changed = ReadEqOn(*this, *this, m_on) || changed;
    // The high-pass curve is shown apart only while the filter is active and the EQ is off;
    // toggling this marks the graph dirty so it is recomposed.
    const bool apart = m_hpfCalc != &GetEQGraphCalc(kEQCurveFlat) && !m_on;
    if (apart != IsHpfApart()) {
        SetHpfApart(apart);
        SetDirty();
        changed = true;
    }
    Curve(kHpf).SetCalc(m_hpfCalc);
    Curve(kLo).SetCalc(&m_bands[0].GetCalc());
    Curve(kLoMid).SetCalc(&GetEQGraphCalc(kEQCurvePKG2));
    Curve(kHiMid).SetCalc(&GetEQGraphCalc(kEQCurvePKG2));
    Curve(kHi).SetCalc(&m_bands[3].GetCalc());
    changed = m_hpf.Update(Curve(kHpf)) || changed;
    for (int band = 0; band < 4; ++band) {
        // Band n feeds curve kLo + n, so band 0 goes to the low curve and band 3 to the high
        // curve.
        changed = m_bands[static_cast<std::size_t>(band)].Update(Curve(kLo + band)) || changed;
    }
    return changed;
}

CLCDPaneEQGraphSelCh::CLCDPaneEQGraphSelCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis)
    : CLCDPaneEQGraphTargetCh(stream, parent, axis, GetSelectedCh())
{
}

// ---- the 8-band graph of a target ------------------------------------------------------------

CLCDPaneEQGraph8TargetCh::CLCDPaneEQGraph8TargetCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                                                   CTargetChServer* server)
    : CLCDPaneEQGraph8(stream, parent, axis), CTargetChListener(server), CHMIMouseTracker(this)
{
}

void CLCDPaneEQGraph8TargetCh::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneEQGraph8::ReadProperties(stream);
    m_rebind = true;
    // The edit lock checks the same server that the pane follows.
    m_lock.SetSource(GetServer());
    m_lock.SetGroups(kChannelGroup, kBusGroup);
    // Half the image height is the zero-gain row, e.g. a height of 81 gives 40; PlaceMarkers and
    // DragBand both measure gain from it.
    m_centre = GetImage().Height() / 2;
}

void CLCDPaneEQGraph8TargetCh::Refresh()
{
    if (Update()) {
        ArmRedraw();
    }
}

bool CLCDPaneEQGraph8TargetCh::Update()
{
    m_rebind = false;
    Unbind();
    for (CPrmListenersEQwQ& band : m_bands) {
        band.Unbind();
    }
    if (CTargetChServer* server = GetServer(); server != nullptr && server->IsValid()) {
        BindTo(*this, *server, prm::kEqOn, 0);
        for (int band = 0; band < kBands; ++band) {
            // Only the first and last bands bind a type; the inner bands read type 0 and are drawn
            // with the peaking calculator.
            const bool outer = band == 0 || band == kBands - 1;
            m_bands[static_cast<std::size_t>(band)].Bind(*server, band, outer);
        }
    }
    bool changed = ReadEqOn(*this, *this, m_on);
    for (int band = 0; band < kBands; ++band) {
        const bool outer = band == 0 || band == kBands - 1;
        CPrmListenersEQwQ& bundle = m_bands[static_cast<std::size_t>(band)];
        Curve(band).SetCalc(outer ? &bundle.GetCalc() : &GetEQGraphCalc(kEQCurvePKG2));
        changed = bundle.Update(Curve(band)) || changed;
    }
    return changed;
}

void CLCDPaneEQGraph8TargetCh::PlaceMarkers()
{
    for (int band = 0; band < kBands; ++band) {
        CPrmListenersEQwQ& bundle = m_bands[static_cast<std::size_t>(band)];
        // The axis index is taken from the right edge, so the marker's x is the pane width minus
        // the index of the band frequency.
        const int x = Width() - GetAxis().StartIndex(CFix15::FromInt(BoundValue(bundle.Freq())));
        // Bands without gain sit on the centre row.
        const CFix15 gain = CFix15::FromDouble(bundle.HasGain() ? BoundValue(bundle.Gain()) / 10.0 : 0.0);
        const int y = ResponseRow(gain, m_centre);
        SRect16 marker = kMarkerRect;
        m_markers[static_cast<std::size_t>(band)] = OffsetRect16(marker, x, y);
    }
}

void CLCDPaneEQGraph8TargetCh::DrawSelf(CHMIGraphPort& port)
{
    if (m_rebind) {
        (void)Update();
    }
    CLCDPaneEQGraph8::DrawSelf(port);
    if (!m_showMarkers) {
        return;
    }
    PlaceMarkers();
    const SRect16 clip = port.ClipRect();
    // Markers near the edges are clipped to the pane; the caller's clip is restored afterwards.
    port.SetClip(IntersectRect16Copy(clip, GetAbsRect()));
    for (int band = 0; band < kBands; ++band) {
        const SRect16& r = m_markers[static_cast<std::size_t>(band)];
        // The four colours repeat, e.g. band 5 uses the second colour.
        port.SetPenColor(kMarkerColors[static_cast<std::size_t>(band % 4)]);
        DrawPEQMarker(port, r.left, r.top, band);
    }
    port.SetClip(clip);
}

void CLCDPaneEQGraph8TargetCh::StartDragBand()
{
    // A press that misses every marker leaves no band dragged, so later TrackTo calls do nothing.
    m_dragged = -1;
    const SPoint16 press = HMIMouseState().pressLocal;
    int best = kFarAway;
    int nearest = -1;
    for (int band = 0; band < kBands; ++band) {
        const SRect16& r = m_markers[static_cast<std::size_t>(band)];
        // Distance is measured from marker centre to press as |dx| + |dy|; for a centre at (50,30)
        // and a press at (54,27) it is 7. kFarAway is only the starting best, so a marker at that
        // distance or more is never picked.
        const int distance = std::abs((r.left + r.right) / 2 - press.x) + std::abs((r.top + r.bottom) / 2 - press.y);
        if (distance < best) {
            best = distance;
            nearest = band;
        }
    }
    if (nearest < 0) {
        return;
    }
    const SRect16& r = m_markers[static_cast<std::size_t>(nearest)];
    const SRect16 grab{static_cast<std::int16_t>(r.left - kGrabMargin), static_cast<std::int16_t>(r.top - kGrabMargin),
                       static_cast<std::int16_t>(r.right + kGrabMargin),
                       static_cast<std::int16_t>(r.bottom + kGrabMargin)};
    // The nearest marker is grabbed only if the press falls inside its rectangle grown by
    // kGrabMargin on every side.
    if (PtInRect16(grab, press)) {
        m_dragged = nearest;
        // The offset keeps the marker centre where it was relative to the pointer, so it does not
        // jump under the cursor when the drag starts.
        m_grabOffset = {static_cast<std::int16_t>((r.left + r.right) / 2 - press.x),
                        static_cast<std::int16_t>((r.top + r.bottom) / 2 - press.y)};
    }
}

bool CLCDPaneEQGraph8TargetCh::DragBand(SPoint16 point)
{
    // Returning true in every case keeps the drag going; while the lock refuses edits, nothing is
    // written.
    if (!m_showMarkers || m_dragged < 0 || m_lock.CheckAndReport()) {
        return true;
    }
    // x may reach Width() itself, while y stops at the last row.
    const int x = std::clamp(point.x + m_grabOffset.x, 0, static_cast<int>(Width()));
    const int y = std::clamp(point.y + m_grabOffset.y, 0, Height() - 1);
    CPrmListenersEQwQ& bundle = m_bands[static_cast<std::size_t>(m_dragged)];
    const auto ratio = static_cast<std::int64_t>(GetAxis().GetRatio(x).Raw());
    // The axis ratio is a raw value with 15 fraction bits, scaled by kDragFreqScale; a raw ratio
    // of 16384 gives 16384 * 20000 >> 15 = 10000.
    const auto hz = static_cast<std::int32_t>(static_cast<std::int64_t>(static_cast<double>(ratio) * kDragFreqScale) >> 15);
    (void)bundle.Freq().Write(hz);
    // A centre of 0 would divide by zero, so gain is then left alone, as it is for bands without
    // gain.
    if (bundle.HasGain() && m_centre > 0) {
        // Rows above the centre give positive gain in the stored tenths: with centre 40 and y 20,
        // (20 * 20) / 40 * 10 = 100, which ReadPrm shows as 10.0; the top row gives 200 and rows
        // below the centre give negative values.
        const double gain = (static_cast<double>(m_centre - y) * 20.0) / m_centre * 10.0;
        (void)bundle.Gain().Write(static_cast<std::int32_t>(std::trunc(gain)));
    }
    return true;
}

CLCDPaneEQGraph8SelCh::CLCDPaneEQGraph8SelCh(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis)
    : CLCDPaneEQGraph8TargetCh(stream, parent, axis, GetSelectedCh())
{
}
