/*
 * Builds the vintage effect art as small 8-bit packed images computed pixel by pixel: knobs,
 * switches, buttons, lamps, panel tiles, rounded corners and text legends. Each picture is made
 * once, on first request, either in a function-local static or in a map cache, and lives until the
 * program ends, so callers keep plain references and pointers. CVFxPicture packs pixels row by row
 * with each pair swapped, behind a four-byte width and height header that VFxImageSize and
 * VFxImagePixel read back. It also notes single-colour rows so that DrawRows can paint them as one
 * line. Two-state pieces stack both states in one picture, with the second state in the lower
 * half.
 */
#include "console/screens/fxedit/vintage/VFxArt.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDColors.h"

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>

namespace {

using namespace vfx_art;

constexpr std::uint8_t kSlot = 0;
constexpr std::uint8_t kThumb = 99;
constexpr std::uint8_t kThumbEdge = 15;
constexpr std::uint8_t kButtonGray = 99;
constexpr std::uint8_t kButtonBlack = 73;
constexpr std::uint8_t kButtonEdge = 15;
// While a legend is rendered, the background is this colour, and every pixel still holding it
// becomes kClear. Text drawn in this colour would therefore vanish.
constexpr std::uint8_t kHeaderSentinel = 254;

// Inside an inclusive box.
bool In(int x, int y, int l, int t, int r, int b)
{
    return x >= l && x <= r && y >= t && y <= b;
}

// A raised key of w x h: light top-left edge, dark bottom-right edge, face colour.
std::uint8_t Key(int x, int y, int w, int h, std::uint8_t face)
{
    // Row 0 and column 0 are tested first. The top-right and bottom-left corners therefore take
    // the light edge, and only the bottom-right pixel is dark on both sides.
    if (x == 0 || y == 0) {
        return kButtonEdge;
    }
    if (x == w - 1 || y == h - 1) {
        return 1;
    }
    return face;
}

// The knob of a kind at face point (x, y) with the pointer at frame f (-1: none).
std::uint8_t KnobPixel(const SVFxKnobKind& kind, int x, int y, int frame)
{
    // dy grows downward, so the angle below negates it to measure counter-clockwise from the
    // right, as on paper.
    const double dx = x - kind.centre.x;
    const double dy = y - kind.centre.y;
    const double d = std::hypot(dx, dy);
    if (d > kind.radius + 0.5) {
        // The scale: a dot every 27 degrees on the ring around the knob.
        const double angle = std::atan2(-dy, dx) * 180.0 / std::numbers::pi;
        // along measures clockwise from 225 degrees. For example, angle 90 (straight up) gives
        // 135, and angle -45 gives 630 mod 360, which is 270, the scale's end.
        const double along = std::fmod(225.0 - angle + 360.0, 360.0);
        const bool onRing = d > kind.radius + 2.5 && d < kind.radius + 4.0;
        // A dot lies within 2 degrees of each multiple of 27 up to 270. That gives eleven dots,
        // from 0 to 270, on a band 2.5 to 4 pixels outside the radius.
        if (onRing && along <= 270.5 && std::fmod(along + 2.0, 27.0) < 4.0) {
            return kLCDColorBrightText;
        }
        return kClear;
    }
    // The rim is the one-pixel band just inside the radius.
    if (d > kind.radius - 1.0) {
        return kKnobRim;
    }
    if (frame >= 0) {
        // Frame 0 points at 225 degrees and the last frame at -45, a clockwise sweep of 270
        // degrees. The middle frame points straight up.
        const double a = (225.0 - 270.0 * frame / (kKnobFrames - 1)) * std::numbers::pi / 180.0;
        const double ux = std::cos(a);
        const double uy = -std::sin(a);
        // t is the distance along the pointer's direction and off is the distance from its line.
        // The pointer runs from a quarter of the radius to 1.5 pixels inside the radius and is
        // about 2.6 pixels wide.
        const double t = dx * ux + dy * uy;
        const double off = std::abs(dx * uy - dy * ux);
        if (t > kind.radius * 0.25 && t < kind.radius - 1.5 && off < 1.3) {
            return kKnobPointer;
        }
    }
    return kKnobBody;
}

// make runs only on a miss. The map owns the picture through a unique_ptr, so the returned
// reference stays valid across later insertions.
template <class Key, class Make>
const CVFxPicture& Cached(std::map<Key, std::unique_ptr<CVFxPicture>>& cache, const Key& key, Make&& make)
{
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(key, make()).first;
    }
    return *it->second;
}

