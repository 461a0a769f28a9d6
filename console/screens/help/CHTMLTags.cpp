/*
 * Implements the open tags of a help page, each reacting to its start and end tag by calling into
 * the parser and its layout target. Open pushes a lasting tag onto the parser's tag stack; lists
 * and tables also join the parser's list or table stack. Close undoes the tag's effect, and
 * CloseIfNamed pairs it with deletion. A table keeps the row, cell and column state that the
 * target's cell and border drawing reads back through its getters. Tags opened inside a cell are
 * ended when that cell ends.
 */
#include "console/screens/help/CHTMLTags.h"

#include "console/screens/help/CHTMLParser.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The tags opened after the given one (newer on the stack), newest first.
std::vector<CHTMLTag*> TagsNewerThan(CHTMLParser& parser, const CHTMLTag* older, EHTMLTagKind kind)
{
    // Matches are collected before anything is deleted, because callers hand them to DeleteTag and
    // a tag's destructor takes it off the stack being walked.
    std::vector<CHTMLTag*> found;
    // With older null, the whole stack is searched; otherwise the walk stops at older, so only
    // tags pushed after it are found.
    for (CHTMLTag* tag = parser.Tags().Head(); tag != nullptr && tag != older; tag = tag->GetNextLinked()) {
        if (tag->GetKind() == kind) {
            found.push_back(tag);
        }
    }
    return found;
}

} // namespace

// ---- the base -------------------------------------------------------------------------

CHTMLTag::~CHTMLTag()
{
    // Only a tag that joined a stack has a parser set; the result of Remove is ignored.
    if (m_parser != nullptr) {
        (void)m_parser->Tags().Remove(this);
    }
}

// self goes out of scope here, so a tag that does not override Open is destroyed as soon as it
// returns.
void CHTMLTag::Open(CHTMLParser& /*parser*/, std::unique_ptr<CHTMLTag> /*self*/) {}

bool CHTMLTag::CloseIfNamed(CHTMLParser& parser, std::string_view name)
{
    if (name != m_name) {
        return false;
    }
    // Close runs first because the tag is gone once DeleteTag returns.
    Close(parser);
    parser.DeleteTag(this);
    return true;
}

// ---- headings and block quotes ------------------------------------------------------------

void CHTMLTagHeading::Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self)
{
    // A heading ends the one before it, which takes no end step.
    for (CHTMLTag* heading : TagsNewerThan(parser, nullptr, EHTMLTagKind::kHeading)) {
        // The older heading is deleted without Close, so its RequestHeading(0) never runs and the
        // new heading replaces it directly.
        parser.DeleteTag(heading);
    }
    SetKind(EHTMLTagKind::kHeading);
    // The last character of the name is the digit, e.g. "h2" gives 2.
    const std::int32_t level = GetName().back() - '0';
    // If the stack does not take the tag, no heading is requested.
    if (!parser.PushTag(std::move(self))) {
        return;
    }
    // Only the request is recorded here; ForgetAppliedHeading leaves it to be applied later (the
    // browser's list marker calls ApplyHeading).
    parser.RequestHeading(level);
    parser.ForgetAppliedHeading();
}

void CHTMLTagHeading::Close(CHTMLParser& parser) { parser.RequestHeading(0); }

void CHTMLTagBlockquote::Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self)
{
    if (!parser.PushTag(std::move(self))) {
        return;
    }
    // The margins are saved only after a successful push, so Close restores what was in effect
    // when the quote began.
    m_savedLeft = parser.GetLeftMargin();
    m_savedRight = parser.GetRightMargin();
    const std::int32_t indent = parser.Target().GetIndent();
    // With margins 0 and 400 and the browser's indent of 36, the quote runs from 36 to 364.
    parser.SetMargins(m_savedLeft + indent, m_savedRight - indent);
    parser.Target().BreakLine();
    SetKind(EHTMLTagKind::kBlockquote);
}

void CHTMLTagBlockquote::Close(CHTMLParser& parser)
{
    parser.SetMargins(m_savedLeft, m_savedRight);
    parser.Target().BreakLine();
}

// ---- lists --------------------------------------------------------------------------------

CHTMLTagList::~CHTMLTagList()
{
    if (GetParser() != nullptr) {
        (void)GetParser()->Lists().Remove(this);
    }
}

