#pragma once

// One tagged chunk inside another stream: an 8-byte header (four tag
// characters, a big-endian payload size) and the payload. A chunk is itself
// a stream, so chunks nest; every data file is a tree of them.
//
// Sizes read from a file are checked against what is left of the parent
// before they are used. A size that runs past the parent or the stream marks
// the chunk and every enclosing chunk as damaged: that result is sticky (a
// clear does not lift it), so a reader that forgives a missing section still
// stops at once on a damaged one, and the search never moves backwards.
//
// A chunk opened inside an open chunk of the same direction moves its bytes
// straight to the stream beneath the whole nest, so a small read or write
// costs the same at any depth. The enclosing chunk's window catches up when
// the inner one closes; a failure is handed through every level in the order
// a pass through each of them would have taken. While an inner chunk is open
// its enclosing chunk is used only through it, as the nesting implies. Over
// a memory stream the bytes are copied there directly (CDataStreamMemory).

#include "console/files/CDataStreamMemory.h"

#include <cstdint>

class CDataStreamChunk : public CDataStreamRW {
public:
    enum State : std::uint8_t {
        kStateClosed = 0,
        kStateReading = 1,
        kStateWriting = 2,
    };
    static constexpr std::int32_t kHeaderSize = 8;

    // The first four characters of the text, the first in the top byte.
    [[nodiscard]] static constexpr std::uint32_t PackTag(const char* text) noexcept
    {
        // Tags are nearly always four characters: those are packed at once.
        if (text != nullptr && text[0] != '\0' && text[1] != '\0' && text[2] != '\0' && text[3] != '\0') {
            return std::uint32_t{static_cast<std::uint8_t>(text[0])} << 24 |
                   std::uint32_t{static_cast<std::uint8_t>(text[1])} << 16 |
                   std::uint32_t{static_cast<std::uint8_t>(text[2])} << 8 | static_cast<std::uint8_t>(text[3]);
        }
        std::uint32_t tag = 0;
        bool ended = text == nullptr;
        for (int i = 0; i < 4; ++i) {
            const char c = ended ? '\0' : text[i];
            ended = ended || c == '\0';
            tag = (tag << 8) | static_cast<std::uint8_t>(c);
        }
        return tag;
    }

    CDataStreamChunk(CDataStreamRW& parent, const char* tag) noexcept;
    ~CDataStreamChunk() override;

    // Damage is kept and handed to the parent; every other code is stored.
    bool SetResult(std::int32_t code) override;

