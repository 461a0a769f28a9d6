#pragma once

// Value tables that effect parameters store indexes into: the frequency and
// delay step table, the effect level table and the three tables of the KV-88
// reverb model.

#include <array>
#include <cstdint>
#include <span>

namespace fx {

inline constexpr std::size_t kFrequencyStepCount = 149;
inline constexpr std::size_t kFxFrequencyCount = 141;
inline constexpr std::size_t kFxLevelCount = 128;
inline constexpr std::int16_t kFxLevelMinusInfinity = -32768;

// 0 to 31500 in about twelfth-octave steps (Hz, or any unit the reader gives
// it): frequencies, Q values, times and delay steps.
[[nodiscard]] std::span<const std::int16_t, kFrequencyStepCount> FrequencyStepTable() noexcept;
// The effect parameters' view of it: its first 141 entries, 0 to 20000.
[[nodiscard]] std::span<const std::int16_t, kFxFrequencyCount> FxFrequencyTable() noexcept;
// Levels in 0.1 dB: minus infinity, -80.0 dB .. 0 dB (index 100) .. +6.0 dB.
[[nodiscard]] std::span<const std::int16_t, kFxLevelCount> FxLevelTable() noexcept;

// KV-88: reverb times in 0.1 s (negative: the reverse times of the NON LNR
// program), high and mid band frequencies in 10 Hz, low band in 10 Hz.
[[nodiscard]] std::span<const std::int16_t> KV88RevTimeTable() noexcept;
[[nodiscard]] std::span<const std::int16_t> KV88FreqTable() noexcept;
[[nodiscard]] std::span<const std::int8_t> KV88LowFreqTable() noexcept;

// The tables themselves, for constant records that point at them.
namespace data {
extern const std::array<std::int16_t, kFrequencyStepCount> kFrequencySteps;
extern const std::array<std::int16_t, kFxLevelCount> kFxLevels;
extern const std::array<std::int16_t, 198> kKV88RevTimes;
extern const std::array<std::int16_t, 128> kKV88Freqs;
extern const std::array<std::int8_t, 32> kKV88LowFreqs;
} // namespace data

} // namespace fx
