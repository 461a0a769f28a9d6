#pragma once

// The project file's view of the console's library managers: each library
// found by its id in the managers' list, whenever a pack asks, so that the
// packs follow the managers the console has built.

#include "console/project/CProjectLibrary.h"
#include "console/project/CXNPJLibEntryCache.h"

#include <map>
#include <memory>
#include <vector>

class CLibManager;

namespace project {

class CProjectLibManager : public CProjectLibrary {
public:
    explicit CProjectLibManager(CLibManager& manager) noexcept : m_manager(manager) {}

    [[nodiscard]] int Count() const override;
    [[nodiscard]] int NameLength() const override;
    [[nodiscard]] bool Exists(int n) override;
    // Passes over the entries the library's index tells empty without
    // asking each of them.
    [[nodiscard]] int NextStored(int n) override;
    [[nodiscard]] bool ReadEntry(int n, std::span<std::uint8_t> record) override;
    [[nodiscard]] std::string GetName(int n) override;
    [[nodiscard]] std::uint32_t GetDate(int n) override;
    [[nodiscard]] bool IsLocked(int n) override;
    [[nodiscard]] std::span<const std::uint8_t> GetStoredBody(int n) override;
    [[nodiscard]] CXNPJLibEntryCache* GetSaveCache() override { return &m_saveCache; }
    [[nodiscard]] CXNPJLibEntryCache* GetReadCache() override { return &m_readCache; }
    [[nodiscard]] bool ClearAll() override;
    // Without committing the index: Commit does that once.
    [[nodiscard]] bool WriteEntry(const SProjectLibEntry& entry) override;
    [[nodiscard]] bool Commit() override;
    // An entry the library already holds byte for byte (the same show loaded
    // again) is left where it is in the flash; only the others are written
    // and the index committed only then. A library that holds an entry the
    // list does not is replaced whole.
    [[nodiscard]] bool ReplaceAll(const std::vector<SProjectLibEntry>& entries) override;

    [[nodiscard]] CLibManager& GetManager() const noexcept { return m_manager; }

private:
    // The body the library stores for the entry, or none when it cannot
    // be encoded; valid until the next call.
    [[nodiscard]] const std::vector<std::uint8_t>* Body(const SProjectLibEntry& entry);
    // The entries not held yet written; false when one of them cannot be.
    [[nodiscard]] bool WriteChanged(const std::vector<const SProjectLibEntry*>& wanted, bool& written);

    CLibManager& m_manager;
    CXNPJLibEntryCache m_saveCache;
    CXNPJLibEntryCache m_readCache;
    // Stored bodies by the record and name block they were encoded from.
    CXNPJLibEntryCache m_loadCache;
    // The name block and scene flag that follow a record in its key.
    std::vector<std::uint8_t> m_key;
    std::vector<std::uint8_t> m_body;
    // The entry wanted at each index, by ReplaceAll.
    std::vector<const SProjectLibEntry*> m_wanted;
};

class CProjectLibManagers : public CProjectLibraries {
public:
    [[nodiscard]] CProjectLibrary* Find(int libraryId) override;

private:
    std::map<int, std::unique_ptr<CProjectLibManager>> m_libraries;
};

} // namespace project
