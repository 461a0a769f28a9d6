#pragma once

#include <cstdint>

// A stored switch outside 0..1 becomes 1 when positive and 0 when negative;
// answers whether it already was 0 or 1.
[[nodiscard]] constexpr bool NormaliseBool(std::int32_t& value) noexcept
{
    if (value == 0 || value == 1) {
        return true;
    }
    value = value > 0 ? 1 : 0;
    return false;
}
