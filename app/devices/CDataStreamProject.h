#pragma once

// The two memory streams that carry a project between the desktop's byte
// buffer and the console's project writer and reader.

#include "console/runtime/CDataStream.h"

#include <cstdint>
#include <memory>
#include <span>

// The bytes of a project file in memory. Growing keeps the bytes held and
// leaves the new room as it comes: a project of megabytes is written once,
// not cleared first and then written.
class CProjectBytes {
public:
    // Room for n bytes; false when the memory was refused (nothing changed).
    [[nodiscard]] bool Reserve(std::uint32_t n);
    // Any length up to the room.
    void SetLength(std::uint32_t n) noexcept { m_length = n <= m_capacity ? n : m_capacity; }
    // Appends the bytes; false when the memory was refused.
    [[nodiscard]] bool Append(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::uint8_t* GetBuffer() noexcept { return m_data.get(); }
    [[nodiscard]] const std::uint8_t* GetBuffer() const noexcept { return m_data.get(); }
    [[nodiscard]] std::uint32_t GetLength() const noexcept { return m_length; }
    [[nodiscard]] std::uint32_t GetCapacity() const noexcept { return m_capacity; }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept { return {m_data.get(), m_length}; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::uint32_t m_length = 0;
    std::uint32_t m_capacity = 0;
};

// Writes into a buffer (not owned) from position 0. The buffer grows as
// needed; seeking is allowed within what the buffer holds.
class CDataStreamProjectSave : public CDataStreamRW {
public:
    explicit CDataStreamProjectSave(CProjectBytes& buffer) noexcept : m_buffer(buffer) {}

    // False when the position lies beyond the buffer's length.
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    // Copies at the position and advances; answers n (0 for n <= 0, a
    // write that would pass 4 GiB or memory refused).
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    std::int32_t Read(void*, std::int32_t) override { return 0; }

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    // The end of the furthest write: where the written project ends.
    [[nodiscard]] std::uint32_t GetWrittenEnd() const noexcept { return m_writtenEnd; }

private:
    CProjectBytes& m_buffer;
    std::uint32_t m_position = 0;
    std::uint32_t m_writtenEnd = 0;
};

// Reads a project from bytes it does not own.
class CDataStreamProjectLoad : public CDataStreamRW {
public:
    // A table of size 0 would read without bound: an empty source reads nothing.
    CDataStreamProjectLoad(const void* start, std::uint32_t size) noexcept
        : m_table(size > 0 ? start : nullptr, size)
    {
    }

    [[nodiscard]] bool OpenRead() override { return m_table.OpenRead(); }
    [[nodiscard]] std::uint32_t GetSize() override { return m_table.GetSize(); }
    std::int32_t Read(void* buffer, std::int32_t n) override { return m_table.Read(buffer, n); }
    bool SeekTo(std::uint32_t position) override { return m_table.SeekTo(position); }
    bool Skip(std::int32_t delta) override { return m_table.Skip(delta); }
    [[nodiscard]] std::int64_t GetRemaining() override { return m_table.GetRemaining(); }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_table.GetPosition(); }

private:
    CDataStreamTable m_table;
};
