/*
 * Draws on a graph device through a port that holds a pen position, an origin, bounds and a clip
 * rect inside the device, a fill pattern, palette-index colours, a font and an optional visibility
 * mask copied from a 1-bit device. The base class does the geometry, text layout, number
 * formatting and packed-image decoding, and splits every span by clip rect and mask into visible
 * runs. The 1-, 8- and 32-bit subclasses supply HLine, VLine, SetPixel and the blits that write
 * memory. Each drawing step adds the origin, cuts to the device, marks the device dirty and writes
 * only what clip and mask show; inside text runs the marking waits until the outermost run ends.
 * Save helpers put colours, origin, clip, text state and font back, and the off-screen classes
 * bundle a device, a port and its memory.
 */
#include "console/hmi/CHMIGraphPort.h"

#include "common/CpuAvx2.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Coordinates are stepped in 64-bit fixed point with 31 fractional bits, which leaves room for
// integer parts well beyond the 16-bit device coordinates.
constexpr int kFixedShift = 31;

// Fixed point with 31 fractional bits; rounds halves up.
constexpr int RoundFixed(std::int64_t v)
{
    // The integer part (an arithmetic shift floors) plus the half bit: 2.5 gives 2 + 1 = 3, and
    // -2.5 gives -3 + 1 = -2.
    return static_cast<int>((v >> kFixedShift) + ((v >> (kFixedShift - 1)) & 1));
}

std::int64_t FixedStep(int delta, int steps)
{
    // A zero-length edge (a flat triangle side) gets step 0 instead of a division by zero.
    if (steps == 0) return 0;
    const double step = static_cast<double>(delta) / static_cast<double>(steps);
    // Truncated toward zero: delta 3 over 4 steps gives 0.75 * 2^31.
    return static_cast<std::int64_t>(step * static_cast<double>(1LL << kFixedShift));
}

// Byte `n` of a source row in drawing order: packed images keep 16-bit
// little-endian words whose high byte holds the left pixels; device memory
// (byte swap) is already in drawing order. Only the byte needed is read, so a
// row that ends in the middle of a word is never read past its end.
std::uint8_t OrderedByte(const std::uint8_t* row, int n, bool byteSwap) { return row[byteSwap ? n : (n ^ 1)]; }

int SourcePixel(const std::uint8_t* row, int i, int bitsPerPixel, bool byteSwap)
{
    switch (bitsPerPixel) {
    // Bit 7 of each byte is the leftmost pixel. For a packed row, pixel 10 is in byte 1 ^ 1 = 0,
    // bit 7 - 2 = 5.
    case 1: return (OrderedByte(row, i / 8, byteSwap) >> (7 - i % 8)) & 1;
    case 2: return (OrderedByte(row, i / 4, byteSwap) >> (6 - 2 * (i % 4))) & 3;
    case 8: return OrderedByte(row, i, byteSwap);
    // The 16-bit case reads a little-endian word from a packed image, and high byte first from
    // device memory.
    default: return byteSwap ? (row[2 * i] << 8) | row[2 * i + 1] : row[2 * i] | (row[2 * i + 1] << 8);
    }
}

// Image headers are read byte by byte, so the data needs no alignment.
std::uint16_t LE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

} // namespace

// Packed rows are padded to whole 16-bit words: 1-bit width 17 takes 4 bytes, 2-bit width 9 takes
// 4, 8-bit width 5 takes 6, and the 16-bit format takes 2 bytes per pixel.
int PackedImageRowBytes(int format, int width)
{
    switch (format) {
    case packed_image::kFormat1Bit: return (width + 15) / 16 * 2;
    case packed_image::kFormat2Bit: return (width + 7) / 8 * 2;
    case packed_image::kFormat8Bit: return (width + 1) & ~1;
    default: return width * 2;
    }
}

void SwapBytes16(std::uint16_t& value) { value = static_cast<std::uint16_t>((value >> 8) | (value << 8)); }

