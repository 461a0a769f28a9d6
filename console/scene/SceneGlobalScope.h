#pragma once

// The global recall scope: system parameters 0x0B to 0x18 that every scene
// recall obeys (element value 1: keep the current value).

#include "console/params/SPrmDesc.h"

#include <cstdint>

namespace scene {

enum EGlobalScope : int {
    kScopeCh = 0x0B,       // 32 elements
    kScopeMain = 0x0C,     // MAIN L, R
    kScopeMainC = 0x0D,
    kScopeAux = 0x0E,      // 8
    kScopeMtx = 0x0F,      // 4
    kScopeMuteGrp = 0x10,  // 4
    kScopeDca = 0x11,      // 4
    kScopeFx = 0x12,       // one for all units
    kScopeGeq = 0x13,
    kScopeExtIns = 0x14,
    kScopeInPatch = 0x15,
    kScopeOutPatch = 0x16,
    kScopeChCategory = 0x17,  // 14 categories
    kScopeBusCategory = 0x18, // 10 categories
};

// Element k of a scope parameter: 0x17000000 + k x 0x100 + p.
[[nodiscard]] constexpr prm::Address GlobalScopeAddress(int param, int element) noexcept
{
    return prm::MakeAddress(prm::kBlockSys, 0, element, param);
}

// The live value of an element (0 when there is no system store or no such element).
[[nodiscard]] std::int32_t GlobalScopeValue(int param, int element);

} // namespace scene
