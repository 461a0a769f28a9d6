#pragma once

// What the project file needs of one library: its entries as records with
// their names, dates and locks, and a replacement of all of them at once.
// The packs of the file read and write libraries only through this, so any
// store that keeps named, dated, lockable records can stand behind it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace project {

class CXNPJLibEntryCache;

// One entry as a pack carries it: the kind's record (for scenes with the
// name and the scene info in their places), its name of the library's name
// length padded with blanks, the packed date and the lock.
struct SProjectLibEntry {
    int index = 0;
    std::string name;
    std::uint32_t date = 0;
    bool locked = false;
    std::vector<std::uint8_t> record;

    [[nodiscard]] bool operator==(const SProjectLibEntry&) const = default;
};

class CProjectLibrary {
public:
    virtual ~CProjectLibrary() = default;

    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual int NameLength() const = 0;
    [[nodiscard]] virtual bool Exists(int n) = 0;
    // The first entry from n on that exists, or Count() when none does.
    [[nodiscard]] virtual int NextStored(int n)
    {
        while (n < Count() && !Exists(n)) {
            ++n;
        }
        return n;
    }
    // Entry n decoded into the record; false when it cannot be decoded.
    [[nodiscard]] virtual bool ReadEntry(int n, std::span<std::uint8_t> record) = 0;
    // The stored name without trailing blanks ("No Data" for an empty entry).
    [[nodiscard]] virtual std::string GetName(int n) = 0;
    [[nodiscard]] virtual std::uint32_t GetDate(int n) = 0;
    [[nodiscard]] virtual bool IsLocked(int n) = 0;
    // The stored bytes that ReadEntry decodes entry n from, valid until the
    // library changes; empty when the library does not show them (its
    // entries are then converted afresh every time).
    [[nodiscard]] virtual std::span<const std::uint8_t> GetStoredBody(int /*n*/) { return {}; }
    // Entries converted for a project file, kept with the library from one
    // save to the next; none keeps nothing.
    [[nodiscard]] virtual CXNPJLibEntryCache* GetSaveCache() { return nullptr; }
    // Room for the reads of one pack, so that an entry whose bytes were read
    // before in the same pack is laid as that read left it; none reads every
    // entry afresh.
    [[nodiscard]] virtual CXNPJLibEntryCache* GetReadCache() { return nullptr; }

    // Replacing the library: every entry cleared (locked ones too), the
    // entries written without committing the index, the index committed once.
    [[nodiscard]] virtual bool ClearAll() = 0;
    [[nodiscard]] virtual bool WriteEntry(const SProjectLibEntry& entry) = 0;
    [[nodiscard]] virtual bool Commit() = 0;
    // The library afterwards holds exactly the entries (of an index given
    // twice the later one), as ClearAll, a WriteEntry of each and Commit
    // leave it; false when a step failed.
    [[nodiscard]] virtual bool ReplaceAll(const std::vector<SProjectLibEntry>& entries)
    {
        bool done = ClearAll();
        for (const SProjectLibEntry& entry : entries) {
            done = WriteEntry(entry) && done;
        }
        return Commit() && done;
    }
};

// The libraries of the console by library id (scenes 0, effect 2, channel 6,
// output channel 8, gate 10, compressor 12, limiter 14, 4-band EQ 16, 8-band
// EQ 18, input patch 20, output patch 22, KP-9 24).
class CProjectLibraries {
public:
    virtual ~CProjectLibraries() = default;
    // None when the console has no such library.
    [[nodiscard]] virtual CProjectLibrary* Find(int libraryId) = 0;
};

} // namespace project
