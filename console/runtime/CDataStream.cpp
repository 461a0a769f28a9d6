/*
 * Reads and writes fixed-size integers as bytes over virtual Read, Write, SeekTo and Skip,
 * recording a short read or write as a result code. A window of a length and a position keeps a
 * sub-stream's reads and moves inside its range while the parent moves with it. Memory tables, a
 * zero stream and a null stream give sources for compiled-in data and for components that need a
 * stream but have nothing to read. StreamAtEnd tests for the zero word that ends a run of objects.
 */
#include "console/runtime/CDataStream.h"

#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint8_t kEmptyScript[4] = {0, 0, 0, 0};

std::uint32_t LoadLE32(const std::uint8_t* b)
{
    // Byte 0 is the lowest: {0x78, 0x56, 0x34, 0x12} loads as 0x12345678.
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
           (std::uint32_t{b[3]} << 24);
}

} // namespace

// ---- CDataStream ----------------------------------------------------------

bool CDataStream::ReadAll(void* buffer, std::int32_t n)
{
    return Read(buffer, n) == n;
}

std::int32_t CDataStream::ReadExact(void* buffer, std::int32_t n)
{
    // The result code is set only by the exact forms; a plain Read leaves it alone.
    const std::int32_t got = Read(buffer, n);
    if (got == n) {
        return n;
    }
    (void)SetResult(kResultShortRead);
    return 0;
}

std::int32_t CDataStream::ReadByte()
{
    std::uint8_t byte = 0;
    // Goes through Read, not ReadExact, so a missing byte records nothing.
    if (Read(&byte, 1) != 1) {
        return -1;
    }
    return byte;
}

bool CDataStream::ReadU8(std::uint8_t& value)
{
    value = 0;
    if (ReadExact(&value, 1) != 1) {
        value = 0;
        return false;
    }
    return true;
}

bool CDataStream::ReadU16LE(std::uint16_t& value)
{
    std::uint8_t b[2] = {};
    value = 0;
    if (ReadExact(b, 2) != 2) {
        return false;
    }
    // Low byte first: {0x34, 0x12} gives 0x1234.
    value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
}

bool CDataStream::ReadU32LE(std::uint32_t& value)
{
    std::uint8_t b[4] = {};
    value = 0;
    if (ReadExact(b, 4) != 4) {
        return false;
    }
    value = LoadLE32(b);
    return true;
}

bool CDataStream::ReadS32LE(std::int32_t& value)
{
    std::uint32_t u = 0;
    const bool ok = ReadU32LE(u);
    // On failure u is 0, so the value is 0 as well.
    value = static_cast<std::int32_t>(u);
    return ok;
}

bool CDataStream::ReadU16BE(std::uint16_t& value)
{
    std::uint8_t b[2] = {};
    value = 0;
    if (ReadExact(b, 2) != 2) {
        return false;
    }
    value = big_endian::Load16(b);
    return true;
}

bool CDataStream::ReadU32BE(std::uint32_t& value)
{
    std::uint8_t b[4] = {};
    value = 0;
    if (ReadExact(b, 4) != 4) {
        return false;
    }
    value = big_endian::Load32(b);
    return true;
}

bool CDataStream::ReadS32BE(std::int32_t& value)
{
    std::uint32_t u = 0;
    const bool ok = ReadU32BE(u);
    value = static_cast<std::int32_t>(u);
    return ok;
}

// ---- CDataStreamRW --------------------------------------------------------

bool CDataStreamRW::WriteAll(const void* buffer, std::int32_t n)
{
    return Write(buffer, n) == n;
}

std::int32_t CDataStreamRW::WriteExact(const void* buffer, std::int32_t n)
{
    // A short write records kResultShortWrite and answers 0 even when some bytes went out.
    const std::int32_t put = Write(buffer, n);
    if (put == n) {
        return n;
    }
    (void)SetResult(kResultShortWrite);
    return 0;
}

bool CDataStreamRW::WriteU8(std::uint8_t value)
{
    return WriteExact(&value, 1) == 1;
}

bool CDataStreamRW::WriteU16LE(std::uint16_t value)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    return WriteExact(b, 2) == 2;
}

bool CDataStreamRW::WriteU32LE(std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return WriteExact(b, 4) == 4;
}

bool CDataStreamRW::WriteU16BE(std::uint16_t value)
{
    std::uint8_t b[2] = {};
    big_endian::Store16(b, value);
    return WriteExact(b, 2) == 2;
}

bool CDataStreamRW::WriteU32BE(std::uint32_t value)
{
    std::uint8_t b[4] = {};
    big_endian::Store32(b, value);
    return WriteExact(b, 4) == 4;
}

// ---- CDataStreamSub -------------------------------------------------------

std::int32_t CDataStreamSub::Read(void* buffer, std::int32_t n)
{
    if (n <= 0) {
        // Asks the inner stream for zero bytes, so a zero-length read answers whatever the inner
        // stream answers for that.
        return m_inner->Read(buffer, 0);
    }
    return m_window.Read(*m_inner, buffer, n).got;
}

