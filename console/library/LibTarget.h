#pragma once

// Strips as library targets: a (kind, index) pair of the current store, the
// parameter block of each kind, its strip count and the refresh class of the
// command that tells the console a strip was recalled.

#include "console/params/SPrmDesc.h"

class CDspSceneRW;
class CSceneRW;
enum class ESceneStoreKind;

namespace lib {

enum ETargetKind : int {
    kTargetNone = -1,
    kTargetCh = 0,
    kTargetAux = 1,
    kTargetMain = 2,
    kTargetDca = 3,
    kTargetMute = 4,
    kTargetMtx = 5,
    kTargetMainC = 6,
};

// The parameter block of a kind; 0 for none.
[[nodiscard]] int TargetBlock(int kind) noexcept;
// Strips of a kind: CH 32, AUX 8, MAIN 2, DCA 4, MUTE 4, MTX 4, MAIN C 1; 0 for none.
[[nodiscard]] int TargetCount(int kind) noexcept;
[[nodiscard]] bool IsValidTarget(int kind, int index) noexcept;
[[nodiscard]] prm::Address TargetAddress(int kind, int index, int param, int sub) noexcept;
// Refresh class: input channel 4, AUX 5, MAIN and MAIN C 6, matrix 7; -1 for any other kind.
[[nodiscard]] int RefreshClass(int kind) noexcept;

// The current store as a scene store (null while the current store is none).
[[nodiscard]] CSceneRW* CurrentSceneStore() noexcept;
// The live-mix store of a kind (and, for a remote store, of a target), or null.
[[nodiscard]] CDspSceneRW* FindLiveStore(ESceneStoreKind kind, int target);

} // namespace lib
