/*
 * Maps a value linearly from one range onto a range of steps, with one shared default converter.
 */
#include "console/hmi/CUIDialValueConverter.h"

namespace {

constinit const CUIDialValueConverter g_defaultConverter;

} // namespace

const CUIDialValueConverter& GetDefaultDialValueConverter() noexcept
{
    return g_defaultConverter;
}

std::int32_t CUIDialValueConverter::MapToStep(std::int32_t value, std::int32_t lo, std::int32_t hi,
                                              std::int32_t first, std::int32_t last) const
{
    // Equal range ends would divide by zero, so every value maps to the first step.
    if (hi == lo) {
        return first;
    }
    // The product is taken in 64 bits and the division truncates; value 5 in 0..10 onto steps 0..4
    // gives 5 × 4 / 10 + 0 = 2.
    const std::int64_t step = static_cast<std::int64_t>(value - lo) * (last - first) / (hi - lo) + first;
    return static_cast<std::int32_t>(step);
}
