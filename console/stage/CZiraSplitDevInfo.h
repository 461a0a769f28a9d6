#pragma once

// The table of the units found behind one ZIRA port: up to 128 units with
// serial, model, display position and current id, kept in the "DEVI" memory
// record (one for both ports) so that positions survive lists that come and go.

#include "console/stage/CDataBuffer.h"

#include <array>
#include <cstdint>
#include <span>

// One unit as the lists see it (the unit-list message carries the same 12
// bytes big-endian).
struct SZiraSplitDevInfo {
    std::uint32_t serial = 0;
    std::int16_t id = -1;       // -1: not present
    std::int16_t position = -1; // -1: free entry
    std::uint8_t model = 255;
    std::array<std::uint8_t, 3> padding{};
};
static_assert(sizeof(SZiraSplitDevInfo) == 12);
inline constexpr std::size_t kZiraSplitDevWireSize = 12;

// One stored entry: 24-bit serial (most significant byte first), model,
// 16-bit position in the machine's byte order; cleared: six 0xFF bytes.
struct SZiraSplitDevInfoMemory {
    std::array<std::uint8_t, 6> bytes{};
};
static_assert(sizeof(SZiraSplitDevInfoMemory) == 6);

template <>
struct SDataBufferCleared<SZiraSplitDevInfo> {
    static SZiraSplitDevInfo Value() noexcept { return SZiraSplitDevInfo{}; }
};
template <>
struct SDataBufferCleared<SZiraSplitDevInfoMemory> {
    static SZiraSplitDevInfoMemory Value() noexcept { return {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}; }
};
template <>
struct SDataBufferCleared<std::int16_t> {
    static std::int16_t Value() noexcept { return -1; }
};

class CDataBufZiraSplitDevInfo : public CDataBuffer<SZiraSplitDevInfo> {
public:
    using CDataBuffer::CDataBuffer;
};
class CDataBufZiraSplitDevInfoMemory : public CDataBuffer<SZiraSplitDevInfoMemory> {
public:
    using CDataBuffer::CDataBuffer;
};
class CDataBufZiraDevID : public CDataBuffer<std::int16_t> {
public:
    using CDataBuffer::CDataBuffer;
};

inline constexpr std::int32_t kZiraSplitDevCapacity = 128;
inline constexpr std::size_t kZiraSplitDevAreaEntries = kZiraSplitDevCapacity * sizeof(SZiraSplitDevInfoMemory);

// The "DEVI" record: tags, two words, then each port's 768 bytes of entries and its write flag.
class CZiraSplitDevInfoMemory {
public:
    static constexpr std::size_t kRecordSize = 1552;
    static constexpr std::size_t kPortAOffset = 8;
    static constexpr std::size_t kPortBOffset = 778;
    static constexpr std::size_t kEndTagOffset = 1548;
    static constexpr std::uint32_t kPortBitA = 1;
    static constexpr std::uint32_t kPortBitB = 2;
    static constexpr std::uint32_t kBothPorts = kPortBitA | kPortBitB;

    CZiraSplitDevInfoMemory() noexcept = default;
    CZiraSplitDevInfoMemory(const CZiraSplitDevInfoMemory&) = delete;
    CZiraSplitDevInfoMemory& operator=(const CZiraSplitDevInfoMemory&) = delete;
    virtual ~CZiraSplitDevInfoMemory() = default;

    // The two words cleared; the named ports' tables emptied; both ports: the tags written.
    void ResetTables(std::uint32_t ports) noexcept;
    // Keeps an intact record; anything else becomes empty tables. True when kept.
    bool CheckRecord() noexcept;

    // The port's 770 bytes: 128 entries, then its write flag.
    [[nodiscard]] std::uint8_t* PortArea(std::int32_t port) noexcept;
    [[nodiscard]] std::span<std::uint8_t, kRecordSize> Record() noexcept { return m_record; }

private:
    std::array<std::uint8_t, kRecordSize> m_record{};
};

// The record of the run (ordinary memory: empty at every start).
[[nodiscard]] CZiraSplitDevInfoMemory& GetZiraSplitDevInfoMemory() noexcept;

// A port's stored entries and, beside them, the units' current ids.
class CZiraSplitDevInfoBuf {
public:
    CZiraSplitDevInfoBuf() : m_entries(kZiraSplitDevCapacity), m_ids(kZiraSplitDevCapacity) {}
    CZiraSplitDevInfoBuf(const CZiraSplitDevInfoBuf&) = delete;
    CZiraSplitDevInfoBuf& operator=(const CZiraSplitDevInfoBuf&) = delete;
    virtual ~CZiraSplitDevInfoBuf() = default;

    [[nodiscard]] CDataBufZiraSplitDevInfoMemory& Entries() noexcept { return m_entries; }
    [[nodiscard]] CDataBufZiraDevID& Ids() noexcept { return m_ids; }

private:
    CDataBufZiraSplitDevInfoMemory m_entries;
    CDataBufZiraDevID m_ids;
};

// One port's table.
class CZiraSplitDevInfo {
public:
    static constexpr std::uint8_t kNoOrder = 255;

    // area: the port's 770 bytes of the memory record (not owned).
    explicit CZiraSplitDevInfo(std::uint8_t* area) noexcept : m_area(area) { m_order.fill(kNoOrder); }
    CZiraSplitDevInfo(const CZiraSplitDevInfo&) = delete;
    CZiraSplitDevInfo& operator=(const CZiraSplitDevInfo&) = delete;
    virtual ~CZiraSplitDevInfo() = default;

    [[nodiscard]] std::int32_t GetCapacity() const noexcept { return kZiraSplitDevCapacity; }
    // Present units; -1 until the table was first loaded.
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }

    [[nodiscard]] bool GetEntry(std::int32_t i, SZiraSplitDevInfo& out);
    bool SetEntry(std::int32_t i, const SZiraSplitDevInfo& entry);
    bool RemoveEntry(std::int32_t i);
    bool InsertEntry(std::int32_t i, const SZiraSplitDevInfo& entry);
    [[nodiscard]] std::int32_t FindFreeIndex();
    // The present unit at display position n (0 .. count-1, inside the order index).
    [[nodiscard]] bool GetEntryByOrder(std::int32_t n, SZiraSplitDevInfo& out);
    void Load(bool force);
    void SaveAndReindex();
    bool RemoveKind(std::uint8_t model);
    // True when the unit became present.
    bool AddOrUpdate(SZiraSplitDevInfo entry);
    void AddUnit(const SZiraSplitDevInfo& entry);

private:
    [[nodiscard]] std::int16_t PositionAt(std::int32_t i);
    void SetPositionAt(std::int32_t i, std::int16_t position);
    [[nodiscard]] std::int16_t IdAt(std::int32_t i);

    std::uint8_t* m_area;
    CZiraSplitDevInfoBuf m_buf;
    std::int16_t m_count = -1;
    std::array<std::uint8_t, kZiraSplitDevCapacity> m_order{};
};
