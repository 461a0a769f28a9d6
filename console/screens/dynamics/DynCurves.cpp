/*
 * Turns compressor, limiter and gate settings into normalized shapes, then into polylines in a
 * width by height graph. Settings come in tenths of dB: dividing by 10 and by the graph's dB span,
 * then adding 1, puts 0 dB at the top-right end of a unit square. The Compute functions build a
 * shape, and the Points functions walk it in unit coordinates through MapGraphPoint. The gate
 * shape is taken by non-const reference because the expander may shorten its knee.
 */
#include "console/screens/dynamics/DynCurves.h"

#include "console/screens/channel/ChEditGraphs.h"

namespace {

// Example: a compressor knee of 3 gives k = 3 * 12 / (48 * 9), about 0.083 of the width.
constexpr double kCompRangeDb = 48.0;
constexpr double kGateRangeDb = 96.0;
constexpr double kKneeDbPerStep = 12.0;
// Auto gain raises the curve's right end to 0.875 of the height when the end lies lower.
constexpr double kAutoGainTarget = 0.875;

// 100 / ratio, 0 for the infinite ratio.
double Slope(std::int32_t ratioIndex)
{
    const std::int32_t ratio = GetCompRatioValue(ratioIndex);
    return ratio != 0 ? 100.0 / ratio : 0.0;
}

// Add maps unit coordinates into a rectangle at the origin, and AddPixel appends points that are
// already mapped. Take moves the points out, so call it once.
class CPointList {
public:
    CPointList(int width, int height) : m_rect{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)} {}
    void Add(double x, double y) { m_points.push_back(MapGraphPoint(m_rect, x, y)); }
    void AddPixel(int x, int y) { m_points.push_back({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}); }
    [[nodiscard]] SPoint16 Map(double x, double y) const { return MapGraphPoint(m_rect, x, y); }
    [[nodiscard]] CurvePoints Take() { return std::move(m_points); }

private:
    SRect16 m_rect;
    CurvePoints m_points;
};

