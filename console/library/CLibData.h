#pragma once

// One library as data: turns entry n of its index into the kind's record and
// back, names entries, captures a target's current values into a record and
// applies a record onto a target. One class per kind, each bound to its
// library index.
//
// Records are host-order byte images while in memory; they are converted to
// their stored (big-endian) form only around the chunk readers and writers,
// always on a working copy: a caller's record is never left converted or
// half-read. A decode answers 1 read, -1 unknown version, 0 empty entry or
// read error, and changes the caller's record only on 1.

#include "console/library/CLibDataInfo.h"

#include <cstdint>
#include <span>
#include <vector>

class CDataStreamRW;
class CLibRecallFilter;
class CLibValueCtrl;

class CLibData {
public:
    static constexpr int kNameLength = 12;
    // Scenes: a 16-character name, and extra data of that name followed by
    // the 18-byte scene info, whose first byte's bit 7 says the centre bus
    // was on when the scene was stored.
    static constexpr int kSceneNameLength = 16;
    static constexpr int kSceneExtraSize = 34;
    static constexpr int kSceneInfoOffset = 16;
    static constexpr std::uint8_t kSceneCentreBusBit = 0x80;

    explicit CLibData(CLibDataInfo& info) noexcept : m_info(&info) {}
    virtual ~CLibData() = default;
    CLibData(const CLibData&) = delete;
    CLibData& operator=(const CLibData&) = delete;

    // Entry n into the record (at least RecordSize bytes).
    [[nodiscard]] virtual int Decode(int n, std::span<std::uint8_t> record);
    // The record as entry n, with a name (null: none) and the kind's extra
    // data; the header values (null: now, unlocked). False when any chunk
    // could not be written or the index could not take the body; the entry
    // then keeps its old body, date and lock.
    // For scenes the info's centre-bus bit is first set from the system's
    // centre-bus setting (0x17000049), on a copy of the extra data.
    [[nodiscard]] virtual bool Encode(int n, std::span<const std::uint8_t> record, const char* name,
                                      const std::uint8_t* extra, const CLibStat* header);
    // Encode without the scene rule.
    [[nodiscard]] virtual bool EncodeAsGiven(int n, std::span<const std::uint8_t> record, const char* name,
                                             const std::uint8_t* extra, const CLibStat* header);
    // The stored body EncodeAsGiven would store, into body; nothing is stored.
    [[nodiscard]] bool EncodeBodyTo(std::span<const std::uint8_t> record, const char* name, const std::uint8_t* extra,
                                    std::vector<std::uint8_t>& body);
    [[nodiscard]] virtual bool DeleteEntry(int n) { return m_info->DeleteEntry(n); }
    [[nodiscard]] virtual bool DeleteAndClose(int n) { return m_info->DeleteAndClose(n); }
    [[nodiscard]] virtual bool ClearAll(bool withLocked) { return m_info->ClearAll(withLocked); }
    [[nodiscard]] virtual bool SetLock(int n, bool on) { return m_info->SetLock(n, on); }
    // Stores entry n again under a new name with its date and lock state;
    // nothing changes when the entry does not decode.
    [[nodiscard]] virtual bool Rename(int n, const char* name);
    [[nodiscard]] virtual const std::uint8_t* GetRaw(int n, std::size_t* size) { return m_info->GetRaw(n, size); }
    [[nodiscard]] virtual bool WriteRaw(int n, const void* data, std::size_t size) { return m_info->WriteRaw(n, data, size); }
    [[nodiscard]] virtual bool InsertRaw(int n, const void* data, std::size_t size) { return m_info->InsertRaw(n, data, size); }
    [[nodiscard]] virtual bool Flush() { return m_info->Flush(); }
    [[nodiscard]] virtual int ReadBodyFrom(CDataStreamRW& stream, std::span<std::uint8_t> record);
    [[nodiscard]] virtual bool WriteBodyTo(CDataStreamRW& stream, std::span<const std::uint8_t> record, const char* name,
                                           const std::uint8_t* extra);
    // The target's current values into the record (effect and GEQ: the unit
    // in place of the kind; KP-9: port and unit).
    [[nodiscard]] virtual bool Capture(std::span<std::uint8_t> record, int kind, int index);
    // The record onto the target; the filter (null: none) may exclude sections.
    [[nodiscard]] virtual bool Apply(std::span<const std::uint8_t> record, int kind, int index,
                                     const CLibRecallFilter* filter);
    [[nodiscard]] virtual bool Exists(int n) { return m_info->GetEntry(n, nullptr) != nullptr; }
    [[nodiscard]] virtual bool IsLocked(int n) { return m_info->IsLocked(n); }
    [[nodiscard]] virtual bool IsPreset() const { return m_info->IsPreset(); }
    [[nodiscard]] virtual int Count() const { return m_info->Count(); }
    // Scene: the 18-byte info; effect and GEQ: the stored unit type (host
    // order 16-bit); others: false.
    [[nodiscard]] virtual bool GetInfo(int /*n*/, std::span<std::uint8_t> /*out*/) { return false; }
    [[nodiscard]] virtual bool SetInfo(int /*n*/, std::span<const std::uint8_t> /*info*/) { return false; }
    [[nodiscard]] virtual bool GetDate(int n, std::uint32_t& date) { return m_info->GetDate(n, date); }
    [[nodiscard]] virtual int NameLength() const { return kNameLength; }
    [[nodiscard]] virtual int ExtraSize() const { return NameLength(); }
    // The stored name of entry n: NameLength characters ("No Data" and blanks
    // when none was read); with trim, terminated and without trailing blanks
    // (the first character is kept). True only when the stored name was read.
    // The buffer holds NameLength + 1 characters.
    virtual bool ReadName(int n, std::span<char> buffer, bool trim);
    // The name offered when the current data is stored as entry n.
    virtual bool GetStoreName(int n, std::span<char> buffer);
    // The kind's default name: its word alone for a negative number, else
    // the word, a blank and the number in three digits.
    virtual bool DefaultName(int /*n*/, std::span<char> /*buffer*/) { return false; }
    [[nodiscard]] virtual int RecordSize() const = 0;
    [[nodiscard]] virtual int Reserved() const { return 0; }
    [[nodiscard]] virtual int RawSize(int n);
    [[nodiscard]] virtual std::uint32_t GetTag() const { return m_tag; }
    // Channel-based kinds: a value visitor over the record's parameters.
    virtual void VisitValues(std::span<std::uint8_t> /*record*/, CLibValueCtrl& /*control*/) {}

