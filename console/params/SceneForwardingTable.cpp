// What each kind of live-mix store sends to the console, in kind order.

#include "console/params/SceneForwarding.h"

#include <array>

namespace {

constexpr std::array<SSceneForwarding, 4> kRows = {{
    //  kind                        values valueIfFwd commands whole  racks  ownTarget
    {ESceneStoreKind::kLiveMix, false, false, false, false, false, false},
    {ESceneStoreKind::kCurrent, true, true, true, true, true, false},
    {ESceneStoreKind::kRemote, true, false, true, true, true, true},
    {ESceneStoreKind::kRs232c, true, true, true, true, true, false},
}};

static_assert(kRows.size() == static_cast<std::size_t>(ESceneStoreKind::kRs232c) + 1);

} // namespace

namespace prm {

std::span<const SSceneForwarding> SceneForwardingTable() noexcept { return kRows; }

SSceneForwarding SceneForwardingOf(ESceneStoreKind kind, int target) noexcept
{
    SSceneForwarding row = kRows[static_cast<std::size_t>(kind)];
    if (target == kSyncTarget) {
        row.wholeScene = false;
        row.racks = false;
    }
    return row;
}

} // namespace prm
