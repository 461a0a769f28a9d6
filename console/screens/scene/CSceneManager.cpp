#include "console/screens/scene/CSceneManager.h"

#include "console/hmi/CHMITask.h"
#include "console/runtime/TaskMsgBase.h"

CSceneManager::CSceneManager() : CLibLeastStore(0, kSceneCount) {}

CSceneManager::~CSceneManager()
{
    m_sceneListeners.ForEach([this](CSceneListener& listener) { RemoveSceneListener(listener); });
}

void CSceneManager::SetCurrentScene(std::int32_t scene)
{
    m_current = scene >= 0 && scene < kSceneCount ? scene : -1;
    m_sceneListeners.ForEach([this](CSceneListener& listener) { listener.OnEntryChanged(m_current); });
}

CSceneManager& GetSceneManager()
{
    static CSceneManager manager;
    return manager;
}

void CTargetScene::PostSetCurrentScene(std::int32_t number, std::int32_t, std::int32_t)
{
    (void)PostCallToTask(GetHMITask(), [number]() {
        GetSceneManager().SetCurrentScene(number);
        return 0;
    });
}

void CTargetScene::OnEntryChanged(std::int32_t scene) { GetSceneManager().SetCurrentScene(scene); }

std::int32_t GetCurrentSceneNumber() { return GetSceneManager().GetCurrentSceneNumber(); }

void ClearSceneMemory(bool includeLocked) { GetSceneManager().ClearAllEntries(includeLocked); }
