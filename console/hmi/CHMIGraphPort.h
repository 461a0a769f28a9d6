#pragma once

// Graph ports: the drawing context through which every pane, window, script
// and widget draws into a graph device. A port holds colours (8-bit palette
// indexes; 255 leaves pixels as they are), pen, origin, clip rect and visibility
// mask, fill pattern and font, and offers lines, fills, text and packed images.

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIGraphDevice.h"
#include "console/hmi/CHMITextFont.h"

// 8 x 8 fill pattern: a solid flag, then eight row words, each a row byte repeated
// four times; bit (7 - x mod 8) of row (y mod 8) selects pixel (x, y) of the device.
struct SFillPattern {
    std::uint32_t solid = 0;
    std::array<std::uint32_t, 8> rows{};

    [[nodiscard]] constexpr bool IsSolid() const { return (solid & 0xFFu) != 0; }
    [[nodiscard]] constexpr std::uint8_t RowByte(int y) const { return static_cast<std::uint8_t>(rows[y & 7]); }
    [[nodiscard]] constexpr bool Has(int x, int y) const { return IsSolid() || (RowByte(y) & (0x80u >> (x & 7))) != 0; }
    // Rows 0 to 3 are the word's bytes from the most significant down; rows 4 to 7 repeat them.
    [[nodiscard]] static constexpr SFillPattern FromWord(std::uint32_t word)
    {
        SFillPattern p;
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t b = (word >> (24 - 8 * (i & 3))) & 0xFFu;
            p.rows[static_cast<std::size_t>(i)] = b * 0x01010101u;
        }
        return p;
    }
};

