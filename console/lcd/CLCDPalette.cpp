/*
 * Maps between palette indexes and colours: an index gives its opaque palette entry, and a colour
 * gives the nearest entry through a 4096-entry table indexed by the top four bits of each channel
 * and built once on first use.
 */
#include "console/lcd/CLCDPalette.h"

#include <array>

namespace {

const std::array<std::uint8_t, kLCDNearestTableSize>& NearestTable()
{
    // Built by a lambda in a function-local static, so the first caller fills it once and later
    // calls reuse it.
    static const std::array<std::uint8_t, kLCDNearestTableSize> table = [] {
        std::array<std::uint8_t, kLCDNearestTableSize> t{};
        for (int i = 0; i < kLCDNearestTableSize; ++i) t[static_cast<std::size_t>(i)] = ComputeLCDNearestIndex(i);
        return t;
    }();
    return table;
}

} // namespace

SColorARGB LCDIndexColor(int index)
{
    const auto i = static_cast<std::uint8_t>(index);
    if (i == kLCDColorNone) return {0, 255, 255, 255};
    const std::uint32_t rgb = LCDPalette()[i];
    return SColorARGB::Opaque(
        static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
}

std::uint8_t ComputeLCDNearestIndex(int i)
{
    // Nibbles scaled by 17 span 0 to 255: nibble 15 gives 255 and nibble 8 gives 136.
    const int r = ((i >> 8) & 15) * 17;
    const int g = ((i >> 4) & 15) * 17;
    const int b = (i & 15) * 17;
    const std::span<const std::uint32_t> palette = LCDPalette();
    int best = 0;
    int bestDistance = -1;
    // Stops before kLCDColorNone, so index 255 is never chosen.
    for (int n = 0; n < kLCDColorNone; ++n) {
        const std::uint32_t rgb = palette[static_cast<std::size_t>(n)];
        const int dr = r - static_cast<int>((rgb >> 16) & 0xFF);
        const int dg = g - static_cast<int>((rgb >> 8) & 0xFF);
        const int db = b - static_cast<int>(rgb & 0xFF);
        const int distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) { // ties keep the lower index
            best = n;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void BuildLCDNearestIndexTable() { (void)NearestTable(); }

int LCDNearestIndex(SColorARGB colour)
{
    const int i = (colour.r >> 4) * 256 + (colour.g >> 4) * 16 + (colour.b >> 4);
    return NearestTable()[static_cast<std::size_t>(i)];
}
