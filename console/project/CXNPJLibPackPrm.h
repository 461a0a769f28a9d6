#pragma once

// Library packs: one library's entries that hold data, each an "LIB "
// chunk with its index, name, date and lock and the entry's settings as the
// current mix's own section records. A pack is read whole before anything
// of it reaches the library: the entries read are kept with the pack and
// handed to the library only when the whole project was read.

#include "console/files/CDataReadWrite.h"
#include "console/files/CXNPJNamePrm.h"
#include "console/files/CXNPJPrm.h"
#include "console/project/CProjectHost.h"
#include "console/project/CProjectLibrary.h"
#include "console/project/XNPJLibKinds.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace project {

class CXNPJLibEntryCache;
class CXNPJLibEntryTree;
class CXNPJConvLibPackPrm;

// The 8-byte "INFO" of an entry: packed date (big-endian in the file), lock
// byte, three zeros. The entry fills it.
class CXNPJLibInfoPrm : public CXNPJRecordPrm {
public:
    explicit CXNPJLibInfoPrm(CXNPJPrm* parent);
    void SetDefaults() override {}
    void Clear() { CXNPJRecordPrm::SetDefaults(); }

    [[nodiscard]] std::uint32_t GetDate();
    void SetDate(std::uint32_t date);
    [[nodiscard]] bool IsLocked() { return GetRecord()[4] != 0; }
    void SetLocked(bool locked) { GetRecord()[4] = locked ? 1 : 0; }
};

// An entry's name: the entry fills it.
class CXNPJLibNamePrm : public CXNPJNamePrm {
public:
    CXNPJLibNamePrm(CXNPJPrm* parent, std::uint8_t count) : CXNPJNamePrm(parent, count) {}
    void SetDefaults() override {}
    void Clear() { CXNPJNamePrm::SetDefaults(); }
};

// "LIB " read bare: only the entry's index (the probe of the pack's loop).
class CXNPJLibPrm : public CXNPJPrm {
public:
    explicit CXNPJLibPrm(CXNPJPrm* parent) noexcept : CXNPJPrm(parent, "LIB ") {}
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] int GetIndex() const noexcept { return m_index; }

protected:
    std::uint16_t m_index = 0;
};

// The entry converter of a pack, bound to one index of its library at a time.
class CXNPJConvLibPrm : public CXNPJLibPrm {
public:
    CXNPJConvLibPrm(CXNPJConvLibPackPrm& pack, CProjectLibrary& library, const SProjectState& base, bool online);
    ~CXNPJConvLibPrm() override;

    // Serves another save or load as a converter made now would: over the
    // base as it stands, with nothing taken of the library's caches.
    void Renew(const SProjectState& base);
    [[nodiscard]] CProjectLibrary& GetLibrary() const noexcept { return m_library; }
    // Binds entry n: its parts are the kind's default ones until an entry
    // is laid or read.
    void Bind(int n);
    void SetDefaults() override;
    void ExportRecord() override;
    // Hands the entry read to the pack when its kind takes it.
    void ImportRecord() override;
    // A forgiven result still imports what was read.
    [[nodiscard]] std::int32_t ReadChunk(CDataStreamRW& stream) override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

private:
    // Where the entry's parts stand: the kind's default ones not laid yet,
    // laid in the tree's image, or a kept read's parts not laid yet.
    enum class EParts : std::uint8_t { kDefault, kTree, kKept };

    void LoadDefaultEntry();
    // The parts laid into the tree's image, for a conversion.
    void LayParts();
    // The library's save cache under this tree's context, or none.
    [[nodiscard]] CXNPJLibEntryCache* SaveCache();
    // The data sections: from the cache, or converted (and kept when the
    // conversion left everything but the entry's parts as it found them).
    [[nodiscard]] bool WriteData(CXNPJDataStreamChunk& chunk);
    // The data sections read, or laid as an earlier read of the same bytes
    // left them.
    [[nodiscard]] std::int32_t ReadData(CXNPJDataStreamChunk& chunk);
    [[nodiscard]] std::int32_t ReadDataSections(CXNPJDataStreamChunk& chunk);
    // The key of a read from here: true when the data chunk stands next, so
    // that the read sees nothing but the bytes from here to the entry's end.
    [[nodiscard]] bool TakeReadKey(CXNPJDataStreamChunk& chunk);
    // The context of kept reads: the tree's, and the rules that judge
    // missing sections when they are known.
    void GetReadContext(std::vector<std::uint8_t>& context) const;
    // Whether GetReadContext would give exactly these bytes.
    [[nodiscard]] bool HasReadContext(std::span<const std::uint8_t> context) const;
    // The cache used under the read context, as its Use answers; a context
    // it already holds is found in place.
    bool UseReadContext(CXNPJLibEntryCache& cache);
    // The first piece of a read's key: the EQ answer before it.
    [[nodiscard]] std::span<const std::uint8_t> ReadKeyTaken() const noexcept { return {&m_readTaken, 1}; }
    [[nodiscard]] std::int32_t ReplayRead(std::span<const std::uint8_t> kept, CXNPJDataStreamChunk& chunk);
    void KeepRead(CXNPJLibEntryCache& cache, std::uint32_t consumed);

