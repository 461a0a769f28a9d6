/*
 * Maps each curve type to a shared stateless calculator and computes responses in dB. First-order
 * shapes work from r^2, second-order ones from |r - 1/r| and 1/q. Power ratios become dB through
 * the power table, and gains become amplitudes through the gain table. Values are raw CFix15 with
 * 15 fraction bits, kept in 64 bits and saturated to 32 bits only by ToFix.
 */
#include "console/lcd/CEQGraphCalc.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// 1.0 and 10.0 as raw values.
constexpr std::int32_t kOne = 32768;
constexpr std::int64_t kTenRaw = 327680;

// Raw 64-bit helpers: the 32-bit CFix15 product and quotient, without the
// wrap, so that large intermediates stay meaningful.
constexpr std::int64_t Mul64(std::int64_t a, std::int64_t b) noexcept
{
    // Example: 2.0 x 3.0 is 65536 x 98304 >> 15 = 196608, which is 6.0.
    return (a * b) >> 15;
}

constexpr std::int64_t Div64(std::int64_t a, std::int64_t b) noexcept
{
    // A zero divisor yields 0 instead of trapping.
    return b == 0 ? 0 : (a * 32768) / b;
}

// recip of a raw value: 0x40000000 / v, 0 for 0 (|v| >= 1 keeps it in range).
constexpr std::int64_t Recip64(std::int64_t v) noexcept
{
    // 2^30 / v is the raw value of 1/x. Example: 65536 (2.0) gives 16384 (0.5).
    return v == 0 ? 0 : std::int64_t{0x40000000} / v;
}

constexpr std::int64_t Abs64(std::int64_t v) noexcept
{
    return v < 0 ? -v : v;
}

// The 32-bit result of a dB value computed in 64 bits.
CFix15 ToFix(std::int64_t raw) noexcept
{
    // Saturates instead of wrapping.
    if (raw > std::numeric_limits<std::int32_t>::max()) {
        return CFix15::FromRaw(std::numeric_limits<std::int32_t>::max());
    }
    if (raw < std::numeric_limits<std::int32_t>::min()) {
        return CFix15::FromRaw(std::numeric_limits<std::int32_t>::min());
    }
    return CFix15::FromRaw(static_cast<std::int32_t>(raw));
}

CFix15 WithSign(CFix15 gain, CFix15 value) noexcept
{
    // Amplitudes come from |gain|, so cuts mirror the boost curve.
    return gain.Raw() < 0 ? -value : value;
}

// Constant-initialized, so the calculators exist before any dynamic initialization that may call
// GetEQGraphCalc.
constinit const CEQGraphCalc g_flat;
constinit const CEQGraphCalcLPF1 g_lpf1;
constinit const CEQGraphCalcHPF1 g_hpf1;
constinit const CEQGraphCalcLSV1 g_lsv1;
constinit const CEQGraphCalcHSV1 g_hsv1;
constinit const CEQGraphCalcLPF2 g_lpf2;
constinit const CEQGraphCalcHPF2 g_hpf2;
constinit const CEQGraphCalcBPF2 g_bpf2;
constinit const CEQGraphCalcBRF2 g_brf2;
constinit const CEQGraphCalcPKG2 g_pkg2;

} // namespace

const CEQGraphCalc& GetEQGraphCalc(std::int32_t type) noexcept
{
    static constexpr const CEQGraphCalc* kByType[kEQCurveTypeCount] = {
        &g_flat, &g_lpf1, &g_hpf1, &g_lsv1, &g_hsv1, &g_lpf2, &g_hpf2, &g_bpf2, &g_brf2, &g_pkg2,
    };
    // An unknown type falls back to flat rather than indexing out of range.
    if (type < 0 || type >= kEQCurveTypeCount) {
        return g_flat;
    }
    return *kByType[type];
}

// ---- shared arithmetic ----------------------------------------------------

CFix15 CEQGraphCalc::Calc(CFix15 /*gain*/, CFix15 /*ratio*/, CFix15 /*q*/) const
{
    return CFix15::FromRaw(0);
}

