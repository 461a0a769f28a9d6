#pragma once

// The console's bitmap fonts. A font maps a character code to a glyph record in
// a compiled-in table (a small header, then the rows, top row first), describes
// the glyph and draws it on a graph port, which then advances its pen.

#include <cstdint>

class CHMIGraphPort;

// What a font tells a port about one glyph.
struct SGlyphDesc {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t shift = 0; // column j shows bit (7 - j - shift) of a 1-byte row
    std::int16_t extra = 0; // extra advance
    std::int16_t bytesPerRow = 0;
    const std::uint8_t* bitmap = nullptr; // first drawn row
};

// Fixed-width font: one cell width for every character.
class CHMITextFont {
public:
    constexpr CHMITextFont(const std::uint8_t* table, int width, int recordSize, int first, int last)
        : m_table(table), m_width(static_cast<std::uint8_t>(width)),
          m_height(static_cast<std::uint8_t>(recordSize - 2)), m_recordSize(static_cast<std::uint8_t>(recordSize)),
          m_first(static_cast<std::int16_t>(first)), m_last(static_cast<std::int16_t>(last))
    {}
    constexpr virtual ~CHMITextFont() = default;

    [[nodiscard]] virtual int GetHeight() const { return m_height; }
    [[nodiscard]] virtual int GetLeading() const { return m_leading; }
    [[nodiscard]] virtual int GetCharWidth(int ch) const;
    [[nodiscard]] virtual bool GetGlyph(int ch, SGlyphDesc& glyph) const;
    [[nodiscard]] virtual int GetGapWidth() const { return 1; }
    // Draws the glyph at the port's pen and advances it; answers the advance (0 without a glyph).
    virtual int DrawGlyph(CHMIGraphPort& port, int ch) const;
    [[nodiscard]] virtual int GetGlyphShift(const std::uint8_t* record) const;
    [[nodiscard]] virtual int GetGlyphWidth(const std::uint8_t* record) const;
    [[nodiscard]] virtual const std::uint8_t* GetGlyphRecord(int ch) const;

    // Sum of the character widths; no gap counted.
    [[nodiscard]] int GetStringWidth(const char* text) const;
    // Line height used to centre text: height minus leading.
    [[nodiscard]] int GetLineHeight() const { return GetHeight() - GetLeading(); }

    [[nodiscard]] int CellWidth() const { return m_width; }
    [[nodiscard]] int RecordSize() const { return m_recordSize; }
    [[nodiscard]] int HeaderSize() const { return m_headerSize; }
    [[nodiscard]] int First() const { return m_first; }
    [[nodiscard]] int Last() const { return m_last; }

protected:
    // Drops n rows at the top and at the bottom and reduces the leading.
    constexpr void Trim(int n)
    {
        m_headerSize = static_cast<std::int8_t>(m_headerSize + n);
        m_height = static_cast<std::uint8_t>(m_height - 2 * n);
        if (m_leading > 0) --m_leading;
    }
    // For fonts whose metrics the trim rule does not give.
    constexpr void SetMetrics(int height, int leading, int headerSize)
    {
        m_height = static_cast<std::uint8_t>(height);
        m_leading = static_cast<std::uint8_t>(leading);
        m_headerSize = static_cast<std::int8_t>(headerSize);
    }
    // Generic bytes per row: (width + min(shift, 0) + 7) / 8.
    [[nodiscard]] static int BytesPerRow(int width, int shift);

private:
    const std::uint8_t* m_table;
    std::uint8_t m_width;
    std::uint8_t m_height;
    std::uint8_t m_leading = 1;
    std::uint8_t m_recordSize;
    std::int8_t m_headerSize = 2;
    std::int16_t m_first;
    std::int16_t m_last;
};

// Proportional font: each glyph record carries its own width (header byte 1)
// and bit shift (header byte 0).
class CHMITextFontP : public CHMITextFont {
public:
    constexpr CHMITextFontP(const std::uint8_t* table, int recordSize, int first, int last)
        : CHMITextFont(table, 0, recordSize, first, last)
    {}
    [[nodiscard]] int GetCharWidth(int ch) const override;
    [[nodiscard]] int GetGlyphShift(const std::uint8_t* record) const override;
    [[nodiscard]] int GetGlyphWidth(const std::uint8_t* record) const override;
};

// The trimmed kinds: the top and bottom row dropped.
class CHMITextFontL : public CHMITextFont {
public:
    constexpr CHMITextFontL(const std::uint8_t* table, int width, int recordSize, int first, int last)
        : CHMITextFont(table, width, recordSize, first, last)
    {
        Trim(1);
    }
};

class CHMITextFontPL : public CHMITextFontP {
public:
    constexpr CHMITextFontPL(const std::uint8_t* table, int recordSize, int first, int last)
        : CHMITextFontP(table, recordSize, first, last)
    {
        Trim(1);
    }
};

// --- LCD fonts -------------------------------------------------------------

// Fixed 9-pixel cells of one byte per row, shifted right by one column.
class CLCDTextFont12f : public CHMITextFont {
public:
    CLCDTextFont12f();
    [[nodiscard]] bool GetGlyph(int ch, SGlyphDesc& glyph) const override;

protected:
    constexpr CLCDTextFont12f(const std::uint8_t* table, int recordSize) : CHMITextFont(table, 9, recordSize, 32, 126)
    {}
};

class CLCDTextFont14f : public CLCDTextFont12f {
public:
    CLCDTextFont14f();

protected:
    struct STrimmed {};
    explicit CLCDTextFont14f(STrimmed);
};

class CLCDTextFont14fl : public CLCDTextFont14f {
public:
    CLCDTextFont14fl();
};

