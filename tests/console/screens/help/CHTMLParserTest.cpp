/*
 * Runs small pages through the HTML parser against a recording layout target and checks what the
 * target was asked to do. CRecorder implements the browser interface: it logs each call as one
 * text line, keeps the words drawn, and tracks a font size and a pen that moves 1 pixel per
 * character and 10 per line. It reads the parser's margins back through a pointer that must be set
 * before any run. SPage hands the page over as the pending stream, builds the parser, links the
 * two and lays out one page 400 pixels wide, so each test only inspects the log. The last tests
 * call the free colour, integer and pending-stream functions directly.
 */
#include "console/screens/help/CHTMLParser.h"
#include "console/runtime/CDataStreamText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Font state that carries only a size, so a saved state can be given back to the recorder through
// SetFontInfo.
struct SFont : CHTMLFontInfo {
    explicit SFont(std::int32_t s) : size(s) {}
    std::int32_t size;
};

// Records what the parser asks of its layout target, one line per call, with
// the parser's margins where they matter; lines are 10 pixels high and a
// character 1 pixel wide.
class CRecorder : public CHTMLBrowser {
public:
    std::vector<std::string> log;
    std::vector<std::string> words;
    // DrawText dereferences this to log the margins, so it has to point at the running parser
    // before the first run.
    CHTMLParser* parser = nullptr;
    // The page's starting size; the tests expect "+1" to give 4 and an end tag to give back "font
    // info 3".
    std::int32_t fontSize = 3;
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The last table seen at its end.
    struct STableShot {
        // Column 8 is one no test page sets, so its width shows the default a column gets.
        std::int32_t columns = 0, rows = 0, border = 0, width0 = 0, width1 = 0, width8 = 0;
    } table;

    void GetPosition(std::int32_t& px, std::int32_t& py) override
    {
        px = x;
        py = y;
    }
    void SetHeading(std::int32_t level) override { log.push_back("heading " + std::to_string(level)); }
    std::unique_ptr<CHTMLFontInfo> NewFontInfo() override { return std::make_unique<SFont>(fontSize); }
    void SetFontInfo(const CHTMLFontInfo& info) override
    {
        // Relies on every info handed back here having come from NewFontInfo above, which makes
        // SFont.
        fontSize = static_cast<const SFont&>(info).size;
        log.push_back("font info " + std::to_string(fontSize));
    }
    std::int32_t GetFontSize() override { return fontSize; }
    void SetFontSize(std::int32_t size) override
    {
        fontSize = size;
        log.push_back("size " + std::to_string(size));
    }
    void SetColor(std::int32_t rgb) override { log.push_back("color " + std::to_string(rgb)); }
    // Breaks only when the pen has left the start of its line, so a break at a line start logs no
    // "newline".
    void BreakLine() override
    {
        if (x > 0) {
            NewLine();
        }
    }
    void NewLine() override
    {
        log.push_back("newline");
        x = 0;
        y += 10;
    }
    void DrawText(const char* token) override
    {
        words.emplace_back(token);
        // The margins are read at the moment each word is drawn, which is how the list, quote and
        // nesting tests see each level's indent.
        log.push_back("text '" + std::string(token) + "' at " + std::to_string(parser->GetLeftMargin()) + ".."
            + std::to_string(parser->GetRightMargin()));
        x += static_cast<std::int32_t>(std::string(token).size());
    }
    // Each list or quote level moves the margins by this much: one list level puts text at 20, two
    // at 40.
    std::int32_t GetIndent() override { return 20; }
    void DrawListMarker(std::int32_t marker) override { log.push_back("marker " + std::to_string(marker)); }
    void DrawRule(const SHTMLRule& rule) override
    {
        log.push_back("rule " + std::to_string(rule.size) + " " + std::to_string(rule.color) + " "
            + std::to_string(rule.noshade ? 1 : 0));
    }
    void BeginTable(CHTMLTagTable&) override { log.push_back("begin table"); }
    void EndTable(CHTMLTagTable& t) override
    {
        table = {
            t.GetColumnCount(), t.GetRowCount(), t.GetBorder(), t.ColumnWidth(0), t.ColumnWidth(1), t.ColumnWidth(8)};
        log.push_back("end table");
    }
    void BeginRow(CHTMLTagTable&) override { log.push_back("begin row"); }
    void DrawRowBorders(CHTMLTagTable& t) override
    {
        log.push_back("row borders " + std::to_string(t.GetLargestCellHeight()));
    }
    void BeginCell(CHTMLTagTable& t) override
    {
        log.push_back("begin cell " + std::to_string(t.GetCellIndex()));
        y += 1;
    }
    void EndCell(CHTMLTagTable&) override { log.push_back("end cell"); }
};