std::unique_ptr<CVFxPicture> Make(int w, int h, const CVFxPicture::PixelFn& fn)
{
    return std::make_unique<CVFxPicture>(w, h, fn);
}

// Four stacked square corners of side s, each a quarter disc of the edge colours.
std::unique_ptr<CVFxPicture> Corners(int s, std::uint8_t light, std::uint8_t dark, std::uint8_t inside)
{
    // From the top, the pieces centre their disc on the bottom-right, bottom-left, top-right and
    // top-left of their square. That rounds the top-left, top-right, bottom-left and bottom-right
    // corners in turn. Only piece 0 takes the light outline.
    return Make(s, 4 * s, [=](int x, int y) -> std::uint8_t {
        const int piece = y / s;
        const int py = y % s;
        const int cx = (piece == 0 || piece == 2) ? s - 1 : 0;
        const int cy = piece < 2 ? s - 1 : 0;
        const double d = std::hypot(x - cx, py - cy);
        if (d > s - 0.5) {
            return kClear;
        }
        if (d > s - 1.5) {
            return piece == 0 ? light : dark;
        }
        return inside;
    });
}

} // namespace

// ---- CVFxPicture ----------------------------------------------------------------------------

// The rows of a packed image hold 16-bit words, each pixel pair swapped:
// pixel x lies at byte x ^ 1 of its row.

CVFxPicture::CVFxPicture(int width, int height, const PixelFn& pixel) : m_width(width), m_height(height)
{
    // The header's low 14 bits hold the width and the top two hold the format, stored low byte
    // first, so the width must fit below 16384. The height follows in two bytes.
    const int row = PackedImageRowBytes(packed_image::kFormat8Bit, width);
    const auto header = static_cast<std::uint16_t>((packed_image::kFormat8Bit << 14) | width);
    // The buffer is prefilled with kClear, so any row padding past the width reads as clear.
    m_bytes.assign(4 + static_cast<std::size_t>(row) * static_cast<std::size_t>(height), kClear);
    m_bytes[0] = static_cast<std::uint8_t>(header & 0xFF);
    m_bytes[1] = static_cast<std::uint8_t>(header >> 8);
    m_bytes[2] = static_cast<std::uint8_t>(height & 0xFF);
    m_bytes[3] = static_cast<std::uint8_t>(height >> 8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            m_bytes[4 + static_cast<std::size_t>(y * row + (x ^ 1))] = pixel(x, y);
        }
    }
    // At reads through m_image, so m_image must be set before the row scan below.
    m_image.bytes = m_bytes;
    m_rowColors.assign(static_cast<std::size_t>(height), -1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t first = At(0, y);
        // A row counts as one colour only when it is non-empty and not clear. Clear or mixed rows
        // keep -1, so DrawRows copies them as images instead of painting a solid line.
        bool uniform = width > 0 && first != kClear;
        for (int x = 1; x < width && uniform; ++x) {
            uniform = At(x, y) == first;
        }
        m_rowColors[static_cast<std::size_t>(y)] = uniform ? first : -1;
    }
}

std::uint8_t CVFxPicture::At(int x, int y) const
{
    return VFxImagePixel(&m_image, x, y);
}

int CVFxPicture::RowColor(int y) const noexcept
{
    return y >= 0 && y < m_height ? m_rowColors[static_cast<std::size_t>(y)] : -1;
}

// Draws rows first to first + count - 1, stopping at the height, one screen line each from the
// pen. A single-colour row becomes one HLine; any other row is copied from a pen moved to that
// line. The pen colour and position are restored at the end.
void CVFxPicture::DrawRows(CHMIGraphPort& port, int first, int count) const
{
    const SPoint16 pen = port.PenPos();
    const std::uint8_t pen0 = port.GetPenColor();
    for (int row = first; row < first + count && row < m_height; ++row) {
        const int y = pen.y + row - first;
        if (const int colour = RowColor(row); colour >= 0) {
            port.SetPenColor(colour);
            port.HLine(pen.x, y, pen.x + m_width - 1);
        } else {
            port.MoveTo(pen.x, y);
            port.DrawImageRows(m_bytes.data(), row, 1);
        }
    }
    port.SetPenColor(pen0);
    port.MoveTo(pen.x, pen.y);
}

