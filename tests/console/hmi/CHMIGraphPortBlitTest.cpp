// The 32-bit port's blits (1, 2, 8 and 16 bits per pixel) write whole runs of
// a row at once; they must leave every pixel and the dirty rect exactly as the
// pixel-by-pixel loop does, whatever cuts the image: the device, the clip
// rect, the visibility mask, the edge mask, and whatever the source's row
// layout is.

#include "console/hmi/CHMIGraphPort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int kBlitDeviceW = 64;
constexpr int kBlitDeviceH = 40;
// Indexes the test palette leaves unpainted besides 255.
constexpr int kClearIndex = 40;

// Pixel memory and device of the test port, made before the port that draws into them.
struct SBlitTestFrame {
    SBlitTestFrame() { device.SetPixels(memory.data()); }
    std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(kBlitDeviceW * kBlitDeviceH);
    CHMIGraphDevice32 device{kBlitDeviceW, kBlitDeviceH, nullptr};
};

// A 64 x 40 frame buffer with a palette in which every index has its own colour
// and two indexes are never painted.
class BlitTestPort : private SBlitTestFrame, public CHMIGraphPort32 {
public:
    BlitTestPort() : CHMIGraphPort32(device)
    {
        SetBounds({0, 0, kBlitDeviceW, kBlitDeviceH});
        // Pen, back and back copy painted, pen copy not: an inverse 1-bit
        // image leaves its clear bits alone.
        SetColorState({10, 20, 30, kClearIndex});
        SetTransparentKey(kKey16);
        // Every pixel different, so a pixel written in the wrong place shows.
        for (std::size_t n = 0; n < memory.size(); ++n) memory[n] = Background(n);
        device.ResetDirtyRect();
    }
    using CHMIGraphPort32::BlitPerPixel;
    [[nodiscard]] SColorARGB ColorOfIndex(int index) const override
    {
        if (index == 255 || index == kClearIndex) return {0, 1, 2, 3};
        return SColorARGB::Opaque(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
            static_cast<std::uint8_t>(index * 7));
    }
    // Every word its own colour, but some are the transparent key and some unpainted.
    [[nodiscard]] SColorARGB ColorOf16Bit(std::uint16_t word, bool) const override
    {
        if (word % 7 == 0) return kKey16;
        if (word % 11 == 0) return {0, 4, 5, 6};
        return SColorARGB::Opaque(static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word),
            static_cast<std::uint8_t>((word >> 8) ^ word));
    }
    static constexpr SColorARGB kKey16{255, 1, 2, 3};
    [[nodiscard]] const std::vector<std::uint32_t>& Memory() const { return memory; }
    [[nodiscard]] static std::uint32_t Background(std::size_t n) { return 0x01000000u + static_cast<std::uint32_t>(n); }
    [[nodiscard]] int ChangedPixels() const
    {
        int changed = 0;
        for (std::size_t n = 0; n < memory.size(); ++n) changed += memory[n] != Background(n) ? 1 : 0;
        return changed;
    }
};

struct SBlitCase {
    const char* name;
    SPoint16 pen;
    SPoint16 origin;
    SRect16 clip;           // empty: the port's bounds
    SRect16 shape;          // visible part of the visibility mask; empty: no mask
    bool checkeredShape;    // the shape drawn with a checker pattern
    int width;
    int rows;
    int bytesPerRow;        // below 0: rowAdvance below
    bool byteSwap;
    std::uint16_t edgeMask;
    bool withAdvances;
    bool drawsSomething;
};

constexpr SRect16 kNone{};