// One page through a parser, as the help browser runs it.
struct SPage {
    CRecorder target;
    std::unique_ptr<CHTMLParser> parser;

    // The capacity sets the word buffer; a capacity of -1 gives a shorter buffer, as the long-word
    // test shows.
    explicit SPage(const char* text, int capacity = CHTMLParser::kDefaultCapacity)
    {
        // The page must be pending before the run; the next run takes it, and later runs of the
        // same parser read it again from the start.
        SetPendingHtmlStream(std::make_unique<CDataStreamText>(text));
        parser = std::make_unique<CHTMLParser>(target, capacity);
        target.parser = parser.get();
        // 400 is the line width, which is why text outside lists logs "0..400".
        RunHtmlPage(*parser, 400);
    }

    [[nodiscard]] bool Logged(const std::string& line) const
    {
        return std::find(target.log.begin(), target.log.end(), line) != target.log.end();
    }
    [[nodiscard]] int Count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& line : target.log) {
            // rfind from position 0 matches only at the start, so this counts lines that begin
            // with the prefix.
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

struct SWordsCase {
    const char* page;
    std::vector<std::string> words;
};

TEST(HtmlParser, SplitsTextIntoWordsWithOneTrailingBlankAndDecodesEntities)
{
    // Words keep one trailing blank; runs of blanks, tabs and line ends collapse into that one; an
    // entity the parser does not know, such as "&nbsp;", stays as text; tags and empty tags draw
    // nothing, and an empty page draws no words.
    const SWordsCase cases[] = {
        {"a &amp; b", {"a ", "& ", "b"}},
        {"&copy;2026", {"(C)2026"}},
        {"x &nbsp; y", {"x ", "&nbsp; ", "y"}},
        {"&quot;&gt;&lt;", {"\"><"}},
        {"a;b & c", {"a;b ", "& ", "c"}},
        {"Hello   world\n\t again ", {"Hello ", "world ", "again "}},
        {"<p class=x>one</p> <b>two</b>", {"one", "two"}},
        {"<>still <  >here", {"still ", "here"}},
        {"a <font color>b", {"a ", "b"}},
        {"", {}},
    };
    for (const SWordsCase& c : cases) {
        SCOPED_TRACE(c.page);
        SPage page(c.page);
        EXPECT_EQ(page.target.words, c.words);
    }
}

TEST(HtmlParser, LongWordsSplitAtTheTokenBuffer)
{
    // 300 characters come out as a 255-character piece and a 45-character rest.
    const std::string word(300, 'w');
    SPage page(word.c_str());
    ASSERT_EQ(page.target.words.size(), 2u);
    EXPECT_EQ(page.target.words[0].size(), 255u);
    EXPECT_EQ(page.target.words[1].size(), 45u);

    // With a capacity of -1 the first piece is 127 characters.
    SPage small(word.c_str(), -1);
    EXPECT_EQ(small.target.words.front().size(), 127u);
}

TEST(HtmlParser, FontTagsChangeTheSizeAndColourUntilTheirEnd)
{
    // Tag and attribute names match in any case; "+1" is taken from the starting size 3 to give 4;
    // "#00ff80" logs 65408 (0x00FF80); face is ignored; each end tag gives back the saved size 3
    // as "font info 3".
    SPage page("<FONT SIZE=+1>big</font><font size=\"2\" color=#00ff80 face=x>small</font>after");
    const std::vector<std::string> expected = {
        "size 4",
        "text 'big' at 0..400",
        "font info 3",
        "size 2",
        "color 65408",
        "text 'small' at 0..400",
        "font info 3",
        "text 'after' at 0..400",
        "newline",
    };
    EXPECT_EQ(page.target.log, expected);
}

TEST(HtmlParser, HeadingsApplyAtTheirTextAndEndAtTheirEndTag)
{
    // A heading is set again for each start tag; its end logs "heading 0" only when the next text
    // arrives; "h2" is set before the break that precedes "C".
    SPage twice("<h1>A<h1>B</h1>text<h2><br>C");
    const std::vector<std::string> expected = {
        "heading 1",
        "text 'A' at 0..400",
        "heading 1",
        "text 'B' at 0..400",
        "heading 0",
        "text 'text' at 0..400",
        "heading 2",
        "newline",
        "text 'C' at 0..400",
        "newline",
    };
    EXPECT_EQ(twice.target.log, expected);
}

// A font tag or a table cell saves the target's font state to give it back at
// its end; a heading's end still waiting for the next text is applied first,
// so the state saved is the page's own and not the heading's.
TEST(HtmlParser, AHeadingsEndIsAppliedBeforeAFontOrACellSavesTheFontState)
{
    struct SCase {
        const char* page;
        const char* saved; // the first call after the heading's end
    };
    const SCase cases[] = {
        {"<h2>T</h2><font size=\"+1\">x</font>y", "size 4"},
        {"<h1>T</h1><font color=#ff0000>x</font>y", "color 16711680"},
        {"<h2>T</h2><table border=2><tr><th>x<th>y</table>", "begin cell 0"},
        {"<table><tr><td><h3>T</h3><td>x</table>", "begin cell 1"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.page);
        SPage page(c.page);
        const auto& log = page.target.log;
        // When "heading 0" is missing, end is the log's end, so the later check fails as well.
        const auto end = std::find(log.begin(), log.end(), "heading 0");
        const auto saved = std::find(log.begin(), log.end(), c.saved);
        ASSERT_NE(saved, log.end());
        EXPECT_LT(end - log.begin(), saved - log.begin());
    }
}

TEST(HtmlParser, ASecondPassRepeatsTheFirstEvenWhenTheLastHeadingWasLeftWaiting)
{
    // The page ends with a heading's end tag that no text applied.
    for (const char* text : {"a<h1>B</h1>", "a<ul><li><h2>B</h2></ul>", "a<h3>C"}) {
        SCOPED_TRACE(text);
        SPage page(text);
        const std::vector<std::string> first = page.target.log;
        page.target.log.clear();
        // The same parser runs again; any heading left waiting from the first pass must not change
        // the second log.
        RunHtmlPage(*page.parser, 400);
        EXPECT_EQ(page.target.log, first);
    }
}

TEST(HtmlParser, ListsIndentAndNumberTheirItems)
{
    // The first "li" lies outside any list and gets no marker; the ordered list numbers 1 and 2,
    // the unordered item logs -1, "c" sits two levels in at 40, and "d" is back at 0.
    SPage page("<li>no list<ol><li>a<li>b<ul><li>c</ul></ol>d");
    EXPECT_EQ(page.Count("marker"), 3);
    EXPECT_TRUE(page.Logged("marker 1"));
    EXPECT_TRUE(page.Logged("marker 2"));
    EXPECT_TRUE(page.Logged("marker -1"));
    EXPECT_TRUE(page.Logged("text 'list' at 0..400"));
    EXPECT_TRUE(page.Logged("text 'a' at 20..400"));
    EXPECT_TRUE(page.Logged("text 'c' at 40..400"));
    EXPECT_TRUE(page.Logged("text 'd' at 0..400"));

    SPage quote("<blockquote>q</blockquote>r");
    // A quote moves both margins in by the indent: 0..400 becomes 20..380.
    EXPECT_TRUE(quote.Logged("text 'q' at 20..380"));
    EXPECT_TRUE(quote.Logged("text 'r' at 0..400"));
}

TEST(HtmlParser, RulesTakeTheirAttributes)
{
    // A bare rule logs size 1, colour -1 and shade 0; "noshade" sets 1; size 0 falls back to 1; a
    // named colour such as "red" gives -1; blanks around "=" and quoted values are read; the width
    // is not part of the log.
    SPage page("<hr><hr size=3 color=#ff0000 noshade><hr size=0 color=red><hr SIZE = \"5\" width=9>");
    const std::vector<std::string> expected = {"rule 1 -1 0", "rule 3 16711680 1", "rule 1 -1 0", "rule 5 -1 0"};
    EXPECT_EQ(page.target.log, expected);
}

TEST(HtmlParser, ParsesHashColours)
{
    // "#12" fills from the left as 0x120000; non-hex characters count as 0, so "#zz3456" gives
    // 0x003456; "#1" gives 0; text without "#", empty text and null give -1.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"#123456", 0x123456},
        {"#ABCDef", 0xABCDEF},
        {"#12", 0x120000},
        {"#zz3456", 0x003456},
        {"#1", 0},
        {"red", -1},
        {"", -1},
        {nullptr, -1},
    };
    for (const auto& [text, rgb] : cases) {
        EXPECT_EQ(ParseHtmlColor(text), rgb) << (text != nullptr ? text : "null");
    }
}