SPoint16 VFxImageSize(const SHMIPackedImage* image) noexcept
{
    // A missing image or one shorter than the header reads as 0 by 0, which makes VFxImagePixel
    // return kClear everywhere.
    if (image == nullptr || image->bytes.size() < 4) {
        return {0, 0};
    }
    const auto header = static_cast<std::uint16_t>(image->bytes[0] | (image->bytes[1] << 8));
    return {static_cast<std::int16_t>(packed_image::Width(header)),
            static_cast<std::int16_t>(image->bytes[2] | (image->bytes[3] << 8))};
}

std::uint8_t VFxImagePixel(const SHMIPackedImage* image, int x, int y) noexcept
{
    const SPoint16 size = VFxImageSize(image);
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) {
        return kClear;
    }
    const int row = PackedImageRowBytes(packed_image::kFormat8Bit, size.x);
    // Pixel x sits at byte x ^ 1 of its row. For example, pixel 4 of row 1 is at byte 4 + row + 5.
    return image->bytes[4 + static_cast<std::size_t>(y * row + (x ^ 1))];
}

// ---- knobs ----------------------------------------------------------------------------------

const SVFxKnobKind& VFxKnobSxx() noexcept
{
    static constexpr SVFxKnobKind kKind{{54, 51}, {25, 24}, {{{6, 24}, {6, 7}, {23, 7}, {23, 24}}}, {27, 27}, 17,
                                        kPanel};
    return kKind;
}

const SVFxKnobKind& VFxKnobKE77() noexcept
{
    static constexpr SVFxKnobKind kKind{{56, 56}, {23, 23}, {{{6, 27}, {6, 6}, {27, 6}, {27, 27}}}, {28, 28}, 18,
                                        kGreen};
    return kKind;
}

SPoint16 VFxKnobOrigin(const SVFxKnobKind& kind, int frame) noexcept
{
    // Frames 0 to 5 use origin 0, 6 to 11 origin 1, 12 to 17 origin 2, and all later frames origin
    // 3. No pointer (-1) uses origin 0.
    const int quadrant = frame < 0 ? 0 : std::min(frame / 6, 3);
    return kind.origins[static_cast<std::size_t>(quadrant)];
}

// Both caches are keyed by the kind's address, so an equal-valued kind at another address gets its
// own pictures. The face has no pointer. The strip stacks kKnobFrames windows of the face, each
// taken at its frame's origin with that frame's pointer.
SVFxKnobPictures VFxKnobPictures(const SVFxKnobKind& kind)
{
    static std::map<const SVFxKnobKind*, std::unique_ptr<CVFxPicture>> faces;
    static std::map<const SVFxKnobKind*, std::unique_ptr<CVFxPicture>> strips;
    const CVFxPicture& face = Cached(faces, &kind, [&] {
        return Make(kind.face.x, kind.face.y, [&](int x, int y) { return KnobPixel(kind, x, y, -1); });
    });
    const CVFxPicture& strip = Cached(strips, &kind, [&] {
        return Make(kind.frame.x, kind.frame.y * kKnobFrames, [&](int x, int yy) {
            const int frame = yy / kind.frame.y;
            const SPoint16 origin = VFxKnobOrigin(kind, frame);
            return KnobPixel(kind, origin.x + x, origin.y + yy % kind.frame.y, frame);
        });
    });
    return {&face, &strip};
}

// ---- switches, buttons, lamps ----------------------------------------------------------------

const CVFxPicture& VFxSlideSwitchV()
{
    // The off state is rows 0 to 29 and the on state rows 30 to 59. The 10 by 12 thumb sits at y
    // 15 when off and y 3 when on, ridged every third row, over a 4-pixel slot from y 2 to 27.
    static const CVFxPicture picture(16, 60, [](int x, int yy) -> std::uint8_t {
        const bool on = yy >= 30;
        const int y = yy % 30;
        const int top = on ? 3 : 15;
        if (In(x, y, 3, top, 12, top + 11)) {
            return (y - top) % 3 == 0 ? kThumbEdge : kThumb;
        }
        return In(x, y, 6, 2, 9, 27) ? kSlot : kClear;
    });
    return picture;
}

const CVFxPicture& VFxSlideSwitchH()
{
    // The off state is rows 0 to 15 and the on state below. The thumb sits at x 3 when off and x
    // 15 when on, ridged every third column, over a slot from x 3 to 26.
    static const CVFxPicture picture(30, 32, [](int x, int yy) -> std::uint8_t {
        const bool on = yy >= 16;
        const int y = yy % 16;
        const int left = on ? 15 : 3;
        if (In(x, y, left, 2, left + 11, 13)) {
            return (x - left) % 3 == 0 ? kThumbEdge : kThumb;
        }
        return In(x, y, 3, 6, 26, 9) ? kSlot : kClear;
    });
    return picture;
}

