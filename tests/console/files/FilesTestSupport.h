#pragma once

// Byte builders for chunk files in tests: a chunk is its tag, a big-endian
// size and its payload; a project chunk's payload begins with two version
// bytes. Sizes can be given explicitly to build damaged files.

#include "console/files/CDataStreamMemory.h"
#include "console/runtime/CDataStreamBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

inline Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

inline Bytes U16(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

inline Bytes U32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Big-endian 16-bit words.
inline Bytes Words(std::initializer_list<std::uint16_t> words)
{
    Bytes bytes;
    for (const std::uint16_t w : words) {
        const Bytes b = U16(w);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

// A header with a size of the caller's, whatever follows it.
inline Bytes Header(const std::string& tag, std::uint32_t size)
{
    return Cat({Text(tag), U32(size)});
}

inline Bytes Chunk(const std::string& tag, const Bytes& payload)
{
    return Cat({Header(tag, static_cast<std::uint32_t>(payload.size())), payload});
}

// A project chunk with version bytes 0 0.
inline Bytes Section(const std::string& tag, const Bytes& payload)
{
    return Chunk(tag, Cat({Bytes{0, 0}, payload}));
}

// A fixed sequence of pseudo-random numbers for mutating files: the same
// mutations on every run.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) noexcept : m_state(seed) {}
    std::uint32_t Next() noexcept
    {
        m_state = m_state * 1103515245u + 12345u;
        return m_state >> 8;
    }
    // One byte of the file set to a new value.
    void Mutate(Bytes& bytes) { bytes[Next() % bytes.size()] = static_cast<std::uint8_t>(Next()); }

private:
    std::uint32_t m_state;
};

// A read stream over a copy of the bytes.
class ReadStream {
public:
    explicit ReadStream(Bytes bytes) : m_bytes(std::move(bytes)), m_stream(m_bytes.data(), Size()) {}
    CDataStreamBuffer& operator*() noexcept { return m_stream; }
    CDataStreamBuffer* operator->() noexcept { return &m_stream; }

private:
    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    Bytes m_bytes;
    CDataStreamBuffer m_stream;
};

// Read over the caller's bytes, or written into a room of a fixed size.
class MemoryBytes : public CDataStreamMemory {
public:
    explicit MemoryBytes(const Bytes& bytes) : m_size(static_cast<std::uint32_t>(bytes.size()))
    {
        LendForReading(bytes.data(), m_size);
    }
    explicit MemoryBytes(std::uint32_t room) : m_room(room)
    {
        LendForWriting(m_room.data(), room, m_length);
    }

    [[nodiscard]] std::int64_t GetRemaining() override { return std::int64_t{m_size} - GetPosition(); }
    [[nodiscard]] Bytes Written() const { return Bytes(m_room.begin(), m_room.begin() + m_length); }

private:
    std::uint32_t m_size = 0;
    Bytes m_room;
    std::uint32_t m_length = 0;
};

// The same bytes behind a stream that does not say it is memory: chunks
// over it take the general path, a call through every level.
class PlainView : public CDataStreamRW {
public:
    explicit PlainView(CDataStreamMemory& bytes) noexcept : m_bytes(bytes) {}

    std::int32_t Read(void* buffer, std::int32_t n) override { return m_bytes.Read(buffer, n); }
    std::int32_t Write(const void* buffer, std::int32_t n) override { return m_bytes.Write(buffer, n); }
    bool SeekTo(std::uint32_t position) override { return m_bytes.SeekTo(position); }
    bool Skip(std::int32_t delta) override { return m_bytes.Skip(delta); }
    [[nodiscard]] std::int64_t GetRemaining() override { return m_bytes.GetRemaining(); }

private:
    CDataStreamMemory& m_bytes;
};

// What a growable stream holds after writing.
inline Bytes Written(CDataStreamBuffer& stream)
{
    return Bytes(stream.GetData(), stream.GetData() + stream.GetLength());
}

// ---- finding chunks in a written project file ----------------------------

struct SFound {
    std::size_t at; // the header
    std::uint32_t size;
    std::size_t Children(std::size_t skip = 0) const { return at + 10 + skip; }
    std::size_t End() const { return at + 8 + size; }
};

inline std::uint32_t LoadBE32(const Bytes& b, std::size_t at)
{
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

inline std::vector<std::pair<std::string, SFound>> Siblings(const Bytes& b, std::size_t from, std::size_t end)
{
    std::vector<std::pair<std::string, SFound>> found;
    while (from + 8 <= end) {
        const SFound chunk{from, LoadBE32(b, from + 4)};
        found.emplace_back(std::string(b.begin() + from, b.begin() + from + 4), chunk);
        from = chunk.End();
    }
    return found;
}

inline std::optional<SFound> Find(const Bytes& b, std::size_t from, std::size_t end, const std::string& tag)
{
    for (const auto& [name, chunk] : Siblings(b, from, end)) {
        if (name == tag) {
            return chunk;
        }
    }
    return std::nullopt;
}

// Finds a path of chunks; each step names the bytes in front of its children
// (2 for the count of a list).
inline SFound Path(const Bytes& b, std::initializer_list<std::pair<const char*, std::size_t>> path)
{
    SFound at{0, LoadBE32(b, 4)};
    std::size_t skip = 4; // "PROJ"
    for (const auto& [tag, itemsSkip] : path) {
        const std::optional<SFound> next = Find(b, at.Children(skip), at.End(), tag);
        EXPECT_TRUE(next.has_value()) << tag;
        if (!next) {
            return at;
        }
        at = *next;
        skip = itemsSkip;
    }
    return at;
}

} // namespace test
