#pragma once

// The byte ground of every library entry: the chunk (1-byte id, 1-byte
// version, big-endian 16-bit body length, then the body) and the stream over
// one stored entry body in which the top-level chunks lie.
//
// Errors follow the console streams: -1 for reads (not open, over-read, not
// found), -2 for writes. A chunk reads only forward and never trusts a length
// read from the store: a length past what is left of its parent ends a
// search as "not found", and nothing is allocated from it.

#include "console/library/CLibDataMemory.h"
#include "console/runtime/CDataStream.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <cstdint>
#include <optional>
#include <span>

class CLibDataInfo;

class CLibDataStreamChunk : public CDataStreamRW {
public:
    static constexpr std::uint32_t kHeaderSize = 4;
    static constexpr std::uint32_t kMaxBodySize = 0xFFFF;

    enum EState : std::uint8_t { kClosed = 0, kReading = 1, kWriting = 2 };

    CLibDataStreamChunk(CDataStreamRW& parent, std::uint8_t id, std::uint8_t version = 0) noexcept;
    ~CLibDataStreamChunk() override;

    // Finds the chunk from the parent's position on; the version field then
    // holds the stored version.
    [[nodiscard]] bool OpenRead() override;
    // Reading: to the body end. Writing: patches the length; the parent then
    // stands at the body end.
    void Close() override;
    [[nodiscard]] std::uint32_t GetSize() override { return m_window.length; }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    void SeekToMark() override;
    void SetMark() override;
    [[nodiscard]] bool BeginWrite() override;
    // As BeginWrite, the header announcing a body of the given length: a
    // body written to exactly that length needs no patch when it closes.
    [[nodiscard]] bool BeginWriteOf(std::uint32_t length);
    // A body past 65,535 bytes is refused with -2 (nothing written).
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    // The header search of OpenRead.
    [[nodiscard]] virtual bool FindChunk();

    [[nodiscard]] std::uint8_t GetId() const noexcept { return m_id; }
    [[nodiscard]] std::uint8_t GetVersion() const noexcept { return m_version; }
    void SetIdVersion(std::uint8_t id, std::uint8_t version) noexcept
    {
        m_id = id;
        m_version = version;
    }
    [[nodiscard]] EState GetState() const noexcept { return m_state; }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_window.position; }

private:
    // A short transfer of the parent: its error, or code when it has none.
    void TakeParentError(std::int32_t code);
    // Moves to a target inside the body, the parent along.
    bool MoveTo(std::int64_t target);

    std::uint8_t m_id;
    std::uint8_t m_version;
    SStreamWindow m_window;
    std::uint32_t m_mark = 0;
    CDataStreamRW* m_parent;
    EState m_state = kClosed;
    // The length the header already holds; none for a plain BeginWrite.
    std::int32_t m_announced = -1;
};

// The stream over the body of one stored entry (after its 8-byte header).
// Reading views the store; writing collects into an owned buffer, grown in
// whole steps of 128 bytes (at least doubling), that is stored as the entry
// when the stream closes (or is destroyed).
class CLibDataStream : public CDataStreamRW {
public:
    static constexpr std::uint32_t kBufferStep = 128;

    CLibDataStream(CLibDataInfo& info, int entry) noexcept;
    ~CLibDataStream() override;

    // The stored body of the entry; false while writing or for an empty entry.
    [[nodiscard]] bool OpenRead() override;
    // Writing: stores the written bytes as the entry with the header values;
    // a failed store leaves -2. Then every field is cleared.
    void Close() override;
    // Writing: drops the written bytes without storing them (a body that
    // could not be written whole never replaces the entry).
    void Discard();
    [[nodiscard]] std::uint32_t GetSize() override;
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    void SeekToMark() override;
    void SetMark() override;
    // False while a read is open; starts an empty buffer of 128 bytes.
    [[nodiscard]] bool BeginWrite() override;
    std::int32_t Write(const void* buffer, std::int32_t n) override;

    // Header values of the entry written at the close (else: now, unlocked).
    void SetStat(const CLibStat& stat) noexcept { m_stat = stat; }
    [[nodiscard]] std::uint32_t GetCapacity() const noexcept { return m_writer.GetCapacity(); }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept;
    [[nodiscard]] int GetEntry() const noexcept { return m_entry; }
    // Writing: the bytes written so far, which a close would store.
    [[nodiscard]] std::span<const std::uint8_t> GetWritten() const noexcept
    {
        return m_state == EState::kWriting ? std::span<const std::uint8_t>(m_writer.GetData(), m_writer.GetLength())
                                           : std::span<const std::uint8_t>();
    }

private:
    enum class EState { kClosed, kReading, kWriting };

    int m_entry;
    CDataStreamBuffer m_writer{kBufferStep};
    std::uint32_t m_position = 0;
    std::uint32_t m_mark = 0;
    const std::uint8_t* m_view = nullptr;
    std::uint32_t m_viewSize = 0;
    CLibDataInfo* m_info;
    std::optional<CLibStat> m_stat;
    EState m_state = EState::kClosed;
};
