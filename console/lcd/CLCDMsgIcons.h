#pragma once

// The icons of the message boxes, 1-bit pictures drawn by our own code:
// confirmation (a question mark in a ring, 34 x 34), caution (an
// exclamation mark in a triangle, 32 x 34) and error (a cross in a ring,
// 34 x 34); and the thumb of the scroll bars.

struct SHMIPackedImage;

[[nodiscard]] const SHMIPackedImage& LCDConfirmIcon();
[[nodiscard]] const SHMIPackedImage& LCDCautionIcon();
[[nodiscard]] const SHMIPackedImage& LCDErrorIcon();
// The thumb of the LCD scroll bars, 15 x 15, drawn in the bar's thumb colour.
[[nodiscard]] const SHMIPackedImage& LCDScrollThumbImage();