void SwapBytes32(std::uint32_t& value)
{
    // Reverses all four bytes: 0x11223344 becomes 0x44332211.
    value = (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// === CHMIGraphPort ============================================================

CHMIGraphPort::CHMIGraphPort(CHMIGraphDevice& device)
    : m_device(&device), m_font(&HMITextFont()), m_defaultFont(&HMITextFont())
{
    // Starts with pen 1 and both backgrounds 0; the depth classes set their own defaults
    // afterwards.
    SetDefaults(1, 0, 0);
}

void CHMIGraphPort::SetDefaults(int pen, int back, int windowBack)
{
    m_defaultPen = static_cast<std::uint8_t>(pen);
    m_defaultBack = static_cast<std::uint8_t>(back);
    m_windowBack = static_cast<std::uint8_t>(windowBack);
    // Reset applies the new defaults at once. The changed flag is raised even when the indexes
    // stay the same, so the 8-bit text tables are rebuilt.
    Reset();
    m_colorsChanged = true;
}

// The port destroys itself, so it must have been made with new and must not be touched after this
// call.
void CHMIGraphPort::Release() { delete this; }

int CHMIGraphPort::SetPenColor(int index)
{
    const std::uint8_t previous = m_pen;
    // A negative index chooses the default pen; other values keep only their low 8 bits, so 256
    // becomes 0.
    const auto pen = static_cast<std::uint8_t>(index < 0 ? m_defaultPen : index);
    // Only a real change updates the pen copy and raises the changed flag, so setting the same pen
    // again leaves the text tables alone.
    if (pen != m_pen) {
        m_pen = pen;
        m_penCopy = pen;
        m_colorsChanged = true;
    }
    // Returns the previous index, so a caller can put it back with a second call.
    return previous;
}

int CHMIGraphPort::SetBackColor(int index)
{
    const std::uint8_t previous = m_back;
    const auto back = static_cast<std::uint8_t>(index < 0 ? m_defaultBack : index);
    if (back != m_back) {
        m_back = back;
        m_backCopy = back;
        m_colorsChanged = true;
    }
    return previous;
}

// Index 255 is the one that the 8-bit port's drawing and text tables treat as writing nothing.
void CHMIGraphPort::SetTransparentBack() { SetBackColor(255); }

// The order is pen, back, back copy, pen copy. It is set directly, not through SetPenColor or
// SetBackColor, so a subclass that overrides those must also resync here.
void CHMIGraphPort::SetColorState(const SColorState& state)
{
    m_pen = state[0];
    m_back = state[1];
    m_backCopy = state[2];
    m_penCopy = state[3];
    m_colorsChanged = true;
}

// In inverse text the paper is the pen copy; otherwise it is the back colour, the same choice the
// 32-bit glyph drawing makes.
void CHMIGraphPort::SetPenToTextBack() { SetPenColor(m_textInverse ? m_penCopy : m_back); }

// Pen in the low byte and back in the high byte: pen 1 with back 0 gives 0x0001.
std::uint16_t CHMIGraphPort::GetColorPair() const { return static_cast<std::uint16_t>(m_pen | (m_back << 8)); }

void CHMIGraphPort::SetColorPair(std::uint16_t pair)
{
    // Both halves are in 0..255, so the negative-index default of the setters never applies here.
    SetPenColor(pair & 0xFF);
    SetBackColor(pair >> 8);
}

void CHMIGraphPort::LoadColorPreset(int n)
{
    SColorState state{};
    GetColorPreset(n, state);
    SetColorState(state);
}

// The base ignores the preset number and always answers pen 0 and back 1, with the copies
// matching.
void CHMIGraphPort::GetColorPreset(int, SColorState& state) const { state = {0, 1, 1, 0}; }

void CHMIGraphPort::DrawLine(int x0, int y0, int x1, int y1)
{
    // Axis-aligned lines go to HLine or VLine. These take port coordinates and add the origin
    // themselves, so the origin is added below only for the sloped case.
    if (x0 == x1) {
        VLine(x0, y0, y1);
        return;
    }
    if (y0 == y1) {
        HLine(x0, y0, x1);
        return;
    }
    // The pen ends at the end point, in port coordinates, before those are turned into device
    // coordinates for SetPixel.
    MoveTo(x1, y1);
    x0 += m_origin.x;
    x1 += m_origin.x;
    y0 += m_origin.y;
    y1 += m_origin.y;
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // Steps one pixel at a time along the longer axis and a fixed-point fraction along the other.
    // For (0,0)-(3,1), y advances by 1/3 and rounds to 0, 0, 1 for x = 0, 1, 2.
    if (std::abs(dx) < std::abs(dy)) {
        std::int64_t x = static_cast<std::int64_t>(x0) << kFixedShift;
        const std::int64_t step = FixedStep(dx, std::abs(dy));
        const int dir = dy > 0 ? 1 : -1;
        // The loop stops before the end row, and the end pixel is set once at the end.
        for (int y = y0; y != y1; y += dir, x += step) SetPixel(RoundFixed(x), y);
    } else {
        std::int64_t y = static_cast<std::int64_t>(y0) << kFixedShift;
        const std::int64_t step = FixedStep(dy, std::abs(dx));
        const int dir = dx > 0 ? 1 : -1;
        for (int x = x0; x != x1; x += dir, y += step) SetPixel(x, RoundFixed(y));
    }
    SetPixel(x1, y1);
}

bool CHMIGraphPort::ClipSpan(int& a, int& b, int limit) const
{
    // The ends may come in either order. They are cut to 0..limit-1, so (12, -3) with limit 10
    // becomes (0, 9); false means nothing is left.
    if (a > b) std::swap(a, b);
    a = std::max(a, 0);
    b = std::min(b, limit - 1);
    return a <= b;
}

void CHMIGraphPort::PlotRel(int x, int y) { SetPixel(x + m_origin.x, y + m_origin.y); }

// The rect is half-open: rows t..b-1, each an HLine from l to r-1. An empty rect draws nothing and
// leaves the pen where it was.
void CHMIGraphPort::FillRectXY(int l, int t, int r, int b)
{
    if (l >= r) return;
    for (int y = t; y < b; ++y) HLine(l, y, r - 1);
}

void CHMIGraphPort::FillPattern(const SRect16& rect, CHMIRowColorSource& source)
{
    // The pen changes for every row, so the colour state from before the fill is held here.
    SPortColorSave colors(*this);
    // The source is told the row width before it gives one colour per row.
    source.SetRowWidth(rect.right - rect.left);
    for (int y = rect.top; y < rect.bottom; ++y) {
        SetPenColor(source.NextColor());
        HLine(rect.left, y, rect.right - 1);
    }
}

void CHMIGraphPort::Reset()
{
    // Does not touch origin, bounds, clip or mask: only pen position, colours, font, text
    // inversion and pattern.
    m_penPos = {};
    SetColorState({m_defaultPen, m_defaultBack, m_defaultBack, m_defaultPen});
    m_font = m_defaultFont;
    m_textInverse = false;
    m_pattern = &kFillSolid;
}

void CHMIGraphPort::DrawChar(int ch)
{
    // The run marks the glyph's dirty area when it ends, once for the whole call.
    STextRunDirty run(*this);
    BeginText();
    DrawGlyph(ch);
    EndText();
}

void CHMIGraphPort::EraseWindowRect(const SRect16& rect)
{
    // Paints the rect in the window background with a solid pattern; the colours, inversion,
    // pattern and pen position from before are held here.
    SPortTextStateSave saved(*this);
    SetPenColor(m_windowBack);
    SetPattern(kFillSolid);
    ClearOrigin();
    FillRect(rect);
}

void CHMIGraphPort::DrawMask(const SGlyphDesc& glyph)
{
    SBlitSource src;
    src.source = glyph.bitmap;
    src.bytesPerRow = glyph.bytesPerRow;
    src.width = glyph.width;
    src.rows = glyph.height;
    // Inverse text flips which source bits count as set.
    src.inverse = m_textInverse;
    Blit1(src);
}

// The font draws the glyph by calling back into this port.
void CHMIGraphPort::DrawGlyph(int ch) { m_font->DrawGlyph(*this, ch); }

void CHMIGraphPort::EndText()
{
    const int gap = m_font->GetGapWidth();
    // A font with no gap between characters needs no fill after the run.
    if (gap == 0) return;
    SPortTextStateSave saved(*this);
    SetPattern(kFillSolid);
    SetPenToTextBack();
    const int h = m_font->GetHeight();
    // The gap is painted at the pen, where the last glyph left it, in the paper colour and as tall
    // as the font. For example, gap 2, height 8 and pen (10, 0) fill (10, 0, 12, 8).
    const SPoint16 pen = m_penPos;
    // A one-pixel gap is a single VLine; a wider one is a rect fill. Either one moves the pen,
    // which the saved text state records.
    if (gap == 1)
        VLine(pen.x, pen.y, pen.y + h - 1);
    else
        FillRectXY(pen.x, pen.y, pen.x + gap, pen.y + h);
}

void CHMIGraphPort::ClearDevice() { m_device->Clear(); }

// --- area -----------------------------------------------------------------

void CHMIGraphPort::SetBounds(const SRect16& rect)
{
    // The bounds never extend past the device, and setting them resets the clip to the whole
    // bounds.
    m_bounds = IntersectRect16Copy(m_device->Bounds(), rect);
    m_clip = m_bounds;
}

// The clip is always cut to the bounds.
void CHMIGraphPort::SetClip(const SRect16& rect) { m_clip = IntersectRect16Copy(m_bounds, rect); }

bool CHMIGraphPort::IsRectInClip(const SRect16& rect) const
{
    // Clip only: the mask is not consulted.
    return RectsOverlap(OffsetRectByPoint16(rect, PackPoint16(m_origin)), m_clip);
}

bool CHMIGraphPort::IsRectVisible(const SRect16& rect) const
{
    // With no mask active the answer is true without any clip test.
    if (!m_maskActive) return true;
    const SRect16 area = IntersectRect16Copy(OffsetRectByPoint16(rect, PackPoint16(m_origin)), m_clip);
    // Tests pixel by pixel over the clipped area, so the cost grows with the area until the first
    // visible pixel is found.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (IsPixelVisible(x, y)) return true;
    return false;
}

void CHMIGraphPort::CopyVisibilityMask(const CHMIGraphPort& source)
{
    const CHMIGraphDevice& src = source.Device();
    const int l = m_bounds.left;
    const int t = m_bounds.top;
    const int r = m_bounds.right;
    const int b = m_bounds.bottom;
    m_maskActive = true;
    // Without a usable 1-bit source the mask stays active but empty. A zero stride makes MaskByte
    // read 0, so no pixel shows, and the row summaries are left empty.
    if (src.BitsPerPixel() != 1 || src.Pixels() == nullptr || r <= l || b <= t) {
        m_maskStride = 0;
        m_maskBaseOffset = 0;
        if (m_maskCapacity > 0) std::memset(m_mask.get(), 0, m_maskCapacity);
        m_maskArea = {};
        m_wholeRows = {SMaskRowRun::kSplitRow, SMaskRowRun::kSplitRow};
        return;
    }
    // A mask row covers the 32-bit words from column l rounded down to column r - 1 rounded up,
    // plus 4 spare bytes: l = 40 and r = 100 give (128 - 32) / 8 + 4 = 16 bytes.
    const int stride = (((r + 30) & ~31) - (l & ~31)) / 8 + 4;
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(b - t);
    // The buffer only grows; when it is already large enough it is reused, and the capacity
    // records its real size.
    if (size > m_maskCapacity) {
        m_mask = std::make_unique<std::uint8_t[]>(size);
        m_maskCapacity = size;
    }
    m_maskStride = static_cast<std::int16_t>(stride);
    // This offset lets MaskByte use device coordinates directly: y * stride + x / 8 - base is (y -
    // t) * stride + x / 8 - firstByte. With l = 40, t = 10 and stride 16, pixel (40, 10) is at 160
    // + 5 - 164 = 1.
    m_maskBaseOffset = stride * t + (l / 32) * 4;
    const int firstByte = (l / 32) * 4;
    // Each row copies the source bytes it covers; the rest of it is clear.
    const int copied = std::clamp(src.Stride() - firstByte, 0, stride);
    for (int y = t; y < b; ++y) {
        std::uint8_t* dst = m_mask.get() + static_cast<std::ptrdiff_t>(y - t) * stride;
        const int n = y < src.Height() ? copied : 0;
        if (n > 0) std::memcpy(dst, src.Pixels() + static_cast<std::ptrdiff_t>(y) * src.Stride() + firstByte, static_cast<std::size_t>(n));
        std::memset(dst + n, 0, static_cast<std::size_t>(stride - n));
    }
    // The per-row summaries must follow every copy, because MaskRuns and IsMaskShowingWhole trust
    // them.
    SummarizeMaskRows();
}

namespace {

// Past the bytes from `at` up to (not including) `end` that equal value, eight at a time.
const std::uint8_t* SkipBytes(const std::uint8_t* at, const std::uint8_t* end, std::uint8_t value)
{
    // Repeats the byte into all eight lanes, so one 64-bit compare checks eight bytes.
    const std::uint64_t word = 0x0101010101010101ull * value;
    for (std::uint64_t eight = 0; end - at >= 8; at += 8) {
        std::memcpy(&eight, at, sizeof eight);
        // The first differing block is finished byte by byte below, so the result is the exact
        // first byte that differs, or end.
        if (eight != word) break;
    }
    while (at < end && *at == value) ++at;
    return at;
}

} // namespace

void CHMIGraphPort::SummarizeMaskRows()
{
    // The cached whole-rows answer of IsMaskShowingWhole is dropped, because the mask under it has
    // changed.
    m_wholeRows = {SMaskRowRun::kSplitRow, SMaskRowRun::kSplitRow};
    m_maskArea = m_bounds;
    // One summary per bounds row. {0, -1} means nothing shows; kSplitRow as first means more than
    // one run shows, and MaskRuns then scans the bits.
    m_maskRows.resize(static_cast<std::size_t>(m_bounds.bottom - m_bounds.top));
    const int l = m_bounds.left;
    const int r = m_bounds.right - 1;
    // Bytes l / 8 .. r / 8 of each row, the end ones cut to the columns l..r.
    const int bytes = r / 8 - l / 8 + 1;
    // Keeps only columns l..r of the end bytes: l = 3 gives 0x1F (columns 3..7), and r = 10 gives
    // 0xE0 (columns 8..10). With a single byte, front and back are the same byte and both masks
    // apply.
    const auto headMask = static_cast<std::uint8_t>(0xFFu >> (l & 7));
    const auto tailMask = static_cast<std::uint8_t>(0xFFu << (7 - (r & 7)));
    std::vector<std::uint8_t> cut(static_cast<std::size_t>(std::max(bytes, 0)));
    for (int y = m_bounds.top; y < m_bounds.bottom; ++y) {
        SMaskRowRun& run = m_maskRows[static_cast<std::size_t>(y - m_bounds.top)];
        run = {0, -1};
        if (bytes <= 0) continue;
        // Reads bytes l / 8 .. r / 8 of row y through the same offset arithmetic as MaskByte.
        std::memcpy(cut.data(), m_mask.get() + static_cast<std::ptrdiff_t>(y) * m_maskStride + l / 8 - m_maskBaseOffset,
            cut.size());
        cut.front() &= headMask;
        cut.back() &= tailMask;
        const std::uint8_t* const begin = cut.data();
        const std::uint8_t* const end = begin + cut.size();
        // The first shown column, the end of its run, then nothing more may show.
        const std::uint8_t* at = SkipBytes(begin, end, 0);
        if (at == end) continue;
        // Zero bits before the first set one: byte 0x1C (00011100) at l = 3 gives lead 3 and first
        // column 3.
        const int lead = std::countl_zero(*at);
        const int first = (l & ~7) + 8 * static_cast<int>(at - begin) + lead;
        // The set bits that follow: 0x1C << 3 is 0xE0, so there are 3 of them.
        int ones = std::countl_one(static_cast<std::uint8_t>(*at << lead));
        // If the run fills its byte to the end, it goes on through whole 0xFF bytes and into the
        // leading ones of the next byte; otherwise the lead is added in so that ones gives the
        // column inside this byte.
        if (lead + ones == 8) {
            at = SkipBytes(at + 1, end, 0xFF);
            ones = at < end ? std::countl_one(*at) : 0;
        } else {
            ones += lead;
        }
        // The run ends in byte `at` (or at the end): that byte may show no more columns.
        const int last = (l & ~7) + 8 * static_cast<int>(at - begin) + ones - 1;
        // Shifting out the run leaves any later set bits in this byte; the row is single only if
        // those are zero and every later byte is too.
        const bool single = at == end || (static_cast<std::uint8_t>(*at << ones) == 0 && SkipBytes(at + 1, end, 0) == end);
        // A split row still records last; only first carries the kSplitRow marker.
        run.first = single ? static_cast<std::int16_t>(first) : SMaskRowRun::kSplitRow;
        run.last = static_cast<std::int16_t>(last);
    }
}

// Keeps the buffer and summaries; a later CopyVisibilityMask overwrites them.
void CHMIGraphPort::ClearVisibilityMask() { m_maskActive = false; }

bool CHMIGraphPort::IsPixelVisible(int x, int y) const
{
    // Asked for every pixel of a glyph or blit: the clip test stays inline.
    if (x < m_clip.left || x >= m_clip.right || y < m_clip.top || y >= m_clip.bottom) return false;
    // The mask only hides: a pixel must pass the clip rect first.
    return !m_maskActive || IsMaskBitSet(x, y);
}

// Bit 7 of each mask byte is the leftmost of its eight columns.
bool CHMIGraphPort::IsMaskBitSet(int x, int y) const { return (MaskByte(x, y) & (0x80 >> (x & 7))) != 0; }

int CHMIGraphPort::MaskByte(int x, int y) const
{
    // Reads 0 (hidden) when there is no mask row and for any offset outside the buffer, so callers
    // may ask about any coordinate.
    if (m_maskStride == 0) return 0;
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * m_maskStride + x / 8 - m_maskBaseOffset;
    if (offset < 0 || static_cast<std::size_t>(offset) >= m_maskCapacity) return 0;
    return m_mask[static_cast<std::size_t>(offset)];
}

bool CHMIGraphPort::IsMaskShowingWhole(int x0, int x1, int y0, int y1) const
{
    if (!m_maskActive) return true;
    // Rows or columns outside the summarised area get a cautious false, and the caller falls back
    // to the run-by-run path.
    if (y0 < m_maskArea.top || y1 >= m_maskArea.bottom || x0 < m_maskArea.left || x1 >= m_maskArea.right) return false;
    // The column range depends only on the rows, so it is cached for the last y0..y1 and reused
    // for any x0..x1.
    if (y0 != m_wholeRows.first || y1 != m_wholeRows.last) {
        int first = INT_MIN;
        int last = INT_MAX;
        // Intersects the runs of all rows and stops once the intersection is empty; a split row
        // empties it at once. Runs 2..50 and 5..40 give 5..40, so columns 10..30 are shown whole.
        for (int y = y0; y <= y1 && first <= last; ++y) {
            const SMaskRowRun& row = m_maskRows[static_cast<std::size_t>(y - m_maskArea.top)];
            if (row.first == SMaskRowRun::kSplitRow) {
                first = 0;
                last = -1;
            } else {
                first = std::max<int>(first, row.first);
                last = std::min<int>(last, row.last);
            }
        }
        // Rows inside the mask area: a run that shows is inside it too.
        if (first > last) {
            first = 0;
            last = -1;
        }
        m_wholeRows = {static_cast<std::int16_t>(y0), static_cast<std::int16_t>(y1)};
        m_wholeColumns = {static_cast<std::int16_t>(first), static_cast<std::int16_t>(last)};
    }
    return m_wholeColumns.first <= x0 && x1 <= m_wholeColumns.last && m_wholeColumns.first <= m_wholeColumns.last;
}

bool CHMIGraphPort::IsBoxShownWhole(int l, int t, int r, int b) const
{
    // Corners are inclusive and in device coordinates: the box must lie inside both clip and
    // device before the mask is asked.
    return l >= std::max<int>(m_clip.left, 0) && r < std::min<int>(m_clip.right, m_device->Width())
           && t >= std::max<int>(m_clip.top, 0) && b < std::min<int>(m_clip.bottom, m_device->Height())
           && IsMaskShowingWhole(l, r, t, b);
}

// Starts at a byte-aligned x and skips mask bytes equal to value. It returns the first column it
// did not skip, which is never past x1 + 1.
int CHMIGraphPort::SkipMaskBytes(int x, int x1, int y, int value) const
{
    // The first column whose byte does not lie wholly in x..x1.
    const int end = (x1 + 1) & ~7;
    const std::uint64_t word = 0x0101010101010101ull * static_cast<std::uint64_t>(value);
    while (x < end) {
        // Eight bytes at a time where they lie in the mask (outside it every byte reads 0).
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(y) * m_maskStride + x / 8 - m_maskBaseOffset;
        // The eight-byte compare needs 64 columns before end and all eight bytes inside the
        // buffer; otherwise MaskByte reads one byte, returning 0 outside the mask.
        if (m_maskStride != 0 && x + 64 <= end && offset >= 0 && static_cast<std::size_t>(offset) + 8 <= m_maskCapacity) {
            std::uint64_t bytes = 0;
            std::memcpy(&bytes, m_mask.get() + offset, sizeof bytes);
            if (bytes == word) {
                x += 64;
                continue;
            }
        }
        if (MaskByte(x, y) != value) break;
        x += 8;
    }
    return x;
}

// --- shapes ---------------------------------------------------------------

void CHMIGraphPort::FrameRectXY(int l, int t, int r, int b)
{
    // The outline of the half-open rect; the four lines share their corner pixels, and the pen
    // ends at (r - 1, b - 1).
    HLine(l, t, r - 1);
    VLine(r - 1, t, b - 1);
    VLine(l, t, b - 1);
    HLine(l, b - 1, r - 1);
}

void CHMIGraphPort::EraseRectXY(int l, int t, int r, int b)
{
    // Fills with the back colour and a solid pattern; the colours, inversion, pattern and pen from
    // before are held here.
    SPortTextStateSave saved(*this);
    SetPenColor(m_back);
    SetPattern(kFillSolid);
    FillRectXY(l, t, r, b);
}

void CHMIGraphPort::FillTriangle(SPoint16 p0, SPoint16 p1, SPoint16 p2)
{
    // The first two swaps make p0 the topmost vertex; the third orders the other two by x. HLine
    // accepts its ends in either order, so which edge ends up left does not matter.
    if (p0.y > p1.y) std::swap(p0, p1);
    if (p0.y > p2.y) std::swap(p0, p2);
    if (p1.x > p2.x) std::swap(p1, p2);
    // A zero-height edge gets step 0. For p0 (0,0), p1 (-4,4), p2 (4,8), the steps are -1, 0.5 and
    // 2.
    const std::int64_t s01 = FixedStep(p1.x - p0.x, p1.y - p0.y);
    const std::int64_t s02 = FixedStep(p2.x - p0.x, p2.y - p0.y);
    const std::int64_t s12 = FixedStep(p2.x - p1.x, p2.y - p1.y);
    std::int64_t a = static_cast<std::int64_t>(p0.x) << kFixedShift;
    std::int64_t c = a;
    // Fills rows from..to inclusive, advancing edges a and c after each row.
    auto rows = [&](int from, int to, std::int64_t sa, std::int64_t sc) {
        for (int y = from; y <= to; ++y) {
            HLine(RoundFixed(a), y, RoundFixed(c));
            a += sa;
            c += sc;
        }
    };
    // The higher of p1 and p2 ends its edge first, and the third edge takes over from there. In
    // the example, after rows 0..3, a restarts at -4 and c is 2, and row 8 ends with a = c = 4.
    if (p1.y < p2.y) {
        rows(p0.y, p1.y - 1, s01, s02);
        a = static_cast<std::int64_t>(p1.x) << kFixedShift;
        rows(p1.y, p2.y, s12, s02);
    } else {
        rows(p0.y, p2.y - 1, s01, s02);
        c = static_cast<std::int64_t>(p2.x) << kFixedShift;
        rows(p2.y, p1.y, s01, s12);
    }
}

// --- text -------------------------------------------------------------------

CHMIGraphPort::STextRunDirty::~STextRunDirty()
{
    // Runs nest, so only the outermost one marks. A run that drew nothing (left still above right)
    // marks nothing, and the union is then reset for the next run.
    if (--m_port.m_textRuns > 0 || m_port.m_runLeft > m_port.m_runRight) return;
    m_port.m_device->MarkDirty(m_port.m_runLeft, m_port.m_runTop, m_port.m_runRight, m_port.m_runBottom);
    m_port.m_runLeft = INT_MAX;
    m_port.m_runTop = INT_MAX;
    m_port.m_runRight = INT_MIN;
    m_port.m_runBottom = INT_MIN;
}

void CHMIGraphPort::MarkGlyphDrawn(int l, int t, int r, int b)
{
    // Outside a text run each glyph is marked at once.
    if (m_textRuns == 0) {
        m_device->MarkDirty(l, t, r, b);
        return;
    }
    // Inside a run only the union grows; the outermost STextRunDirty marks it.
    m_runLeft = std::min(m_runLeft, l);
    m_runTop = std::min(m_runTop, t);
    m_runRight = std::max(m_runRight, r);
    m_runBottom = std::max(m_runBottom, b);
}

void CHMIGraphPort::DrawTextRun(const char* text, int count)
{
    STextRunDirty run(*this);
    BeginText();
    // Characters are passed as unsigned, so codes 128..255 reach the font as positive values.
    for (int i = 0; i < count; ++i) DrawGlyph(static_cast<unsigned char>(text[i]));
    EndText();
}

void CHMIGraphPort::DrawString(const char* text)
{
    // An empty string draws nothing, not even the EndText gap.
    if (text == nullptr || *text == '\0') return;
    DrawTextRun(text, static_cast<int>(std::strlen(text)));
}

void CHMIGraphPort::DrawStringRight(const char* text)
{
    // Moves left by the width, so the text ends at the old pen position.
    Move(-StringWidth(text), 0);
    DrawString(text);
}

void CHMIGraphPort::DrawStringCentered(const char* text)
{
    // Centres the text plus its trailing gap: width 30 and gap 2 move the pen 16 to the left.
    Move(-(StringWidth(text) + m_font->GetGapWidth()) / 2, 0);
    DrawString(text);
}

void CHMIGraphPort::DrawStringField(const char* text, int n)
{
    if (n == 0) return;
    const std::string source = text != nullptr ? text : "";
    const auto len = static_cast<int>(source.size());
    std::string field;
    // A positive n gives a left-aligned field: "ABCDE" with 3 becomes "ABC", and with 7 becomes
    // "ABCDE  ".
    if (n > 0) {
        field = source.substr(0, static_cast<std::size_t>(std::min(len, n)));
        field.append(static_cast<std::size_t>(n - static_cast<int>(field.size())), ' ');
    } else {
        // A negative n gives a right-aligned field of -n characters that keeps the tail: "ABCDE"
        // with -3 becomes "CDE", and with -7 becomes "  ABCDE".
        const int m = -n;
        if (len >= m)
            field = source.substr(static_cast<std::size_t>(len - m));
        else
            field = std::string(static_cast<std::size_t>(m - len), ' ') + source;
    }
    // A null text is drawn as a field of spaces.
    DrawTextRun(field.c_str(), static_cast<int>(field.size()));
}

void CHMIGraphPort::DrawStringFieldCentered(const char* text, int n)
{
    // FieldWidth is 0 for n <= 0, so a right-aligned field only moves by half the gap.
    Move(-(FieldWidth(text, n) + m_font->GetGapWidth()) / 2, 0);
    DrawStringField(text, n);
}

void CHMIGraphPort::DrawStringSpaced(const char* text, int spaceWidth)
{
    if (text == nullptr || *text == '\0') return;
    STextRunDirty run(*this);
    BeginText();
    for (const char* p = text; *p != '\0'; ++p) {
        // Spaces are not drawn as glyphs; each one advances the pen by spaceWidth.
        if (*p == ' ')
            Move(spaceWidth, 0);
        else
            DrawGlyph(static_cast<unsigned char>(*p));
    }
    EndText();
}

void CHMIGraphPort::DrawCharRepeat(int ch, int count)
{
    if (count <= 0) return;
    STextRunDirty run(*this);
    BeginText();
    for (int i = 0; i < count; ++i) DrawGlyph(ch);
    EndText();
}

int CHMIGraphPort::StringWidth(const char* text) const { return m_font->GetStringWidth(text); }

int CHMIGraphPort::GlyphWidth(int ch) const { return m_font->GetCharWidth(ch); }

int CHMIGraphPort::FieldWidth(const char* text, int n) const
{
    // The width DrawStringField gives for n > 0: the glyphs of the first n characters plus a space
    // width for each missing one. "AB" with n 4 gives w(A) + w(B) + 2 * w(space).
    if (n <= 0) return 0;
    int width = 0;
    int count = 0;
    if (text != nullptr)
        for (; count < n && text[count] != '\0'; ++count) width += GlyphWidth(static_cast<unsigned char>(text[count]));
    return width + (n - count) * GlyphWidth(' ');
}

// --- numbers ----------------------------------------------------------------

void CHMIGraphPort::DrawInt(std::int32_t value, int width)
{
    char buffer[40];
    // A positive width is capped at 31 and padded with spaces.
    if (width <= 0)
        FormatInt(buffer, value, 31, -1);
    else
        FormatInt(buffer, value, std::min(width, 31), ' ');
    DrawString(buffer);
}

void CHMIGraphPort::DrawIntZeroPad(std::int32_t value, int digits)
{
    char buffer[40];
    // A positive digit count is capped at 31 and padded with zeros.
    if (digits <= 0)
        FormatInt(buffer, value, 31, -1);
    else
        FormatInt(buffer, value, std::min(digits, 31), '0');
    DrawString(buffer);
}

void CHMIGraphPort::DrawIntRight(std::int32_t value)
{
    char buffer[40];
    FormatInt(buffer, value, 31, -1);
    DrawStringRight(buffer);
}

void CHMIGraphPort::DrawIntCentered(std::int32_t value)
{
    char buffer[40];
    FormatInt(buffer, value, 31, -1);
    DrawStringCentered(buffer);
}

void CHMIGraphPort::DrawHex(std::uint32_t value, int digits)
{
    // At most 64 digits, the size of the buffer less its terminator.
    const int d = std::min(digits, 64);
    if (d <= 0) return;
    char buffer[65];
    for (int pos = 0; pos < d; ++pos) {
        const int shift = 4 * (d - 1 - pos);
        // Digits above the eighth are 0, because a shift of 32 or more is not done: 0x1F with 10
        // digits gives "000000001F".
        const unsigned nibble = shift < 32 ? (value >> shift) & 15u : 0u;
        buffer[pos] = "0123456789ABCDEF"[nibble];
    }
    buffer[d] = '\0';
    DrawString(buffer);
}

// --- images -----------------------------------------------------------------

void CHMIGraphPort::DrawImageSlice(const std::uint8_t* image, int first, int count, bool repeatRow)
{
    if (image == nullptr || count <= 0) return;
    // The first 16-bit header word gives the format, width and opaque flag; the second word is the
    // row count.
    const std::uint16_t header = LE16(image);
    const int format = packed_image::Format(header);
    const int width = packed_image::Width(header);
    const int rowBytes = PackedImageRowBytes(format, width);
    SBlitSource src;
    const std::uint8_t* data = image + 4;
    // A 2-bit image carries its four colour bytes before the rows, which moves its data from
    // offset 4 to offset 8.
    if (format == packed_image::kFormat2Bit) {
        src.colors = image + 4;
        data = image + 8;
    }
    src.source = data + static_cast<std::ptrdiff_t>(first) * rowBytes;
    // Zero bytes per row makes every row of the slice read the same source row, which stretches
    // it.
    src.bytesPerRow = repeatRow ? 0 : rowBytes;
    src.width = width;
    src.rows = count;
    src.opaque = packed_image::IsOpaque(header);
    switch (format) {
    case packed_image::kFormat1Bit: Blit1(src); break;
    case packed_image::kFormat2Bit: Blit2(src); break;
    case packed_image::kFormat8Bit: Blit8(src); break;
    default: Blit16(src); break;
    }
}

void CHMIGraphPort::DrawImage(const std::uint8_t* image)
{
    if (image == nullptr) return;
    DrawImageSlice(image, 0, LE16(image + 2), false);
}

void CHMIGraphPort::DrawImageRows(const std::uint8_t* image, int first, int count)
{
    if (image == nullptr || first < 0) return;
    const int height = LE16(image + 2);
    if (first >= height) return;
    // The count is cut to the rows the image has left; a count of zero or less draws nothing.
    DrawImageSlice(image, first, std::min(count, height - first), false);
}

void CHMIGraphPort::DrawImageStretchV(const std::uint8_t* image, int height, int firstRow, int rowsPerVariant)
{
    if (image == nullptr || firstRow < 0) return;
    const int imageHeight = LE16(image + 2);
    // Without rowsPerVariant the whole image is one variant.
    const int c = rowsPerVariant <= 0 ? imageHeight : rowsPerVariant;
    // A variant taller than the output height is not drawn. Otherwise height - 2e, the middle
    // count, is at least 1.
    if (c > height) return;
    // e rows come from the top and e from the bottom, and the single row between them is repeated.
    // With c = 5 and height 12, e is 2 and the middle row is drawn 8 times.
    const int e = (c - 1) / 2;
    if (firstRow + 2 * e >= imageHeight) return; // the image is shorter than the stretch asks
    DrawImageSlice(image, firstRow, e, false);
    Move(0, e);
    DrawImageSlice(image, firstRow + e, height - 2 * e, true);
    // The pen ends at the top of the bottom part, height - e below where it started.
    Move(0, height - 2 * e);
    DrawImageSlice(image, firstRow + e + 1, e, false);
}

// --- pixel loops shared by the depth classes ------------------------------------

namespace {

// A narrow glyph's row byte as the word of its first 32 columns (shifted
// `shift` more columns right): source bit b lands on column 7 - shift - b,
// that is bit 24 + shift + b of the word, bit 31 being the first column.
std::uint32_t PlaceGlyphRow(std::uint8_t bits, int shift)
{
    const int lift = 24 + shift;
    const std::uint64_t wide = bits;
    // Lifts of 40 or more push every bit past bit 31, and lifts of -8 or less shift every bit out,
    // so both give 0 without an oversized shift. With shift 0, byte 0xA0 gives 0xA0000000 (columns
    // 0 and 2).
    return static_cast<std::uint32_t>(lift >= 0 ? (lift < 40 ? wide << lift : 0) : (lift > -8 ? wide >> -lift : 0));
}

// The bounding box of the pixels a blit drew, marked dirty at the end.
struct SDrawnBox {
    // Starts empty (min above max), so MarkOn marks nothing unless Add ran.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    void Add(int first, int last, int y)
    {
        minX = std::min(minX, first);
        maxX = std::max(maxX, last);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    void MarkOn(CHMIGraphDevice& device) const
    {
        if (minX <= maxX) device.MarkDirty(minX, minY, maxX, maxY);
    }
};

} // namespace

template <class F>
void CHMIGraphPort::ForEachBlitPixel(const SBlitSource& src, int bitsPerPixel, F&& f)
{
    // A blit with no source or no size draws nothing and marks nothing dirty.
    if (src.source == nullptr || src.width <= 0 || src.rows <= 0) return;
    const int ox = m_penPos.x + m_origin.x;
    const int oy = m_penPos.y + m_origin.y;
    const int deviceW = m_device->Width();
    const int deviceH = m_device->Height();
    const std::uint8_t* row = src.source;
    SDrawnBox drawn;
    for (int r = 0; r < src.rows; ++r) {
        const int y = oy + r;
        // Rows above the device are skipped but still advance the source below.
        if (y >= deviceH) break; // rows below the device are dropped
        if (y >= 0) {
            for (int i = 0; i < src.width; ++i) {
                const int x = ox + i;
                if (x < 0 || x >= deviceW) continue;
                // Edge mask bit 15 is source column 0, so 0x1FFF drops columns 0..2.
                if (i < 16 && (src.edgeMask & (0x8000u >> i)) == 0) continue;
                // Clip and mask are tested per pixel here, and only pixels that pass enter the
                // dirty box.
                if (!IsPixelVisible(x, y)) continue;
                drawn.Add(x, x, y);
                f(x, y, SourcePixel(row, i, bitsPerPixel, src.byteSwap));
            }
        }
        // A negative bytesPerRow takes each row's step from the rowAdvance table, or steps 0
        // without one; zero repeats the row.
        if (src.bytesPerRow < 0)
            row += src.rowAdvance != nullptr ? src.rowAdvance[r] : 0;
        else
            row += src.bytesPerRow;
    }
    drawn.MarkOn(*m_device);
}

template <class F>
void CHMIGraphPort::ForEachBlitRun(const SBlitSource& src, F&& run)
{
    if (src.source == nullptr || src.width <= 0 || src.rows <= 0) return;
    const int ox = m_penPos.x + m_origin.x;
    const int oy = m_penPos.y + m_origin.y;
    // The device and the clip rect cut the image once.
    const int left = std::max({ox, 0, static_cast<int>(m_clip.left)});
    const int right = std::min({ox + src.width, m_device->Width(), static_cast<int>(m_clip.right)}) - 1;
    const int top = std::max({oy, 0, static_cast<int>(m_clip.top)});
    const int bottom = std::min({oy + src.rows, m_device->Height(), static_cast<int>(m_clip.bottom)}) - 1;
    if (left > right || top > bottom) return;
    // The edge mask leaves out some of the first 16 source pixels; the columns it
    // keeps form runs, the rest of the row is one.
    std::array<std::pair<int, int>, 9> columns{};
    std::size_t count = 0;
    for (int x = left; x <= std::min(right, ox + 15); ++x) {
        if ((src.edgeMask & (0x8000u >> (x - ox))) == 0) continue;
        if (count > 0 && columns[count - 1].second == x - 1)
            columns[count - 1].second = x;
        else
            columns[count++] = {x, x};
    }
    // The columns past the first 16 form one run, joined to the last edge run when they touch it.
    if (right >= ox + 16) {
        const int first = std::max(left, ox + 16);
        if (count > 0 && columns[count - 1].second == first - 1)
            columns[count - 1].second = right;
        else
            columns[count++] = {first, right};
    }
    const auto advance = [&src](const std::uint8_t*& row, int r) {
        if (src.bytesPerRow < 0)
            row += src.rowAdvance != nullptr ? src.rowAdvance[r] : 0;
        else
            row += src.bytesPerRow;
    };
    // One run a row that the mask shows whole (the usual case): no test per row.
    if (count == 1 && IsMaskShowingWhole(columns[0].first, columns[0].second, top, bottom)) {
        const std::uint8_t* row = src.source;
        // Starts from source row 0, so rows above top still move the row pointer.
        for (int r = 0; oy + r <= bottom; advance(row, r), ++r)
            if (oy + r >= top) run(columns[0].first, columns[0].second, oy + r, row, columns[0].first - ox);
        m_device->MarkDirty(columns[0].first, top, columns[0].second, bottom);
        return;
    }
    SDrawnBox drawn;
    const std::uint8_t* row = src.source;
    for (int r = 0; oy + r <= bottom; ++r) {
        const int y = oy + r;
        if (y >= top) {
            for (std::size_t c = 0; c < count; ++c) {
                // Each column run is split by the mask, and only the pieces drawn enter the dirty
                // box.
                MaskRuns(columns[c].first, columns[c].second, y, [&](int first, int last) {
                    drawn.Add(first, last, y);
                    run(first, last, y, row, first - ox);
                });
            }
        }
        advance(row, r);
    }
    drawn.MarkOn(*m_device);
}

template <class F>
void CHMIGraphPort::ForEachRectRun(int l, int t, int r, int b, F&& run)
{
    // The half-open rect in port coordinates becomes inclusive device coordinates.
    int x0 = l + m_origin.x;
    int x1 = r - 1 + m_origin.x;
    int y0 = t + m_origin.y;
    int y1 = b - 1 + m_origin.y;
    if (!ClipSpan(x0, x1, m_device->Width()) || !ClipSpan(y0, y1, m_device->Height())) return;
    // The dirty mark covers the device-cut rect even where clip or mask hide parts of it.
    m_device->MarkDirty(x0, y0, x1, y1);
    // The clip rect cuts the rect once; each row splits into the runs the mask shows.
    x0 = std::max<int>(x0, m_clip.left);
    x1 = std::min<int>(x1, m_clip.right - 1);
    y0 = std::max<int>(y0, m_clip.top);
    y1 = std::min<int>(y1, m_clip.bottom - 1);
    for (int y = y0; y <= y1 && x0 <= x1; ++y) MaskRuns(x0, x1, y, [&](int first, int last) { run(first, last, y); });
}

template <class F>
void CHMIGraphPort::MaskedHRuns(int x0, int y, int x1, F&& run)
{
    // The pen moves to the end point, in port coordinates, even when nothing is drawn.
    MoveTo(x1, y);
    x0 += m_origin.x;
    x1 += m_origin.x;
    y += m_origin.y;
    if (y < 0 || y >= m_device->Height()) return;
    if (!ClipSpan(x0, x1, m_device->Width())) return;
    // The span is marked before the clip test, so a clipped line still marks it.
    m_device->MarkDirty(x0, y, x1, y);
    // The clip rectangle cuts the span once; the mask splits it into runs.
    if (y < m_clip.top || y >= m_clip.bottom) return;
    x0 = std::max<int>(x0, m_clip.left);
    x1 = std::min<int>(x1, m_clip.right - 1);
    if (x0 > x1) return;
    MaskRuns(x0, x1, y, [&](int first, int last) { run(first, last, y); });
}

template <class F>
void CHMIGraphPort::MaskRuns(int x0, int x1, int y, F&& run) const
{
    // With no mask the whole span is one run.
    if (!m_maskActive) {
        run(x0, x1);
        return;
    }
    // Most mask rows show one run (a window's shape): it cuts the span at once.
    if (y >= m_maskArea.top && y < m_maskArea.bottom && x0 >= m_maskArea.left && x1 < m_maskArea.right) {
        const SMaskRowRun& row = m_maskRows[static_cast<std::size_t>(y - m_maskArea.top)];
        if (row.first != SMaskRowRun::kSplitRow) {
            const int first = std::max<int>(x0, row.first);
            const int last = std::min<int>(x1, row.last);
            if (first <= last) run(first, last);
            return;
        }
    }
    int start = -1;
    // Opens a run at the first visible column and closes it at the first hidden one after it.
    const auto visibleFor = [&](int x, bool visible) {
        if (visible && start < 0) start = x;
        if (!visible && start >= 0) {
            run(start, x - 1);
            start = -1;
        }
    };
    for (int x = x0; x <= x1;) {
        const int byte = MaskByte(x, y);
        // Whole mask bytes that are all set or all clear, as many as follow alike, at once.
        if ((x & 7) == 0 && x + 7 <= x1 && (byte == 0xFF || byte == 0)) {
            visibleFor(x, byte == 0xFF);
            x = SkipMaskBytes(x + 8, x1, y, byte);
            continue;
        }
        // Otherwise the byte's bits up to its last pixel or x1.
        for (const int last = std::min(x1, x | 7); x <= last; ++x) visibleFor(x, (byte & (0x80 >> (x & 7))) != 0);
    }
    // A run still open at the end closes at x1.
    if (start >= 0) run(start, x1);
}

template <class F>
void CHMIGraphPort::MaskedHLine(int x0, int y, int x1, F&& put)
{
    MaskedHRuns(x0, y, x1, [&](int first, int last, int yy) {
        for (int x = first; x <= last; ++x)
            if (m_pattern->Has(x, yy)) put(x, yy);
    });
}

template <class F>
void CHMIGraphPort::MaskedVLine(int x, int y0, int y1, F&& put)
{
    // The pen moves to the end point before any cut, as for horizontal lines.
    MoveTo(x, y1);
    x += m_origin.x;
    y0 += m_origin.y;
    y1 += m_origin.y;
    if (x < 0 || x >= m_device->Width()) return;
    if (!ClipSpan(y0, y1, m_device->Height())) return;
    // The whole device-cut span is marked, including the parts clip or mask then hide.
    m_device->MarkDirty(x, y0, x, y1);
    // The clip rect cuts the span once; the mask and the pattern decide each pixel.
    if (x < m_clip.left || x >= m_clip.right) return;
    y0 = std::max<int>(y0, m_clip.top);
    y1 = std::min<int>(y1, m_clip.bottom - 1);
    const bool solid = m_pattern->IsSolid();
    const bool shown = IsMaskShowingWhole(x, x, y0, y1);
    // With a solid pattern and every row shown, no per-pixel test is needed.
    if (solid && shown) {
        for (int y = y0; y <= y1; ++y) put(x, y);
        return;
    }
    for (int y = y0; y <= y1; ++y)
        if ((shown || IsMaskBitSet(x, y)) && (solid || m_pattern->Has(x, y))) put(x, y);
}

template <class F>
void CHMIGraphPort::MaskedGlyphRows(const SGlyphDesc& glyph, F&& row)
{
    if (glyph.bitmap == nullptr) return;
    const int ox = m_penPos.x + m_origin.x;
    const int oy = m_penPos.y + m_origin.y;
    const int deviceW = m_device->Width();
    const int deviceH = m_device->Height();
    const int width = glyph.width;
    // A glyph wholly inside the clip rect needs no test per pixel: with no mask
    // every pixel shows, with one the row's (at most two) mask bytes say which.
    const bool inClip = ox >= std::max<int>(m_clip.left, 0) && ox + width <= std::min<int>(m_clip.right, deviceW)
                        && oy >= std::max<int>(m_clip.top, 0) && oy + glyph.height <= std::min<int>(m_clip.bottom, deviceH);
    const bool inside = inClip && !m_maskActive;
    const bool maskWord = inClip && m_maskActive && width <= 8;
    bool drawn = false;
    for (int r = 0; r < glyph.height; ++r) {
        const int y = oy + r;
        if (y >= deviceH) break;
        if (y < 0) continue;
        // Only the first byte of each glyph row is read, so at most eight inked columns come from
        // it; wider columns read as clear. A zero bytesPerRow still steps one byte per row.
        const std::uint8_t bits = glyph.bitmap[static_cast<std::ptrdiff_t>(r) * std::max<int>(glyph.bytesPerRow, 1)];
        // Words of 32 columns.
        for (int c0 = 0; c0 < width; c0 += 32) {
            const int x0 = ox + c0;
            // The top bits for the columns of this word: width 5 gives 0xF8000000.
            const std::uint32_t columns = ~0u << (32 - std::min(32, width - c0));
            std::uint32_t shown = columns;
            if (maskWord) {
                // The two mask bytes cover ox..ox+15. Shifting by 16 + (ox & 7) puts column ox at
                // bit 31: for ox = 13, column 13 is bit 10 of the 16-bit pair and becomes bit 31.
                shown &= static_cast<std::uint32_t>((MaskByte(ox, y) << 8) | MaskByte(ox + 8, y)) << (16 + (ox & 7));
            } else if (!inside) {
                // A glyph not wholly inside the clip rect is tested pixel by pixel against the
                // device edges, clip and mask.
                shown = 0;
                for (int j = 0; j < 32 && c0 + j < width; ++j) {
                    const int x = x0 + j;
                    if (x >= 0 && x < deviceW && IsPixelVisible(x, y)) shown |= 0x80000000u >> j;
                }
            }
            if (shown == 0) continue;
            // Set bits are limited to the glyph's columns, so the callback never sees bits past
            // its width.
            row(y, x0, shown, PlaceGlyphRow(bits, glyph.shift + c0) & columns);
            drawn = true;
        }
    }
    // The whole glyph box is marked once any row drew, whether directly or into the text run's
    // union.
    if (drawn) MarkGlyphDrawn(ox, oy, ox + width - 1, oy + glyph.height - 1);
}

template <class F>
void CHMIGraphPort::MaskedGlyphNarrow(const SGlyphDesc& glyph, F&& put)
{
    MaskedGlyphRows(glyph, [&](int y, int ox, std::uint32_t shown, std::uint32_t set) {
        // Clears the lowest set bit each turn, so columns are visited right to left: 0xC0000000
        // visits j = 1, then j = 0.
        for (; shown != 0; shown &= shown - 1) {
            const int j = 31 - std::countr_zero(shown);
            put(ox + j, y, (set & (0x80000000u >> j)) != 0);
        }
    });
}

template <class F>
bool CHMIGraphPort::ForEachGlyphRowShownWhole(const SGlyphDesc& glyph, F&& row)
{
    const int width = glyph.width;
    const int height = glyph.height;
    // Returns false, so the caller takes the masked path, for a missing bitmap, an empty glyph, or
    // one wider than a 32-bit row word.
    if (glyph.bitmap == nullptr || width <= 0 || width > 32 || height <= 0) return false;
    const int ox = m_penPos.x + m_origin.x;
    const int oy = m_penPos.y + m_origin.y;
    // Every pixel of the box must be on the device, inside the clip and shown by the mask; only
    // then are rows written without any test.
    if (!IsBoxShownWhole(ox, oy, ox + width - 1, oy + height - 1)) return false;
    const std::ptrdiff_t step = std::max<int>(glyph.bytesPerRow, 1);
    for (int r = 0; r < height; ++r) row(oy + r, ox, PlaceGlyphRow(glyph.bitmap[r * step], glyph.shift));
    MarkGlyphDrawn(ox, oy, ox + width - 1, oy + height - 1);
    return true;
}

// === CHMIGraphPort1 ==========================================================

CHMIGraphPort1::CHMIGraphPort1(CHMIGraphDevice1& device) : CHMIGraphPort(device) {}

// The constructor only accepts a CHMIGraphDevice1, so the downcast holds.
CHMIGraphDevice1& CHMIGraphPort1::Dev1() const { return static_cast<CHMIGraphDevice1&>(Device()); }

void CHMIGraphPort1::WriteBit(int x, int y, bool set)
{
    std::uint8_t* p = Dev1().PixelAddress(x, y);
    if (p == nullptr) return;
    // Sets or clears just this pixel's bit and keeps its seven neighbours.
    if (set)
        *p = static_cast<std::uint8_t>(*p | CHMIGraphDevice1::BitOf(x));
    else
        *p = static_cast<std::uint8_t>(*p & ~CHMIGraphDevice1::BitOf(x));
}

void CHMIGraphPort1::SetDimmed()
{
    // Ink with a checker pattern sets every other pixel.
    SetPenColor(1);
    SetPattern(kFillChecker);
}

void CHMIGraphPort1::HLine(int x0, int y, int x1)
{
    MoveTo(x1, y);
    x0 += Origin().x;
    x1 += Origin().x;
    y += Origin().y;
    // The span is cut to the device edges here.
    if (y < 0 || y >= Device().Height() || !ClipSpan(x0, x1, Device().Width())) return;
    Device().MarkDirty(x0, y, x1, y);
    if (Device().Pixels() == nullptr) return;
    // A pixel is set where the pattern's bit equals the ink: the row's bits are
    // the pattern row, inverted for a clearing pen, written a byte at a time.
    const std::uint8_t row = Pattern().IsSolid() ? 0xFF : Pattern().RowByte(y);
    // A pixel takes the pattern bit, inverted when the pen clears instead of sets.
    const auto bits = static_cast<std::uint8_t>(PenMask() != 0 ? row : ~row);
    std::uint8_t* p = Dev1().PixelAddress(x0, y);
    std::uint8_t* const end = Dev1().PixelAddress(x1, y);
    // head keeps columns x0 & 7 onward in the first byte, and tail keeps up to x1 & 7 in the last:
    // x0 = 3 gives 0x1F, and x1 = 10 gives 0xE0.
    const auto head = static_cast<std::uint8_t>(0xFFu >> (x0 & 7));
    const auto tail = static_cast<std::uint8_t>(0xFFu << (7 - (x1 & 7)));
    // Changes only the bits under mask and keeps the others.
    const auto put = [bits](std::uint8_t* at, std::uint8_t mask) {
        *at = static_cast<std::uint8_t>((*at & ~mask) | (bits & mask));
    };
    // Both ends in one byte: x0 = 2 and x1 = 5 write through 0x3F & 0xFC = 0x3C.
    if (p == end) {
        put(p, static_cast<std::uint8_t>(head & tail));
        return;
    }
    put(p, head);
    // The bytes strictly between the end bytes are written whole; when the ends are adjacent the
    // count is 0.
    std::memset(p + 1, bits, static_cast<std::size_t>(end - p - 1));
    put(end, tail);
}

void CHMIGraphPort1::VLine(int x, int y0, int y1)
{
    MoveTo(x, y1);
    x += Origin().x;
    y0 += Origin().y;
    y1 += Origin().y;
    if (x < 0 || x >= Device().Width() || !ClipSpan(y0, y1, Device().Height())) return;
    Device().MarkDirty(x, y0, x, y1);
    const bool ink = PenMask() != 0;
    // Pattern bit equal to ink sets the pixel; otherwise the pixel is cleared.
    for (int y = y0; y <= y1; ++y) WriteBit(x, y, Pattern().Has(x, y) == ink);
}

void CHMIGraphPort1::SetPixel(int x, int y)
{
    // SetPixel takes device coordinates, but the pen is kept in port coordinates, hence the origin
    // is subtracted.
    MoveTo(x - Origin().x, y - Origin().y);
    if (x < 0 || y < 0 || x >= Device().Width() || y >= Device().Height()) return;
    Device().MarkDirty(x, y, x, y);
    WriteBit(x, y, Pattern().Has(x, y) == (PenMask() != 0));
}

void CHMIGraphPort1::Blit1(const SBlitSource& src)
{
    // Shape masks have no clip rect: only the device edges cut.
    if (src.source == nullptr) return;
    const int ox = PenPos().x + Origin().x;
    const int oy = PenPos().y + Origin().y;
    const bool ink = PenMask() != 0;
    const std::uint8_t* row = src.source;
    bool drawn = false;
    for (int r = 0; r < src.rows; ++r) {
        const int y = oy + r;
        if (y >= Device().Height()) break;
        for (int i = 0; y >= 0 && i < src.width; ++i) {
            const int x = ox + i;
            if (x < 0 || x >= Device().Width()) continue;
            if (i < 16 && (src.edgeMask & (0x8000u >> i)) == 0) continue;
            // Inverse flips the source bits. Only set bits write ink; clear ones leave the frame
            // buffer as it is.
            const bool bit = (SourcePixel(row, i, 1, src.byteSwap) != 0) != src.inverse;
            if (bit) {
                WriteBit(x, y, ink);
                drawn = true;
            }
        }
        row += src.bytesPerRow < 0 ? (src.rowAdvance != nullptr ? src.rowAdvance[r] : 0) : src.bytesPerRow;
    }
    // Marks the image's whole box, not just the part that landed on the device.
    if (drawn) Device().MarkDirty(ox, oy, ox + src.width - 1, oy + src.rows - 1);
}

void CHMIGraphPort1::CopyRectTo(const SRect16& rect, CHMIGraphPort& target, SPoint16 at)
{
    const SRect16 area = IntersectRect16Copy(rect, Device().Bounds());
    if (area.IsEmpty() || Device().Pixels() == nullptr) return;
    // Copying starts at the byte holding area.left. The edge mask then drops the skip columns
    // before it, and the target pen moves left by the same amount, so column 11 (skip 3, mask
    // 0x1FFF) lands on at.x.
    const int skip = area.left & 7;
    SBlitSource src;
    src.source = Dev1().PixelAddress(area.left, area.top);
    src.bytesPerRow = Device().Stride();
    src.width = area.right - area.left + skip;
    src.rows = area.bottom - area.top;
    src.edgeMask = static_cast<std::uint16_t>(0xFFFFu >> skip);
    // Device rows are already in drawing order, unlike packed images.
    src.byteSwap = true;
    const SPoint16 pen = target.PenPos();
    target.MoveTo(at.x - skip, at.y);
    target.Blit1(src);
    // The target's pen is put back after the blit.
    target.MoveTo(pen.x, pen.y);
}

// On a 1-bit device the preset is pen 1 and back 0.
void CHMIGraphPort1::GetColorPreset(int, SColorState& state) const { state = {1, 0, 0, 1}; }

// === CHMIGraphPort8 ==========================================================

CHMIGraphPort8::CHMIGraphPort8(CHMIGraphDevice8& device) : CHMIGraphPort(device) { SetDefaults(254, 0, 0); }

// A byte per pixel, rows a stride apart: the address is worked out here
// rather than asked of the device for every pixel.
void CHMIGraphPort8::Put(int x, int y, std::uint8_t index) const
{
    // No bounds check: every caller has already cut x and y to the device.
    Device().Pixels()[static_cast<std::ptrdiff_t>(y) * Device().Stride() + x] = index;
}

void CHMIGraphPort8::HLine(int x0, int y, int x1)
{
    const std::uint8_t pen = GetPenColor();
    // Pen 255 draws nothing and also leaves the pen where it was.
    if (pen == 255 || Device().Pixels() == nullptr) return;
    if (Pattern().IsSolid()) {
        MaskedHRuns(x0, y, x1, [&](int first, int last, int yy) {
            // Solid runs are one memset each, because a row's pixels are contiguous bytes.
            std::memset(Device().PixelAddress(first, yy), pen, static_cast<std::size_t>(last - first + 1));
        });
        return;
    }
    MaskedHLine(x0, y, x1, [&](int x, int yy) { Put(x, yy, pen); });
}

void CHMIGraphPort8::VLine(int x, int y0, int y1)
{
    const std::uint8_t pen = GetPenColor();
    if (pen == 255 || Device().Pixels() == nullptr) return;
    MaskedVLine(x, y0, y1, [&](int xx, int y) { Put(xx, y, pen); });
}

void CHMIGraphPort8::FillRectXY(int l, int t, int r, int b)
{
    const std::uint8_t pen = GetPenColor();
    if (pen == 255 || Device().Pixels() == nullptr) return;
    // The pen goes to the top-left corner, not the last pixel, and stays there even for an empty
    // rect.
    MoveTo(l, t);
    if (r <= l || b <= t) return;
    // A solid run is one memset.
    const SFillPattern& pattern = Pattern();
    ForEachRectRun(l, t, r, b, [&](int first, int last, int y) {
        if (pattern.IsSolid()) {
            std::memset(Device().PixelAddress(first, y), pen, static_cast<std::size_t>(last - first + 1));
            return;
        }
        for (int x = first; x <= last; ++x)
            if (pattern.Has(x, y)) Put(x, y, pen);
    });
}

void CHMIGraphPort8::FillRectDirect(const SRect16& rect, std::int32_t colour)
{
    // Writes past clip and mask, without the origin and without marking anything dirty; the colour
    // keeps its low byte.
    if (Device().Pixels() == nullptr) return;
    const SRect16 area = IntersectRect16Copy(rect, Bounds());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) Put(x, y, static_cast<std::uint8_t>(colour));
}

void CHMIGraphPort8::UpdateTextTables()
{
    // Rebuilt only after a colour change; the flag is cleared at the end.
    if (!ColorsChanged()) return;
    const auto build = [](STextColorTable& table, std::uint8_t ink, std::uint8_t paper) {
        // Each table index is a group of four columns, with bit 3 the first: 0xA gives ink, paper,
        // ink, paper.
        for (std::size_t bits = 0; bits < table.size(); ++bits) {
            for (std::size_t k = 0; k < 4; ++k) {
                const std::uint8_t c = ((bits >> (3 - k)) & 1) != 0 ? ink : paper;
                table[bits].pixels[k] = c;
                // A colour of 255 gets mask 0, and such pixels are left unwritten.
                table[bits].mask[k] = c != 255 ? 0xFF : 0x00;
            }
        }
    };
    build(m_normalText, InkIndex(false), PaperIndex(false));
    build(m_inverseText, InkIndex(true), PaperIndex(true));
    MarkColorsChanged(false);
}

void CHMIGraphPort8::PutTextPixel(const STextColorTable& table, int x, int y, int column, bool set) const
{
    // The entry of a group whose bit for this column is as given; the column's byte in it.
    const auto k = static_cast<std::size_t>(column & 3);
    // Set takes the entry whose only bit is this column's (column 6 gives k = 2 and entry 0x2);
    // clear takes entry 0, which is all paper.
    const STextColorEntry& entry = table[set ? (0x8u >> k) : 0u];
    if (entry.mask[k] != 0) Put(x, y, entry.pixels[k]);
}

void CHMIGraphPort8::Blit1(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr) return;
    UpdateTextTables(); // images are drawn outside text runs too
    const STextColorTable& table = TextColorTable(src.inverse);
    const int left = PenPos().x + Origin().x;
    // The column is counted from the image's left edge, so the table position follows the source
    // column.
    ForEachBlitPixel(src, 1, [&](int x, int y, int v) { PutTextPixel(table, x, y, x - left, v != 0); });
}

void CHMIGraphPort8::Blit2(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr || src.colors == nullptr) return;
    ForEachBlitPixel(src, 2, [&](int x, int y, int v) {
        // The four colour bytes come from the image header; 255 leaves the pixel as it is.
        const std::uint8_t c = src.colors[v];
        if (c != 255) Put(x, y, c);
    });
}

