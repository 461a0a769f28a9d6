/*
 * Reads and writes one tagged chunk (a 4-byte big-endian tag, a 4-byte size, then the payload)
 * inside a parent stream; m_window holds the position and length within the payload. Chunks nest:
 * Attach links a chunk to a parent chunk in the same state, data goes straight to m_target, the
 * stream beneath the nest, and Settle later tells the parent how far that stream moved. Over a
 * memory stream, direct paths lend, reserve and patch bytes in place. Use starts with OpenRead or
 * BeginWrite and ends with Close, which the destructor also runs.
 */
#include "console/files/CDataStreamChunk.h"

#include "console/runtime/BigEndian.h"

#include <algorithm>
#include <cstdint>

CDataStreamChunk::CDataStreamChunk(CDataStreamRW& parent, const char* tag) noexcept
    : m_tag(PackTag(tag)), m_parent(&parent), m_target(&parent)
{
}

CDataStreamChunk::~CDataStreamChunk()
{
    // Closing here gives a chunk still being written its size even when its user returns early.
    Close();
}

bool CDataStreamChunk::SetResult(std::int32_t code)
{
    if (IsDamaged()) {
        return false;
    }
    // Damage is recorded on the parent too, and once recorded it is not replaced by later codes.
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
    // Only a closed chunk may open; a second OpenRead without a Close fails.
    if (m_state != kStateClosed) {
        (void)SetResult(kResultShortRead);
        return false;
    }
    if (!FindChunk()) {
        return false;
    }
    m_state = kStateReading;
    // Attach runs after m_state is set, because it links to the parent only when the parent's
    // state matches.
    Attach();
    return true;
}

namespace {
// The mark every file chunk answers as its nest kind.
constexpr char kChunkNest = 'C';
} // namespace

const void* CDataStreamChunk::GetNestKind() const noexcept
{
    // The address of kChunkNest marks chunk streams; AsChunk compares GetNestKind against it
    // before the downcast.
    return &kChunkNest;
}

void CDataStreamChunk::Attach()
{
    CDataStreamChunk* outer = AsChunk(*m_parent);
    // Only a reading chunk inside a reading chunk, or a writing one inside a writing one, nests;
    // otherwise the parent is treated as a plain stream.
    m_outer = outer != nullptr && outer->m_state == m_state ? outer : nullptr;
    m_target = m_outer != nullptr ? m_outer->m_target : m_parent;
    if (m_outer != nullptr) {
        m_memory = m_outer->m_memory;
    } else {
        m_memory = m_target->GetNestKind() == CDataStreamMemory::MemoryKind() ? static_cast<CDataStreamMemory*>(m_target)
                                                                               : nullptr;
    }
}

void CDataStreamChunk::Settle(std::int64_t moved)
{
    if (m_outer == nullptr || m_outer->m_state != m_state) {
        return;
    }
    SStreamWindow& outer = m_outer->m_window;
    const std::int64_t start = outer.position;
    // Example: the parent stands at 8 after the child's header and the child wrote 20 bytes; its
    // position becomes 28 and, when writing, its length at least 28.
    outer.position = static_cast<std::uint32_t>(start + moved);
    if (m_state == kStateWriting) {
        outer.length = static_cast<std::uint32_t>(std::max<std::int64_t>(outer.length, start + m_window.length));
    }
}

void CDataStreamChunk::TakeTargetResult(std::int32_t fallback)
{
    if (m_outer != nullptr) {
        // Walks out through every enclosing chunk so that each one records the failure of the
        // shared stream.
        m_outer->TakeTargetResult(fallback);
    }
    TakeParentResult(fallback);
}

bool CDataStreamChunk::FindChunk()
{
    // A parent that is a chunk read over memory is asked directly: its headers
    // are taken and passed there without a call through the stream per step.
    CDataStreamChunk* outer = AsChunk(*m_parent);
    CDataStreamChunk* direct = outer != nullptr && outer->m_state == kStateReading && outer->m_memory != nullptr
        ? outer
        : nullptr;
    while (m_parent->IsSuccess()) {
        std::uint8_t header[kHeaderSize] = {};
        const bool taken = direct != nullptr && direct->TakeDirect(header, kHeaderSize);
        if (!taken && m_parent->ReadExact(header, kHeaderSize) != kHeaderSize) {
            break;
        }
        const std::uint32_t tag = big_endian::Load32(header);
        const std::uint32_t size = big_endian::Load32(header + 4);
        // Checked before anything trusts it: a size beyond what the parent
        // still holds can only come from a damaged file.
        const std::int64_t left = direct != nullptr ? direct->CDataStreamChunk::GetRemaining() : m_parent->GetRemaining();
        // A remaining count of -1 sets no limit here.
        if (left >= 0 && size > left) {
            return MarkDamaged();
        }
        if (tag == m_tag) {
            // The position stays 0, since OpenRead only runs on a closed chunk and Close resets
            // it.
            m_window.length = size;
            return true;
        }
        // Forward only; a parent of unknown length refuses a move past its end.
        const bool passed = direct != nullptr ? direct->MoveTo(std::int64_t{direct->m_window.position} + size)
                                              : SStreamWindow::MoveBy(*m_parent, size);
        if (!passed) {
            return MarkDamaged();
        }
    }
    // The loop ends when the parent fails or a header cannot be read whole; the parent's code wins
    // over kResultShortRead.
    TakeParentResult(kResultShortRead);
    return false;
}

