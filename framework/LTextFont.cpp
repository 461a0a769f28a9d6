/*
 * Turns a packed table of glyph records into one 1-bit mask and draws text from it. The bitmap
 * indexes each record's table offset and its x in the mask, copying the rows into both halves of
 * the mask. The fixed-pitch font draws each character from its cell and the proportional one from
 * its glyph rectangle; both advance the port's pen by that width. SetColours picks one of four
 * draw methods, which is then called through a member pointer for each character.
 */
#include "framework/LTextFont.h"

#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"

#include <algorithm>

LTextBitmap1::LTextBitmap1(std::span<const uint8_t> table, uint16_t cellWidth, uint16_t cellHeight, uint16_t first,
                           uint16_t last)
    : m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_first(first), m_last(last), m_table(table)
{
    if (table.empty() || cellHeight <= 2 || last < first) return;
    size_t offset = 0;
    uint32_t x = 0;
    for (uint32_t code = first; code <= last; ++code) {
        if (offset + 2 > table.size()) break;
        // A record is two bytes (left offset, width) followed by cellHeight rows of ceil(width /
        // 8) bytes. A width of 6 gives 1 byte per row; with 8 rows that is a 10-byte record and an
        // 8-pixel slot in the mask.
        const uint32_t rowBytes = (table[offset + 1] + 7u) / 8u;
        const size_t size = 2 + static_cast<size_t>(rowBytes) * cellHeight;
        // Both the offset and the end x must fit the 16-bit index fields.
        if (offset + size > table.size() || offset > 0xFFFF || x + 8 * rowBytes > 0xFFFF) break;
        m_index.push_back({static_cast<uint16_t>(offset), static_cast<uint16_t>(x)});
        x += 8 * rowBytes;
        offset += size;
    }
    // With no complete record or a failed mask the index is cleared, so every lookup gives an
    // empty rectangle and GetMask returns null.
    if (m_index.empty() || !m_mask.Create({static_cast<int32_t>(x), 2 * cellHeight})) {
        m_index.clear();
        return;
    }
    // Upper half inverted (a clear bit paints the ink), lower half as stored
    // (paints everything but the ink).
    uint8_t* bits = m_mask.Buffer();
    const uint32_t stride = m_mask.RowBytes();
    for (const IndexEntry& e : m_index) {
        const uint32_t rowBytes = (table[e.offset + 1] + 7u) / 8u;
        const uint8_t* rows = &table[e.offset + 2];
        for (uint32_t r = 0; r < cellHeight; ++r) {
            for (uint32_t b = 0; b < rowBytes; ++b) {
                const uint8_t v = rows[r * rowBytes + b];
                bits[r * stride + e.x / 8 + b] = static_cast<uint8_t>(~v);
                bits[(cellHeight + r) * stride + e.x / 8 + b] = v;
            }
        }
    }
}

const LTextBitmap1::IndexEntry* LTextBitmap1::Entry(int32_t code) const
{
    if (code < m_first || code > m_last) return nullptr;
    const auto i = static_cast<size_t>(code - m_first);
    // The index can stop short of last when the table ran out, so codes past its end also get no
    // entry.
    return i < m_index.size() ? &m_index[i] : nullptr;
}

LRect LTextBitmap1::GetCellRect(int32_t code) const
{
    const IndexEntry* e = Entry(code);
    if (!e) return {};
    return {e->x, 0, e->x + m_cellWidth, m_cellHeight};
}

LRect LTextBitmap1::GetGlyphRect(int32_t code) const
{
    const IndexEntry* e = Entry(code);
    if (!e) return {};
    // The glyph starts at the cell's x plus the record's left offset and is as wide as the
    // record's width byte.
    const int32_t left = e->x + m_table[e->offset];
    return {left, 0, left + m_table[e->offset + 1], m_cellHeight};
}

LCGImageMask1Bit* LTextBitmap1::GetMask() { return m_index.empty() ? nullptr : &m_mask; }

int32_t LTextFont::GetTextWidth(const char* text) const
{
    if (!text) return 0;
    int32_t width = 0;
    for (const char* p = text; *p; ++p) width += GetCharWidth(static_cast<uint8_t>(*p));
    return width;
}

