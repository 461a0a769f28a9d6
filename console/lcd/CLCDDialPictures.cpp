/*
 * Paints the dial pictures once, on first request, into owned byte buffers and hands out pointers
 * to packed images that view those buffers. Paint writes the image header and fills every pixel
 * from a callback, while PaintFace and PaintKnobs supply the disc and the tall strip of knob
 * frames. Large and Small each hold one set built on first use, and the four public getters pick a
 * coloured or grey face with its knob strip from the matching set. The pointers stay valid for the
 * rest of the run because the sets are function statics.
 */
#include "console/lcd/CLCDPaneDial.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

// The dial pictures are drawn here once, in 8-bit palette indexes: a face
// disc in the dial's colour with a grey rim, and a strip of knob frames
// whose pointer turns from 7 to 5 o'clock over the 24 frames. Index 255
// leaves the background as it is.

namespace {

constexpr std::uint8_t kClear = 255;
constexpr std::uint8_t kRim = 72;
constexpr std::uint8_t kKnob = 15;
constexpr std::uint8_t kPointer = 34;
constexpr std::uint8_t kGreyFace = 75;
constexpr int kSteps = 24;

struct SPicture {
    std::vector<std::uint8_t> bytes;
    SHMIPackedImage image;
};

// An image of width x height 8-bit pixels, filled by fn(x, y).
template <class Fn>
void Paint(SPicture& picture, int width, int height, Fn&& fn)
{
    // Rows lie row bytes apart; any bytes past width in a row keep kClear from the fill below.
    const int row = PackedImageRowBytes(packed_image::kFormat8Bit, width);
    // The header word holds the format in bits 14 and 15 and the width in the low 14 bits, so
    // widths must stay below 16384; it is stored low byte first, then the height the same way.
    const auto header = static_cast<std::uint16_t>((packed_image::kFormat8Bit << 14) | width);
    picture.bytes.assign(4 + static_cast<std::size_t>(row * height), kClear);
    picture.bytes[0] = static_cast<std::uint8_t>(header & 0xFF);
    picture.bytes[1] = static_cast<std::uint8_t>(header >> 8);
    picture.bytes[2] = static_cast<std::uint8_t>(height & 0xFF);
    picture.bytes[3] = static_cast<std::uint8_t>(height >> 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The 4 skips the header bytes.
            picture.bytes[4 + static_cast<std::size_t>(y * row + x)] = fn(x, y);
        }
    }
    // The image views the vector's bytes, so the vector must not be resized or reassigned
    // afterwards.
    picture.image.bytes = picture.bytes;
}

void PaintFace(SPicture& picture, int size, std::uint8_t color)
{
    // For size 30, c is 14.5 and r is 15, so pixels farther than 14.75 stay clear and those
    // between 13.75 and 14.75 form the one-pixel rim.
    const double c = (size - 1) / 2.0;
    const double r = size / 2.0;
    Paint(picture, size, size, [&](int x, int y) {
        const double d = std::hypot(x - c, y - c);
        if (d > r - 0.25) {
            return kClear;
        }
        return d > r - 1.25 ? kRim : color;
    });
}

void PaintKnobs(SPicture& picture, int size)
{
    const double c = (size - 1) / 2.0;
    const double r = size / 2.0;
    Paint(picture, size, size * kSteps, [&](int x, int yy) {
        // The strip stacks kSteps frames vertically: with size 15, strip row 37 is frame 2, row 7.
        const int step = yy / size;
        const int y = yy % size;
        const double d = std::hypot(x - c, y - c);
        if (d > r - 0.25) {
            return kClear;
        }
        // 0 points to 7 o'clock (225 degrees), 23 to 5 o'clock (-45 degrees).
        const double angle = (225.0 - 270.0 * step / (kSteps - 1)) * std::numbers::pi / 180.0;
        // The pointer dot sits 0.6 r from the middle along the angle, and y is subtracted because
        // screen y grows downward; frame 12 gives about 84 degrees, just right of straight up.
        const double px = c + std::cos(angle) * r * 0.6;
        const double py = c - std::sin(angle) * r * 0.6;
        return std::hypot(x - px, y - py) <= r * 0.3 ? kPointer : kKnob;
    });
}

constexpr std::array<std::uint8_t, 5> kFaceColors{225, 187, 134, 197, 97}; // P, R, G, B, N

struct SDialSet {
    std::array<SPicture, 5> faces;
    SPicture greyFace;
    SPicture knobs;
    SPicture greyKnobs;

    SDialSet(int faceSize, int knobSize)
    {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            PaintFace(faces[i], faceSize, kFaceColors[i]);
        }
        PaintFace(greyFace, faceSize, kGreyFace);
        PaintKnobs(knobs, knobSize);
        PaintKnobs(greyKnobs, knobSize);
    }
};

const SDialSet& Large()
{
    // Built on the first call only; the small set below uses a 19-pixel face and 10-pixel knobs.
    static const SDialSet set(30, 15);
    return set;
}

const SDialSet& Small()
{
    static const SDialSet set(19, 10);
    return set;
}

SDialPictures Pick(const SDialSet& set, EDialColor color)
{
    // The colour value indexes faces directly, so it must be below five.
    return {&set.faces[static_cast<std::size_t>(color)].image, &set.knobs.image};
}

} // namespace

SDialPictures GetLargeDialPictures(EDialColor color)
{
    return Pick(Large(), color);
}

SDialPictures GetSmallDialPictures(EDialColor color)
{
    return Pick(Small(), color);
}

SDialPictures GetLargeDialGreyPictures()
{
    return {&Large().greyFace.image, &Large().greyKnobs.image};
}

SDialPictures GetSmallDialGreyPictures()
{
    return {&Small().greyFace.image, &Small().greyKnobs.image};
}
