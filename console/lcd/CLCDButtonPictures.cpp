#include "console/lcd/CLCDButtonPictures.h"

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDFramePicture.h"

#include <cstdlib>

namespace {

using lcd_picture::kClear;
using lcd_picture::MakePicture;

// Palette indices of the pictures.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kDarkBlue = 66;
constexpr std::uint8_t kBlue = 68;
constexpr std::uint8_t kLightBlue = 71;
constexpr std::uint8_t kLit = 36;
constexpr std::uint8_t kGrey = 10;
constexpr std::uint8_t kWhite = 15;

// A w x h square lamp at (x0, y0) of a frame: outline, then the fill.
constexpr std::uint8_t Lamp(int x, int y, int x0, int y0, int size, std::uint8_t fill)
{
    const int dx = x - x0;
    const int dy = y - y0;
    if (dx < 0 || dy < 0 || dx >= size || dy >= size) {
        return kClear;
    }
    const bool edge = dx == 0 || dy == 0 || dx == size - 1 || dy == size - 1;
    return edge ? kBlack : fill;
}

// Select strip: a 12-pixel lamp per 16-row frame, dark, lit and greyed.
constexpr auto kSelect = MakePicture<16, 48>(false, [](int x, int y) {
    constexpr std::uint8_t fills[] = {kDarkBlue, kLit, kGrey};
    return Lamp(x, y % 16, 2, 2, 12, fills[y / 16]);
});

// Radio strip: a round lamp, dark and lit.
constexpr auto kRadio = MakePicture<16, 32>(false, [](int x, int y) {
    const int dx = 2 * x - 15;
    const int dy = 2 * (y % 16) - 15;
    const int d = dx * dx + dy * dy;
    if (d > 13 * 13) {
        return kClear;
    }
    if (d > 10 * 10) {
        return kBlack;
    }
    return y < 16 ? kDarkBlue : kLit;
});

// Colour strip: a raised plate per 11-row frame, each frame its own colour.
constexpr auto kColor = MakePicture<20, 44>(true, [](int x, int y) {
    constexpr std::uint8_t fills[] = {kGrey, 37, 93, 149};
    const int row = y % 11;
    if (row == 0 || x == 0) {
        return kWhite;
    }
    if (row == 10 || x == 19) {
        return kBlack;
    }
    return fills[y / 11];
});

// Caps: per 10-row frame a left (rows 0-4) and right (rows 5-9) rounded end
// in the frame's colours of the stretchable buttons.
constexpr auto kCaps = MakePicture<3, 40>(false, [](int x, int y) {
    constexpr std::uint8_t lines[4][3] = {{103, 37, 97}, {52, 93, 94}, {152, 86, 87}, {186, 149, 81}};
    const int frame = y / 10;
    const int row = y % 5;
    const bool left = y % 10 < 5;
    const int outer = left ? x : 2 - x;
    if ((row == 0 || row == 4) && outer == 0) {
        return kClear;
    }
    const std::uint8_t* c = lines[frame];
    return row == 0 ? c[0] : row == 4 ? c[2] : c[1];
});

// The pop-up button's two caps (rows 0-6 and 7-13) in the blue of its frame.
constexpr auto kPopup = MakePicture<15, 14>(false, [](int x, int y) {
    const int row = y % 7;
    const bool left = y < 7;
    const int outer = left ? x : 14 - x;
    if ((row == 0 || row == 6) && outer == 0) {
        return kClear;
    }
    return row == 0 ? kLightBlue : row == 6 ? kDarkBlue : kBlue;
});

// A downward arrow, 12 x 6.
constexpr auto kArrow = MakePicture<12, 6>(false, [](int x, int y) {
    return x >= y && x <= 11 - y ? kWhite : kClear;
});

// The ALL/CLR key: a raised blue key.
constexpr auto kSelKey = MakePicture<40, 20>(true, [](int x, int y) {
    if (y == 0 || x == 0) {
        return kLightBlue;
    }
    if (y == 19 || x == 39) {
        return kBlack;
    }
    return kBlue;
});

// The console icon: a desk seen from the front, faders and a screen.
constexpr auto kModelIcon = MakePicture<48, 24>(false, [](int x, int y) {
    if (y >= 2 && y < 10 && x >= 14 && x < 34) {
        return y == 2 || y == 9 || x == 14 || x == 33 ? kWhite : kBlue;
    }
    if (y >= 12 && y < 22 && x >= 2 && x < 46) {
        if (y == 12 || y == 21 || x == 2 || x == 45) {
            return kWhite;
        }
        return x % 4 == 0 && y > 13 && y < 20 ? kLit : kGrey;
    }
    return kClear;
});

// The images refer to the pictures' bytes, constant for the whole run.
constexpr SHMIPackedImage kSelectImage{kSelect};
constexpr SHMIPackedImage kRadioImage{kRadio};
constexpr SHMIPackedImage kColorImage{kColor};
constexpr SHMIPackedImage kCapsImage{kCaps};
constexpr SHMIPackedImage kPopupImage{kPopup};
constexpr SHMIPackedImage kArrowImage{kArrow};
constexpr SHMIPackedImage kSelKeyImage{kSelKey};
constexpr SHMIPackedImage kModelIconImage{kModelIcon};
constexpr auto kConsoleFront = lcd_picture::UnitFront<47, 47>();
constexpr SHMIPackedImage kConsolePictureImage{kConsoleFront};

} // namespace

const SHMIPackedImage& LCDSelectStripImage() { return kSelectImage; }
const SHMIPackedImage& LCDRadioStripImage() { return kRadioImage; }
const SHMIPackedImage& LCDColorStripImage() { return kColorImage; }
const SHMIPackedImage& LCDColorCapsImage() { return kCapsImage; }
const SHMIPackedImage& LCDPopupButtonImage() { return kPopupImage; }
const SHMIPackedImage& LCDPopupArrowImage() { return kArrowImage; }
const SHMIPackedImage& LCDSelKeyImage() { return kSelKeyImage; }
const SHMIPackedImage& LCDModelIconImage() { return kModelIconImage; }
const SHMIPackedImage& LCDConsolePictureImage() { return kConsolePictureImage; }
