/*
 * Reads layout streams and builds pane trees from them. CHMIStream is a cursor over a byte span
 * with bounds-checked Read, SeekTo and Skip; a null layout reads as a lone end word. BuildStream
 * opens a CHMIPaneStreamNew, which swaps in a fresh shared build context for the build and
 * restores the old one afterwards. It then checks an optional leading precondition word and runs
 * BuildPanesFromStream. That interpreter reads 32-bit words: an end word closes a level, a
 * children word builds a level under the last object, an include word builds another layout at
 * this level, and any other word is the registry index of an element function that creates the
 * next pane.
 */
#include "console/hmi/CHMIStream.h"

#include "console/hmi/CHMIPane.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

// The context the element functions share during a build; constinit gives it its value before any
// dynamic initialisation runs.
constinit SHMIBuildContext g_context{};

// What a null stream reads: the end word alone.
constexpr std::array<std::uint8_t, 4> kEmptyStream{0, 0, 0, 0};

std::span<const std::uint8_t> BytesOf(const CHMILayout* layout) noexcept
{
    return layout != nullptr ? layout->Bytes() : std::span<const std::uint8_t>(kEmptyStream);
}

// Keeps a build's nesting count for the duration of one level.
class CDepthGuard {
public:
    // The count goes up on entry and down on every way out of a level, including break and early
    // return.
    explicit CDepthGuard(CHMIStream& stream) noexcept : m_stream(stream) { ++m_stream.depth; }
    ~CDepthGuard() { --m_stream.depth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;

private:
    CHMIStream& m_stream;
};

} // namespace

SHMIBuildContext& HMIBuildContext() noexcept
{
    return g_context;
}

// ---- CHMIStream -------------------------------------------------------------

bool CHMIStream::OpenRead()
{
    m_position = 0;
    return true;
}