void CHTMLTagList::Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self)
{
    if (!parser.PushTag(std::move(self))) {
        return;
    }
    // Joining the head of the list stack lets an item find the innermost list first.
    parser.Lists().InsertHead(this);
    m_savedLeft = parser.GetLeftMargin();
    m_savedRight = parser.GetRightMargin();
    // Only the left side is indented; the marker is drawn into this indent, left of the new
    // margin.
    parser.SetMargins(m_savedLeft + parser.Target().GetIndent(), m_savedRight);
    parser.Target().BreakLine();
    SetKind(EHTMLTagKind::kList);
}

void CHTMLTagList::Close(CHTMLParser& parser)
{
    parser.SetMargins(m_savedLeft, m_savedRight);
    parser.Target().BreakLine();
}

void CHTMLTagList::NewItem(CHTMLParser& parser)
{
    // The marker is taken before the line break, so an ordered list's counter advances exactly
    // once per item.
    const std::int32_t marker = ItemMarker();
    parser.Target().BreakLine();
    parser.Target().DrawListMarker(marker);
}

// ---- fonts --------------------------------------------------------------------------------

void CHTMLTagFont::Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self)
{
    CHTMLBrowser& target = parser.Target();
    // The font is saved before the push and before any attribute changes it, so Close brings back
    // the font in effect before the tag.
    m_saved = parser.SaveFontInfo();
    if (!parser.PushTag(std::move(self))) {
        return;
    }
    SetKind(EHTMLTagKind::kFont);
    // Every attribute value is read, including ones this tag ignores, so the next name can be
    // fetched.
    while (const char* attribute = parser.NextAttributeName()) {
        const std::string_view name = attribute;
        if (name == "size") {
            const std::string value = parser.ReadAttributeValue();
            const std::int32_t size =
                HtmlIntValue(value.c_str(), -html_range::kMaxFontStep, html_range::kMaxFontStep);
            // A leading sign makes the size relative: with a current size of 3, "+1" gives 4 and
            // "-1" gives 2, while "2" sets 2; the target clamps the result.
            const bool relative = !value.empty() && (value.front() == '+' || value.front() == '-');
            target.SetFontSize(relative ? target.GetFontSize() + size : size);
        } else if (name == "color") {
            target.SetColor(ParseHtmlColor(parser.ReadAttributeValue().c_str()));
        } else {
            (void)parser.ReadAttributeValue();
        }
    }
}

void CHTMLTagFont::Close(CHTMLParser& parser)
{
    // m_saved is reset after use, so a second Close does nothing. A font deleted at a cell's end
    // is never closed.
    if (m_saved != nullptr) {
        parser.Target().SetFontInfo(*m_saved);
        m_saved.reset();
    }
}

// ---- tables -------------------------------------------------------------------------------

CHTMLTagTable::~CHTMLTagTable()
{
    if (GetParser() != nullptr) {
        (void)GetParser()->Tables().Remove(this);
    }
}

void CHTMLTagTable::Open(CHTMLParser& parser, std::unique_ptr<CHTMLTag> self)
{
    // The table saves margins and reads its attributes before the push, unlike the other tags.
    m_savedLeft = parser.GetLeftMargin();
    m_savedRight = parser.GetRightMargin();
    while (const char* attribute = parser.NextAttributeName()) {
        if (std::string_view(attribute) == "border") {
            m_border = parser.ReadIntAttr(0, html_range::kMaxBorder);
        } else {
            (void)parser.ReadAttributeValue();
        }
    }
    if (!parser.PushTag(std::move(self))) {
        return;
    }
    parser.Tables().InsertHead(this);
    // BeginTable runs before the position is read; the browser breaks the line there, so the table
    // starts at the left of a fresh line.
    parser.Target().BeginTable(*this);
    parser.Target().GetPosition(m_startX, m_startY);
    m_cellX = m_startX;
    m_rowTop = m_startY;
}

void CHTMLTagTable::Close(CHTMLParser& parser)
{
    // Finishing the row ends any open cell and draws the last row's borders before the target ends
    // the table.
    FinishRow(parser);
    parser.Target().EndTable(*this);
}

bool CHTMLTagTable::CloseIfNamed(CHTMLParser& parser, std::string_view name)
{
    // Those end tags never reach a tag opened outside the table.
    if (name == "blockquote" || name == "ul" || name == "ol" || name == "font") {
        // Returning true swallows the end tag without closing the table; lists, quotes and fonts
        // opened inside a cell are ended by EndCellTags when the cell finishes.
        return true;
    }
    return CHTMLTag::CloseIfNamed(parser, name);
}

