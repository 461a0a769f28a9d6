#pragma once

// The LCD's fixed 256-colour palette. Everything on the LCD is drawn in 8-bit
// indexes into it; the 32-bit frame buffer holds the colours. Index 255 is
// "no colour": it maps to white with alpha 0, which the LCD ports never paint.

#include <cstdint>
#include <span>

#include "console/hmi/CHMIGraphDevice.h"

inline constexpr int kLCDPaletteSize = 256;
// Size of the colour-to-index table: one entry per 4-bit red, green and blue.
inline constexpr int kLCDNearestTableSize = 4096;

// Indexes the toolkit uses by number. Plain constants of the index type, as
// the roles of CLCDColors.h are, so that either kind mixes with the other.
inline constexpr std::uint8_t kLCDColorBlack = 0;
inline constexpr std::uint8_t kLCDColorSmallText = 8;     // grey of the small text style
inline constexpr std::uint8_t kLCDColorDefaultPen = 15;   // default pen of LCD ports
inline constexpr std::uint8_t kLCDColorText = 34;         // standard text
inline constexpr std::uint8_t kLCDColorCursor = 36;       // cursor frame and selected row
inline constexpr std::uint8_t kLCDColorBackground = 67;   // window and screen background, LCD clear colour
inline constexpr std::uint8_t kLCDColorBlueDarkest = 64;  // blue frame shades 64 (darkest) to 71 (lightest)
inline constexpr std::uint8_t kLCDColorBlueLightest = 71;
inline constexpr std::uint8_t kLCDColorGreyDarkest = 72;  // grey frame shades 72 to 79
inline constexpr std::uint8_t kLCDColorGreyLightest = 79;
inline constexpr std::uint8_t kLCDColorNone = 255;        // leaves pixels unchanged

// The palette entries as 0xRRGGBB (all opaque; entry 255 is stored as 0).
[[nodiscard]] std::span<const std::uint32_t> LCDPalette();

// The colour of an index: the palette entry, opaque; 255 white with alpha 0.
[[nodiscard]] SColorARGB LCDIndexColor(int index);

// The palette index (0 to 254) closest to a colour, read from the 4096-entry
// table at red high nibble * 256 + green high nibble * 16 + blue high nibble.
[[nodiscard]] int LCDNearestIndex(SColorARGB colour);

// Fills the colour-to-index table. Start-up runs it once; a lookup before
// start-up builds it on first use.
void BuildLCDNearestIndexTable();

// The table entry for 12-bit colour i: the first palette entry 0 to 254 with
// the smallest squared distance to the colour (i >> 8, (i >> 4) & 15, i & 15)
// with every nibble scaled by 17.
[[nodiscard]] std::uint8_t ComputeLCDNearestIndex(int i);
