#pragma once

// Trees of named items read from compiled-in word tables (the menus of the
// user buttons and the like). A node owns its children; a child destroyed on
// its own leaves its parent.
//
// Table words are 32-bit little-endian references, never pointers: a text
// reference k (k >= 1) names entry k - 1 of the tree's text table, an
// element reference k names entry k - 1 of its factory table, and 0 is
// "none" or the end of a list. The tables come with the build (SDataTreeRefs)
// and are handed down from parent to child.

#include "console/runtime/CDataStream.h"
#include "console/runtime/CObjList.h"

#include <cstdint>
#include <memory>
#include <span>

class CDataTree;

using DataTreeFactory = std::unique_ptr<CDataTree> (*)();

struct SDataTreeRefs {
    std::span<const char* const> texts;
    std::span<const DataTreeFactory> factories;

    // Text of a reference; null for 0 or an unknown reference.
    [[nodiscard]] const char* Text(std::uint32_t ref) const noexcept;
    // Factory of a reference; null for 0 or an unknown reference.
    [[nodiscard]] DataTreeFactory Factory(std::uint32_t ref) const noexcept;
};

class CDataTree : public CObjLinker<CDataTree> {
public:
    explicit CDataTree(const char* text = nullptr) noexcept : m_text(text) {}
    CDataTree(const CDataTree&) = delete;
    CDataTree& operator=(const CDataTree&) = delete;
    // Leaves the parent and destroys every child.
    virtual ~CDataTree();

    // Reads the node's text reference (and, in derived nodes, their own
    // words), then joins the parent's children (when given). False when the
    // stream came short; the node is then still attached, with what it read.
    virtual bool ReadFromStream(CDataStream& stream, CDataTree* parent);
    [[nodiscard]] virtual const char* GetText() const { return m_text; }
    [[nodiscard]] virtual std::int32_t GetChildCount() const { return m_childCount; }
    [[nodiscard]] virtual const char* GetChildText(std::int32_t n) const;
    // The object a menu entry stands for; none in the base.
    [[nodiscard]] virtual void* CreateItem(std::intptr_t argument);
    [[nodiscard]] virtual void* CreateChildItem(std::int32_t n, std::intptr_t argument);
    // Derived menus reorder entries: MapIndex a permutation, UnmapIndex its inverse.
    [[nodiscard]] virtual std::int32_t MapIndex(std::int32_t i) const { return i; }
    [[nodiscard]] virtual std::int32_t UnmapIndex(std::int32_t i) const { return i; }

    // Takes ownership of the child and appends it to the children.
    CDataTree* AddChild(std::unique_ptr<CDataTree> child);
    [[nodiscard]] CDataTree* GetChild(std::int32_t n) const;
    [[nodiscard]] CDataTree* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] std::uint32_t GetTextRef() const noexcept { return m_textRef; }
    // The reference tables of this node (its own, else its parent's).
    [[nodiscard]] const SDataTreeRefs* GetRefs() const noexcept;
    void SetRefs(const SDataTreeRefs* refs) noexcept { m_refs = refs; }

    // Reads a root node over a compiled-in table of unbounded size.
    bool BuildFromTable(const void* table, const SDataTreeRefs* refs);

protected:
    void SetText(const char* text) noexcept { m_text = text; }
    // Reads a text reference word and takes its text.
    bool ReadTextRef(CDataStream& stream, const SDataTreeRefs* refs);

private:
    void AttachTo(CDataTree* parent) noexcept;

    CDataTree* m_parent = nullptr;
    const char* m_text;
    std::uint32_t m_textRef = 0;
    const SDataTreeRefs* m_refs = nullptr;
    CObjAnchor<CDataTree> m_children;
    std::int32_t m_childCount = 0;
};

// After its own text: element references, each built by its factory and
// read from the stream as a child; 0 ends the list.
class CDataTreeWithElements : public CDataTree {
public:
    using CDataTree::CDataTree;
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
};

// After its own text: text references, each a plain child; 0 ends the list.
class CDataTreeWithStrings : public CDataTree {
public:
    using CDataTree::CDataTree;
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
};
