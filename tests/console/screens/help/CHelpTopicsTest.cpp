/*
 * Checks the help topic tree and its pages: the tree holds kHelpTopicCount topics in a fixed
 * order, each with its title and value and a pointer to its compiled page. Each page is run
 * through the HTML parser with CHeadingWords, a target that ignores layout and only gathers the
 * words drawn while an h1 heading is in force; these words must spell the topic's title.
 */
#include "console/screens/help/CHelpTopics.h"

#include "console/runtime/CDataStreamText.h"
#include "console/screens/help/CHTMLParser.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// n is the topic's 1-based place in the tree; value is compared with GetValue and with the
// kItemValue item.
struct STopic {
    int n;
    const char* title;
    std::uint16_t value;
};

// The topics in order, with their titles and values.
constexpr STopic kTable[] = {
    {1, "KQ-52 OVERVIEW", 0xFFFF},
    {2, "QUICKSTART", 0xFFFF},
    {3, "NAVIGATING THE KQ-52", 0xFFFF},
    {4, "PATCHBAY", 0x0104},
    {5, "PREAMP GAIN CONTROL", 0xFFFF},
    {6, "EQ AND FILTER", 0x0182},
    {7, "GATE", 0x0180},
    {8, "COMPRESSOR", 0x0181},
    {9, "PANNING CHANNELS", 0xFFFF},
    {10, "AUX BUS SENDS FROM CHANNELS", 0x0183},
    {11, "INSERT SENDS", 0x0103},
    {12, "DCA GROUPS", 0x0105},
    {13, "MUTE GROUPS", 0x0106},
    {14, "LINKING CHANNELS", 0xFFFF},
    {15, "CHANNEL COPY AND CHANNEL NAME", 0xFFFF},
    {16, "LIBRARIES", 0xFFFF},
    {17, "BUSES", 0xFFFF},
    {18, "MATRIX", 0xFFFF},
    {19, "EFFECTS", 0x0102},
    {20, "METERS", 0x0100},
    {21, "MONITOR AND SOLO", 0x010C},
    {22, "TALKBACK AND OSCILLATOR", 0x010B},
    {23, "SCENE MEMORY", 0x0107},
    {24, "USB MEMORY RECORDER", 0x010A},
    {25, "USER SETUP AND USER BUTTONS, FADERS AND PREFERENCES", 0x0109},
    {26, "SYSTEM SETUP", 0x0108},
    {27, "LCR LEFT CENTER RIGHT CHANNEL CONTROL", 0xFFFF},
    {28, "KP-9 PERSONAL MIXER MANAGER", 0xFFFF},
};


// Collects the words of h1 headings.
class CHeadingWords : public CHTMLBrowser {
public:
    // The words of every h1 on the page, joined in the order drawn.
    std::string h1;
    bool inH1 = false;
    void GetPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    // Each heading change resets the flag, so a heading's end (level 0) or a lower level stops the
    // gathering.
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
    ASSERT_EQ(std::size(kTable), static_cast<std::size_t>(kHelpTopicCount));
    for (const STopic& t : kTable) {
        SCOPED_TRACE(t.n);
        // Places in the table start at 1 and the tree's children at 0.
        auto* topic = dynamic_cast<CHelpDTreeContents*>(tree.GetChild(t.n - 1));
        ASSERT_NE(topic, nullptr);
        EXPECT_STREQ(topic->GetText(), t.title);
        EXPECT_EQ(topic->GetValue(), t.value);
        EXPECT_EQ(topic->GetChildCount(), 0);
        // Item kItemPage is the page's text pointer, kItemValue is the value carried in the
        // pointer itself, and any other item, such as 2, gives null.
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
        // The page is the compiled-in page file of its place.
        EXPECT_EQ(topic->GetPage(), HelpPageTexts()[static_cast<std::size_t>(n)]);
        CHeadingWords target;
        SetPendingHtmlStream(std::make_unique<CDataStreamText>(topic->GetPage()));
        CHTMLParser parser(target, CHTMLParser::kDefaultCapacity);
        // Runs the page 618 pixels wide; the collector ignores the width.
        RunHtmlPage(parser, 618);
        // Words keep one trailing blank each.
        std::string title = target.h1;
        while (!title.empty() && title.back() == ' ') title.pop_back();
        // The trimmed h1 text must equal the title character for character, case included.
        EXPECT_EQ(title, topic->GetText());
    }
}

} // namespace