const SBlitCase kBlitCases[] = {
    {"packed rows", {3, 2}, {}, kNone, kNone, false, 20, 10, 20, false, 0xFFFF, false, true},
    {"odd width", {5, 4}, {}, kNone, kNone, false, 21, 9, 22, false, 0xFFFF, false, true},
    {"device rows", {7, 1}, {}, kNone, kNone, false, 25, 12, 30, true, 0xFFFF, false, true},
    {"origin and negative pen", {-4, -3}, {10, 5}, kNone, kNone, false, 30, 20, 30, true, 0xFFFF, false, true},
    {"above and left of the device", {-9, -6}, {}, kNone, kNone, false, 30, 20, 30, false, 0xFFFF, false, true},
    {"past right and bottom", {50, 33}, {}, kNone, kNone, false, 30, 20, 30, false, 0xFFFF, false, true},
    {"wholly left of the device", {-40, 2}, {}, kNone, kNone, false, 30, 20, 30, false, 0xFFFF, false, false},
    {"wholly below the device", {2, 40}, {}, kNone, kNone, false, 30, 20, 30, false, 0xFFFF, false, false},
    {"clip rect", {0, 0}, {}, {8, 4, 30, 20}, kNone, false, 40, 30, 40, true, 0xFFFF, false, true},
    {"empty clip rect", {0, 0}, {}, {70, 50, 80, 60}, kNone, false, 40, 30, 40, true, 0xFFFF, false, false},
    {"mask", {2, 1}, {}, kNone, {9, 3, 27, 12}, false, 60, 36, 60, true, 0xFFFF, false, true},
    {"checkered mask", {1, 0}, {}, kNone, {3, 2, 61, 37}, true, 62, 40, 62, false, 0xFFFF, false, true},
    {"mask and clip", {0, 0}, {}, {11, 5, 45, 30}, {9, 3, 37, 33}, true, 64, 40, 64, true, 0xFFFF, false, true},
    {"edge mask", {6, 2}, {}, kNone, kNone, false, 30, 8, 30, true, 0x5FF3, false, true},
    {"edge mask cut at the left", {-3, 2}, {}, kNone, kNone, false, 30, 8, 30, true, 0xA5F0, false, true},
    {"edge mask on a narrow image", {6, 2}, {}, kNone, kNone, false, 9, 8, 10, false, 0x7FBF, false, true},
    {"edge mask and checkered mask", {4, 3}, {}, kNone, {0, 0, 64, 40}, true, 40, 20, 40, false, 0x3CFF, false, true},
    {"repeated row", {2, 2}, {}, kNone, kNone, false, 30, 25, 0, false, 0xFFFF, false, true},
    {"row advances", {2, 2}, {}, kNone, kNone, false, 30, 6, -1, true, 0xFFFF, true, true},
    {"rows below 0 without advances", {2, 2}, {}, kNone, kNone, false, 30, 6, -1, false, 0xFFFF, false, true},
    {"row advances cut at the top", {2, -3}, {}, kNone, kNone, false, 30, 6, -1, true, 0xFFFF, true, true},
    {"small image", {30, 20}, {}, kNone, kNone, false, 7, 5, 8, false, 0xFFFF, false, true},
    {"small image half masked", {30, 20}, {}, kNone, {33, 0, 64, 40}, false, 7, 5, 8, false, 0xFFFF, false, true},
    {"mask showing the whole image", {5, 3}, {}, kNone, {4, 2, 40, 30}, false, 20, 12, 20, true, 0xFFFF, false, true},
    {"mask showing the image's columns", {5, 3}, {}, kNone, {5, 0, 25, 40}, false, 20, 6, -1, true, 0xFFFF, true, true},
    {"mask one column short", {5, 3}, {}, kNone, {6, 0, 25, 40}, false, 20, 12, 20, false, 0xFFFF, false, true},
    {"mask one row short", {5, 3}, {}, kNone, {0, 4, 64, 40}, false, 20, 12, 20, false, 0xFFFF, false, true},
    {"mask showing the whole image's edge-masked columns", {5, 3}, {}, kNone, {4, 2, 40, 30}, false, 20, 12, 20, false,
        0x3FFF, false, true},
};

// Source bytes holding every index, 255 and the test's other clear index often.
std::vector<std::uint8_t> BlitSourceBytes()
{
    std::vector<std::uint8_t> bytes(64 * 256);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto v = static_cast<std::uint8_t>(n * 37 + n / 64 * 11);
        bytes[n] = n % 13 == 0 ? 255 : n % 17 == 0 ? static_cast<std::uint8_t>(kClearIndex) : v;
    }
    return bytes;
}

// Puts the case's state on a port: origin, pen, clip and visibility mask.
// Draws a shape (checkered or solid) less a hole and makes it the port's
// visibility mask; no shape, no mask.
void CopyShapeMask(BlitTestPort& port, CHMIOffScreen1& shapes, const SRect16& shape, const SRect16& hole, bool checkered)
{
    if (shape.IsEmpty()) return;
    shapes.SetPenColor(1);
    if (checkered) shapes.SetDimmed();
    shapes.FillRect(shape);
    shapes.SetPattern(kFillSolid);
    shapes.SetPenColor(0);
    shapes.FillRect(hole);
    port.CopyVisibilityMask(shapes);
}

void PrepareBlitPort(BlitTestPort& port, const SBlitCase& c, CHMIOffScreen1& shapes)
{
    CopyShapeMask(port, shapes, c.shape, kNone, c.checkeredShape);
    if (!c.clip.IsEmpty()) port.SetClip(c.clip);
    port.SetOrigin(c.origin.x, c.origin.y);
    port.MoveTo(c.pen.x, c.pen.y);
}

// The source formats: bits per pixel, and for 1-bit images whether set and
// clear bits swap colours, for 16-bit ones whether the key colour is drawn.
struct SBlitFormat {
    const char* name;
    int bitsPerPixel;
    bool inverse;
    bool opaque;
};

