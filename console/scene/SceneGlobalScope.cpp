/*
 * Reads the live value of one element of a global recall-scope parameter.
 */
#include "console/scene/SceneGlobalScope.h"

#include "console/params/CSysPrmRW.h"

namespace scene {

std::int32_t GlobalScopeValue(int param, int element) { return GetSysPrmValue(param, 0, element); }

} // namespace scene
