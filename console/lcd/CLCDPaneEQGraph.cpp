/*
 * Implements the EQ and filter graph panes. RequestRedraw arms a delay, and DrawSelf renders the
 * curve only once the delay stops counting and a change is seen. Rendering runs RenderCurve, then
 * RenderInto, which asks GetColumnValue for each column, maps it through ResponseRow and hands the
 * rows to FillResponse. The 4-band graph keeps its sum mode as state that GetColumnValue reads,
 * and RenderCurve sets it before each render. The key-in graph rebuilds its single curve from
 * bound parameters in Update. The grid scale and the label script are plain drawing helpers.
 */
#include "console/lcd/CLCDPaneEQGraph.h"

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/EQGraphFill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kKeyInQ = 0.71;

// Adds the raw fixed-point values of every curve at the column into a 32-bit integer. An empty
// span gives 0 dB.
CFix15 Sum(std::span<CEQBandCurve> curves, std::int32_t column)
{
    std::int32_t raw = 0;
    for (CEQBandCurve& curve : curves) {
        raw += static_cast<std::int32_t>(curve.GetValue(column).Raw());
    }
    return CFix15::FromRaw(raw);
}

// True when at least one curve reports dirty; an empty span gives false.
bool AnyDirty(std::span<const CEQBandCurve> curves)
{
    return std::any_of(curves.begin(), curves.end(), [](const CEQBandCurve& c) { return c.IsDirty(); });
}

} // namespace

// ---- the base ------------------------------------------------------------------------------

CLCDPaneEQGraphBase::CLCDPaneEQGraphBase(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                                         std::int32_t redrawTicks)
    : CHMIPaneRect(stream, parent), m_axis(axis), m_image(PackPoint16(Width(), Height())),
      m_delay(this, redrawTicks)
{
    // One axis point per pixel column, so the column index that GetColumnValue receives is also an
    // axis index.
    m_axis.SetCount(Width());
}

int CLCDPaneEQGraphBase::ResponseRow(CFix15 value, int half) noexcept
{
    // Works in 64 bits so that half times the raw magnitude cannot overflow before the division by
    // kRangeDb.
    const std::int64_t magnitude = std::llabs(static_cast<long long>(value.Raw()));
    const auto px = CFix15::FromRaw(static_cast<std::int32_t>(half * magnitude / kRangeDb)).ToIntRounded();
    // For example, with half 30: +10 dB gives px 15 and row 15, and -10 dB gives row 30 + 1 + 15 =
    // 46. Cuts start one row below the centre, so 0 dB alone owns row 30.
    return value.Raw() >= 0 ? half - px : half + 1 + px;
}

void CLCDPaneEQGraphBase::RenderInto(CHMIGraphDevice1& image)
{
    // The centre row is half the height, rounded down for odd heights.
    const int half = image.Height() / 2;
    // Clamping to 0 keeps a negative width from becoming a huge vector size.
    std::vector<int> rows(static_cast<std::size_t>(std::max(image.Width(), 0)));
    for (int x = 0; x < image.Width(); ++x) {
        rows[static_cast<std::size_t>(x)] = ResponseRow(GetColumnValue(x), half);
    }
    eq_graph::FillResponse(image, half, rows);
}

void CLCDPaneEQGraphBase::CopyImage(CHMIOffScreen1& image, CHMIGraphPort& port, std::uint8_t pen, std::uint8_t back)
{
    port.SetColors(pen, back);
    CHMIGraphDevice1& device = image.Device1();
    const SRect16 whole{0, 0, static_cast<std::int16_t>(device.Width()), static_cast<std::int16_t>(device.Height())};
    image.CopyRectTo(whole, port, m_copyAt);
}

void CLCDPaneEQGraphBase::DrawSelf(CHMIGraphPort& port)
{
    // m_dirty starts true, so the first draw always renders; a change found later is kept until a
    // draw outside the countdown renders it.
    if (!m_delay.IsCounting()) {
        m_dirty = m_dirty || IsCurveChanged();
        if (m_dirty) {
            m_dirty = false;
            RenderCurve();
        }
        // When the underlay drew, clear pixels are copied as 255 so the underlay shows through;
        // otherwise they paint the back colour.
        const bool under = DrawUnderlay(port);
        CopyImage(m_image, port, m_curveColor, under ? kTransparent : m_backColor);
    }
    // The overlay is drawn even while the countdown hides the curve.
    DrawOverlay(port);
}

