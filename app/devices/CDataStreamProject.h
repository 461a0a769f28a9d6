#pragma once

// The two memory streams that carry a project between the desktop's byte
// buffer and the console's project writer and reader.

#include "console/files/CDataStreamMemory.h"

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
    // The save stream raises the length as its writes pass it.
    friend class CDataStreamProjectSave;

    std::unique_ptr<std::uint8_t[]> m_data;
    std::uint32_t m_length = 0;
    std::uint32_t m_capacity = 0;
};

// Writes into a buffer (not owned) from position 0 and reads nothing. The
// buffer grows as needed and its length follows the writes; seeking is
// allowed within what the buffer holds.
class CDataStreamProjectSave : public CDataStreamMemory {
public:
    explicit CDataStreamProjectSave(CProjectBytes& buffer) noexcept;

private:
    // The buffer grows by doubling, so that a file of many small chunks is
    // not copied again for every one of them.
    [[nodiscard]] bool Grow(std::uint32_t end) override;

    CProjectBytes& m_buffer;
};

// Reads a project from bytes it does not own; an empty source reads nothing.
class CDataStreamProjectLoad : public CDataStreamMemory {
public:
    CDataStreamProjectLoad(const void* start, std::uint32_t size) noexcept : m_size(start != nullptr ? size : 0)
    {
        LendForReading(start, m_size);
    }

    [[nodiscard]] bool OpenRead() override { return SeekTo(0); }
    [[nodiscard]] std::uint32_t GetSize() override { return m_size; }
    [[nodiscard]] std::int64_t GetRemaining() override { return std::int64_t{m_size} - GetPosition(); }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }

private:
    std::uint32_t m_size;
};
