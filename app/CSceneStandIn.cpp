/*
 * Remembers only the last requested scene number, -1 until one arrives.
 */
#include "app/CSceneStandIn.h"

namespace {
int32_t g_requestedScene = -1;
} // namespace

void CTargetScene::PostSetCurrentScene(int32_t number, int32_t, int32_t) { g_requestedScene = number; }

int32_t CTargetScene::GetRequestedScene() noexcept { return g_requestedScene; }
