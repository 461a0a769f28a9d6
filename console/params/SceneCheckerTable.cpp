// The checkers every scene store builds, in the order they are asked. Each
// entry is replaced by its rule's checker class as the rules are added; until
// then the entry builds the base scene checker, which lets every write pass.

#include "console/params/CSceneRW.h"

#include <array>

namespace {

template <class T>
std::unique_ptr<CScenePrmChecker> Make(CSceneRW& store)
{
    return std::make_unique<T>(store);
}

constexpr std::array<SceneCheckerMaker, kSceneCheckerCount> kMakers = {
    Make<CScenePrmChecker>, // link
    Make<CScenePrmChecker>, // CH gate switch
    Make<CScenePrmChecker>, // CH compressor switch
    Make<CScenePrmChecker>, // GEQ select
    Make<CScenePrmChecker>, // external insert assignment
    Make<CScenePrmChecker>, // FX delay
    Make<CScenePrmChecker>, // MAIN mute
    Make<CScenePrmChecker>, // MAIN C
    Make<CScenePrmChecker>, // FX algorithm
    Make<CScenePrmChecker>, // solo
    Make<CScenePrmChecker>, // mute group
    Make<CScenePrmChecker>, // DCA group assignment
    Make<CScenePrmChecker>, // memory recorder
    Make<CScenePrmChecker>, // input board
    Make<CScenePrmChecker>, // monitor
    Make<CScenePrmChecker>, // delay time
};

} // namespace

std::span<const SceneCheckerMaker, kSceneCheckerCount> SceneCheckerMakers() noexcept { return kMakers; }
