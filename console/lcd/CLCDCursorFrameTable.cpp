#include "console/lcd/CLCDCursorFrame.h"

#include <array>
#include <span>

namespace lcd_cursor {

// Margin presets: left, top, right, bottom added to the pane rect.
constexpr std::array<SRect16, 7> kMarginPresets{{
    {-16, -2, 16, 22},
    {-2, -2, 59, 2},
    {-17, -8, 17, 40},
    {-7, -8, 69, 8},
    {-4, -5, 84, 5},
    {-2, -2, 60, 2},
    {-23, -2, 22, 40},
}};
static_assert(kMarginPresets.size() == 7);

std::span<const SRect16> MarginPresets() noexcept
{
    return kMarginPresets;
}

} // namespace lcd_cursor
