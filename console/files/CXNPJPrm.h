#pragma once

// Sections of the project file. Every chunk of the XNPJ tree is read and
// written by one section object: defaults, byte-order swap, export from and
// import into the console, and the reading of its own chunk and payload.
// Reading is tolerant: a record starts from its defaults and takes at most
// its own size from the file, children are found in any order, unknown
// chunks are skipped and list counts are capped at the section's own. What a
// missing child means is asked up the parent chain; the root answers.
//
// Results of reading: 0 read, 1 absent, negative the stream's error code
// (damage among them, which no rule forgives). A negative result ends the
// read up to the root wherever it arises, inside a list or a group too: a
// load that went on would report success with half a mix read.

#include "console/files/CXNPJDataStreamChunk.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CXNPJPrm;
class CXNPJRecordPrm;

// The five ways a section holds children. Each container names its own.
enum class EXNPJPattern : std::uint8_t {
    kPlain,        // children of different tags, found in any order
    kSingleChild,  // one child, one search, no mark
    kCountedTable, // u16 count, then members of one tag; always written
    kNamedGroup,   // as a counted table, left out when this console has no members
    kWrapper,      // children of different tags in a chunk of its own, left out when empty
};

// The meaning of one section's bytes, bound to a section the tree builds:
// its defaults, what it takes from the console before writing and what it
// gives back after a successful read. It sees the section's data in file
// byte order.
class CXNPJConv {
public:
    virtual ~CXNPJConv() = default;
    virtual void Defaults(CXNPJPrm& /*section*/) {}
    // Whether Defaults writes bytes of the section's record and touches
    // nothing else: a read that replaces the whole record may then leave
    // them out. Asked once while the converter is bound (as is the next),
    // so the answer must not change.
    [[nodiscard]] virtual bool DefaultsStayInRecord() const noexcept { return false; }
    // Whether Defaults writes every byte of the section's record, so that
    // a write need not zero it first.
    [[nodiscard]] virtual bool DefaultsFillRecord(CXNPJPrm& /*section*/) { return false; }
    virtual void Export(CXNPJPrm& section) = 0;
    virtual void Import(CXNPJPrm& section) = 0;
};

class CXNPJPrm {
public:
    enum : std::int32_t {
        kReadDone = 0,
        kReadAbsent = 1,
    };

    CXNPJPrm(CXNPJPrm* parent, const char* tag) noexcept : m_parent(parent), m_tag(tag) {}
    CXNPJPrm(const CXNPJPrm&) = delete;
    CXNPJPrm& operator=(const CXNPJPrm&) = delete;
    virtual ~CXNPJPrm() = default;