    [[nodiscard]] CLibDataInfo& GetIndex() const noexcept { return *m_info; }

protected:
    // The stored form read into the working copy; 1, 0 or -1.
    [[nodiscard]] virtual int ReadBody(CDataStreamRW& stream, std::span<std::uint8_t> record);
    [[nodiscard]] virtual bool WriteBody(CDataStreamRW& stream, std::span<std::uint8_t> work, const char* name,
                                         const std::uint8_t* extra);
    [[nodiscard]] bool ReadNameChunk(CDataStreamRW& stream, std::span<char> buffer);
    [[nodiscard]] virtual bool CaptureValues(std::span<std::uint8_t> record, int kind, int index) = 0;
    [[nodiscard]] virtual bool ApplyValues(std::span<const std::uint8_t> record, int kind, int index,
                                           const CLibRecallFilter* filter) = 0;
    // The kind's layout over a record in stored form.
    [[nodiscard]] virtual int ReadChunks(CDataStreamRW& stream, std::span<std::uint8_t> record) = 0;
    [[nodiscard]] virtual bool WriteChunks(CDataStreamRW& stream, std::span<std::uint8_t> record, const char* name,
                                           const std::uint8_t* extra) = 0;
    // Host order to stored form and back (the same swap both ways); false
    // when the kind cannot convert now.
    [[nodiscard]] virtual bool ConvertByteOrder(std::span<std::uint8_t> record) = 0;
    // The name chunk when a name is given.
    [[nodiscard]] bool WriteNameIfGiven(CDataStreamRW& stream, const char* name) const;
    // Scenes: the extra data holds a scene info (see kSceneInfoOffset).
    [[nodiscard]] virtual bool HasSceneInfo() const { return false; }
    // Puts the word, or "word %03d" for n >= 0, into the buffer.
    static bool FormatDefaultName(const char* word, int n, std::span<char> buffer);

private:
    [[nodiscard]] bool EncodeBody(int n, std::span<const std::uint8_t> record, const char* name,
                                  const std::uint8_t* extra, const CLibStat* header);

    std::uint32_t m_tag = 0;
    CLibDataInfo* m_info;
};

// A kind over a record type: the record's size is the kind's.
template <class TRecord>
class CLibDataGen : public CLibData {
public:
    using Record = TRecord;
    using CLibData::CLibData;
    using CLibData::Decode;
    using CLibData::Encode;

    [[nodiscard]] int RecordSize() const override { return static_cast<int>(sizeof(TRecord)); }

    [[nodiscard]] int Decode(int n, TRecord& record) { return Decode(n, Bytes(record)); }
    [[nodiscard]] bool Encode(int n, const TRecord& record, const char* name, const CLibStat* header = nullptr)
    {
        return Encode(n, CBytes(record), name, nullptr, header);
    }

    [[nodiscard]] static std::span<std::uint8_t> Bytes(TRecord& r) noexcept
    {
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(&r), sizeof r);
    }
    [[nodiscard]] static std::span<const std::uint8_t> CBytes(const TRecord& r) noexcept
    {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(&r), sizeof r);
    }
};