TEST(HtmlParser, TablesKeepColumnWidthsRowsAndCellFonts)
{
    // Column 0 keeps its first width, 50, and is not replaced by the 70 in row two; column 1 has
    // no width in row one and takes 30; a font opened inside a cell ends with that cell.
    SPage page("<table border=2><tr><th width=50><font size=5>a<td>b<tr><td width=70>c<td width=30>d</table>e");
    EXPECT_EQ(page.target.table.columns, 2);
    EXPECT_EQ(page.target.table.rows, 2);
    EXPECT_EQ(page.target.table.border, 2);
    EXPECT_EQ(page.target.table.width0, 50);
    EXPECT_EQ(page.target.table.width1, 30);
    EXPECT_EQ(page.target.table.width8, CHTMLTagTable::kDefaultColumnWidth);
    EXPECT_EQ(page.Count("begin cell"), 4);
    EXPECT_EQ(page.Count("end cell"), 4);
    EXPECT_EQ(page.Count("row borders"), 2);
    // The font opened in the first cell ends with it (no end step) and the
    // cell's own font comes back.
    EXPECT_TRUE(page.Logged("size 5"));
    EXPECT_EQ(page.target.fontSize, 3);
    // No tag is left open after the page.
    EXPECT_EQ(page.parser->Tags().Count(), 0);
    EXPECT_TRUE(page.Logged("text 'e' at 0..400"));
}