    virtual void SetDefaults() {}
    virtual void SwapRecord() {}
    virtual void ExportRecord() {}
    virtual void ImportRecord() {}
    // The section as a record when it is one: a cast without a search
    // through the types, for the walks that ask it of every item.
    [[nodiscard]] virtual CXNPJRecordPrm* AsRecord() noexcept { return nullptr; }
    // Whether reading goes on after a child's result: asked of the parent;
    // a section without parent goes on only after success. The answers
    // have no other effect: the walk asks only after absence, reading
    // always going on after success and never after a failure.
    [[nodiscard]] virtual bool OnChildResult(std::int32_t result, CXNPJPrm* child);
    [[nodiscard]] virtual bool AcceptsVersion(std::uint16_t /*version*/, std::int16_t /*revision*/) const
    {
        return true;
    }
    // Finds the section's chunk forward from the stream's position.
    [[nodiscard]] virtual std::int32_t ReadChunk(CDataStreamRW& stream);
    [[nodiscard]] virtual bool WriteChunk(CDataStreamRW& stream);
    [[nodiscard]] virtual std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) = 0;
    [[nodiscard]] virtual bool WritePayload(CXNPJDataStreamChunk& chunk) = 0;
    // The size WritePayload is going to write, announced in the chunk's
    // header (-1: not known before). Another size than announced is
    // patched as an unknown one is.
    [[nodiscard]] virtual std::int64_t GetWriteSize() { return -1; }

    // Defaults, swap, chunk; after a successful read swap back and import.
    // A section whose defaults stay in its record has them put off until
    // something would see them (LayPendingDefaults): a payload that replaces
    // the whole record never needs them.
    [[nodiscard]] static std::int32_t ReadSection(CXNPJPrm& section, CDataStreamRW& stream);
    // Defaults, export, swap, chunk; no zeroing where the converter's
    // defaults fill the whole record.
    [[nodiscard]] static bool WriteSection(CXNPJPrm& section, CDataStreamRW& stream);
    // A forward search, then a second one from the stream's mark when the
    // first found no chunk, so that siblings may stand in any order. A chunk
    // found but incomplete is not searched for again: that would read every
    // level beneath it twice, each level doubling the work. The
    // stream's error is cleared (damage stays) and the child's OnChildResult
    // turns a forgiven result into 0. A null child reads as 0.
    [[nodiscard]] static std::int32_t ReadChild(CXNPJPrm* child, CDataStreamRW& stream, const char* tag = nullptr);
    // As ReadChild with the forward search only: the members of one tag,
    // each the next chunk after the one before.
    [[nodiscard]] static std::int32_t ReadChildOnce(CXNPJPrm* child, CDataStreamRW& stream,
                                                    const char* tag = nullptr);
    // A null child counts as written; a tag given replaces the child's first.
    [[nodiscard]] static bool WriteChild(CXNPJPrm* child, CDataStreamRW& stream, const char* tag = nullptr);

    [[nodiscard]] CXNPJPrm* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] const char* GetTag() const noexcept { return m_tag; }
    // A parent that gives its children their tags sets them here.
    void SetTag(const char* tag) noexcept { m_tag = tag; }
    [[nodiscard]] std::uint8_t GetVersion2() const noexcept { return m_version2; }
    // Whether the last read walk found the section's chunk and read it.
    [[nodiscard]] bool WasRead() const noexcept { return m_wasRead; }
    // The converter is the caller's and must outlive the section.
    void SetConverter(CXNPJConv* converter) noexcept
    {
        m_converter = converter;
        m_reach = EDefaultsReach::kUnasked;
    }
    [[nodiscard]] CXNPJConv* GetConverter() const noexcept { return m_converter; }
    // What a successful read ends with: the section's own import, then its
    // converter's. A section that reads its members' records itself hands
    // them on with it.
    void RunImport();

protected:
    // A section that read its chunk without a chunk object of its own notes
    // what ReadChunk notes of a chunk found.
    void NoteFound(std::uint8_t version2) noexcept
    {
        m_wasFound = true;
        m_version2 = version2;
    }
    // Whether SetDefaults and the converter's Defaults write nothing but the
    // section's record and SwapRecord nothing but the record: the section's
    // defaults may then be put off during a read, and its zeroing left to
    // a converter that fills the record on a write. Such a section's read
    // lays or drops them (below) before it writes any byte of the record.
    // Asked once while a converter is bound.
    [[nodiscard]] virtual bool DefaultsStayInRecord() { return false; }
    // The defaults a read put off, laid now in file order as ReadSection
    // lays the others (nothing when none are pending).
    void LayPendingDefaults()
    {
        if (m_defaultsPending) {
            m_defaultsPending = false;
            LayReadDefaults();
        }
    }
    // The bytes about to be written replace the whole record: the defaults
    // put off are not needed.
    void DropPendingDefaults() noexcept { m_defaultsPending = false; }

private:
    // What the section's defaults reach: beyond the record, the record, or
    // every byte of it.
    enum class EDefaultsReach : std::uint8_t { kUnasked, kBeyondRecord, kRecord, kWholeRecord };

    static std::int32_t Judge(CXNPJPrm& child, CDataStreamRW& stream, std::int32_t result);
    // Defaults, then the swap to file order, so that the bytes a short chunk
    // does not supply are right again after the swap back.
    void LayReadDefaults();
    // Asked of the section and its converter once per converter bound: the
    // walks ask it of every record.
    [[nodiscard]] EDefaultsReach DefaultsReach()
    {
        if (m_reach == EDefaultsReach::kUnasked) {
            m_reach = AskDefaultsReach();
        }
        return m_reach;
    }
    [[nodiscard]] EDefaultsReach AskDefaultsReach();

    CXNPJPrm* m_parent;
    const char* m_tag;
    std::uint8_t m_version2 = 0;
    bool m_wasRead = false;
    bool m_wasFound = false;
    bool m_defaultsPending = false;
    EDefaultsReach m_reach = EDefaultsReach::kUnasked;
    CXNPJConv* m_converter = nullptr;
};

