/*
 * Serves the library services by forwarding each call to the store of the given library. Number
 * kSceneMemory picks the scene manager, and any other number asks for a user library manager,
 * which may be null.
 */
#include "app/CEmuLibraryStore.h"

#include "console/library/CLibDataMemory.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"

namespace {

CLibLeastStore* ManagerOf(std::int32_t library)
{
    return library == CEmuLibraryServices::kSceneMemory ? &GetSceneManager() : GetUserLibManager(library);
}

} // namespace

// With no flash store there is nothing to format, and that counts as success.
bool CEmuLibraryStore::FormatLibraryStore() { return m_flash == nullptr || m_flash->Format(); }

void CEmuLibraryStore::ClearAllEntries(std::int32_t library, bool includeLocked)
{
    // A library with no manager is skipped silently.
    if (CLibLeastStore* manager = ManagerOf(library)) manager->ClearAllEntries(includeLocked);
}

bool CEmuLibraryStore::HasLockedEntry(std::int32_t library) const
{
    const CLibLeastStore* manager = ManagerOf(library);
    // A library with no manager reports no locked entry.
    return manager != nullptr && manager->HasLockedEntry();
}

void CEmuLibraryStore::OnSceneEntryChanged(std::int32_t scene) { CTargetScene::OnEntryChanged(scene); }

std::int32_t CEmuLibraryStore::GetCurrentSceneNumber() const { return ::GetCurrentSceneNumber(); }