CDataStreamChunk* CDataStreamChunk::AsChunk(CDataStreamRW& stream) noexcept
{
    return stream.GetNestKind() == &kChunkNest ? static_cast<CDataStreamChunk*>(&stream) : nullptr;
}

const std::uint8_t* CDataStreamChunk::TakeChild(std::uint32_t tag, std::uint32_t& size) noexcept
{
    if (m_state != kStateReading || m_memory == nullptr || !IsSuccess()) {
        return nullptr;
    }
    const std::uint32_t start = m_window.position;
    // Compared in 64 bits so that a position near the 32-bit limit cannot wrap past the length.
    while (m_window.length >= m_window.position + std::uint64_t{kHeaderSize}) {
        const std::uint8_t* header = m_memory->Lend(kHeaderSize);
        if (header == nullptr) {
            break;
        }
        // The window position advances with each lent span, keeping it in step with the memory
        // cursor that MoveTo moves by differences.
        m_window.position += kHeaderSize;
        const std::uint32_t found = big_endian::Load32(header + 4);
        // A size past what is left is damage, which the child's own search
        // marks; so is one the memory does not hold.
        const std::uint8_t* payload =
            found <= m_window.length - m_window.position ? m_memory->Lend(found) : nullptr;
        if (payload == nullptr) {
            break;
        }
        m_window.position += found;
        // On a match the chunk stands past the child's payload, and the returned pointer points
        // into the memory.
        if (big_endian::Load32(header) == tag) {
            size = found;
            return payload;
        }
    }
    // Back to where the search began: a move inside the payload over memory
    // never fails and records nothing.
    (void)MoveTo(start);
    return nullptr;
}

std::uint8_t* CDataStreamChunk::PutChild(std::uint32_t tag, std::uint32_t size) noexcept
{
    if (m_state != kStateWriting || m_memory == nullptr || size > UINT32_MAX - kHeaderSize) {
        return nullptr;
    }
    // Example: a 12-byte payload reserves 20 bytes, and the caller fills the 12 after the header.
    std::uint8_t* header = m_memory->Reserve(kHeaderSize + size);
    if (header == nullptr) {
        return nullptr;
    }
    big_endian::Store32(header, tag);
    big_endian::Store32(header + 4, size);
    m_window.position += kHeaderSize + size;
    m_window.length = std::max(m_window.length, m_window.position);
    return header + kHeaderSize;
}

void CDataStreamChunk::Close()
{
    if (m_state == kStateReading) {
        (void)SeekTo(m_window.length);
        Settle(m_window.position);
    } else if (m_state == kStateWriting) {
        CloseWriting();
    }
    m_window.length = 0;
    m_window.position = 0;
    m_state = kStateClosed;
    m_outer = nullptr;
    m_target = m_parent;
    m_memory = nullptr;
    m_announced = -1;
}

void CDataStreamChunk::CloseWriting()
{
    // A payload that ended where its header said, with the chunk standing
    // at its end, leaves everything where a patch would leave it.
    if (m_announced == m_window.length && m_window.position == m_window.length) {
        Settle(m_window.position);
        return;
    }
    // Back to the size field, patch it, then forward past the payload.
    std::uint8_t size[4] = {};
    big_endian::Store32(size, m_window.length);
    // Over memory, with the chunk standing at its end, the field is patched
    // in place: where the moves and the write would leave everything.
    if (m_memory != nullptr && m_window.position == m_window.length &&
        m_memory->PutBack(std::uint64_t{m_window.length} + 4, size, 4)) {
        Settle(m_window.position);
        return;
    }
    if (m_outer == nullptr) {
        // Without a nest, the parent is moved back by position + 4 bytes, the field is rewritten,
        // and the parent moves forward by the length, ending at the payload's end.
        if (SStreamWindow::MoveBy(*m_parent, -(std::int64_t{m_window.position} + 4))) {
            if (m_parent->WriteExact(size, 4) == 4) {
                (void)SStreamWindow::MoveBy(*m_parent, m_window.length);
            }
        }
        return;
    }
    // Inside a nest: the same steps on the stream beneath it, counting how
    // far the enclosing chunk has moved from where this payload began.
    std::int64_t moved = m_window.position;
    if (MoveThrough(-(moved + 4))) {
        const std::int32_t put = WriteThrough(size, 4);
        // After a full 4-byte write this is 0, i.e. the payload's start, before the final move
        // forward to its end.
        moved = -4 + put;
        if (put != 4) {
            (void)m_outer->SetResult(kResultShortWrite);
        } else if (MoveThrough(m_window.length)) {
            moved = m_window.length;
        }
    }
    Settle(moved);
}

