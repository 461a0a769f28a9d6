#pragma once

// The pictures of the LCD frame, 8-bit packed images in the LCD palette
// drawn by our own code: the soft keys (78 x 48: plain, current and other
// tab in blue and in grey, on, off), the current-tab underlines (78 x 1,
// blue and grey) and the stage-network link lamp (10 x 20: off in rows
// 0-9, lit in rows 10-19).

struct SHMIPackedImage;

enum class ELCDFKeyImage { kPlain, kTabCurrentB, kTabCurrentG, kTabOthersB, kTabOthersG, kOn, kOff };

inline constexpr int kLCDFKeyImageWidth = 78;
inline constexpr int kLCDFKeyImageHeight = 48;

[[nodiscard]] const SHMIPackedImage& LCDFKeyImage(ELCDFKeyImage kind);
[[nodiscard]] const SHMIPackedImage& LCDTabLineImageB();
[[nodiscard]] const SHMIPackedImage& LCDTabLineImageG();
[[nodiscard]] const SHMIPackedImage& LCDZiraLampImage();
