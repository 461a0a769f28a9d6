/*
 * Builds trees of nodes from a stream of 32-bit reference words. Each node resolves its text
 * reference through the nearest reference tables up its parent chain. Derived nodes then read a
 * list of references ended by 0, building children either through factories or as plain text
 * nodes. A node owns the children attached to it and deletes them in its destructor, while each
 * child's destructor unlinks it from its parent's list and count. BuildFromTable must give the
 * root its tables before reading, because children find theirs only through their parent.
 */
#include "console/runtime/CDataTree.h"

namespace {

// Hands each reference of a list ended by 0 to take; false on a short read
// or when take refuses one.
template <class Take>
bool ReadRefList(CDataStream& stream, Take take)
{
    // No bound on the list: only a 0 word, a failed read or a refusal from take ends the loop.
    for (;;) {
        std::uint32_t ref = 0;
        if (!stream.ReadU32LE(ref)) {
            return false;
        }
        if (ref == 0) {
            return true;
        }
        if (!take(ref)) {
            return false;
        }
    }
}

} // namespace

// ---- SDataTreeRefs --------------------------------------------------------

const char* SDataTreeRefs::Text(std::uint32_t ref) const noexcept
{
    if (ref == 0 || ref > texts.size()) {
        return nullptr;
    }
    // Reference k names entry k - 1, so reference 1 gives texts[0] and reference texts.size()
    // gives the last entry.
    return texts[ref - 1];
}

DataTreeFactory SDataTreeRefs::Factory(std::uint32_t ref) const noexcept
{
    if (ref == 0 || ref > factories.size()) {
        return nullptr;
    }
    return factories[ref - 1];
}

// ---- CDataTree ------------------------------------------------------------

CDataTree::~CDataTree()
{
    if (m_parent != nullptr) {
        (void)m_parent->m_children.Remove(this);
        --m_parent->m_childCount;
        m_parent = nullptr;
    }
    // Each child's destructor unlinks it from this node.
    while (CDataTree* child = m_children.Head()) {
        // Each child's destructor removes it from m_children, so Head moves on; without that
        // unlinking this loop would not end.
        delete child;
    }
}

void CDataTree::AttachTo(CDataTree* parent) noexcept
{
    // Attaching again to the same parent does nothing, so the node is never appended twice to one
    // list.
    if (parent == nullptr || parent == m_parent) {
        return;
    }
    m_parent = parent;
    parent->m_children.Append(this);
    ++parent->m_childCount;
}

CDataTree* CDataTree::AddChild(std::unique_ptr<CDataTree> child)
{
    if (child == nullptr || child->m_parent != nullptr) {
        return nullptr;
    }
    CDataTree* raw = child.release(); // owned by this node from here on
    raw->AttachTo(this);
    return raw;
}

const SDataTreeRefs* CDataTree::GetRefs() const noexcept
{
    // The nearest node holding its own tables wins: a grandchild without tables under a root with
    // tables gets the root's.
    for (const CDataTree* node = this; node != nullptr; node = node->m_parent) {
        if (node->m_refs != nullptr) {
            return node->m_refs;
        }
    }
    return nullptr;
}

bool CDataTree::ReadTextRef(CDataStream& stream, const SDataTreeRefs* refs)
{
    std::uint32_t ref = 0;
    const bool ok = stream.ReadU32LE(ref);
    // The reference and its text are kept even after a short read; an unknown reference leaves a
    // null text.
    m_textRef = ref;
    m_text = refs != nullptr ? refs->Text(ref) : nullptr;
    return ok;
}

bool CDataTree::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    // The node is not attached yet, so GetRefs cannot reach the parent; the parent's tables are
    // looked up directly.
    const SDataTreeRefs* refs = m_refs != nullptr ? m_refs : (parent != nullptr ? parent->GetRefs() : nullptr);
    const bool ok = ReadTextRef(stream, refs);
    AttachTo(parent);
    return ok;
}

const char* CDataTree::GetChildText(std::int32_t n) const
{
    const CDataTree* child = GetChild(n);
    return child != nullptr ? child->GetText() : nullptr;
}

void* CDataTree::CreateItem(std::intptr_t /*argument*/)
{
    return nullptr;
}

void* CDataTree::CreateChildItem(std::int32_t n, std::intptr_t argument)
{
    CDataTree* child = GetChild(n);
    return child != nullptr ? child->CreateItem(argument) : nullptr;
}

CDataTree* CDataTree::GetChild(std::int32_t n) const
{
    // The bound comes from m_childCount; At then walks from the head, so lookup time grows with n.
    if (n < 0 || n >= m_childCount) {
        return nullptr;
    }
    return m_children.At(n);
}

bool CDataTree::BuildFromTable(const void* table, const SDataTreeRefs* refs)
{
    m_refs = refs;
    CDataStreamScript stream(table);
    // The read must succeed and the stream's kept result must still be success.
    return ReadFromStream(stream, nullptr) && stream.IsSuccess();
}

// ---- derived trees --------------------------------------------------------

bool CDataTreeWithElements::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    if (!CDataTree::ReadFromStream(stream, parent)) {
        return false;
    }
    // The base read has attached this node, so GetRefs now reaches the parent's tables.
    const SDataTreeRefs* refs = GetRefs();
    return ReadRefList(stream, [&](std::uint32_t ref) {
        const DataTreeFactory factory = refs != nullptr ? refs->Factory(ref) : nullptr;
        if (factory == nullptr) {
            // An unknown reference cannot be skipped safely: its words are
            // not known. The damaged table ends here.
            (void)stream.SetResult(CExceptionResult::kResultShortRead);
            return false;
        }
        std::unique_ptr<CDataTree> element = factory();
        if (element == nullptr) {
            // A null element is skipped and the list goes on.
            return true; // a factory may answer nothing
        }
        CDataTree* raw = element.get();
        const bool ok = raw->ReadFromStream(stream, this);
        // The child attaches itself to this node while reading; if it did not, element still owns
        // it and deletes it when the lambda returns.
        if (raw->GetParent() == this) {
            (void)element.release(); // owned by this node now
        }
        return ok;
    });
}

bool CDataTreeWithStrings::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    if (!CDataTree::ReadFromStream(stream, parent)) {
        return false;
    }
    const SDataTreeRefs* refs = GetRefs();
    return ReadRefList(stream, [&](std::uint32_t ref) {
        (void)AddChild(std::make_unique<CDataTree>(refs != nullptr ? refs->Text(ref) : nullptr));
        return true;
    });
}
