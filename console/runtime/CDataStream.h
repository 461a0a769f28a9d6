#pragma once

// Byte streams of the console software. Streams move raw bytes; the fixed
// byte-order helpers below are what a format's reader chooses: layout
// streams and data trees are little-endian, chunks and library entries
// big-endian. Multi-byte values are assembled from bytes, never read through
// a cast, so unaligned data and any host order are safe.

#include "console/runtime/CExceptionResult.h"

#include <cstddef>
#include <cstdint>

class CDataStream : public CExceptionResult {
public:
    CDataStream() noexcept = default;
    CDataStream(const CDataStream&) = delete;
    CDataStream& operator=(const CDataStream&) = delete;
    ~CDataStream() override = default;

    [[nodiscard]] virtual bool OpenRead() { return false; }
    virtual void Close() {}
    [[nodiscard]] virtual std::uint32_t GetSize() { return 0; }
    // Answers the count read; a stream without memory may answer -1.
    virtual std::int32_t Read(void* buffer, std::int32_t n) = 0;
    // True when exactly n bytes came.
    [[nodiscard]] virtual bool ReadAll(void* buffer, std::int32_t n);
    // Answers n, or records -1 and answers 0 when the read came short.
    virtual std::int32_t ReadExact(void* buffer, std::int32_t n);
    virtual bool SeekTo(std::uint32_t /*position*/) { return true; }
    virtual bool Skip(std::int32_t /*delta*/) { return true; }
    // The byte as 0..255, or -1 when none came; the result is not touched.
    [[nodiscard]] virtual std::int32_t ReadByte();
    virtual void SeekToMark() {}
    virtual void SetMark() {}
    // Bytes between the position and the end, or -1 when the stream does not
    // know its end; framing checks of data files measure sizes against it.
    [[nodiscard]] virtual std::int64_t GetRemaining() { return -1; }

    // Fixed-order readers over ReadExact: on a short read the value is 0,
    // the result is -1 and false is answered.
    bool ReadU8(std::uint8_t& value);
    bool ReadU16LE(std::uint16_t& value);
    bool ReadU32LE(std::uint32_t& value);
    bool ReadS32LE(std::int32_t& value);
    bool ReadU16BE(std::uint16_t& value);
    bool ReadU32BE(std::uint32_t& value);
    bool ReadS32BE(std::int32_t& value);
};

class CDataStreamRW : public CDataStream {
public:
    CDataStreamRW() noexcept = default;
    ~CDataStreamRW() override = default;

    [[nodiscard]] virtual bool BeginWrite() { return false; }
    // Answers the count written; a stream without memory may answer -2.
    virtual std::int32_t Write(const void* buffer, std::int32_t n) = 0;
    [[nodiscard]] virtual bool WriteAll(const void* buffer, std::int32_t n);
    // Answers n, or records -2 and answers 0 when the write came short.
    virtual std::int32_t WriteExact(const void* buffer, std::int32_t n);

    // Streams that open inside each other as one kind (chunks of a file)
    // answer the same non-null mark here, so that one can recognise an
    // enclosing one of its own kind without asking the type system.
    [[nodiscard]] virtual const void* GetNestKind() const noexcept { return nullptr; }

    bool WriteU8(std::uint8_t value);
    bool WriteU16LE(std::uint16_t value);
    bool WriteU32LE(std::uint32_t value);
    bool WriteU16BE(std::uint16_t value);
    bool WriteU32BE(std::uint32_t value);
};

// Where a stream that is a window onto a parent stream stands: its length
// and its position in it. The one routine of every such stream (sub-streams,
// chunks of files and of library entries) for keeping reads and moves inside
// the window while the parent moves along; each stream reports a failure in
// its own way.
struct SStreamWindow {
    enum class EMove : std::uint8_t {
        kDone,
        kOutside, // the target lies outside the window: nothing moved
        kRefused, // the parent refused the move
    };
    struct SRead {
        std::int32_t asked; // what of n the window still held
        std::int32_t got;   // what the parent delivered
    };

    // Reads from the parent what of n bytes the window still holds; the
    // position follows what the parent really delivered.
    [[nodiscard]] SRead Read(CDataStream& parent, void* buffer, std::int32_t n);
    // To a target from 0 to the length, the parent moved by as much.
    [[nodiscard]] EMove MoveTo(CDataStream& parent, std::int64_t target);
    // Moves a stream by any 33-bit distance in steps it accepts.
    [[nodiscard]] static bool MoveBy(CDataStream& stream, std::int64_t delta);

    std::uint32_t length = 0;
    std::uint32_t position = 0;
};

// A window of a given length onto another stream, starting wherever the
// inner stream stands when first used. It has no result of its own: what it
// records lands in the inner stream.
class CDataStreamSub : public CDataStream {
public:
    explicit CDataStreamSub(CDataStream& inner) noexcept : m_inner(&inner) {}
    ~CDataStreamSub() override = default;

    void SetLength(std::uint32_t length) noexcept { m_window.length = length; }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_window.position; }

    [[nodiscard]] std::int32_t GetResult() const override { return m_inner->GetResult(); }
    bool SetResult(std::int32_t code) override { return m_inner->SetResult(code); }
    [[nodiscard]] bool OpenRead() override { return false; }
    [[nodiscard]] std::uint32_t GetSize() override { return m_window.length; }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    [[nodiscard]] std::int64_t GetRemaining() override
    {
        return std::int64_t{m_window.length} - m_window.position;
    }

private:
    CDataStream* m_inner;
    SStreamWindow m_window;
};

// A byte table in memory; size 0 means unbounded (compiled-in scripts whose
// end is marked in the data).
class CDataStreamTable : public CDataStream {
public:
    CDataStreamTable(const void* start, std::uint32_t size) noexcept;
    ~CDataStreamTable() override = default;

    [[nodiscard]] bool OpenRead() override;
    [[nodiscard]] std::uint32_t GetSize() override { return m_size; }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    // Unknown for an unbounded table.
    [[nodiscard]] std::int64_t GetRemaining() override;

    [[nodiscard]] std::uint32_t GetPosition() const noexcept;

private:
    const std::uint8_t* m_start;
    const std::uint8_t* m_current;
    std::uint32_t m_size;
};

// An unbounded table over a compiled-in script. A missing script reads as
// four zero bytes: a stream whose first word is 0, an empty layout.
class CDataStreamScript : public CDataStreamTable {
public:
    explicit CDataStreamScript(const void* script) noexcept;
    ~CDataStreamScript() override = default;
};

// Endless zero bytes, for components that must be given a stream but have
// nothing to read: every field read from it is 0.
class CDataStreamZero : public CDataStream {
public:
    CDataStreamZero() noexcept = default;
    ~CDataStreamZero() override = default;
    std::int32_t Read(void* buffer, std::int32_t n) override;
};

// A stream that yields nothing.
class CDataStreamNull : public CDataStream {
public:
    CDataStreamNull() noexcept = default;
    ~CDataStreamNull() override = default;
    std::int32_t Read(void* buffer, std::int32_t n) override;
};

// The one zero stream of the run.
[[nodiscard]] CDataStreamZero& GetZeroStream();

// End test between objects of a layout stream or table: a 32-bit word of 0
// (consumed) or a failed read is the end; any other word is given back.
[[nodiscard]] bool StreamAtEnd(CDataStream& stream);
