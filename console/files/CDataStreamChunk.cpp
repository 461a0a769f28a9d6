#include "console/files/CDataStreamChunk.h"

#include <algorithm>
#include <limits>

namespace {

std::uint32_t LoadBE32(const std::uint8_t* b)
{
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

void StoreBE32(std::uint8_t* b, std::uint32_t value)
{
    b[0] = static_cast<std::uint8_t>(value >> 24);
    b[1] = static_cast<std::uint8_t>(value >> 16);
    b[2] = static_cast<std::uint8_t>(value >> 8);
    b[3] = static_cast<std::uint8_t>(value);
}

} // namespace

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

bool CDataStreamChunk::MoveParent(std::int64_t delta)
{
    constexpr std::int64_t kStep = std::numeric_limits<std::int32_t>::max();
    while (delta != 0) {
        const std::int64_t step = std::clamp(delta, -kStep, kStep);
        if (!m_parent->Skip(static_cast<std::int32_t>(step))) {
            return false;
        }
        delta -= step;
    }
    return true;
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
        const std::uint32_t tag = LoadBE32(header);
        const std::uint32_t size = LoadBE32(header + 4);
        // Checked before anything trusts it: a size beyond what the parent
        // still holds can only come from a damaged file.
        const std::int64_t left = m_parent->GetRemaining();
        if (left >= 0 && size > left) {
            return MarkDamaged();
        }
        if (tag == m_tag) {
            m_size = size;
            return true;
        }
        // Forward only; a parent of unknown length refuses a move past its end.
        if (!MoveParent(size)) {
            return MarkDamaged();
        }
    }
    TakeParentResult(kResultShortRead);
    return false;
}

void CDataStreamChunk::Close()
{
    if (m_state == kStateReading) {
        (void)SeekTo(m_size);
    } else if (m_state == kStateWriting) {
        // Back to the size field, patch it, then forward past the payload.
        std::uint8_t size[4] = {};
        StoreBE32(size, m_size);
        if (MoveParent(-(std::int64_t{m_position} + 4))) {
            if (m_parent->WriteExact(size, 4) == 4) {
                (void)MoveParent(m_size);
            }
        }
    }
    m_size = 0;
    m_position = 0;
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
    const std::uint32_t room = m_size - m_position;
    const auto asked = static_cast<std::int32_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(n), room));
    const std::int32_t got = asked > 0 ? std::max(m_parent->Read(buffer, asked), 0) : 0;
    if (got < asked) {
        TakeParentResult(kResultShortRead);
    } else if (asked < n) {
        (void)SetResult(kResultShortRead);
    }
    m_position += static_cast<std::uint32_t>(got);
    return got;
}

bool CDataStreamChunk::SeekTo(std::uint32_t position)
{
    if (m_state == kStateClosed || position > m_size) {
        (void)SetResult(kResultShortRead);
        return false;
    }
    if (!MoveParent(std::int64_t{position} - m_position)) {
        TakeParentResult(kResultShortRead);
        return false;
    }
    m_position = position;
    return true;
}

bool CDataStreamChunk::Skip(std::int32_t delta)
{
    const std::int64_t target = std::int64_t{m_position} + delta;
    if (m_state == kStateClosed || target < 0 || target > m_size) {
        (void)SetResult(kResultShortRead);
        return false;
    }
    return SeekTo(static_cast<std::uint32_t>(target));
}

void CDataStreamChunk::SeekToMark()
{
    (void)SeekTo(m_mark);
}

void CDataStreamChunk::SetMark()
{
    m_mark = m_position;
}

std::int64_t CDataStreamChunk::GetRemaining()
{
    return m_state == kStateClosed ? -1 : std::int64_t{m_size} - m_position;
}

bool CDataStreamChunk::BeginWrite()
{
    if (m_state != kStateClosed) {
        (void)SetResult(kResultShortWrite);
        return false;
    }
    std::uint8_t header[kHeaderSize] = {};
    StoreBE32(header, m_tag);
    StoreBE32(header + 4, m_size);
    if (!m_parent->WriteAll(header, kHeaderSize)) {
        TakeParentResult(kResultShortWrite);
        return false;
    }
    m_state = kStateWriting;
    m_size = 0;
    m_position = 0;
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
    m_position += static_cast<std::uint32_t>(put);
    m_size = std::max(m_size, m_position);
    return put;
}
