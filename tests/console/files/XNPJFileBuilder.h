#pragma once

// A small builder of crafted project files: a saved file is parsed into its
// chunk tree, the tree is edited (children reordered, removed or added,
// records cut or grown, counts changed) and written out again with every
// enclosing size made right. A chunk is taken as a container when its
// payload, behind 2 (version bytes), 4 (and a count) or 6 ("PROJ") bytes,
// is exactly a row of chunks with tags of capitals, digits and spaces.

#include "tests/console/files/FilesTestSupport.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace test {

struct XNPJNode {
    std::string tag;
    Bytes head;  // a container's bytes in front of its children
    Bytes bytes; // a leaf's whole payload, version bytes included
    std::vector<XNPJNode> children;
    bool container = false;

    // The first child of that tag, the n-th of them with n given.
    XNPJNode& Child(const std::string& name, int n = 0)
    {
        for (XNPJNode& child : children) {
            if (child.tag == name && n-- == 0) {
                return child;
            }
        }
        ADD_FAILURE() << "no child " << name << " in " << tag;
        static XNPJNode none;
        return none;
    }
    XNPJNode& At(std::initializer_list<const char*> path)
    {
        XNPJNode* node = this;
        for (const char* name : path) {
            node = &node->Child(name);
        }
        return *node;
    }
    void Remove(const std::string& name)
    {
        const auto found =
            std::find_if(children.begin(), children.end(), [&](const XNPJNode& c) { return c.tag == name; });
        ASSERT_NE(found, children.end()) << name;
        children.erase(found);
    }
    // The count in front of a list's members.
    void SetCount(std::uint16_t count)
    {
        ASSERT_EQ(head.size(), 4u) << tag;
        head[2] = static_cast<std::uint8_t>(count >> 8);
        head[3] = static_cast<std::uint8_t>(count);
    }
};

inline bool IsTagCharacter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
}

inline bool ParseRow(const Bytes& b, std::size_t from, std::size_t end, std::vector<XNPJNode>& row);

inline XNPJNode ParseChunk(const Bytes& b, std::size_t at)
{
    XNPJNode node;
    node.tag.assign(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t from = at + 8;
    const std::size_t end = from + LoadBE32(b, at + 4);
    for (const std::size_t head : {std::size_t{2}, std::size_t{4}, std::size_t{6}}) {
        std::vector<XNPJNode> row;
        if (from + head < end && ParseRow(b, from + head, end, row)) {
            node.container = true;
            node.head.assign(b.begin() + static_cast<std::ptrdiff_t>(from),
                             b.begin() + static_cast<std::ptrdiff_t>(from + head));
            node.children = std::move(row);
            return node;
        }
    }
    node.bytes.assign(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(end));
    return node;
}

inline bool ParseRow(const Bytes& b, std::size_t from, std::size_t end, std::vector<XNPJNode>& row)
{
    while (from < end) {
        if (from + 8 > end || !std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from),
                                           b.begin() + static_cast<std::ptrdiff_t>(from + 4), IsTagCharacter)) {
            return false;
        }
        const std::size_t next = from + 8 + LoadBE32(b, from + 4);
        if (next > end) {
            return false;
        }
        row.push_back(ParseChunk(b, from));
        from = next;
    }
    return true;
}

// The file as a tree: its root is the "XNPJ" chunk.
inline XNPJNode ParseFile(const Bytes& file)
{
    return ParseChunk(file, 0);
}

inline Bytes Build(const XNPJNode& node)
{
    Bytes payload = node.container ? node.head : node.bytes;
    for (const XNPJNode& child : node.children) {
        const Bytes built = Build(child);
        payload.insert(payload.end(), built.begin(), built.end());
    }
    return Chunk(node.tag, payload);
}

// A leaf of raw bytes (a crafted record or an unknown chunk).
inline XNPJNode Leaf(const std::string& tag, const Bytes& bytes)
{
    XNPJNode node;
    node.tag = tag;
    node.bytes = bytes;
    return node;
}

// The node written as it is and then cut to its first n payload bytes: the
// chunk's own size says n, the children inside it may claim more.
inline void CutPayload(XNPJNode& node, std::size_t n)
{
    const Bytes whole = Build(node);
    node.bytes.assign(whole.begin() + 8, whole.begin() + 8 + static_cast<std::ptrdiff_t>(n));
    node.container = false;
    node.head.clear();
    node.children.clear();
}

} // namespace test
