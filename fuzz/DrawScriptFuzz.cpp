// Draw scripts as the panes hand them to the interpreters: any bytes, run by
// the plain interpreter on an 8-bit image and by the LCD interpreter on a
// 32-bit LCD port. The objects a script may name (a text, a font, a pattern,
// an image, a sub-script, a frame drawer) are registered once, in a fixed
// order, by the vocabulary script; the seeds name them by those indices.

#include "DrawScriptVocabulary.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDDrawScript.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

struct SPorts {
    SPorts() : lcdInterpreter(vocabulary.fonts.font14pl, vocabulary.fonts.font5x9pl)
    {
        image.SetColors(9, 2);
    }

    fuzz::SDrawScriptVocabulary vocabulary;
    CHMIDrawScript plainInterpreter;
    CLCDDrawScript lcdInterpreter;
    CHMIOffScreen8 image{48, 24};
    std::vector<std::uint32_t> lcdPixels = std::vector<std::uint32_t>(48 * 24, 0u);
    CHMIGraphDevice32 lcdDevice{48, 24, lcdPixels.data()};
    CLCDGraphPort lcdPort{lcdDevice, LCDPalette(), vocabulary.fonts.font14pl};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SPorts ports;
    const SHMIDrawScript script{std::span<const std::uint8_t>(data, size)};
    ports.plainInterpreter.Run(ports.image, &script);
    ports.lcdInterpreter.Run(ports.lcdPort, &script);
    return 0;
}