bool CDataStreamSub::SeekTo(std::uint32_t position)
{
    return m_window.MoveTo(*m_inner, position) == SStreamWindow::EMove::kDone;
}

bool CDataStreamSub::Skip(std::int32_t delta)
{
    // Widened to 64 bits so that a negative delta larger than the position reaches MoveTo as a
    // negative target and is refused as outside.
    return m_window.MoveTo(*m_inner, std::int64_t{m_window.position} + delta) == SStreamWindow::EMove::kDone;
}

// ---- SStreamWindow --------------------------------------------------------

SStreamWindow::SRead SStreamWindow::Read(CDataStream& parent, void* buffer, std::int32_t n)
{
    // Example: length 10, position 7 and n 8 give room 3 and asked 3.
    const std::uint32_t room = length > position ? length - position : 0;
    const auto asked =
        n > 0 ? static_cast<std::int32_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(n), room)) : 0;
    // A negative answer from the parent counts as nothing delivered, so the position never moves
    // back.
    const std::int32_t got = asked > 0 ? std::max(parent.Read(buffer, asked), 0) : 0;
    position += static_cast<std::uint32_t>(got);
    return {asked, got};
}

SStreamWindow::EMove SStreamWindow::MoveTo(CDataStream& parent, std::int64_t target)
{
    if (target < 0 || target > length) {
        return EMove::kOutside;
    }
    // The parent is moved by the distance relative to the window position; the position changes
    // only when every step succeeds.
    if (!MoveBy(parent, target - position)) {
        return EMove::kRefused;
    }
    position = static_cast<std::uint32_t>(target);
    return EMove::kDone;
}

bool SStreamWindow::MoveBy(CDataStream& stream, std::int64_t delta)
{
    constexpr std::int64_t kStep = std::numeric_limits<std::int32_t>::max();
    while (delta != 0) {
        // A move of 5,000,000,000 goes as 2,147,483,647 twice and then 705,032,706.
        const std::int64_t step = std::clamp(delta, -kStep, kStep);
        if (!stream.Skip(static_cast<std::int32_t>(step))) {
            return false;
        }
        delta -= step;
    }
    return true;
}

// ---- CDataStreamTable -----------------------------------------------------

CDataStreamTable::CDataStreamTable(const void* start, std::uint32_t size) noexcept
    : m_start(static_cast<const std::uint8_t*>(start)), m_current(m_start), m_size(size)
{
}

bool CDataStreamTable::OpenRead()
{
    (void)SeekTo(0);
    return true;
}

std::uint32_t CDataStreamTable::GetPosition() const noexcept
{
    return static_cast<std::uint32_t>(m_current - m_start);
}

std::int32_t CDataStreamTable::Read(void* buffer, std::int32_t n)
{
    if (m_start == nullptr || n <= 0) {
        return 0;
    }
    std::uint32_t count = static_cast<std::uint32_t>(n);
    const std::uint32_t position = GetPosition();
    // Bounded tables clip the read at the size: with size 10, position 8 and n 4, count becomes 2.
    if (m_size != 0 && m_size <= std::uint64_t{position} + count) {
        count = m_size > position ? m_size - position : 0;
    }
    if (count > 0) {
        std::memcpy(buffer, m_current, count);
        m_current += count;
    }
    return static_cast<std::int32_t>(count);
}

std::int64_t CDataStreamTable::GetRemaining()
{
    // An unbounded table does not know its end.
    return m_size == 0 ? -1 : std::int64_t{m_size} - GetPosition();
}

bool CDataStreamTable::SeekTo(std::uint32_t position)
{
    if (m_size != 0 && position > m_size) {
        return false;
    }
    m_current = m_start + position;
    return true;
}

bool CDataStreamTable::Skip(std::int32_t delta)
{
    // A step before the start is refused even on an unbounded table.
    const std::int64_t target = std::int64_t{GetPosition()} + delta;
    // The 64-bit sum catches moves past either end of the 32-bit range.
    if (target < 0 || target > std::int64_t{UINT32_MAX}) {
        return false;
    }
    return SeekTo(static_cast<std::uint32_t>(target));
}

// ---- CDataStreamScript, Zero, Null ----------------------------------------

CDataStreamScript::CDataStreamScript(const void* script) noexcept
    : CDataStreamTable(script != nullptr ? script : kEmptyScript, 0)
{
}

// Fills the whole request with zeros, so every read succeeds in full.
std::int32_t CDataStreamZero::Read(void* buffer, std::int32_t n)
{
    if (n <= 0) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(n));
    return n;
}

std::int32_t CDataStreamNull::Read(void* /*buffer*/, std::int32_t /*n*/)
{
    return 0;
}

CDataStreamZero& GetZeroStream()
{
    // Built on the first call and shared by all callers.
    static CDataStreamZero zero;
    return zero;
}

bool StreamAtEnd(CDataStream& stream)
{
    std::uint8_t b[4] = {};
    // A short read counts as the end; it records a short-read result, and the bytes it did get are
    // not given back.
    if (stream.ReadExact(b, 4) != 4) {
        return true;
    }
    if (LoadLE32(b) == 0) {
        return true;
    }
    (void)stream.Skip(-4);
    return false;
}