const CVFxPicture& VFxSeesawSwitch()
{
    static const CVFxPicture picture(25, 50, [](int x, int yy) -> std::uint8_t {
        const bool on = yy >= 25;
        const int y = yy % 25;
        if (!In(x, y, 2, 0, 22, 24)) {
            return kClear;
        }
        // The pressed half is dark, the raised half light.
        const bool upper = y < 12;
        // When on, rows 0 to 11 take kKnobRim and the rest kKnobBody. When off, it is the reverse.
        return upper == on ? kKnobRim : kKnobBody;
    });
    return picture;
}

namespace {

std::uint8_t KM33Button(int x, int yy, std::uint8_t face)
{
    // Rows 24 and up are the lit state. A 10 by 3 lamp at (12, 4) sits on the key face.
    const bool lit = yy >= 24;
    const int y = yy % 24;
    if (In(x, y, 12, 4, 21, 6)) {
        return lit ? kLCDColorLampLit : kLCDColorLampDark;
    }
    return Key(x, y, 34, 24, face);
}

} // namespace

const CVFxPicture& VFxKM33ButtonGray()
{
    static const CVFxPicture picture(34, 48, [](int x, int y) { return KM33Button(x, y, kButtonGray); });
    return picture;
}

const CVFxPicture& VFxKM33ButtonBlack()
{
    static const CVFxPicture picture(34, 48, [](int x, int y) { return KM33Button(x, y, kButtonBlack); });
    return picture;
}

const CVFxPicture& VFxKM33ButtonAllOff()
{
    static const CVFxPicture picture(34, 24, [](int x, int y) { return Key(x, y, 34, 24, kButtonBlack); });
    return picture;
}

const CVFxPicture& VFxKL99Button()
{
    static const CVFxPicture picture(44, 30, [](int x, int y) { return Key(x, y, 44, 30, kButtonBlack); });
    return picture;
}

const CVFxPicture& VFxKL99Lamp()
{
    // Every row is one colour, so DrawRows paints the lamp as four HLines.
    static const CVFxPicture picture(10, 4, [](int, int) { return kLCDColorLampLit; });
    return picture;
}

const CVFxPicture& VFxKL99Indicator()
{
    static const CVFxPicture picture(12, 24, [](int x, int yy) -> std::uint8_t {
        const bool lit = yy >= 12;
        // A disc centred at 5.5 with radius 5.8: the outer pixel ring is the rim and the inside is
        // the lamp colour. The lit state is rows 12 to 23.
        const double d = std::hypot(x - 5.5, yy % 12 - 5.5);
        if (d > 5.8) {
            return kClear;
        }
        return d > 4.8 ? kKnobRim : (lit ? kLCDColorLampLit : kLCDColorLampDark);
    });
    return picture;
}

namespace {

std::uint8_t Tab(int x, int yy, bool lamp)
{
    const bool lit = yy >= 13;
    const int y = yy % 13;
    // The lamp tab shows an 8 by 7 lamp at (4, 3). The program tab fills its 56 by 11 face with
    // kVfdLit when lit.
    if (lamp && In(x, y, 4, 3, 11, 9)) {
        return lit ? kLCDColorLampLit : kLCDColorLampDark;
    }
    if (!lamp && In(x, y, 1, 1, 56, 11)) {
        return lit ? kVfdLit : kKnobBody;
    }
    return Key(x, y, 58, 13, kButtonBlack);
}

} // namespace

const CVFxPicture& VFxKV88Further()
{
    static const CVFxPicture picture(58, 26, [](int x, int y) { return Tab(x, y, true); });
    return picture;
}

const CVFxPicture& VFxKV88ProgramButton()
{
    static const CVFxPicture picture(58, 26, [](int x, int y) { return Tab(x, y, false); });
    return picture;
}

const CVFxPicture& VFxVfdEndCaps()
{
    static const CVFxPicture picture(10, 56, [](int x, int yy) -> std::uint8_t {
        const bool right = yy >= 28;
        const int y = yy % 28;
        // edge counts from the outer side: from x 0 on the left cap and from x 9 on the right cap.
        // Row 27 is a bright line, columns 0 and 1 form the frame, and the rest is colour 0.
        const int edge = right ? 9 - x : x;
        if (y == 27) {
            return kLCDColorBrightText;
        }
        if (edge < 2) {
            return edge == 0 ? kKnobRim : kKnobBody;
        }
        return 0;
    });
    return picture;
}

