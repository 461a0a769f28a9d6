/*
 * Implements the chunk layer and the entry stream beneath it. A CLibDataStream reads a stored
 * entry body in place, or collects written bytes in a buffer that its Close hands to
 * CLibDataInfo::WriteEntry. A CLibDataStreamChunk sits on any CDataStreamRW as its parent, such as
 * an entry stream or another chunk. It keeps a window over one chunk body and moves the parent
 * along with every read, seek and write. Writing a chunk emits its header first and, when the
 * announced length turns out wrong, patches the two length bytes at Close. A chunk must therefore
 * be closed or destroyed before its parent is written further or closed.
 */
#include "console/library/CLibDataStream.h"

#include "console/library/CLibDataInfo.h"
#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstring>

// ---- CLibDataStreamChunk ------------------------------------------------------------

CLibDataStreamChunk::CLibDataStreamChunk(CDataStreamRW& parent, std::uint8_t id, std::uint8_t version) noexcept
    : m_id(id), m_version(version), m_parent(&parent)
{
}

// Closing on destruction means a writing chunk that leaves scope still patches its length and
// leaves the parent at the body end.
CLibDataStreamChunk::~CLibDataStreamChunk() { Close(); }

void CLibDataStreamChunk::TakeParentError(std::int32_t code)
{
    // The parent's own error wins, so the caller sees the first cause; code is used only while the
    // parent still reports kResultOk.
    const std::int32_t parent = m_parent->GetResult();
    SetResult(parent != kResultOk ? parent : code);
}

bool CLibDataStreamChunk::OpenRead()
{
    // A chunk already open for reading or writing is refused with the read error and stays as it
    // was.
    if (m_state != kClosed) {
        SetResult(kResultShortRead);
        return false;
    }
    if (!FindChunk()) {
        return false;
    }
    // Position and mark count from the body start, where FindChunk has left the parent.
    m_state = kReading;
    m_window.position = 0;
    m_mark = 0;
    return true;
}

bool CLibDataStreamChunk::FindChunk()
{
    std::int32_t passed = 0; // bytes of the parent read or skipped since the start
    while (m_parent->IsSuccess()) {
        std::uint8_t header[kHeaderSize];
        const std::int32_t got = m_parent->Read(header, kHeaderSize);
        passed += std::max(got, 0);
        // A partial header means the parent has ended; the read error is set on the parent and the
        // search stops.
        if (got != static_cast<std::int32_t>(kHeaderSize)) {
            m_parent->SetResult(kResultShortRead);
            break;
        }
        const std::uint16_t length = big_endian::Load16(header + 2);
        // A match leaves the parent at the first body byte and takes the stored version in place
        // of the one given at construction.
        if (header[0] == m_id) {
            m_version = header[1];
            m_window.length = length;
            return true;
        }
        // A body that does not fit in the parent ends the search: what
        // follows its header is not a chunk boundary to be trusted.
        if (!m_parent->Skip(length)) {
            m_parent->SetResult(kResultShortRead);
            break;
        }
        // For example, stepping over a chunk with a 10-byte body adds 4 + 10 = 14 to passed.
        passed += length;
    }
    // On failure the chunk takes the parent's error, then the parent is moved back by every byte
    // passed, aiming at where the search began.
    TakeParentError(kResultShortRead);
    (void)m_parent->Skip(-passed);
    return false;
}

std::int32_t CLibDataStreamChunk::Read(void* buffer, std::int32_t n)
{
    if (m_state != kReading || n < 0) {
        SetResult(kResultShortRead);
        return 0;
    }
    const SStreamWindow::SRead read = m_window.Read(*m_parent, buffer, n);
    // Fewer bytes than asked come from the parent and take its error; a smaller ask than n means
    // the request reached past the body, which sets the read error even though the bytes got are
    // returned.
    if (read.got < read.asked) {
        TakeParentError(kResultShortRead);
    } else if (read.asked < n) {
        SetResult(kResultShortRead);
    }
    return read.got;
}

bool CLibDataStreamChunk::SeekTo(std::uint32_t position) { return MoveTo(position); }

