/*
 * Builds pane trees from byte scripts: one-byte ops with little-endian operands, where values that
 * cannot live in bytes (factories, commands, control factories, nested scripts, data blocks,
 * labels) sit in LPaneScriptRefs tables and are named by index, 0 meaning none. LPaneScriptBuilder
 * writes the bytes and interns those values together; BuildPanesFromScript reads them back. Create
 * makes a pane and lets it read its own operands, Children builds one level under the last pane,
 * Include runs another script in place, Command calls a function on the last pane, and any other
 * byte closes the level. BuildSubPanes wraps a build in the nesting guard so the target refreshes
 * once at the end.
 */
#include "framework/LPaneScript.h"

#include "framework/LDrawServices.h"
#include "framework/LPane.h"

#include <algorithm>

namespace {
// Includes deeper than this fail the stream, so a script that includes itself stops instead of
// recursing without end.
constexpr int32_t kMaxIncludeDepth = 32;

// Index of the entry over the same bytes (not merely equal ones), added when new.
template <class Span>
uint32_t InternSpan(std::vector<Span>& table, Span span)
{
    // Starts at 1, past the reserved none slot; entries match by address and length, so an equal
    // copy elsewhere in memory gets a second index.
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i].data() == span.data() && table[i].size() == span.size()) return static_cast<uint32_t>(i);
    }
    table.push_back(span);
    return static_cast<uint32_t>(table.size() - 1);
}
} // namespace

// Every table starts with one empty slot, so index 0 always reads back as none.
LPaneScriptRefs::LPaneScriptRefs()
    : m_factories(1, nullptr), m_commands(1, nullptr), m_ctrlFactories(1, nullptr), m_scripts(1), m_data(1),
      m_labels(1, nullptr)
{
}

template <class T>
uint32_t LPaneScriptRefs::Intern(std::vector<T>& table, T value)
{
    // A linear search: adding F, then G, then F again returns 1, 2, 1.
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i] == value) return static_cast<uint32_t>(i);
    }
    table.push_back(value);
    return static_cast<uint32_t>(table.size() - 1);
}

// A null value maps to 0 without entering its table.
uint32_t LPaneScriptRefs::AddFactory(LPaneFactory factory) { return factory ? Intern(m_factories, factory) : 0; }
uint32_t LPaneScriptRefs::AddCommand(LPaneCommand command) { return command ? Intern(m_commands, command) : 0; }
uint32_t LPaneScriptRefs::AddCtrlFactory(LValueCtrlFactory factory)
{
    return factory ? Intern(m_ctrlFactories, factory) : 0;
}
uint32_t LPaneScriptRefs::AddLabel(const char* text) { return text ? Intern(m_labels, text) : 0; }

uint32_t LPaneScriptRefs::AddScript(std::span<const uint8_t> script) { return InternSpan(m_scripts, script); }

// Empty data maps to 0.
uint32_t LPaneScriptRefs::AddData(std::span<std::byte> data) { return data.empty() ? 0 : InternSpan(m_data, data); }

LPaneFactory LPaneScriptRefs::Factory(uint32_t index) const
{
    // An index past the table reads as none, so a bad index in a script cannot read past it.
    return index < m_factories.size() ? m_factories[index] : nullptr;
}
LPaneCommand LPaneScriptRefs::Command(uint32_t index) const
{
    return index < m_commands.size() ? m_commands[index] : nullptr;
}
LValueCtrlFactory LPaneScriptRefs::CtrlFactory(uint32_t index) const
{
    return index < m_ctrlFactories.size() ? m_ctrlFactories[index] : nullptr;
}
bool LPaneScriptRefs::Script(uint32_t index, std::span<const uint8_t>& script) const
{
    // Index 0 or one past the table returns false and leaves the span as it was.
    if (index == 0 || index >= m_scripts.size()) return false;
    script = m_scripts[index];
    return true;
}
std::span<std::byte> LPaneScriptRefs::Data(uint32_t index) const
{
    return index < m_data.size() ? m_data[index] : std::span<std::byte>{};
}
const char* LPaneScriptRefs::Label(uint32_t index) const { return index < m_labels.size() ? m_labels[index] : nullptr; }

// An empty script is passed as a null buffer of length 0; depth counts the include nesting.
LDataStreamPane::LDataStreamPane(std::span<const uint8_t> script, const LPaneScriptRefs& refs, int32_t depth)
    : LDataStreamTable(script.empty() ? nullptr : script.data(), static_cast<uint32_t>(script.size())),
      m_refs(refs), m_depth(depth)
{
}

namespace {
template <size_t N>
uint32_t ReadLE(LDataStreamPane& stream)
{
    uint8_t b[N] = {};
    // A short read yields 0, never a partly read value.
    if (!stream.ReadAll(b, N)) std::fill(std::begin(b), std::end(b), uint8_t{0});
    uint32_t v = 0;
    // Low byte first: bytes 0x34 0x12 give 0x1234.
    for (size_t i = 0; i < N; ++i) v |= static_cast<uint32_t>(b[i]) << (8 * i);
    return v;
}
} // namespace

uint8_t LDataStreamPane::ReadU8() { return static_cast<uint8_t>(ReadLE<1>(*this)); }
uint16_t LDataStreamPane::ReadU16() { return static_cast<uint16_t>(ReadLE<2>(*this)); }
uint32_t LDataStreamPane::ReadU32() { return ReadLE<4>(*this); }

