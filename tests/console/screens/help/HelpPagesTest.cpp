// The compiled-in help pages are held to the markup the help parser knows:
// a strict check of every page, and of the checker itself on faulty pages.

#include "console/screens/help/CHelpTopics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct STagRule {
    std::string_view name;
    bool closed;                         // opened and closed (nesting)
    std::vector<std::string_view> attrs; // the attributes it may carry
};

// The tags the parser knows, whether they are closed, and their attributes.
const std::vector<STagRule>& TagRules()
{
    static const std::vector<STagRule> rules = {
        {"br", false, {}},
        {"h1", true, {}},
        {"h2", true, {}},
        {"h3", true, {}},
        {"blockquote", true, {}},
        {"ul", true, {}},
        {"ol", true, {}},
        {"li", false, {}},
        {"hr", false, {"size", "color", "noshade"}},
        {"table", true, {"border"}},
        {"tr", false, {}},
        {"th", false, {"width"}},
        {"td", false, {"width"}},
        {"font", true, {"size", "color"}},
    };
    return rules;
}

constexpr std::string_view kEntities[] = {"amp", "quot", "copy", "gt", "lt"};

const STagRule* FindRule(std::string_view name)
{
    for (const STagRule& rule : TagRules()) {
        if (rule.name == name) return &rule;
    }
    return nullptr;
}

bool AllOf(std::string_view text, int (*test)(int))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [test](char c) {
        return test(static_cast<unsigned char>(c)) != 0;
    });
}

