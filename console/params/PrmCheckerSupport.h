#pragma once

// What the checkers share in their own files: the flags of the writes they
// make in answer to a change, and the checker factory of a scene store whose
// writes run no checks.

#include "console/params/CPrmChecker.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSceneRW.h"

#include <cstdint>
#include <memory>

namespace prm {

// A follow-up write is clamped and forwarded, and does not ask the checkers
// again (the unused flag rides along, as it always has).
inline constexpr std::uint32_t kFollowUpFlags = kPrmFlagUnused | kPrmFlagForward | kPrmFlagClamp;
static_assert(kFollowUpFlags == 14);

// Every checker the pass-through base: for a store over an incoming image or
// record.
[[nodiscard]] inline std::unique_ptr<CScenePrmChecker> PlainSceneChecker(int /*n*/, CSceneRW& store)
{
    return std::make_unique<CScenePrmChecker>(store);
}

} // namespace prm
