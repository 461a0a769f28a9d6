/*
 * Tests the bitmap fonts built from glyph tables and the text drawing done through a port. A table
 * holds one record per character code, starting at a first code: a left-offset byte, a width byte,
 * then for each row (width + 7) / 8 bytes of bits, with the leftmost pixel in the top bit. Record
 * walks these records to find one code, and the tests check each font's widths, rectangles and
 * drawn pixels against the table itself. The fixture supplies the fonts through m_services, and
 * Canvas gives a port over a 32 x 16 pixel buffer where 0 means never painted.
 */
#include "framework/LTextFont.h"

#include "DrawTestSupport.h"
#include "framework/LTextFontTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using test::Canvas;
using test::Opaque;

class LTextFontTest : public test::DrawFixture {};

// The record of a code in a table of the given cell height.
std::span<const uint8_t> Record(std::span<const uint8_t> table, int first, int code, int height)
{
    size_t offset = 0;
    // Each record is 2 header bytes plus the row bytes: a width of 6 needs 1 byte per row, so 2 +
    // 8 = 10 bytes at height 8; a width of 9 needs 2 bytes, so 2 + 18 = 20 bytes at height 9.
    for (int c = first; c < code; ++c) offset += 2 + static_cast<size_t>((table[offset + 1] + 7) / 8) * height;
    return table.subspan(offset, 2 + static_cast<size_t>((table[offset + 1] + 7) / 8) * height);
}

TEST_F(LTextFontTest, TheGivenGlyphRecordIsKept)
{
    // Left offset 0 and width 6, then eight row bytes.
    const std::array<uint8_t, 10> a = {0x00, 0x06, 0x00, 0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x00};
    const auto record = Record(TextFontGlyphs6x8(), 1, 'A', 8);
    EXPECT_TRUE(std::equal(record.begin(), record.end(), a.begin(), a.end()));
}

TEST_F(LTextFontTest, EveryRecordFitsItsCell)
{
    // The 6 x 8 table covers codes 1 to 255 with 8 rows, and the 6 x 9 table covers 32 to 127 with
    // 9 rows.
    for (const auto& [table, first, last, height] :
         {std::tuple{TextFontGlyphs6x8(), 1, 255, 8}, std::tuple{TextFontGlyphs6x9(), 32, 127, 9}}) {
        SCOPED_TRACE(height);
        size_t offset = 0;
        for (int code = first; code <= last; ++code) {
            // A fatal check, so a corrupt width cannot walk the offset past the end.
            ASSERT_LT(offset + 1, table.size());
            EXPECT_LE(table[offset], 2) << code;
            EXPECT_GE(table[offset + 1], 2) << code;
            // The offset plus the width must fit in the bits stored per row; for example, offset 1
            // and width 4 need 5 of the 8 bits.
            EXPECT_LE(table[offset] + table[offset + 1], 8 * ((table[offset + 1] + 7) / 8)) << code;
            offset += 2 + static_cast<size_t>((table[offset + 1] + 7) / 8) * height;
        }
        // Ending exactly at the table's size shows there are neither missing records nor spare
        // bytes.
        EXPECT_EQ(offset, table.size());
    }
}

TEST_F(LTextFontTest, NineRowGlyphWidthsRangeFromTwoToNine)
{
    const auto table = TextFontGlyphs6x9();
    int narrowest = 255;
    int widest = 0;
    for (int code = 32; code <= 127; ++code) {
        const int width = Record(table, 32, code, 9)[1];
        narrowest = std::min(narrowest, width);
        widest = std::max(widest, width);
    }
    EXPECT_EQ(narrowest, 2);
    EXPECT_EQ(widest, 9);
    LTextFontBmpP& font = m_services.PropFont9();
    EXPECT_EQ(font.GetCharWidth('@'), 9);
    EXPECT_EQ(font.GetCharWidth('!'), 2);
    // The text width is the sum of the character widths: 9 + 2 = 11.
    EXPECT_EQ(font.GetTextWidth("@!"), 11);
    EXPECT_EQ(font.GetTextWidth("@!"), font.GetCharWidth('@') + font.GetCharWidth('!'));
    EXPECT_EQ(font.GetHeight(), 9);
}

