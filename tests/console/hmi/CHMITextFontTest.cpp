/*
 * These tests check the font tables behind SLCDFonts and the toolkit fonts: per-font metrics,
 * glyph records and their offsets, and what happens to characters outside a font's range. They
 * also draw glyphs into a CHMIOffScreen8 to check the pen advance and which pixels change. The raw
 * glyph tables are checked for their leading bytes and ink. A fresh SLCDFonts in the fixture gives
 * every test its own instances of the LCD fonts.
 */
#include "console/hmi/CHMITextFont.h"

#include <gtest/gtest.h>

#include <string>

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CHMIGraphics.h"

namespace {

class FontTest : public testing::Test {
protected:
    SLCDFonts lcd;
};

// A cell width of 0 marks a proportional font. Each record is recordSize bytes, headerSize of them
// come before the glyph rows, and characters first through last have records.
struct Metrics {
    const char* name;
    const CHMITextFont* font;
    int cellWidth, height, leading, recordSize, headerSize, first, last;
};

TEST_F(FontTest, RecordsFollowTheFontTable)
{
    const Metrics rows[] = {
        {"12f", &lcd.font12f, 9, 12, 1, 14, 2, 32, 126},
        {"14f", &lcd.font14f, 9, 14, 3, 16, 2, 32, 126},
        {"14fl", &lcd.font14fl, 9, 12, 2, 16, 3, 32, 126},
        {"14p", &lcd.font14p, 0, 14, 3, 16, 2, 32, 128},
        {"14pl", &lcd.font14pl, 0, 12, 2, 16, 3, 32, 128},
        {"13pl", &lcd.font13pl, 0, 11, 2, 16, 3, 32, 128},
        {"20p", &lcd.font20p, 0, 20, 5, 42, 2, 32, 126},
        {"20pl", &lcd.font20pl, 0, 18, 5, 42, 4, 32, 126},
        {"5x9pl", &lcd.font5x9pl, 0, 7, 0, 11, 3, 32, 127},
        {"4x5pl", &lcd.font4x5pl, 0, 5, 1, 7, 2, 47, 57},
        {"5x6pl", &lcd.font5x6pl, 0, 6, 1, 8, 2, 32, 90},
        {"ChNumber", &lcd.fontChNumber, 15, 10, 0, 20, 0, 0, 48},
        {"toolkit", &HMITextFont(), 6, 8, 1, 10, 2, 0, 255},
        {"toolkit L", &HMITextFontL(), 6, 6, 0, 10, 3, 0, 255},
        {"toolkit P", &HMITextFontP(), 0, 8, 1, 10, 2, 0, 255},
        {"toolkit PL", &HMITextFontPL(), 0, 6, 0, 10, 3, 0, 255},
    };
    for (const Metrics& m : rows) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(m.font->CellWidth(), m.cellWidth);
        EXPECT_EQ(m.font->GetHeight(), m.height);
        EXPECT_EQ(m.font->GetLeading(), m.leading);
        EXPECT_EQ(m.font->RecordSize(), m.recordSize);
        EXPECT_EQ(m.font->HeaderSize(), m.headerSize);
        EXPECT_EQ(m.font->First(), m.first);
        EXPECT_EQ(m.font->Last(), m.last);
    }
}

TEST_F(FontTest, StandardFontNarrowI)
{
    SGlyphDesc glyph;
    ASSERT_TRUE(lcd.font14pl.GetGlyph('i', glyph));
    EXPECT_EQ(glyph.width, 3);
    EXPECT_EQ(glyph.height, 12);
    EXPECT_EQ(glyph.shift, -1);
    EXPECT_EQ(glyph.bytesPerRow, 1);
    // The record for 14pl has a 3-byte header, so the 12 rows begin 3 bytes into it.
    EXPECT_EQ(glyph.bitmap, lcd.font14pl.GetGlyphRecord('i') + 3); // rows 1 to 12 of the record
    CHMIOffScreen8 image(20, 14);
    image.SetFont(lcd.font14pl);
    // DrawGlyph returns the advance, and the pen moves by that same 3 pixels.
    EXPECT_EQ(lcd.font14pl.DrawGlyph(image, 'i'), 3);
    EXPECT_EQ(image.PenPos().x, 3);
    EXPECT_EQ(lcd.font13pl.GetHeight(), 11);
    EXPECT_EQ(lcd.font5x9pl.GetLineHeight(), 7);
}

TEST_F(FontTest, OutOfRangeCharacters)
{
    // A character past the range has width 0 in a proportional font, while a fixed font still
    // reports its cell width of 9.
    EXPECT_EQ(lcd.font14p.GetCharWidth(200), 0);
    EXPECT_EQ(lcd.font14f.GetCharWidth(200), 9);
    SGlyphDesc glyph;
    EXPECT_FALSE(lcd.font14f.GetGlyph(200, glyph));
    CHMIOffScreen8 image(20, 14);
    image.Device().ResetDirtyRect();
    // 31 is below the first character, 32, so nothing is drawn, the pen stays put and no region
    // becomes dirty.
    EXPECT_EQ(lcd.font14p.DrawGlyph(image, 31), 0);
    EXPECT_EQ(image.PenPos().x, 0);
    EXPECT_FALSE(image.Device().IsDirty());
}

