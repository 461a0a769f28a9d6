#pragma once

#include <cstdint>
#include <span>

// The glyph records of the bitmap fonts: per code a left offset, a width in
// pixels, then the cell's rows of ceil(width / 8) bytes (MSB leftmost, 1 ink).
std::span<const uint8_t> TextFontGlyphs6x8(); // codes 1 to 255, 6 x 8 cells
std::span<const uint8_t> TextFontGlyphs6x9(); // codes 32 to 127, 6 x 9 cells