// ---- panels ----------------------------------------------------------------------------------

SVFxPanelTiles VFxFrontPanelTiles()
{
    static const CVFxPicture top(702, 1, [](int, int) { return std::uint8_t{97}; });
    // Brushed metal: a faint line every fourth row.
    static const CVFxPicture body(702, 4, [](int, int y) { return y == 2 ? std::uint8_t{2} : std::uint8_t{1}; });
    static const CVFxPicture bottom(702, 1, [](int, int) { return std::uint8_t{72}; });
    return {&top, &body, &bottom};
}

SVFxPanelTiles VFxUnderPanelTiles()
{
    // Row 0 takes 1, then rows 1 to 3 take 97 - y, which gives 96, 95 and 94.
    static const CVFxPicture top(702, 4, [](int, int y) { return static_cast<std::uint8_t>(y == 0 ? 1 : 97 - y); });
    static const CVFxPicture body(702, 4, [](int, int y) { return y == 1 ? std::uint8_t{2} : kPanel; });
    static const CVFxPicture bottom(702, 1, [](int, int) { return std::uint8_t{72}; });
    return {&top, &body, &bottom};
}

const CVFxPicture& VFxKE77Stripe()
{
    static const CVFxPicture picture(583, 4, [](int x, int y) -> std::uint8_t {
        // 4-pixel bands shift one column per row. For example, (3, 1) sums to 4 and takes 106.
        return (x + y) % 8 < 4 ? std::uint8_t{104} : std::uint8_t{106};
    });
    return picture;
}

const CVFxPicture& VFxSinkCorners()
{
    // Corners with side 3 gives a 3 by 12 picture of four stacked corners.
    static const std::unique_ptr<CVFxPicture> picture = Corners(3, 1, 211, 0);
    return *picture;
}

const CVFxPicture& VFxGreenCorners()
{
    static const std::unique_ptr<CVFxPicture> picture = Corners(4, kGreen, kGreen, kGreen);
    return *picture;
}

const CVFxPicture& VFxStripCorners()
{
    static const std::unique_ptr<CVFxPicture> picture = Corners(4, 2, 6, 0);
    return *picture;
}

// ---- legends ---------------------------------------------------------------------------------

const SHMIPackedImage* VFxLegend(const char* text, int width, int height)
{
    static const CLCDTextFont5x6pl small;
    static const CLCDTextFont5x9pl large;
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<CVFxPicture>> cache;
    // A null text is treated as empty.
    const std::string key = text != nullptr ? text : "";
    // The cache key is the text with its size, so the same text at another size builds another
    // picture.
    return Cached(cache, std::make_tuple(key, width, height), [&] {
        CHMIOffScreen8 port(width, height);
        // Heights of 9 or more use the 5x9 font; smaller heights use the 5x6 font.
        const CHMITextFont& font = height >= 9 ? static_cast<const CHMITextFont&>(large) : small;
        port.SetFont(font);
        // The canvas is filled with the sentinel and the text is drawn on a sentinel background,
        // so every pixel the letters don't touch maps to kClear.
        port.SetColors(kHeaderSentinel, kHeaderSentinel);
        port.FillRectXY(0, 0, width, height);
        port.SetColors(kLCDColorBrightText, kHeaderSentinel);
        const int textWidth = port.StringWidth(key.c_str());
        // The legend fonts keep their leading below the letters: the letters'
        // rows (the line height) are centred, so none falls off the top.
        port.MoveTo((width - textWidth) / 2, (height - font.GetLineHeight()) / 2);
        port.DrawString(key.c_str());
        // The copy runs inside the cache builder, while the offscreen port still exists.
        return Make(width, height, [&](int x, int y) {
            const std::uint8_t value = *port.Device().PixelAddress(x, y);
            return value == kHeaderSentinel ? kClear : value;
        });
    }).Image();
}

const SHMIPackedImage* VFxCaption(const char* text)
{
    static const CLCDTextFont5x6pl font;
    constexpr int kHeight = 6;
    // The width is the string width plus one and the height is 6, so the 5x6 font is chosen and
    // the result is cached by that size.
    return VFxLegend(text, font.GetStringWidth(text != nullptr ? text : "") + 1, kHeight);
}