// A value the parser reads as meant: sizes and widths are numbers (a font
// size may be relative), colours "#rrggbb".
bool ValueFits(std::string_view attr, std::string_view value)
{
    if (attr == "color") return value.size() == 7 && value[0] == '#' && AllOf(value.substr(1), &isxdigit);
    if (attr == "size" && !value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
    return AllOf(value, &isdigit) && value.size() <= 3;
}

// Splits the inside of a tag at blanks, keeping quoted values whole.
std::vector<std::string> Words(std::string_view inside)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : inside) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && std::isspace(static_cast<unsigned char>(c)) != 0) {
            if (!word.empty()) words.push_back(word);
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

class CPageLint {
public:
    std::vector<std::string> faults;

    void Check(std::string_view page)
    {
        // Entity and Tag return the index of the last character they used, and the loop's ++i
        // steps past it. On a fault they return the index they were given, so the scan goes on
        // right after the '&' or '<'.
        for (std::size_t i = 0; i < page.size(); ++i) {
            const char c = page[i];
            // c is a plain char, so a UTF-8 byte such as those in "café" is either negative (below
            // ' ') or above '~' depending on the platform; either way it is reported. Tabs and
            // carriage returns are reported too, and only '\n' passes.
            if ((c < ' ' || c > '~') && c != '\n') Fault("a character outside printable ASCII");
            // A '>' that belongs to a tag is never seen here, because Tag skips past it.
            if (c == '>') Fault("a '>' outside a tag");
            if (c == '&') i = Entity(page, i);
            if (c == '<') i = Tag(page, i);
        }
        // Each closed tag still open at the end is reported, for example "<h1>T" gives "<h1> is
        // never closed".
        for (const std::string& open : m_open) Fault("<" + open + "> is never closed");
        // A page without any tag, such as "plain text", is reported here.
        if (m_tags == 0) Fault("no tag");
    }

private:
    void Fault(const std::string& text) { faults.push_back(text); }

    std::size_t Entity(std::string_view page, std::size_t at)
    {
        // The name runs to the next ';' anywhere later on the page. In "a & b" there is no ';', so
        // the name is empty and not in the list. In "&nbsp;" the name "nbsp" is read and is also
        // not in the list.
        const std::size_t end = page.find(';', at);
        const std::string_view name = end == std::string_view::npos ? "" : page.substr(at + 1, end - at - 1);
        if (std::find(std::begin(kEntities), std::end(kEntities), name) == std::end(kEntities)) {
            Fault("a stray '&'");
            return at;
        }
        // The ';' is consumed together with the entity.
        return end;
    }

    std::size_t Tag(std::string_view page, std::size_t at)
    {
        const std::size_t end = page.find('>', at);
        // If another '<' comes before the '>', the first '<' does not open a tag. "a < b" has no
        // '>' at all and is reported the same way.
        const std::size_t next = page.find('<', at + 1);
        if (end == std::string_view::npos || next < end) {
            Fault("a stray '<'");
            // Returning at leaves the later '<' to be checked as a tag of its own.
            return at;
        }
        const std::vector<std::string> words = Words(page.substr(at + 1, end - at - 1));
        if (words.empty()) {
            Fault("an empty tag");
            // "<>" and "< >" are reported but are not counted in m_tags.
            return end;
        }
        ++m_tags;
        // The first counted tag must be exactly "h1". "<H1>", "<h2>" and a leading "</h1>" all
        // fail this check, because FindRule compares names case by case.
        if (m_tags == 1 && words[0] != "h1") Fault("the page does not open with <h1>");
        // words[0] is never empty because Words drops empty words, so [0] is in range.
        if (words[0][0] == '/') {
            EndTag(words);
        } else {
            StartTag(words);
        }
        return end;
    }

    void EndTag(const std::vector<std::string>& words)
    {
        const std::string name = words[0].substr(1);
        const STagRule* rule = FindRule(name);
        // Only tags whose rule is closed can be ended, and an end tag may carry no words after its
        // name. So "</li>" and "</b>" are reported here.
        if (rule == nullptr || !rule->closed || words.size() > 1) {
            Fault("</" + name + "> closes nothing");
            return;
        }
        // Nesting is strict. In "<ul><ol></ul></ol>", "</ul>" is reported and nothing is popped.
        // "</ol>" then closes ol, and ul is later reported as never closed.
        if (m_open.empty() || m_open.back() != name) {
            Fault("</" + name + "> does not close the innermost open tag");
            return;
        }
        m_open.pop_back();
    }

    void StartTag(const std::vector<std::string>& words)
    {
        const std::string& name = words[0];
        const STagRule* rule = FindRule(name);
        if (rule == nullptr) {
            Fault("<" + name + "> is not a known tag");
            return;
        }
        // An unknown tag returned early above, so its attributes are never checked.
        for (std::size_t k = 1; k < words.size(); ++k) Attribute(*rule, words[k]);
        // Placement runs before the push, so the tag is judged against the tag that encloses it
        // and not against itself.
        Placement(name);
        // Tags that are not closed (li, tr, th, td, hr, br) never enter m_open. For them,
        // Placement's inner tag is always the nearest enclosing closed tag.
        if (rule->closed) m_open.push_back(name);
    }

    void Attribute(const STagRule& rule, const std::string& word)
    {
        // Without '=', equals is npos and attr is the whole word.
        const std::size_t equals = word.find('=');
        const std::string attr = word.substr(0, equals);
        const bool known = std::find(rule.attrs.begin(), rule.attrs.end(), attr) != rule.attrs.end();
        if (!known) {
            Fault("<" + std::string(rule.name) + "> with attribute " + attr);
            return;
        }
        const bool flag = attr == "noshade";
        // noshade must stand bare, and every other attribute needs '='. So "noshade=1" and a bare
        // "size" are both reported.
        if (flag != (equals == std::string::npos)) {
            Fault(attr + " with a wrong value form");
            return;
        }
        // For "width=120" the value checked is "120".
        if (!flag && !ValueFits(attr, word.substr(equals + 1))) Fault(attr + " value " + word);
    }

    // Items in lists, rows in tables, cells in rows, no heading in a heading.
    void Placement(const std::string& name)
    {
        const std::string inner = m_open.empty() ? "" : m_open.back();
        // Among the tags m_open can hold, only h1, h2 and h3 are two characters long and start
        // with 'h'.
        const bool inHeading = inner.size() == 2 && inner[0] == 'h';
        if (name == "li" && inner != "ul" && inner != "ol") Fault("<li> outside a list");
        if (name == "tr" && inner != "table") Fault("<tr> outside a table");
        // A cell needs a <tr> since the last <table>. "<table><td>x" is reported because m_row is
        // still false.
        if ((name == "td" || name == "th") && (inner != "table" || !m_row)) Fault("<" + name + "> outside a row");
        if (name == "tr") m_row = true;
        // Opening a table clears the flag, so every table needs its own row before its first cell.
        if (name == "table") m_row = false;
        // Inside a heading only text and <br> may appear. "<h1>T <h2>U</h2></h1>" is reported
        // here.
        if (inHeading && name != "br") Fault("<" + name + "> inside a heading");
    }

    // This is the stack of open closed tags, with the innermost last.
    std::vector<std::string> m_open;
    // Counts every non-empty tag, start and end alike. The value 1 marks the page's first tag.
    int m_tags = 0;
    // Set by <tr> and cleared by <table>. It is read only for <td> and <th>.
    bool m_row = false;
};

// A fresh checker is used for each page, because its stack and counters carry over between calls
// to Check. An empty result means the page passes.
std::vector<std::string> Lint(std::string_view page)
{
    CPageLint lint;
    lint.Check(page);
    return lint.faults;
}

TEST(HelpPages, TheCheckerFindsEachKindOfFault)
{
    // Each page below holds at least one fault. The test only requires that some fault is
    // reported, not which one.
    const char* const faulty[] = {
        "<h1>T</h1>a < b",
        "<h1>T</h1>a > b",
        "<h1>T</h1>a & b",
        "<h1>T</h1>&nbsp;",
        "<h1>T</h1><p>x",
        "<h1>T</h1><b>x</b>",
        "<h1>T</h1><ul><li>x",
        "<h1>T</h1><font size=+1>x",
        "<h1>T</h1><table border=2><tr><td>x",
        "<h1>T</h1><blockquote>x</ul>",
        "<h1>T</h1><ul><ol></ul></ol>",
        "<h1>T",
        "<h1>T</h1></li>",
        "<h1>T</h1><li>x",
        "<h1>T</h1><table><td>x</table>",
        "<h1>T</h1><font face=x>y</font>",
        "<h1>T</h1><font size=big>y</font>",
        "<h1>T</h1><font color=red>y</font>",
        "<h1>T</h1><hr noshade=1>",
        "<h1>T</h1><table border=2000000000><tr><td>x</table>",
        "<H1>T</H1>",
        "<h2>T</h2>",
        "<h1>T <h2>U</h2></h1>",
        "<h1>T</h1>caf\xc3\xa9",
        "plain text",
    };
    for (const char* page : faulty) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(Lint(page).empty());
    }
    // These pages must yield no fault at all.
    const char* const sound[] = {
        "<h1>T</h1>a &amp; b &lt;c&gt; &quot;d&quot; &copy;",
        "<h1>T</h1><h2>U</h2>x<br><br><h3>V</h3><ol><li>a<li>b</ol><ul><li>c</ul>",
        "<h1>T</h1><table border=2><tr><th width=120>A<th>B<tr><td>1<td>2</table>",
        "<h1>T</h1><font size=\"+1\" color=\"#FF8000\">x</font><hr size=2 noshade><hr color=#000000>",
        "<h1>T</h1><blockquote><ul><li><h3>in a list</h3></ul></blockquote>",
    };
    for (const char* page : sound) {
        SCOPED_TRACE(page);
        // Comparing with an empty vector makes a failure print the faults that were found.
        EXPECT_EQ(Lint(page), std::vector<std::string>{});
    }
}

