#pragma once

#include "framework/LDataStream.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class LPane;
class LValueCtrl;
class LDataStreamPane;
class LPaneScriptRefs;

// Pane scripts are byte-coded: opcode 1 include, 2 create, 3 children,
// 4 command; any other byte ends a level. Their references (factories,
// commands, included scripts, value-control factories, data blocks and label
// texts) are 32-bit indexes into an LPaneScriptRefs, 0 meaning none, so a
// script is the same bytes in any build.
using LPaneFactory = LPane* (*)(LDataStreamPane& stream, LPane* parent);
using LPaneCommand = void (*)(LDataStreamPane& stream, LPane* last);
using LValueCtrlFactory = LValueCtrl* (*)(LDataStreamPane& stream);

enum : uint8_t {
    kPaneOpInclude = 1,
    kPaneOpCreate = 2,
    kPaneOpChildren = 3,
    kPaneOpCommand = 4,
    kPaneOpEnd = 0,
};

// The index tables behind the script references. Adding the same reference
// twice answers the index it already has.
class LPaneScriptRefs {
public:
    LPaneScriptRefs();

    uint32_t AddFactory(LPaneFactory factory);
    uint32_t AddCommand(LPaneCommand command);
    uint32_t AddCtrlFactory(LValueCtrlFactory factory);
    uint32_t AddScript(std::span<const uint8_t> script);
    uint32_t AddData(std::span<std::byte> data);
    uint32_t AddLabel(const char* text);

    // None (null or empty) for 0 and for unknown indexes.
    LPaneFactory Factory(uint32_t index) const;
    LPaneCommand Command(uint32_t index) const;
    LValueCtrlFactory CtrlFactory(uint32_t index) const;
    [[nodiscard]] bool Script(uint32_t index, std::span<const uint8_t>& script) const;
    std::span<std::byte> Data(uint32_t index) const;
    const char* Label(uint32_t index) const;

private:
    template <class T>
    static uint32_t Intern(std::vector<T>& table, T value);

    std::vector<LPaneFactory> m_factories;
    std::vector<LPaneCommand> m_commands;
    std::vector<LValueCtrlFactory> m_ctrlFactories;
    std::vector<std::span<const uint8_t>> m_scripts;
    std::vector<std::span<std::byte>> m_data;
    std::vector<const char*> m_labels;
};

// The stream a pane script is read through. Reading past the script's end
// yields zero bytes (so every level ends) and marks the stream failed.
class LDataStreamPane : public LDataStreamTable {
public:
    LDataStreamPane(std::span<const uint8_t> script, const LPaneScriptRefs& refs, int32_t depth = 0);

    uint8_t ReadU8();
    int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
    uint16_t ReadU16();
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }

    const LPaneScriptRefs& Refs() const { return m_refs; }
    int32_t Depth() const { return m_depth; }

private:
    const LPaneScriptRefs& m_refs;
    int32_t m_depth;
};

// Writes pane scripts in C++: each call appends the bytes of one opcode or
// operand, interning references into the registry.
class LPaneScriptBuilder {
public:
    explicit LPaneScriptBuilder(LPaneScriptRefs& refs) : m_refs(refs) {}

    LPaneScriptBuilder& Create(LPaneFactory factory);
    LPaneScriptBuilder& Rect(int16_t x, int16_t y, int16_t width, int16_t height);
    LPaneScriptBuilder& Children();
    LPaneScriptBuilder& End();
    LPaneScriptBuilder& Include(std::span<const uint8_t> script);
    LPaneScriptBuilder& Command(LPaneCommand command);
    LPaneScriptBuilder& SetId(int32_t id);
    LPaneScriptBuilder& Ctrl(LValueCtrlFactory factory);
    LPaneScriptBuilder& Data(std::span<std::byte> data);
    LPaneScriptBuilder& Label(const char* text);

    LPaneScriptBuilder& U8(uint8_t v);
    LPaneScriptBuilder& I8(int8_t v) { return U8(static_cast<uint8_t>(v)); }
    LPaneScriptBuilder& U16(uint16_t v);
    LPaneScriptBuilder& I16(int16_t v) { return U16(static_cast<uint16_t>(v)); }
    LPaneScriptBuilder& U32(uint32_t v);
    LPaneScriptBuilder& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // Without the spare room the writing left: the scripts stay built.
    std::vector<uint8_t> Take()
    {
        m_bytes.shrink_to_fit();
        return std::move(m_bytes);
    }

private:
    LPaneScriptRefs& m_refs;
    std::vector<uint8_t> m_bytes;
};

// Interprets one level of a script: creates its panes under the parent and
// answers the level's first pane (none when it created nothing). A reference
// the registry does not know, or includes nested deeper than 32, stop the
// build and leave the stream failed.
LPane* BuildPanesFromScript(LDataStreamPane& stream, LPane* parent, LPane* last);

// Builds a script under the target inside one build guard; the target is
// refreshed once when the outermost build ends.
LPane* BuildSubPanes(LPane* target, std::span<const uint8_t> script, const LPaneScriptRefs& refs);
LPane* BuildSubPanes(LPane* target, std::span<const uint8_t> script);

// The framework's command: reads a signed 32-bit id into the last pane.
void PaneCmdSetId(LDataStreamPane& stream, LPane* last);
// The factory of a plain LPane.
LPane* PaneFactoryPane(LDataStreamPane& stream, LPane* parent);