const SBlitFormat kBlitFormats[] = {
    {"1 bit", 1, false, false},
    {"1 bit inverse", 1, true, false},
    {"2 bits", 2, false, false},
    {"8 bits", 8, false, false},
    {"16 bits with the key left out", 16, false, false},
    {"16 bits opaque", 16, false, true},
};

TEST(PortBlitTest, RunsMatchThePixelByPixelBlit)
{
    const std::vector<std::uint8_t> bytes = BlitSourceBytes();
    // The indexes of a 2-bit image's values: a clear one among them.
    const std::array<std::uint8_t, 4> colours{3, kClearIndex, 200, 77};
    for (const SBlitFormat& f : kBlitFormats) {
        SCOPED_TRACE(f.name);
        // 16-bit rows are twice as long as the others' (which are long enough).
        const int scale = f.bitsPerPixel == 16 ? 2 : 1;
        // Forward and back through the middle of the source.
        const std::array<std::int16_t, 6> advances{static_cast<std::int16_t>(64 * scale),
            static_cast<std::int16_t>(-128 * scale), static_cast<std::int16_t>(192 * scale), 0,
            static_cast<std::int16_t>(-64 * scale), static_cast<std::int16_t>(64 * scale)};
        for (const SBlitCase& c : kBlitCases) {
            SCOPED_TRACE(c.name);
            SBlitSource src;
            src.source = bytes.data() + bytes.size() / 2;
            src.width = c.width;
            src.rows = c.rows;
            src.bytesPerRow = c.bytesPerRow * scale;
            src.byteSwap = c.byteSwap;
            src.edgeMask = c.edgeMask;
            src.rowAdvance = c.withAdvances ? advances.data() : nullptr;
            src.inverse = f.inverse;
            src.opaque = f.opaque;
            src.colors = colours.data();
            BlitTestPort runs;
            BlitTestPort pixels;
            CHMIOffScreen1 shapes(PackPoint16(kBlitDeviceW, kBlitDeviceH));
            PrepareBlitPort(runs, c, shapes);
            PrepareBlitPort(pixels, c, shapes);
            switch (f.bitsPerPixel) {
            case 1: runs.Blit1(src); break;
            case 2: runs.Blit2(src); break;
            case 8: runs.Blit8(src); break;
            default: runs.Blit16(src); break;
            }
            pixels.BlitPerPixel(src, f.bitsPerPixel);
            EXPECT_EQ(runs.ChangedPixels() > 0, c.drawsSomething);
            EXPECT_EQ(runs.Device().DirtyRect(), pixels.Device().DirtyRect());
            EXPECT_EQ(runs.PenPos().x, pixels.PenPos().x);
            EXPECT_EQ(runs.PenPos().y, pixels.PenPos().y);
            for (int y = 0; y < kBlitDeviceH; ++y)
                for (int x = 0; x < kBlitDeviceW; ++x) {
                    const std::size_t n = static_cast<std::size_t>(y) * kBlitDeviceW + static_cast<std::size_t>(x);
                    ASSERT_EQ(runs.Memory()[n], pixels.Memory()[n]) << "pixel " << x << "," << y;
                }
        }
    }
}

// Fills and lines of the 32-bit port write whole runs (a column cut once) and
// mark a fill's rect once; they must set exactly the pixels a pixel-by-pixel
// walk of the clip rect, the visibility mask (one run a row, several, none;
// rows cut by bounds changed after the mask was copied) and the pattern sets,
// and leave the dirty rect and pen as the row-by-row fill does.
struct SFillCase {
    const char* name;
    SRect16 rect;   // in port coordinates
    SPoint16 origin;
    SRect16 bounds; // empty: the whole device
    SRect16 clip;   // empty: the port's bounds
    // Shapes drawn into the visibility mask (none: no mask), the second cleared.
    SRect16 shape;
    SRect16 hole;
    bool checkeredShape;
    SRect16 boundsAfterMask; // empty: the bounds stay
};

