#pragma once

// The parameter blocks that belong to one strip each, with the strip's kind.

#include "console/params/CTargetCh.h"

#include <span>

struct SLCDStripBlock {
    int block;
    int kind;
};

[[nodiscard]] std::span<const SLCDStripBlock> LCDStripBlocks() noexcept;