TEST(HelpPages, EveryPageKeepsToTheKnownMarkupAndIsOfHelpfulLength)
{
    const auto pages = HelpPageTexts();
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(kHelpTopicCount));
    for (std::size_t n = 0; n < pages.size(); ++n) {
        // Pages are traced by their 1-based number.
        SCOPED_TRACE(n + 1);
        // This stops the test before a string_view is built from a null pointer.
        ASSERT_NE(pages[n], nullptr);
        const std::string_view page = pages[n];
        EXPECT_EQ(Lint(page), std::vector<std::string>{});
        // The bounds are in bytes of markup, tags included.
        EXPECT_GE(page.size(), 900u);
        EXPECT_LE(page.size(), 12600u);
    }
}

// Texts of the console's message windows that the pages name. A page quotes
// them: left bare, a message's own full stop reads as the end of the page's
// sentence and the sentence reads as broken.
constexpr std::string_view kConsoleMessages[] = {
    "The data is locked.",
    "This operation is not allowed.",
    "Only one St.REVERB can be active at a time.",
    "The Scene is stored with different LCR System settings.",
};

// The messages of the table named on the page without quotation marks
// around them; line breaks count as blanks.
std::vector<std::string> UnquotedMessages(std::string_view page)
{
    std::string text(page);
    // Joining lines lets a message split by a line break still match, as the second example below
    // shows.
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::vector<std::string> bare;
    for (const std::string_view message : kConsoleMessages) {
        // Searching on from at + 1 checks every occurrence. Each bare one is added, so duplicates
        // are counted.
        for (std::size_t at = text.find(message); at != std::string::npos; at = text.find(message, at + 1)) {
            const std::size_t end = at + message.size();
            // The quotation marks must touch the message directly. A quote with a blank in between
            // does not count.
            const bool opened = at > 0 && text[at - 1] == '"';
            const bool closed = end < text.size() && text[end] == '"';
            if (!opened || !closed) bare.emplace_back(message);
        }
    }
    return bare;
}