TEST_F(LTextFontTest, WideGlyphsDrawTheirSecondRowByte)
{
    // '@' is 9 wide: each of its rows takes two bytes, the 9th pixel being the
    // top bit of the second one.
    const auto record = Record(TextFontGlyphs6x9(), 32, '@', 9);
    ASSERT_EQ(record[1], 9);
    ASSERT_EQ(record.size(), 2u + 2 * 9);
    // Finds a row whose 9th pixel is inked, so the check below proves the second byte is really
    // drawn.
    int row9 = -1;
    for (int row = 0; row < 9 && row9 < 0; ++row) {
        if (record[2 + 2 * row + 1] & 0x80) row9 = row;
    }
    ASSERT_GE(row9, 0) << "no ink in the 9th column";
    Canvas c;
    LTextFontBmpP& font = m_services.PropFont9();
    c.port.SetFont(&font);
    c.port.SetPen({1, 2});
    c.port.SetTextColour(0xFF0000);
    c.port.SetBackColour(0x0000FF);
    c.port.DrawText("@");
    // The pen starts at 1 and advances by the width of 9.
    EXPECT_EQ(c.port.GetPen().x, 10);
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            // col / 8 picks the byte in the row and 7 - col % 8 picks the bit, so column 8 reads
            // the top bit of the second byte.
            const bool ink = (record[2 + 2 * row + col / 8] >> (7 - col % 8)) & 1;
            EXPECT_EQ(c.At(1 + col, 2 + row), ink ? Opaque(0xFF0000) : Opaque(0x0000FF)) << row << "," << col;
        }
        EXPECT_EQ(c.At(10, 2 + row), 0u) << row; // just right of the glyph
    }
    // Pixel x = 9 is column 8 of a glyph that starts at x = 1.
    EXPECT_EQ(c.At(9, 2 + row9), Opaque(0xFF0000));
}

TEST_F(LTextFontTest, FixedPitchCountsEveryCodeAsOneCell)
{
    LTextFont& font = m_services.FixedFont();
    // A fixed-pitch font counts each code as one 6-pixel cell whatever its glyph, so any three
    // codes make 18.
    EXPECT_EQ(font.GetTextWidth("abc"), 18);
    EXPECT_EQ(font.GetTextWidth("i.W"), 18);
    EXPECT_EQ(font.GetTextWidth("\x01\x02\x7F"), 18);
    EXPECT_EQ(font.GetTextWidth(nullptr), 0);
    EXPECT_EQ(font.GetHeight(), 8);
    EXPECT_EQ(font.GetLineHeight(), 8);
    EXPECT_TRUE(font.IsBitmapFont());
}

TEST_F(LTextFontTest, ProportionalGlyphsSkipTheirLeftOffset)
{
    // 'l' is drawn with left offset 1 and width 4 in the 6 x 8 table.
    const auto record = Record(TextFontGlyphs6x8(), 1, 'l', 8);
    ASSERT_EQ(record[0], 1);
    ASSERT_EQ(record[1], 4);
    LTextFontBmpP& font = m_services.PropFont();
    // The qualified call reaches the base version, which gives the whole cell; the proportional
    // override shifts it by the left offset and narrows it to the width.
    const LRect cell = font.LTextFontBmp::GetGlyphRect('l');
    const LRect glyph = font.GetGlyphRect('l');
    EXPECT_EQ(glyph.left, cell.left + 1);
    EXPECT_EQ(glyph.Width(), 4);
    EXPECT_EQ(font.GetCharWidth('l'), 4);
    // 'A' has offset 0 and width 6 in its record.
    EXPECT_EQ(font.GetCharWidth('A'), 6);
}

TEST_F(LTextFontTest, MeasureTextCountsLines)
{
    LTextFont& font = m_services.FixedFont();
    // The right edge grows to the widest line ("abcd" is 4 x 6 = 24) but never shrinks, as the
    // second case with 100 shows.
    LRect r{0, 0, 5, 0};
    font.MeasureText(r, "abcd", 2);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 8);
    r = {0, 0, 100, 0};
    font.MeasureText(r, "ab\rcdef", 2);
    EXPECT_EQ(r.right, 100);
    // The spacing of 2 falls between lines only: two lines of 8 give 8 + 2 + 8 = 18.
    EXPECT_EQ(r.bottom, 2 * (8 + 2) - 2);
    r = {};
    font.MeasureText(r, "ab\r", 2); // a return at the end starts no line
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(r.right, 12);
    r = {1, 2, 3, 4};
    // A null text leaves the rectangle unchanged.
    font.MeasureText(r, nullptr, 2);
    EXPECT_EQ(r, (LRect{1, 2, 3, 4}));
}

TEST_F(LTextFontTest, CodesOutsideTheRangeDrawNothing)
{
    Canvas c;
    LTextFontBmpP& font = m_services.PropFont9();
    c.port.SetFont(&font);
    c.port.SetBackColour(0x0000FF);
    // Codes 1 and 0x1F lie below the 9-row table's first code of 32, so the proportional font
    // neither paints nor moves the pen, while the fixed font still counts two cells, making 12.
    c.port.DrawText("\x01\x1F");
    EXPECT_EQ(c.port.GetPen().x, 0);
    EXPECT_EQ(c.Count(Opaque(0x0000FF)), 0);
    EXPECT_EQ(font.GetTextWidth("\x01\x1F"), 0);
    EXPECT_EQ(m_services.FixedFont().GetTextWidth("\x01\x1F"), 12);
}