    CXNPJConvLibPackPrm& m_pack;
    CProjectLibrary& m_library;
    CXNPJLibNamePrm m_name;
    CXNPJLibInfoPrm m_info;
    std::unique_ptr<CXNPJLibEntryTree> m_tree;
    EParts m_parts = EParts::kDefault;
    // A kept read's parts, in the read cache's value (kKept).
    std::span<const std::uint8_t> m_keptParts;
    std::vector<std::uint8_t> m_record;
    // The entry being written: its stored bytes, whether they decoded, and
    // its data sections when the cache had them.
    std::span<const std::uint8_t> m_body;
    bool m_decoded = false;
    const std::vector<std::uint8_t>* m_converted = nullptr;
    // The context the cache is used under (the cache holds it); a
    // conversion that changed it ends the cache's use for this converter.
    std::vector<std::uint8_t> m_context;
    std::vector<std::uint8_t> m_check;
    bool m_contextTaken = false;
    bool m_cacheBroken = false;
    // Reads of this pack, kept in the library's read cache by the EQ answer
    // before them and the bytes from their data chunk to the entry's end:
    // how far they went, the EQ answer and the parts they left. They are
    // kept under the context they were read in, and only when the read left
    // that context as it found it.
    std::vector<std::uint8_t> m_readKey;
    std::vector<std::uint8_t> m_readValue;
    // The key of the read under way: the EQ answer, then the bytes (where
    // the loaded file holds them, or copied into m_readKey).
    std::uint8_t m_readTaken = 0;
    std::span<const std::uint8_t> m_readBytes;
    bool m_readContextTaken = false;
};

class CXNPJConvLibPackPrm : public CXNPJPrm {
public:
    // library: none writes an empty pack and reads nothing into it.
    CXNPJConvLibPackPrm(
        CXNPJPrm* parent, const SXNPJLibKind& kind, CProjectLibrary* library, const SProjectState& base, bool online);
    ~CXNPJConvLibPackPrm() override;

    // A count that the library refuses, or a missing entry that the chain
    // does not forgive, fails the pack: nothing of it is kept then.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    // The library of one save or load: the pack starts as a fresh one
    // would. Release lets go of it and of what was read, keeping the entry
    // converter for the next save or load of the same library.
    void Bind(CProjectLibrary* library);
    void Release();

    [[nodiscard]] const SXNPJLibKind& GetKind() const noexcept { return m_kind; }
    [[nodiscard]] CProjectLibrary* GetLibrary() const noexcept { return m_library; }
    // After a successful read: the entries that replace the library's.
    [[nodiscard]] bool WasRead() const noexcept { return m_read; }
    [[nodiscard]] std::vector<SProjectLibEntry>& GetEntries() noexcept { return m_entries; }
    // The name of a scene that holds no data: the current scene's, or "Scene".
    [[nodiscard]] std::string DefaultSceneName() const;

    // The entry converter's hand-over.
    void TakeEntry(SProjectLibEntry entry);
    // Reading counts the entries read on a counter of the pack's own inside
    // the given progress; writing counts each entry written on it when asked.
    void SetProgress(CDataProgress* progress, bool countWrites) noexcept
    {
        m_progress = progress;
        m_countWrites = countWrites;
    }

private:
    [[nodiscard]] std::int32_t ReadEntries(CXNPJDataStreamChunk& chunk, int count);
    [[nodiscard]] int Capacity() const;
    // The entry converter: made, or renewed, at the first entry of a save
    // or load.
    [[nodiscard]] CXNPJConvLibPrm& Entry();

    const SXNPJLibKind& m_kind;
    CProjectLibrary* m_library;
    const SProjectState& m_base;
    bool m_online;
    std::unique_ptr<CXNPJConvLibPrm> m_entry;
    bool m_entryRenewed = false;
    std::vector<SProjectLibEntry> m_entries;
    // The highest index among the entries (while there are any).
    int m_highestIndex = 0;
    bool m_read = false;
    CDataProgress* m_progress = nullptr;
    bool m_countWrites = false;
};

} // namespace project
