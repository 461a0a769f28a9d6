#pragma once

// Reassembly of one received library message on the MIDI input thread.
// The first frame (offset 0) opens it with the 16-byte information header;
// later frames must continue at the bytes received so far. The length the
// header announces is checked against what the message's kind may hold
// before anything is allocated, so a damaged or hostile header cannot make
// the input thread allocate more than that bound (MaxEntrySize).

#include "console/link/LibMsgFrames.h"

#include <cstdint>

class CLibMsgParserBase {
public:
    enum : int { kMismatch = 0, kMore = 1, kComplete = 2 };
    enum class EHeader { Entry, Edit, UnitList };
    // The 14-bit offset of an address; beyond it the kind byte counts on.
    static constexpr std::int64_t kOffsetSpan = 0x4000;

    virtual ~CLibMsgParserBase() = default;

    // kind: the address bits 16-23; offset: the linear offset of the frame
    // in the message. Answers 2 complete, 1 more expected, 0 (reset) on a
    // mismatch, an overflow, an oversized announcement or a short first frame.
    [[nodiscard]] int FeedFrame(std::int32_t kind, std::int32_t offset, const std::uint8_t* data, std::int32_t length);

    [[nodiscard]] std::int32_t Kind() const noexcept { return m_kind; }
    [[nodiscard]] std::int32_t EntryNumber() const noexcept { return m_entry; }
    [[nodiscard]] bool IsEmptyEntry() const noexcept { return m_empty; }
    [[nodiscard]] bool IsLocked() const noexcept { return m_locked; }
    [[nodiscard]] std::uint16_t Format() const noexcept { return m_format; }
    [[nodiscard]] std::int32_t EditType() const noexcept { return m_editType; }
    // The unpacked data once complete.
    [[nodiscard]] const libmsg::Bytes& Data() const noexcept { return m_data; }

protected:
    explicit CLibMsgParserBase(EHeader header) noexcept : m_header(header) {}
    // The most data a message of this kind may announce (0: the kind is not taken).
    [[nodiscard]] virtual std::int64_t MaxDataFor(std::int32_t kind) const = 0;

private:
    int Start(std::int32_t kind, const std::uint8_t* data, std::int32_t length);
    int Continue(const std::uint8_t* data, std::int32_t length);
    int Fail();

    EHeader m_header;
    std::int32_t m_kind = -1;
    std::int32_t m_entry = -1;
    std::int32_t m_editType = -1;
    std::uint16_t m_format = 0;
    bool m_locked = false;
    bool m_empty = false;
    bool m_active = false;
    std::int64_t m_received = 0;    // payload bytes so far, header included
    std::int64_t m_packedTotal = 0; // packed data bytes announced
    libmsg::Bytes m_packed;
    libmsg::Bytes m_data;
};

// Console entries (area 0x20): the kind's size.
class CLibEntryParserCore : public CLibMsgParserBase {
public:
    CLibEntryParserCore() noexcept : CLibMsgParserBase(EHeader::Entry) {}

protected:
    [[nodiscard]] std::int64_t MaxDataFor(std::int32_t kind) const override { return libmsg::MaxEntrySize(kind); }
};

// Library edits (area 0x23): an entry of the kind at most.
class CLibEditParserCore : public CLibMsgParserBase {
public:
    CLibEditParserCore() noexcept : CLibMsgParserBase(EHeader::Edit) {}

protected:
    [[nodiscard]] std::int64_t MaxDataFor(std::int32_t kind) const override { return libmsg::MaxEntrySize(kind); }
};

// ZIRA unit lists (area 0x30): 128 records of 12 bytes at most.
class CUnitListParserCore : public CLibMsgParserBase {
public:
    CUnitListParserCore() noexcept : CLibMsgParserBase(EHeader::UnitList) {}

protected:
    [[nodiscard]] std::int64_t MaxDataFor(std::int32_t) const override
    {
        return libmsg::kUnitListRecord * libmsg::kUnitListMaxUnits;
    }
};

// KP-9 library messages (port, 0x10 | type): the type's block size.
class CUnitLibParserCore : public CLibMsgParserBase {
public:
    CUnitLibParserCore() noexcept : CLibMsgParserBase(EHeader::Entry) {}

protected:
    [[nodiscard]] std::int64_t MaxDataFor(std::int32_t kind) const override
    {
        const int type = kind & 0x0F;
        // Type 1 carries the project-save blocks, the largest a unit has.
        return type == 1 ? libmsg::UnitLibTypeSize(4) : libmsg::UnitLibTypeSize(type);
    }
};
