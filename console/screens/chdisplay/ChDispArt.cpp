// CHANNEL DISPLAY's own picture: the phase switch's slashed circle, drawn
// at compile time, light on a clear background.

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDFramePicture.h"
#include "console/screens/chdisplay/ChDisplay.h"

namespace {

using lcd_picture::MakePicture;

constexpr int kSize = 13;
constexpr std::uint8_t kInk = 15;

// A ring of radius 5 around the centre and a slash from bottom left to top right.
constexpr bool PhasePixel(int x, int y)
{
    const int dx = 2 * x - (kSize - 1);
    const int dy = 2 * y - (kSize - 1);
    const int d2 = dx * dx + dy * dy;
    const bool ring = d2 >= 8 * 8 && d2 <= 11 * 11;
    const bool slash = x + y == kSize - 1 || x + y == kSize;
    return ring || slash;
}

constexpr auto kPhase =
    MakePicture<kSize, kSize>(false, [](int x, int y) { return PhasePixel(x, y) ? kInk : lcd_picture::kClear; });
constexpr SHMIPackedImage kPhaseImage{kPhase};

} // namespace

const SHMIPackedImage& ChDispPhaseImage() noexcept { return kPhaseImage; }
