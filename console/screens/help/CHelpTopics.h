#pragma once

// The help topics: a tree whose root "HELP" holds one node per topic, each
// with its title, its page (compiled-in HTML text) and a 16-bit value. The
// tree is read from a compiled-in element stream on first use.

#include "console/runtime/CDataTree.h"

#include <cstdint>
#include <span>

// One topic.
class CHelpDTreeContents : public CDataTree {
public:
    // What CreateItem answers for its argument.
    enum : std::intptr_t { kItemPage = 0, kItemValue = 1 };

    // After the title: the page's text reference (4 bytes) and the value (2 bytes).
    bool ReadFromStream(CDataStream& stream, CDataTree* parent) override;
    // The page text for kItemPage, the value for kItemValue, else null.
    [[nodiscard]] void* CreateItem(std::intptr_t argument) override;

    [[nodiscard]] const char* GetPage() const noexcept { return m_page; }
    [[nodiscard]] std::uint16_t GetValue() const noexcept { return m_value; }

private:
    const char* m_page = nullptr;
    std::uint16_t m_value = 0;
};

// The root of the topics, filled from the stream when it has no children.
class CDataTreeHelpMenu : public CDataTreeWithElements {
public:
    CDataTreeHelpMenu() noexcept;
    // False when the compiled-in stream is damaged.
    bool Fill();
};

// The one help tree of the run, filled on first use.
[[nodiscard]] CDataTreeHelpMenu& HelpMenuTree();

// The compiled-in stream and its references (titles and pages are texts,
// topics a factory).
[[nodiscard]] std::span<const std::uint8_t> HelpTopicStream() noexcept;
[[nodiscard]] const SDataTreeRefs& HelpTopicRefs() noexcept;
inline constexpr int kHelpTopicCount = 28;
// The pages as compiled in from the page files, in topic order (generated
// by the build).
[[nodiscard]] std::span<const char* const> HelpPageTexts() noexcept;
