#pragma once

// Bus-delay conversions: microseconds to samples at the console's sampling
// rate and back, and the display units of the delay editors. All arithmetic
// is 64-bit with truncating divisions; the display conversions round with a
// last step (x + 5) / 10.

#include <cstdint>

namespace prm {

inline constexpr int kRate48k = 0;
inline constexpr int kRate44k1 = 1;
inline constexpr std::int32_t kMaxDelayMicroseconds = 400000;
inline constexpr int kDelayUnitSamples = -1;
// The display units of system parameter 36 (besides samples): 0 time, 2
// metres, 3 feet, 4-7 frames at 24, 25, 29.97 and 30 frames per second.
inline constexpr int kDelayUnitTime = 0;
inline constexpr int kDelayUnitMetres = 2;
inline constexpr int kDelayUnitFeet = 3;
inline constexpr int kDelayUnitFirstFrames = 4;
inline constexpr int kDelayUnitLastFrames = 7;

// The frame rate of a frame unit in hundredths of a frame per second; 0 for
// any other unit.
[[nodiscard]] constexpr std::int64_t FrameRateOfDelayUnit(int unit) noexcept
{
    constexpr std::int64_t kRates[] = {2400, 2500, 2997, 3000};
    return unit >= kDelayUnitFirstFrames && unit <= kDelayUnitLastFrames ? kRates[unit - kDelayUnitFirstFrames] : 0;
}

// Largest sample count of a delay: 400 ms at the rate.
[[nodiscard]] constexpr std::int32_t MaxDelaySamples(int rate) noexcept
{
    return rate == kRate44k1 ? 17640 : 19200;
}

[[nodiscard]] constexpr std::int32_t SamplesFromMicroseconds(std::int64_t us, int rate) noexcept
{
    return static_cast<std::int32_t>(us * (rate == kRate44k1 ? 441 : 480) / 10000);
}

[[nodiscard]] constexpr std::int32_t MicrosecondsFromSamples(std::int64_t samples, int rate) noexcept
{
    return static_cast<std::int32_t>(samples * 10000 / (rate == kRate44k1 ? 441 : 480));
}

// rate in hundredths of a frame per second (2400, 2500, 2997, 3000).
[[nodiscard]] constexpr std::int32_t MicrosecondsFromFrames(std::int64_t frames, std::int64_t rate) noexcept
{
    return rate == 0 ? 0 : static_cast<std::int32_t>((frames * 1000000000 / rate + 5) / 10);
}
[[nodiscard]] constexpr std::int32_t FramesFromMicroseconds(std::int64_t us, std::int64_t rate) noexcept
{
    return static_cast<std::int32_t>((us * rate / 10000000 + 5) / 10);
}
// Sound at 1127.26 ft/s.
[[nodiscard]] constexpr std::int32_t MicrosecondsFromFeet(std::int64_t feet) noexcept
{
    return static_cast<std::int32_t>((feet * 1000000000 / 112726 + 5) / 10);
}
[[nodiscard]] constexpr std::int32_t FeetFromMicroseconds(std::int64_t us) noexcept
{
    return static_cast<std::int32_t>((us * 112726 / 10000000 + 5) / 10);
}
// Sound at 343.59 m/s; distances in tenths of a metre.
[[nodiscard]] constexpr std::int32_t MicrosecondsFromDecimetres(std::int64_t dm) noexcept
{
    return static_cast<std::int32_t>((dm * 1000000000 / 343590 + 5) / 10);
}
[[nodiscard]] constexpr std::int32_t DecimetresFromMicroseconds(std::int64_t us) noexcept
{
    return static_cast<std::int32_t>((us * 34359 / 1000000 + 5) / 10);
}
[[nodiscard]] constexpr std::int32_t TenthMsFromMicroseconds(std::int64_t us) noexcept
{
    return static_cast<std::int32_t>((us / 10 + 5) / 10);
}

} // namespace prm
