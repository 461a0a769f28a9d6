#pragma once

// Data of the filtered scene recall: the category bits of the global
// category switches and the bytes that each channel of a stereo pair keeps.

#include <array>
#include <cstdint>
#include <span>

namespace lib {

struct SCategoryBit {
    std::int8_t element;
    std::int8_t bit;
};
[[nodiscard]] std::span<const SCategoryBit> ChCategoryBits() noexcept;
[[nodiscard]] std::span<const SCategoryBit> BusCategoryBits() noexcept;

// count bytes from offset, repeated every 6 bytes `repeat` times.
struct SByteRun {
    std::int16_t offset;
    std::int8_t count;
    std::int8_t repeat;
};
// 0 channel, 1 AUX, 2 MAIN and MAIN C, 3 matrix.
[[nodiscard]] std::span<const SByteRun> PairOwnBytes(int kind) noexcept;

} // namespace lib
