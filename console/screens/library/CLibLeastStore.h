#pragma once

// The least library store that the housekeeping, the initialise and the
// project and link paths need until the library screens exist: per library
// its entries (name, packed date, lock flag and raw data), the clear of
// every entry, the lock query and the index commit. Library 0 is the scene
// memory (console/screens/scene), 1 to 12 the user libraries in their fixed
// order.

#include "console/runtime/CObjList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SLibEntry {
    std::string name;          // up to 16 characters
    std::uint32_t date = 0;    // packed: year << 20 | month << 16 | day << 11 | hour << 6 | minute
    bool locked = false;
    std::vector<std::uint8_t> data;
};

// Told after a library's entries changed (entry -1: many).
class CLibListener : public CObjLinker<CLibListener> {
public:
    virtual ~CLibListener() = default;
    virtual void OnLibraryChanged(std::int32_t /*library*/, std::int32_t /*entry*/) {}
};

class CLibLeastStore {
public:
    static constexpr std::uint32_t kLocalOrigin = 0xF000;
    static constexpr std::int32_t kCmdClearAll = 8;

    CLibLeastStore(std::int32_t library, std::int32_t capacity);
    virtual ~CLibLeastStore();
    CLibLeastStore(const CLibLeastStore&) = delete;
    CLibLeastStore& operator=(const CLibLeastStore&) = delete;

    [[nodiscard]] std::int32_t GetLibrary() const noexcept { return m_library; }
    [[nodiscard]] std::int32_t GetCapacity() const noexcept { return static_cast<std::int32_t>(m_entries.size()); }

    // A locked entry is neither overwritten nor cleared (unless the clear includes locked ones).
    [[nodiscard]] bool StoreEntry(std::int32_t index, SLibEntry entry);
    [[nodiscard]] const SLibEntry* GetEntry(std::int32_t index) const noexcept;
    [[nodiscard]] bool SetLocked(std::int32_t index, bool locked) noexcept;
    [[nodiscard]] bool ClearEntry(std::int32_t index, bool includeLocked);
    [[nodiscard]] std::int32_t CountEntries() const noexcept;

    // Library command 8 from the local origin: empties every entry (locked ones too when asked).
    void ClearAllEntries(bool includeLocked);
    [[nodiscard]] bool HasLockedEntry() const noexcept;

    // The entry index is committed after each change; the count tells how often.
    [[nodiscard]] std::uint32_t GetIndexCommits() const noexcept { return m_commits; }

    void AddListener(CLibListener& listener) { m_listeners.Append(&listener); }
    void RemoveListener(CLibListener& listener) noexcept { (void)m_listeners.Remove(&listener); }

protected:
    // Runs a library command; the base knows command 8.
    virtual void RunCommand(std::int32_t command, std::uint32_t origin, bool includeLocked);
    void CommitIndex(std::int32_t entry);

private:
    [[nodiscard]] bool InRange(std::int32_t index) const noexcept;

    std::int32_t m_library;
    std::vector<std::optional<SLibEntry>> m_entries;
    std::uint32_t m_commits = 0;
    CObjAnchor<CLibListener> m_listeners;
};
