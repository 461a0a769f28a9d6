/*
 * Two shared constant converters from a dial value range to a picture range: a linear one and the
 * centre-detent pan one. They are handed out by reference since copying is deleted.
 */
#include "console/lcd/CUIDialValueConverter.h"

namespace {

constinit const CUIDialValueConverter g_defaultConverter;
constinit const CUIDialValueCnvPan g_panConverter;

} // namespace

const CUIDialValueConverter& GetDefaultDialValueConverter() noexcept
{
    return g_defaultConverter;
}

const CUIDialValueCnvPan& GetPanDialValueConverter() noexcept
{
    return g_panConverter;
}

std::int32_t CUIDialValueConverter::MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi,
                                              std::int32_t first, std::int32_t last) const
{
    // Avoids dividing by zero.
    if (hi == lo) {
        return first;
    }
    // The product is taken in 64 bits so wide ranges do not overflow; value 5 in 0..10 onto 0..30
    // gives 15.
    const std::int64_t step = static_cast<std::int64_t>(value - lo) * (last - first) / (hi - lo) + first;
    return static_cast<std::int32_t>(step);
}

// Positions lo..hi onto values first..last around the centres of both.
std::int32_t CUIDialValueCnvPan::MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t first,
                                           std::int32_t last) const
{
    if (value <= lo) {
        return first;
    }
    if (value >= hi) {
        return last;
    }
    // Both centres round up: lo 0, hi 100 give centre 50; first 0, last 64 give centre value 32.
    const std::int64_t centre = (static_cast<std::int64_t>(lo) + hi + 1) / 2;
    const std::int64_t centreValue = (static_cast<std::int64_t>(first) + last + 1) / 2;
    if (value == centre) {
        return static_cast<std::int32_t>(centreValue);
    }
    // With 0..100 onto 0..64, span is 48: value 51 gives 33, 99 gives 63, and 100 alone reaches
    // 64.
    const std::int64_t span = hi - centre - 2;
    // A value range too narrow for any steps maps every inside value to the centre value.
    if (span <= 0) {
        return static_cast<std::int32_t>(centreValue);
    }
    if (value > centre) {
        return static_cast<std::int32_t>(centreValue + (value - centre) * (last - centreValue - 2) / span + 1);
    }
    // With the same ranges, value 49 gives 31 and values 1 and 2 give 1, so 0 comes only at the
    // end.
    return static_cast<std::int32_t>(centreValue + (first - centreValue + 2) * (centre - value) / span - 1);
}
