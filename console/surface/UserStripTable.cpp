/*
 * Maps a user-layer strip number to its target through five ranges, each given as start, kind and
 * count.
 */
#include "console/surface/UserStripToTarget.h"

#include <array>

namespace {

constexpr std::array<CTargetCh::SNumberRange, 5> kRanges{{
    {0, CTargetCh::kCh, 32},
    {34, CTargetCh::kMainC, 1},
    {35, CTargetCh::kAux, 8},
    {43, CTargetCh::kMtx, 4},
    {47, CTargetCh::kDca, 4},
}};

} // namespace

CTargetCh UserStripToTarget(int number) noexcept { return CTargetCh::FromNumberRanges(kRanges, number); }
