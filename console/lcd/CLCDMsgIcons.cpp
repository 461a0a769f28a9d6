#include "console/lcd/CLCDMsgIcons.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A 1-bit packed image of width x height whose set pixels are those where
// inked(x, y) holds; rows are 16-bit little-endian words, the leftmost
// pixel in the top bit. The image refers to the object's own bytes, so an
// icon stays where it was made.
struct SIcon {
    template <class Fn>
    SIcon(int width, int height, Fn&& inked);
    SIcon(const SIcon&) = delete;
    SIcon& operator=(const SIcon&) = delete;

    std::vector<std::uint8_t> bytes;
    SHMIPackedImage image;
};

template <class Fn>
SIcon::SIcon(int width, int height, Fn&& inked)
{
    SIcon& icon = *this;
    const int row = PackedImageRowBytes(packed_image::kFormat1Bit, width);
    const auto header = static_cast<std::uint16_t>((packed_image::kFormat1Bit << 14) | width);
    icon.bytes.assign(4 + static_cast<std::size_t>(row * height), 0);
    icon.bytes[0] = static_cast<std::uint8_t>(header & 0xFF);
    icon.bytes[1] = static_cast<std::uint8_t>(header >> 8);
    icon.bytes[2] = static_cast<std::uint8_t>(height & 0xFF);
    icon.bytes[3] = static_cast<std::uint8_t>(height >> 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!inked(x, y)) {
                continue;
            }
            const int word = 4 + y * row + (x / 16) * 2;
            const int bit = 15 - x % 16;
            icon.bytes[static_cast<std::size_t>(word + (bit < 8 ? 0 : 1))] |= static_cast<std::uint8_t>(1u << (bit % 8));
        }
    }
    icon.image.bytes = icon.bytes;
}

// A ring of the given outer radius and thickness around the centre of a size x size square.
bool InRing(int x, int y, int size, double thickness)
{
    const double c = (size - 1) / 2.0;
    const double d = std::hypot(x - c, y - c);
    return d <= size / 2.0 - 0.5 && d >= size / 2.0 - 0.5 - thickness;
}

bool InRect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

// A question mark drawn from a hook, a stem and a dot, in a 34-pixel square.
bool InQuestionMark(int x, int y)
{
    const double d = std::hypot(x - 16.5, y - 13.0);
    const bool hook = d >= 3.5 && d <= 6.5 && (y <= 13 || x >= 17);
    return hook || InRect(x, y, 15, 18, 19, 22) || InRect(x, y, 15, 24, 19, 28);
}

bool InCross(int x, int y)
{
    const int a = x - 17;
    const int b = y - 17;
    return std::abs(a) <= 8 && std::abs(b) <= 8 && (std::abs(a - b) <= 2 || std::abs(a + b) <= 2);
}

// A triangle standing on its base in a 32 x 34 box, with a mark inside.
bool InCaution(int x, int y)
{
    const double half = (y - 1) * 15.5 / 32.0;
    const double c = 15.5;
    const bool inside = y >= 1 && y <= 32 && std::abs(x - c) <= half;
    const bool innerArea = y >= 6 && y <= 29 && std::abs(x - c) <= half - 3.0;
    const bool edge = inside && !innerArea;
    const bool mark = InRect(x, y, 14, 11, 18, 23) || InRect(x, y, 14, 25, 18, 28);
    return edge || mark;
}

} // namespace

const SHMIPackedImage& LCDConfirmIcon()
{
    static const SIcon icon(34, 34, [](int x, int y) { return InRing(x, y, 34, 2.5) || InQuestionMark(x, y); });
    return icon.image;
}

const SHMIPackedImage& LCDCautionIcon()
{
    static const SIcon icon(32, 34, [](int x, int y) { return InCaution(x, y); });
    return icon.image;
}

const SHMIPackedImage& LCDErrorIcon()
{
    static const SIcon icon(34, 34, [](int x, int y) { return InRing(x, y, 34, 2.5) || InCross(x, y); });
    return icon.image;
}

const SHMIPackedImage& LCDScrollThumbImage()
{
    // A block with rounded corners.
    static const SIcon icon(15, 15, [](int x, int y) {
        const bool corner = (x == 0 || x == 14) && (y == 0 || y == 14);
        return !corner;
    });
    return icon.image;
}
