// CHANNEL DISPLAY's own pictures, drawn at compile time: the phase switch's
// slashed circle (8-bit, light on a clear background) and, as 1-bit images
// drawn in the pen colour, the S, M and LR labels of the solo, mute and
// L/R switches and the strip of group numbers 1 to 4 (one 10-row glyph each).

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/screens/chdisplay/ChDisplay.h"

#include <array>
#include <string_view>

namespace {

using lcd_picture::MakePicture;

constexpr int kPhaseSize = 13;

// A ring of radius 5 around the centre and a slash from bottom left to top right.
constexpr bool PhasePixel(int x, int y)
{
    const int dx = 2 * x - (kPhaseSize - 1);
    const int dy = 2 * y - (kPhaseSize - 1);
    const int d2 = dx * dx + dy * dy;
    const bool ring = d2 >= 8 * 8 && d2 <= 11 * 11;
    const bool slash = x + y == kPhaseSize - 1 || x + y == kPhaseSize;
    return ring || slash;
}

constexpr auto kPhase = MakePicture<kPhaseSize, kPhaseSize>(
    false, [](int x, int y) { return PhasePixel(x, y) ? kLCDColorLightEdge : lcd_picture::kClear; });
constexpr SHMIPackedImage kPhaseImage{kPhase};

// ---- 1-bit pictures -------------------------------------------------------------------------

// Rows of a 5 x 7 glyph, the top bit of each 5-bit row on the left.
struct SGlyph {
    char ch;
    std::array<std::uint8_t, 7> rows;
};
constexpr std::array<SGlyph, 8> kGlyphs{{
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
}};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

constexpr bool GlyphPixel(char ch, int x, int y)
{
    if (x < 0 || x >= kGlyphWidth || y < 0 || y >= kGlyphHeight) return false;
    for (const SGlyph& glyph : kGlyphs) {
        if (glyph.ch == ch) return ((glyph.rows[static_cast<std::size_t>(y)] >> (kGlyphWidth - 1 - x)) & 1) != 0;
    }
    return false;
}

constexpr std::size_t BitRowBytes(int width) { return static_cast<std::size_t>((width + 15) / 16 * 2); }

template <int W, int H>
using BitPicture = std::array<std::uint8_t, 4 + H * BitRowBytes(W)>;

// A 1-bit packed image (format 0, clear where a bit is 0): within each 16-bit
// word the left pixels are the high byte, bit 7 the leftmost.
template <int W, int H, class PixelAt>
constexpr BitPicture<W, H> MakeBits(PixelAt pixelAt)
{
    BitPicture<W, H> picture{};
    picture[0] = static_cast<std::uint8_t>(W & 0xFF);
    picture[1] = static_cast<std::uint8_t>(W >> 8);
    picture[2] = static_cast<std::uint8_t>(H & 0xFF);
    picture[3] = static_cast<std::uint8_t>(H >> 8);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!pixelAt(x, y)) continue;
            const std::size_t at = 4 + static_cast<std::size_t>(y) * BitRowBytes(W) + static_cast<std::size_t>((x / 8) ^ 1);
            picture[at] = static_cast<std::uint8_t>(picture[at] | (0x80u >> (x % 8)));
        }
    }
    return picture;
}

// A word of glyphs one pixel apart.
template <std::size_t N>
constexpr auto Word(const char (&word)[N])
{
    constexpr int kWidth = static_cast<int>(N - 1) * (kGlyphWidth + 1) - 1;
    return MakeBits<kWidth, kGlyphHeight>([&word](int x, int y) {
        return x % (kGlyphWidth + 1) < kGlyphWidth && GlyphPixel(word[x / (kGlyphWidth + 1)], x % (kGlyphWidth + 1), y);
    });
}

constexpr auto kSolo = Word("S");
constexpr auto kMute = Word("M");
constexpr auto kLeftRight = Word("LR");
// Glyph g at rows 10g + 1 to 10g + 7.
constexpr auto kGroupNumbers = MakeBits<kGlyphWidth, 4 * ch_disp::kGroupGlyphRows>([](int x, int y) {
    return GlyphPixel(static_cast<char>('1' + y / ch_disp::kGroupGlyphRows), x, y % ch_disp::kGroupGlyphRows - 1);
});

constexpr SHMIPackedImage kSoloImage{kSolo};
constexpr SHMIPackedImage kMuteImage{kMute};
constexpr SHMIPackedImage kLeftRightImage{kLeftRight};
constexpr SHMIPackedImage kGroupNumbersImage{kGroupNumbers};

} // namespace

const SHMIPackedImage& ChDispPhaseImage() noexcept { return kPhaseImage; }
const SHMIPackedImage& ChDispSoloImage() noexcept { return kSoloImage; }
const SHMIPackedImage& ChDispMuteImage() noexcept { return kMuteImage; }
const SHMIPackedImage& ChDispLeftRightImage() noexcept { return kLeftRightImage; }
const SHMIPackedImage& ChDispGroupNumbersImage() noexcept { return kGroupNumbersImage; }
