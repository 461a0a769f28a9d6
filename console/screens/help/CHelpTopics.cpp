/*
 * Reads each help topic's page reference and value from the compiled-in stream and hands them out
 * as items, and fills the single HELP root from that stream. HelpMenuTree calls Fill on every
 * call, but Fill returns at once when the root already has children, so only the first call builds
 * the tree.
 */
#include "console/screens/help/CHelpTopics.h"

#include "console/runtime/CDataStream.h"

bool CHelpDTreeContents::ReadFromStream(CDataStream& stream, CDataTree* parent)
{
    const bool named = CDataTree::ReadFromStream(stream, parent);
    std::uint32_t page = 0;
    std::uint16_t value = 0;
    // The reads stop at the first one that fails, so a failed title read leaves page and value at
    // 0.
    const bool ok = named && stream.ReadU32LE(page) && stream.ReadU16LE(value);
    const SDataTreeRefs* refs = GetRefs();
    m_page = refs != nullptr ? refs->Text(page) : nullptr;
    m_value = value;
    return ok;
}

void* CHelpDTreeContents::CreateItem(std::intptr_t argument)
{
    switch (argument) {
    case kItemPage: return const_cast<char*>(m_page);
    case kItemValue: return reinterpret_cast<void*>(static_cast<std::intptr_t>(m_value));
    default: return nullptr;
    }
}

CDataTreeHelpMenu::CDataTreeHelpMenu() noexcept : CDataTreeWithElements("HELP") {}

bool CDataTreeHelpMenu::Fill()
{
    if (GetChildCount() > 0) return true;
    const char* name = GetText();
    const bool ok = BuildFromTable(HelpTopicStream().data(), &HelpTopicRefs());
    // The stream's root carries no name of its own: the root keeps "HELP".
    SetText(name);
    return ok;
}

CDataTreeHelpMenu& HelpMenuTree()
{
    static CDataTreeHelpMenu tree;
    (void)tree.Fill();
    return tree;
}