std::int32_t CHTMLTagTable::ColumnWidth(int column) const noexcept
{
    // Columns past the eighth, unset columns (-1), and widths of zero or less all use 100.
    if (column < 0 || column >= kWidthColumns) {
        return kDefaultColumnWidth;
    }
    const std::int32_t width = m_widths[static_cast<std::size_t>(column)];
    return width > 0 ? width : kDefaultColumnWidth;
}

void CHTMLTagTable::NewRow(CHTMLParser& parser)
{
    // FinishRow runs before m_rowTop moves, because DrawRowBorders reads the finished row's top
    // and largest cell height. For the first row, the height is 0, so the top stays at m_startY.
    FinishRow(parser);
    m_inRow = true;
    m_cell = 0;
    m_rowTop += m_largestHeight;
    m_largestHeight = 0;
    parser.Target().BeginRow(*this);
}

void CHTMLTagTable::StartCell(CHTMLParser& parser, bool header)
{
    // Any cell still open ends first, so at most one of the two open flags is ever set.
    FinishOpenCells(parser);
    (header ? m_headerOpen : m_dataOpen) = true;
    std::int32_t width = -1;
    while (const char* attribute = parser.NextAttributeName()) {
        if (std::string_view(attribute) == "width") {
            width = parser.ReadIntAttr(-html_range::kMaxCellWidth, html_range::kMaxCellWidth);
        } else {
            (void)parser.ReadAttributeValue();
        }
    }
    // A cell without a width attribute stores -1, which leaves its column free for a later cell's
    // width.
    if (m_cell < kWidthColumns && m_widths[static_cast<std::size_t>(m_cell)] == -1) {
        m_widths[static_cast<std::size_t>(m_cell)] = width;
    }
    // m_cell counts cells ended so far in the row, so the cell being started is column m_cell.
    m_columns = std::max(m_columns, m_cell + 1);
    // The cell's starting font is saved so FinishCell can restore it after any font tags inside
    // the cell.
    m_cellFont = parser.SaveFontInfo();
    parser.Target().BeginCell(*this);
}

void CHTMLTagTable::FinishOpenCells(CHTMLParser& parser)
{
    if (m_dataOpen) {
        m_dataOpen = false;
        FinishCell(parser);
    }
    if (m_headerOpen) {
        m_headerOpen = false;
        FinishCell(parser);
    }
}

void CHTMLTagTable::EndCellTags(CHTMLParser& parser)
{
    // Lists are closed before quotes, each restoring its own saved margins, and then deleted.
    for (CHTMLTag* list : TagsNewerThan(parser, this, EHTMLTagKind::kList)) {
        list->Close(parser);
        parser.DeleteTag(list);
    }
    for (CHTMLTag* quote : TagsNewerThan(parser, this, EHTMLTagKind::kBlockquote)) {
        quote->Close(parser);
        parser.DeleteTag(quote);
    }
    // A font change ends with its cell: the cell's own font comes back below.
    for (CHTMLTag* font : TagsNewerThan(parser, this, EHTMLTagKind::kFont)) {
        parser.DeleteTag(font);
    }
}

void CHTMLTagTable::FinishCell(CHTMLParser& parser)
{
    // The tags inside the cell are ended first, then the margins are reset to the table's own,
    // which undoes the per-cell margins set by BeginCell.
    EndCellTags(parser);
    parser.SetMargins(m_savedLeft, m_savedRight);
    CHTMLBrowser& target = parser.Target();
    target.EndCell(*this);
    std::int32_t x = 0;
    std::int32_t y = 0;
    target.GetPosition(x, y);
    // The cell's height is measured from the row top after EndCell's padding. For example, with a
    // row top of 100 and border 1, text starts at 102, one 17-pixel line ends at 119, and the
    // padding gives 121, so the height is 21.
    m_largestHeight = std::max(m_largestHeight, y - m_rowTop);
    if (m_cellFont != nullptr) {
        target.SetFontInfo(*m_cellFont);
        m_cellFont.reset();
    }
    // Advancing here makes the next StartCell use the following column.
    ++m_cell;
}

void CHTMLTagTable::FinishRow(CHTMLParser& parser)
{
    FinishOpenCells(parser);
    if (m_inRow) {
        m_inRow = false;
        // Borders are drawn before m_rows grows, so the first row still reports 0 rows and gets
        // its top rule.
        parser.Target().DrawRowBorders(*this);
        ++m_rows;
    }
}