LPaneScriptBuilder& LPaneScriptBuilder::U8(uint8_t v)
{
    // The builder writes low byte first to match ReadLE: U32(0x11223344) appends 44 33 22 11.
    m_bytes.push_back(v);
    return *this;
}
LPaneScriptBuilder& LPaneScriptBuilder::U16(uint16_t v)
{
    U8(static_cast<uint8_t>(v));
    return U8(static_cast<uint8_t>(v >> 8));
}
LPaneScriptBuilder& LPaneScriptBuilder::U32(uint32_t v)
{
    U16(static_cast<uint16_t>(v));
    return U16(static_cast<uint16_t>(v >> 16));
}

LPaneScriptBuilder& LPaneScriptBuilder::Create(LPaneFactory factory)
{
    // The pane's own operands must follow, in the order its constructor and ReadProperties read
    // them.
    return U8(kPaneOpCreate).U32(m_refs.AddFactory(factory));
}
LPaneScriptBuilder& LPaneScriptBuilder::Rect(int16_t x, int16_t y, int16_t width, int16_t height)
{
    return I16(x).I16(y).I16(width).I16(height);
}
LPaneScriptBuilder& LPaneScriptBuilder::Children() { return U8(kPaneOpChildren); }
LPaneScriptBuilder& LPaneScriptBuilder::End() { return U8(kPaneOpEnd); }
LPaneScriptBuilder& LPaneScriptBuilder::Include(std::span<const uint8_t> script)
{
    return U8(kPaneOpInclude).U32(m_refs.AddScript(script));
}
LPaneScriptBuilder& LPaneScriptBuilder::Command(LPaneCommand command)
{
    return U8(kPaneOpCommand).U32(m_refs.AddCommand(command));
}
// PaneCmdSetId reads the I32 operand written after the command.
LPaneScriptBuilder& LPaneScriptBuilder::SetId(int32_t id) { return Command(&PaneCmdSetId).I32(id); }
// These three write only an index, with no op, as operands of a created pane; a missing value
// writes 0.
LPaneScriptBuilder& LPaneScriptBuilder::Ctrl(LValueCtrlFactory factory) { return U32(m_refs.AddCtrlFactory(factory)); }
LPaneScriptBuilder& LPaneScriptBuilder::Data(std::span<std::byte> data) { return U32(m_refs.AddData(data)); }
LPaneScriptBuilder& LPaneScriptBuilder::Label(const char* text) { return U32(m_refs.AddLabel(text)); }

LPane* BuildPanesFromScript(LDataStreamPane& stream, LPane* parent, LPane* last)
{
    // The first pane built at this level, returned to the caller.
    LPane* first = nullptr;
    const LPaneScriptRefs& refs = stream.Refs();
    bool levelOpen = true;
    while (levelOpen && stream.IsSuccess()) {
        const uint8_t op = stream.ReadU8();
        if (stream.IsFailure()) break;
        switch (op) {
        case kPaneOpInclude: {
            std::span<const uint8_t> script;
            // The index is read before the depth check; an include that cannot run fails the
            // stream, since nothing after it could be trusted.
            if (!refs.Script(stream.ReadU32(), script) || stream.Depth() >= kMaxIncludeDepth) {
                (void)stream.SetResult(LDataStreamResult::kShortRead);
                break;
            }
            LDataStreamPane included(script, refs, stream.Depth() + 1);
            LPane* built = BuildPanesFromScript(included, parent, last);
            if (!first) first = built;
            // A failure inside the included script fails the outer stream too, which ends this
            // loop.
            if (included.IsFailure()) (void)stream.SetResult(included.GetResult());
            break;
        }
        case kPaneOpCreate: {
            const LPaneFactory factory = refs.Factory(stream.ReadU32());
            if (!factory) {
                // The operands that follow cannot be skipped: stop here.
                (void)stream.SetResult(LDataStreamResult::kShortRead);
                break;
            }
            LPane* pane = factory(stream, parent);
            // A null pane is not recorded; reading goes on with the next byte.
            if (!pane) break;
            pane->ReadProperties(stream);
            last = pane;
            if (!first) first = pane;
            // Built with no parent, the first created pane becomes the parent of the rest of this
            // level and the one told at the end.
            if (!parent) parent = pane;
            break;
        }
        case kPaneOpChildren:
            (void)BuildPanesFromScript(stream, last, nullptr);
            break;
        case kPaneOpCommand: {
            const LPaneCommand command = refs.Command(stream.ReadU32());
            if (!command) {
                (void)stream.SetResult(LDataStreamResult::kShortRead);
                break;
            }
            // The last pane may be null when no Create has come yet.
            command(stream, last);
            break;
        }
        default:
            // Any other byte, End among them, closes this level.
            levelOpen = false;
            break;
        }
    }
    // The parent is told even when the stream failed.
    if (parent) parent->OnChildrenBuilt(stream);
    return first;
}

LPane* BuildSubPanes(LPane* target, std::span<const uint8_t> script, const LPaneScriptRefs& refs)
{
    // While the guard lives Redraw does nothing; the target refreshes once when the outermost
    // guard ends.
    LBuildPanesNestCount guard(target);
    LDataStreamPane stream(script, refs);
    // The target is both parent and last, so a Command or Children before any Create applies to
    // the target itself.
    return BuildPanesFromScript(stream, target, target);
}

LPane* BuildSubPanes(LPane* target, std::span<const uint8_t> script)
{
    // The framework-wide tables, so the script must have been written against the same refs.
    return BuildSubPanes(target, script, LDrawServices::Get().ScriptRefs());
}

void PaneCmdSetId(LDataStreamPane& stream, LPane* last)
{
    const int32_t id = stream.ReadI32();
    // The operand is read even when there is no pane to take it, so the stream stays in step.
    if (last) last->SetId(id);
}

// A plain pane whose operands are only its rectangle.
LPane* PaneFactoryPane(LDataStreamPane& stream, LPane* parent) { return new LPane(stream, parent); }
