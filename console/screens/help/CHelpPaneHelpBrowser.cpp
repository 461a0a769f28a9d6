/*
 * Shows one help page in a pane and serves as the layout target for the HTML parser.
 * ReadProperties runs the page twice: first into a null port to measure its height, then into an
 * off-screen image of that height. The layout calls track a pen position relative to the parser's
 * left margin, the tallest item on the current line, and the font state. DrawSelf copies the slice
 * of the image selected by the scroll list's first row into the pane. Keys, the value dial, mouse
 * drags and the scroll bar all move that list, and OnUpdate defers the redraw through m_delay.
 */
#include "console/screens/help/CHelpPaneHelpBrowser.h"

#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPalette.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// The page's fonts are constant glyph tables, shared by every browser.
const CHMITextFont& SmallFont()
{
    // Function-local statics are built on first use and then live for the program.
    static const CLCDTextFont5x9pl font;
    return font;
}

const CHMITextFont& BodyFont()
{
    static const CLCDTextFont14pl font;
    return font;
}

const CHMITextFont& LargeFont()
{
    static const CLCDTextFont20pl font;
    return font;
}

struct SSizeRow {
    const CHMITextFont& (*font)();
    std::int32_t gap;
};

// Sizes 2, 3 and 4; requests outside take the nearest.
constexpr SSizeRow kSizes[] = {
    {&SmallFont, 2},
    {&BodyFont, 1},
    {&LargeFont, 0},
};
// kSizes is indexed by size minus kSmallestSize, e.g. size 3 picks the body font with a gap of 1.
constexpr std::int32_t kSmallestSize = 2;
constexpr std::int32_t kLargestSize = 4;

// The heading bands: height, fill (true) or outline, band colour, pen,
// background, font, text drop and line height.
struct SHeadingRow {
    std::int32_t height;
    bool filled;
    int band;
    int pen;
    int back;
    const CHMITextFont& (*font)();
    std::int32_t drop;
    std::int32_t lineHeight;
};

// kHeadings is indexed by heading level minus one.
constexpr SHeadingRow kHeadings[] = {
    {31, true, 3, 15, 3, &LargeFont, 8, 25},
    {22, true, 8, 0, 8, &BodyFont, 6, 17},
    {18, false, 8, 0, 15, &BodyFont, 4, 15},
};
constexpr std::int32_t kHeadingTextX = 7;

// Splits 0xRRGGBB into its three bytes and returns the nearest palette index.
int PaletteIndex(std::int32_t rgb)
{
    return LCDNearestIndex(SColorARGB::Opaque(static_cast<std::uint8_t>((rgb >> 16) & 0xFF),
        static_cast<std::uint8_t>((rgb >> 8) & 0xFF), static_cast<std::uint8_t>(rgb & 0xFF)));
}

// Coordinates are clamped to the 16-bit range the port takes, e.g. 40000 becomes 32767.
std::int16_t Clamp16(std::int32_t v)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