std::int32_t CHMIStream::Read(void* buffer, std::int32_t n)
{
    // Reads at most what is left: at position 10 of 12 bytes, a read of 8 copies 2 and answers 2;
    // at the end, or with n at or below 0, it answers 0.
    if (n <= 0 || m_position >= m_bytes.size()) {
        return 0;
    }
    const std::size_t count = std::min(static_cast<std::size_t>(n), m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return static_cast<std::int32_t>(count);
}

bool CHMIStream::SeekTo(std::uint32_t position)
{
    // The end position itself is allowed; a read there answers 0.
    if (position > m_bytes.size()) {
        return false;
    }
    m_position = position;
    return true;
}

bool CHMIStream::Skip(std::int32_t delta)
{
    // Computed in 64 bits so a step past either end cannot wrap the unsigned position. Example: at
    // position 2, Skip(-4) gives -2, fails, and leaves the position as it was.
    const std::int64_t target = static_cast<std::int64_t>(m_position) + delta;
    if (target < 0 || static_cast<std::uint64_t>(target) > m_bytes.size()) {
        return false;
    }
    m_position = static_cast<std::size_t>(target);
    return true;
}

CHMIPaneStream::CHMIPaneStream(const CHMILayout* layout) noexcept : CHMIStream(BytesOf(layout)) {}

// The caller's build context is saved and this build starts from a fresh one; the destructor puts
// the saved one back, so a build started while another runs leaves the outer build's context as it
// was.
CHMIPaneStreamNew::CHMIPaneStreamNew(const CHMILayout* layout) noexcept : CHMIPaneStream(layout), m_saved(g_context)
{
    g_context = SHMIBuildContext{};
}

CHMIPaneStreamNew::~CHMIPaneStreamNew()
{
    g_context = m_saved;
}

// ---- field readers ------------------------------------------------------------

std::uint8_t HMIReadU8(CDataStream& stream)
{
    // The success of the read is dropped here, and the value starts at 0; callers look at the
    // stream's result afterwards.
    std::uint8_t value = 0;
    (void)stream.ReadU8(value);
    return value;
}

std::int8_t HMIReadS8(CDataStream& stream)
{
    // The byte is reinterpreted, so 255 reads as -1.
    return static_cast<std::int8_t>(HMIReadU8(stream));
}

std::int16_t HMIReadS16(CDataStream& stream)
{
    std::uint16_t value = 0;
    (void)stream.ReadU16LE(value);
    return static_cast<std::int16_t>(value);
}

std::int32_t HMIReadS32(CDataStream& stream)
{
    std::int32_t value = 0;
    (void)stream.ReadS32LE(value);
    return value;
}

std::uint32_t HMIReadU32(CDataStream& stream)
{
    std::uint32_t value = 0;
    (void)stream.ReadU32LE(value);
    return value;
}

// ---- interpreter --------------------------------------------------------------

CHMIPane* BuildPanesFromStream(CHMIPaneStream& stream, CHMIPane* parent, CHMIPane* last)
{
    CHMIPane* first = nullptr;
    CHMIPane* previous = nullptr;
    // The limit stops nested children and includes from recursing without end, and fails the whole
    // stream.
    if (stream.depth >= kHMIMaxBuildDepth) {
        (void)stream.SetResult(kHMIResultTooDeep);
        return nullptr;
    }
    CDepthGuard depth(stream);

    // The loop stops at the first failure result. A level that runs out of bytes before its end
    // word returns what it built so far.
    while (stream.IsSuccess()) {
        std::int32_t word = 0;
        if (!stream.ReadS32LE(word)) {
            break; // no end word before the stream's end: a short read
        }
        if (word == kHMIWordEnd) {
            // An object hears OnBuilt only once the next object or the end word shows that its
            // properties and children have all been read; the level's last object hears it here.
            if (previous != nullptr) {
                previous->OnBuilt();
            }
            return first;
        }
        if (word == kHMIWordChildren) {
            if (last == nullptr) {
                // Children of nothing would become parentless panes.
                (void)stream.SetResult(kHMIResultMisplacedWord);
                break;
            }
            (void)BuildPanesFromStream(stream, last, nullptr);
            continue;
        }
        if (word == kHMIWordInclude) {
            const CHMILayout* included = HMIReadRef<const CHMILayout>(stream);
            if (stream.IsFailure()) {
                break;
            }
            CHMIPaneStream inner(included);
            // The included layout reads from its own stream but starts at this depth, so includes
            // count toward the same nesting limit.
            inner.depth = stream.depth;
            CHMIPane* result = BuildPanesFromStream(inner, parent, last);
            if (inner.IsFailure()) {
                (void)stream.SetResult(inner.GetResult());
                break;
            }
            if (result != nullptr && first == nullptr) {
                first = result;
            }
            // An include at the top of a stream gives the level its parent
            // like a first object does, so the level builds one tree.
            if (parent == nullptr && first != nullptr) {
                parent = first;
            }
            continue;
        }
        // A precondition is valid only as a stream's first word, where CheckStreamPrecondition
        // consumes it.
        if (word == kHMIWordPrecondition) {
            (void)stream.SetResult(kHMIResultMisplacedWord);
            break;
        }
        // The registry's tag check makes a word that names another kind of entry, or nothing,
        // answer null.
        const HMIElementFn element = GetHMIRefRegistry().GetFn<HMIElementFn>(static_cast<std::uint32_t>(word));
        if (element == nullptr) {
            (void)stream.SetResult(kHMIResultBadReference);
            break;
        }
        CHMIPane* object = element(stream, parent);
        // An element may build nothing without failing the stream; last and previous stay as they
        // were.
        if (object == nullptr) {
            continue;
        }
        if (parent != nullptr && object->GetParent() == nullptr) {
            // A root built below a parent (a window inside a tree): nobody
            // would own it.
            std::unique_ptr<CHMIPane> stray(object);
            (void)stream.SetResult(kHMIResultStrayObject);
            break;
        }
        // Properties are read after the pane exists and before the next word decides whether
        // children follow.
        object->ReadProperties(stream);
        if (previous != nullptr) {
            previous->OnBuilt();
        }
        if (first == nullptr) {
            first = object;
        }
        // Set so that a children word that follows goes under this object.
        last = object;
        previous = object;
        // With no parent, the level's first object becomes the parent of the rest, so a top-level
        // stream builds one tree under its first pane.
        if (parent == nullptr) {
            parent = object;
        }
    }
    return first;
}

bool CheckStreamPrecondition(CHMIPaneStream& stream)
{
    std::int32_t word = 0;
    if (!stream.ReadS32LE(word)) {
        return false;
    }
    // Not a precondition: stepping back over the word lets the interpreter read it again.
    if (word != kHMIWordPrecondition) {
        (void)stream.Skip(-4);
        return true;
    }
    const HMIPreconditionFn check = HMIReadFnRef<HMIPreconditionFn>(stream);
    if (check == nullptr) {
        (void)stream.SetResult(kHMIResultBadReference);
        return false;
    }
    // The check reads its own arguments from the stream; it must both pass and leave the stream in
    // success.
    return check(stream) && stream.IsSuccess();
}

CHMIPane* BuildStream(const CHMILayout* layout)
{
    if (layout == nullptr) {
        return nullptr;
    }
    CHMIPaneStreamNew stream(layout);
    if (!CheckStreamPrecondition(stream)) {
        return nullptr;
    }
    CHMIPane* first = BuildPanesFromStream(stream, nullptr, nullptr);
    if (stream.IsFailure()) {
        // Delete what the malformed stream built: the tree of its first object.
        std::unique_ptr<CHMIPane> root(first != nullptr ? first->GetRoot() : nullptr);
        return nullptr;
    }
    return first;
}
