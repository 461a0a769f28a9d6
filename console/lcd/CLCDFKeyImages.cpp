/*
 * Builds the LCD frame's key, tab-underline and lamp pictures as 8-bit packed images at run time,
 * each built once, on its first request. SImage8 fills a byte buffer with a four-byte header and
 * one palette index per pixel from a colour function, then points its SHMIPackedImage at that
 * buffer. KeyPixel shapes a key face from the SKeyColours ramp that ColoursOf picks. KeyImage
 * keeps one static image per key kind, and LCDFKeyImage maps a run-time kind onto those instances.
 * LinePixel and LampPixel shape the underline and lamp pictures in the same way.
 */
#include "console/lcd/CLCDFKeyImages.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {

// An opaque 8-bit packed image whose pixels are colour(x, y). The image
// refers to the object's own bytes, so a picture stays where it was made.
struct SImage8 {
    template <class Fn>
    SImage8(int width, int height, Fn&& colour)
    {
        const int row = PackedImageRowBytes(packed_image::kFormat8Bit, width);
        const auto header = static_cast<std::uint16_t>((packed_image::kFormat8Bit << 14) | 0x0800 | width);
        // Four header bytes come first, then row * height pixel bytes. All of them start as zero,
        // so any row padding past width stays 0.
        bytes.assign(4 + static_cast<std::size_t>(row * height), 0);
        // The header word and the height are stored low byte first.
        bytes[0] = static_cast<std::uint8_t>(header & 0xFF);
        bytes[1] = static_cast<std::uint8_t>(header >> 8);
        bytes[2] = static_cast<std::uint8_t>(height & 0xFF);
        bytes[3] = static_cast<std::uint8_t>(height >> 8);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bytes[static_cast<std::size_t>(4 + y * row + x)] = colour(x, y);
            }
        }
        // From here on, bytes must not be resized or reassigned, or image would refer to released
        // storage.
        image.bytes = bytes;
    }
    SImage8(const SImage8&) = delete;
    SImage8& operator=(const SImage8&) = delete;

    std::vector<std::uint8_t> bytes;
    SHMIPackedImage image;
};

// Palette ramps, darkest first, and the colours around a key.
struct SKeyColours {
    std::array<std::uint8_t, 4> ramp; // top highlight, upper body, lower body, bottom shade
};
constexpr std::uint8_t kRowBack = 0;
constexpr std::uint8_t kOutline = 78;

constexpr SKeyColours kPlain{{79, 77, 76, 74}};
constexpr SKeyColours kBlueCurrent{{95, 93, 92, 129}};
constexpr SKeyColours kGreyCurrent{{103, 102, 101, 99}};
constexpr SKeyColours kBlueOthers{{131, 129, 128, 90}};
constexpr SKeyColours kGreyOthers{{99, 98, 97, 96}};
constexpr SKeyColours kOn{{89, 88, 87, 85}};
constexpr SKeyColours kOff{{75, 74, 73, 72}};

// A rounded key face with a one-pixel outline inside a 2-pixel margin.
std::uint8_t KeyPixel(const SKeyColours& c, int x, int y)
{
    constexpr int left = 2;
    constexpr int top = 2;
    constexpr int right = kLCDFKeyImageWidth - 3;
    constexpr int bottom = kLCDFKeyImageHeight - 3;
    // With the 78 x 48 key, the face spans x 2..75 and y 2..45. Everything outside that is row
    // background.
    if (x < left || x > right || y < top || y > bottom) {
        return kRowBack;
    }
    const bool cornerX = x == left || x == right;
    const bool cornerY = y == top || y == bottom;
    // The four face corners stay background, which rounds the outline.
    if (cornerX && cornerY) {
        return kRowBack;
    }
    if (cornerX || cornerY) {
        return kOutline;
    }
    // Interior rows of the 78 x 48 key: row 3 takes ramp[0], rows 4..22 ramp[1], rows 23..42
    // ramp[2] and rows 43..44 ramp[3]. Rows 2 and 45 already went to the outline.
    if (y == top + 1) {
        return c.ramp[0];
    }
    if (y >= bottom - 2) {
        return c.ramp[3];
    }
    return y < (top + bottom) / 2 ? c.ramp[1] : c.ramp[2];
}

