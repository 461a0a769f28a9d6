#pragma once

// The scene recall and global recall filter records as data
// (XNPJRecallTable.cpp): the file order of the recall filter categories,
// the bit tables of the recall sections over the scene info and of the
// global filter over its block, and the global filter's value records.

#include <cstdint>
#include <span>

namespace project {

// A bit table: its tag and bits, the first byte it stands for; whole: one
// byte for all its bits.
struct SXNPJRecallBits {
    const char* tag;
    std::uint16_t bits;
    std::uint8_t at;
    bool whole;
};

// "FLT " record bytes 1 to 15: the category bit each carries.
[[nodiscard]] std::span<const std::uint8_t> RecallCategoryOrder() noexcept;
// "SECT" of "RCL ": bit i of the info bytes from `at`.
[[nodiscard]] std::span<const SXNPJRecallBits> RecallSections() noexcept;
// "SECT" of "GFLT": one block byte per bit from `at`, or one for all.
[[nodiscard]] std::span<const SXNPJRecallBits> GlobalFilterSections() noexcept;
// "PRM " "CH  " and "OCH ": the block byte of each record byte.
[[nodiscard]] std::span<const std::uint16_t> GlobalFilterInputValues() noexcept;
[[nodiscard]] std::span<const std::uint16_t> GlobalFilterOutputValues() noexcept;

} // namespace project