// Numbers far beyond what a help window shows are held to small ranges, so
// that no border, width or size can run the layout out of its coordinates.
TEST(HtmlParser, AttributeNumbersAreHeldToTheirRanges)
{
    struct SCase {
        const char* page;
        std::int32_t border, width0;
    };
    // Border 2000000000 and a twenty-digit width are held at their maximums; a negative border
    // becomes 0 and a negative width the default column width; values inside the range are kept as
    // given.
    const SCase tables[] = {
        {"<table border=2000000000><tr><td width=99999999999999999999>a</table>", html_range::kMaxBorder,
         html_range::kMaxCellWidth},
        {"<table border=-7><tr><td width=-99999999999>a</table>", 0, CHTMLTagTable::kDefaultColumnWidth},
        {"<table border=3><tr><td width=640>a</table>", 3, 640},
    };
    for (const SCase& c : tables) {
        SCOPED_TRACE(c.page);
        SPage page(c.page);
        EXPECT_EQ(page.target.table.border, c.border);
        EXPECT_EQ(page.target.table.width0, c.width0);
    }
    SPage rules("<hr size=2000000000><hr size=99999999999999999999><hr size=7>");
    // Both oversized rule sizes log the maximum.
    EXPECT_EQ(rules.Count("rule " + std::to_string(html_range::kMaxRuleSize) + " "), 2);
    EXPECT_TRUE(rules.Logged("rule 7 -1 0"));
    struct SFontCase {
        const char* page;
        std::int32_t size;
    };
    // A relative size moves at most kMaxFontStep from the starting 3 either way; an absolute size
    // is held at kMaxFontStep.
    const SFontCase fonts[] = {
        {"<font size=+99999999999999999999>a</font>", 3 + html_range::kMaxFontStep},
        {"<font size=-2147483648>a</font>", 3 - html_range::kMaxFontStep},
        {"<font size=99999999999>a</font>", html_range::kMaxFontStep},
        {"<font size=+1>a</font>", 4},
    };
    for (const SFontCase& c : fonts) {
        SCOPED_TRACE(c.page);
        SPage page(c.page);
        EXPECT_TRUE(page.Logged("size " + std::to_string(c.size)));
    }
    // Leading digits are read and the rest ignored; empty text gives 0 inside -5..5; null gives 1,
    // the second argument here.
    EXPECT_EQ(HtmlIntValue("12abc", 0, 100), 12);
    EXPECT_EQ(HtmlIntValue("", -5, 5), 0);
    EXPECT_EQ(HtmlIntValue(nullptr, 1, 5), 1);
}

