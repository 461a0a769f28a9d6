#pragma once

// The pictures of the LCD buttons, 8-bit images in the LCD palette drawn by
// our own code: frame strips (frames stacked top to bottom) for the select,
// radio and colour buttons, the caps of the stretchable colour buttons, the
// pop-up button with its arrow, the ALL/CLR key and the console-model icon.

struct SHMIPackedImage;

namespace lcd_button {
inline constexpr int kSelectFrames = 3;  // 16 x 48: off, on, unavailable
inline constexpr int kRadioFrames = 2;   // 16 x 32: off, on
inline constexpr int kColorFrames = 4;   // 20 x 44
inline constexpr int kCapFrames = 4;     // 3 x 40: left and right cap per frame
} // namespace lcd_button

[[nodiscard]] const SHMIPackedImage& LCDSelectStripImage();
[[nodiscard]] const SHMIPackedImage& LCDRadioStripImage();
[[nodiscard]] const SHMIPackedImage& LCDColorStripImage();
[[nodiscard]] const SHMIPackedImage& LCDColorCapsImage();
// The pop-up button's picture, 15 x 14, and its arrow, 12 x 6.
[[nodiscard]] const SHMIPackedImage& LCDPopupButtonImage();
[[nodiscard]] const SHMIPackedImage& LCDPopupArrowImage();
// The ALL and CLR key, 40 x 20.
[[nodiscard]] const SHMIPackedImage& LCDSelKeyImage();
// The console-model icon, 48 x 24.
[[nodiscard]] const SHMIPackedImage& LCDModelIconImage();
// The console's picture among the stage units' pictures (47 x 47).
[[nodiscard]] const SHMIPackedImage& LCDConsolePictureImage();