inline constexpr SFillPattern kFillSolid{
    1, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
inline constexpr SFillPattern kFillChecker = SFillPattern::FromWord(0xAA55AA55u);
inline constexpr SFillPattern kFillCheckerInverse = SFillPattern::FromWord(0x55AA55AAu);
inline constexpr SFillPattern kFillEvenColumns = SFillPattern::FromWord(0xAAAAAAAAu);
inline constexpr SFillPattern kFillOddColumns = SFillPattern::FromWord(0x55555555u);
inline constexpr SFillPattern kFillEvenRows = SFillPattern::FromWord(0xFF00FF00u);
inline constexpr SFillPattern kFillOddRows = SFillPattern::FromWord(0x00FF00FFu);

// What a blit operation draws: rows of a packed image, a glyph or device memory.
struct SBlitSource {
    const std::uint8_t* source = nullptr;
    int bytesPerRow = 0; // 0 repeats the row; below 0 takes each advance from rowAdvance
    int width = 0;
    int rows = 0;
    std::uint16_t edgeMask = 0xFFFF; // pixels of the first 16 drawn where the bit is set
    bool inverse = false;            // 1-bit sources: set and clear bits swap colours
    bool byteSwap = false;           // rows are device memory: left pixel in the first byte
    bool opaque = false;
    const std::int16_t* rowAdvance = nullptr;
    const std::uint8_t* colors = nullptr; // 2-bit sources: indexes of values 0 to 3
};

// Packed image: header word (bits 14-15 format, bit 11 opaque, width = header & 0x37FF), height.
namespace packed_image {
inline constexpr int kFormat1Bit = 0;
inline constexpr int kFormat2Bit = 1;
inline constexpr int kFormat8Bit = 2;
inline constexpr int kFormat16Bit = 3;
[[nodiscard]] constexpr int Format(std::uint16_t header) { return header >> 14; }
[[nodiscard]] constexpr bool IsOpaque(std::uint16_t header) { return (header & 0x0800u) != 0; }
[[nodiscard]] constexpr int Width(std::uint16_t header) { return header & 0x37FF; }
} // namespace packed_image

// Bytes per row of a packed image of the given format and width.
[[nodiscard]] int PackedImageRowBytes(int format, int width);
// Reverse the bytes of a value in place.
void SwapBytes16(std::uint16_t& value);
void SwapBytes32(std::uint32_t& value);

// Source of one colour per row for CHMIGraphPort::FillPattern (gradients).
class CHMIRowColorSource {
public:
    virtual ~CHMIRowColorSource() = default;
    virtual void SetRowWidth(int width) = 0;
    [[nodiscard]] virtual int NextColor() = 0;
};

// Colour state: pen, background, background copy, pen copy.
using SColorState = std::array<std::uint8_t, 4>;

class CHMIGPColorSet {};

class CHMIGraphPort : public CHMIGPColorSet {
public:
    explicit CHMIGraphPort(CHMIGraphDevice& device);
    CHMIGraphPort(const CHMIGraphPort&) = delete;
    CHMIGraphPort& operator=(const CHMIGraphPort&) = delete;
    virtual ~CHMIGraphPort() = default;

    // --- virtual operations -------------------------------------------------
    // Ends a port that was made on the heap and handed over (see HMIPortPtr);
    // ports that live as members or globals override it to do nothing.
    virtual void Release();
    virtual int SetPenColor(int index);
    virtual void SetPenRGB(SColorARGB) {}
    virtual int SetBackColor(int index);
    virtual void SetBackRGB(SColorARGB) {}
    virtual void SetTransparentBack();
    virtual void SetColorState(const SColorState& state);
    virtual void SetDimmed() {}
    virtual void SetPenToTextBack();
    [[nodiscard]] virtual std::uint16_t GetColorPair() const;
    virtual void SetColorPair(std::uint16_t pair);
    virtual void DrawLine(int x0, int y0, int x1, int y1);
    virtual void HLine(int, int, int) {}
    virtual void VLine(int, int, int) {}
    // Orders a and b and clamps them to 0 .. limit - 1; false when nothing is left.
    [[nodiscard]] virtual bool ClipSpan(int& a, int& b, int limit) const;
    virtual void BeginDraw() {}
    virtual void EndDraw() {}
    virtual void PlotRel(int x, int y);
    virtual void FillRectXY(int l, int t, int r, int b);
    // Fills straight into the frame buffer, past clip, mask, pattern and dirty
    // rect. The colour is a pixel value of the port's depth: a palette index on
    // the 8-bit port, a colour value 0xTTRRGGBB on the 32-bit port.
    virtual void FillRectDirect(const SRect16&, std::int32_t) {}
    virtual void FillPattern(const SRect16& rect, CHMIRowColorSource& source);
    virtual void SetTextInverse(bool inverse) { m_textInverse = inverse; }
    virtual void Reset();
    virtual void SetFont(const CHMITextFont& font) { m_font = &font; }
    virtual void DrawChar(int ch);
    virtual void Blit1(const SBlitSource&) {}
    virtual void Blit2(const SBlitSource&) {}
    virtual void Blit8(const SBlitSource&) {}
    virtual void Blit16(const SBlitSource&) {}
    virtual void CopyRectTo(const SRect16&, CHMIGraphPort&, SPoint16) {}
    virtual void EraseWindowRect(const SRect16& rect);
    virtual void GetColorPreset(int n, SColorState& state) const;
    virtual void DrawGlyphNarrow(const SGlyphDesc&) {}
    virtual void DrawMask(const SGlyphDesc& glyph);
    virtual void BeginText() {}
    // Device coordinates.
    virtual void SetPixel(int, int) {}
    virtual void DrawGlyph(int ch);
    virtual void EndText();
    virtual void ClearDevice();

    // --- colours ------------------------------------------------------------
    void SetColors(int pen, int back)
    {
        SetPenColor(pen);
        SetBackColor(back);
    }
    [[nodiscard]] std::uint8_t GetPenColor() const { return m_pen; }
    [[nodiscard]] std::uint8_t GetBackColor() const { return m_back; }
    [[nodiscard]] SColorState GetColorState() const { return {m_pen, m_back, m_backCopy, m_penCopy}; }
    void LoadColorPreset(int n);
    [[nodiscard]] std::uint8_t DefaultPen() const { return m_defaultPen; }
    [[nodiscard]] std::uint8_t DefaultBack() const { return m_defaultBack; }
    [[nodiscard]] std::uint8_t WindowBack() const { return m_windowBack; }
    void SetWindowBack(int index) { m_windowBack = static_cast<std::uint8_t>(index); }
    [[nodiscard]] bool ColorsChanged() const { return m_colorsChanged; }
    [[nodiscard]] bool TextInverse() const { return m_textInverse; }

    // --- pattern, origin, pen -------------------------------------------------
    void SetPattern(const SFillPattern& pattern) { m_pattern = &pattern; }
    [[nodiscard]] const SFillPattern& Pattern() const { return *m_pattern; }
    void SetOrigin(int x, int y) { m_origin = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }
    void SetOriginPt(std::uint32_t packed) { m_origin = UnpackPoint16(packed); }
    void ClearOrigin() { m_origin = {}; }
    [[nodiscard]] SPoint16 Origin() const { return m_origin; }
    void MoveTo(int x, int y) { m_penPos = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }
    void Move(int dx, int dy) { MoveTo(m_penPos.x + dx, m_penPos.y + dy); }
    [[nodiscard]] SPoint16 PenPos() const { return m_penPos; }

    // --- area -------------------------------------------------------------------
    [[nodiscard]] CHMIGraphDevice& Device() const { return *m_device; }
    [[nodiscard]] const SRect16& Bounds() const { return m_bounds; }
    [[nodiscard]] const SRect16& ClipRect() const { return m_clip; }
    void SetBounds(const SRect16& rect);
    void SetClip(const SRect16& rect);
    [[nodiscard]] bool IsRectInClip(const SRect16& rect) const;
    [[nodiscard]] bool IsRectVisible(const SRect16& rect) const;
    // Copies, for the port's bounds, the bits of the source port's 1-bit device into the mask.
    void CopyVisibilityMask(const CHMIGraphPort& source);
    void ClearVisibilityMask();
    [[nodiscard]] bool HasVisibilityMask() const { return m_maskActive; }
    // Device point inside the clip rect and, with a mask, marked visible.
    [[nodiscard]] bool IsPixelVisible(int x, int y) const;

    // --- shapes -------------------------------------------------------------
    void FrameRectXY(int l, int t, int r, int b);
    void FrameRect(const SRect16& rect) { FrameRectXY(rect.left, rect.top, rect.right, rect.bottom); }
    void FillRect(const SRect16& rect) { FillRectXY(rect.left, rect.top, rect.right, rect.bottom); }
    void EraseRectXY(int l, int t, int r, int b);
    void EraseRect(const SRect16& rect) { EraseRectXY(rect.left, rect.top, rect.right, rect.bottom); }
    void FillTriangle(SPoint16 p0, SPoint16 p1, SPoint16 p2);

    // --- text -------------------------------------------------------------------
    [[nodiscard]] const CHMITextFont& Font() const { return *m_font; }
    [[nodiscard]] const CHMITextFont& DefaultFont() const { return *m_defaultFont; }
    void SetDefaultFont(const CHMITextFont& font) { m_defaultFont = &font; }
    void DrawString(const char* text);
    void DrawStringRight(const char* text);
    void DrawStringCentered(const char* text);
    void DrawStringField(const char* text, int n);
    void DrawStringFieldCentered(const char* text, int n);
    void DrawStringSpaced(const char* text, int spaceWidth);
    void DrawCharRepeat(int ch, int count);
    [[nodiscard]] int StringWidth(const char* text) const;
    [[nodiscard]] int GlyphWidth(int ch) const;
    [[nodiscard]] int FieldWidth(const char* text, int n) const;

    // --- numbers ------------------------------------------------------------
    void DrawInt(std::int32_t value, int width);
    void DrawIntZeroPad(std::int32_t value, int digits);
    void DrawIntRight(std::int32_t value);
    void DrawIntCentered(std::int32_t value);
    void DrawHex(std::uint32_t value, int digits);

    // --- images -------------------------------------------------------------
    void DrawImage(const std::uint8_t* image);
    void DrawImageRows(const std::uint8_t* image, int first, int count);
    void DrawImageStretchV(const std::uint8_t* image, int height, int firstRow, int rowsPerVariant);

    // --- moving pixels --------------------------------------------------------
    // Moves the pixels of a rect (port coordinates) by (dx, dy) inside the
    // device and the clip rect: a pixel moves when it and its new place both
    // lie in them; the others stay as they were. Answers the device rect that
    // now holds moved pixels (marked dirty); empty when nothing moved: for a
    // 1-bit device, or when the visibility mask hides a pixel of the area read
    // or written (the caller then draws instead).
    [[nodiscard]] SRect16 MovePixels(const SRect16& rect, int dx, int dy);

protected:
    // Depth classes set their own defaults, then call Reset.
    void SetDefaults(int pen, int back, int windowBack);
    // The text colours: set bits and clear bits of glyphs and 1-bit images.
    [[nodiscard]] std::uint8_t InkIndex(bool inverse) const { return inverse ? m_backCopy : m_pen; }
    [[nodiscard]] std::uint8_t PaperIndex(bool inverse) const { return inverse ? m_penCopy : m_back; }
    void MarkColorsChanged(bool changed) { m_colorsChanged = changed; }
    // Runs the pixels of a blit: f(x, y, value) for every device pixel inside the
    // device, the clip rect and the mask; value is the source pixel (bit, 2-bit
    // value, byte or 16-bit word). Marks the drawn area dirty.
    template <class F>
    void ForEachBlitPixel(const SBlitSource& src, int bitsPerPixel, F&& f);
    // The same blit by runs: the device and the clip rect cut the image once, each
    // row splits at the edge mask and the visibility mask, and run(first, last, y,
    // row, i) gets the visible device columns first..last of row y, the first of
    // them being pixel i of the source row `row`. Marks the drawn area dirty.
    template <class F>
    void ForEachBlitRun(const SBlitSource& src, F&& run);
    // The frame of a fill of l..r - 1 x t..b - 1 (port coordinates, not empty):
    // the device cuts it, it is marked dirty, the clip rect cuts it, and
    // run(first, last, y) gets each run of device pixels of a row the mask shows.
    template <class F>
    void ForEachRectRun(int l, int t, int r, int b, F&& run);
    // Common H/V line frame: moves the pen, clips, marks dirty and calls put for
    // each pixel of the span that lies in the clip rect, mask and pattern.
    template <class F>
    void MaskedHLine(int x0, int y, int x1, F&& put);
    // The same frame for a solid span: run(first, last, y) for each run of
    // visible device pixels, so that a run is written at once.
    template <class F>
    void MaskedHRuns(int x0, int y, int x1, F&& run);
    // Splits columns x0..x1 of row y, inside the clip rect, into the runs
    // run(first, last) of pixels the visibility mask shows.
    template <class F>
    void MaskRuns(int x0, int x1, int y, F&& run) const;
    // The mask's bit of a device pixel (the mask being active).
    [[nodiscard]] bool IsMaskBitSet(int x, int y) const;
    // The mask byte holding that bit (0 outside the mask).
    [[nodiscard]] int MaskByte(int x, int y) const;
    // From column x (a multiple of 8) of row y, past the whole mask bytes up to
    // column x1 that equal value: the first column of a byte that differs or
    // does not lie wholly in x..x1.
    [[nodiscard]] int SkipMaskBytes(int x, int x1, int y, int value) const;
    // No mask, or one that shows every pixel of columns x0..x1 of rows y0..y1.
    [[nodiscard]] bool IsMaskShowingWhole(int x0, int x1, int y0, int y1) const;
    // Every pixel of the device box l..r x t..b is shown: it lies in the
    // device and the clip rect, and the mask (if any) shows it all.
    [[nodiscard]] bool IsBoxShownWhole(int l, int t, int r, int b) const;
    // Marks the device box of a drawn glyph dirty: at once, or, inside a text
    // run, together with the run's other glyphs when the run ends.
    void MarkGlyphDrawn(int l, int t, int r, int b);
    template <class F>
    void MaskedVLine(int x, int y0, int y1, F&& put);
    template <class F>
    void MaskedGlyphNarrow(const SGlyphDesc& glyph, F&& put);
    // The same glyph row by row: row(y, x0, shown, set) for columns x0 .. x0 + 31
    // of row y, bit 31 - j of each word for column x0 + j: shown where the pixel
    // lies in the device, the clip rect and the mask, set where the glyph's bit is.
    template <class F>
    void MaskedGlyphRows(const SGlyphDesc& glyph, F&& row);
    // A glyph no narrower than 1 and no wider than 32 columns that the
    // device, the clip rect and the mask show whole: row(y, x0, set) for each
    // of its rows, bit 31 - j of set for column x0 + j, then its box is
    // marked. False, with nothing drawn, for any other glyph.
    template <class F>
    bool ForEachGlyphRowShownWhole(const SGlyphDesc& glyph, F&& row);

private:
    // A text run of the port's own: the glyphs it draws mark one dirty box,
    // at the end of the outermost run, rather than one each.
    class STextRunDirty {
    public:
        explicit STextRunDirty(CHMIGraphPort& port) : m_port(port) { ++m_port.m_textRuns; }
        ~STextRunDirty();
        STextRunDirty(const STextRunDirty&) = delete;
        STextRunDirty& operator=(const STextRunDirty&) = delete;

    private:
        CHMIGraphPort& m_port;
    };

    void DrawTextRun(const char* text, int count);
    void DrawImageSlice(const std::uint8_t* image, int first, int count, bool repeatRow);
    // Works out m_maskRows from the mask just copied.
    void SummarizeMaskRows();

    // The columns a mask row shows within the area it was copied for: one run
    // first..last (none when first > last), or first == kSplitRow for several.
    struct SMaskRowRun {
        static constexpr std::int16_t kSplitRow = INT16_MIN;
        std::int16_t first;
        std::int16_t last;
    };

    std::uint8_t m_pen = 1;
    std::uint8_t m_back = 0;
    std::uint8_t m_backCopy = 0;
    std::uint8_t m_penCopy = 1;
    std::uint8_t m_defaultPen = 1;
    std::uint8_t m_defaultBack = 0;
    std::uint8_t m_windowBack = 0;
    const SFillPattern* m_pattern = &kFillSolid;
    CHMIGraphDevice* m_device;
    SRect16 m_bounds;
    SRect16 m_clip;
    std::unique_ptr<std::uint8_t[]> m_mask;
    std::size_t m_maskCapacity = 0; // bytes
    std::int32_t m_maskBaseOffset = 0;
    std::int16_t m_maskStride = 0;
    bool m_maskActive = false;
    SRect16 m_maskArea; // the bounds m_maskRows describe, row m_maskArea.top first
    std::vector<SMaskRowRun> m_maskRows;
    // The rows last asked of IsMaskShowingWhole and the columns all of them
    // show (one run; none when first > last): the glyphs of a text line ask
    // for the same rows one after another.
    mutable SMaskRowRun m_wholeRows{SMaskRowRun::kSplitRow, SMaskRowRun::kSplitRow}; // none asked yet
    mutable SMaskRowRun m_wholeColumns{0, -1};
    SPoint16 m_origin;
    SPoint16 m_penPos;
    bool m_colorsChanged = true;
    bool m_textInverse = false;
    int m_textRuns = 0; // text runs open (STextRunDirty)
    // The box of the glyphs an open text run drew (empty: left > right).
    int m_runLeft = INT_MAX;
    int m_runTop = INT_MAX;
    int m_runRight = INT_MIN;
    int m_runBottom = INT_MIN;
    const CHMITextFont* m_font;
    const CHMITextFont* m_defaultFont;
};

// 1-bit devices: window shape masks. No clip rect and no mask; colour 0 clears, any other sets.
class CHMIGraphPort1 : public CHMIGraphPort {
public:
    explicit CHMIGraphPort1(CHMIGraphDevice1& device);
    void SetDimmed() override;
    void HLine(int x0, int y, int x1) override;
    void VLine(int x, int y0, int y1) override;
    void Blit1(const SBlitSource& src) override;
    void CopyRectTo(const SRect16& rect, CHMIGraphPort& target, SPoint16 at) override;
    void GetColorPreset(int n, SColorState& state) const override;
    void SetPixel(int x, int y) override;

    // The colours as 1-bit masks of 32 pixels: all set for a colour other than 0.
    [[nodiscard]] std::uint32_t PenMask() const { return GetPenColor() != 0 ? 0xFFFFFFFFu : 0u; }
    [[nodiscard]] std::uint32_t BackMask() const { return GetBackColor() != 0 ? 0xFFFFFFFFu : 0u; }

private:
    void WriteBit(int x, int y, bool set);
    [[nodiscard]] CHMIGraphDevice1& Dev1() const;
};

// Text colours of the 8-bit port for four glyph pixels at a time: for each
// 4-bit group of glyph bits (bit 3 the leftmost pixel) the four pixel bytes in
// memory order and a write mask (0xFF where the colour is painted, 0 for 255).
struct STextColorEntry {
    std::array<std::uint8_t, 4> pixels{};
    std::array<std::uint8_t, 4> mask{};
};
using STextColorTable = std::array<STextColorEntry, 16>;

// 8-bit palette-index devices: the sub display and other off-screen images.
class CHMIGraphPort8 : public CHMIGraphPort {
public:
    explicit CHMIGraphPort8(CHMIGraphDevice8& device);
    void HLine(int x0, int y, int x1) override;
    void VLine(int x, int y0, int y1) override;
    void FillRectXY(int l, int t, int r, int b) override;
    void FillRectDirect(const SRect16& rect, std::int32_t colour) override;
    void Blit1(const SBlitSource& src) override;
    void Blit2(const SBlitSource& src) override;
    void Blit8(const SBlitSource& src) override;
    void CopyRectTo(const SRect16& rect, CHMIGraphPort& target, SPoint16 at) override;
    void DrawGlyphNarrow(const SGlyphDesc& glyph) override;
    // Rebuilds the text colour tables when a colour changed since the last run.
    void BeginText() override { UpdateTextTables(); }
    void SetPixel(int x, int y) override;

    // Normal: set bits in the pen, clear bits in the background; inverse: set bits
    // in the background copy, clear bits in the pen copy. Current after BeginText.
    [[nodiscard]] const STextColorTable& TextColorTable(bool inverse) const
    {
        return inverse ? m_inverseText : m_normalText;
    }

private:
    void Put(int x, int y, std::uint8_t index) const;
    void UpdateTextTables();
    // Writes one glyph or 1-bit image pixel through the table.
    void PutTextPixel(const STextColorTable& table, int x, int y, int column, bool set) const;
    // A glyph shown whole (ForEachGlyphRowShownWhole) in two painted
    // colours, each row written four pixels at a time from the table; false
    // (nothing drawn) for any other.
    bool DrawGlyphShownWhole(const SGlyphDesc& glyph, const STextColorTable& table);

    STextColorTable m_normalText{};
    STextColorTable m_inverseText{};
};

// 32-bit devices (the LCD): pen and background kept as colours beside the
// indexes; a colour with alpha 0 is never painted by lines, fills and text.
class CHMIGraphPort32 : public CHMIGraphPort {
public:
    explicit CHMIGraphPort32(CHMIGraphDevice32& device);
    int SetPenColor(int index) override;
    // Both pen pixels (the second pair serves inverse text and images).
    void SetPenRGB(SColorARGB colour) override
    {
        m_penPixel = colour;
        m_penCopyPixel = colour;
    }
    int SetBackColor(int index) override;
    void SetBackRGB(SColorARGB colour) override
    {
        m_backPixel = colour;
        m_backCopyPixel = colour;
    }
    void SetColorState(const SColorState& state) override;
    void HLine(int x0, int y, int x1) override;
    void VLine(int x, int y0, int y1) override;
    void FillRectXY(int l, int t, int r, int b) override;
    // The rect moved by the origin and cut to the device gets the pixel of the
    // colour value 0xTTRRGGBB; -1 writes fully transparent pixels. Not marked dirty.
    void FillRectDirect(const SRect16& rect, std::int32_t colour) override;
    void Blit1(const SBlitSource& src) override;
    void Blit2(const SBlitSource& src) override;
    void Blit8(const SBlitSource& src) override;
    void Blit16(const SBlitSource& src) override;
    void DrawGlyphNarrow(const SGlyphDesc& glyph) override;
    void SetPixel(int x, int y) override;

    [[nodiscard]] virtual SColorARGB ColorOfIndex(int index) const = 0;
    [[nodiscard]] virtual SColorARGB ColorOf16Bit(std::uint16_t pixel, bool transparent) const = 0;

    [[nodiscard]] SColorARGB PenPixel() const { return m_penPixel; }
    [[nodiscard]] SColorARGB BackPixel() const { return m_backPixel; }
    // The 16-bit colour that images without the opaque flag leave out.
    void SetTransparentKey(SColorARGB key) { m_key = key; }

protected:
    // A blit of 1, 2, 8 or 16 bits per pixel, pixel by pixel through the
    // generic loop: the reference the run-by-run blits must match pixel for
    // pixel and in the dirty rect.
    void BlitPerPixel(const SBlitSource& src, int bitsPerPixel);
    // Colours follow the indexes; called once the subclass can map indexes.
    void SyncPixels();

private:
    void Put(int x, int y, SColorARGB colour) const;
    // A glyph shown whole (ForEachGlyphRowShownWhole), written four pixels
    // at a time; false (nothing drawn) for any other.
    bool DrawGlyphShownWhole(const SGlyphDesc& glyph, SColorARGB ink, SColorARGB paper);

    // The four pixels of each 4-bit group of glyph bits (bit 3 the leftmost)
    // in the colours of the glyph drawn last.
    using SPixelQuads = std::array<std::array<SColorARGB, 4>, 16>;
    const SPixelQuads& PixelQuads(SColorARGB ink, SColorARGB paper);

    SColorARGB m_penPixel;
    SColorARGB m_backPixel;
    SColorARGB m_penCopyPixel;
    SColorARGB m_backCopyPixel;
    SColorARGB m_key{255, 255, 255, 255};
    SPixelQuads m_quads{};
    SColorARGB m_quadsInk;
    SColorARGB m_quadsPaper;
    bool m_quadsBuilt = false;
};

// Draws nothing: the port of panes that are on no screen.
class CHMIGraphPortNull : public CHMIGraphPort {
public:
    explicit CHMIGraphPortNull(CHMIGraphDevice& device) : CHMIGraphPort(device) {}
    // The null port is shared by every hidden pane and outlives them all.
    void Release() override {}
    void ClearDevice() override {}
};

// Owner of a port made on the heap: ends it through CHMIGraphPort::Release.
struct SPortReleaser {
    void operator()(CHMIGraphPort* port) const
    {
        if (port != nullptr) port->Release();
    }
};
using HMIPortPtr = std::unique_ptr<CHMIGraphPort, SPortReleaser>;

template <class Port, class... Args>
[[nodiscard]] HMIPortPtr MakeHMIPort(Args&&... args)
{
    return HMIPortPtr(new Port(std::forward<Args>(args)...));
}

// --- saved port state (restored once: explicitly or by the destructor) --------

class SPortColorSave {
public:
    explicit SPortColorSave(CHMIGraphPort& port) : m_port(&port), m_state(port.GetColorState()) {}
    ~SPortColorSave() { Restore(); }
    SPortColorSave(const SPortColorSave&) = delete;
    SPortColorSave& operator=(const SPortColorSave&) = delete;
    void Restore();

private:
    CHMIGraphPort* m_port;
    SColorState m_state;
};

class SPortOriginSave {
public:
    explicit SPortOriginSave(CHMIGraphPort& port) : m_port(&port), m_origin(port.Origin()) {}
    ~SPortOriginSave() { Restore(); }
    SPortOriginSave(const SPortOriginSave&) = delete;
    SPortOriginSave& operator=(const SPortOriginSave&) = delete;
    void Restore();

private:
    CHMIGraphPort* m_port;
    SPoint16 m_origin;
};

class SPortClipSave {
public:
    SPortClipSave() = default;
    ~SPortClipSave() { Restore(); }
    SPortClipSave(const SPortClipSave&) = delete;
    SPortClipSave& operator=(const SPortClipSave&) = delete;
    // Saves the port's clip (once) and narrows it to saved clip ∩ rect (device coordinates).
    void ClipToRect(CHMIGraphPort& port, const SRect16& rect);
    // The same on the pane's port with the pane's absolute rect; a pane without a port draws nothing anyway.
    template <class Pane>
    void ClipToPane(const Pane& pane)
    {
        if (CHMIGraphPort* port = pane.GetGraphPort(); port != nullptr) ClipToRect(*port, pane.GetAbsRect());
    }
    void Restore();

private:
    CHMIGraphPort* m_port = nullptr;
    SRect16 m_saved;
};

class SPortTextStateSave {
public:
    explicit SPortTextStateSave(CHMIGraphPort& port);
    ~SPortTextStateSave() { Restore(); }
    SPortTextStateSave(const SPortTextStateSave&) = delete;
    SPortTextStateSave& operator=(const SPortTextStateSave&) = delete;
    void Restore();

protected:
    CHMIGraphPort* m_port;

private:
    SColorState m_colors;
    bool m_inverse;
    const SFillPattern* m_pattern;
    SPoint16 m_pen;
};

class SPortDrawStateSave : public SPortTextStateSave {
public:
    explicit SPortDrawStateSave(CHMIGraphPort& port) : SPortTextStateSave(port), m_font(&port.Font()) {}
    ~SPortDrawStateSave() { Restore(); }
    SPortDrawStateSave(const SPortDrawStateSave&) = delete;
    SPortDrawStateSave& operator=(const SPortDrawStateSave&) = delete;
    void Restore();

private:
    const CHMITextFont* m_font;
};

// --- off-screen images ------------------------------------------------------

template <class Device>
struct SOffScreenDeviceHolder {
    SOffScreenDeviceHolder(int width, int height, void* pixels) : m_ownDevice(width, height, pixels) {}
    Device m_ownDevice;
};

// An 8-bit port, device and pixel buffer in one drawable image.
class CHMIOffScreen8 : private SOffScreenDeviceHolder<CHMIGraphDevice8>,
                       public CHMIGraphPort8,
                       public CHMIOffScreenBuffer {
public:
    CHMIOffScreen8(int width, int height, void* pixels = nullptr);
    void Resize(int width, int height);
    [[nodiscard]] CHMIGraphDevice8& Device8() { return m_ownDevice; }
};

// A 1-bit image (window shape masks); the size is packed: width low, height high.
class CHMIOffScreen1 : private SOffScreenDeviceHolder<CHMIGraphDevice1>,
                       public CHMIGraphPort1,
                       public CHMIOffScreenBuffer {
public:
    explicit CHMIOffScreen1(std::uint32_t packedSize, void* pixels = nullptr);
    void Resize(int width, int height);
    [[nodiscard]] CHMIGraphDevice1& Device1() { return m_ownDevice; }
};