// The sum is formed in 64 bits, so a negative delta or a large position cannot wrap before MoveTo
// checks it against the body.
bool CLibDataStreamChunk::Skip(std::int32_t delta) { return MoveTo(std::int64_t{m_window.position} + delta); }

bool CLibDataStreamChunk::MoveTo(std::int64_t target)
{
    // A closed chunk treats every move as outside the body.
    const SStreamWindow::EMove move =
        m_state == kClosed ? SStreamWindow::EMove::kOutside : m_window.MoveTo(*m_parent, target);
    if (move == SStreamWindow::EMove::kOutside) {
        SetResult(kResultShortRead);
    } else if (move == SStreamWindow::EMove::kRefused) {
        TakeParentError(kResultShortRead);
    }
    return move == SStreamWindow::EMove::kDone;
}

void CLibDataStreamChunk::SetMark() { m_mark = m_window.position; }

void CLibDataStreamChunk::SeekToMark() { (void)SeekTo(m_mark); }

bool CLibDataStreamChunk::BeginWrite()
{
    if (!BeginWriteOf(0)) {
        return false;
    }
    m_announced = -1; // the length is patched when the chunk closes
    return true;
}

bool CLibDataStreamChunk::BeginWriteOf(std::uint32_t length)
{
    if (m_state != kClosed) {
        SetResult(kResultShortWrite);
        return false;
    }
    // A length the body cannot reach is patched as any other.
    const std::uint32_t announced = length <= kMaxBodySize ? length : 0;
    // The length goes high byte first; for example BeginWriteOf(300) writes id, version, 0x01,
    // 0x2C.
    const std::uint8_t header[kHeaderSize] = {m_id, m_version, static_cast<std::uint8_t>(announced >> 8),
                                              static_cast<std::uint8_t>(announced)};
    if (m_parent->Write(header, kHeaderSize) != static_cast<std::int32_t>(kHeaderSize)) {
        TakeParentError(kResultShortWrite);
        return false;
    }
    m_announced = static_cast<std::int32_t>(announced);
    m_state = kWriting;
    m_window.position = 0;
    m_window.length = 0;
    m_mark = 0;
    return true;
}

std::int32_t CLibDataStreamChunk::Write(const void* buffer, std::int32_t n)
{
    // A write that would carry the body past 65,535 bytes is refused whole: at position 65,000 a
    // 600-byte write fails and nothing reaches the parent.
    if (m_state != kWriting || n < 0 || m_window.position + static_cast<std::uint32_t>(n) > kMaxBodySize) {
        SetResult(kResultShortWrite);
        return 0;
    }
    // A negative return from the parent counts as zero, so the position advances only by bytes
    // actually written.
    const std::int32_t got = std::max(m_parent->Write(buffer, n), 0);
    if (got < n) {
        TakeParentError(kResultShortWrite);
    }
    m_window.position += static_cast<std::uint32_t>(got);
    // Length is the furthest position reached, since a seek back followed by a write can leave the
    // position below it.
    m_window.length = std::max(m_window.length, m_window.position);
    return got;
}

void CLibDataStreamChunk::Close()
{
    // Moving to the body end lets the parent continue at the next chunk header.
    if (m_state == kReading) {
        (void)SeekTo(m_window.length);
    } else if (m_state == kWriting && (m_announced < 0 || m_window.length != static_cast<std::uint32_t>(m_announced) ||
                                       m_window.position != m_window.length)) {
        // The length bytes sit just before the body, so stepping back position + 2 reaches them.
        // With a 10-byte body at position 10, the patch skips back 12, writes 2 bytes, then skips
        // forward 10 to the body end.
        std::uint8_t length[2] = {};
        big_endian::Store16(length, static_cast<std::uint16_t>(m_window.length));
        if (!m_parent->Skip(-static_cast<std::int32_t>(m_window.position + 2)) || m_parent->Write(length, 2) != 2 ||
            !m_parent->Skip(m_window.length)) {
            TakeParentError(kResultShortWrite);
        }
    }
    m_window.length = 0;
    m_window.position = 0;
    m_state = kClosed;
    m_announced = -1;
}

