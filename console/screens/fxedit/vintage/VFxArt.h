#pragma once

// The pictures of the vintage front panels, drawn by code in LCD palette
// indexes the first time they are asked for and kept for the run: knob faces
// and their 24-frame pointer strips, switches, buttons, lamps, the VFD
// window caps, the panel tiles, the frame drawers' corners and the small
// legends (texts of the LCD fonts centred in an image of a fixed size).
// Index 255 leaves whatever lies below.

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIPane.h"

class CHMIGraphPort;

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vfx_art {
inline constexpr std::uint8_t kClear = 255;
inline constexpr std::uint8_t kPanel = 3;       // the grey body of the panels
inline constexpr std::uint8_t kGreen = 105;     // the KE-77's green sections
inline constexpr std::uint8_t kVfdDim = 64;     // unlit VFD segments
inline constexpr std::uint8_t kVfdLit = 56;     // lit VFD segments and points
inline constexpr std::uint8_t kKnobBody = 72;
inline constexpr std::uint8_t kKnobRim = 97;
inline constexpr std::uint8_t kKnobPointer = 19;
inline constexpr int kKnobFrames = 24;
} // namespace vfx_art

// One 8-bit packed image painted pixel by pixel.
class CVFxPicture {
public:
    using PixelFn = std::function<std::uint8_t(int x, int y)>;
    CVFxPicture(int width, int height, const PixelFn& pixel);
    CVFxPicture(const CVFxPicture&) = delete;
    CVFxPicture& operator=(const CVFxPicture&) = delete;

    [[nodiscard]] const SHMIPackedImage* Image() const noexcept { return &m_image; }
    [[nodiscard]] int Width() const noexcept { return m_width; }
    [[nodiscard]] int Height() const noexcept { return m_height; }
    // The palette index at (x, y) of the picture.
    [[nodiscard]] std::uint8_t At(int x, int y) const;
    // The colour of a row whose pixels are all one opaque colour, else -1.
    [[nodiscard]] int RowColor(int y) const noexcept;
    // Rows first .. first + count - 1 at the pen, a row of one colour as a
    // line (much cheaper than copying its pixels); the pen stays.
    void DrawRows(CHMIGraphPort& port, int first, int count) const;

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_bytes;
    std::vector<int> m_rowColors;
    SHMIPackedImage m_image;
};

// Width and height of a packed image (0 x 0 for none).
[[nodiscard]] SPoint16 VFxImageSize(const SHMIPackedImage* image) noexcept;
// The palette index at (x, y) of an 8-bit packed image.
[[nodiscard]] std::uint8_t VFxImagePixel(const SHMIPackedImage* image, int x, int y) noexcept;

// A knob kind: face size, frame size, the knob origin of each quadrant of
// frames (0-5, 6-11, 12-17, 18-23), the disc's centre and radius on the
// face, and the colour around the disc.
struct SVFxKnobKind {
    SPoint16 face;
    SPoint16 frame;
    std::array<SPoint16, 4> origins;
    SPoint16 centre;
    int radius;
    std::uint8_t panel;
};
[[nodiscard]] const SVFxKnobKind& VFxKnobSxx() noexcept;
[[nodiscard]] const SVFxKnobKind& VFxKnobKE77() noexcept;
// The knob origin of a frame.
[[nodiscard]] SPoint16 VFxKnobOrigin(const SVFxKnobKind& kind, int frame) noexcept;

struct SVFxKnobPictures {
    const CVFxPicture* face;
    const CVFxPicture* strip; // 24 frames stacked
};
[[nodiscard]] SVFxKnobPictures VFxKnobPictures(const SVFxKnobKind& kind);

// Two-frame pictures (the size is the whole strip): frame 0 off (dark,
// thumb down or left), frame 1 on.
[[nodiscard]] const CVFxPicture& VFxSlideSwitchV();  // 16 x 60 x 2
[[nodiscard]] const CVFxPicture& VFxSlideSwitchH();  // 30 x 32 x 2
[[nodiscard]] const CVFxPicture& VFxSeesawSwitch();  // 25 x 50 x 2
[[nodiscard]] const CVFxPicture& VFxKM33ButtonGray();  // 34 x 48 x 2
[[nodiscard]] const CVFxPicture& VFxKM33ButtonBlack(); // 34 x 48 x 2
[[nodiscard]] const CVFxPicture& VFxKM33ButtonAllOff(); // 34 x 24, one frame
[[nodiscard]] const CVFxPicture& VFxKL99Button();      // 44 x 30
[[nodiscard]] const CVFxPicture& VFxKL99Lamp();        // 10 x 4
[[nodiscard]] const CVFxPicture& VFxKL99Indicator();   // 12 x 24: dark over lit
[[nodiscard]] const CVFxPicture& VFxKV88Further();     // 58 x 26 x 2
[[nodiscard]] const CVFxPicture& VFxKV88ProgramButton(); // 58 x 26 x 2
// The VFD window's end caps: rows 0-27 the left cap, 28-55 the right.
[[nodiscard]] const CVFxPicture& VFxVfdEndCaps();      // 10 x 56

// The panel tiles (702 wide): the front panel's top row, body and bottom
// row, and the under panel's top edge, body and bottom row.
struct SVFxPanelTiles {
    const CVFxPicture* top;
    const CVFxPicture* body;
    const CVFxPicture* bottom;
};
[[nodiscard]] SVFxPanelTiles VFxFrontPanelTiles();
[[nodiscard]] SVFxPanelTiles VFxUnderPanelTiles();
// The KE-77's stripe row (583 x 4).
[[nodiscard]] const CVFxPicture& VFxKE77Stripe();

// Corner images of four stacked square corners of the given side.
[[nodiscard]] const CVFxPicture& VFxSinkCorners();   // 3 x 12
[[nodiscard]] const CVFxPicture& VFxGreenCorners();  // 4 x 16
[[nodiscard]] const CVFxPicture& VFxStripCorners();  // 4 x 16

// A legend: the text in the small LCD font centred in a width x height
// image on a clear background, in the legend colour. The same text and size
// give the same image for the whole run.
[[nodiscard]] const SHMIPackedImage* VFxLegend(const char* text, int width, int height);

// A VFD window's caption where no size is given: the text's own width plus
// one, 6 rows high.
[[nodiscard]] const SHMIPackedImage* VFxCaption(const char* text);
