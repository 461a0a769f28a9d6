#pragma once

// The header of a WAV file (RIFF, little-endian): its format record and
// where its sample data lie. Files come from outside: every size is checked
// against the file, and chunk positions are 64-bit so that no size can move
// the parse backwards.

#include "console/files/CDataReadWrite.h"

#include <array>
#include <cstdint>

struct SWavFormat {
    std::uint16_t tag = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
};

class CFileReadWav : public CDataReadWrite {
public:
    static constexpr std::int32_t kWindowSize = 512;
    static constexpr std::int32_t kResultNotWav = -1;

    explicit CFileReadWav(CDataStreamRW& stream) noexcept : CDataReadWrite(stream) {}

    // 0 when both the format and the data chunk after it were found.
    [[nodiscard]] std::int32_t Execute() override { return ReadHeader(); }
    [[nodiscard]] std::int32_t ReadHeader();

    [[nodiscard]] const SWavFormat& GetFormat() const noexcept { return m_format; }
    [[nodiscard]] std::uint32_t GetDataSize() const noexcept { return m_dataSize; }
    [[nodiscard]] std::uint32_t GetDataOffset() const noexcept { return m_dataOffset; }

private:
    bool FindFormat();
    bool FindData();
    // Leaves the position at the payload of the next chunk with the tag.
    bool FindChunk(const char* tag);
    // Makes n bytes from the position valid in the window, reading on.
    bool Ensure(std::int64_t n);
    bool Fail(std::int32_t code);

    SWavFormat m_format;
    std::array<std::uint8_t, kWindowSize> m_window{};
    std::int64_t m_position = 0;
    std::int64_t m_fill = 0;
    std::int64_t m_consumed = 0;
    std::int64_t m_size = 0;
    std::uint32_t m_chunkSize = 0;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_dataOffset = 0;
};
