#pragma once

// One library index: the entries of one kind as the library data and the
// managers see them. CLibDataInfoMemory keeps them in the flash library
// store; the factory presets answer the same interface from compiled-in
// tables.

#include "console/library/CLibDataMemory.h"

#include <cstddef>
#include <cstdint>

class CLibDataInfo {
public:
    CLibDataInfo() noexcept = default;
    virtual ~CLibDataInfo() = default;
    CLibDataInfo(const CLibDataInfo&) = delete;
    CLibDataInfo& operator=(const CLibDataInfo&) = delete;

    // The entry body and its length padded to 4; null when empty or out of range.
    [[nodiscard]] virtual const std::uint8_t* GetEntry(int n, std::size_t* size) = 0;
    // Stores a body with a fresh header (now, unlocked) or the given values.
    [[nodiscard]] virtual bool WriteEntry(int n, const void* body, std::size_t size, const CLibStat* stat) = 0;
    // False for an empty entry.
    [[nodiscard]] virtual bool DeleteEntry(int n) = 0;
    // Frees entry n and moves the entries behind it one place down.
    [[nodiscard]] virtual bool DeleteAndClose(int n) = 0;
    [[nodiscard]] virtual bool ClearAll(bool withLocked) = 0;
    [[nodiscard]] virtual bool SetLock(int n, bool on) = 0;
    [[nodiscard]] virtual bool Flush() = 0;
    [[nodiscard]] virtual bool IsLocked(int n) = 0;
    [[nodiscard]] virtual bool IsPreset() const = 0;
    [[nodiscard]] virtual int Count() const = 0;
    [[nodiscard]] virtual bool GetDate(int n, std::uint32_t& date) = 0;
    // The stored form: header and padded body, and its length.
    [[nodiscard]] virtual const std::uint8_t* GetRaw(int n, std::size_t* size) = 0;
    // Entry n from a stored form (its date, unlocked).
    [[nodiscard]] virtual bool WriteRaw(int n, const void* record, std::size_t size) = 0;
    // A stored form inserted at n; the entries from n on move one place up
    // and the last one is lost.
    [[nodiscard]] virtual bool InsertRaw(int n, const void* record, std::size_t size) = 0;
    // Whether entry n holds byte for byte what WriteEntry would store from
    // the body and the values: writing it again would change nothing.
    [[nodiscard]] virtual bool Holds(int /*n*/, const void* /*body*/, std::size_t /*size*/, const CLibStat& /*stat*/)
    {
        return false;
    }
    // The first entry from n on that may hold data: every entry from n up
    // to it is empty (Count() when all are). An index that cannot tell
    // cheaply answers n.
    [[nodiscard]] virtual int NextHeld(int n) { return n; }
};

class CLibDataInfoMemory : public CLibDataInfo {
public:
    CLibDataInfoMemory(int kind, CLibDataMemoryBase& store) noexcept : m_kind(kind), m_store(store) {}

    [[nodiscard]] const std::uint8_t* GetEntry(int n, std::size_t* size) override;
    [[nodiscard]] bool WriteEntry(int n, const void* body, std::size_t size, const CLibStat* stat) override;
    [[nodiscard]] bool DeleteEntry(int n) override;
    [[nodiscard]] bool DeleteAndClose(int n) override;
    [[nodiscard]] bool ClearAll(bool withLocked) override;
    [[nodiscard]] bool SetLock(int n, bool on) override;
    [[nodiscard]] bool Flush() override { return m_store.WriteIndex(); }
    [[nodiscard]] bool IsLocked(int n) override;
    [[nodiscard]] bool IsPreset() const override { return false; }
    [[nodiscard]] int Count() const override { return m_store.Capacity(m_kind); }
    [[nodiscard]] bool GetDate(int n, std::uint32_t& date) override;
    [[nodiscard]] const std::uint8_t* GetRaw(int n, std::size_t* size) override;
    [[nodiscard]] bool WriteRaw(int n, const void* record, std::size_t size) override;
    [[nodiscard]] bool Holds(int n, const void* body, std::size_t size, const CLibStat& stat) override;
    [[nodiscard]] bool InsertRaw(int n, const void* record, std::size_t size) override;
    // An entry without a handle holds nothing.
    [[nodiscard]] int NextHeld(int n) override { return m_store.NextHandled(m_kind, n); }

    [[nodiscard]] int GetKind() const noexcept { return m_kind; }

private:
    using SHeader = std::uint8_t[lib::kHeaderSize];

    [[nodiscard]] bool HasSlot(int n) noexcept { return m_store.HandleSlot(m_kind, n) != nullptr; }
    [[nodiscard]] const std::uint8_t* Record(int n, std::size_t* size);
    void MakeHeader(SHeader& header, const CLibStat* stat) const;
    // After a write answered page for entry n (whose record was old): stores
    // the handle, frees the old record and reclaims.
    [[nodiscard]] bool TakeWritten(int n, int old, int page, bool writeIndex);
    [[nodiscard]] bool FreeRecord(int handle);

    int m_kind;
    CLibDataMemoryBase& m_store;
};
