#include "console/screens/system/SystemIcons.h"

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDFramePicture.h"

namespace {

using lcd_picture::kClear;
using lcd_picture::MakePicture;

// Palette indices of the icons.
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kGrey = 10;
constexpr std::uint8_t kBlue = 68;
constexpr std::uint8_t kLightBlue = 71;
constexpr std::uint8_t kLit = 36;

constexpr bool InRect(int x, int y, int l, int t, int r, int b) { return x >= l && x < r && y >= t && y < b; }
constexpr bool OnRect(int x, int y, int l, int t, int r, int b)
{
    return InRect(x, y, l, t, r, b) && (x == l || y == t || x == r - 1 || y == b - 1);
}
constexpr int Square(int v) { return v * v; }
// Within a ring of the given radii around (cx, cy).
constexpr bool InRing(int x, int y, int cx, int cy, int inner, int outer)
{
    const int d = Square(x - cx) + Square(y - cy);
    return d >= Square(inner) && d < Square(outer);
}
constexpr bool InDisc(int x, int y, int cx, int cy, int radius) { return InRing(x, y, cx, cy, 0, radius); }

// The console: a desk with a screen and a row of faders.
constexpr std::uint8_t Console(int x, int y)
{
    if (OnRect(x, y, 18, 10, 46, 28)) return kWhite;
    if (InRect(x, y, 18, 10, 46, 28)) return kBlue;
    if (OnRect(x, y, 6, 32, 58, 54)) return kWhite;
    if (InRect(x, y, 6, 32, 58, 54)) return (x % 6 == 0 && y > 35 && y < 51) ? kLit : kGrey;
    return kClear;
}

// Initialise: a ring with a gap and an arrow head.
constexpr std::uint8_t Initialize(int x, int y)
{
    if (InRing(x, y, 32, 32, 14, 20) && !(x > 32 && y < 28)) return kWhite;
    if (InRect(x, y, 34, 8, 44, 18) && x - 34 <= y - 8) return kLit;
    return kClear;
}

// ZIRA: two units joined by a line.
constexpr std::uint8_t Zira(int x, int y)
{
    if (OnRect(x, y, 6, 20, 24, 44) || OnRect(x, y, 40, 20, 58, 44)) return kWhite;
    if (InRect(x, y, 6, 20, 24, 44) || InRect(x, y, 40, 20, 58, 44)) return kBlue;
    if (InRect(x, y, 24, 30, 40, 34)) return kLit;
    return kClear;
}

// Load and save: a memory card with a label.
constexpr std::uint8_t LoadSave(int x, int y)
{
    if (InRect(x, y, 12, 8, 52, 56) && !(x >= 42 && y < 18 && x - 42 > y - 8)) {
        if (InRect(x, y, 20, 34, 44, 52)) return kWhite;
        return kBlue;
    }
    return kClear;
}

// Remote: a socket with five pins.
constexpr std::uint8_t Remote(int x, int y)
{
    constexpr int pins[5][2] = {{20, 32}, {44, 32}, {32, 20}, {24, 23}, {40, 23}};
    for (const auto& pin : pins) {
        if (InDisc(x, y, pin[0], pin[1], 4)) return kLit;
    }
    if (InRing(x, y, 32, 32, 20, 24)) return kWhite;
    return kClear;
}

// Date and time: a clock face with two hands.
constexpr std::uint8_t DateTime(int x, int y)
{
    if (InRect(x, y, 31, 14, 34, 33) || InRect(x, y, 31, 30, 46, 33)) return kBlack;
    if (InDisc(x, y, 32, 32, 22)) return InRing(x, y, 32, 32, 20, 22) ? kLightBlue : kWhite;
    return kClear;
}

// USB memory: a stick with its plug.
constexpr std::uint8_t UsbMemory(int x, int y)
{
    if (OnRect(x, y, 24, 6, 40, 20)) return kWhite;
    if (InRect(x, y, 27, 10, 30, 14) || InRect(x, y, 34, 10, 37, 14)) return kWhite;
    if (InRect(x, y, 18, 20, 46, 58)) return kBlue;
    return kClear;
}

// Update: an arrow up over a bar.
constexpr std::uint8_t Update(int x, int y)
{
    if (InRect(x, y, 10, 50, 54, 56)) return kWhite;
    if (InRect(x, y, 26, 24, 38, 46)) return kLit;
    const int half = y - 8;
    if (y >= 8 && y < 26 && x >= 32 - half && x < 32 + half) return kLit;
    return kClear;
}

// Lock: a padlock.
constexpr std::uint8_t Lock(int x, int y)
{
    if (InRing(x, y, 32, 26, 10, 15) && y < 28) return kWhite;
    if (InRect(x, y, 14, 28, 50, 56)) return InDisc(x, y, 32, 40, 4) ? kBlack : kLightBlue;
    return kClear;
}

// Icons 1 and 10 are not shown: an empty frame.
constexpr std::uint8_t Blank(int x, int y) { return OnRect(x, y, 4, 4, 60, 60) ? kGrey : kClear; }

constexpr std::uint8_t IconPixel(int icon, int x, int y)
{
    switch (icon) {
    case 0: return Console(x, y);
    case 2: return Initialize(x, y);
    case 3: return Zira(x, y);
    case 4: return LoadSave(x, y);
    case 5: return Remote(x, y);
    case 6: return DateTime(x, y);
    case 7: return UsbMemory(x, y);
    case 8: return Update(x, y);
    case 9: return Lock(x, y);
    default: return Blank(x, y);
    }
}

// Eleven icons are too many steps for a compile-time evaluation: the strip
// is drawn once, on first use.
const SHMIPackedImage& BuildIconImage()
{
    static const auto s_icons = MakePicture<kSystemIconSize, kSystemIconSize * kSystemIconCount>(
        false, [](int x, int y) { return IconPixel(y / kSystemIconSize, x, y % kSystemIconSize); });
    static const SHMIPackedImage s_image{s_icons};
    return s_image;
}

} // namespace

const SHMIPackedImage& SystemIconImage() { return BuildIconImage(); }
