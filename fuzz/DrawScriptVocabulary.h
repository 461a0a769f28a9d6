#pragma once

// The objects draw-script inputs may name, registered in a fixed order so
// the registry indices in the seed files stay valid: construct this once,
// before the first input.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDFrameDraw.h"

#include <array>
#include <cstdint>
#include <vector>

namespace fuzz {

struct SDrawScriptVocabulary {
    SDrawScriptVocabulary();

    SLCDFonts fonts;
    SLCDFrameDrawers drawers;
    // 8-bit, 2 x 3 pixels.
    std::array<std::uint8_t, 10> imageBytes{0x02, 0x80, 0x03, 0x00, 2, 1, 4, 3, 6, 5};
    SHMIPackedImage image{imageBytes};
    CHMIDrawScriptData subScript;
    // A script that names every object once, with each op code: the main seed.
    std::vector<std::uint8_t> everyOp;
};

} // namespace fuzz