TEST_F(FontTest, DigitFontDrawsMinusWithTheSlashRecord)
{
    // The digit font's range begins at 47, '/', and '-' borrows that first record, so '/' itself
    // has no record and width 0.
    EXPECT_EQ(lcd.font4x5pl.GetGlyphRecord('-'), fonts::kLCD4x5Glyphs);
    EXPECT_EQ(lcd.font4x5pl.GetGlyphRecord('/'), nullptr);
    EXPECT_GT(lcd.font4x5pl.GetCharWidth('-'), 0);
    EXPECT_EQ(lcd.font4x5pl.GetCharWidth('/'), 0);
    // '0' is character 48, one past the first, so its record starts 7 bytes in, one record size.
    EXPECT_EQ(lcd.font4x5pl.GetGlyphRecord('0'), fonts::kLCD4x5Glyphs + 7);
}

TEST_F(FontTest, ChannelNumbers)
{
    SGlyphDesc glyph;
    // 49 is past the last character, 48, while -1 maps to record 48, which is 48 * 20 bytes into
    // the table.
    EXPECT_FALSE(lcd.fontChNumber.GetGlyph(49, glyph));
    ASSERT_TRUE(lcd.fontChNumber.GetGlyph(-1, glyph));
    EXPECT_EQ(glyph.bitmap, fonts::kChNumberGlyphs + 48 * 20);
    EXPECT_EQ(glyph.width, 15);
    EXPECT_EQ(glyph.height, 10);
    EXPECT_EQ(glyph.bytesPerRow, 2);
    EXPECT_EQ(lcd.fontChNumber.GetGapWidth(), 0);
    EXPECT_EQ(lcd.fontChNumber.GlyphKind(), 2);
    const CLCDTextFontChNumber::SGlyphBox& box = lcd.fontChNumber.GlyphBox();
    EXPECT_EQ(box.width, 15);
    EXPECT_EQ(box.height, 10);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    // Drawn through the port's mask blit: the run leaves no gap column.
    CHMIOffScreen8 image(20, 10);
    image.SetColors(9, 2);
    image.SetFont(lcd.fontChNumber);
    image.DrawChar(0);
    EXPECT_EQ(image.PenPos().x, 15);
    int ink = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 15; ++x) ink += *image.Device().PixelAddress(x, y) == 9 ? 1 : 0;
    EXPECT_GT(ink, 5);
    // Column 15, just past the 15-pixel glyph, stays 0, which shows that no gap column was
    // written.
    EXPECT_EQ(*image.Device().PixelAddress(15, 0), 0);
}

// Every printable character of the text fonts has a visible glyph and a width
// that keeps within the record's bit columns.
TEST_F(FontTest, PrintableGlyphsHaveInk)
{
    const CHMITextFont* proportional[] = {&lcd.font14p, &lcd.font20p, &lcd.font5x9pl, &HMITextFontP()};
    for (const CHMITextFont* font : proportional) {
        for (int ch = 33; ch <= 126; ++ch) {
            SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
            SGlyphDesc glyph;
            ASSERT_TRUE(font->GetGlyph(ch, glyph));
            EXPECT_GT(glyph.width, 0);
            // The width plus any negative shift must fit in the record's bytesPerRow * 8 bit
            // columns.
            EXPECT_LE(glyph.width + std::min<int>(glyph.shift, 0), glyph.bytesPerRow * 8);
            bool ink = false;
            for (int r = 0; r < glyph.height * glyph.bytesPerRow; ++r) ink = ink || glyph.bitmap[r] != 0;
            EXPECT_TRUE(ink);
        }
    }
    for (int ch = 'A'; ch <= 'Z'; ++ch) EXPECT_GT(lcd.font5x6pl.GetCharWidth(ch), 1);
    for (int ch = '0'; ch <= '9'; ++ch) EXPECT_EQ(lcd.font4x5pl.GetCharWidth(ch), 4);
}

TEST_F(FontTest, LcdOneByteRecordsShiftByMinusOne)
{
    struct Table {
        const std::uint8_t* data;
        int count;
        int recordSize;
    };
    // The record counts follow each font's range: 32 to 128 gives 97, 32 to 127 gives 96, 32 to 90
    // gives 59, and 47 to 57 gives 11.
    const Table tables[] = {{fonts::kLCD14pGlyphs, 97, 16}, {fonts::kLCD5x9Glyphs, 96, 11},
        {fonts::kLCD5x6Glyphs, 59, 8}, {fonts::kLCD4x5Glyphs, 11, 7}};
    for (const Table& t : tables)
        for (int i = 0; i < t.count; ++i) {
            EXPECT_EQ(static_cast<std::int8_t>(t.data[i * t.recordSize]), -1);
            EXPECT_LE(t.data[i * t.recordSize + 1], 9);
        }
}

TEST_F(FontTest, StringWidthsAddGlyphWidths)
{
    // The toolkit font has a fixed cell of 6, so "abc" is 3 * 6 = 18, and a null string counts as
    // 0.
    EXPECT_EQ(HMITextFont().GetStringWidth("abc"), 18);
    EXPECT_EQ(HMITextFont().GetStringWidth(nullptr), 0);
    const int w = lcd.font14p.GetCharWidth('A') + lcd.font14p.GetCharWidth('i');
    EXPECT_EQ(lcd.font14p.GetStringWidth("Ai"), w);
    EXPECT_LT(HMITextFontP().GetCharWidth('i'), HMITextFontP().GetCharWidth('M'));
}

} // namespace
