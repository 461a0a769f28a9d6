/*
 * Maps a target kind to its row of parameter block, strip count and refresh class, and derives
 * from that row an index check, a parameter address and the refresh class; unknown kinds give 0,
 * kNoAddress or -1. It also finds the current scene store and the first live store of a kind.
 */
#include "console/library/LibTarget.h"

#include "console/params/CSceneRW.h"

#include <array>

namespace lib {

namespace {

struct STargetRow {
    int block;
    int count;
    int refreshClass;
};

// By kind 0 to 6.
constexpr std::array<STargetRow, 7> kTargets = {{
    {prm::kBlockCh, 32, 4},
    {prm::kBlockAux, 8, 5},
    {prm::kBlockMain, 2, 6},
    {prm::kBlockDca, 4, -1},
    {prm::kBlockMuteGrp, 4, -1},
    {prm::kBlockMtx, 4, 7},
    {prm::kBlockMainC, 1, 6},
}};

// Kinds outside 0 to 6 give null, which each accessor turns into its "none" value.
const STargetRow* Row(int kind) noexcept
{
    return kind >= 0 && kind < static_cast<int>(kTargets.size()) ? &kTargets[static_cast<std::size_t>(kind)] : nullptr;
}

} // namespace

int TargetBlock(int kind) noexcept
{
    const STargetRow* r = Row(kind);
    return r != nullptr ? r->block : 0;
}

int TargetCount(int kind) noexcept
{
    const STargetRow* r = Row(kind);
    return r != nullptr ? r->count : 0;
}

// An unknown kind has count 0, so every index fails.
bool IsValidTarget(int kind, int index) noexcept { return index >= 0 && index < TargetCount(kind); }

prm::Address TargetAddress(int kind, int index, int param, int sub) noexcept
{
    const int block = TargetBlock(kind);
    // MakeAddress takes the sub before the parameter, the reverse of this function's own order.
    return block != 0 ? prm::MakeAddress(block, index, sub, param) : prm::kNoAddress;
}

int RefreshClass(int kind) noexcept
{
    const STargetRow* r = Row(kind);
    return r != nullptr ? r->refreshClass : -1;
}

// The dynamic_cast of a pointer gives null when the current store is not a CSceneRW.
CSceneRW* CurrentSceneStore() noexcept { return dynamic_cast<CSceneRW*>(&GetCurrentPrmRW()); }

CDspSceneRW* FindLiveStore(ESceneStoreKind kind, int target)
{
    CDspSceneRW* found = nullptr;
    // ForEach visits every store; the null check keeps the first match, and remote stores must
    // also forward to the given target.
    CDspSceneRW::LiveStores().ForEach([&](CDspSceneRW& store) {
        if (found == nullptr && store.StoreKind() == kind &&
            (kind != ESceneStoreKind::kRemote || store.ForwardTarget() == target)) {
            found = &store;
        }
    });
    return found;
}

} // namespace lib