    [[nodiscard]] bool OpenRead() override;
    void Close() override;
    [[nodiscard]] std::uint32_t GetSize() override { return m_window.length; }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    std::int32_t ReadExact(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    void SeekToMark() override;
    void SetMark() override;
    [[nodiscard]] std::int64_t GetRemaining() override;
    [[nodiscard]] bool BeginWrite() override;
    // As BeginWrite, the header announcing a payload of the given size: a
    // payload written to exactly that size needs no patch when it closes.
    [[nodiscard]] bool BeginWriteOf(std::uint32_t size);
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    [[nodiscard]] bool WriteAll(const void* buffer, std::int32_t n) override;
    std::int32_t WriteExact(const void* buffer, std::int32_t n) override;
    // The next n bytes of the payload where they stand in the memory beneath
    // the nest, nothing moved: a reader that only compares them copies
    // nothing. None off that path or past the payload (the reader then reads).
    [[nodiscard]] const std::uint8_t* PeekDirect(std::int32_t n) const noexcept
    {
        const std::uint32_t room = m_window.length > m_window.position ? m_window.length - m_window.position : 0;
        if (m_memory == nullptr || m_state != kStateReading || n <= 0 || static_cast<std::uint32_t>(n) > room) {
            return nullptr;
        }
        return m_memory->Peek(static_cast<std::uint32_t>(n));
    }
    // Forward scan over the siblings from where the parent stands.
    [[nodiscard]] virtual bool FindChunk();

    // The stream as a file chunk, when it is one.
    [[nodiscard]] static CDataStreamChunk* AsChunk(CDataStreamRW& stream) noexcept;
    // A child chunk of the tag read whole in one step over the memory beneath
    // the nest, without a chunk object of its own: found forward from the
    // position as the child's search finds it, its payload (size bytes) lent
    // in place and this chunk moved past it, where closing the child leaves
    // it. Null when this path cannot take it (not read over memory, in error,
    // a header cut short, a size past what is left, the tag not found):
    // nothing moved then, and a child chunk of its own decides.
    [[nodiscard]] const std::uint8_t* TakeChild(std::uint32_t tag, std::uint32_t& size) noexcept;
    // A child chunk of the tag and payload size written in one step over the
    // memory beneath the nest: its header written, room for the payload lent
    // in place and this chunk moved past it, as a child begun with
    // BeginWriteOf(size), written to that size and closed leaves it. The
    // caller fills every byte of the room. Null when this path cannot take it
    // (not written over memory, the room lent too small): nothing written
    // then, and a child chunk of its own decides.
    [[nodiscard]] std::uint8_t* PutChild(std::uint32_t tag, std::uint32_t size) noexcept;

    [[nodiscard]] const void* GetNestKind() const noexcept override;

    [[nodiscard]] std::uint32_t GetTag() const noexcept { return m_tag; }
    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_window.position; }
    [[nodiscard]] State GetState() const noexcept { return m_state; }
    [[nodiscard]] bool IsDamaged() const { return CDataStreamRW::GetResult() == kResultDamaged; }
    [[nodiscard]] CDataStreamRW& GetParent() const noexcept { return *m_parent; }

private:
    bool MarkDamaged();
    // Takes over the parent's code after it failed, or the fallback when the
    // parent failed without recording one.
    void TakeParentResult(std::int32_t fallback);
    // Moves to a target inside the payload, the parent along.
    bool MoveTo(std::int64_t target);
    // Once open: the stream the bytes go to, and the enclosing chunk owed
    // this chunk's movement.
    void Attach();
    // The enclosing chunk takes over how far this chunk moved it.
    void Settle(std::int64_t moved);
    // What a failed transfer leaves in each level, from the outermost
    // chunk over the stream in.
    void TakeTargetResult(std::int32_t fallback);
    // A move and a write as the enclosing chunk would take them, straight
    // to the stream beneath the nest.
    bool MoveThrough(std::int64_t delta);
    std::int32_t WriteThrough(const void* buffer, std::int32_t n);
    void CloseWriting();
    // The whole read or write inside the payload, straight over the memory
    // beneath the nest; false when that path cannot take it whole (nothing
    // moved: the general path then decides).
    [[nodiscard]] bool TakeDirect(void* buffer, std::int32_t n) noexcept
    {
        const std::uint32_t room = m_window.length > m_window.position ? m_window.length - m_window.position : 0;
        if (m_memory == nullptr || n <= 0 || static_cast<std::uint32_t>(n) > room ||
            !m_memory->Take(buffer, static_cast<std::uint32_t>(n))) {
            return false;
        }
        m_window.position += static_cast<std::uint32_t>(n);
        return true;
    }
    [[nodiscard]] bool PutDirect(const void* buffer, std::int32_t n) noexcept
    {
        if (m_memory == nullptr || m_state != kStateWriting || n <= 0 ||
            !m_memory->Put(buffer, static_cast<std::uint32_t>(n))) {
            return false;
        }
        m_window.position += static_cast<std::uint32_t>(n);
        m_window.length = m_window.length > m_window.position ? m_window.length : m_window.position;
        return true;
    }

    std::uint32_t m_tag;
    SStreamWindow m_window;
    std::uint32_t m_mark = 0;
    CDataStreamRW* m_parent;
    CDataStreamRW* m_target;
    CDataStreamChunk* m_outer = nullptr;
    // The target when it is a memory stream, while open.
    CDataStreamMemory* m_memory = nullptr;
    State m_state = kStateClosed;
    // The size the header already holds; none for a plain BeginWrite.
    std::int64_t m_announced = -1;
};
