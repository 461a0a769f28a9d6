/*
 * Parses the RIFF/WAVE header of a stream through a 512-byte window. ReadHeader loads the first
 * window, checks the RIFF and WAVE tags, then FindFormat and FindData walk the chunks from byte
 * 12. Ensure keeps the bytes at m_position valid, either by sliding a partial tail to the window's
 * start or by seeking straight to a later file offset; window byte 0 stands at file offset
 * m_consumed - m_fill. Every failed check goes through Fail, so the result cannot read as success
 * afterwards.
 */
#include "console/disk/CFileReadWav.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::int64_t kHeaderSize = 8;
constexpr std::int64_t kFormatSize = 16;

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

// A source that reports 0 still yields kResultNotWav, so a failed parse never records success.
bool CFileReadWav::Fail(std::int32_t code)
{
    (void)SetResult(code != 0 ? code : kResultNotWav);
    return false;
}

std::int32_t CFileReadWav::ReadHeader()
{
    CDataStreamRW& source = GetStream();
    m_format = {};
    m_size = source.GetSize();
    if (m_size <= 11) {
        // Too short for RIFF and WAVE: never a success, whatever the source says.
        (void)Fail(source.GetResult());
        return GetResult();
    }
    m_fill = std::min<std::int64_t>(m_size, kWindowSize);
    if (!source.ReadAll(m_window.data(), static_cast<std::int32_t>(m_fill))) {
        (void)Fail(source.GetResult());
        return GetResult();
    }
    m_consumed = m_fill;
    if (std::memcmp(m_window.data(), "RIFF", 4) != 0 || std::memcmp(m_window.data() + 8, "WAVE", 4) != 0) {
        (void)Fail(kResultNotWav);
        return GetResult();
    }
    m_position = 12;
    (void)FindFormat();
    if (IsSuccess()) {
        (void)FindData();
    }
    return GetResult();
}

bool CFileReadWav::Ensure(std::int64_t n)
{
    if (m_position + n <= m_fill) {
        return true;
    }
    CDataStreamRW& source = GetStream();
    std::int64_t kept = 0;
    if (m_position < m_fill) {
        // Part of what is wanted is in the window: keep it and read on.
        kept = m_fill - m_position;
        std::memmove(m_window.data(), m_window.data() + m_position, static_cast<std::size_t>(kept));
    } else {
        // The position lies beyond the window: go there directly.
        const std::int64_t target = m_consumed + (m_position - m_fill);
        if (target >= m_size || !source.SeekTo(static_cast<std::uint32_t>(target))) {
            return Fail(kResultNotWav);
        }
        m_consumed = target;
    }
    const std::int64_t more = std::min<std::int64_t>(m_size - m_consumed, kWindowSize - kept);
    // Fails when the file ends before n bytes can be held, e.g. 3 bytes kept and only 4 left in
    // the file for an 8-byte header.
    if (kept + more < n) {
        return Fail(kResultNotWav);
    }
    if (!source.ReadAll(m_window.data() + kept, static_cast<std::int32_t>(more))) {
        return Fail(source.GetResult());
    }
    m_consumed += more;
    m_fill = kept + more;
    m_position = 0;
    return true;
}

bool CFileReadWav::FindChunk(const char* tag)
{
    // The loop ends when Ensure fails, which has already recorded the failure; a chunk whose size
    // runs past the file makes the next Ensure fail.
    while (Ensure(kHeaderSize)) {
        const std::uint8_t* header = m_window.data() + m_position;
        const std::uint32_t size = Le32(header + 4);
        m_chunkSize = size;
        m_position += kHeaderSize;
        if (std::memcmp(header, tag, 4) == 0) {
            return true;
        }
        m_position += size;
    }
    return false;
}

bool CFileReadWav::FindFormat()
{
    // Answers true even when no fmt chunk exists; the failure lies in the result, which ReadHeader
    // checks before looking for data.
    if (!FindChunk("fmt ")) {
        return true;
    }
    const std::uint32_t size = m_chunkSize;
    // The first 16 bytes of the payload, whatever the chunk's size.
    if (!Ensure(kFormatSize)) {
        return true;
    }
    const std::uint8_t* p = m_window.data() + m_position;
    m_format.tag = Le16(p);
    m_format.channels = Le16(p + 2);
    m_format.sampleRate = Le32(p + 4);
    m_format.byteRate = Le32(p + 8);
    m_format.blockAlign = Le16(p + 12);
    m_format.bitsPerSample = Le16(p + 14);
    // Skips by the declared size rather than 16, so an extended format record is passed over
    // whole.
    m_position += size;
    return true;
}

bool CFileReadWav::FindData()
{
    if (!FindChunk("data")) {
        return false;
    }
    m_dataSize = m_chunkSize;
    // The payload's file offset is the window's file start (m_consumed - m_fill) plus m_position.
    m_dataOffset = static_cast<std::uint32_t>(m_consumed - m_fill + m_position);
    return true;
}
