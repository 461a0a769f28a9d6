#include "app/CSceneStandIn.h"

namespace {
int32_t gRequestedScene = -1;
} // namespace

void CTargetScene::PostSetCurrentScene(int32_t number, int32_t, int32_t) { gRequestedScene = number; }

int32_t CTargetScene::GetRequestedScene() noexcept { return gRequestedScene; }