void CLCDPaneEQGraphBase::RequestRedraw()
{
    const CPeriodicalService* service = m_delay.GetService();
    // Without a service, or while it is stopped, the delay would never fire, so the pane redraws
    // at once instead.
    if (service != nullptr && service->IsRunning()) {
        m_delay.Arm();
        return;
    }
    CHMIPaneRect::RequestRedraw();
}

// ---- the 4-band graph ------------------------------------------------------------------------

CLCDPaneEQGraph::CLCDPaneEQGraph(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis,
                                 std::int32_t redrawTicks)
    : CLCDPaneEQGraphBase(stream, parent, axis, redrawTicks), m_hpfImage(PackPoint16(Width(), Height()))
{
    for (CEQBandCurve& curve : m_curves) {
        curve.SetAxis(&axis);
    }
}

void CLCDPaneEQGraph::DrawSelf(CHMIGraphPort& port)
{
    CLCDPaneEQGraphBase::DrawSelf(port);
    // Follows the base, which skips the curve while counting. The HPF copy uses a transparent back
    // so the band curve beneath stays visible.
    if (m_hpfApart && !IsRedrawCounting()) {
        CopyImage(m_hpfImage, port, kCurveColor, kTransparent);
    }
}

void CLCDPaneEQGraph::RenderCurve()
{
    // GetColumnValue reads m_sum, so it is set before each render and left at kAll afterwards for
    // any later caller.
    if (!m_hpfApart) {
        m_sum = ESum::kAll;
        RenderInto(MainImage().Device1());
        return;
    }
    m_sum = ESum::kBands;
    RenderInto(MainImage().Device1());
    m_sum = ESum::kHpfOnly;
    RenderInto(m_hpfImage.Device1());
    m_sum = ESum::kAll;
}

CFix15 CLCDPaneEQGraph::GetColumnValue(std::int32_t column)
{
    switch (m_sum) {
    case ESum::kHpfOnly:
        return m_curves[kHpf].GetValue(column);
    case ESum::kBands:
        // kHpf is index 0, so the subspan from kLo holds LO through HI, every curve but the HPF.
        return Sum(std::span(m_curves).subspan(kLo), column);
    case ESum::kAll:
    default:
        return Sum(m_curves, column);
    }
}

bool CLCDPaneEQGraph::IsCurveChanged() { return AnyDirty(m_curves); }

// ---- the 8-band graph ------------------------------------------------------------------------

CLCDPaneEQGraph8::CLCDPaneEQGraph8(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis)
    : CLCDPaneEQGraphBase(stream, parent, axis)
{
    for (CEQBandCurve& curve : m_curves) {
        curve.SetAxis(&axis);
    }
}

CFix15 CLCDPaneEQGraph8::GetColumnValue(std::int32_t column) { return Sum(m_curves, column); }

bool CLCDPaneEQGraph8::IsCurveChanged() { return AnyDirty(m_curves); }

// ---- the key-in filter graph -----------------------------------------------------------------

CLCDPaneKeyInFltGraph::CLCDPaneKeyInFltGraph(CDataStream& stream, CHMIPane* parent, CEQFreqAxis& axis)
    : CLCDPaneEQGraphBase(stream, parent, axis), m_curve(&axis)
{
}

void CLCDPaneKeyInFltGraph::ReadProperties(CHMIPaneStream& stream)
{
    // Builds the curve from the bound values before the first draw; the result is ignored because
    // the base starts dirty.
    CLCDPaneEQGraphBase::ReadProperties(stream);
    (void)Update();
}

CFix15 CLCDPaneKeyInFltGraph::GetColumnValue(std::int32_t column)
{
    // Subtracts the band-pass peak so it sits on the centre row; for other types the offset is 0
    // and the curve is drawn as is.
    return CFix15::FromRaw(static_cast<std::int32_t>(m_curve.GetValue(column).Raw() - m_levelOffset.Raw()));
}

void CLCDPaneKeyInFltGraph::OnValueChanged()
{
    (void)Update();
    ArmRedraw();
}

void CLCDPaneKeyInFltGraph::Refresh()
{
    (void)Update();
    ArmRedraw();
}

