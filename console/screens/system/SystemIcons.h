#pragma once

// The SYSTEM screen's icons: one 64 x 704 eight-bit image of eleven 64 x 64
// icons stacked top to bottom, drawn by our own code. Icon 0 stands beside
// the version pane, icons 2 to 9 are the pictures of soft keys F1 to F8.

struct SHMIPackedImage;

inline constexpr int kSystemIconSize = 64;
inline constexpr int kSystemIconCount = 11;

[[nodiscard]] const SHMIPackedImage& SystemIconImage();
