// Layout streams as the screens hand them to the builder: any bytes, built
// as a whole stream (a malformed one must build nothing and leak nothing)
// and level by level as an include is read.

#include "LayoutStreamVocabulary.h"

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMIStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::SLayoutStreamVocabulary vocabulary;
    const CHMILayout layout(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<CHMIPane> built(BuildStream(&layout));
    HMIBuildContext() = SHMIBuildContext{};
    CHMIPaneStream stream(&layout);
    std::unique_ptr<CHMIPane> level(BuildPanesFromStream(stream, nullptr, nullptr));
    HMIBuildContext() = SHMIBuildContext{};
    return 0;
}
