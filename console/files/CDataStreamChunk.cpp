#include "console/files/CDataStreamChunk.h"

#include "console/runtime/BigEndian.h"

#include <algorithm>

CDataStreamChunk::CDataStreamChunk(CDataStreamRW& parent, const char* tag) noexcept
    : m_tag(PackTag(tag)), m_parent(&parent)
{
}

CDataStreamChunk::~CDataStreamChunk()
{
    Close();
}

bool CDataStreamChunk::SetResult(std::int32_t code)
{
    if (IsDamaged()) {
        return false;
    }
    if (code == kResultDamaged) {
        (void)m_parent->SetResult(kResultDamaged);
    }
    return CDataStreamRW::SetResult(code);
}

bool CDataStreamChunk::MarkDamaged()
{
    (void)SetResult(kResultDamaged);
    return false;
}

void CDataStreamChunk::TakeParentResult(std::int32_t fallback)
{
    const std::int32_t code = m_parent->GetResult();
    (void)SetResult(code != kResultOk ? code : fallback);
}

bool CDataStreamChunk::OpenRead()
{
    if (m_state != kStateClosed) {
        (void)SetResult(kResultShortRead);
        return false;
    }
    if (!FindChunk()) {
        return false;
    }
    m_state = kStateReading;
    return true;
}

bool CDataStreamChunk::FindChunk()
{
    while (m_parent->IsSuccess()) {
        std::uint8_t header[kHeaderSize] = {};
        if (m_parent->ReadExact(header, kHeaderSize) != kHeaderSize) {
            break;
        }
        const std::uint32_t tag = big_endian::Load32(header);
        const std::uint32_t size = big_endian::Load32(header + 4);
        // Checked before anything trusts it: a size beyond what the parent
        // still holds can only come from a damaged file.
        const std::int64_t left = m_parent->GetRemaining();
        if (left >= 0 && size > left) {
            return MarkDamaged();
        }
        if (tag == m_tag) {
            m_window.length = size;
            return true;
        }
        // Forward only; a parent of unknown length refuses a move past its end.
        if (!SStreamWindow::MoveBy(*m_parent, size)) {
            return MarkDamaged();
        }
    }
    TakeParentResult(kResultShortRead);
    return false;
}

void CDataStreamChunk::Close()
{
    if (m_state == kStateReading) {
        (void)SeekTo(m_window.length);
    } else if (m_state == kStateWriting) {
        // Back to the size field, patch it, then forward past the payload.
        std::uint8_t size[4] = {};
        big_endian::Store32(size, m_window.length);
        if (SStreamWindow::MoveBy(*m_parent, -(std::int64_t{m_window.position} + 4))) {
            if (m_parent->WriteExact(size, 4) == 4) {
                (void)SStreamWindow::MoveBy(*m_parent, m_window.length);
            }
        }
    }
    m_window.length = 0;
    m_window.position = 0;
    m_state = kStateClosed;
}

std::int32_t CDataStreamChunk::Read(void* buffer, std::int32_t n)
{
    if (m_state == kStateClosed) {
        (void)SetResult(kResultShortRead);
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    const SStreamWindow::SRead read = m_window.Read(*m_parent, buffer, n);
    if (read.got < read.asked) {
        TakeParentResult(kResultShortRead);
    } else if (read.asked < n) {
        (void)SetResult(kResultShortRead);
    }
    return read.got;
}

bool CDataStreamChunk::SeekTo(std::uint32_t position)
{
    return MoveTo(position);
}

bool CDataStreamChunk::Skip(std::int32_t delta)
{
    return MoveTo(std::int64_t{m_window.position} + delta);
}

bool CDataStreamChunk::MoveTo(std::int64_t target)
{
    const SStreamWindow::EMove move =
        m_state == kStateClosed ? SStreamWindow::EMove::kOutside : m_window.MoveTo(*m_parent, target);
    if (move == SStreamWindow::EMove::kOutside) {
        (void)SetResult(kResultShortRead);
    } else if (move == SStreamWindow::EMove::kRefused) {
        TakeParentResult(kResultShortRead);
    }
    return move == SStreamWindow::EMove::kDone;
}

void CDataStreamChunk::SeekToMark()
{
    (void)SeekTo(m_mark);
}

void CDataStreamChunk::SetMark()
{
    m_mark = m_window.position;
}

std::int64_t CDataStreamChunk::GetRemaining()
{
    return m_state == kStateClosed ? -1 : std::int64_t{m_window.length} - m_window.position;
}

bool CDataStreamChunk::BeginWrite()
{
    if (m_state != kStateClosed) {
        (void)SetResult(kResultShortWrite);
        return false;
    }
    std::uint8_t header[kHeaderSize] = {};
    big_endian::Store32(header, m_tag);
    big_endian::Store32(header + 4, m_window.length);
    if (!m_parent->WriteAll(header, kHeaderSize)) {
        TakeParentResult(kResultShortWrite);
        return false;
    }
    m_state = kStateWriting;
    m_window.length = 0;
    m_window.position = 0;
    return true;
}

std::int32_t CDataStreamChunk::Write(const void* buffer, std::int32_t n)
{
    if (m_state != kStateWriting) {
        (void)SetResult(kResultShortWrite);
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    const std::int32_t put = std::max(m_parent->Write(buffer, n), 0);
    if (put < n) {
        TakeParentResult(kResultShortWrite);
    }
    m_window.position += static_cast<std::uint32_t>(put);
    m_window.length = std::max(m_window.length, m_window.position);
    return put;
}
