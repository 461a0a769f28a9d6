#pragma once

// WAV headers built byte by byte for the reader's tests.

#include <cstdint>
#include <string>

namespace test {

inline void PutLe(std::string& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

inline std::string Chunk(const char* tag, std::uint32_t size, const std::string& payload)
{
    std::string bytes(tag, 4);
    PutLe(bytes, size, 4);
    return bytes + payload;
}

struct SWavFormat {
    std::uint16_t tag = 1;
    std::uint16_t channels = 2;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::uint32_t byteRate = 0; // 0: derived from the others
    std::uint32_t dataSize = 8;
};

inline std::string FormatChunk(const SWavFormat& format)
{
    std::string fmt;
    const std::uint32_t align = format.channels * (format.bits / 8u);
    PutLe(fmt, format.tag, 2);
    PutLe(fmt, format.channels, 2);
    PutLe(fmt, format.rate, 4);
    PutLe(fmt, format.byteRate != 0 ? format.byteRate : format.rate * align, 4);
    PutLe(fmt, align, 2);
    PutLe(fmt, format.bits, 2);
    return Chunk("fmt ", 16, fmt);
}

// RIFF, WAVE, the chunks; the data chunk's payload is not written, only its size.
inline std::string Riff(const std::string& chunks)
{
    std::string bytes = "RIFF";
    PutLe(bytes, static_cast<std::uint32_t>(chunks.size() + 4), 4);
    return bytes + "WAVE" + chunks;
}

inline std::string Wav(const SWavFormat& format = {})
{
    return Riff(FormatChunk(format) + Chunk("data", format.dataSize, std::string(8, '\0')));
}

} // namespace test
