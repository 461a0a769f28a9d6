// The LAYER VIEW button faces, drawn at compile time: two 20 x 11 states
// stacked (off above on), each a bevelled key with its word in a 3 x 5
// pixel font, dark when off and lit in the button's colour when on.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/screens/meter/CMeterLVPaneChStrip.h"

#include <array>
#include <string_view>

namespace {

using lcd_picture::MakePicture;

constexpr int kWidth = 20;
constexpr int kStateHeight = 11;

// Rows of a 3 x 5 glyph, the top bit of each 3-bit row on the left.
struct SGlyph {
    char ch;
    std::array<std::uint8_t, 5> rows;
};
constexpr std::array<SGlyph, 14> kGlyphs{{
    {'S', {7, 4, 7, 1, 7}}, {'O', {7, 5, 5, 5, 7}}, {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}},
    {'U', {5, 5, 5, 5, 7}}, {'T', {7, 2, 2, 2, 2}}, {'E', {7, 4, 6, 4, 7}}, {'P', {7, 5, 7, 4, 4}},
    {'H', {5, 5, 7, 5, 5}}, {'A', {2, 5, 7, 5, 5}}, {'D', {6, 5, 5, 5, 6}}, {'4', {5, 5, 7, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'+', {0, 2, 7, 2, 0}},
}};

constexpr bool GlyphPixel(char ch, int x, int y)
{
    for (const SGlyph& glyph : kGlyphs) {
        if (glyph.ch == ch) {
            return ((glyph.rows[static_cast<std::size_t>(y)] >> (2 - x)) & 1) != 0;
        }
    }
    return false;
}

// Whether the word's text covers pixel (x, y) of a state, the word centred.
constexpr bool TextPixel(std::string_view word, int x, int y)
{
    const int width = static_cast<int>(word.size()) * 4 - 1;
    const int left = (kWidth - width) / 2;
    const int top = 3;
    const int dx = x - left;
    const int dy = y - top;
    if (dx < 0 || dx >= width || dy < 0 || dy >= 5 || dx % 4 == 3) {
        return false;
    }
    return GlyphPixel(word[static_cast<std::size_t>(dx / 4)], dx % 4, dy);
}

template <std::size_t N>
constexpr auto Face(const char (&word)[N], std::uint8_t onBody)
{
    return MakePicture<kWidth, 2 * kStateHeight>(true, [&word, onBody](int x, int row) {
        const bool on = row >= kStateHeight;
        const int y = row % kStateHeight;
        if (y == 0 || x == 0) {
            return kLCDColorButtonEdgeLight;
        }
        if (y == kStateHeight - 1 || x == kWidth - 1) {
            return kLCDColorLine;
        }
        if (TextPixel(std::string_view(word, N - 1), x, y)) {
            return on ? kLCDColorTextOnLight : kLCDColorDimText;
        }
        return on ? onBody : kLCDColorButtonOffBody;
    });
}

constexpr auto kSolo = Face("SOLO", 59);
constexpr auto kMute = Face("MUTE", 57);
constexpr auto kPhase = Face("PH", 60);
constexpr auto kPhantom = Face("+48", 57);
constexpr auto kPad = Face("PAD", 60);

constexpr SHMIPackedImage kSoloImage{kSolo};
constexpr SHMIPackedImage kMuteImage{kMute};
constexpr SHMIPackedImage kPhaseImage{kPhase};
constexpr SHMIPackedImage kPhantomImage{kPhantom};
constexpr SHMIPackedImage kPadImage{kPad};

} // namespace

const SHMIPackedImage& meter_lv_art::SoloFace() { return kSoloImage; }
const SHMIPackedImage& meter_lv_art::MuteFace() { return kMuteImage; }
const SHMIPackedImage& meter_lv_art::PhaseFace() { return kPhaseImage; }
const SHMIPackedImage& meter_lv_art::PhantomFace() { return kPhantomImage; }
const SHMIPackedImage& meter_lv_art::PadFace() { return kPadImage; }
