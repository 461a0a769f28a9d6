#include "console/screens/help/CHelpTopics.h"

#include "console/runtime/CDataStreamText.h"
#include "console/screens/help/CHTMLParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct STopic {
    int n;
    const char* title;
    std::uint16_t value;
};

// A sample of the table, first and last included.
constexpr STopic kSample[] = {
    {1, "KQ-52 OVERVIEW", 0xFFFF},
    {4, "PATCHBAY", 0x0104},
    {6, "EQ AND FILTER", 0x0182},
    {20, "METERS", 0x0100},
    {21, "MONITOR AND SOLO", 0x010C},
    {25, "USER SETUP AND USER BUTTONS, FADERS AND PREFERENCES", 0x0109},
    {28, "KP-9 PERSONAL MIXER MANAGER", 0xFFFF},
};

// Collects the words of h1 headings.
class CHeadingWords : public CHTMLBrowser {
public:
    std::string h1;
    bool inH1 = false;
    void GetPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    void SetHeading(std::int32_t level) override { inH1 = level == 1; }
    std::unique_ptr<CHTMLFontInfo> NewFontInfo() override { return std::make_unique<CHTMLFontInfo>(); }
    void SetFontInfo(const CHTMLFontInfo&) override {}
    std::int32_t GetFontSize() override { return 3; }
    void SetFontSize(std::int32_t) override {}
    void SetColor(std::int32_t) override {}
    void BreakLine() override {}
    void NewLine() override {}
    void DrawText(const char* token) override
    {
        if (inH1) h1 += token;
    }
    std::int32_t GetIndent() override { return 36; }
    void DrawListMarker(std::int32_t) override {}
    void DrawRule(const SHTMLRule&) override {}
    void BeginTable(CHTMLTagTable&) override {}
    void EndTable(CHTMLTagTable&) override {}
    void BeginRow(CHTMLTagTable&) override {}
    void DrawRowBorders(CHTMLTagTable&) override {}
    void BeginCell(CHTMLTagTable&) override {}
    void EndCell(CHTMLTagTable&) override {}
};

TEST(HelpTopics, TheTreeHoldsTheTopicsInOrderWithTheirTitlesAndValues)
{
    CDataTreeHelpMenu& tree = HelpMenuTree();
    EXPECT_STREQ(tree.GetText(), "HELP");
    ASSERT_EQ(tree.GetChildCount(), kHelpTopicCount);
    for (const STopic& t : kSample) {
        SCOPED_TRACE(t.n);
        auto* topic = dynamic_cast<CHelpDTreeContents*>(tree.GetChild(t.n - 1));
        ASSERT_NE(topic, nullptr);
        EXPECT_STREQ(topic->GetText(), t.title);
        EXPECT_EQ(topic->GetValue(), t.value);
        EXPECT_EQ(topic->GetChildCount(), 0);
        EXPECT_EQ(topic->CreateItem(CHelpDTreeContents::kItemPage), static_cast<const void*>(topic->GetPage()));
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(topic->CreateItem(CHelpDTreeContents::kItemValue)), t.value);
        EXPECT_EQ(topic->CreateItem(2), nullptr);
    }
    // A second use does not fill it again.
    EXPECT_EQ(HelpMenuTree().GetChildCount(), kHelpTopicCount);
}

TEST(HelpTopics, EveryPageOpensWithItsTitleAsFirstHeading)
{
    CDataTreeHelpMenu& tree = HelpMenuTree();
    for (int n = 0; n < tree.GetChildCount(); ++n) {
        auto* topic = dynamic_cast<CHelpDTreeContents*>(tree.GetChild(n));
        ASSERT_NE(topic, nullptr);
        SCOPED_TRACE(topic->GetText());
        ASSERT_NE(topic->GetPage(), nullptr);
        CHeadingWords target;
        SetPendingHtmlStream(std::make_unique<CDataStreamText>(topic->GetPage()));
        CHTMLParser parser(target, CHTMLParser::kDefaultCapacity);
        RunHtmlPage(parser, 618);
        // Words keep one trailing blank each.
        std::string title = target.h1;
        while (!title.empty() && title.back() == ' ') title.pop_back();
        EXPECT_EQ(title, topic->GetText());
    }
}

} // namespace