const SKeyColours& ColoursOf(ELCDFKeyImage kind)
{
    // kPlain, and any value outside the listed kinds, falls through to the plain colours.
    switch (kind) {
    case ELCDFKeyImage::kTabCurrentB:
        return kBlueCurrent;
    case ELCDFKeyImage::kTabCurrentG:
        return kGreyCurrent;
    case ELCDFKeyImage::kTabOthersB:
        return kBlueOthers;
    case ELCDFKeyImage::kTabOthersG:
        return kGreyOthers;
    case ELCDFKeyImage::kOn:
        return kOn;
    case ELCDFKeyImage::kOff:
        return kOff;
    default:
        return kPlain;
    }
}

template <ELCDFKeyImage Kind>
const SHMIPackedImage& KeyImage()
{
    // This is a function-local static, so each Kind's picture is built on its first call and lives
    // until program end. The language serialises concurrent first calls.
    static const SImage8 image(kLCDFKeyImageWidth, kLCDFKeyImageHeight,
                               [](int x, int y) { return KeyPixel(ColoursOf(Kind), x, y); });
    return image.image;
}

// The underline spans the key face.
std::uint8_t LinePixel(std::uint8_t colour, int x) { return x >= 3 && x < kLCDFKeyImageWidth - 3 ? colour : kRowBack; }

// A round lamp of radius 4 centred in a 10 x 10 frame.
std::uint8_t LampPixel(std::uint8_t lit, std::uint8_t rim, int x, int y)
{
    // Coordinates are doubled so the frame's centre, 4.5, lands on 0, and x 0..9 gives dx -9..9.
    // If d2 is above 81 the pixel is outside the lamp; 49 < d2 <= 81 is the rim ring. Example:
    // (0,0) gives d2 162, outside; (4,4) gives 2, lit.
    const int dx = 2 * x - 9;
    const int dy = 2 * y - 9;
    const int d2 = dx * dx + dy * dy;
    if (d2 > 81) {
        return 96;
    }
    return d2 > 49 ? rim : lit;
}

} // namespace

const SHMIPackedImage& LCDFKeyImage(ELCDFKeyImage kind)
{
    // Each case names its own KeyImage instantiation, because the template argument must be a
    // compile-time constant. Unlisted values get the plain key.
    switch (kind) {
    case ELCDFKeyImage::kTabCurrentB:
        return KeyImage<ELCDFKeyImage::kTabCurrentB>();
    case ELCDFKeyImage::kTabCurrentG:
        return KeyImage<ELCDFKeyImage::kTabCurrentG>();
    case ELCDFKeyImage::kTabOthersB:
        return KeyImage<ELCDFKeyImage::kTabOthersB>();
    case ELCDFKeyImage::kTabOthersG:
        return KeyImage<ELCDFKeyImage::kTabOthersG>();
    case ELCDFKeyImage::kOn:
        return KeyImage<ELCDFKeyImage::kOn>();
    case ELCDFKeyImage::kOff:
        return KeyImage<ELCDFKeyImage::kOff>();
    default:
        return KeyImage<ELCDFKeyImage::kPlain>();
    }
}

const SHMIPackedImage& LCDTabLineImageB()
{
    // Columns 3..74 take the colour; the three columns at each side stay row background.
    static const SImage8 image(kLCDFKeyImageWidth, 1, [](int x, int) { return LinePixel(94, x); });
    return image.image;
}

const SHMIPackedImage& LCDTabLineImageG()
{
    static const SImage8 image(kLCDFKeyImageWidth, 1, [](int x, int) { return LinePixel(102, x); });
    return image.image;
}

const SHMIPackedImage& LCDZiraLampImage()
{
    // Rows 0..9 hold one lamp and rows 10..19 a second one in other colours. Using y - 10 gives
    // the second lamp the same centre.
    static const SImage8 image(10, 20, [](int x, int y) {
        return y < 10 ? LampPixel(74, 72, x, y) : LampPixel(22, 28, x, y - 10);
    });
    return image.image;
}
