#pragma once

// The pictures and frame-drawer records of the value boxes and send bars,
// drawn by this program's own code in the LCD palette: the DSH and DSSH box
// frames (plain and for a one-context), the 6 x 22 DSH marks, the 2 x 34
// DSSH edge picture, the 58 x 20 DSV backgrounds and the send bar's
// segment caps with three modes.

#include "console/lcd/CLCDFrameDraw.h"

#include <cstdint>
#include <span>

namespace lcd_value_box {

inline constexpr int kSendBarModes = 3;

[[nodiscard]] const SLCDFrameDrawDesc& DSHDesc() noexcept;
[[nodiscard]] const SLCDFrameDrawDesc& DSHDDesc() noexcept;
[[nodiscard]] const SLCDFrameDrawDesc& DSSHDesc() noexcept;
[[nodiscard]] const SLCDFrameDrawDesc& DSSHDDesc() noexcept;
// The 6 x 22 marks drawn at (0, 4) of the DSH frames.
[[nodiscard]] std::span<const std::uint8_t> DSHMark() noexcept;
[[nodiscard]] std::span<const std::uint8_t> DSHDMark() noexcept;
// The 58 x 20 backgrounds of the DSV box.
[[nodiscard]] std::span<const std::uint8_t> DSVBackground() noexcept;
[[nodiscard]] std::span<const std::uint8_t> DSVBackgroundAlt() noexcept;
// The send bar's segments: caps of three modes (off, pre, post) and their colours.
[[nodiscard]] const SLCDFrameDrawDesc& SendBarDesc() noexcept;
[[nodiscard]] std::span<const SLCDColorTriple> SendBarColours() noexcept;

} // namespace lcd_value_box
