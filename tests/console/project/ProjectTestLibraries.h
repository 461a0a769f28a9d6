#pragma once

// Libraries for the project reader and writer in tests: entries kept in
// memory, with the count of index commits and of whole clears.

#include "console/project/CProjectLibrary.h"
#include "console/project/CXNPJLibEntryCache.h"
#include "console/project/XNPJLibKinds.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

class MemoryLibrary : public project::CProjectLibrary {
public:
    MemoryLibrary(int count, int nameLength, int recordSize)
        : m_nameLength(nameLength), m_recordSize(recordSize), entries(static_cast<std::size_t>(count))
    {}

    int Count() const override { return static_cast<int>(entries.size()); }
    int NameLength() const override { return m_nameLength; }
    bool Exists(int n) override { return InRange(n) && entries[static_cast<std::size_t>(n)].has_value(); }
    bool ReadEntry(int n, std::span<std::uint8_t> record) override
    {
        ++reads;
        if (!Exists(n) || undecodable == n) {
            return false;
        }
        const auto& stored = entries[static_cast<std::size_t>(n)]->record;
        // A stored entry missing parts leaves the caller's bytes past what it carries.
        const std::size_t carried = n == partial ? std::min(partialBytes, stored.size()) : stored.size();
        std::copy(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(carried), record.begin());
        return true;
    }
    std::string GetName(int n) override
    {
        if (!Exists(n)) {
            return "No Data";
        }
        std::string name = entries[static_cast<std::size_t>(n)]->name;
        return name.substr(0, name.find_last_not_of(' ') + 1);
    }
    std::uint32_t GetDate(int n) override { return Exists(n) ? entries[static_cast<std::size_t>(n)]->date : 0; }
    bool IsLocked(int n) override { return Exists(n) && entries[static_cast<std::size_t>(n)]->locked; }
    // With caching on, an entry that decodes whole shows its record as the
    // stored bytes it decodes from, and the library keeps a save cache and
    // a read cache.
    std::span<const std::uint8_t> GetStoredBody(int n) override
    {
        if (!caching || !Exists(n) || n == undecodable || n == partial) {
            return {};
        }
        return entries[static_cast<std::size_t>(n)]->record;
    }
    project::CXNPJLibEntryCache* GetSaveCache() override { return caching ? &saveCache : nullptr; }
    project::CXNPJLibEntryCache* GetReadCache() override { return caching ? &readCache : nullptr; }
    bool ClearAll() override
    {
        ++clears;
        for (auto& entry : entries) {
            entry.reset();
        }
        return true;
    }
    bool WriteEntry(const project::SProjectLibEntry& entry) override
    {
        if (!InRange(entry.index)) {
            return false;
        }
        ++writes;
        entries[static_cast<std::size_t>(entry.index)] = entry;
        return true;
    }
    bool Commit() override
    {
        ++commits;
        return true;
    }

    // An entry with a record of the library's size: the given bytes, then zeros.
    void Put(int n, std::string name, std::uint32_t date, bool locked, std::vector<std::uint8_t> record = {})
    {
        record.resize(static_cast<std::size_t>(m_recordSize), 0);
        name.resize(static_cast<std::size_t>(m_nameLength), ' ');
        entries[static_cast<std::size_t>(n)] = project::SProjectLibEntry{n, name, date, locked, std::move(record)};
    }
    [[nodiscard]] int Stored() const
    {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.has_value(); }));
    }

    int m_nameLength;
    int m_recordSize;
    std::vector<std::optional<project::SProjectLibEntry>> entries;
    int undecodable = -1;
    int partial = -1;
    std::size_t partialBytes = 0;
    int clears = 0;
    int writes = 0;
    int commits = 0;
    int reads = 0;
    bool caching = false;
    project::CXNPJLibEntryCache saveCache;
    project::CXNPJLibEntryCache readCache;

private:
    bool InRange(int n) const { return n >= 0 && n < Count(); }
};

// The scene memory and the eleven libraries of the project file.
class MemoryLibraries : public project::CProjectLibraries {
public:
    MemoryLibraries()
    {
        Add(project::SceneLibKind());
        for (const project::SXNPJLibKind& kind : project::LibPackKinds()) {
            Add(kind);
        }
    }
    project::CProjectLibrary* Find(int id) override
    {
        const auto found = libraries.find(id);
        return found != libraries.end() ? found->second.get() : nullptr;
    }
    MemoryLibrary& Of(int id) { return *libraries.at(id); }

    std::map<int, std::unique_ptr<MemoryLibrary>> libraries;

private:
    void Add(const project::SXNPJLibKind& kind)
    {
        libraries[kind.libraryId] = std::make_unique<MemoryLibrary>(kind.entries, kind.nameLength, kind.recordSize);
    }
};

} // namespace test
