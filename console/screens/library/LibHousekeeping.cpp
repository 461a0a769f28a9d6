#include "console/screens/library/LibHousekeeping.h"

#include <array>
#include <memory>

namespace {

// Entries per user library in the store.
constexpr std::int32_t kUserLibraryCapacity = 200;

std::array<std::unique_ptr<CLibLeastStore>, kUserLibraryCount>& Managers()
{
    static std::array<std::unique_ptr<CLibLeastStore>, kUserLibraryCount> managers = [] {
        std::array<std::unique_ptr<CLibLeastStore>, kUserLibraryCount> built;
        for (std::int32_t i = 0; i < kUserLibraryCount; ++i) {
            built[static_cast<std::size_t>(i)] = std::make_unique<CLibLeastStore>(i + 1, kUserLibraryCapacity);
        }
        return built;
    }();
    return managers;
}

} // namespace

CLibLeastStore* GetUserLibManager(std::int32_t library)
{
    if (library < 1 || library > kUserLibraryCount) return nullptr;
    return Managers()[static_cast<std::size_t>(library - 1)].get();
}

void ClearAllLibraries(bool includeLocked)
{
    for (auto& manager : Managers()) manager->ClearAllEntries(includeLocked);
}

bool AnyLibraryHasLockedEntry()
{
    for (auto& manager : Managers()) {
        if (manager->HasLockedEntry()) return true;
    }
    return false;
}
