#pragma once

// The console's current mix as the simulated console keeps it: the
// application's own image with an effect unit switched to a type the way the
// console does it (the type, its name, its parameters at their defaults),
// then some of its parameters set.

#include "app/link/CLinkStores.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"
#include "console/params/CTargetRack.h"
#include "console/params/FxTypeTable.h"
#include "tools/consolesim/SimulatedConsole.h"

#include <cstring>
#include <utility>
#include <vector>

namespace test {

inline constexpr int kConsoleCurrentMix = 64; // the library kind of the console's current mix

inline consolesim::SimEntry VFxConsoleMix(const CSceneRW& scene, int unit, int type,
                                          const std::vector<std::pair<int, std::int32_t>>& values = {})
{
    constexpr int kNameLength = 12;
    const prm::MixSceneSpan image = scene.GetImage();
    consolesim::SimEntry mix;
    mix.empty = false;
    mix.data.assign(image.begin(), image.end());
    mix.data.resize(CLinkLibraryStore::kMixEntrySize, 0);
    CSceneRW copy(prm::MixSceneSpan(mix.data.data(), prm::kMixSceneSize), nullptr);
    (void)SetPrmWithFlags(copy, FxPrmAddress(unit, 1, 0), type, kPrmFlagClamp);
    const char* name = FxTypeName(type);
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    for (int i = 0; i < kNameLength; ++i) {
        const auto at = static_cast<std::size_t>(i);
        (void)SetPrmWithFlags(copy, FxPrmAddress(unit, 0, i), at < length ? name[at] : ' ', kPrmFlagClamp);
    }
    for (int n = 0; n < FxTypeParamCount(type); ++n) (void)ResetPrmWithFlags(copy, FxPrmAddress(unit, 2, n), 0);
    for (const auto& [n, value] : values) (void)SetPrmWithFlags(copy, FxPrmAddress(unit, 2, n), value, kPrmFlagClamp);
    return mix;
}

} // namespace test
