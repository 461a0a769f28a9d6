#include "framework/LTextFont.h"

#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"

#include <algorithm>

LTextBitmap1::LTextBitmap1(std::span<const uint8_t> table, uint16_t cellWidth, uint16_t cellHeight, uint16_t first,
                           uint16_t last)
    : mCellWidth(cellWidth), mCellHeight(cellHeight), mFirst(first), mLast(last), mTable(table)
{
    if (table.empty() || cellHeight <= 2 || last < first) return;
    size_t offset = 0;
    uint32_t x = 0;
    for (uint32_t code = first; code <= last; ++code) {
        if (offset + 2 > table.size()) break;
        const uint32_t rowBytes = (table[offset + 1] + 7u) / 8u;
        const size_t size = 2 + static_cast<size_t>(rowBytes) * cellHeight;
        if (offset + size > table.size() || offset > 0xFFFF || x + 8 * rowBytes > 0xFFFF) break;
        mIndex.push_back({static_cast<uint16_t>(offset), static_cast<uint16_t>(x)});
        x += 8 * rowBytes;
        offset += size;
    }
    if (mIndex.empty() || !mMask.Create({static_cast<int32_t>(x), 2 * cellHeight})) {
        mIndex.clear();
        return;
    }
    // Upper half inverted (a clear bit paints the ink), lower half as stored
    // (paints everything but the ink).
    uint8_t* bits = mMask.Buffer();
    const uint32_t stride = mMask.RowBytes();
    for (const IndexEntry& e : mIndex) {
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
    if (code < mFirst || code > mLast) return nullptr;
    const auto i = static_cast<size_t>(code - mFirst);
    return i < mIndex.size() ? &mIndex[i] : nullptr;
}

LRect LTextBitmap1::GetCellRect(int32_t code) const
{
    const IndexEntry* e = Entry(code);
    if (!e) return {};
    return {e->x, 0, e->x + mCellWidth, mCellHeight};
}

LRect LTextBitmap1::GetGlyphRect(int32_t code) const
{
    const IndexEntry* e = Entry(code);
    if (!e) return {};
    const int32_t left = e->x + mTable[e->offset];
    return {left, 0, left + mTable[e->offset + 1], mCellHeight};
}

LCGImageMask1Bit* LTextBitmap1::GetMask() { return mIndex.empty() ? nullptr : &mMask; }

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
    rect.bottom = lines * (GetHeight() + lineGap) - lineGap;
}

void LTextFont::DrawText(LGraphPort& port, const char* text)
{
    if (!text) return;
    for (const char* p = text; *p; ++p) DrawChar(port, static_cast<uint8_t>(*p));
}

void LTextFont::DrawCaret(LGraphPort& port)
{
    if (port.GetBackColour() == -1) return;
    const LPoint pen = port.GetPen();
    port.FrameRect({pen.x, pen.y, pen.x + 1, pen.y + GetHeight()}, port.GetBackColour());
}

LTextFont* LTextFont::GetDefaultFont()
{
    LDrawServices* services = LDrawServices::Find();
    return services ? &services->FixedFont() : nullptr;
}

LTextFontBmp::LTextFontBmp(LTextBitmap1& bitmap) : mBitmap(bitmap) {}

int32_t LTextFontBmp::GetHeight() const { return mBitmap.GetCellHeight(); }
int32_t LTextFontBmp::GetCharWidth(uint8_t) const { return mBitmap.GetCellWidth(); }

void LTextFontBmp::SetColours(int32_t text, int32_t background)
{
    mTextColour = text;
    mBackColour = background;
    if (text != -1) {
        mMode = background != -1 ? &LTextFontBmp::DrawGlyphOnBack : &LTextFontBmp::DrawGlyph;
    } else {
        mMode = background != -1 ? &LTextFontBmp::DrawBackAround : &LTextFontBmp::DrawNoGlyph;
    }
}

LRect LTextFontBmp::Destination(const LGraphPort& port, const LRect& source) const
{
    const LPoint pen = port.GetPen();
    return {pen.x, pen.y, pen.x + source.Width(), pen.y + source.Height()};
}

void LTextFontBmp::DrawChar(LGraphPort& port, uint8_t code)
{
    LCGImageMask1Bit* mask = mBitmap.GetMask();
    if (!mask) return;
    const LRect source = GetGlyphRect(code);
    (this->*mMode)(port, *mask, source);
    port.MovePen(source.Width(), 0);
}

void LTextFontBmp::DrawGlyphOnBack(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    const LRect destination = Destination(port, source);
    port.FillRect(destination, mBackColour);
    port.SetFillColour(mTextColour);
    port.DrawImageRect(mask, source, destination);
}

void LTextFontBmp::DrawGlyph(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    port.SetFillColour(mTextColour);
    port.DrawImageRect(mask, source, Destination(port, source));
}

void LTextFontBmp::DrawBackAround(LGraphPort& port, LCGImage& mask, const LRect& source)
{
    port.SetFillColour(mBackColour);
    port.DrawImageRect(mask, source.Moved(0, mBitmap.GetCellHeight()), Destination(port, source));
}

void LTextFontBmp::DrawNoGlyph(LGraphPort&, LCGImage&, const LRect&) {}

LRect LTextFontBmp::GetGlyphRect(uint8_t code) const { return mBitmap.GetCellRect(code); }

int32_t LTextFontBmpP::GetCharWidth(uint8_t code) const { return GetGlyphRect(code).Width(); }

LRect LTextFontBmpP::GetGlyphRect(uint8_t code) const { return mBitmap.GetGlyphRect(code); }