void CHMIGraphPort8::Blit8(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr) return;
    ForEachBlitPixel(src, 8, [&](int x, int y, int v) {
        // 255 is transparent unless the image is marked opaque.
        if (src.opaque || v != 255) Put(x, y, static_cast<std::uint8_t>(v));
    });
}

void CHMIGraphPort8::CopyRectTo(const SRect16& rect, CHMIGraphPort& target, SPoint16 at)
{
    const SRect16 area = IntersectRect16Copy(rect, Device().Bounds());
    if (area.IsEmpty() || Device().Pixels() == nullptr) return;
    SBlitSource src;
    src.source = Device().PixelAddress(area.left, area.top);
    src.bytesPerRow = Device().Stride();
    src.width = area.right - area.left;
    src.rows = area.bottom - area.top;
    // Device rows are in drawing order, so no pair swap is applied.
    src.byteSwap = true;
    const SPoint16 pen = target.PenPos();
    target.MoveTo(at.x, at.y);
    target.Blit8(src);
    target.MoveTo(pen.x, pen.y);
}

void CHMIGraphPort8::DrawGlyphNarrow(const SGlyphDesc& glyph)
{
    if (Device().Pixels() == nullptr) return;
    UpdateTextTables();
    const STextColorTable& table = TextColorTable(TextInverse());
    // The fast path writes whole rows; the per-pixel path below handles glyphs that clip or mask
    // cut.
    if (DrawGlyphShownWhole(glyph, table)) return;
    const int left = PenPos().x + Origin().x;
    MaskedGlyphNarrow(glyph, [&](int x, int y, bool set) { PutTextPixel(table, x, y, x - left, set); });
}

