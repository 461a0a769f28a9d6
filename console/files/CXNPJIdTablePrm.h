#pragma once

// An identifier table (the patch tables of the patchbays): a 16-bit
// big-endian entry count, then 4-byte entries (kind, group, index, 0);
// reading takes at most the own count, and the entries a file leaves out
// stay none (kind 255), never a real source.

#include "console/files/CXNPJPrm.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CXNPJIdTablePrm : public CXNPJPrm {
public:
    static constexpr std::int32_t kEntrySize = 4;

    CXNPJIdTablePrm(CXNPJPrm* parent, const char* tag, std::uint16_t count)
        : CXNPJPrm(parent, tag), m_count(count), m_entries(std::size_t{count} * kEntrySize)
    {
    }

    static constexpr std::uint8_t kNone = 255;

    void SetDefaults() override
    {
        std::fill(m_entries.begin(), m_entries.end(), std::uint8_t{0});
        for (std::size_t i = 0; i < m_entries.size(); i += kEntrySize) {
            m_entries[i] = kNone;
        }
    }

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        std::uint16_t stored = 0;
        if (!chunk.ReadU16BE(stored)) {
            return chunk.GetResult();
        }
        const std::int32_t n = std::min(stored, m_count) * kEntrySize;
        return n == 0 || chunk.ReadExact(m_entries.data(), n) == n ? kReadDone : chunk.GetResult();
    }

    [[nodiscard]] std::uint8_t* GetData() noexcept { return m_entries.data(); }
    [[nodiscard]] std::uint16_t GetCount() const noexcept { return m_count; }

    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override
    {
        const auto n = static_cast<std::int32_t>(m_entries.size());
        return chunk.WriteU16BE(m_count) && (n == 0 || chunk.WriteExact(m_entries.data(), n) == n);
    }
    [[nodiscard]] std::int64_t GetWriteSize() override { return 2 + static_cast<std::int64_t>(m_entries.size()); }

private:
    std::uint16_t m_count;
    std::vector<std::uint8_t> m_entries;
};

