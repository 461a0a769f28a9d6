#pragma once

// The chunk of one project-file section: its payload begins with two
// version bytes, counted in the chunk's size. This program writes them as
// given at construction (always 0, 0); reading keeps what the file holds.

#include "console/files/CDataStreamChunk.h"

#include <cstdint>

class CXNPJDataStreamChunk : public CDataStreamChunk {
public:
    static constexpr std::uint32_t kVersionSize = 2;

    CXNPJDataStreamChunk(CDataStreamRW& parent, const char* tag, std::uint8_t version1 = 0,
                         std::uint8_t version2 = 0) noexcept;
    ~CXNPJDataStreamChunk() override = default;

    // Finds the chunk, then reads the version bytes. A chunk too small to
    // hold them is found but answers false: the section counts as absent.
    [[nodiscard]] bool OpenRead() override;
    [[nodiscard]] bool BeginWrite() override;
    // As BeginWrite, announcing a payload of the given size behind the version bytes.
    [[nodiscard]] bool BeginWriteOf(std::uint32_t payload);

    [[nodiscard]] std::uint8_t GetVersion1() const noexcept { return m_version[0]; }
    [[nodiscard]] std::uint8_t GetVersion2() const noexcept { return m_version[1]; }
    // The payload behind the version bytes.
    [[nodiscard]] std::uint32_t GetPayloadSize()
    {
        const std::uint32_t size = GetSize();
        return size > kVersionSize ? size - kVersionSize : 0;
    }

private:
    std::uint8_t m_version[kVersionSize];
};
