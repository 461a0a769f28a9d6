#pragma once

// The fader-level step tables in 0.1 dB: a coarse one (43 entries, whole
// decibels near 0 dB) and a fine one (144 entries, about a third of a
// decibel near 0 dB). Both start with minus infinity. The first 128 entries
// of the fine table are also the 7-bit level table of the encoder steppers
// and of the remote level codes.

#include <array>
#include <cstdint>
#include <span>

namespace ui {

inline constexpr std::size_t kCoarseLevelCount = 43;
inline constexpr std::size_t kFineLevelCount = 144;
inline constexpr std::size_t kLevel7Count = 128;
inline constexpr std::int16_t kLevelMinusInfinity = -32768;
// The first finite level of the fader law: a fine step below it is minus infinity.
inline constexpr std::int16_t kLevelFirstFinite = -905;

[[nodiscard]] std::span<const std::int16_t, kCoarseLevelCount> CoarseLevelTable() noexcept;
[[nodiscard]] std::span<const std::int16_t, kFineLevelCount> FineLevelTable() noexcept;
// The first 128 entries of the fine table: minus infinity, -80.0 dB .. +10.0 dB.
[[nodiscard]] std::span<const std::int16_t, kLevel7Count> Level7Table() noexcept;

namespace data {
extern const std::array<std::int16_t, kCoarseLevelCount> kCoarseLevels;
extern const std::array<std::int16_t, kFineLevelCount> kFineLevels;
} // namespace data

} // namespace ui
