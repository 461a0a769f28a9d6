#pragma once

// Layout streams: the console's screens, windows and popups as data. A
// stream is a byte string of unaligned little-endian fields; at each element
// boundary stands a 32-bit word: 0 ends a level, -1 includes another stream,
// -2 opens the children of the object built last, -3 (first word only) names
// a precondition, and any other word names an element function (a factory
// that builds a pane reading its own record, or a command that reads its
// fields and tunes the objects being built). References are indices into
// the reference registry.
//
// The reader is bounded: reading past a stream's end records a short read,
// and a malformed stream (unknown word, -2 with nothing to refer to, a
// precondition not in first place, an object that does not join the level's
// parent, runaway nesting) fails the build instead of building a stray tree.

#include "console/hmi/CHMIRefRegistry.h"
#include "console/runtime/CDataStream.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

class CHMIPane;
class CHMIWindow;
class CHMIControl;
class CHMICursor;
class CHMIMouseCommander;
class CHMIFKeyCmdr;
class CHMIFKeyHandler;
class CHMIPaneStream;

// One compiled-in stream: the bytes a CHMILayoutBuilder produced. Streams
// refer to each other by the address of their CHMILayout object, so a
// layout may be registered before its bytes are filled in.
class CHMILayout {
public:
    CHMILayout() = default;
    explicit CHMILayout(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CHMILayout(const CHMILayout&) = delete;
    CHMILayout& operator=(const CHMILayout&) = delete;

    void Assign(std::vector<std::uint8_t> bytes) { m_bytes = std::move(bytes); }
    [[nodiscard]] std::span<const std::uint8_t> Bytes() const noexcept { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Element function: a factory answers the pane it built, a command null.
using HMIElementFn = CHMIPane* (*)(CHMIPaneStream& stream, CHMIPane* parent);
// Precondition of a stream opened as a whole; it may read further words.
using HMIPreconditionFn = bool (*)(CHMIPaneStream& stream);

// Words at an element boundary.
inline constexpr std::int32_t kHMIWordEnd = 0;
inline constexpr std::int32_t kHMIWordInclude = -1;
inline constexpr std::int32_t kHMIWordChildren = -2;
inline constexpr std::int32_t kHMIWordPrecondition = -3;

// Results of a layout build beyond the streams' own (-1 short read).
inline constexpr std::int32_t kHMIResultBadReference = -20;
inline constexpr std::int32_t kHMIResultMisplacedWord = -21;
inline constexpr std::int32_t kHMIResultStrayObject = -22;
inline constexpr std::int32_t kHMIResultTooDeep = -23;

// Deepest nesting of children and includes a build accepts (a stream that
// includes itself would otherwise never end).
inline constexpr int kHMIMaxBuildDepth = 64;

// The objects being built that stream commands act on. Every constructor of
// the listed kinds makes its object the current one as its last step.
struct SHMIBuildContext {
    CHMIPane* pane = nullptr;
    CHMIWindow* window = nullptr;
    CHMIControl* control = nullptr;
    CHMICursor* cursor = nullptr;
    CHMIMouseCommander* mouseCommander = nullptr;
    CHMIFKeyCmdr* fkeyCommander = nullptr;
    CHMIFKeyHandler* fkeyHandler = nullptr;
};

[[nodiscard]] SHMIBuildContext& HMIBuildContext() noexcept;

// A nested build (children built from a layout while an enclosing stream is
// being read): what the nested build makes current must not become the
// enclosing build's current object, so the context comes back at the end
// of the scope.
class CHMIBuildContextScope {
public:
    CHMIBuildContextScope() noexcept : m_saved(HMIBuildContext()) {}
    ~CHMIBuildContextScope() { HMIBuildContext() = m_saved; }
    CHMIBuildContextScope(const CHMIBuildContextScope&) = delete;
    CHMIBuildContextScope& operator=(const CHMIBuildContextScope&) = delete;

private:
    SHMIBuildContext m_saved;
};

// Bounded little-endian reader over one stream's bytes, with the mark that
// constructors set at the start of their record.
class CHMIStream : public CDataStream {
public:
    explicit CHMIStream(std::span<const std::uint8_t> bytes) noexcept : m_bytes(bytes) {}
    ~CHMIStream() override = default;

    [[nodiscard]] bool OpenRead() override;
    [[nodiscard]] std::uint32_t GetSize() override { return static_cast<std::uint32_t>(m_bytes.size()); }
    std::int32_t Read(void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    // Remembers the current offset as the start of the object being built.
    void SetMark() override { m_mark = m_position; }
    // Back to the marked offset (for a class that reads its record twice).
    void SeekToMark() override { m_position = m_mark; }

    [[nodiscard]] std::size_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] bool AtEnd() const noexcept { return m_position >= m_bytes.size(); }
    // Bytes left before the stream's end (for a record with optional trailing fields).
    [[nodiscard]] std::size_t Remaining() const noexcept { return m_bytes.size() - std::min(m_position, m_bytes.size()); }
    // Nesting of the build running on this stream (for the depth limit).
    int depth = 0;

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
    std::size_t m_mark = 0;
};

// The reader of included streams and of a pane's child script. A null
// layout reads as an empty stream (a single end word).
class CHMIPaneStream : public CHMIStream {
public:
    explicit CHMIPaneStream(const CHMILayout* layout) noexcept;
    ~CHMIPaneStream() override = default;
};

// The reader of a stream opened as a whole (a screen, a window, a popup):
// the build starts with an empty context, and the enclosing build's context
// comes back when the reader goes.
class CHMIPaneStreamNew : public CHMIPaneStream {
public:
    explicit CHMIPaneStreamNew(const CHMILayout* layout) noexcept;
    CHMIPaneStreamNew(const CHMIPaneStreamNew&) = delete;
    CHMIPaneStreamNew& operator=(const CHMIPaneStreamNew&) = delete;
    ~CHMIPaneStreamNew() override;

private:
    SHMIBuildContext m_saved;
};

// Field readers over any console stream: a short read answers 0 and leaves
// the stream's short-read result.
[[nodiscard]] std::uint8_t HMIReadU8(CDataStream& stream);
[[nodiscard]] std::int8_t HMIReadS8(CDataStream& stream);
[[nodiscard]] std::int16_t HMIReadS16(CDataStream& stream);
[[nodiscard]] std::int32_t HMIReadS32(CDataStream& stream);
[[nodiscard]] std::uint32_t HMIReadU32(CDataStream& stream);

// A reference field: null for 0; a word that names nothing of that type
// answers null and marks the stream malformed.
template <class T>
[[nodiscard]] T* HMIReadRef(CDataStream& stream)
{
    const std::uint32_t word = HMIReadU32(stream);
    if (word == CHMIRefRegistry::kNone) {
        return nullptr;
    }
    T* object = GetHMIRefRegistry().Get<T>(word);
    if (object == nullptr) {
        (void)stream.SetResult(kHMIResultBadReference);
    }
    return object;
}

template <class Fn>
[[nodiscard]] Fn HMIReadFnRef(CDataStream& stream)
{
    const std::uint32_t word = HMIReadU32(stream);
    if (word == CHMIRefRegistry::kNone) {
        return nullptr;
    }
    Fn fn = GetHMIRefRegistry().GetFn<Fn>(word);
    if (fn == nullptr) {
        (void)stream.SetResult(kHMIResultBadReference);
    }
    return fn;
}

// Builds the elements of one level; answers the first object created at
// this level (or the first an include produced), or null.
CHMIPane* BuildPanesFromStream(CHMIPaneStream& stream, CHMIPane* parent, CHMIPane* last);
// True to build: runs a leading precondition, else steps back over the word.
[[nodiscard]] bool CheckStreamPrecondition(CHMIPaneStream& stream);
// Builds a whole stream with its own context; answers the first object of
// the top level. A malformed stream builds nothing: what it had built is
// deleted and null answered.
CHMIPane* BuildStream(const CHMILayout* layout);
