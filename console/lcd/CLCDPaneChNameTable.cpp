/*
 * Lists the seven parameter blocks that each belong to one strip kind; LCDChannelOfPrm searches
 * them by block number.
 */
#include "console/lcd/CLCDPaneChNameTable.h"

#include <array>

namespace {

// The strips' own parameter blocks.
constexpr std::array<SLCDStripBlock, 7> kStripBlocks{{
    {4, CTargetCh::kCh},
    {7, CTargetCh::kAux},
    {8, CTargetCh::kMain},
    {10, CTargetCh::kMute},
    {11, CTargetCh::kDca},
    {17, CTargetCh::kMtx},
    {19, CTargetCh::kMainC},
}};

} // namespace

std::span<const SLCDStripBlock> LCDStripBlocks() noexcept
{
    return kStripBlocks;
}
