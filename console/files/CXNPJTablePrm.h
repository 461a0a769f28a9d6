#pragma once

// A byte table section: a 16-bit length in little-endian order (the one
// length word of the project file that is not big-endian), then the bytes.
// Reading takes at most the own length; a shorter table keeps the defaults
// of its tail, the rest of a longer one is passed over when the chunk closes.

#include "console/files/CXNPJPrm.h"

#include <algorithm>
#include <cstdint>
#include <memory>

template <typename T>
class CXNPJTablePrm : public CXNPJPrm {
    static_assert(sizeof(T) == 1, "a byte table holds bytes");

public:
    CXNPJTablePrm(CXNPJPrm* parent, std::uint16_t length, const char* tag)
        : CXNPJPrm(parent, tag), m_length(length), m_data(length > 0 ? std::make_unique<T[]>(length) : nullptr)
    {
    }
    ~CXNPJTablePrm() override = default;

    void SetDefaults() override { std::fill_n(m_data.get(), m_length, T{}); }

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override
    {
        std::uint16_t stored = 0;
        if (!chunk.ReadU16LE(stored)) {
            return chunk.GetResult();
        }
        const std::int32_t n = std::min(stored, m_length);
        if (n > 0 && chunk.ReadExact(m_data.get(), n) != n) {
            return chunk.GetResult();
        }
        return kReadDone;
    }

    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override
    {
        return chunk.WriteU16LE(m_length) && (m_length == 0 || chunk.WriteExact(m_data.get(), m_length) == m_length);
    }
    [[nodiscard]] std::int64_t GetWriteSize() override { return 2 + std::int64_t{m_length}; }

    [[nodiscard]] T* GetData() noexcept { return m_data.get(); }
    [[nodiscard]] std::uint16_t GetLength() const noexcept { return m_length; }

private:
    std::uint16_t m_length;
    std::unique_ptr<T[]> m_data;
};
