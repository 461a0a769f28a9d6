#pragma once

// The per-value step of the default, validation and byte-order walks over
// parameter records.

#include "console/params/SPrmDesc.h"

#include <cstdint>

enum EPrmValueMode : int {
    kPrmModeDefault = 0,  // write the default
    kPrmModeCheck = 1,    // reset a value outside [min, max] to the default
    kPrmModeToBE = 2,     // host order -> big-endian
    kPrmModeFromBE = 3,   // big-endian -> host order
};

// false only in check mode, when the value had to be reset.
bool ApplyPrmValueMode(int mode, const SPrmDesc* desc, void* member) noexcept;
// The same with another default than the descriptor's.
bool ApplyPrmValueModeWithDefault(int mode, const SPrmDesc* desc, void* member, std::int32_t defaultValue) noexcept;

// Reads a member that holds its value in big-endian order.
[[nodiscard]] std::int32_t GetTypedValueBE(const SPrmDesc* desc, const void* member) noexcept;