bool CHMIGraphPort8::DrawGlyphShownWhole(const SGlyphDesc& glyph, const STextColorTable& table)
{
    // Entry 0x8 holds the ink (first byte) and the paper; both must be painted.
    if (table[0x8].mask[0] == 0 || table[0x8].mask[1] == 0) return false;
    const std::uint8_t ink = table[0x8].pixels[0];
    const std::uint8_t paper = table[0x8].pixels[1];
    std::uint8_t* const pixels = Device().Pixels();
    const std::ptrdiff_t stride = Device().Stride();
    return ForEachGlyphRowShownWhole(glyph, [&](int y, int x0, std::uint32_t set) {
        std::uint8_t* at = pixels + y * stride + x0;
        int j = 0;
        // Four columns per copy, indexed by the top nibble: set 0xA0000000 with width 5 writes
        // ink, paper, ink, paper, then paper.
        for (; j + 4 <= glyph.width; j += 4, at += 4, set <<= 4) std::memcpy(at, table[set >> 28].pixels.data(), 4);
        for (; j < glyph.width; ++j, ++at, set <<= 1) *at = (set & 0x80000000u) != 0 ? ink : paper;
    });
}

void CHMIGraphPort8::SetPixel(int x, int y)
{
    // Takes device coordinates and tests clip and mask before writing.
    if (Device().Pixels() == nullptr || x < 0 || y < 0 || x >= Device().Width() || y >= Device().Height()) return;
    if (!IsPixelVisible(x, y)) return;
    Put(x, y, GetPenColor());
    Device().MarkDirty(x, y, x, y);
}

