/*
 * Lists the faded parameters, in controller order, for the fade manager's Build.
 */
#include "console/scene/CSceneFade.h"

#include <array>

namespace scene {

namespace {

// In the fixed order of the controllers.
constexpr std::array<SFadedParam, 11> kFadedParams = {{
    {prm::kBlockCh, 8, 32},
    {prm::kBlockCh, 9, 32},
    {prm::kBlockMain, 8, 2},
    {prm::kBlockMain, 9, 2},
    {prm::kBlockMainC, 8, 1},
    {prm::kBlockAux, 8, 8},
    {prm::kBlockAux, 9, 8},
    {prm::kBlockAux, 78, 8},
    {prm::kBlockMtx, 8, 4},
    {prm::kBlockMtx, 9, 4},
    {prm::kBlockDca, 5, 4},
}};

constexpr int CountControllers()
{
    int n = 0;
    for (const SFadedParam& p : kFadedParams) {
        n += p.count;
    }
    return n;
}
// The counts sum to 105 (32+32+2+2+1+8+8+8+4+4+4), so any edit to the table must also change
// kFadeControllerCount.
static_assert(CountControllers() == kFadeControllerCount);

} // namespace

std::span<const SFadedParam> FadedParams() noexcept { return kFadedParams; }

} // namespace scene
