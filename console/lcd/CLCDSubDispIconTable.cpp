#include "console/lcd/CLCDSubDispLayer.h"

#include <array>

namespace {

// Packed 1-bit images: header (format 0, width), height, then one
// little-endian 16-bit word per row, bit 15 the leftmost column.
constexpr std::array<std::uint8_t, 4 + 13 * 2> kPlayIcon = {
    7, 0, 13, 0,                                                      //
    0, 0x80, 0, 0xC0, 0, 0xE0, 0, 0xF0, 0, 0xF8, 0, 0xFC, 0, 0xFE,  //
    0, 0xFC, 0, 0xF8, 0, 0xF0, 0, 0xE0, 0, 0xC0, 0, 0x80,
};

constexpr std::array<std::uint8_t, 4 + 8 * 2> kRecordIcon = {
    8, 0, 8, 0,  //
    0, 0x3C, 0, 0x7E, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0x7E, 0, 0x3C,
};

}  // namespace

namespace sub_display {
const std::uint8_t* PlayIcon() noexcept { return kPlayIcon.data(); }
const std::uint8_t* RecordIcon() noexcept { return kRecordIcon.data(); }
}  // namespace sub_display