// === CHMIGraphPort32 =========================================================

CHMIGraphPort32::CHMIGraphPort32(CHMIGraphDevice32& device) : CHMIGraphPort(device) {}

void CHMIGraphPort32::SyncPixels()
{
    const SColorState s = GetColorState();
    // Each of the four state indexes is resolved to a pixel once here, not again for every pixel
    // drawn.
    m_penPixel = ColorOfIndex(s[0]);
    m_backPixel = ColorOfIndex(s[1]);
    m_backCopyPixel = ColorOfIndex(s[2]);
    m_penCopyPixel = ColorOfIndex(s[3]);
}

// The pixel of the resulting index fills both pixels of the pair through the
// direct-colour setter, so a port that overrides it sees every colour change.
int CHMIGraphPort32::SetPenColor(int index)
{
    const int previous = CHMIGraphPort::SetPenColor(index);
    SetPenRGB(ColorOfIndex(GetPenColor()));
    return previous;
}

int CHMIGraphPort32::SetBackColor(int index)
{
    const int previous = CHMIGraphPort::SetBackColor(index);
    SetBackRGB(ColorOfIndex(GetBackColor()));
    return previous;
}

void CHMIGraphPort32::SetColorState(const SColorState& state)
{
    CHMIGraphPort::SetColorState(state);
    // The base sets the indexes without the colour setters, so the cached pixels are resynced
    // here.
    SyncPixels();
}