bool CLCDPaneKeyInFltGraph::Update()
{
    // A band-pass takes the bound Q in hundredths, so 71 gives 0.71. Low- and high-pass use the
    // fixed 0.71, and any other type draws flat.
    const std::int32_t type = m_type.Read();
    double q = kKeyInQ;
    std::int32_t curve = kEQCurveFlat;
    switch (type) {
    case kTypeBpf:
        curve = kEQCurveBPF2;
        q = m_q.Read() / 100.0;
        break;
    case kTypeLpf:
        curve = kEQCurveLPF2;
        break;
    case kTypeHpf:
        curve = kEQCurveHPF2;
        break;
    default:
        break;
    }
    // A switched-off filter is still drawn, only in the off colour.
    SetCurveColor(m_on.Read() != 0 ? kCurveColor : kOffColor);
    const CEQGraphCalc& calc = GetEQGraphCalc(curve);
    m_curve.SetCalc(&calc);
    SEQBandPrm prm;
    prm.SetFreq(CFix15::FromInt(m_freq.Read()));
    prm.SetQ(CFix15::FromDouble(q));
    prm.SetGain(CFix15::FromInt(0));
    m_curve.SetPrm(prm);
    // The band-pass peaks at 20 log10 Q at its centre: drawn at 0 dB.
    m_levelOffset = curve == kEQCurveBPF2 ? calc.Calc(CFix15::FromInt(0), CFix15::FromRaw(0), prm.q)
                                          : CFix15::FromInt(0);
    // Reports what the curve itself says; IsCurveChanged asks the same at draw time.
    return m_curve.IsDirty();
}

// ---- the grid scale --------------------------------------------------------------------------

CLCDGraphScaleDraw::CLCDGraphScaleDraw() noexcept : m_hPattern(&kLCDFillEvenColumns), m_vPattern(&kLCDFillEvenRows)
{
    // -1 marks the end of the column list, so Draw stops at the first unset slot.
    m_columns.fill(-1);
}

void CLCDGraphScaleDraw::Draw(CHMIGraphPort& port, int width, int height, int lines) const
{
    // 255 as back colour leaves the pattern's gaps untouched, the same value CopyImage treats as
    // transparent.
    port.SetColors(kGridColor, 255);
    port.SetPattern(*m_hPattern);
    // With fewer than two lines none are drawn, which also avoids dividing by zero. For example,
    // height 60 and 5 lines give y = 0, 15, 30, 45, 60.
    for (int i = 0; i < lines && lines > 1; ++i) {
        const int y = i * height / (lines - 1);
        port.FillRectXY(-m_margin, y, width + m_margin + 2, y + 1);
    }
    port.SetPattern(*m_vPattern);
    for (const int x : m_columns) {
        if (x < 0) {
            break;
        }
        port.FillRectXY(x, 1, x + 1, height);
    }
    port.SetPattern(kFillSolid);
}

void CLCDGraphScaleDraw5::SetWidth(int width)
{
    // Column = ln(f / 20) / ln(1000) x width over the three decades from 20 Hz. The ratios 5, 50
    // and 500 place 100 Hz, 1 kHz and 10 kHz. With width 128 this gives 29, 72 and 115 after
    // truncation, and the last column is 127.
    const double decades = std::log(1000.0);
    m_columns.fill(-1);
    m_columns[0] = 0;
    m_columns[1] = static_cast<int>(std::log(5.0) / decades * width);
    m_columns[2] = static_cast<int>(std::log(50.0) / decades * width);
    m_columns[3] = static_cast<int>(std::log(500.0) / decades * width);
    m_columns[4] = width - 1;
}

// ---- the frequency labels --------------------------------------------------------------------

const SHMIDrawScript& EqFreqLabelScript() noexcept
{
    // Built once on the first call as a function-local static, so the returned reference stays
    // valid.
    static const CHMIDrawScriptData script = [] {
        CHMIDrawScriptBuilder b;
        b.SmallTextStyle().Pen(10);
        // The label x positions are fixed and do not follow the graph width.
        b.TextAt(0, 0, "20").TextAt(26, 0, "100").TextAt(69, 0, "1k").TextAt(104, 0, "10k").TextAt(122, 0, "20k");
        b.End();
        return CHMIDrawScriptData(b.Take());
    }();
    return *script.Script();
}