TEST(HtmlParser, EndTagsInsideATableCellDoNotReachOutside)
{
    // The "</ul>" inside the cell is ignored, so "y" and "z" stay at the list's 20; only the
    // "</ul>" after the table ends the list, and "w" is back at 0.
    SPage page("<ul><table><tr><td>x</ul>y</table>z</ul>w");
    EXPECT_TRUE(page.Logged("text 'y' at 20..400"));
    EXPECT_TRUE(page.Logged("end table"));
    EXPECT_TRUE(page.Logged("text 'z' at 20..400"));
    EXPECT_TRUE(page.Logged("text 'w' at 0..400"));
    // A cell outside a row and a row outside a table do nothing.
    SPage loose("<td>a<tr>b");
    EXPECT_EQ(loose.Count("begin"), 0);
}

// 33 quotes are opened but only 32 are kept: 32 × 20 = 640 on the left, and 400 − 640 = −240 on
// the right.
TEST(HtmlParser, ThirtyThirdOpenTagIsDropped)
{
    std::string text;
    for (int n = 0; n < 33; ++n) {
        text += "<blockquote>";
    }
    text += "deep";
    SPage page(text.c_str());
    EXPECT_TRUE(page.Logged("text 'deep' at 640..-240"));
}

TEST(HtmlParser, AnUnfinishedTagEndsThePage)
{
    // Text stops at the unfinished tag, so only "a " is drawn.
    SPage page("a <font size=2");
    EXPECT_EQ(page.target.words, std::vector<std::string>{"a "});
    // The font tag is closed at the end of the page like any open tag.
    EXPECT_TRUE(page.Logged("font info 3"));
}

TEST(HtmlParser, TakesThePendingPageOnceAndDropsAnUnusedOne)
{
    SetPendingHtmlStream(std::make_unique<CDataStreamText>("first"));
    // A second pending page replaces the first, which is never read.
    SetPendingHtmlStream(std::make_unique<CDataStreamText>("second"));
    CRecorder target;
    CHTMLParser parser(target, CHTMLParser::kDefaultCapacity);
    target.parser = &parser;
    RunHtmlPage(parser, 100);
    EXPECT_EQ(target.words, std::vector<std::string>{"second"});
    // Laying the page out again reads it from its start.
    RunHtmlPage(parser, 100);
    EXPECT_EQ(target.words.size(), 2u);

    // A parser run with no page pending draws nothing.
    CRecorder empty;
    CHTMLParser next(empty, CHTMLParser::kDefaultCapacity);
    empty.parser = &next;
    RunHtmlPage(next, 100);
    EXPECT_TRUE(empty.words.empty());

    SetPendingHtmlStream(std::make_unique<CDataStreamText>("never read"));
    // Dropping the pending page leaves the next run with nothing to read.
    DropPendingHtmlStream();
    CRecorder dropped;
    CHTMLParser after(dropped, CHTMLParser::kDefaultCapacity);
    dropped.parser = &after;
    RunHtmlPage(after, 100);
    EXPECT_TRUE(dropped.words.empty());
}

} // namespace
