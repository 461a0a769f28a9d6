#include "console/lcd/CLCDFrameDraw.h"

#include <array>

#include "console/lcd/CLCDFramePicture.h"

namespace {

using lcd_picture::Caps;
using lcd_picture::Corners;
using lcd_picture::Flat;
using lcd_picture::Piece;
using lcd_picture::SBevel;
using lcd_picture::SRing;

// Rings are {top, left, right, bottom}. Raised frames are light at the top and
// left, sunken ones dark; inner lines of sunken frames are black (index 0).
// 4p corners leave their inside clear for the fill; 3p caps paint it, since the
// fill starts only beside them.

// --- 4p corner pictures: four 3 x 3 corners ------------------------------------

constexpr auto kBlueBCorners = Corners<3, 3>(SBevel{{SRing{71, 69, 65, 64}}, 1, lcd_picture::kClear, 1});
constexpr auto kBlueSCorners = Corners<3, 3>(SBevel{{SRing{64, 65, 69, 71}, Flat(0)}, 2, lcd_picture::kClear, 1});
constexpr auto kGrayBCorners = Corners<3, 3>(SBevel{{SRing{8, 6, 3, 72}}, 1, lcd_picture::kClear, 1});
constexpr auto kGraySCorners = Corners<3, 3>(SBevel{{SRing{73, 74, 78, 79}, Flat(0)}, 2, lcd_picture::kClear, 1});
constexpr auto kDBlueBCorners = Corners<3, 3>(SBevel{{SRing{70, 68, 64, 64}}, 1, lcd_picture::kClear, 1});
constexpr auto kDBlueSCorners = Corners<3, 3>(SBevel{{SRing{64, 64, 69, 70}, Flat(0)}, 2, lcd_picture::kClear, 1});

// --- bars of the sunken drawers ----------------------------------------------------

// A raised blue bar 3 wide, stretched by its middle row.
constexpr auto kBlueSVBar = Piece<3, 5>(SBevel{{SRing{71, 70, 65, 64}}, 1, 67, 1}, false);
// An etched rule: dark over light, with rounded ends (caps 2 x 2).
constexpr auto kBlueSHBar = Caps<2, 2>(SBevel{{SRing{64, 64, 71, 71}}, 1, 67, 1});
// A raised grey bar, square and fully painted.
constexpr auto kGraySVBar = Piece<3, 5>(SBevel{{SRing{79, 78, 73, 72}}, 1, 75, 0}, true);

// --- 3p cap pictures ----------------------------------------------------------------

constexpr auto kBlueQBCaps = Caps<2, 3>(SBevel{{SRing{71, 71, 64, 64}}, 1, 67, 1});
constexpr auto kDBlueQSCaps = Caps<2, 5>(SBevel{{SRing{64, 64, 70, 70}, Flat(0)}, 2, 0, 1});
constexpr auto kBlueQSCaps = Caps<2, 5>(SBevel{{SRing{64, 64, 71, 71}, Flat(0)}, 2, 0, 1});
constexpr auto kLBlueQSCaps = Caps<2, 5>(SBevel{{SRing{64, 66, 71, 71}, Flat(0)}, 2, 0, 1});
// Outer sunken ring, a black groove and a raised inner ring round the blue inside.
constexpr auto kBlueSBCaps = Caps<5, 11>(SBevel{{SRing{64, 64, 71, 71}, Flat(0), SRing{71, 71, 64, 64}}, 3, 67, 2});

static_assert(kBlueBCorners.size() == 4 + 12 * 4);   // 3 x 12
static_assert(kBlueSVBar.size() == 4 + 5 * 4);       // 3 x 5
static_assert(kBlueSHBar.size() == 4 + 4 * 2);       // 2 x 4
static_assert(kBlueQBCaps.size() == 4 + 6 * 2);      // 2 x 6
static_assert(kBlueQSCaps.size() == 4 + 10 * 2);     // 2 x 10
static_assert(kBlueSBCaps.size() == 4 + 22 * 6);     // 5 x 22

// The corners meet the edges: the top-left corner's top row and left column
// carry the top and left colours, the outermost pixel is cut.
static_assert(lcd_picture::PixelOf(kBlueBCorners, 0, 0) == lcd_picture::kClear);
static_assert(lcd_picture::PixelOf(kBlueBCorners, 2, 0) == 71 && lcd_picture::PixelOf(kBlueBCorners, 0, 2) == 69);
static_assert(lcd_picture::PixelOf(kBlueSCorners, 1, 1) == 0 && lcd_picture::PixelOf(kBlueSCorners, 2, 2) == 255);
static_assert(lcd_picture::PixelOf(kBlueSBCaps, 4, 0) == 64 && lcd_picture::PixelOf(kBlueSBCaps, 4, 1) == 0 &&
              lcd_picture::PixelOf(kBlueSBCaps, 4, 2) == 71 && lcd_picture::PixelOf(kBlueSBCaps, 4, 5) == 67);

// --- the drawers ----------------------------------------------------------------------
// corner, vertical bar, horizontal bar, top, inside, bottom, left, right,
// second top, second bottom, inset x, inset y, extra lines.

constexpr std::array<SLCDFrameDrawDesc, kLCDFrameDrawCount> kDrawers{{
    {kBlueBCorners, {}, {}, 71, 67, 64, 69, 65, 0, 0, 1, 1, 0},               // blue B
    {kBlueSCorners, kBlueSVBar, kBlueSHBar, 64, 0, 71, 65, 69, 0, 0, 2, 2, 1}, // blue S 1
    {kBlueSCorners, kBlueSVBar, kBlueSHBar, 64, 0, 71, 65, 69, 0, 0, 3, 3, 2}, // blue S 2
    {kBlueSCorners, kBlueSVBar, kBlueSHBar, 64, 0, 71, 65, 69, 0, 0, 4, 4, 3}, // blue S 3
    {kBlueSCorners, kBlueSVBar, kBlueSHBar, 64, 0, 71, 65, 69, 0, 0, 5, 5, 4}, // blue S 4
    {kGrayBCorners, {}, {}, 8, 96, 72, 6, 3, 0, 0, 1, 1, 0},                  // grey B
    {kGraySCorners, kGraySVBar, {}, 73, 0, 79, 74, 78, 0, 0, 2, 2, 1},        // grey S
    {kDBlueBCorners, {}, {}, 70, 66, 64, 68, 64, 0, 0, 1, 1, 0},              // dark blue B
    {kDBlueSCorners, {}, {}, 64, 0, 70, 64, 69, 0, 0, 2, 2, 1},               // dark blue S
    {kBlueQBCaps, {}, {}, 71, 67, 64, 0, 0, 0, 0, 2, 1, 0},                   // blue QB
    {kDBlueQSCaps, {}, {}, 64, 0, 70, 0, 0, 0, 0, 2, 2, 1},                   // dark blue QS
    {kBlueQSCaps, {}, {}, 64, 0, 71, 0, 0, 0, 0, 2, 2, 1},                    // blue QS
    {kLBlueQSCaps, {}, {}, 64, 0, 71, 0, 0, 0, 0, 2, 2, 1},                   // light blue QS
    {kBlueSBCaps, {}, {}, 64, 67, 71, 0, 0, 71, 64, 5, 3, 0},                 // blue SB
}};
static_assert(kDrawers.size() == 14);

}  // namespace

std::span<const SLCDFrameDrawDesc> LCDFrameDrawDescs() { return kDrawers; }
