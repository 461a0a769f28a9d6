#pragma once

// The element functions and objects layout-stream inputs may name,
// registered in a fixed order so the registry indices in the seed files
// stay valid: construct this once, before the first input.

#include "console/hmi/CHMIStream.h"

#include <cstdint>
#include <vector>

namespace fuzz {

struct SLayoutStreamVocabulary {
    SLayoutStreamVocabulary();

    // A small stream the seeds include.
    CHMILayout included;
    // A window with a key row of panes, commands and an include: the main seed.
    std::vector<std::uint8_t> screen;
};

} // namespace fuzz
