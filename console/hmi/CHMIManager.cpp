/*
 * Keeps the one current manager in a file-local pointer. Replacing it tells the outgoing manager
 * before the incoming one, and the busy check walks every window of every group.
 */
#include "console/hmi/CHMIManager.h"

#include "console/hmi/CHMIWindow.h"

namespace {

constinit CHMIManager* g_currentManager = nullptr;

} // namespace

CHMIManager* GetCurrentHMIManager() noexcept
{
    return g_currentManager;
}

void SetCurrentHMIManager(CHMIManager* manager)
{
    if (g_currentManager != nullptr) {
        g_currentManager->OnReplaced();
    }
    g_currentManager = manager;
    if (manager != nullptr) {
        manager->OnMadeCurrent();
    }
}

CHMIManager::~CHMIManager()
{
    // Clearing the pointer keeps GetCurrentHMIManager from handing out a destroyed manager;
    // OnReplaced is not called on this path.
    if (g_currentManager == this) {
        g_currentManager = nullptr;
    }
}

bool CHMIManager::IsBusy()
{
    for (CHMIWindowGroup* group = GetHMIWindowGroups().Head(); group != nullptr; group = group->GetNextLinked()) {
        for (CHMIWindow* w = group->GetFront(); w != nullptr; w = w->GetNext()) {
            if (w->GetBlocksScreenChangeFlag()) {
                return true;
            }
        }
    }
    return false;
}