bool CDataStreamChunk::MoveThrough(std::int64_t delta)
{
    if (SStreamWindow::MoveBy(*m_target, delta)) {
        return true;
    }
    // Only reached while closing a nested chunk, where m_outer is set; the errors go to the
    // enclosing chunks.
    m_outer->TakeTargetResult(kResultShortRead);
    return false;
}

std::int32_t CDataStreamChunk::WriteThrough(const void* buffer, std::int32_t n)
{
    const std::int32_t put = std::max(m_target->Write(buffer, n), 0);
    if (put < n) {
        m_outer->TakeTargetResult(kResultShortWrite);
    }
    return put;
}

std::int32_t CDataStreamChunk::Read(void* buffer, std::int32_t n)
{
    // The direct path serves the request first when it can; the state checks follow only when it
    // does not.
    if (TakeDirect(buffer, n)) {
        return n;
    }
    if (m_state == kStateClosed) {
        (void)SetResult(kResultShortRead);
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    const SStreamWindow::SRead read = m_window.Read(*m_target, buffer, n);
    // got below asked means the stream beneath failed; asked below n means the payload ended
    // first, which is the chunk's own short read.
    if (read.got < read.asked) {
        TakeTargetResult(kResultShortRead);
    } else if (read.asked < n) {
        (void)SetResult(kResultShortRead);
    }
    return read.got;
}

std::int32_t CDataStreamChunk::ReadExact(void* buffer, std::int32_t n)
{
    return TakeDirect(buffer, n) ? n : CDataStreamRW::ReadExact(buffer, n);
}

bool CDataStreamChunk::SeekTo(std::uint32_t position)
{
    return MoveTo(position);
}

bool CDataStreamChunk::Skip(std::int32_t delta)
{
    // Computed in 64 bits, so a negative delta past the start gives a negative target instead of a
    // wrapped one.
    return MoveTo(std::int64_t{m_window.position} + delta);
}

bool CDataStreamChunk::MoveTo(std::int64_t target)
{
    // Over memory, any target within 0..length moves the memory cursor by the difference and
    // records nothing.
    if (m_memory != nullptr && target >= 0 && target <= m_window.length &&
        m_memory->Move(target - m_window.position)) {
        m_window.position = static_cast<std::uint32_t>(target);
        return true;
    }
    const SStreamWindow::EMove move =
        m_state == kStateClosed ? SStreamWindow::EMove::kOutside : m_window.MoveTo(*m_target, target);
    // kOutside is a target beyond the payload or a closed chunk, a chunk-level short read;
    // kRefused is the stream beneath failing, whose code is taken.
    if (move == SStreamWindow::EMove::kOutside) {
        (void)SetResult(kResultShortRead);
    } else if (move == SStreamWindow::EMove::kRefused) {
        TakeTargetResult(kResultShortRead);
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
    // -1 for a closed chunk, which FindChunk treats as no limit.
    return m_state == kStateClosed ? -1 : std::int64_t{m_window.length} - m_window.position;
}

bool CDataStreamChunk::BeginWrite()
{
    // After a Close m_window.length is 0, so the header announces 0 until CloseWriting patches it.
    if (!BeginWriteOf(m_window.length)) {
        return false;
    }
    m_announced = -1; // the size is patched when the chunk closes
    return true;
}

bool CDataStreamChunk::BeginWriteOf(std::uint32_t size)
{
    if (m_state != kStateClosed) {
        (void)SetResult(kResultShortWrite);
        return false;
    }
    std::uint8_t header[kHeaderSize] = {};
    big_endian::Store32(header, m_tag);
    big_endian::Store32(header + 4, size);
    // The header goes through the parent's own WriteAll, so an enclosing chunk counts its 8 bytes.
    if (!m_parent->WriteAll(header, kHeaderSize)) {
        TakeParentResult(kResultShortWrite);
        return false;
    }
    m_announced = size;
    m_state = kStateWriting;
    m_window.length = 0;
    m_window.position = 0;
    Attach();
    return true;
}

std::int32_t CDataStreamChunk::Write(const void* buffer, std::int32_t n)
{
    if (PutDirect(buffer, n)) {
        return n;
    }
    if (m_state != kStateWriting) {
        (void)SetResult(kResultShortWrite);
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    // Data goes straight to the stream beneath the nest; enclosing chunks learn of it only through
    // Settle at Close.
    const std::int32_t put = std::max(m_target->Write(buffer, n), 0);
    if (put < n) {
        TakeTargetResult(kResultShortWrite);
    }
    m_window.position += static_cast<std::uint32_t>(put);
    // The length grows only past its old end, so a write after a seek backwards overwrites without
    // shrinking it.
    m_window.length = std::max(m_window.length, m_window.position);
    return put;
}

bool CDataStreamChunk::WriteAll(const void* buffer, std::int32_t n)
{
    return PutDirect(buffer, n) || CDataStreamRW::WriteAll(buffer, n);
}

std::int32_t CDataStreamChunk::WriteExact(const void* buffer, std::int32_t n)
{
    return PutDirect(buffer, n) ? n : CDataStreamRW::WriteExact(buffer, n);
}