// Proportional, one byte per row, shift and width from the record header.
class CLCDTextFont14p : public CHMITextFontP {
public:
    CLCDTextFont14p();
    [[nodiscard]] bool GetGlyph(int ch, SGlyphDesc& glyph) const override;
};

// The standard LCD text font.
class CLCDTextFont14pl : public CLCDTextFont14p {
public:
    CLCDTextFont14pl();
};

class CLCDTextFont13pl : public CLCDTextFont14pl {
public:
    CLCDTextFont13pl();
};

// 20-pixel proportional font: a 16-bit little-endian width, then rows of one
// 16-bit little-endian word each, bit 15 the leftmost column.
class CLCDTextFont20p : public CHMITextFontP {
public:
    CLCDTextFont20p();
    [[nodiscard]] bool GetGlyph(int ch, SGlyphDesc& glyph) const override;
    [[nodiscard]] int GetGlyphShift(const std::uint8_t* record) const override;
    [[nodiscard]] int GetGlyphWidth(const std::uint8_t* record) const override;
};

class CLCDTextFont20pl : public CLCDTextFont20p {
public:
    CLCDTextFont20pl();
};

class CLCDTextFont5x9pl : public CHMITextFontP {
public:
    CLCDTextFont5x9pl();
};

// Upper case only.
class CLCDTextFont5x6pl : public CHMITextFontP {
public:
    CLCDTextFont5x6pl();
};

// Digits; "-" is drawn with the record stored at "/", and "/" has no glyph.
class CLCDTextFont4x5pl : public CHMITextFontP {
public:
    CLCDTextFont4x5pl();
    [[nodiscard]] const std::uint8_t* GetGlyphRecord(int ch) const override;
};

// Channel numbers: glyph n (0-47) shows n + 1, glyph 48 (also code -1) a C;
// 15 x 10 pixels, rows of 16 bits, no record header and no gap after a run.
class CLCDTextFontChNumber : public CHMITextFont {
public:
    static constexpr int kGlyphKind = 2;
    // The box every glyph fills: width, height and the offsets of its top-left corner.
    struct SGlyphBox {
        std::int16_t width = 0;
        std::int16_t height = 0;
        std::int16_t x = 0;
        std::int16_t y = 0;
    };
    static constexpr SGlyphBox kGlyphBox{15, 10, 0, 0};

    CLCDTextFontChNumber();
    [[nodiscard]] bool GetGlyph(int ch, SGlyphDesc& glyph) const override;
    [[nodiscard]] int GetGapWidth() const override { return 0; }
    [[nodiscard]] const std::uint8_t* GetGlyphRecord(int ch) const override;
    [[nodiscard]] int GlyphKind() const { return kGlyphKind; }
    [[nodiscard]] const SGlyphBox& GlyphBox() const { return kGlyphBox; }
};

// The glyph tables (generated data, one record per code from the first code on).
namespace fonts {
inline constexpr int kHMIRecordSize = 10;      // codes 0-255
inline constexpr int kLCD12fRecordSize = 14;   // codes 32-126
inline constexpr int kLCD14fRecordSize = 16;   // codes 32-126
inline constexpr int kLCD14pRecordSize = 16;   // codes 32-128
inline constexpr int kLCD20pRecordSize = 42;   // codes 32-126
inline constexpr int kLCD5x9RecordSize = 11;   // codes 32-127
inline constexpr int kLCD5x6RecordSize = 8;    // codes 32-90
inline constexpr int kLCD4x5RecordSize = 7;    // codes 47-57
inline constexpr int kChNumberRecordSize = 20; // codes 0-48

inline constexpr int kHMIGlyphBytes = 256 * kHMIRecordSize;
inline constexpr int kLCD12fGlyphBytes = 95 * kLCD12fRecordSize;
inline constexpr int kLCD14fGlyphBytes = 95 * kLCD14fRecordSize;
inline constexpr int kLCD14pGlyphBytes = 97 * kLCD14pRecordSize;
inline constexpr int kLCD20pGlyphBytes = 95 * kLCD20pRecordSize;
inline constexpr int kLCD5x9GlyphBytes = 96 * kLCD5x9RecordSize;
inline constexpr int kLCD5x6GlyphBytes = 59 * kLCD5x6RecordSize;
inline constexpr int kLCD4x5GlyphBytes = 11 * kLCD4x5RecordSize;
inline constexpr int kChNumberGlyphBytes = 49 * kChNumberRecordSize;

extern const std::uint8_t kHMIGlyphs[kHMIGlyphBytes];
extern const std::uint8_t kLCD12fGlyphs[kLCD12fGlyphBytes];
extern const std::uint8_t kLCD14fGlyphs[kLCD14fGlyphBytes];
extern const std::uint8_t kLCD14pGlyphs[kLCD14pGlyphBytes];
extern const std::uint8_t kLCD20pGlyphs[kLCD20pGlyphBytes];
extern const std::uint8_t kLCD5x9Glyphs[kLCD5x9GlyphBytes];
extern const std::uint8_t kLCD5x6Glyphs[kLCD5x6GlyphBytes];
extern const std::uint8_t kLCD4x5Glyphs[kLCD4x5GlyphBytes];
extern const std::uint8_t kChNumberGlyphs[kChNumberGlyphBytes];
} // namespace fonts

// The toolkit's own fonts over one 6 x 8 table: the default font of every
// plain port, and its trimmed and proportional kinds. Immutable, constant-initialised.
[[nodiscard]] const CHMITextFont& HMITextFont();
[[nodiscard]] const CHMITextFont& HMITextFontL();
[[nodiscard]] const CHMITextFont& HMITextFontP();
[[nodiscard]] const CHMITextFont& HMITextFontPL();
