// Generates the console's bitmap font tables (console/hmi/CHMIFontTable.cpp)
// from freely licensed fonts of Debian packages: DejaVu (fonts-dejavu-core) for
// the LCD text fonts, the public-domain X11 "misc-fixed" bitmaps (xfonts-base)
// for the small fonts, and a few glyphs drawn by hand below.
//
// Build and run: tools/fontgen/build.sh (writes the table file; commit it).

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A glyph as a grid of pixels with its advance.
struct Glyph {
    int width = 0;  // columns of the grid
    int height = 0; // rows of the grid
    int advance = 0;
    std::vector<std::vector<bool>> px; // [row][col]

    Glyph() = default;
    Glyph(int w, int h) : width(w), height(h), px(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w))) {}
    bool At(int r, int c) const { return r >= 0 && r < height && c >= 0 && c < width && px[r][c]; }
    void Set(int r, int c)
    {
        if (r >= 0 && r < height && c >= 0 && c < width) px[r][c] = true;
    }
    int InkLeft() const
    {
        for (int c = 0; c < width; ++c)
            for (int r = 0; r < height; ++r)
                if (px[r][c]) return c;
        return -1;
    }
    int InkRight() const
    {
        for (int c = width - 1; c >= 0; --c)
            for (int r = 0; r < height; ++r)
                if (px[r][c]) return c;
        return -1;
    }
};

class Face {
public:
    Face(FT_Library lib, const std::string& path, int pixelSize, int pixelWidth = 0)
    {
        if (FT_New_Face(lib, path.c_str(), 0, &m_face) != 0) {
            std::cerr << "cannot open " << path << "\n";
            std::exit(1);
        }
        if (m_face->num_fixed_sizes > 0)
            FT_Select_Size(m_face, 0);
        else
            FT_Set_Pixel_Sizes(m_face, static_cast<FT_UInt>(pixelWidth), static_cast<FT_UInt>(pixelSize));
        m_ascent = static_cast<int>(m_face->size->metrics.ascender >> 6);
    }
    ~Face() { FT_Done_Face(m_face); }
    int Ascent() const { return m_ascent; }

    // Renders a character into a cell whose baseline lies at row `baseline`;
    // column 0 of the grid is the pen position plus `xOffset`.
    bool Render(unsigned long code, int cellW, int cellH, int baseline, int xOffset, Glyph& g) const
    {
        if (FT_Get_Char_Index(m_face, code) == 0) return false;
        if (FT_Load_Char(m_face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) return false;
        const FT_GlyphSlot slot = m_face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        g = Glyph(cellW, cellH);
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c) {
                const bool on = (bm.buffer[r * static_cast<unsigned>(bm.pitch) + c / 8] & (0x80 >> (c % 8))) != 0;
                if (on)
                    g.Set(baseline - slot->bitmap_top + static_cast<int>(r),
                        slot->bitmap_left + xOffset + static_cast<int>(c));
            }
        return true;
    }

private:
    FT_Face m_face = nullptr;
    int m_ascent = 0;
};

// Hand-drawn glyphs: rows of '#' and '.'.
Glyph FromArt(const std::vector<std::string>& rows)
{
    Glyph g(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            if (rows[r][c] == '#') g.Set(r, c);
    g.advance = g.width;
    return g;
}

// Packs columns [from, from + 8) of a grid row into a byte, bit 7 first.
std::uint8_t RowByte(const Glyph& g, int r, int from)
{
    std::uint8_t b = 0;
    for (int i = 0; i < 8; ++i)
        if (g.At(r, from + i)) b = static_cast<std::uint8_t>(b | (0x80 >> i));
    return b;
}

struct Table {
    std::string name;
    std::string comment;
    int recordSize = 0;
    int first = 0;
    std::vector<std::vector<std::uint8_t>> records;
};

std::string CharLabel(int code)
{
    if (code >= 33 && code < 127 && code != '\\') return std::string("'") + static_cast<char>(code) + "'";
    return std::to_string(code);
}

void Emit(std::ostream& out, const Table& t)
{
    out << "// " << t.comment << "\n";
    out << "extern const std::uint8_t " << t.name << "[] = {\n";
    for (size_t i = 0; i < t.records.size(); ++i) {
        out << "    ";
        for (auto b : t.records[i]) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02X,", b);
            out << buf;
        }
        out << "  // " << CharLabel(t.first + static_cast<int>(i)) << "\n";
    }
    out << "};\n\n";
}

