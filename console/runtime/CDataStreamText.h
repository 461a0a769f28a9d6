#pragma once

#include "console/runtime/CDataStream.h"

#include <cstdint>

// A compiled-in text (help pages): its characters up to the terminator, then
// the end. A null text reads as empty.
class CDataStreamText : public CDataStream {
public:
    explicit CDataStreamText(const char* text) noexcept;
    ~CDataStreamText() override = default;

    [[nodiscard]] bool OpenRead() override { return true; }
    [[nodiscard]] std::uint32_t GetSize() override { return m_size; }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    [[nodiscard]] std::int64_t GetRemaining() override { return std::int64_t{m_size} - m_position; }

private:
    const char* m_text;
    std::uint32_t m_size;
    std::uint32_t m_position = 0;
};
