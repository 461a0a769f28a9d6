/*
 * Holds the two installed neighbour interfaces in file-scope pointers: each setter overwrites its
 * pointer, and each getter returns it, null until installed.
 */
#include "console/surface/EngMonServices.h"

namespace {

const CEngMonUnitList* g_portB = nullptr;
CEngMonPersonalMixers* g_mixers = nullptr;

} // namespace

void SetEngMonUnitList(const CEngMonUnitList* portB) noexcept { g_portB = portB; }
void SetEngMonPersonalMixers(CEngMonPersonalMixers* mixers) noexcept { g_mixers = mixers; }
const CEngMonUnitList* GetEngMonUnitList() noexcept { return g_portB; }
CEngMonPersonalMixers* GetEngMonPersonalMixers() noexcept { return g_mixers; }
