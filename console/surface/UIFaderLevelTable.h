#pragma once

// The 10-bit fader level law in 0.1 dB: 1024 non-decreasing steps from
// minus infinity to +10.0 dB, with 0 dB at step 776 (fader position 194).

#include <array>
#include <cstdint>
#include <span>

namespace ui {

inline constexpr std::size_t kFaderLevelCount = 1024;

[[nodiscard]] std::span<const std::int16_t, kFaderLevelCount> FaderLevelTable() noexcept;

namespace data {
extern const std::array<std::int16_t, kFaderLevelCount> kFaderLevels;
} // namespace data

} // namespace ui