CHelpPaneHelpBrowser::CHelpPaneHelpBrowser(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CHMIKeyHandler(HMIBuildContext().window),
      CHMIValueDialHandler(HMIBuildContext().window), CHMIMouseTracker(this), m_port(&m_nullPort),
      m_nullDevice(0, 0, nullptr), m_parser(std::make_unique<CHTMLParser>(*this, CHTMLParser::kDefaultCapacity))
{
    // Two pixels go to the frame; a 202-pixel-high pane shows 20 rows, and a pane shorter than
    // that gives 0 instead of a negative count.
    m_list.SetVisibleRows(std::max(0, (Height() - 2) / help::kRowPixels));
}

CHelpPaneHelpBrowser::~CHelpPaneHelpBrowser() { m_delay.Halt(); }

void CHelpPaneHelpBrowser::ReadProperties(CHMIPaneStream& stream)
{
    CHMIPaneRect::ReadProperties(stream);
    const std::int32_t width = Width();
    // In the first pass, IsOnImage is false for every rectangle, so nothing is drawn; the pass
    // only leaves m_y at the page's height.
    m_port = &m_nullPort;
    Layout(width - 2);
    m_pageHeight = m_y;
    const std::int32_t rows = std::min(m_pageHeight, help::kMaxImageRows);
    if (rows > 0 && width > 1) {
        // The image is capped at kMaxImageRows, so a longer page is only partly imaged and
        // DrawSelf fills the rest with background.
        m_image = std::make_unique<CHMIOffScreen8>(width - 1, rows);
        m_image->SetColors(help::kPageBack, help::kPageBack);
        m_image->FillRectXY(0, 0, width - 1, rows);
        m_port = m_image.get();
        // The second pass repeats the same layout, now drawing into the image.
        Layout(width - 2);
        // The port goes back to the null port, so later target calls cannot draw into the image.
        m_port = &m_nullPort;
    }
    // The row count rounds up, e.g. a 195-pixel page gives 20 rows.
    m_list.SetCount((m_pageHeight + help::kRowPixels - 1) / help::kRowPixels);
    CHMIPane* root = GetRoot();
    auto* bar =
        dynamic_cast<CHMIScrollListener*>(root != nullptr ? root->FindDescendantById(help::kScrollBarId) : nullptr);
    if (bar != nullptr) {
        bar->Attach(&m_list);
        bar->OnUpdate();
    }
}

void CHelpPaneHelpBrowser::Layout(std::int32_t width)
{
    // Every pass starts from the body font at position 0,0, so both passes lay the page out
    // identically.
    m_font = CLCDFontInfo{};
    m_font.font = &BodyFont();
    m_lineHeight = 0;
    m_x = 0;
    m_y = 0;
    m_overruns = 0;
    SetFontInfo(m_font);
    RunHtmlPage(*m_parser, width);
}

void CHelpPaneHelpBrowser::DrawSelf(CHMIGraphPort& port)
{
    // Drawing now makes any pending delayed draw unnecessary, so it is halted.
    m_delay.Halt();
    const int w = Width();
    const int h = Height();
    port.SetColors(help::kPageBack, help::kPageBack);
    port.FrameRectXY(0, 0, w, h);
    const int inner = h - 2;
    // Each scroll row is 10 image pixels, so a first row of 10 starts the copy at image row 100.
    const int top = std::max(0, m_list.GetFirst()) * help::kRowPixels;
    int copied = 0;
    if (m_image != nullptr && m_image->Device().Height() > top) {
        const int imageWidth = m_image->Device().Width();
        // For example, with a 150-row image, top 100 and 200 inner rows, 50 rows are copied to y 1
        // and the rest are filled with background.
        copied = std::min(inner, m_image->Device().Height() - top);
        m_image->CopyRectTo(SRect16{0, Clamp16(top), static_cast<std::int16_t>(imageWidth), Clamp16(top + copied)},
            port, SPoint16{0, 1});
    }
    if (copied < inner) {
        port.SetColors(help::kPageBack, help::kPageBack);
        port.FillRectXY(1, 1 + copied, w - 1, h - 1);
    }
}

void CHelpPaneHelpBrowser::OnUpdate() { m_delay.Arm(); }

void CHelpPaneHelpBrowser::ScrollRows(int kind, std::int32_t rows)
{
    (void)m_list.Scroll(kind, static_cast<double>(rows));
    m_list.Update();
}

bool CHelpPaneHelpBrowser::OnKeyDown(std::int32_t key)
{
    // Keys 128 and 129 move one row each; any other key returns false and is left unhandled.
    if (key == help::kKeyScrollUp) {
        ScrollRows(CHMIScrollList::kScrollUp, 1);
        return true;
    }
    if (key == help::kKeyScrollDown) {
        ScrollRows(CHMIScrollList::kScrollDown, 1);
        return true;
    }
    return false;
}

bool CHelpPaneHelpBrowser::OnValueDial(std::int32_t first, std::int32_t /*second*/)
{
    // A positive dial value scrolls up by that many rows, a negative one scrolls down, and zero
    // only returns true.
    if (first > 0) ScrollRows(CHMIScrollList::kScrollUp, first);
    if (first < 0) ScrollRows(CHMIScrollList::kScrollDown, -first);
    return true;
}

void CHelpPaneHelpBrowser::OnTrackStarted() { m_pressRow = m_list.GetFirst(); }

bool CHelpPaneHelpBrowser::TrackTo(SPoint16 local)
{
    const std::int32_t press = HMIMouseState().pressLocal.y;
    // Dragging upward scrolls forward: a press row of 3 and a drag of 25 pixels upward gives 3 +
    // 25 / 10 = 5.
    std::int32_t row = m_pressRow + (press - local.y) / help::kRowPixels;
    // The upper bound is applied first and 0 last, so a page shorter than the pane always stays at
    // row 0.
    row = std::min(row, m_list.GetCount() - m_list.GetVisibleRows());
    row = std::max(row, 0);
    if (m_list.SetFirst(row)) m_list.Update();
    return true;
}

// ---- the layout target ----

void CHelpPaneHelpBrowser::GetPosition(std::int32_t& x, std::int32_t& y)
{
    x = m_x;
    y = m_y;
}

bool CHelpPaneHelpBrowser::IsOnImage(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) const
{
    // Only true during the drawing pass, and only for a non-empty rectangle that overlaps the
    // image; every drawing call checks it.
    if (m_image == nullptr || m_port != m_image.get()) return false;
    return r > 0 && b > 0 && l < m_image->Device().Width() && t < m_image->Device().Height() && l < r && t < b;
}

void CHelpPaneHelpBrowser::FillBand(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, int colour)
{
    SPortColorSave colours(*m_port);
    m_port->SetColors(colour, colour);
    m_port->FillRectXY(Clamp16(l), Clamp16(t), Clamp16(r), Clamp16(b));
}

// The line height is the glyph height plus the size's gap, e.g. the large font adds 0.
std::int32_t CHelpPaneHelpBrowser::FontLineHeight() const { return m_font.font->GetHeight() + m_font.gap; }

void CHelpPaneHelpBrowser::ApplyPortFont() { m_port->SetFont(*m_font.font); }

void CHelpPaneHelpBrowser::SetHeading(std::int32_t level)
{
    // Level 0 ends a heading: the font returns to a fresh body setting, and NewLine steps by the
    // line height the heading preset.
    if (level == 0) {
        CLCDFontInfo base;
        base.font = &BodyFont();
        SetFontInfo(base);
        NewLine();
        return;
    }
    // Levels other than 0 to 3 are ignored.
    if (level < 1 || level > 3) return;
    const SHeadingRow& row = kHeadings[level - 1];
    BreakLine();
    const std::int32_t left = m_parser->GetLeftMargin();
    const std::int32_t right = m_parser->GetRightMargin();
    const std::int32_t top = m_y;
    if (IsOnImage(left, top, right, top + row.height)) {
        if (row.filled) {
            FillBand(left, top, right, top + row.height, row.band);
        } else {
            SPortColorSave colours(*m_port);
            m_port->SetColors(row.band, row.band);
            m_port->FrameRectXY(Clamp16(left), Clamp16(top), Clamp16(right), Clamp16(top + row.height));
        }
    }
    // The heading's colours and font replace the current ones, but its size field is left as it
    // was.
    m_font.pen = static_cast<std::uint8_t>(row.pen);
    m_font.back = static_cast<std::uint8_t>(row.back);
    m_font.font = &row.font();
    m_port->SetColors(row.pen, row.back);
    ApplyPortFont();
    // Text starts 7 pixels right of the left margin and the row's drop below the band's top.
    m_x = kHeadingTextX;
    m_y = top + row.drop;
    // Presetting the line height makes the closing NewLine step at least this far, even when the
    // text is smaller; DrawText only raises it.
    m_lineHeight = row.lineHeight;
}

std::unique_ptr<CHTMLFontInfo> CHelpPaneHelpBrowser::NewFontInfo() { return std::make_unique<CLCDFontInfo>(m_font); }

void CHelpPaneHelpBrowser::SetFontInfo(const CHTMLFontInfo& info)
{
    // Font infos of any other type are ignored.
    const auto* font = dynamic_cast<const CLCDFontInfo*>(&info);
    if (font == nullptr) return;
    m_font = *font;
    // A saved info without a font falls back to the body font.
    if (m_font.font == nullptr) m_font.font = &BodyFont();
    ApplyPortFont();
    m_port->SetColors(m_font.pen, m_font.back);
}

void CHelpPaneHelpBrowser::SetFontSize(std::int32_t size)
{
    // Sizes are clamped to 2 to 4, e.g. 6 becomes 4 (the large font, gap 0). The colours are left
    // unchanged.
    m_font.size = std::clamp(size, kSmallestSize, kLargestSize);
    const SSizeRow& row = kSizes[m_font.size - kSmallestSize];
    m_font.font = &row.font();
    m_font.gap = row.gap;
    ApplyPortFont();
}

void CHelpPaneHelpBrowser::SetColor(std::int32_t rgb)
{
    // Negative values are ignored; only the pen colour changes.
    if (rgb < 0) return;
    m_font.pen = static_cast<std::uint8_t>(PaletteIndex(rgb));
    m_port->SetPenColor(m_font.pen);
}

void CHelpPaneHelpBrowser::NewLine()
{
    m_x = 0;
    // An empty line still advances, using the current font's line height.
    m_y += m_lineHeight != 0 ? m_lineHeight : FontLineHeight();
    m_lineHeight = 0;
}

void CHelpPaneHelpBrowser::BreakLine()
{
    // A break only moves down when something is on the line, so repeated breaks add no blank
    // lines.
    if (m_lineHeight > 0 || m_x > 0) NewLine();
}

void CHelpPaneHelpBrowser::DrawText(const char* token)
{
    const std::int32_t w = m_port->StringWidth(token);
    const std::int32_t h = FontLineHeight();
    const std::int32_t left = m_parser->GetLeftMargin();
    // A word that would reach the right margin moves to a new line first.
    if (left + m_x + w >= m_parser->GetRightMargin()) NewLine();
    // Still too wide at the start of a new line means the word is wider than the whole line; it is
    // counted and drawn anyway.
    if (left + m_x + w > m_parser->GetRightMargin()) ++m_overruns;
    if (IsOnImage(left + m_x, m_y, left + m_x + w, m_y + h)) {
        m_port->MoveTo(Clamp16(left + m_x), Clamp16(m_y));
        m_port->DrawString(token);
    }
    m_x += w;
    m_lineHeight = std::max(m_lineHeight, h);
}

void CHelpPaneHelpBrowser::DrawListMarker(std::int32_t marker)
{
    // The pending heading is applied before the font is measured for the marker's line height.
    m_parser->ApplyHeading();
    const std::int32_t left = m_parser->GetLeftMargin();
    const std::int32_t h = FontLineHeight();
    // The bullet sits 8 pixels left of the pen, inside the list's indent.
    if (marker == -1) {
        const std::int32_t x = left + m_x - 8;
        if (IsOnImage(x, m_y, x + m_port->GlyphWidth('-'), m_y + h)) {
            m_port->MoveTo(Clamp16(x), Clamp16(m_y));
            m_port->DrawChar('-');
        }
        return;
    }
    if (marker <= 0) return;
    const std::string number = std::to_string(marker);
    // Numbers are right-aligned to end 6 pixels left of the pen, followed by a dot. Markers of 0
    // or any negative other than -1 draw nothing.
    const std::int32_t right = left + m_x - 6;
    const std::int32_t x = right - m_port->StringWidth(number.c_str());
    if (IsOnImage(x, m_y, right + m_port->GlyphWidth('.'), m_y + h)) {
        m_port->MoveTo(Clamp16(x), Clamp16(m_y));
        m_port->DrawString(number.c_str());
        m_port->DrawChar('.');
    }
}

void CHelpPaneHelpBrowser::DrawRule(const SHTMLRule& rule)
{
    // The rule begins on its own line.
    BreakLine();
    const std::int32_t left = m_parser->GetLeftMargin();
    const std::int32_t right = m_parser->GetRightMargin();
    // Negative sizes draw as 0.
    const std::int32_t size = std::max(rule.size, 0);
    if (right - 1 >= left) {
        const std::int32_t l = left;
        const std::int32_t t = m_y + 2;
        const std::int32_t r = l + (right - left - 1);
        const std::int32_t b = t + size;
        if (IsOnImage(l, t, r, b)) {
            // A solid band is drawn when noshade is set or a colour is given, in that colour or
            // else palette index 0. Otherwise the rule is drawn shaded.
            if (rule.noshade || rule.color >= 0) {
                FillBand(l, t, r, b, rule.color >= 0 ? PaletteIndex(rule.color) : 0);
            } else {
                SPortColorSave colours(*m_port);
                m_port->SetPenColor(kLCDColorLine);
                m_port->HLine(l, t, r - 1);
                // Sizes above 1 get a full outline, with the bottom and right edges in the shadow
                // colour.
                if (size > 1) {
                    m_port->VLine(l, t, b - 1);
                    m_port->SetPenColor(kLCDColorHelpRuleShadow);
                    m_port->HLine(l, b - 1, r - 1);
                    m_port->VLine(r - 1, t, b - 1);
                }
            }
        }
    }
    // The line takes the rule's size plus 4, so the break steps past it: size 2 at y 50 draws from
    // 52 to 54, and the next line starts at 56.
    m_lineHeight = size + 4;
    BreakLine();
}

void CHelpPaneHelpBrowser::EndTable(CHTMLTagTable& /*table*/)
{
    BreakLine();
    // One extra pixel separates the table from what follows.
    m_y += 1;
}

void CHelpPaneHelpBrowser::BeginCell(CHTMLTagTable& table)
{
    const std::int32_t border = table.GetBorder();
    // Each cell starts at the table's x and its row's top, and is indented by its column's offset
    // through the margins.
    m_x = table.GetCellX();
    m_y = table.GetRowTop();
    // The cell's left edge adds one border and a pixel to the widths of the earlier columns. For
    // example, with a saved left of 0, border 1 and widths of 100 and 80, column 1 runs from 102
    // to 102 + 80 - 4 = 178.
    std::int32_t cellLeft = table.GetSavedLeft() + border + 1;
    for (int column = 0; column < table.GetCellIndex(); ++column) cellLeft += table.ColumnWidth(column);
    const std::int32_t cellRight = cellLeft + table.ColumnWidth(table.GetCellIndex()) - 2 * (border + 1);
    m_parser->SetMargins(cellLeft, cellRight);
    // Text starts below the top border and a pixel of padding.
    m_y += border + 1;
}

void CHelpPaneHelpBrowser::EndCell(CHTMLTagTable& table)
{
    BreakLine();
    // The bottom padding matches the top, so FinishCell's measured height includes both.
    m_y += table.GetBorder() + 1;
}

void CHelpPaneHelpBrowser::DrawRowBorders(CHTMLTagTable& table)
{
    const std::int32_t columns = table.GetColumnCount();
    const std::int32_t height = table.GetLargestCellHeight();
    const std::int32_t border = table.GetBorder();
    // Nothing is drawn without columns, height or border.
    if (columns <= 0 || height <= 0 || border <= 0) return;
    SPortColorSave colours(*m_port);
    m_port->SetPenColor(kLCDColorHelpBorder);
    const std::int32_t top = table.GetRowTop();
    const std::int32_t bottom = top + height - 1;
    // FinishCell has already restored the table's margins, so this is the table's left edge.
    const std::int32_t left = m_parser->GetLeftMargin();
    std::int32_t x = left;
    // Each of the columns + 1 boundaries gets border vertical lines; after the loop, x is the
    // table's right edge.
    for (int column = 0; column <= columns; ++column) {
        for (std::int32_t k = 0; k < border; ++k) {
            if (IsOnImage(x + k, top, x + k + 1, bottom + 1)) m_port->VLine(x + k, Clamp16(top), Clamp16(bottom));
        }
        if (column < columns) x += table.ColumnWidth(column);
    }
    const auto rule = [&](std::int32_t y) {
        if (IsOnImage(left, y, x + 1, y + 1)) m_port->HLine(Clamp16(left), Clamp16(y), Clamp16(x));
    };
    // The bottom rule grows upward from the row's last pixel. Only the first row, whose count is
    // still 0, also gets a top rule; later rows use the previous row's bottom rule as their top.
    for (std::int32_t k = 0; k < border; ++k) {
        if (table.GetRowCount() == 0) rule(top + k);
        rule(bottom - k);
    }
}