const SFillCase kFillCases[] = {
    {"inside", {3, 2, 40, 30}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"one pixel", {9, 9, 10, 10}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"empty width", {9, 9, 9, 20}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"empty height", {9, 9, 20, 9}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"past every device edge", {-5, -4, 70, 45}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"wholly right of the device", {64, 3, 80, 9}, {}, kNone, kNone, kNone, kNone, false, kNone},
    {"origin", {-3, -2, 20, 12}, {7, 5}, kNone, kNone, kNone, kNone, false, kNone},
    {"clip rect", {0, 0, 64, 40}, {}, kNone, {5, 3, 33, 29}, kNone, kNone, false, kNone},
    {"outside the clip rect", {0, 0, 10, 10}, {}, kNone, {20, 20, 30, 30}, kNone, kNone, false, kNone},
    {"mask of one run a row", {0, 0, 64, 40}, {}, kNone, kNone, {9, 3, 43, 31}, kNone, false, kNone},
    {"mask rows of two runs", {2, 1, 60, 38}, {}, kNone, kNone, {3, 2, 61, 37}, {13, 8, 29, 20}, false, kNone},
    {"mask hole at byte edges", {0, 0, 64, 40}, {}, kNone, kNone, {0, 0, 64, 40}, {16, 4, 24, 30}, false, kNone},
    {"mask hole of one column", {0, 0, 64, 40}, {}, kNone, kNone, {3, 0, 61, 40}, {13, 4, 14, 30}, false, kNone},
    {"mask ending where a byte ends", {0, 0, 64, 40}, {}, kNone, kNone, {5, 0, 40, 40}, {0, 10, 64, 12}, false, kNone},
    {"mask within one byte", {0, 0, 64, 40}, {}, kNone, kNone, {17, 0, 22, 40}, {19, 20, 20, 25}, false, kNone},
    {"checkered mask", {1, 1, 63, 39}, {}, kNone, kNone, {0, 0, 64, 40}, kNone, true, kNone},
    {"mask, clip and origin", {-4, -4, 50, 50}, {3, 2}, kNone, {11, 5, 45, 30}, {9, 3, 37, 33}, {20, 0, 22, 40}, false,
        kNone},
    {"mask of narrower bounds", {0, 0, 64, 40}, {}, {5, 4, 50, 36}, kNone, {0, 0, 64, 40}, {30, 10, 33, 20}, false,
        kNone},
    {"bounds widened after the mask", {0, 0, 64, 40}, {}, {17, 6, 40, 30}, kNone, {0, 0, 64, 40}, kNone, false,
        {0, 0, 64, 40}},
};

struct SFillColour {
    const char* name;
    int pen;
    const SFillPattern* pattern;
};

const SFillColour kFillColours[] = {
    {"solid", 10, &kFillSolid},
    {"solid unpainted", kClearIndex, &kFillSolid},
    {"checker", 10, &kFillChecker},
};

void PrepareFillPort(BlitTestPort& port, const SFillCase& c, const SFillColour& colour, CHMIOffScreen1& shapes)
{
    if (!c.bounds.IsEmpty()) port.SetBounds(c.bounds);
    CopyShapeMask(port, shapes, c.shape, c.hole, c.checkeredShape);
    if (!c.boundsAfterMask.IsEmpty()) port.SetBounds(c.boundsAfterMask);
    if (!c.clip.IsEmpty()) port.SetClip(c.clip);
    port.SetOrigin(c.origin.x, c.origin.y);
    port.SetPenColor(colour.pen);
    port.SetPattern(*colour.pattern);
    port.MoveTo(1, 1);
    port.Device().ResetDirtyRect();
}