// A leaf with one fixed record. The record is described by its field widths
// in file order: fields of 2 and 4 bytes are numbers and change byte order
// in SwapRecord (big-endian in the file); any other width is raw bytes.
class CXNPJRecordPrm : public CXNPJPrm {
public:
    CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, std::span<const std::uint8_t> fieldWidths);
    // A record of raw bytes that keep their order.
    CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, std::uint32_t rawSize);
    // A record of the same fields as another.
    CXNPJRecordPrm(CXNPJPrm* parent, const char* tag, const CXNPJRecordPrm& shape);
    ~CXNPJRecordPrm() override = default;

    // All zero unless a kind lays other defaults.
    void SetDefaults() override;
    void SwapRecord() override;
    [[nodiscard]] CXNPJRecordPrm* AsRecord() noexcept override { return this; }
    // Inside a chunk over memory the record's chunk is found, read and
    // written in one step (TakePayload, PutPayload), as ReadPayload and
    // WritePayload would through a chunk object of its own (which takes every
    // other case).
    [[nodiscard]] std::int32_t ReadChunk(CDataStreamRW& stream) override;
    [[nodiscard]] bool WriteChunk(CDataStreamRW& stream) override;
    // min(payload, record size) bytes over the start of the record.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] std::int64_t GetWriteSize() override { return GetRecordSize(); }

    [[nodiscard]] std::uint8_t* GetRecord() noexcept { return m_record.data(); }
    [[nodiscard]] std::uint32_t GetRecordSize() const noexcept { return static_cast<std::uint32_t>(m_record.size()); }
    // The payload size of the chunk last read (behind its version bytes).
    [[nodiscard]] std::uint32_t GetStoredSize() const noexcept { return m_storedSize; }

protected:
    // True unless the converter's defaults reach beyond the record.
    [[nodiscard]] bool DefaultsStayInRecord() override;
    // The payload behind the version bytes, whole in memory, taken as
    // ReadPayload would take it from the chunk; false when ReadPayload would
    // not end in kReadDone on it (nothing taken: a chunk object then reads it).
    // Before it writes, it lays the defaults a read put off, or drops them
    // when it writes every byte of the record.
    [[nodiscard]] virtual bool TakePayload(const std::uint8_t* payload, std::uint32_t size);
    // The GetWriteSize() bytes WritePayload writes, into room for them.
    virtual void PutPayload(std::uint8_t* room);
    // A kind whose payload has a shape of its own overrides ReadPayload and
    // WritePayload, and TakePayload, PutPayload and GetWriteSize to match.

private:
    std::span<const std::uint8_t> m_fields;
    std::uint32_t m_storedSize = 0;
    std::vector<std::uint8_t> m_record;
};

// A section whose payload is a row of child sections of different tags:
// a plain container or a wrapper reads them in any order (each child found
// forward, then once more from the mark set where the children begin); a
// single child is found forward only. The children are not owned.
class CXNPJContainerPrm : public CXNPJPrm {
public:
    CXNPJContainerPrm(CXNPJPrm* parent, const char* tag, EXNPJPattern pattern = EXNPJPattern::kPlain) noexcept
        : CXNPJPrm(parent, tag), m_pattern(pattern)
    {
    }
    ~CXNPJContainerPrm() override = default;

    void AddChild(CXNPJPrm& child) { m_children.push_back(&child); }
    // A processor record of a dynamics section: a section with processors
    // counts as absent unless at least one of them was read, whatever else
    // it held.
    void AddProcessor(CXNPJPrm& child)
    {
        AddChild(child);
        m_processors.push_back(&child);
    }

    // A wrapper without children is left out and counts as written.
    [[nodiscard]] bool WriteChunk(CDataStreamRW& stream) override;
    // Stops at the first child whose result the chain does not forgive.
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    [[nodiscard]] EXNPJPattern GetPattern() const noexcept { return m_pattern; }

    // A shape of the container: only the children of these tags are written
    // and read, the others count as null children (skipped, counted as
    // read) until HoldAll; no tags hold all.
    void HoldOnly(std::span<const char* const> tags);
    void HoldAll() { m_heldOut.clear(); }

private:
    [[nodiscard]] CXNPJPrm* Held(std::size_t i) const;