CFix15 CEQGraphCalc::PowerToDb64(std::int64_t raw) noexcept
{
    std::int64_t decades = 0;
    // Divides by 10 for each decade and adds 10 dB, until the value is below 10.0, where the table
    // ends. Example: 250.0 becomes 2.5 with 20 dB carried.
    while (raw >= kTenRaw) {
        raw /= 10;
        decades += 10;
    }
    // The index is (x - 1) / 0.018 truncated, matching the table step. Example: 2.5 gives 49152 x
    // 55.56 >> 15 = 83, about 3.97 dB, plus 20 dB, for about 24 dB.
    const auto k = static_cast<std::int64_t>(static_cast<double>(raw - kOne) * 55.55555555555556);
    std::int64_t index = k >> 15;
    const auto table = EqPowerDbTable();
    // Ratios below 1.0 give a negative index and read entry 0.
    if (index < 0) {
        index = 0;
    }
    if (index >= static_cast<std::int64_t>(table.size())) {
        index = static_cast<std::int64_t>(table.size()) - 1;
    }
    return ToFix(table[static_cast<std::size_t>(index)] + decades * kOne);
}

CFix15 CEQGraphCalc::PowerToDb(CFix15 x) noexcept
{
    return PowerToDb64(x.Raw());
}

CFix15 CEQGraphCalc::PowerToDbReal(double x) noexcept
{
    if (std::isnan(x)) {
        return CFix15::FromRaw(0);
    }
    if (std::isinf(x)) {
        // Positive infinity becomes the largest double and is reduced by decades; negative
        // infinity becomes 0.
        x = x > 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    std::int64_t decades = 0;
    // Brings the value below 65536 so that CFix15::FromDouble can hold it, carrying 10 dB for each
    // division.
    while (x >= 65536.0) {
        x /= 10.0;
        decades += 10;
    }
    return ToFix(PowerToDb(CFix15::FromDouble(x)).Raw() + decades * kOne);
}

CFix15 CEQGraphCalc::GainToAmplitude(CFix15 g) noexcept
{
    const auto table = EqGainTable();
    // Shifting by 14 counts half decibels. Example: 6.5 dB is raw 212992, and 212992 >> 14 = 13.
    std::int64_t index = Abs64(g.Raw()) >> 14;
    if (index >= static_cast<std::int64_t>(table.size())) {
        index = static_cast<std::int64_t>(table.size()) - 1; // gains are clamped to 20 dB
    }
    return CFix15::FromRaw(table[static_cast<std::size_t>(index)]);
}

// ---- first order ----------------------------------------------------------

CFix15 CEQGraphCalcLPF1::Calc(CFix15 /*gain*/, CFix15 ratio, CFix15 /*q*/) const
{
    // The clamp keeps r^2 + 1 within the table path. The response is -10 log10(1 + r^2).
    const std::int64_t r1 = ratio.Raw() < m_ratioLimit ? ratio.Raw() : m_ratioLimit;
    return -PowerToDb64(Mul64(r1, r1) + kOne);
}

CFix15 CEQGraphCalcHPF1::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    // A high-pass at r reads as the low-pass at 1/r.
    return g_lpf1.Calc(gain, ratio.Recip(), q);
}

CFix15 CEQGraphCalcLSV1::Calc(CFix15 gain, CFix15 ratio, CFix15 /*q*/) const
{
    const double r = ratio.ToDouble();
    // The response is 10 log10((g^2 + r^2/2) / (1 + r^2/2)): the full gain at r = 0 and 0 dB for
    // large r.
    const double a = 0.5 * r * r;
    const double g = GainToAmplitude(gain).ToDouble();
    return WithSign(gain, PowerToDbReal((g * g + a) / (a + 1.0)));
}

CFix15 CEQGraphCalcHSV1::Calc(CFix15 gain, CFix15 ratio, CFix15 /*q*/) const
{
    const std::int64_t s = Mul64(ratio.Raw(), ratio.Raw());
    // r^2 of 0 has no reciprocal, so it answers 0 dB.
    if (s == 0) {
        return CFix15::FromRaw(0);
    }
    const std::int64_t t = Recip64(s) >> 1;
    const std::int64_t g = GainToAmplitude(gain).Raw();
    // With t = 1/(2 r^2), (g^2 + t) / (t + 1) tends to g^2 for large r and to 1 (0 dB) for small
    // r.
    return WithSign(gain, PowerToDb64(Div64(Mul64(g, g) + t, t + kOne)));
}

// ---- second order ---------------------------------------------------------