TEST(HelpPages, TheConsoleMessagesThePagesNameAreQuoted)
{
    EXPECT_EQ(UnquotedMessages("<h1>T</h1>It answers The data is locked.\nThen"),
        std::vector<std::string>{"The data is locked."});
    EXPECT_EQ(UnquotedMessages("<h1>T</h1>It answers \"This operation is not\nallowed.\""), std::vector<std::string>{});
    const auto pages = HelpPageTexts();
    for (std::size_t n = 0; n < pages.size(); ++n) {
        SCOPED_TRACE(n + 1);
        ASSERT_NE(pages[n], nullptr);
        EXPECT_EQ(UnquotedMessages(pages[n]), std::vector<std::string>{});
    }
}

// Between them the pages use every construct the browser lays out.
TEST(HelpPages, ThePagesTogetherUseTheWholeMarkup)
{
    // These are matched as literal substrings, so spacing and quoting must be exact; "<hr" matches
    // an hr with any attributes.
    const std::string_view needed[] = {
        "<h2>", "<h3>", "<br><br>", "<ol>", "<ul>", "<li>", "<table border=2>", "<font size=\"+1\">", "<hr",
    };
    for (std::string_view construct : needed) {
        SCOPED_TRACE(std::string(construct));
        const auto pages = HelpPageTexts();
        EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const char* page) {
            return page != nullptr && std::string_view(page).find(construct) != std::string_view::npos;
        }));
    }
}

// SYSTEM SETUP says of the network settings what a project does with them:
// no part of the file carries them, so they stay with the computer (the
// project service's tests show a load keeping them).
TEST(HelpPages, TheSystemSetupPageKeepsTheNetworkSettingsOutOfProjects)
{
    const std::string_view page = HelpPageTexts()[25];
    // The heading check makes sure that index 25, the 26th page, is SYSTEM SETUP before its
    // wording is tested.
    ASSERT_NE(page.find("<h1>SYSTEM SETUP</h1>"), std::string_view::npos);
    EXPECT_NE(page.find("The network and wireless settings are in no project file"), std::string_view::npos);
    // This phrase must not appear anywhere on the page.
    EXPECT_EQ(page.find("travel in projects"), std::string_view::npos);
}

} // namespace
