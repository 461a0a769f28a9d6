#pragma once

// A stream over bytes in memory that lends them to the chunks opened on it:
// a chunk nested at any depth reads, writes and moves there with one bounds
// check and a copy, where a call through every level would otherwise run.
//
// The bytes are read from [0, end) and written into [0, room); moves stay
// within [0, end), and a write raises the end to where it stopped. A write
// that would pass the room asks Grow for more; a stream that cannot grow
// refuses it.

#include "console/runtime/CDataStream.h"

#include <cstdint>
#include <cstring>

class CDataStreamMemory : public CDataStreamRW {
public:
    CDataStreamMemory() noexcept = default;
    ~CDataStreamMemory() override = default;

    // The mark a chunk knows a memory stream by.
    [[nodiscard]] static const void* MemoryKind() noexcept;
    [[nodiscard]] const void* GetNestKind() const noexcept override { return MemoryKind(); }

    // As many of n bytes as the end leaves; none from a stream not readable.
    std::int32_t Read(void* buffer, std::int32_t n) override;
    // n bytes at the position (0 for n <= 0, a write that would pass 4 GiB
    // or more room refused).
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    // False when the position lies beyond the end.
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    // The end of the furthest write.
    [[nodiscard]] std::uint32_t GetWrittenEnd() const noexcept { return m_written; }

    // The chunks' path: all n bytes, or nothing moved and false.
    [[nodiscard]] bool Take(void* buffer, std::uint32_t n) noexcept
    {
        if (m_in == nullptr || n > *m_end - m_position) {
            return false;
        }
        Copy(buffer, m_in + m_position, n);
        m_position += n;
        return true;
    }
    // The next n bytes where they stand, nothing moved; none when the end
    // leaves fewer or the stream lends nothing to read.
    [[nodiscard]] const std::uint8_t* Peek(std::uint32_t n) const noexcept
    {
        return m_in == nullptr || n > *m_end - m_position ? nullptr : m_in + m_position;
    }
    [[nodiscard]] bool Put(const void* buffer, std::uint32_t n) noexcept
    {
        if (m_out == nullptr || n > m_room - m_position) {
            return false;
        }
        Copy(m_out + m_position, buffer, n);
        Advance(n);
        return true;
    }
    // The n bytes at the position lent in place, the position past them; null
    // (nothing moved) when they are not all there.
    [[nodiscard]] const std::uint8_t* Lend(std::uint32_t n) noexcept
    {
        if (m_in == nullptr || n > *m_end - m_position) {
            return nullptr;
        }
        const std::uint8_t* at = m_in + m_position;
        m_position += n;
        return at;
    }
    // Room for n bytes at the position, the position past it and the end
    // raised as a write of them would; the caller fills every byte of it.
    // Null (nothing moved) when the room lent does not hold them.
    [[nodiscard]] std::uint8_t* Reserve(std::uint32_t n) noexcept
    {
        if (m_out == nullptr || n > m_room - m_position) {
            return nullptr;
        }
        std::uint8_t* at = m_out + m_position;
        Advance(n);
        return at;
    }
    // n bytes written again over ones the stream holds, back bytes in front
    // of the position, which stays; false (nothing written) when they do not
    // all lie in front of it.
    [[nodiscard]] bool PutBack(std::uint64_t back, const void* buffer, std::uint32_t n) noexcept
    {
        if (m_out == nullptr || back > m_position || n > back) {
            return false;
        }
        Copy(m_out + (m_position - back), buffer, n);
        return true;
    }
    [[nodiscard]] bool Move(std::int64_t delta) noexcept
    {
        const std::int64_t target = std::int64_t{m_position} + delta;
        if (target < 0 || target > std::int64_t{*m_end}) {
            return false;
        }
        m_position = static_cast<std::uint32_t>(target);
        return true;
    }

protected:
    // Bytes to read, size of them.
    void LendForReading(const void* bytes, std::uint32_t size) noexcept;
    // Room to write into; end: the field that holds how far the bytes reach
    // (the owner's length, raised by the writes), at most the room.
    void LendForWriting(std::uint8_t* bytes, std::uint32_t room, std::uint32_t& end) noexcept;
    // A write would end at end, past the room: a stream that can grow lends
    // a larger room and answers true.
    [[nodiscard]] virtual bool Grow(std::uint32_t /*end*/) { return false; }

private:
    // Past n bytes written at the position.
    void Advance(std::uint32_t n) noexcept
    {
        m_position += n;
        if (m_position > *m_end) {
            *m_end = m_position;
        }
        if (m_position > m_written) {
            m_written = m_position;
        }
    }
    // The sizes of headers, version words and small records are copied in
    // place; others by the library.
    static void Copy(void* to, const void* from, std::uint32_t n) noexcept
    {
        switch (n) {
        case 2: std::memcpy(to, from, 2); break;
        case 4: std::memcpy(to, from, 4); break;
        case 8: std::memcpy(to, from, 8); break;
        default: std::memcpy(to, from, n); break;
        }
    }

    const std::uint8_t* m_in = nullptr;
    std::uint8_t* m_out = nullptr;
    std::uint32_t m_room = 0;
    std::uint32_t m_position = 0;
    std::uint32_t m_ownEnd = 0;
    std::uint32_t* m_end = &m_ownEnd;
    std::uint32_t m_written = 0;
};