TEST_F(LTextFontTest, TextOnBackgroundPaintsTheGlyphRows)
{
    Canvas c;
    c.port.SetPen({2, 3});
    c.port.SetTextColour(0xFF0000);
    c.port.SetBackColour(0x0000FF);
    c.port.DrawText("A");
    // The pen moves from x = 2 to 8 by the width of 6.
    EXPECT_EQ(c.port.GetPen(), (LPoint{8, 3}));
    const auto record = Record(TextFontGlyphs6x8(), 1, 'A', 8);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 6; ++col) {
            // A width of 6 needs one byte per row, so row r is byte 2 + r.
            const bool ink = (record[2 + row] >> (7 - col)) & 1;
            EXPECT_EQ(c.At(2 + col, 3 + row), ink ? Opaque(0xFF0000) : Opaque(0x0000FF)) << row << "," << col;
        }
    }
    // The pixels just right and just left of the cell stay unpainted.
    EXPECT_EQ(c.At(8, 3), 0u);
    EXPECT_EQ(c.At(1, 3), 0u);
}

TEST_F(LTextFontTest, ModesFollowTheColours)
{
    const auto record = Record(TextFontGlyphs6x8(), 1, 'A', 8);
    const int inked = [&] {
        int n = 0;
        for (int row = 0; row < 8; ++row) n += __builtin_popcount(record[2 + row]);
        return n;
    }();
    {
        Canvas c; // text only: the background stays untouched
        c.port.SetTextColour(0xFF0000);
        // A colour of -1 turns that role off; the buffer has 32 x 16 = 512 pixels.
        c.port.SetBackColour(-1);
        c.port.DrawText("A");
        EXPECT_EQ(c.Count(Opaque(0xFF0000)), inked);
        EXPECT_EQ(c.Count(0u), 32 * 16 - inked);
    }
    {
        Canvas c; // background only: everything but the ink
        c.port.SetTextColour(-1);
        c.port.SetBackColour(0x00FF00);
        c.port.DrawText("A");
        // The background fills the 6 x 8 = 48-pixel cell except for the inked pixels.
        EXPECT_EQ(c.Count(Opaque(0x00FF00)), 48 - inked);
    }
    {
        Canvas c; // neither
        c.port.SetTextColour(-1);
        c.port.SetBackColour(-1);
        c.port.DrawText("A");
        EXPECT_EQ(c.Count(0u), 32 * 16);
        // The pen advances by the width even when nothing is painted.
        EXPECT_EQ(c.port.GetPen().x, 6);
    }
}

TEST_F(LTextFontTest, CentredTextStartsHalfItsWidthLeft)
{
    Canvas c;
    c.port.SetPen({20, 0});
    c.port.DrawTextCentred("abc");
    // "abc" is 18 wide, so drawing starts at 20 - 9 = 11 and the pen ends at 29.
    EXPECT_EQ(c.port.GetPen().x, 20 - 9 + 18);
}

TEST_F(LTextFontTest, CaretNeedsABackground)
{
    Canvas c;
    c.port.SetPen({3, 2});
    c.port.SetBackColour(-1);
    // The caret is painted in the background colour, so with -1 nothing changes.
    m_services.FixedFont().DrawCaret(c.port);
    EXPECT_EQ(c.Count(0u), 32 * 16);
    c.port.SetBackColour(0xFF0000);
    m_services.FixedFont().DrawCaret(c.port);
    // The caret is one pixel wide and as tall as the font, 8, covering y = 2 to 9 at the pen's x.
    EXPECT_EQ(c.Count(Opaque(0xFF0000)), 8);
    EXPECT_EQ(c.At(3, 2), Opaque(0xFF0000));
    EXPECT_EQ(c.At(3, 9), Opaque(0xFF0000));
    EXPECT_EQ(c.At(4, 2), 0u);
}

TEST_F(LTextFontTest, BitmapsWithoutGlyphsAnswerEmptyRects)
{
    const auto table = TextFontGlyphs6x8();
    // The arguments run table, width, height, first code, last code; here a height of 2 leaves no
    // mask and no cells.
    LTextBitmap1 flat(table, 6, 2, 1, 255);
    EXPECT_EQ(flat.GetMask(), nullptr);
    EXPECT_TRUE(flat.GetCellRect('A').IsEmpty());
    LTextBitmap1 reversed(table, 6, 8, 10, 5);
    // A first code above the last gives an empty range.
    EXPECT_TRUE(reversed.GetGlyphRect(7).IsEmpty());
    // 25 bytes hold two full 10-byte records and half of a third; cells are placed 8 pixels apart,
    // so code 2 sits at x = 8 to 14 and code 3 has none.
    LTextBitmap1 shortTable(table.first(25), 6, 8, 1, 255); // two and a half records
    EXPECT_EQ(shortTable.GetCellRect(2), (LRect{8, 0, 14, 8}));
    EXPECT_TRUE(shortTable.GetCellRect(3).IsEmpty());
    LTextBitmap1 good(table, 6, 8, 1, 255);
    EXPECT_EQ(good.GetCellRect(1), (LRect{0, 0, 6, 8}));
    // Code 0 lies below the first code of 1.
    EXPECT_TRUE(good.GetCellRect(0).IsEmpty());
    ASSERT_NE(good.GetMask(), nullptr);
    // 255 codes at 8 pixels apiece give a width of 2040.
    EXPECT_EQ(good.GetMask()->GetSize(), (LSize{255 * 8, 16}));
}

} // namespace
