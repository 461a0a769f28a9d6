#pragma once

#include "framework/LCGImage.h"
#include "framework/LGeometry.h"

#include <cstdint>
#include <span>
#include <vector>

class LGraphPort;

// A glyph bitmap: every glyph of a table in one 1-bit mask, inked in the
// upper half and inverted in the lower half.
class LTextBitmap {
public:
    virtual ~LTextBitmap() = default;
    virtual LRect GetCellRect(int32_t code) const = 0;
    virtual LRect GetGlyphRect(int32_t code) const = 0;
    virtual LCGImageMask1Bit* GetMask() = 0;
};

class LTextBitmap1 : public LTextBitmap {
public:
    // Nothing is built (every rectangle empty) for an empty table, a cell
    // height of 2 or less or last < first; a table too short for its codes
    // keeps only the complete records.
    LTextBitmap1(std::span<const uint8_t> table, uint16_t cellWidth, uint16_t cellHeight, uint16_t first,
                 uint16_t last);

    LRect GetCellRect(int32_t code) const override;
    LRect GetGlyphRect(int32_t code) const override;
    LCGImageMask1Bit* GetMask() override;

    uint16_t GetCellWidth() const { return m_cellWidth; }
    uint16_t GetCellHeight() const { return m_cellHeight; }

private:
    struct IndexEntry {
        uint16_t offset; // of the record from the table start
        uint16_t x;      // of the glyph in the mask
    };
    const IndexEntry* Entry(int32_t code) const;

    uint16_t m_cellWidth;
    uint16_t m_cellHeight;
    uint16_t m_first;
    uint16_t m_last;
    std::span<const uint8_t> m_table;
    std::vector<IndexEntry> m_index;
    LCGImageMask1Bit m_mask;
};

class LTextFont {
public:
    virtual ~LTextFont() = default;

    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetLineHeight() const { return GetHeight(); }
    virtual int32_t GetCharWidth(uint8_t code) const = 0;
    // Sum of the character widths up to the terminating 0; 0 for no text.
    virtual int32_t GetTextWidth(const char* text) const;
    // Widens the rect's right to the widest line; its bottom becomes
    // lines x (height + gap) - gap. Lines end at carriage returns.
    virtual void MeasureText(LRect& rect, const char* text, int32_t lineGap) const;
    virtual void SetColours(int32_t text, int32_t background) = 0;
    virtual void DrawChar(LGraphPort& port, uint8_t code) = 0;
    virtual void DrawText(LGraphPort& port, const char* text);
    virtual bool IsBitmapFont() const { return false; }
    virtual void DrawCaret(LGraphPort& port);

    // Every port's default font (the fixed 6 x 8 one); null before start-up.
    static LTextFont* GetDefaultFont();
};

// Fixed pitch: every character one cell wide.
class LTextFontBmp : public LTextFont {
public:
    explicit LTextFontBmp(LTextBitmap1& bitmap);

    int32_t GetHeight() const override;
    int32_t GetCharWidth(uint8_t code) const override;
    void SetColours(int32_t text, int32_t background) override;
    void DrawChar(LGraphPort& port, uint8_t code) override;
    bool IsBitmapFont() const override { return true; }

    virtual void DrawGlyphOnBack(LGraphPort& port, LCGImage& mask, const LRect& source);
    virtual void DrawGlyph(LGraphPort& port, LCGImage& mask, const LRect& source);
    virtual void DrawBackAround(LGraphPort& port, LCGImage& mask, const LRect& source);
    virtual void DrawNoGlyph(LGraphPort& port, LCGImage& mask, const LRect& source);
    virtual LRect GetGlyphRect(uint8_t code) const;

    int32_t GetTextColour() const { return m_textColour; }
    int32_t GetBackColour() const { return m_backColour; }

protected:
    using DrawMode = void (LTextFontBmp::*)(LGraphPort&, LCGImage&, const LRect&);

    LTextBitmap1& m_bitmap;
    int32_t m_textColour = 0xFFFFFF;
    int32_t m_backColour = 0;
    DrawMode m_mode = &LTextFontBmp::DrawGlyphOnBack;

private:
    LRect Destination(const LGraphPort& port, const LRect& source) const;
};

// Proportional: each glyph its own width, starting after its left offset.
class LTextFontBmpP : public LTextFontBmp {
public:
    using LTextFontBmp::LTextFontBmp;

    int32_t GetCharWidth(uint8_t code) const override;
    LRect GetGlyphRect(uint8_t code) const override;
};