// ---- CLibDataStream ---------------------------------------------------------------------

CLibDataStream::CLibDataStream(CLibDataInfo& info, int entry) noexcept : m_entry(entry), m_info(&info) {}

CLibDataStream::~CLibDataStream() { Close(); }

bool CLibDataStream::OpenRead()
{
    if (m_state == EState::kWriting) {
        return false;
    }
    std::size_t size = 0;
    // m_view points into what GetEntry returned, and each Read copies from it.
    const std::uint8_t* body = m_info->GetEntry(m_entry, &size);
    if (body == nullptr) {
        return false;
    }
    m_view = body;
    m_viewSize = static_cast<std::uint32_t>(size);
    m_position = 0;
    m_mark = 0;
    m_state = EState::kReading;
    return true;
}

std::uint32_t CLibDataStream::GetSize()
{
    if (m_state == EState::kWriting) {
        return m_writer.GetLength();
    }
    return m_state == EState::kReading ? m_viewSize : 0;
}

std::uint32_t CLibDataStream::GetPosition() const noexcept
{
    return m_state == EState::kWriting ? m_writer.GetPosition() : m_position;
}

std::int32_t CLibDataStream::Read(void* buffer, std::int32_t n)
{
    if (m_state != EState::kReading || n <= 0) {
        return 0;
    }
    // Reads are clamped to what remains: with a view of 100 bytes at position 90, asking for 20
    // copies 10, and no error is set.
    const std::uint32_t count = std::min<std::uint32_t>(static_cast<std::uint32_t>(n), m_viewSize - m_position);
    std::memcpy(buffer, m_view + m_position, count);
    m_position += count;
    return static_cast<std::int32_t>(count);
}

bool CLibDataStream::SeekTo(std::uint32_t position)
{
    if (m_state == EState::kWriting) {
        return m_writer.SeekTo(position);
    }
    // Outside writing the limit is the view size; a closed stream has size 0, so only position 0
    // is accepted.
    if (position > GetSize()) {
        return false;
    }
    m_position = position;
    return true;
}

bool CLibDataStream::Skip(std::int32_t delta)
{
    // For example, at position 10 a delta of -20 targets -10 and is refused without moving.
    const std::int64_t target = std::int64_t{GetPosition()} + delta;
    return target >= 0 && target <= GetSize() && SeekTo(static_cast<std::uint32_t>(target));
}

void CLibDataStream::SetMark()
{
    m_mark = GetPosition();
}

void CLibDataStream::SeekToMark() { (void)SeekTo(m_mark); }

bool CLibDataStream::BeginWrite()
{
    if (m_state == EState::kReading) {
        return false;
    }
    // Any earlier buffer is dropped first, so BeginWrite during a write restarts the body from
    // empty.
    m_writer.Close();
    m_mark = 0;
    m_state = EState::kWriting;
    return m_writer.BeginWrite();
}

std::int32_t CLibDataStream::Write(const void* buffer, std::int32_t n)
{
    const std::int32_t written = m_state == EState::kWriting && n >= 0 ? m_writer.Write(buffer, n) : -1;
    // A count that differs from n, including the -1 used when not writing, sets the write error;
    // that branch returns at least zero.
    if (written != n) {
        SetResult(kResultShortWrite);
        return std::max(written, 0);
    }
    return written;
}

void CLibDataStream::Close()
{
    // A stat given through SetStat is passed along; otherwise a null pointer is passed.
    if (m_state == EState::kWriting &&
        !m_info->WriteEntry(m_entry, m_writer.GetData(), m_writer.GetLength(), m_stat ? &*m_stat : nullptr)) {
        SetResult(kResultShortWrite);
    }
    // Discard runs even after a failed store, so the written bytes are lost and the stream ends
    // closed either way.
    Discard();
}

void CLibDataStream::Discard()
{
    m_writer.Close();
    m_position = 0;
    m_mark = 0;
    m_view = nullptr;
    m_viewSize = 0;
    m_state = EState::kClosed;
}