// A 1-byte record for the LCD fonts: shift -1 puts bit 7 in column 1, so the
// grid's column 0 stays blank and columns 1 to 8 become the row byte.
std::vector<std::uint8_t> LcdRecord(const Glyph& g, int width, int rows)
{
    std::vector<std::uint8_t> rec{0xFF, static_cast<std::uint8_t>(width)};
    for (int r = 0; r < rows; ++r) rec.push_back(RowByte(g, r, 1));
    return rec;
}

// Moves a glyph's ink so that it starts at column `col` (proportional fonts).
Glyph ShiftInk(const Glyph& g, int col)
{
    const int left = g.InkLeft();
    if (left < 0) return g;
    Glyph out(g.width + 16, g.height);
    out.advance = g.advance;
    for (int r = 0; r < g.height; ++r)
        for (int c = 0; c < g.width; ++c)
            if (g.px[r][c]) out.Set(r, c - left + col);
    return out;
}

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::string kDejaVuMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const std::string kMisc = "/usr/share/fonts/X11/misc/";

// Toolkit font: 256 records of (shift, width, 8 rows). The fixed kinds draw the
// rows unshifted in a 6-pixel cell; the proportional kinds skip `shift` blank
// columns and advance by the ink width plus one.
Table MakeHMI(FT_Library lib)
{
    Face face(lib, kMisc + "5x8-ISO8859-1.pcf.gz", 8);
    Table t{"kHMIGlyphs", "Toolkit font 6 x 8, codes 0-255 (X11 misc-fixed 5x8): shift, width, 8 rows", 10, 0, {}};
    for (int code = 0; code < 256; ++code) {
        Glyph g(8, 8);
        const bool printable = (code >= 32 && code < 127) || code >= 160;
        if (printable) face.Render(static_cast<unsigned long>(code), 8, 8, face.Ascent(), 0, g);
        int shift = 0;
        int width = 3; // blank
        if (g.InkLeft() >= 0) {
            shift = g.InkLeft();
            width = g.InkRight() - g.InkLeft() + 2;
        }
        if (!printable) width = 0;
        std::vector<std::uint8_t> rec{static_cast<std::uint8_t>(shift), static_cast<std::uint8_t>(width)};
        for (int r = 0; r < 8; ++r) rec.push_back(RowByte(g, r, 0));
        t.records.push_back(rec);
    }
    return t;
}

// Fixed LCD fonts: 9-pixel cells, glyphs centred in columns 1 to 8.
Table MakeFixed(FT_Library lib, const std::string& name, int rows, int pixelSize, int baseline, int recordSize)
{
    Face face(lib, kDejaVuMono, pixelSize);
    Table t{name,
        "LCD fixed font, 9-pixel cells, " + std::to_string(rows) + " rows (DejaVu Sans Mono "
            + std::to_string(pixelSize) + " px), codes 32-126",
        recordSize, 32, {}};
    for (int code = 32; code <= 126; ++code) {
        Glyph g(24, rows);
        face.Render(static_cast<unsigned long>(code), 24, rows, baseline, 8, g);
        Glyph cell(9, rows);
        const int left = g.InkLeft();
        if (left >= 0) {
            const int inkW = g.InkRight() - left + 1;
            const int col = 1 + std::max(0, (8 - inkW) / 2);
            const Glyph moved = ShiftInk(g, col);
            for (int r = 0; r < rows; ++r)
                for (int c = 1; c < 9; ++c)
                    if (moved.At(r, c)) cell.Set(r, c);
        }
        t.records.push_back(LcdRecord(cell, 9, rows));
    }
    return t;
}

// The mark of code 128 in the 14-row proportional font: a tick.
Glyph Tick14()
{
    return FromArt({
        "..........",
        "..........",
        "..........",
        "........#.",
        ".......##.",
        "......##..",
        ".#...##...",
        ".##.##....",
        "..###.....",
        "...#......",
        "..........",
        "..........",
        "..........",
        "..........",
    });
}

