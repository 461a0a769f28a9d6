#pragma once

// The record converters of the project tree as data (XNPJFieldTable.cpp).

#include "console/project/XNPJFields.h"

#include <array>
#include <span>

namespace project {

// A strip record: its path below "STRP", the strip kinds that carry it, the
// offset of its part in each kind's block and the step between list items.
struct SStripRecord {
    const char* path;
    std::uint8_t kinds; // bit per strip kind: input, MAIN, AUX, MTX
    std::array<std::int16_t, 4> part;
    std::uint8_t step;
    std::span<const SField> fields;
};

// A record of the mix or the system image outside the strips: the offset of
// the console memory it stands at, and the step between the items of each
// list on its path, outermost first.
struct SImageRecord {
    const char* path;
    std::int32_t base;
    std::array<std::int32_t, 2> steps;
    std::uint8_t block;
    std::span<const SField> fields;
};

[[nodiscard]] std::span<const SStripRecord> StripRecords() noexcept;
[[nodiscard]] std::span<const SImageRecord> ImageRecords() noexcept;

} // namespace project
