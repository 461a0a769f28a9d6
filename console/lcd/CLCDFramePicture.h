#pragma once

// Generates the corner, cap and bar pictures of the frame drawers at compile
// time. A picture is cut from a small bevelled frame: concentric one-pixel
// rings, each with its own top, left, right and bottom colour (light top and
// left for raised frames, dark for sunken ones), an inside colour and chamfered
// corners. The frame drawers then stretch the pieces and draw the straight
// edges in the same colours, so any frame size looks like the small one.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace lcd_picture {

inline constexpr std::uint8_t kClear = 255; // not painted
inline constexpr std::uint16_t kFormat8Bit = 0x8000;
inline constexpr std::uint16_t kOpaque = 0x0800;

struct SRing {
    std::uint8_t top = kClear;
    std::uint8_t left = kClear;
    std::uint8_t right = kClear;
    std::uint8_t bottom = kClear;
};

// A ring of one colour all round.
[[nodiscard]] constexpr SRing Flat(std::uint8_t colour) { return {colour, colour, colour, colour}; }

struct SBevel {
    std::array<SRing, 3> rings{};
    int ringCount = 0;
    std::uint8_t inside = kClear; // beyond the last ring
    int chamfer = 0;              // corner pixels cut away: those with dx + dy < chamfer
};

// The colour of pixel (x, y) of a w x h frame drawn with the bevel. Along the
// chamfer a ring follows the diagonal; where a pixel is as near to a side as to
// the top or bottom, the top or bottom colour wins.
[[nodiscard]] constexpr std::uint8_t BevelPixel(const SBevel& bevel, int w, int h, int x, int y)
{
    const int dl = x;
    const int dt = y;
    const int dr = w - 1 - x;
    const int db = h - 1 - y;
    const int dx = std::min(dl, dr);
    const int dy = std::min(dt, db);
    const int diagonal = dx + dy - bevel.chamfer;
    if (diagonal < 0) return kClear;
    const int ring = std::min({dx, dy, diagonal});
    if (ring >= bevel.ringCount) return bevel.inside;
    const SRing& r = bevel.rings[static_cast<std::size_t>(ring)];
    if (dy <= dx) return dt <= db ? r.top : r.bottom;
    return dl <= dr ? r.left : r.right;
}

[[nodiscard]] constexpr std::size_t RowBytes(int width) { return static_cast<std::size_t>((width + 1) & ~1); }

// An 8-bit packed image: header (format 2, opaque flag, width), height, rows;
// within each 16-bit word the left pixel is the high byte.
template <int W, int H>
using Picture = std::array<std::uint8_t, 4 + H * RowBytes(W)>;

template <int W, int H, class PixelAt>
[[nodiscard]] constexpr Picture<W, H> MakePicture(bool opaque, PixelAt pixelAt)
{
    static_assert(W > 0 && W < 0x800 && H > 0);
    Picture<W, H> picture{};
    const auto header = static_cast<std::uint16_t>(kFormat8Bit | (opaque ? kOpaque : 0) | W);
    picture[0] = static_cast<std::uint8_t>(header & 0xFF);
    picture[1] = static_cast<std::uint8_t>(header >> 8);
    picture[2] = static_cast<std::uint8_t>(H & 0xFF);
    picture[3] = static_cast<std::uint8_t>(H >> 8);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < static_cast<int>(RowBytes(W)); ++x) {
            const std::size_t at = 4 + static_cast<std::size_t>(y) * RowBytes(W) + static_cast<std::size_t>(x ^ 1);
            picture[at] = x < W ? pixelAt(x, y) : kClear;
        }
    }
    return picture;
}

// Four corners of w x h (top-left, top-right, bottom-left, bottom-right)
// stacked top to bottom: the quarters of a 2w x 2h frame.
template <int W, int H>
[[nodiscard]] constexpr Picture<W, 4 * H> Corners(const SBevel& bevel)
{
    return MakePicture<W, 4 * H>(false, [&bevel](int x, int y) {
        const int corner = y / H;
        const int fx = x + (corner % 2) * W;
        const int fy = y % H + (corner / 2) * H;
        return BevelPixel(bevel, 2 * W, 2 * H, fx, fy);
    });
}

// The left and right end of a 2w x h frame, stacked: left cap in the top half.
template <int W, int H>
[[nodiscard]] constexpr Picture<W, 2 * H> Caps(const SBevel& bevel)
{
    return MakePicture<W, 2 * H>(false, [&bevel](int x, int y) {
        const int cap = y / H;
        return BevelPixel(bevel, 2 * W, H, x + cap * W, y % H);
    });
}

// A whole w x h bevelled piece (a bar stretched by its middle row).
template <int W, int H>
[[nodiscard]] constexpr Picture<W, H> Piece(const SBevel& bevel, bool opaque)
{
    return MakePicture<W, H>(opaque, [&bevel](int x, int y) { return BevelPixel(bevel, W, H, x, y); });
}

// Our own picture of a stage unit's front (and of this console): a dark case
// with a lighter panel, a row of jacks along the bottom and a status light.
[[nodiscard]] constexpr std::uint8_t UnitFrontPixel(int w, int h, int x, int y)
{
    constexpr std::uint8_t kCase = 40;
    constexpr std::uint8_t kPanel = 44;
    constexpr std::uint8_t kJack = 0;
    constexpr std::uint8_t kLight = 13;
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kCase;
    const int jackRow = h - 4;
    if (h > 12 && y >= jackRow - 1 && y <= jackRow && x > 3 && x < w - 4 && x % 4 < 2) return kJack;
    if (x >= 3 && x <= 5 && y >= 3 && y <= 4) return kLight;
    return kPanel;
}

template <int W, int H>
[[nodiscard]] constexpr Picture<W, H> UnitFront()
{
    return MakePicture<W, H>(true, [](int x, int y) { return UnitFrontPixel(W, H, x, y); });
}

// The pixel (x, y) of an 8-bit picture.
template <std::size_t N>
[[nodiscard]] constexpr std::uint8_t PixelOf(const std::array<std::uint8_t, N>& picture, int x, int y)
{
    const int width = (picture[0] | (picture[1] << 8)) & 0x07FF;
    return picture[4 + static_cast<std::size_t>(y) * RowBytes(width) + static_cast<std::size_t>(x ^ 1)];
}

} // namespace lcd_picture
