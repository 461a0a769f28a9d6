#pragma once

// The user buttons' function tree: categories, their items and the lists
// of sub-items, read once from a compiled-in table stream. Every node can
// name itself and its children (for a list of the functions) and create the
// handler of a button assigned to it: a node makes its own handler, or the
// handler of one of its children or list entries.

#include "console/runtime/CDataTree.h"
#include "console/surface/CUIUserBtnHandler.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

// The node kinds of the table stream; an element reference of the stream
// is a kind's number (its factory's place in the factory table).
enum class EUserDTree : std::uint32_t {
    kPlain = 1,    // CDataTree
    kElements,     // CDataTreeWithElements
    kEffect,
    kScene,        // code
    kSceneDir,     // count, format
    kSceneUndo,
    kOscOn,
    kMonSrc,
    kZKT09Mgr,
    kZKT09Setup,   // count, format
    kMonDimmer,
    kEffBypsFX,
    kEffEditFX,    // count, format
    kTapTempo,
    kEffBypsGEQ,   // count, format
    kEffEditGEQ,
    kMuteGrp,      // count, format
    kMeterClr,
    kMeterPos,     // code
    kChSelect,     // strings
    kChEdit,       // strings
    kTransport,    // code
    kMute,         // target kind, target index
    kTbDst,
    kZKT90Ctrl,    // code
    kLcdBlackout,
};
inline constexpr std::size_t kUserDTreeKinds = static_cast<std::size_t>(EUserDTree::kLcdBlackout);

// What a node of the function tree adds: the handlers it creates.
class CUserDTreeHandlers {
public:
    virtual ~CUserDTreeHandlers() = default;
    // The handler of the node itself; none in the base.
    [[nodiscard]] virtual std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() { return nullptr; }
    // The handler of child (or list entry) n; the base asks child n for its own.
    [[nodiscard]] virtual std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) = 0;
};

// Any node's own handler (none for nodes outside the family).
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> UserDTreeOwnHandler(CDataTree* node);
// Any node's handler for child n (child n's own for nodes outside the family).
[[nodiscard]] std::unique_ptr<CUIUserBtnHandler> UserDTreeHandlerFor(CDataTree* node, std::int32_t n);

// A node class of the family over one of the data-tree classes.
template <class Base>
class TUserDTree : public Base, public CUserDTreeHandlers {
public:
    using Base::Base;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override
    {
        return UserDTreeOwnHandler(this->GetChild(n));
    }
};

// ---- nodes with a code -------------------------------------------------------------------

class CUserDTreeCoded : public TUserDTree<CDataTree> {
public:
    // The name, then one signed byte: the code.
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
    [[nodiscard]] int GetCode() const noexcept { return m_code; }

private:
    std::int8_t m_code = 0;
};

