#pragma once

// Descriptor tables of the parameter blocks, as constant data. A block is a
// list of groups; a group holds the rows of consecutive parameter numbers and,
// for the few parameters described per element, one row per sub-index.

#include "console/params/SPrmDesc.h"

#include <span>

namespace prm {

struct SPrmElemDescs {
    int param;
    std::span<const SPrmDesc> elements;
};

struct SPrmDescGroup {
    int first;
    std::span<const SPrmDesc> rows;
    std::span<const SPrmElemDescs> perElement;
};

struct SPrmBlockDescs {
    int block;
    std::span<const SPrmDescGroup> groups;
};

// Every block with descriptors, in block order.
[[nodiscard]] std::span<const SPrmBlockDescs> PrmBlockDescTable() noexcept;

// The placeholder of the effect and GEQ algorithm parameters (parameter 2),
// given while the unit's type is unknown.
[[nodiscard]] const SPrmDesc& PrmUnitAlgoPlaceholder() noexcept;

} // namespace prm
