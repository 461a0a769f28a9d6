/*
 * Serves the bridge's library requests. Library 0 goes to the scene manager and any other number
 * to a user library manager. Calls do nothing, or answer false, when no manager exists.
 */
#include "app/emu/CEmuLibraryStore.h"

#include "app/emu/CEmuLibraries.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManager.h"
#include "console/library/LibTarget.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"

namespace {

CLibManager* ManagerOf(std::int32_t library)
{
    // GetUserLibManager may answer null; every caller checks the result.
    return library == CEmuLibraryServices::kSceneMemory ? GetSceneManager() : GetUserLibManager(library);
}

} // namespace

// Without a flash store, formatting counts as success.
bool CEmuLibraryStore::FormatLibraryStore() { return m_flash == nullptr || m_flash->Format(); }

void CEmuLibraryStore::ClearAllEntries(std::int32_t library, bool includeLocked)
{
    if (CLibManager* manager = ManagerOf(library)) (void)manager->ClearAllEntries(includeLocked);
}

bool CEmuLibraryStore::HasLockedEntry(std::int32_t library) const
{
    CLibManager* manager = ManagerOf(library);
    return manager != nullptr && manager->HasLockedEntry();
}

void CEmuLibraryStore::OnSceneEntryChanged(std::int32_t scene)
{
    // A negative scene means a project load only when libraries are bound; without them the number
    // goes to OnEntryChanged as it is.
    if (m_libraries != nullptr && scene < 0) {
        m_libraries->OnProjectLoaded();
    } else if (CSceneManager* scenes = GetSceneManager()) {
        scenes->OnEntryChanged(scene);
    }
}

std::int32_t CEmuLibraryStore::GetCurrentSceneNumber() const { return ::GetCurrentSceneNumber(); }

void CEmuLibraryStore::InitSceneFadeControllers()
{
    // Fades are built only when a current scene store and the libraries both exist.
    if (CSceneRW* live = lib::CurrentSceneStore(); live != nullptr && m_libraries != nullptr) {
        m_libraries->BuildFades(*live);
    }
}