CFix15 CEQGraphCalcLPF2::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    constexpr std::int32_t kHundred = 3276800;
    constexpr std::int32_t kSteepFrom = 514457; // 15.7
    const std::int64_t r = ratio.Raw();
    // Above a ratio of 100, the fixed floor is gain - 80 dB.
    if (r > kHundred) {
        return gain - CFix15::FromInt(80);
    }
    // The gain in whole dB, floored by the shift, is added back at the end.
    std::int64_t n = gain.Raw() >> 15;
    std::int64_t d = 0;
    if (r <= kSteepFrom) {
        const std::int64_t u = Mul64(r, r);
        // d = r^2 / q^2 + (r^2 - 1)^2, the power of the second-order low-pass denominator; the
        // response is -10 log10(d).
        d = Div64(u, Mul64(q.Raw(), q.Raw())) + Mul64(u - kOne, u - kOne);
    } else {
        // Far above the corner only the fourth-power slope matters.
        const std::int64_t r10 = r / 10;
        // (r/10)^4 is r^4 / 10^4, and taking 40 dB from n restores the scale.
        const std::int64_t v = Mul64(r10, r10);
        d = Mul64(v, v);
        n -= 40;
    }
    // The table starts at 1.0, so d up to 1 uses +10 log10(1/d) and larger d uses -10 log10(d). A
    // d of 0 has a Recip64 of 0 and reads entry 0.
    if (d <= kOne) {
        return ToFix(PowerToDb64(Recip64(d)).Raw() + n * kOne);
    }
    return ToFix(-std::int64_t{PowerToDb64(d).Raw()} + n * kOne);
}

CFix15 CEQGraphCalcHPF2::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    return g_lpf2.Calc(gain, ratio.Recip(), q);
}

CFix15 CEQGraphCalcBPF2::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    // d = |r - 1/r| and e = 1/q, so s = d^2 + e^2 and the response is gain - 10 log10(s). Example:
    // r = 1 and q = 1 give s = 1 and exactly the gain.
    const double d = static_cast<double>(Abs64(std::int64_t{ratio.Raw()} - ratio.Recip().Raw())) / 32768.0;
    const double e = q.Recip().ToDouble();
    const double s = d * d + e * e;
    if (s >= 1.0) {
        return gain - PowerToDbReal(s);
    }
    if (s > 0.0) {
        // Below 1, the reciprocal keeps the table input at or above 1 and turns the result into a
        // boost.
        return gain + PowerToDbReal(1.0 / s);
    }
    return gain;
}

CFix15 CEQGraphCalcBRF2::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    // At exactly 1.0, d would be 0, so the notch answers a fixed gain - 40 dB.
    if (ratio.Raw() == kOne) {
        return gain - CFix15::FromInt(40);
    }
    const double d = static_cast<double>(Abs64(std::int64_t{ratio.Raw()} - ratio.Recip().Raw())) / 32768.0;
    const double dd = d * d;
    const double e = q.Recip().ToDouble();
    // x = 1 + e^2 / d^2. A d that rounds to 0 away from raw 1.0 gives x = 0, which reads table
    // entry 0.
    const double x = dd == 0.0 ? 0.0 : (e * e + dd) / dd;
    return gain - PowerToDbReal(x);
}

CFix15 CEQGraphCalcPKG2::Calc(CFix15 gain, CFix15 ratio, CFix15 q) const
{
    constexpr std::int64_t kFarRaw = 8355840; // 255.0
    const std::int64_t d = Abs64(std::int64_t{ratio.Raw()} - ratio.Recip().Raw());
    // Far from the centre the peak adds 0 dB.
    if (d > kFarRaw) {
        return CFix15::FromRaw(0);
    }
    const std::int64_t d2 = Mul64(d, d);
    const std::int64_t g = GainToAmplitude(gain).Raw();
    const std::int64_t w = q.Recip().Raw();
    const std::int64_t gw = Mul64(g, w);
    // With w = 1/q, the response is 10 log10((g^2 w^2 + d^2) / (d^2 + w^2)): g^2 (the full gain)
    // at the centre, where d = 0, and towards 1 (0 dB) far away.
    return WithSign(gain, PowerToDb64(Div64(Mul64(gw, gw) + d2, d2 + Mul64(w, w))));
}