void CHMIGraphPort32::Put(int x, int y, SColorARGB colour) const
{
    // Byte offset x * 4 in row y; memcpy avoids any alignment need.
    std::memcpy(Device().Pixels() + static_cast<std::ptrdiff_t>(y) * Device().Stride() + x * sizeof colour, &colour,
        sizeof colour);
}

namespace {

// A loop the compiler turns into vector stores of the width its caller allows.
inline void FillWords(std::uint8_t* at, int count, std::uint32_t value)
{
    // memcpy per word makes no assumption about the alignment of at.
    for (int n = 0; n < count; ++n, at += sizeof value) std::memcpy(at, &value, sizeof value);
}

#if KQ_HAVE_AVX2_PATH
KQ_AVX2 void FillWordsAvx2(std::uint8_t* at, int count, std::uint32_t value)
{
    FillWords(at, count, value);
}
#endif

// Writes count pixels of one colour from `at` on. A long run goes twice as
// fast in 32-byte stores where the processor has them; a short one loses more
// on the 32-byte loop's tail than it gains.
void FillPixels32(std::uint8_t* at, int count, SColorARGB colour)
{
    std::uint32_t value = 0;
    // The word keeps the colour's byte order in memory, so each store writes a, r, g, b.
    std::memcpy(&value, &colour, sizeof value);
#if KQ_HAVE_AVX2_PATH
    constexpr int kLongRun = 64;
    // Only runs of 64 pixels or more, and only when the processor reports AVX2.
    if (count >= kLongRun && common::CpuHasAvx2()) {
        FillWordsAvx2(at, count, value);
        return;
    }
#endif
    FillWords(at, count, value);
}

} // namespace