// A scene action (codes of CUIUserBtnHndlScene).
class CUserDTreeScene : public CUserDTreeCoded {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

// CHANGE METER POINT: 0 CH, 1 BUS.
class CUserDTreeMeterPos : public CUserDTreeCoded {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

// A RECORDER transport: 0 PLAY/STOP, 1 REC, 2 PREV SONG, 3 NEXT SONG; no handler.
class CUserDTreeTransport : public CUserDTreeCoded {};

// An HR-90 link (0 MIDI, 2 ZIRA A, 3 ZIRA B) with its eleven functions; no handler.
class CUserDTreeZKT90Ctrl : public CUserDTreeCoded {
public:
    static constexpr std::int32_t kFunctionCount = 11;
    [[nodiscard]] std::int32_t GetChildCount() const override { return kFunctionCount; }
    [[nodiscard]] const char* GetChildText(std::int32_t n) const override;
};

// MUTE MAIN L/R or MAIN C: a target channel.
class CUserDTreeMute : public TUserDTree<CDataTree> {
public:
    // The name, then the target's kind and index bytes.
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;

private:
    std::int8_t m_kind = -1;
    std::int8_t m_index = 0;
};

// ---- virtual lists --------------------------------------------------------------------------

// A node whose children are a counted list labelled by a format; a child's
// label is the format printed with GetLabelNumber.
class CUserDTreeFmtStr : public TUserDTree<CDataTree> {
public:
    // The name, a 16-bit entry count, the format's text reference.
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
    [[nodiscard]] std::int32_t GetChildCount() const override { return m_count; }
    [[nodiscard]] const char* GetChildText(std::int32_t n) const override;
    // n + 1.
    [[nodiscard]] virtual std::int32_t GetLabelNumber(std::int32_t n) const { return n + 1; }

protected:
    [[nodiscard]] bool HasEntry(std::int32_t n) const noexcept { return n >= 0 && n < m_count; }

private:
    std::int32_t m_count = 0;
    const char* m_format = nullptr;
    mutable std::array<char, 24> m_label{};
};

// DIRECT RECALL: entry n recalls scene n; the label is n itself.
class CUserDTreeSceneDir : public CUserDTreeFmtStr {
public:
    [[nodiscard]] std::int32_t GetLabelNumber(std::int32_t n) const override { return n; }
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// MUTE GROUP: item n switches mute group n.
class CUserDTreeMuteGrp : public CUserDTreeFmtStr {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// KP-9 SETUP: entry n opens the setup of the unit at row n of ZIRA B.
class CUserDTreeZKT09Setup : public CUserDTreeFmtStr {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// EDIT FX: entry n opens FX EDIT on FX n.
class CUserDTreeEffEditFX : public CUserDTreeFmtStr {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// BYPASS GEQ: entry n switches GEQ n's bypass.
class CUserDTreeEffBypsGEQ : public CUserDTreeFmtStr {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// A list whose count and labels the class fixes.
class CUserDTreeFixedList : public TUserDTree<CDataTree> {
public:
    [[nodiscard]] std::int32_t GetChildCount() const override { return Count(); }
    [[nodiscard]] const char* GetChildText(std::int32_t n) const override;

protected:
    [[nodiscard]] virtual std::int32_t Count() const = 0;
    // Prints entry n's label into the buffer.
    virtual void Label(std::int32_t n, std::span<char> buffer) const = 0;
    [[nodiscard]] bool HasEntry(std::int32_t n) const { return n >= 0 && n < Count(); }

private:
    mutable std::array<char, 24> m_label{};
};

// SOURCE SELECT: AUX 1-8, MTX 1-4, MAIN LR, MAIN C, MAIN MONO, MAIN LCR, REC L/R.
class CUserDTreeMonSrc : public CUserDTreeFixedList {
public:
    static constexpr std::int32_t kEntries = 17;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;

protected:
    [[nodiscard]] std::int32_t Count() const override { return kEntries; }
    void Label(std::int32_t n, std::span<char> buffer) const override;
};

// DESTINATION SELECT: AUX 1-8, MTX 1-4, MAIN L, MAIN R, MAIN C.
class CUserDTreeTbDst : public CUserDTreeFixedList {
public:
    static constexpr std::int32_t kEntries = 15;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;

protected:
    [[nodiscard]] std::int32_t Count() const override { return kEntries; }
    void Label(std::int32_t n, std::span<char> buffer) const override;
};

// BYPASS FX: "FX1 L" to "FX4 R".
class CUserDTreeEffBypsFX : public CUserDTreeFixedList {
public:
    static constexpr std::int32_t kEntries = 8;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;

protected:
    [[nodiscard]] std::int32_t Count() const override { return kEntries; }
    void Label(std::int32_t n, std::span<char> buffer) const override;
};

// EDIT GEQ: GEQ1-GEQ4, then the single-GEQ effects "FX1 GEQ" to "FX4 GEQ".
class CUserDTreeEffEditGEQ : public CUserDTreeFixedList {
public:
    static constexpr std::int32_t kEntries = 8;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;

protected:
    [[nodiscard]] std::int32_t Count() const override { return kEntries; }
    void Label(std::int32_t n, std::span<char> buffer) const override;
};

// ---- nodes with their own handler -------------------------------------------------------

// A node that makes one kind of handler.
class CUserDTreeLeaf : public TUserDTree<CDataTree> {};

class CUserDTreeSceneUndo : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

class CUserDTreeOscOn : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

class CUserDTreeZKT09Mgr : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

class CUserDTreeMonDimmer : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

class CUserDTreeTapTempo : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

class CUserDTreeMeterClr : public CUserDTreeLeaf {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

// ---- lists of named items ------------------------------------------------------------------

// EFFECT: listed as BYPASS FX, BYPASS GEQ, EDIT FX, EDIT GEQ, TAP TEMPO
// over the stored items 0, 3, 1, 4, 2.
class CUserDTreeEffect : public TUserDTree<CDataTreeWithElements> {
public:
    [[nodiscard]] std::int32_t MapIndex(std::int32_t i) const override;
    [[nodiscard]] std::int32_t UnmapIndex(std::int32_t i) const override;
};

// CH SELECT: item 0 PREVIOUS, 1 NEXT.
class CUserDTreeChSelect : public TUserDTree<CDataTreeWithStrings> {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
};

// CH EDIT: the six channel switches, listed with PAD SW second.
class CUserDTreeChEdit : public TUserDTree<CDataTreeWithStrings> {
public:
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateHandlerFor(std::int32_t n) override;
    [[nodiscard]] std::int32_t MapIndex(std::int32_t i) const override;
    [[nodiscard]] std::int32_t UnmapIndex(std::int32_t i) const override;
};

// DISPLAY BLACKOUT, named PANEL BLACKOUT while system parameter 0x1700002e is set.
class CUserDTreeLcdBlackout : public TUserDTree<CDataTree> {
public:
    static constexpr prm::Address kPanelNaming = 0x1700002e;
    [[nodiscard]] const char* GetText() const override;
    [[nodiscard]] std::unique_ptr<CUIUserBtnHandler> CreateOwnHandler() override;
};

// ---- the compiled-in tree ------------------------------------------------------------------

// The table stream of the function tree and its reference tables.
[[nodiscard]] std::span<const std::uint8_t> UserDTreeStream() noexcept;
[[nodiscard]] const SDataTreeRefs& UserDTreeRefs() noexcept;
// The tree, read from its stream; none when the stream is damaged.
[[nodiscard]] std::unique_ptr<CDataTree> BuildUserDTree();
