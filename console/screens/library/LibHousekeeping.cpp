/*
 * Maps the user library numbers 1 to 12 onto library ids through a fixed table and walks their
 * managers. A library whose manager is not found is skipped by both walks.
 */
#include "console/screens/library/LibHousekeeping.h"

#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"

#include <array>

namespace {

constexpr std::array<int, kUserLibraryCount> kUserLibraryIds{
    lib::kLibFx,  lib::kLibGeq,   lib::kLibGate,  lib::kLibComp, lib::kLibEq,    lib::kLibOutEq,
    lib::kLibLmt, lib::kLibInPb, lib::kLibOutPb, lib::kLibCh,   lib::kLibOutCh, lib::kLibZKT09,
};

} // namespace

int UserLibraryId(std::int32_t library) noexcept
{
    // Library 1 maps to kLibFx and 12 to kLibZKT09; 0, 13 or a negative number gives -1.
    if (library < 1 || library > kUserLibraryCount) {
        return -1;
    }
    return kUserLibraryIds[static_cast<std::size_t>(library - 1)];
}

CLibManager* GetUserLibManager(std::int32_t library)
{
    const int id = UserLibraryId(library);
    return id < 0 ? nullptr : CLibManager::Find(id);
}

void ClearAllLibraries(bool includeLocked)
{
    for (std::int32_t library = 1; library <= kUserLibraryCount; ++library) {
        // A library whose manager is not found is skipped rather than stopping the clear.
        if (CLibManager* manager = GetUserLibManager(library)) {
            (void)manager->ClearAllEntries(includeLocked);
        }
    }
}

bool AnyLibraryHasLockedEntry()
{
    for (std::int32_t library = 1; library <= kUserLibraryCount; ++library) {
        CLibManager* manager = GetUserLibManager(library);
        if (manager != nullptr && manager->HasLockedEntry()) {
            // The walk stops at the first library with a locked entry.
            return true;
        }
    }
    return false;
}
