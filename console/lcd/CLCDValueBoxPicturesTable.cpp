// Pictures of the value boxes and send bars.

#include "console/lcd/CLCDValueBoxPictures.h"

#include "console/lcd/CLCDFramePicture.h"

#include <array>

namespace lcd_value_box {

namespace {

using lcd_picture::Flat;
using lcd_picture::SBevel;
using lcd_picture::SRing;

// Rings are {top, left, right, bottom}.
constexpr SRing kDSHRing{176, 67, 69, 71};
constexpr SRing kDSHDRing{2, 5, 97, 102};

// Four 4 x 4 corners: the outer ring, then one black inner line.
constexpr auto kDSHCorners = lcd_picture::Corners<4, 4>(SBevel{{kDSHRing, Flat(0)}, 2, lcd_picture::kClear, 1});
constexpr auto kDSHDCorners = lcd_picture::Corners<4, 4>(SBevel{{kDSHDRing, Flat(0)}, 2, lcd_picture::kClear, 1});
// A raised tab on the box's left side.
constexpr auto kDSHMark = lcd_picture::Piece<6, 22>(SBevel{{SRing{176, 176, 71, 71}}, 1, 67, 1}, false);
constexpr auto kDSHDMark = lcd_picture::Piece<6, 22>(SBevel{{SRing{2, 2, 102, 102}}, 1, 5, 1}, false);
// The left edge over the right edge, 2 x 17 each.
constexpr auto kDSSHEdges = lcd_picture::Caps<2, 17>(SBevel{{kDSHRing}, 1, lcd_picture::kClear, 1});
constexpr auto kDSSHDEdges = lcd_picture::Caps<2, 17>(SBevel{{kDSHDRing}, 1, lcd_picture::kClear, 1});
// A raised plate with a sunken black window where the value goes.
constexpr auto kDSVBackground =
    lcd_picture::Piece<58, 20>(SBevel{{SRing{71, 69, 65, 64}, Flat(67), SRing{64, 65, 69, 71}}, 3, 67, 2}, true);
constexpr auto kDSVBackgroundAlt =
    lcd_picture::Piece<58, 20>(SBevel{{SRing{8, 6, 3, 72}, Flat(75), SRing{72, 3, 6, 8}}, 3, 75, 2}, true);

// Send bar caps, 2 x 5 each, left over right, one pair per mode.
constexpr std::array<SLCDColorTriple, kSendBarModes> kSendColours{{
    {73, 75, 79, 0},  // off
    {64, 67, 71, 0},  // pre
    {2, 5, 102, 0},   // post
}};
constexpr auto kSendCaps = lcd_picture::MakePicture<2, 10 * kSendBarModes>(false, [](int x, int y) {
    const SLCDColorTriple& c = kSendColours[static_cast<std::size_t>(y / 10)];
    const SBevel bevel{{SRing{c[0], c[0], c[2], c[2]}}, 1, c[1], 1};
    const int cap = (y % 10) / 5;
    return lcd_picture::BevelPixel(bevel, 4, 5, x + 2 * cap, y % 5);
});

static_assert(kDSHCorners.size() == 4 + 16 * 4);
static_assert(kDSHMark.size() == 4 + 22 * 6);
static_assert(kDSSHEdges.size() == 4 + 34 * 2);
static_assert(kDSVBackground.size() == 4 + 20 * 58);
static_assert(kSendCaps.size() == 4 + 30 * 2);

// corner, vertical bar, horizontal bar, top, inside, bottom, left, right,
// second top, second bottom, inset x, inset y, extra lines.
constexpr SLCDFrameDrawDesc kDSH{kDSHCorners, {}, {}, 176, 0, 71, 67, 69, 0, 0, 2, 2, 1};
constexpr SLCDFrameDrawDesc kDSHD{kDSHDCorners, {}, {}, 2, 0, 102, 5, 97, 0, 0, 2, 2, 1};
constexpr SLCDFrameDrawDesc kDSSH{kDSSHEdges, {}, {}, 176, 0, 71, 67, 69, 0, 0, 0, 0, 0};
constexpr SLCDFrameDrawDesc kDSSHD{kDSSHDEdges, {}, {}, 2, 0, 102, 5, 97, 0, 0, 0, 0, 0};
constexpr SLCDFrameDrawDesc kSend{kSendCaps, {}, {}, 73, 75, 79, 0, 0, 0, 0, 2, 1, 0};

} // namespace

const SLCDFrameDrawDesc& DSHDesc() noexcept { return kDSH; }
const SLCDFrameDrawDesc& DSHDDesc() noexcept { return kDSHD; }
const SLCDFrameDrawDesc& DSSHDesc() noexcept { return kDSSH; }
const SLCDFrameDrawDesc& DSSHDDesc() noexcept { return kDSSHD; }
std::span<const std::uint8_t> DSHMark() noexcept { return kDSHMark; }
std::span<const std::uint8_t> DSHDMark() noexcept { return kDSHDMark; }
std::span<const std::uint8_t> DSVBackground() noexcept { return kDSVBackground; }
std::span<const std::uint8_t> DSVBackgroundAlt() noexcept { return kDSVBackgroundAlt; }
const SLCDFrameDrawDesc& SendBarDesc() noexcept { return kSend; }
std::span<const SLCDColorTriple> SendBarColours() noexcept { return kSendColours; }

} // namespace lcd_value_box
