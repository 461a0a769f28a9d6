#include "console/lcd/CLCDPaneFader.h"

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDFramePicture.h"

#include <array>
#include <span>

// The fader pictures, drawn at compile time in LCD palette indexes: knobs
// are raised grey caps with a white index line across their middle;
// backgrounds are the window colour with a dark slot along the travel and
// tick marks beside it. Index 255 leaves the background as it is.

namespace {

using lcd_picture::kClear;
using lcd_picture::MakePicture;

constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kGrey = 10;
constexpr std::uint8_t kLight = 13;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kDark = 72;
constexpr std::uint8_t kWindow = 67;
constexpr std::uint8_t kPanelBlue = 71;
constexpr std::uint8_t kTick = 8;

// A raised cap: light top-left edge, dark bottom-right edge, an index line
// across the middle (horizontal for vertical faders, vertical for pans).
template <int W, int H>
constexpr auto Knob(bool indexAcross)
{
    return MakePicture<W, H>(false, [indexAcross](int x, int y) {
        if (x == 0 || y == 0) {
            return kLight;
        }
        if (x == W - 1 || y == H - 1) {
            return kBlack;
        }
        const bool index = indexAcross ? y == (H - 1) / 2 : x == (W - 1) / 2;
        return index ? kWhite : kGrey;
    });
}

// A vertical fader's background: a 3-pixel slot centred on x from top to
// bottom, a tick every `pitch` rows on both sides of it.
template <int W, int H>
constexpr auto VerticalBack(int slotTop, int slotBottom, int pitch)
{
    return MakePicture<W, H>(true, [=](int x, int y) {
        const int centre = W / 2;
        const int dx = x - centre;
        if (y >= slotTop && y < slotBottom) {
            if (dx >= -1 && dx <= 1) {
                return dx == 0 ? kBlack : kDark;
            }
            const bool tick = pitch > 0 && (y - slotTop) % pitch == 0 && (dx == -4 || dx == -3 || dx == 3 || dx == 4);
            if (tick) {
                return kTick;
            }
        }
        return kWindow;
    });
}

// The small pan's background: a groove across the middle, the centre mark.
template <int W, int H>
constexpr auto PanBack(std::uint8_t back)
{
    return MakePicture<W, H>(true, [back](int x, int y) {
        if (x == W / 2 && (y < 3 || y > H - 4)) {
            return kTick;
        }
        if (x >= 2 && x < W - 2 && (y == H / 2 - 1 || y == H / 2)) {
            return y == H / 2 - 1 ? kDark : kBlack;
        }
        return back;
    });
}

constexpr auto kKnobM = Knob<15, 22>(true);
constexpr auto kKnobSS = Knob<15, 10>(true);
constexpr auto kKnobGEqVS = Knob<9, 8>(true);
constexpr auto kKnobPanHS = Knob<6, 12>(false);
constexpr auto kKnobPanHM = Knob<12, 17>(false);
constexpr auto kBackVM = VerticalBack<31, 160>(11, 149, 16);
constexpr auto kBackVS = VerticalBack<21, 85>(11, 74, 8);
constexpr auto kBackVSS = VerticalBack<15, 41>(5, 36, 0);
constexpr auto kBackGEqVM = VerticalBack<18, 90>(15, 75, 15);
constexpr auto kBackGEqVS = VerticalBack<9, 38>(4, 34, 0);
constexpr auto kBackPanHS = PanBack<50, 14>(kWindow);
constexpr auto kBackPanHSAlt = PanBack<50, 14>(kPanelBlue);

// The groove cap: its left half in rows 0-2, its right half in rows 3-5.
constexpr std::array<std::uint8_t, 12> kCapPixels = {64, 66, 0, 67, 70, 130, 67, 66, 69, 0, 70, 71};
constexpr auto kCap = MakePicture<2, 6>(false, [](int x, int y) { return kCapPixels[static_cast<std::size_t>(y * 2 + x)]; });

// The records that panes point at.
constexpr SHMIPackedImage kKnobMImage{kKnobM};
constexpr SHMIPackedImage kKnobSSImage{kKnobSS};
constexpr SHMIPackedImage kKnobGEqVSImage{kKnobGEqVS};
constexpr SHMIPackedImage kKnobPanHSImage{kKnobPanHS};
constexpr SHMIPackedImage kKnobPanHMImage{kKnobPanHM};
constexpr SHMIPackedImage kBackVMImage{kBackVM};
constexpr SHMIPackedImage kBackVSImage{kBackVS};
constexpr SHMIPackedImage kBackVSSImage{kBackVSS};
constexpr SHMIPackedImage kBackGEqVMImage{kBackGEqVM};
constexpr SHMIPackedImage kBackGEqVSImage{kBackGEqVS};
constexpr SHMIPackedImage kBackPanHSImage{kBackPanHS};
constexpr SHMIPackedImage kBackPanHSAltImage{kBackPanHSAlt};
constexpr SHMIPackedImage kCapImage{kCap};

} // namespace

namespace lcd_fader {

const SHMIPackedImage& KnobM() { return kKnobMImage; }
const SHMIPackedImage& KnobSS() { return kKnobSSImage; }
const SHMIPackedImage& KnobGEqVS() { return kKnobGEqVSImage; }
const SHMIPackedImage& KnobPanHS() { return kKnobPanHSImage; }
const SHMIPackedImage& KnobPanHM() { return kKnobPanHMImage; }
const SHMIPackedImage& BackVM() { return kBackVMImage; }
const SHMIPackedImage& BackVS() { return kBackVSImage; }
const SHMIPackedImage& BackVSS() { return kBackVSSImage; }
const SHMIPackedImage& BackGEqVM() { return kBackGEqVMImage; }
const SHMIPackedImage& BackGEqVS() { return kBackGEqVSImage; }
const SHMIPackedImage& BackPanHS(bool alternative) { return alternative ? kBackPanHSAltImage : kBackPanHSImage; }
const SHMIPackedImage& PanHMCap() { return kCapImage; }

} // namespace lcd_fader