// The quadratic knee from (t - k) upwards; false when a point passed the
// right edge (the curve ends there). `blend` is the rise over u in 0..1.
template <class Blend>
bool AddKnee(CPointList& list, double t, double k, double offset, int width, int height, Blend blend)
{
    // There are n = 2k * width steps of one pixel column each, so x runs from t - k to t + k. For
    // the compressor blend, blend(1) = (1 + s) / 2, so on a square graph the knee ends at t + k *
    // s, where the straight part starts. When n is 0 the loop is skipped and the result is true.
    // The first point past the right edge is still added.
    const int n = static_cast<int>(2 * k * width);
    for (int i = 1; i <= n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double x = (t - k) + static_cast<double>(i) / width;
        list.Add(x, (t - k) + offset + n * blend(u) / height);
        if (x > 1) {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- compressor -----------------------------------------------------------------------

SCompCurveShape ComputeCompCurve(const SCompCurveValues& values)
{
    SCompCurveShape shape;
    // Example: a threshold of -240 gives -24 / 48 + 1 = 0.5.
    shape.t = values.threshold / 10.0 / kCompRangeDb + 1;
    shape.s = Slope(values.ratio);
    shape.k = values.knee * kKneeDbPerStep / (kCompRangeDb * 9);
    shape.g = values.gain / 10.0 / kCompRangeDb;
    shape.autoGain = values.autoGain != 0;
    return shape;
}

double CompAutoGainLift(const SCompCurveShape& shape)
{
    if (!shape.autoGain) {
        return 0;
    }
    // The curve's height at x = 1 before gain. Example: t 0.5 and s 0.25 give 0.625, which needs a
    // lift of 0.25.
    const double y1 = shape.t + (1 - shape.t) * shape.s;
    return y1 < kAutoGainTarget ? kAutoGainTarget - y1 : 0;
}

CurvePoints CompCurvePoints(const SCompCurveShape& shape, int width, int height)
{
    const double e = shape.g + CompAutoGainLift(shape);
    const double t = shape.t;
    const double s = shape.s;
    CPointList list(width, height);
    list.Add(0, e);
    // The slope runs from 1 at u = 0, on the unity line, down to s at u = 1, so the knee joins
    // both lines smoothly.
    const auto blend = [s](double u) { return (1 - s) / 2 * u * (2 - u) + s * u; };
    // When the knee runs off the right edge, the straight segments are skipped.
    if (AddKnee(list, t, shape.k, e, width, height, blend)) {
        list.Add(t + shape.k, t + shape.k * s + e);
        list.Add(1, t + (1 - t) * s + e);
    }
    return list.Take();
}

// ---- limiter --------------------------------------------------------------------------

SCompCurveShape ComputeLmtCurve(const SLmtCurveValues& values)
{
    return ComputeCompCurve({values.threshold, values.ratio, values.knee, values.gain, values.autoGain});
}

CurvePoints LmtCurvePoints(std::int32_t type, const SCompCurveShape& shape, int width, int height)
{
    // Type 1 is drawn as a compressor and type 0 as a flat limit at t. Any other type gives no
    // points.
    if (type == 1) {
        return CompCurvePoints(shape, width, height);
    }
    if (type != 0) {
        return {};
    }
    CPointList list(width, height);
    list.Add(0, 0);
    // The slope falls from 1 to 0, and blend(1) = 0.5, so on a square graph the knee ends at
    // height t.
    if (AddKnee(list, shape.t, shape.k, 0, width, height, [](double u) { return u / 2 * (2 - u); })) {
        list.Add(shape.t + shape.k, shape.t);
        list.Add(1, shape.t);
    }
    return list.Take();
}

// ---- gate -----------------------------------------------------------------------------

SGateCurveShape ComputeGateCurve(const SGateCurveValues& values)
{
    SGateCurveShape shape;
    shape.type = values.type;
    shape.t = values.threshold / 10.0 / kGateRangeDb + 1;
    shape.r = values.range / 10.0 / kGateRangeDb;
    shape.s = Slope(values.ratio);
    shape.k = values.knee * kKneeDbPerStep / (kGateRangeDb * 9);
    return shape;
}

namespace {

// a and c are offset by the same pixel step as c and e. The curve is therefore the diagonal
// shifted by r, then a vertical step at the threshold, then the diagonal up to (1,1).
void GatePoints(CPointList& list, const SGateCurveShape& shape)
{
    const SPoint16 a = list.Map(0, 0);
    const SPoint16 c = list.Map(shape.t, shape.t + shape.r);
    const SPoint16 e = list.Map(shape.t, shape.t);
    list.AddPixel(a.x, a.y + (c.y - e.y));
    list.AddPixel(c.x, c.y);
    list.AddPixel(e.x, e.y);
    list.Add(1, 1);
}

void DuckingPoints(CPointList& list, const SGateCurveShape& shape)
{
    const SPoint16 b = list.Map(shape.t, shape.t);
    const SPoint16 d = list.Map(shape.t, shape.t + shape.r);
    const SPoint16 end = list.Map(1, 1);
    list.Add(0, 0);
    list.AddPixel(b.x, b.y);
    list.AddPixel(d.x, d.y);
    list.AddPixel(end.x, end.y + (d.y - b.y));
}

// The curve is walked downward from the top-right corner. A knee crossing the top edge is clipped.
// Example: t 0.9 and k 0.2 become k 0.1, c 0.8 and top 1, and the new k is written back into the
// shape.
void ExpanderPoints(CPointList& list, SGateCurveShape& shape, int width, int height)
{
    const double t = shape.t;
    const double s = shape.s;
    double top = t + shape.k;
    double c = t - shape.k;
    if (top > 1) {
        shape.k = 1 - t;
        c = 2 * t - 1;
        top = 1;
    }
    list.Add(1, 1);
    const int n = static_cast<int>(2 * shape.k * height);
    for (int i = 1; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double x = top - n * ((1 - s) / 2 * u * (2 - u) + s * u) / (width + 1);
        list.Add(x, top - static_cast<double>(i) / height);
    }
    list.Add(t - shape.k * s, c);
    // Below the knee the line loses s in x for each unit in y, so it meets the bottom at t - t *
    // s. Example: t 0.5 and s 0.5 reach it at x = 0.25. When s is 0 the line drops straight down.
    list.Add(t - t * s, 0);
}

} // namespace

CurvePoints GateCurvePoints(SGateCurveShape& shape, int width, int height)
{
    CPointList list(width, height);
    switch (shape.type) {
    case 0: ExpanderPoints(list, shape, width, height); break;
    case 1: GatePoints(list, shape); break;
    case 2: DuckingPoints(list, shape); break;
    default: break;
    }
    return list.Take();
}