    EXNPJPattern m_pattern;
    std::vector<CXNPJPrm*> m_children;
    std::vector<bool> m_heldOut;
    std::vector<CXNPJPrm*> m_processors;
};

// A counted table or a named group: a 16-bit big-endian count, then that
// many member sections of one tag. Members are found one after the other by
// forward search, so a missing member ends the list; the count read is
// capped at the section's own; members beyond the stored count keep their
// values. A named group whose own count is 0 is neither written nor looked
// for, and an absent group is judged by its first member's version rule
// (after both searches of its container, so that a group stored earlier
// than its place is still found). A list given no pattern is a named group.
class CXNPJListPrm : public CXNPJPrm {
public:
    CXNPJListPrm(CXNPJPrm* parent, const char* tag, const char* itemTag,
                 EXNPJPattern pattern = EXNPJPattern::kNamedGroup) noexcept
        : CXNPJPrm(parent, tag), m_itemTag(itemTag), m_pattern(pattern)
    {
    }
    ~CXNPJListPrm() override = default;

    // Item i for i below the count, none beyond.
    [[nodiscard]] virtual CXNPJPrm* GetChild(std::int32_t index) const = 0;
    [[nodiscard]] virtual std::int32_t GetChildCount() const = 0;

    [[nodiscard]] bool AcceptsVersion(std::uint16_t version, std::int16_t revision) const override;
    [[nodiscard]] std::int32_t ReadChunk(CDataStreamRW& stream) override;
    [[nodiscard]] bool WriteChunk(CDataStreamRW& stream) override;
    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    [[nodiscard]] const char* GetItemTag() const noexcept { return m_itemTag; }
    [[nodiscard]] EXNPJPattern GetPattern() const noexcept { return m_pattern; }
    // The item count the file gave when the list was last read.
    [[nodiscard]] std::uint16_t GetStoredCount() const noexcept { return m_storedCount; }
    // How many members that read found and read (a null member counts).
    [[nodiscard]] std::int32_t GetReadCount() const noexcept { return m_readCount; }

protected:
    // What a list reading its items itself found: the count stored and the
    // items read.
    void SetReadCounts(std::uint16_t stored, std::int32_t read) noexcept
    {
        m_storedCount = stored;
        m_readCount = read;
    }
    // The items behind a count read from the file, capped at the own count.
    [[nodiscard]] std::int32_t ReadItems(CXNPJDataStreamChunk& chunk, std::uint16_t stored);
    [[nodiscard]] bool WriteItems(CXNPJDataStreamChunk& chunk);

private:
    [[nodiscard]] bool IsEmptyGroup() const { return m_pattern == EXNPJPattern::kNamedGroup && GetChildCount() == 0; }

    const char* m_itemTag;
    EXNPJPattern m_pattern;
    std::uint16_t m_storedCount = 0;
    std::int32_t m_readCount = 0;
};

// A list over items the caller owns.
class CXNPJItemListPrm : public CXNPJListPrm {
public:
    CXNPJItemListPrm(CXNPJPrm* parent, const char* tag, const char* itemTag,
                     EXNPJPattern pattern = EXNPJPattern::kNamedGroup) noexcept
        : CXNPJListPrm(parent, tag, itemTag, pattern)
    {
    }
    ~CXNPJItemListPrm() override = default;

    void AddItem(CXNPJPrm& item) { m_items.push_back(&item); }
    // Children of other tags that stand between the count and the items.
    void AddLead(CXNPJPrm& lead) { m_leads.push_back(&lead); }

    [[nodiscard]] std::int32_t ReadPayload(CXNPJDataStreamChunk& chunk) override;
    [[nodiscard]] bool WritePayload(CXNPJDataStreamChunk& chunk) override;

    [[nodiscard]] CXNPJPrm* GetChild(std::int32_t index) const override;
    [[nodiscard]] std::int32_t GetChildCount() const override { return static_cast<std::int32_t>(m_items.size()); }

protected:
    // The leads, each found forward once; the first result the chain does
    // not forgive, else 0.
    [[nodiscard]] std::int32_t ReadLeads(CXNPJDataStreamChunk& chunk);

private:
    std::vector<CXNPJPrm*> m_items;
    std::vector<CXNPJPrm*> m_leads;
};
