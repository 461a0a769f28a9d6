/*
 * Keeps the scene store both as the checked store and as the typed scene store.
 */
#include "console/params/CPrmChecker.h"

#include "console/params/CSceneRW.h"

CScenePrmChecker::CScenePrmChecker(CSceneRW& store) noexcept : CPrmChecker(store), m_scene(&store) {}