void LTextFont::MeasureText(LRect& rect, const char* text, int32_t lineGap) const
{
    if (!text) return;
    int32_t lines = 0;
    int32_t widest = 0;
    const char* start = text;
    while (true) {
        const char* end = start;
        while (*end && *end != '\r') ++end;
        int32_t width = 0;
        for (const char* p = start; p < end; ++p) width += GetCharWidth(static_cast<uint8_t>(*p));
        widest = std::max(widest, width);
        ++lines;
        // A carriage return just before the end starts no further line.
        if (*end == 0 || end[1] == 0) break;
        start = end + 1;
    }
    rect.right = std::max(rect.right, widest);
    // For example, two lines of height 8 with a gap of 2 give 18; bottom is overwritten, not
    // widened like right.
    rect.bottom = lines * (GetHeight() + lineGap) - lineGap;
}

void LTextFont::DrawText(LGraphPort& port, const char* text)
{
    if (!text) return;
    for (const char* p = text; *p; ++p) DrawChar(port, static_cast<uint8_t>(*p));
}

void LTextFont::DrawCaret(LGraphPort& port)
{
    // A back colour of -1 means none, so no caret is drawn.
    if (port.GetBackColour() == -1) return;
    const LPoint pen = port.GetPen();
    port.FrameRect({pen.x, pen.y, pen.x + 1, pen.y + GetHeight()}, port.GetBackColour());
}

LTextFont* LTextFont::GetDefaultFont()
{
    LDrawServices* services = LDrawServices::Find();
    return services ? &services->FixedFont() : nullptr;
}

LTextFontBmp::LTextFontBmp(LTextBitmap1& bitmap) : m_bitmap(bitmap) {}

int32_t LTextFontBmp::GetHeight() const { return m_bitmap.GetCellHeight(); }
int32_t LTextFontBmp::GetCharWidth(uint8_t) const { return m_bitmap.GetCellWidth(); }

void LTextFontBmp::SetColours(int32_t text, int32_t background)
{
    m_textColour = text;
    m_backColour = background;
    if (text != -1) {
        // -1 means no colour. With both colours set, the glyph is drawn on its back; with text
        // alone, just the glyph; with back alone, the area around the glyph; with neither,
        // nothing.
        m_mode = background != -1 ? &LTextFontBmp::DrawGlyphOnBack : &LTextFontBmp::DrawGlyph;
    } else {
        m_mode = background != -1 ? &LTextFontBmp::DrawBackAround : &LTextFontBmp::DrawNoGlyph;
    }
}

LRect LTextFontBmp::Destination(const LGraphPort& port, const LRect& source) const
{
    const LPoint pen = port.GetPen();
    return {pen.x, pen.y, pen.x + source.Width(), pen.y + source.Height()};
}

void LTextFontBmp::DrawChar(LGraphPort& port, uint8_t code)
{
    LCGImageMask1Bit* mask = m_bitmap.GetMask();
    if (!mask) return;
    const LRect source = GetGlyphRect(code);
    (this->*m_mode)(port, *mask, source);
    // The pen moves by the source width: the cell width for the fixed font, or the glyph's own
    // width for the proportional one.
    port.MovePen(source.Width(), 0);
}

void LTextFontBmp::DrawGlyphOnBack(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    const LRect destination = Destination(port, source);
    port.FillRect(destination, m_backColour);
    port.SetFillColour(m_textColour);
    port.DrawImageRect(mask, source, destination);
}

void LTextFontBmp::DrawGlyph(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    port.SetFillColour(m_textColour);
    port.DrawImageRect(mask, source, Destination(port, source));
}

void LTextFontBmp::DrawBackAround(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    port.SetFillColour(m_backColour);
    // The source is shifted down one cell height into the lower half of the mask, whose bits are
    // the complement of the upper half's.
    port.DrawImageRect(mask, source.Moved(0, m_bitmap.GetCellHeight()), Destination(port, source));
}

void LTextFontBmp::DrawNoGlyph(LGraphPort&, LCGImage&, const LRect&) {}

LRect LTextFontBmp::GetGlyphRect(uint8_t code) const { return m_bitmap.GetCellRect(code); }

int32_t LTextFontBmpP::GetCharWidth(uint8_t code) const { return GetGlyphRect(code).Width(); }

LRect LTextFontBmpP::GetGlyphRect(uint8_t code) const { return m_bitmap.GetGlyphRect(code); }