// A transparent pen (index 255) still moves the pen; it writes no pixel.
void CHMIGraphPort32::HLine(int x0, int y, int x1)
{
    if (Device().Pixels() == nullptr) return;
    const SColorARGB pen = m_penPixel;
    if (pen.IsPainted() && Pattern().IsSolid()) {
        // A solid line is written run by run: the rows of the frame buffer are contiguous.
        MaskedHRuns(x0, y, x1, [&](int first, int last, int yy) {
            // Each visible run is one fill.
            FillPixels32(Device().PixelAddress(first, yy), last - first + 1, pen);
        });
        return;
    }
    MaskedHLine(x0, y, x1, [&](int x, int yy) {
        // An unpainted pen still moves the pen and marks the span dirty, but writes nothing.
        if (pen.IsPainted()) Put(x, yy, pen);
    });
}

void CHMIGraphPort32::VLine(int x, int y0, int y1)
{
    if (Device().Pixels() == nullptr) return;
    const SColorARGB pen = m_penPixel;
    if (!pen.IsPainted()) {
        // Still moves the pen and marks the span dirty, with nothing written.
        MaskedVLine(x, y0, y1, [](int, int) {});
        return;
    }
    // The frame buffer's address and stride are read once, not for each pixel.
    std::uint8_t* const pixels = Device().Pixels();
    const std::ptrdiff_t stride = Device().Stride();
    MaskedVLine(x, y0, y1, [&](int xx, int y) {
        std::memcpy(pixels + y * stride + static_cast<std::ptrdiff_t>(xx) * sizeof pen, &pen, sizeof pen);
    });
}

// A solid fill cuts the rect once, marks it dirty once and writes each row's
// visible runs; the pen ends where the row-by-row fill leaves it.
void CHMIGraphPort32::FillRectXY(int l, int t, int r, int b)
{
    const SColorARGB pen = m_penPixel;
    // Unpainted or patterned fills go row by row through HLine.
    if (Device().Pixels() == nullptr || !pen.IsPainted() || !Pattern().IsSolid()) {
        CHMIGraphPort::FillRectXY(l, t, r, b);
        return;
    }
    if (l >= r || t >= b) return;
    // The pen is left at the last pixel, as the row-by-row fill would leave it.
    MoveTo(r - 1, b - 1);
    ForEachRectRun(l, t, r, b, [&](int first, int last, int y) {
        FillPixels32(Device().PixelAddress(first, y), last - first + 1, pen);
    });
}

void CHMIGraphPort32::FillRectDirect(const SRect16& rect, std::int32_t colour)
{
    if (Device().Pixels() == nullptr) return;
    // A value with transparency byte 0 gives an opaque pixel: 0x00FF0000 is opaque red. Nothing is
    // marked dirty.
    const SColorARGB c = SColorARGB::FromValue(static_cast<std::uint32_t>(colour));
    // Past clip and mask, but never past the frame buffer.
    const SRect16 area = IntersectRect16Copy(OffsetRectByPoint16(rect, PackPoint16(Origin())), Device().Bounds());
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) Put(x, y, c);
}

// The blits go row by row: a run of visible pixels is written through a
// pointer into the frame buffer, and the colours are resolved once per blit
// (the ink and paper of a 1-bit image, the four colours of a 2-bit one, the
// palette of an 8-bit one) or once per run of equal 16-bit words.
namespace {

// Writes the colours of the source pixels i, i + 1, ... of a row to the run's
// pixels; unpainted colours leave the frame buffer as it is.
template <class ColourOf>
void WriteRun(std::uint8_t* at, int count, int i, ColourOf&& colourOf)
{
    for (int n = 0; n < count; ++n, ++i, at += sizeof(SColorARGB)) {
        const SColorARGB c = colourOf(i);
        // A colour with alpha 0 leaves the pixel, which is what makes transparent paper or palette
        // entries show through.
        if (c.IsPainted()) std::memcpy(at, &c, sizeof c);
    }
}

} // namespace

void CHMIGraphPort32::Blit1(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr) return;
    // Entry 0 is for clear source bits and entry 1 for set ones; inverse swaps in the copy
    // colours.
    const std::array<SColorARGB, 2> colours{src.inverse ? m_penCopyPixel : m_backPixel,
        src.inverse ? m_backCopyPixel : m_penPixel};
    // Packed images keep byte pairs swapped, so XOR 1 finds the byte: pixel 10 is in byte 1 ^ 1 =
    // 0, bit 5.
    const int order = src.byteSwap ? 0 : 1;
    ForEachBlitRun(src, [&](int first, int last, int y, const std::uint8_t* row, int i) {
        WriteRun(Device().PixelAddress(first, y), last - first + 1, i,
            [&](int n) { return colours[(row[(n >> 3) ^ order] >> (7 - (n & 7))) & 1]; });
    });
}

void CHMIGraphPort32::Blit2(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr || src.colors == nullptr) return;
    const std::array<SColorARGB, 4> colours{ColorOfIndex(src.colors[0]), ColorOfIndex(src.colors[1]),
        ColorOfIndex(src.colors[2]), ColorOfIndex(src.colors[3])};
    const int order = src.byteSwap ? 0 : 1;
    ForEachBlitRun(src, [&](int first, int last, int y, const std::uint8_t* row, int i) {
        WriteRun(Device().PixelAddress(first, y), last - first + 1, i,
            [&](int n) { return colours[(row[(n >> 2) ^ order] >> (6 - 2 * (n & 3))) & 3]; });
    });
}