TEST(PortFillTest, SolidRunsMatchThePixelByPixelFill)
{
    for (const SFillColour& colour : kFillColours) {
        SCOPED_TRACE(colour.name);
        for (const SFillCase& c : kFillCases) {
            SCOPED_TRACE(c.name);
            // A fill, then each of its rows, then each of its columns as a line on its own.
            for (const char* way : {"fill", "rows", "columns"}) {
                SCOPED_TRACE(way);
                BlitTestPort runs;
                BlitTestPort rows;
                CHMIOffScreen1 shapes(PackPoint16(kBlitDeviceW, kBlitDeviceH));
                PrepareFillPort(runs, c, colour, shapes);
                PrepareFillPort(rows, c, colour, shapes);
                if (way[0] == 'r') {
                    for (int y = c.rect.top; y < c.rect.bottom && c.rect.left < c.rect.right; ++y)
                        runs.HLine(c.rect.left, y, c.rect.right - 1);
                } else if (way[0] == 'c') {
                    for (int x = c.rect.left; x < c.rect.right && c.rect.top < c.rect.bottom; ++x)
                        runs.VLine(x, c.rect.top, c.rect.bottom - 1);
                } else {
                    runs.FillRect(c.rect);
                }
                rows.CHMIGraphPort::FillRectXY(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
                EXPECT_EQ(runs.Device().DirtyRect(), rows.Device().DirtyRect());
                EXPECT_EQ(runs.PenPos().x, rows.PenPos().x);
                EXPECT_EQ(runs.PenPos().y, rows.PenPos().y);
                const SColorARGB pen = runs.ColorOfIndex(colour.pen);
                for (int y = 0; y < kBlitDeviceH; ++y)
                    for (int x = 0; x < kBlitDeviceW; ++x) {
                        const std::size_t n = static_cast<std::size_t>(y) * kBlitDeviceW + static_cast<std::size_t>(x);
                        std::uint32_t expected = BlitTestPort::Background(n);
                        const int px = x - c.origin.x;
                        const int py = y - c.origin.y;
                        const bool inside = px >= c.rect.left && px < c.rect.right && py >= c.rect.top && py < c.rect.bottom;
                        if (inside && pen.IsPainted() && runs.IsPixelVisible(x, y) && colour.pattern->Has(x, y))
                            std::memcpy(&expected, &pen, sizeof expected);
                        ASSERT_EQ(runs.Memory()[n], expected) << "pixel " << x << "," << y;
                        ASSERT_EQ(rows.Memory()[n], expected) << "row-by-row pixel " << x << "," << y;
                    }
            }
        }
    }
}

// Narrow glyphs (one byte a row) are written row by row from words of shown
// and set columns; every pixel, the dirty rect and the pen must be what the
// glyph's definition says pixel by pixel, whatever cuts it and whatever
// colours are painted.
struct SGlyphCase {
    const char* name;
    SPoint16 pen;
    SPoint16 origin;
    SRect16 clip;  // empty: the port's bounds
    SRect16 shape; // visible part of the visibility mask; empty: no mask
    SRect16 hole;  // cleared from the shape
    bool checkeredShape;
    int width;
    int height;
    int shift;
    int bytesPerRow;
};

const SGlyphCase kGlyphCases[] = {
    {"inside", {10, 5}, {}, kNone, kNone, kNone, false, 8, 12, 0, 1},
    {"narrower than its byte", {10, 5}, {}, kNone, kNone, kNone, false, 5, 12, 0, 1},
    {"wider than its byte", {10, 5}, {}, kNone, kNone, kNone, false, 13, 12, 0, 1},
    {"shifted right", {10, 5}, {}, kNone, kNone, kNone, false, 10, 12, 2, 1},
    {"shifted left", {10, 5}, {}, kNone, kNone, kNone, false, 8, 12, -3, 1},
    {"shifted past its width", {10, 5}, {}, kNone, kNone, kNone, false, 6, 12, 9, 1},
    {"no row length given: a byte a row", {10, 5}, {}, kNone, kNone, kNone, false, 8, 12, 0, 0},
    {"wider than a word", {2, 5}, {}, kNone, kNone, kNone, false, 40, 6, -30, 1},
    {"origin", {-3, 2}, {20, 9}, kNone, kNone, kNone, false, 8, 12, 1, 1},
    {"past the left edge", {-4, 5}, {}, kNone, kNone, kNone, false, 8, 12, 0, 1},
    {"past the right and bottom edges", {59, 33}, {}, kNone, kNone, kNone, false, 8, 12, 0, 1},
    {"above the device", {10, -5}, {}, kNone, kNone, kNone, false, 8, 12, 0, 1},
    {"cut by the clip rect", {10, 5}, {}, {13, 8, 40, 14}, kNone, kNone, false, 8, 12, 0, 1},
    {"outside the clip rect", {10, 5}, {}, {30, 20, 40, 30}, kNone, kNone, false, 8, 12, 0, 1},
    {"mask showing it whole", {10, 5}, {}, kNone, {0, 0, 64, 40}, kNone, false, 8, 12, 0, 1},
    {"mask across it at an odd column", {11, 5}, {}, kNone, {0, 0, 64, 40}, {14, 7, 16, 30}, false, 8, 12, 0, 1},
    {"checkered mask", {13, 5}, {}, kNone, {0, 0, 64, 40}, kNone, true, 7, 12, 1, 1},
    {"mask and clip", {10, 5}, {}, {12, 0, 64, 40}, {0, 0, 64, 40}, {15, 9, 17, 12}, false, 8, 12, 0, 1},
    {"mask on a wide glyph", {10, 5}, {}, kNone, {0, 0, 64, 40}, {20, 0, 23, 40}, false, 13, 12, 0, 1},
    // Shown whole, written a row at a time: the edges of the clip rect, the
    // mask and the device just reached, and just missed.
    {"clip rect fitting it exactly", {10, 5}, {}, {10, 5, 18, 17}, kNone, kNone, false, 8, 12, 0, 1},
    {"clip rect a column short", {10, 5}, {}, {10, 5, 17, 17}, kNone, kNone, false, 8, 12, 0, 1},
    {"clip rect a row short", {10, 5}, {}, {10, 5, 18, 16}, kNone, kNone, false, 8, 12, 0, 1},
    {"mask ending at its last column", {10, 5}, {}, kNone, {10, 0, 18, 40}, kNone, false, 8, 12, 0, 1},
    {"mask a column short", {10, 5}, {}, kNone, {11, 0, 18, 40}, kNone, false, 8, 12, 0, 1},
    {"mask a row short", {10, 5}, {}, kNone, {0, 0, 64, 16}, kNone, false, 8, 12, 0, 1},
    {"mask with a hole in another row only", {10, 5}, {}, kNone, {0, 0, 64, 40}, {0, 20, 64, 21}, false, 8, 12, 0, 1},
    {"at the device's corner exactly", {56, 28}, {}, kNone, kNone, kNone, false, 8, 12, 0, 1},
    {"a word wide, shifted", {20, 5}, {}, kNone, kNone, kNone, false, 32, 12, 3, 1},
    {"a word wide in a mask", {20, 5}, {}, kNone, {20, 5, 52, 17}, kNone, false, 32, 12, -2, 1},
    {"one column, shifted left", {10, 5}, {}, kNone, {0, 0, 64, 40}, kNone, false, 1, 12, -7, 1},
    {"three columns in a mask, shifted", {10, 5}, {}, kNone, {0, 0, 64, 40}, kNone, false, 3, 12, 2, 1},
};

struct SGlyphColours {
    const char* name;
    SColorState state;
    bool inverse;
};

const SGlyphColours kGlyphColours[] = {
    {"both painted", {10, 20, 30, 50}, false},
    {"both painted inverse", {10, 20, 30, 50}, true},
    {"paper unpainted", {10, kClearIndex, 30, 50}, false},
    {"ink unpainted", {kClearIndex, 20, 30, 50}, false},
    {"inverse, paper unpainted", {10, 20, 30, kClearIndex}, true},
};

// The 32-bit test port seen by the glyph checks: a pixel as a word, what an
// index paints (nothing for an unpainted one), and an unpainted index.
struct SGlyphPort32 : BlitTestPort {
    static constexpr int kUnpainted = kClearIndex;
    [[nodiscard]] std::uint32_t Pixel(int x, int y) const
    {
        return Memory()[static_cast<std::size_t>(y) * kBlitDeviceW + static_cast<std::size_t>(x)];
    }
    [[nodiscard]] std::optional<std::uint32_t> Paint(int index) const
    {
        const SColorARGB c = ColorOfIndex(index);
        if (!c.IsPainted()) return std::nullopt;
        std::uint32_t word = 0;
        std::memcpy(&word, &c, sizeof word);
        return word;
    }
};

// The same for a 64 x 40 index image on the 8-bit port: every pixel starts
// as an index of its own (255, never painted, excepted).
class SGlyphPort8 : public CHMIOffScreen8 {
public:
    static constexpr int kUnpainted = 255;
    SGlyphPort8() : CHMIOffScreen8(kBlitDeviceW, kBlitDeviceH)
    {
        for (int y = 0; y < kBlitDeviceH; ++y)
            for (int x = 0; x < kBlitDeviceW; ++x) *Device8().PixelAddress(x, y) = static_cast<std::uint8_t>(Background(x, y));
        Device().ResetDirtyRect();
    }
    [[nodiscard]] static std::uint32_t Background(int x, int y) { return static_cast<std::uint32_t>(y * kBlitDeviceW + x) % 251; }
    [[nodiscard]] std::uint32_t Pixel(int x, int y) { return *Device8().PixelAddress(x, y); }
    [[nodiscard]] static std::optional<std::uint32_t> Paint(int index)
    {
        if (index == kUnpainted) return std::nullopt;
        return static_cast<std::uint32_t>(index);
    }
};

std::uint32_t BackgroundOf(SGlyphPort32&, int x, int y)
{
    return BlitTestPort::Background(static_cast<std::size_t>(y) * kBlitDeviceW + static_cast<std::size_t>(x));
}
std::uint32_t BackgroundOf(SGlyphPort8&, int x, int y) { return SGlyphPort8::Background(x, y); }

// Every glyph case in every colour set on a fresh port: the pixels, the dirty
// rect and the pen must be what the glyph's definition says pixel by pixel.
template <class Port>
void CheckNarrowGlyphCases()
{
    // Each row its own bits, edge bits included.
    const std::array<std::uint8_t, 12> bitmap{0x81, 0xFF, 0x00, 0x5A, 0xA5, 0x3C, 0xC3, 0x01, 0x80, 0x7E, 0x18, 0xE7};
    for (const SGlyphColours& colours : kGlyphColours) {
        SCOPED_TRACE(colours.name);
        SColorState state = colours.state;
        for (std::uint8_t& index : state) index = index == kClearIndex ? Port::kUnpainted : index;
        for (const SGlyphCase& c : kGlyphCases) {
            SCOPED_TRACE(c.name);
            Port port;
            CHMIOffScreen1 shapes(PackPoint16(kBlitDeviceW, kBlitDeviceH));
            if (!c.shape.IsEmpty()) {
                shapes.SetPenColor(1);
                if (c.checkeredShape) shapes.SetDimmed();
                shapes.FillRect(c.shape);
                shapes.SetPattern(kFillSolid);
                shapes.SetPenColor(0);
                shapes.FillRect(c.hole);
                port.CopyVisibilityMask(shapes);
            }
            if (!c.clip.IsEmpty()) port.SetClip(c.clip);
            port.SetOrigin(c.origin.x, c.origin.y);
            port.MoveTo(c.pen.x, c.pen.y);
            port.SetColorState(state);
            port.SetTextInverse(colours.inverse);
            port.Device().ResetDirtyRect();
            SGlyphDesc glyph;
            glyph.width = static_cast<std::int16_t>(c.width);
            glyph.height = static_cast<std::int16_t>(c.height);
            glyph.shift = static_cast<std::int16_t>(c.shift);
            glyph.bytesPerRow = static_cast<std::int16_t>(c.bytesPerRow);
            glyph.bitmap = bitmap.data();
            port.DrawGlyphNarrow(glyph);
            const std::optional<std::uint32_t> ink = port.Paint(colours.inverse ? state[2] : state[0]);
            const std::optional<std::uint32_t> paper = port.Paint(colours.inverse ? state[3] : state[1]);
            const int ox = c.pen.x + c.origin.x;
            const int oy = c.pen.y + c.origin.y;
            std::vector<std::uint32_t> expected(static_cast<std::size_t>(kBlitDeviceW) * kBlitDeviceH);
            for (int y = 0; y < kBlitDeviceH; ++y)
                for (int x = 0; x < kBlitDeviceW; ++x)
                    expected[static_cast<std::size_t>(y * kBlitDeviceW + x)] = BackgroundOf(port, x, y);
            bool shown = false;
            for (int r = 0; r < c.height; ++r) {
                for (int j = 0; j < c.width; ++j) {
                    const int x = ox + j;
                    const int y = oy + r;
                    if (x < 0 || y < 0 || x >= kBlitDeviceW || y >= kBlitDeviceH || !port.IsPixelVisible(x, y)) continue;
                    shown = true;
                    const int bit = 7 - j - c.shift;
                    const std::uint8_t bits = bitmap[static_cast<std::size_t>(r * std::max(c.bytesPerRow, 1))];
                    const std::optional<std::uint32_t>& colour = bit >= 0 && bit <= 7 && ((bits >> bit) & 1) != 0 ? ink : paper;
                    if (colour.has_value()) expected[static_cast<std::size_t>(y * kBlitDeviceW + x)] = *colour;
                }
            }
            if (shown) {
                EXPECT_EQ(port.Device().DirtyRect(),
                    IntersectRect16Copy({static_cast<std::int16_t>(ox), static_cast<std::int16_t>(oy),
                                            static_cast<std::int16_t>(ox + c.width),
                                            static_cast<std::int16_t>(oy + c.height)},
                        port.Device().Bounds()));
            } else {
                EXPECT_TRUE(port.Device().DirtyRect().IsEmpty());
            }
            EXPECT_EQ(port.PenPos().x, c.pen.x);
            EXPECT_EQ(port.PenPos().y, c.pen.y);
            for (int y = 0; y < kBlitDeviceH; ++y)
                for (int x = 0; x < kBlitDeviceW; ++x)
                    ASSERT_EQ(port.Pixel(x, y), expected[static_cast<std::size_t>(y * kBlitDeviceW + x)])
                        << "pixel " << x << "," << y;
        }
    }
}

TEST(PortGlyphTest, NarrowGlyphRowsMatchThePixelByPixelGlyph) { CheckNarrowGlyphCases<SGlyphPort32>(); }

TEST(PortGlyphTest, NarrowGlyphRowsOfTheIndexPortMatchThePixelByPixelGlyph) { CheckNarrowGlyphCases<SGlyphPort8>(); }

// A text run marks one dirty box for its glyphs when it ends: its pixels and
// its dirty rect are those of the same glyphs drawn and marked one by one,
// whether each glyph is shown whole or the clip rect or the mask cuts it.
template <class Port>
void CheckTextRunAgainstItsGlyphs()
{
    struct SRunCase {
        const char* name;
        SRect16 clip;  // empty: the port's bounds
        SRect16 shape; // empty: no mask
    };
    const SRunCase cases[] = {
        {"shown whole", kNone, kNone},
        {"in a mask showing it whole", kNone, {0, 0, 64, 40}},
        {"cut by the clip rect", {0, 0, 23, 40}, kNone},
        {"cut by the mask", kNone, {0, 0, 64, 9}},
        {"outside the clip rect", {0, 30, 64, 40}, kNone},
    };
    const char* const text = "Ab1.";
    for (const SRunCase& c : cases) {
        SCOPED_TRACE(c.name);
        Port run;
        Port glyphs;
        CHMIOffScreen1 shapes(PackPoint16(kBlitDeviceW, kBlitDeviceH));
        shapes.SetPenColor(1);
        shapes.FillRect(c.shape);
        for (Port* port : {&run, &glyphs}) {
            if (!c.shape.IsEmpty()) port->CopyVisibilityMask(shapes);
            if (!c.clip.IsEmpty()) port->SetClip(c.clip);
            port->MoveTo(3, 2);
        }
        run.DrawString(text);
        glyphs.BeginText();
        for (const char* p = text; *p != '\0'; ++p) glyphs.DrawGlyph(static_cast<unsigned char>(*p));
        glyphs.EndText();
        EXPECT_EQ(run.Device().DirtyRect(), glyphs.Device().DirtyRect());
        EXPECT_EQ(run.PenPos().x, glyphs.PenPos().x);
        for (int y = 0; y < kBlitDeviceH; ++y)
            for (int x = 0; x < kBlitDeviceW; ++x) ASSERT_EQ(run.Pixel(x, y), glyphs.Pixel(x, y)) << "pixel " << x << "," << y;
    }
}

TEST(PortGlyphTest, ATextRunMarksWhatItsGlyphsMark)
{
    CheckTextRunAgainstItsGlyphs<SGlyphPort32>();
    CheckTextRunAgainstItsGlyphs<SGlyphPort8>();
}

// The mask's answer for a glyph's rows is kept for the next glyph of the
// line; a new mask over the same rows must be asked again.
TEST(PortGlyphTest, AGlyphAfterANewMaskSeesTheNewMask)
{
    const std::array<std::uint8_t, 12> bitmap{0x81, 0xFF, 0x00, 0x5A, 0xA5, 0x3C, 0xC3, 0x01, 0x80, 0x7E, 0x18, 0xE7};
    SGlyphDesc glyph;
    glyph.width = 8;
    glyph.height = 12;
    glyph.bytesPerRow = 1;
    glyph.bitmap = bitmap.data();
    SGlyphPort32 port;
    CHMIOffScreen1 shapes(PackPoint16(kBlitDeviceW, kBlitDeviceH));
    shapes.SetPenColor(1);
    shapes.FillRect({0, 0, 64, 40});
    port.CopyVisibilityMask(shapes);
    port.MoveTo(10, 5);
    port.SetColorState({10, 20, 30, 50});
    port.DrawGlyphNarrow(glyph);
    // The same rows, but column 13 now hidden: it keeps the first glyph's
    // paper, its neighbours take the second glyph's ink (12) and paper (14).
    shapes.SetPenColor(0);
    shapes.FillRect({13, 0, 14, 40});
    port.CopyVisibilityMask(shapes);
    port.SetColorState({11, 21, 31, 51});
    port.DrawGlyphNarrow(glyph);
    EXPECT_EQ(port.Pixel(13, 9), port.Paint(20));
    EXPECT_EQ(port.Pixel(12, 9), port.Paint(11));
    EXPECT_EQ(port.Pixel(14, 9), port.Paint(21));
}

// The browser's path: an 8-bit off-screen image copied onto the 32-bit port
// takes each index's colour, skips the unpainted ones and marks what it covered.
TEST(PortBlit8Test, CopyFromAnIndexImageTakesThePaletteColours)
{
    const auto indexAt = [](int x, int y) {
        return static_cast<std::uint8_t>(x == 4 ? 255 : x == 7 ? kClearIndex : x * 20 + y);
    };
    CHMIOffScreen8 image(40, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) *image.Device().PixelAddress(x, y) = indexAt(x, y);
    BlitTestPort port;
    port.SetClip({0, 0, 60, 12});
    // Image columns 2 to 39 and rows 1 to 11 land at 30, 5: the clip keeps 30 columns and 7 rows.
    image.CopyRectTo({2, 1, 40, 12}, port, {30, 5});
    for (int y = 0; y < kBlitDeviceH; ++y)
        for (int x = 0; x < kBlitDeviceW; ++x) {
            const std::size_t n = static_cast<std::size_t>(y) * kBlitDeviceW + static_cast<std::size_t>(x);
            std::uint32_t expected = BlitTestPort::Background(n);
            const bool covered = x >= 30 && x < 60 && y >= 5 && y < 12;
            if (covered) {
                const SColorARGB c = port.ColorOfIndex(indexAt(x - 30 + 2, y - 5 + 1));
                if (c.IsPainted()) std::memcpy(&expected, &c, sizeof expected);
            }
            ASSERT_EQ(port.Memory()[n], expected) << "pixel " << x << "," << y;
        }
    EXPECT_EQ(port.Device().DirtyRect(), (SRect16{30, 5, 60, 12}));
    EXPECT_EQ(port.PenPos().x, 0);
}

} // namespace