// Proportional 14-row LCD font: advance from the font's own metrics.
Table MakeProp14(FT_Library lib)
{
    // Narrowed to 9 px so that the widest letters keep within the 8 bit columns.
    Face face(lib, kDejaVuSans, 11, 9);
    Table t{"kLCD14pGlyphs",
        "LCD proportional font, 14 rows (DejaVu Sans 11 px, 9 px wide), codes 32-128: shift -1, width, 14 rows", 16, 32,
        {}};
    const int baseline = 10;
    for (int code = 32; code <= 128; ++code) {
        Glyph g(24, 14);
        int width = 0;
        if (code == 128) {
            g = Tick14();
            width = 9;
        } else {
            face.Render(static_cast<unsigned long>(code), 24, 14, baseline, 0, g);
            width = g.advance;
            if (g.InkLeft() >= 0) {
                const int inkW = g.InkRight() - g.InkLeft() + 1;
                if (inkW > 8) std::cerr << "14p: '" << static_cast<char>(code) << "' is " << inkW << " wide\n";
                g = ShiftInk(g, 1);
                width = std::max(width, inkW + 2);
            }
            width = std::min(width, 9);
        }
        t.records.push_back(LcdRecord(g, width, 14));
    }
    return t;
}

// 20-row proportional font: 16-bit width, rows of one 16-bit little-endian word.
Table MakeProp20(FT_Library lib)
{
    Face face(lib, kDejaVuSans, 17);
    Table t{"kLCD20pGlyphs",
        "LCD proportional font, 20 rows (DejaVu Sans 17 px), codes 32-126: 16-bit width, 20 rows of 16 bits", 42, 32,
        {}};
    const int baseline = 15;
    for (int code = 32; code <= 126; ++code) {
        Glyph g(32, 20);
        face.Render(static_cast<unsigned long>(code), 32, 20, baseline, 0, g);
        int width = g.advance;
        if (g.InkLeft() >= 0) {
            const int inkW = g.InkRight() - g.InkLeft() + 1;
            g = ShiftInk(g, std::clamp(g.InkLeft(), 0, 1));
            width = std::max(width, inkW + 1);
        }
        width = std::min(width, 16);
        std::vector<std::uint8_t> rec{static_cast<std::uint8_t>(width), 0};
        for (int r = 0; r < 20; ++r) {
            const std::uint16_t w = static_cast<std::uint16_t>((RowByte(g, r, 0) << 8) | RowByte(g, r, 8));
            rec.push_back(static_cast<std::uint8_t>(w & 0xFF));
            rec.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        t.records.push_back(rec);
    }
    return t;
}

// Small proportional fonts from X11 misc-fixed bitmaps: shift -1, ink from
// column 1, advance = ink width + 1 (the blank column 0 spaces the glyphs).
Table MakeSmall(FT_Library lib, const std::string& file, const std::string& name, const std::string& comment, int first,
    int last, int rows, int topRow, int recordSize, int blankWidth)
{
    Face face(lib, kMisc + file, 8);
    Table t{name, comment, recordSize, first, {}};
    for (int code = first; code <= last; ++code) {
        Glyph g(16, rows);
        face.Render(static_cast<unsigned long>(code), 16, rows, topRow + face.Ascent(), 2, g);
        int width = blankWidth;
        if (g.InkLeft() >= 0) {
            width = g.InkRight() - g.InkLeft() + 2;
            g = ShiftInk(g, 1);
        }
        t.records.push_back(LcdRecord(g, std::min(width, 9), rows));
    }
    return t;
}

// Digits 3 x 5 drawn by hand; the record of code 47 holds the minus sign.
Table MakeDigits4x5()
{
    const std::vector<std::vector<std::string>> art = {
        {"....", "....", "###.", "....", "...."}, // 47: "-"
        {"###", "#.#", "#.#", "#.#", "###"},
        {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"},
        {"###", "..#", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"},
        {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"},
        {"###", "..#", ".#.", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"},
    };
    Table t{"kLCD4x5Glyphs", "LCD digits 4 x 5 (drawn here), codes 47-57; 47 holds the minus sign", 7, 47, {}};
    for (const auto& a : art) {
        Glyph src = FromArt(a);
        Glyph g(10, 5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < src.width; ++c)
                if (src.At(r, c)) g.Set(r, c + 1);
        t.records.push_back(LcdRecord(g, 4, 5));
    }
    return t;
}

// Channel numbers 1-48 and a C, 15 x 10, from the X11 misc-fixed 6x10 digits.
Table MakeChNumber(FT_Library lib)
{
    Face face(lib, kMisc + "6x10-ISO8859-1.pcf.gz", 10);
    auto glyphOf = [&](char ch) {
        Glyph g(8, 10);
        face.Render(static_cast<unsigned long>(static_cast<unsigned char>(ch)), 8, 10, face.Ascent(), 0, g);
        return g;
    };
    auto put = [](Glyph& cell, const Glyph& g, int at) {
        const int left = g.InkLeft();
        for (int r = 0; r < g.height; ++r)
            for (int c = 0; c < g.width; ++c)
                if (g.px[r][c]) cell.Set(r, c - left + at);
    };
    auto inkW = [](const Glyph& g) { return g.InkLeft() < 0 ? 0 : g.InkRight() - g.InkLeft() + 1; };
    Table t{"kChNumberGlyphs", "Channel numbers 1-48 and C, 15 x 10, rows of 16 bits (X11 misc-fixed 6x10 digits)", 20,
        0, {}};
    for (int n = 0; n <= 48; ++n) {
        Glyph cell(15, 10);
        const std::string text = n < 48 ? std::to_string(n + 1) : std::string("C");
        std::vector<Glyph> parts;
        int total = 0;
        for (char ch : text) {
            parts.push_back(glyphOf(ch));
            total += inkW(parts.back());
        }
        total += static_cast<int>(parts.size()) - 1;
        int x = (15 - total) / 2;
        for (const auto& p : parts) {
            put(cell, p, x);
            x += inkW(p) + 1;
        }
        std::vector<std::uint8_t> rec;
        for (int r = 0; r < 10; ++r) {
            const std::uint16_t w = static_cast<std::uint16_t>((RowByte(cell, r, 0) << 8) | RowByte(cell, r, 8));
            rec.push_back(static_cast<std::uint8_t>(w & 0xFF));
            rec.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        t.records.push_back(rec);
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: kq_fontgen OUTPUT.cpp\n";
        return 2;
    }
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) return 1;
    std::vector<Table> tables;
    tables.push_back(MakeHMI(lib));
    tables.push_back(MakeFixed(lib, "kLCD12fGlyphs", 12, 11, 9, 14));
    tables.push_back(MakeFixed(lib, "kLCD14fGlyphs", 14, 11, 10, 16));
    tables.push_back(MakeProp14(lib));
    tables.push_back(MakeProp20(lib));
    tables.push_back(MakeSmall(lib, "5x7-ISO8859-1.pcf.gz", "kLCD5x9Glyphs",
        "LCD small font, 9 rows, drawn trimmed to rows 1-7 (X11 misc-fixed 5x7), codes 32-127", 32, 127, 9, 1, 11, 3));
    tables.push_back(MakeSmall(lib, "4x6-ISO8859-1.pcf.gz", "kLCD5x6Glyphs",
        "LCD small capitals, 6 rows (X11 misc-fixed 4x6), codes 32-90", 32, 90, 6, 0, 8, 3));
    tables.push_back(MakeDigits4x5());
    tables.push_back(MakeChNumber(lib));
    FT_Done_FreeType(lib);

    std::ofstream out(argv[1]);
    out << "// Generated by tools/fontgen/kq_fontgen.cpp: the glyph tables of the console's\n"
           "// bitmap fonts. Do not edit by hand; change the generator and run it again.\n\n"
           "#include \"console/hmi/CHMITextFont.h\"\n\nnamespace fonts {\n\n";
    for (const auto& t : tables) Emit(out, t);
    for (const auto& t : tables) {
        const auto bytes = t.records.size() * static_cast<size_t>(t.recordSize);
        out << "static_assert(sizeof(" << t.name << ") == " << bytes << ");\n";
    }
    out << "\n}  // namespace fonts\n";
    for (const auto& t : tables)
        for (const auto& r : t.records)
            if (static_cast<int>(r.size()) != t.recordSize) {
                std::cerr << t.name << ": record of " << r.size() << " bytes\n";
                return 1;
            }
    return 0;
}