void CHMIGraphPort32::Blit8(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr) return;
    // Packed image rows hold 16-bit words whose high byte is the left pixel.
    const int order = src.byteSwap ? 0 : 1;
    // Each index the image uses is looked up once, into a table of pixel words:
    // 0 for an index not yet looked up, kClear for one whose colour is not
    // painted (its alpha byte 0 too), else the pixel.
    constexpr auto kAlpha = std::bit_cast<std::uint32_t>(SColorARGB{255, 0, 0, 0});
    // kClear's alpha byte is 0, so it is never written, but it is non-zero, so an unpainted index
    // is not looked up again.
    constexpr auto kClear = std::bit_cast<std::uint32_t>(SColorARGB{0, 1, 0, 0});
    std::array<std::uint32_t, 256> words{};
    std::uint8_t* const pixels = Device().Pixels();
    const std::ptrdiff_t stride = Device().Stride();
    ForEachBlitRun(src, [&](int first, int last, int y, const std::uint8_t* row, int i) {
        std::uint8_t* at = pixels + y * stride + static_cast<std::ptrdiff_t>(first) * sizeof(SColorARGB);
        for (const int end = i + (last - first + 1); i < end; ++i, at += sizeof(SColorARGB)) {
            // i is the run's source column; the copy here counts on along the run.
            const std::uint8_t index = row[i ^ order];
            std::uint32_t word = words[index];
            // A painted colour has alpha above 0, so its word is never 0; a zero word therefore
            // means the index has not been looked up yet.
            if (word == 0) {
                const SColorARGB c = ColorOfIndex(index);
                word = c.IsPainted() ? std::bit_cast<std::uint32_t>(c) : kClear;
                words[index] = word;
            }
            if ((word & kAlpha) != 0) std::memcpy(at, &word, sizeof word);
        }
    });
}

void CHMIGraphPort32::Blit16(const SBlitSource& src)
{
    if (Device().Pixels() == nullptr) return;
    const SColorARGB none{};
    // Images are mostly runs of one colour: a word is resolved when it changes.
    int lastWord = -1;
    SColorARGB lastColour;
    ForEachBlitRun(src, [&](int first, int last, int y, const std::uint8_t* row, int i) {
        WriteRun(Device().PixelAddress(first, y), last - first + 1, i, [&](int n) {
            const int word = src.byteSwap ? (row[2 * n] << 8) | row[2 * n + 1] : row[2 * n] | (row[2 * n + 1] << 8);
            if (word != lastWord) {
                lastWord = word;
                lastColour = ColorOf16Bit(static_cast<std::uint16_t>(word), false);
                // In a non-opaque image, a colour equal to m_key becomes alpha 0 and is skipped by
                // WriteRun.
                if (!src.opaque && lastColour == m_key) lastColour = none;
            }
            return lastColour;
        });
    });
}

void CHMIGraphPort32::BlitPerPixel(const SBlitSource& src, int bitsPerPixel)
{
    if (Device().Pixels() == nullptr) return;
    if (bitsPerPixel == 2 && src.colors == nullptr) return;
    // Every depth goes through the per-pixel loop, with clip and mask tested for each pixel.
    ForEachBlitPixel(src, bitsPerPixel, [&](int x, int y, int v) {
        SColorARGB c;
        switch (bitsPerPixel) {
        case 1:
            if (v != 0) c = src.inverse ? m_backCopyPixel : m_penPixel;
            else c = src.inverse ? m_penCopyPixel : m_backPixel;
            break;
        case 2: c = ColorOfIndex(src.colors[v]); break;
        case 8: c = ColorOfIndex(v); break;
        default:
            c = ColorOf16Bit(static_cast<std::uint16_t>(v), false);
            // Key-coloured pixels of a non-opaque 16-bit image are skipped.
            if (!src.opaque && c == m_key) return;
            break;
        }
        if (c.IsPainted()) Put(x, y, c);
    });
}

void CHMIGraphPort32::DrawGlyphNarrow(const SGlyphDesc& glyph)
{
    if (Device().Pixels() == nullptr) return;
    // Inverse text uses the copy colours, with ink and paper swapped as in Blit1.
    const SColorARGB ink = TextInverse() ? m_backCopyPixel : m_penPixel;
    const SColorARGB paper = TextInverse() ? m_penCopyPixel : m_backPixel;
    const std::uint32_t inkPainted = ink.IsPainted() ? ~0u : 0u;
    const std::uint32_t paperPainted = paper.IsPainted() ? ~0u : 0u;
    // The whole-box path writes every pixel, so it needs both colours painted.
    if (ink.IsPainted() && paper.IsPainted() && DrawGlyphShownWhole(glyph, ink, paper)) return;
    std::uint8_t* const pixels = Device().Pixels();
    const std::ptrdiff_t stride = Device().Stride();
    // Each row writes the pixels it shows in a painted colour, found a bit at a time.
    MaskedGlyphRows(glyph, [&](int y, int x0, std::uint32_t shown, std::uint32_t set) {
        // Columns left of the device are never shown, but the row may start there: address from the row.
        std::uint8_t* const line = pixels + y * stride;
        const auto at = [&](int j) { return line + static_cast<std::ptrdiff_t>(x0 + j) * sizeof(SColorARGB); };
        // Both colours painted and the shown columns one run from the first: each of them at once.
        if (const int n = std::countl_one(shown); (inkPainted & paperPainted) != 0 && n + std::countr_zero(shown) == 32) {
            for (int j = 0; j < n; ++j) {
                const SColorARGB& c = ((set << j) & 0x80000000u) != 0 ? ink : paper;
                std::memcpy(at(j), &c, sizeof c);
            }
            return;
        }
        // Only shown columns whose colour is painted: ink where set, paper where clear.
        for (std::uint32_t draw = shown & ((set & inkPainted) | (~set & paperPainted)); draw != 0; draw &= draw - 1) {
            // The lowest set bit is the rightmost column, so pixels go right to left.
            const int j = 31 - std::countr_zero(draw);
            const SColorARGB& c = (set & (0x80000000u >> j)) != 0 ? ink : paper;
            std::memcpy(at(j), &c, sizeof c);
        }
    });
}

const CHMIGraphPort32::SPixelQuads& CHMIGraphPort32::PixelQuads(SColorARGB ink, SColorARGB paper)
{
    // The table is kept for the last ink and paper pair and rebuilt only when either changes.
    if (m_quadsBuilt && ink == m_quadsInk && paper == m_quadsPaper) return m_quads;
    for (std::size_t bits = 0; bits < m_quads.size(); ++bits)
        for (std::size_t k = 0; k < 4; ++k) m_quads[bits][k] = ((bits >> (3 - k)) & 1) != 0 ? ink : paper;
    m_quadsInk = ink;
    m_quadsPaper = paper;
    m_quadsBuilt = true;
    return m_quads;
}

bool CHMIGraphPort32::DrawGlyphShownWhole(const SGlyphDesc& glyph, SColorARGB ink, SColorARGB paper)
{
    const SPixelQuads& quads = PixelQuads(ink, paper);
    std::uint8_t* const pixels = Device().Pixels();
    const std::ptrdiff_t stride = Device().Stride();
    return ForEachGlyphRowShownWhole(glyph, [&](int y, int x0, std::uint32_t set) {
        std::uint8_t* at = pixels + y * stride + static_cast<std::ptrdiff_t>(x0) * sizeof(SColorARGB);
        int j = 0;
        // Four pixels, 16 bytes, per copy from the nibble's entry; the leftover columns go one at
        // a time.
        for (; j + 4 <= glyph.width; j += 4, at += sizeof quads[0], set <<= 4)
            std::memcpy(at, &quads[set >> 28], sizeof quads[0]);
        for (; j < glyph.width; ++j, at += sizeof ink, set <<= 1)
            std::memcpy(at, (set & 0x80000000u) != 0 ? &ink : &paper, sizeof ink);
    });
}

void CHMIGraphPort32::SetPixel(int x, int y)
{
    if (Device().Pixels() == nullptr || x < 0 || y < 0 || x >= Device().Width() || y >= Device().Height()) return;
    if (!IsPixelVisible(x, y)) return;
    if (m_penPixel.IsPainted()) Put(x, y, m_penPixel); // the LCD never paints "no colour"
    // The pixel is marked dirty even when the unpainted pen wrote nothing.
    Device().MarkDirty(x, y, x, y);
}

// === saved state =============================================================

void SPortColorSave::Restore()
{
    if (m_port == nullptr) return;
    m_port->SetColorState(m_state);
    // Clearing the port makes a second Restore do nothing.
    m_port = nullptr;
}

void SPortOriginSave::Restore()
{
    if (m_port == nullptr) return;
    m_port->SetOrigin(m_origin.x, m_origin.y);
    m_port = nullptr;
}

void SPortClipSave::ClipToRect(CHMIGraphPort& port, const SRect16& rect)
{
    // Only the first call records the clip. Later calls cut the saved clip, not the current one,
    // so ClipToRect(0..50) followed by ClipToRect(40..80) under a saved 0..100 leaves 40..80.
    if (m_port == nullptr) {
        m_port = &port;
        m_saved = port.ClipRect();
    }
    port.SetClip(IntersectRect16Copy(m_saved, rect));
}

void SPortClipSave::Restore()
{
    if (m_port == nullptr) return;
    // Puts back the clip recorded by the first ClipToRect.
    m_port->SetClip(m_saved);
    m_port = nullptr;
}

// The pattern is kept by address, so it must outlive this save.
SPortTextStateSave::SPortTextStateSave(CHMIGraphPort& port)
    : m_port(&port), m_colors(port.GetColorState()), m_inverse(port.TextInverse()), m_pattern(&port.Pattern()),
      m_pen(port.PenPos())
{}

void SPortTextStateSave::Restore()
{
    if (m_port == nullptr) return;
    // Colours, inversion and pattern are restored first, then the pen, which the drawing in
    // between moved.
    m_port->SetColorState(m_colors);
    m_port->SetTextInverse(m_inverse);
    m_port->SetPattern(*m_pattern);
    m_port->MoveTo(m_pen.x, m_pen.y);
    m_port = nullptr;
}

void SPortDrawStateSave::Restore()
{
    if (m_port == nullptr) return;
    // The font is restored before the rest of the text state.
    m_port->SetFont(*m_font);
    SPortTextStateSave::Restore();
}

// === off-screen images ======================================================

CHMIOffScreen8::CHMIOffScreen8(int width, int height, void* pixels)
    : SOffScreenDeviceHolder<CHMIGraphDevice8>(width, height, pixels), CHMIGraphPort8(m_ownDevice),
      CHMIOffScreenBuffer(m_ownDevice)
{
    // Memory is allocated only when none was given and the width is not 0; the port's bounds and
    // clip then cover the whole image.
    if (pixels == nullptr && width != 0) Allocate();
    SetBounds({0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
}

void CHMIOffScreen8::Resize(int width, int height)
{
    // The buffer sizes the device and its memory, and the port's bounds and clip then follow the
    // new size.
    CHMIOffScreenBuffer::Resize(width, height);
    SetBounds({0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
}

CHMIOffScreen1::CHMIOffScreen1(std::uint32_t packedSize, void* pixels)
    : SOffScreenDeviceHolder<CHMIGraphDevice1>(PackedX(packedSize), PackedY(packedSize), pixels),
      CHMIGraphPort1(m_ownDevice), CHMIOffScreenBuffer(m_ownDevice)
{
    // Allocates only when no pixels were given and the packed width is not 0.
    if (pixels == nullptr && PackedX(packedSize) != 0) Allocate();
    SetBounds({0, 0, PackedX(packedSize), PackedY(packedSize)});
}

void CHMIOffScreen1::Resize(int width, int height)
{
    // As for the 8-bit image: memory first, then the port's bounds and clip.
    CHMIOffScreenBuffer::Resize(width, height);
    SetBounds({0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
}
