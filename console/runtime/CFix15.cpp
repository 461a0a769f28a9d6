/*
 * Converts doubles to raw fixed-point values by truncating toward zero, with NaN giving 0 and
 * values out of range saturating. For example, FromDouble(1.5) gives raw 49152.
 */
#include "console/runtime/CFix15.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Truncation toward zero with the out-of-range and NaN cases made defined.
template <class Int>
Int TruncateToInt(double x)
{
    if (std::isnan(x)) {
        return 0;
    }
    const double t = std::trunc(x);
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(t);
}

} // namespace

CFix15 CFix15::FromDouble(double x) noexcept
{
    return FromRaw(TruncateToInt<std::int32_t>(x * 32768.0));
}

CFix15& CFix15::DivReal(double x) noexcept
{
    // A raw value of 65536 divided by 2.0 gives 32768; a divisor of 0 gives 0.
    m_value = x == 0.0 ? 0 : TruncateToInt<std::int32_t>(m_value / x);
    return *this;
}

CFix31 CFix31::FromDouble(double x) noexcept
{
    return FromRaw(TruncateToInt<std::int64_t>(x * 2147483648.0));
}
