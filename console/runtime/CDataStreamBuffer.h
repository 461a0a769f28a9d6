#pragma once

#include "console/runtime/CDataStream.h"

#include <cstdint>
#include <memory>

// A stream over a block of memory: either a caller's bytes (read or
// overwritten in place, never grown) or a block of its own that grows in
// whole growth units while it is written, at least doubling each time.
class CDataStreamBuffer : public CDataStreamRW {
public:
    static constexpr std::uint32_t kDefaultGrowthUnit = 1024;

    // Over the caller's bytes; the caller keeps them alive.
    CDataStreamBuffer(void* data, std::uint32_t size) noexcept;
    // Growable; memory comes with BeginWrite and grows with Write.
    explicit CDataStreamBuffer(std::uint32_t growthUnit = kDefaultGrowthUnit) noexcept;
    ~CDataStreamBuffer() override;

    [[nodiscard]] bool OpenRead() override;
    void Close() override;
    [[nodiscard]] std::uint32_t GetSize() override;
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    [[nodiscard]] std::int64_t GetRemaining() override;
    void SeekToMark() override;
    void SetMark() override;
    [[nodiscard]] bool BeginWrite() override;
    std::int32_t Write(const void* buffer, std::int32_t n) override;

    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_data; }
    [[nodiscard]] std::uint32_t GetCapacity() const noexcept { return m_capacity; }
    [[nodiscard]] std::uint32_t GetLength() const noexcept { return m_length; }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] bool OwnsBlock() const noexcept { return m_owned != nullptr; }

private:
    std::uint8_t* m_data = nullptr;
    std::uint32_t m_capacity = 0;
    std::unique_ptr<std::uint8_t[]> m_owned;
    std::uint32_t m_length = 0;
    std::uint32_t m_position = 0;
    std::uint32_t m_mark = 0;
    std::uint32_t m_growthUnit = kDefaultGrowthUnit;
};
