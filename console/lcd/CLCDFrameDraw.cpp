/*
 * Draws framed panels onto a CHMIGraphPort from descriptors in the LCDFrameDrawDescs table.
 * CLCDFrameDraw holds the descriptor's pictures, accepted only when whole, along with the edge
 * colours, the inset and the count of extra inside lines. DrawFrameAndInside erases the inset
 * interior and then calls Draw. CLCDFrameDraw4p cuts its corner picture into four stacked pieces
 * and joins them with pen lines. CLCDFrameDraw3p stretches the two halves of its corner picture
 * down the sides and draws pen lines across the top and bottom. CLCDIndexFrmDraw3p selects one of
 * several stacked variants and colour triples.
 */
#include "console/lcd/CLCDFrameDraw.h"

#include <algorithm>

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMIGraphPort.h"

namespace {

// Zeroes a 4p drawer's corner size for the edges of DrawSides and restores it.
class CCornerSizeOverride {
public:
    // This holds references to the two sizes, so they must outlive the object. The destructor
    // restores the saved values even when the scope is left by an exception.
    CCornerSizeOverride(std::int32_t& width, std::int32_t& height)
        : m_width(width), m_height(height), m_savedWidth(width), m_savedHeight(height)
    {
        m_width = 0;
        m_height = 0;
    }
    ~CCornerSizeOverride()
    {
        m_width = m_savedWidth;
        m_height = m_savedHeight;
    }
    CCornerSizeOverride(const CCornerSizeOverride&) = delete;
    CCornerSizeOverride& operator=(const CCornerSizeOverride&) = delete;

private:
    std::int32_t& m_width;
    std::int32_t& m_height;
    std::int32_t m_savedWidth;
    std::int32_t m_savedHeight;
};

// A picture the drawers may draw: whole, or none at all.
std::span<const std::uint8_t> Checked(std::span<const std::uint8_t> picture)
{
    // An incomplete picture becomes an empty span, and each method that draws a picture returns
    // early on empty().
    return IsWholePackedImage(picture) ? picture : std::span<const std::uint8_t>{};
}

} // namespace

SPictureSize PictureSizeOf(std::span<const std::uint8_t> picture)
{
    // An incomplete picture yields a value-initialised SPictureSize, and its header is never read.
    if (!IsWholePackedImage(picture)) return {};
    // Width comes from packed bits of the little-endian header word; height comes from bytes 2 and
    // 3, low byte first.
    const auto header = static_cast<std::uint16_t>(picture[0] | (picture[1] << 8));
    return {packed_image::Width(header), picture[2] | (picture[3] << 8)};
}

const SLCDFrameDrawDesc& LCDFrameDrawDesc(ELCDFrameDrawId id)
{
    // An id past the table's end is clamped to the last entry, so the read never goes beyond the
    // table.
    return LCDFrameDrawDescs()[std::min<std::size_t>(id, kLCDFrameDrawCount - 1)];
}

// === CLCDFrameDraw ===============================================================

CLCDFrameDraw::CLCDFrameDraw(const SLCDFrameDrawDesc& desc)
    : m_corner(Checked(desc.corner)), m_vbar(Checked(desc.vbar)), m_hbar(Checked(desc.hbar)),
      m_cornerWidth(PictureSizeOf(desc.corner).width), m_top(desc.top), m_inside(desc.inside), m_bottom(desc.bottom),
      m_insetX(desc.insetX), m_insetY(desc.insetY), m_extraLines(std::max(desc.extraLines, 0))
{}

void CLCDFrameDraw::HLineIn(CHMIGraphPort& port, const SRect16& rect, int x0, int y, int x1)
{
    // The line is clipped to columns left..right-1, and rows outside top..bottom-1 are skipped.
    // Both x ends are inclusive. Example: for rect columns 10..19, x0 5 and x1 25 draw 10..19, and
    // y equal to rect.bottom draws nothing.
    x0 = std::max(x0, static_cast<int>(rect.left));
    x1 = std::min(x1, rect.right - 1);
    if (x0 > x1 || y < rect.top || y >= rect.bottom) return;
    port.HLine(x0, y, x1);
}

void CLCDFrameDraw::VLineIn(CHMIGraphPort& port, const SRect16& rect, int x, int y0, int y1)
{
    // Same clipping as HLineIn, with the axes swapped.
    y0 = std::max(y0, static_cast<int>(rect.top));
    y1 = std::min(y1, rect.bottom - 1);
    if (y0 > y1 || x < rect.left || x >= rect.right) return;
    port.VLine(x, y0, y1);
}

void CLCDFrameDraw::DrawVBar(CHMIGraphPort& port, int x, int top, int bottom) const
{
    if (m_vbar.empty()) return;
    port.MoveTo(x, top);
    // bottom - top + 1 makes bottom an inclusive row; the whole bar picture is stretched over that
    // height.
    port.DrawImageStretchV(m_vbar.data(), bottom - top + 1, 0, PictureSizeOf(m_vbar).height);
}

void CLCDFrameDraw::DrawHBar(CHMIGraphPort& port, int left, int y, int right) const
{
    if (m_hbar.empty()) return;
    const SPictureSize size = PictureSizeOf(m_hbar);
    // The bar picture stacks two caps. Rows 0..half-1 form the left cap, drawn at left; the next
    // half rows form the right cap, drawn so it ends at right.
    const int half = size.height / 2;
    const int w = size.width;
    port.MoveTo(left, y);
    port.DrawImageRows(m_hbar.data(), 0, half);
    port.MoveTo(right - w, y);
    port.DrawImageRows(m_hbar.data(), half, half);
    const int x0 = left + w;
    const int x1 = right - w - 1;
    if (x0 >= x1) return; // room for the caps only
    // Between the caps: a top-colour line on row y, inside colour on rows y+1..y+half-1, then a
    // bottom-colour line on row y+half-1 that covers the last fill row. Example: a bar 8 rows high
    // gives half 4, so the fill covers y+1..y+3 and the bottom line lands on y+3.
    port.SetPenColor(m_top);
    port.HLine(x0, y, x1);
    // When half is 2 or less, no row lies between the two lines, so the fill is skipped.
    if (half > 2) {
        port.SetPenColor(m_inside);
        port.FillRectXY(x0, y + 1, x1 + 1, y + half);
    }
    port.SetPenColor(m_bottom);
    port.HLine(x0, y + half - 1, x1);
}

void CLCDFrameDraw::FillInside(CHMIGraphPort& port, const SRect16& rect) const
{
    port.SetBackColor(m_inside);
    // Erases the rect shrunk by insetX at left and right and by insetY at top and bottom.
    port.EraseRectXY(rect.left + m_insetX, rect.top + m_insetY, rect.right - m_insetX, rect.bottom - m_insetY);
}

void CLCDFrameDraw::DrawFrameAndInside(CHMIGraphPort& port, const SRect16& rect) const
{
    // The fill comes first so that drawing the frame afterwards is not erased.
    FillInside(port, rect);
    Draw(port, rect);
}

// === CLCDFrameDraw4p =============================================================

CLCDFrameDraw4p::CLCDFrameDraw4p(const SLCDFrameDrawDesc& desc)
    : CLCDFrameDraw(desc), m_cornerHeight(PictureSizeOf(m_corner).height / 4), m_left(desc.left), m_right(desc.right)
{}

void CLCDFrameDraw4p::Draw(CHMIGraphPort& port, const SRect16& rect) const
{
    // Corners are drawn first, then the edges, which run between the corner pieces.
    DrawCorners(port, rect);
    DrawLeftEdge(port, rect);
    DrawRightEdge(port, rect);
    DrawTopEdge(port, rect);
    DrawBottomEdge(port, rect);
}

// Not const, because it changes m_cornerWidth and m_cornerHeight while the edges are drawn.
void CLCDFrameDraw4p::DrawSides(CHMIGraphPort& port, const SRect16& rect, int flags)
{
    {
        // With both corner sizes at zero, each requested edge runs the full length of the rect.
        // The block closes before the corner calls, so those use the real sizes again.
        CCornerSizeOverride fullLength(m_cornerWidth, m_cornerHeight);
        if ((flags & kLCDSideLeft) != 0) DrawLeftEdge(port, rect);
        if ((flags & kLCDSideRight) != 0) DrawRightEdge(port, rect);
        if ((flags & kLCDSideTop) != 0) DrawTopEdge(port, rect);
        if ((flags & kLCDSideBottom) != 0) DrawBottomEdge(port, rect);
    }
    // A corner is drawn only where both adjacent sides were requested. Example: kLCDSideLeft |
    // kLCDSideTop gives the top-left corner and no other.
    auto both = [flags](int a, int b) { return (flags & a) != 0 && (flags & b) != 0; };
    if (both(kLCDSideLeft, kLCDSideTop)) DrawTopLeft(port, rect);
    if (both(kLCDSideTop, kLCDSideRight)) DrawTopRight(port, rect);
    if (both(kLCDSideLeft, kLCDSideBottom)) DrawBottomLeft(port, rect);
    if (both(kLCDSideRight, kLCDSideBottom)) DrawBottomRight(port, rect);
}

void CLCDFrameDraw4p::DrawCorner(CHMIGraphPort& port, int x, int y, int piece) const
{
    if (m_corner.empty() || m_cornerHeight <= 0) return;
    port.MoveTo(x, y);
    // The corner picture stacks four pieces: top-left, top-right, bottom-left, bottom-right, each
    // a quarter of its height. piece selects which quarter is copied.
    port.DrawImageRows(m_corner.data(), piece * m_cornerHeight, m_cornerHeight);
}

void CLCDFrameDraw4p::DrawCorners(CHMIGraphPort& port, const SRect16& rect) const
{
    DrawTopLeft(port, rect);
    DrawTopRight(port, rect);
    DrawBottomLeft(port, rect);
    DrawBottomRight(port, rect);
}

void CLCDFrameDraw4p::DrawTopLeft(CHMIGraphPort& port, const SRect16& rect) const
{
    DrawCorner(port, rect.left, rect.top, 0);
}

void CLCDFrameDraw4p::DrawTopRight(CHMIGraphPort& port, const SRect16& rect) const
{
    // Right-hand pieces start m_cornerWidth left of rect.right, so they end at its edge.
    DrawCorner(port, rect.right - m_cornerWidth, rect.top, 1);
}

void CLCDFrameDraw4p::DrawBottomLeft(CHMIGraphPort& port, const SRect16& rect) const
{
    DrawCorner(port, rect.left, rect.bottom - m_cornerHeight, 2);
}

void CLCDFrameDraw4p::DrawBottomRight(CHMIGraphPort& port, const SRect16& rect) const
{
    DrawCorner(port, rect.right - m_cornerWidth, rect.bottom - m_cornerHeight, 3);
}

void CLCDFrameDraw4p::DrawLeftEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    // The edge fills the rows between the corner pieces. Example: top 0, bottom 40 and corner
    // height 6 give rows 6..33, and the bottom-left piece takes rows 34..39.
    const int y0 = rect.top + m_cornerHeight;
    const int y1 = rect.bottom - m_cornerHeight - 1;
    port.SetPenColor(m_left);
    VLineIn(port, rect, rect.left, y0, y1);
    port.SetPenColor(InsideColor());
    // Each extra line goes in the next column inward, in the inside colour.
    for (int i = 0; i < ExtraLines(); ++i) VLineIn(port, rect, rect.left + i + 1, y0, y1);
}

void CLCDFrameDraw4p::DrawRightEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    const int y0 = rect.top + m_cornerHeight;
    const int y1 = rect.bottom - m_cornerHeight - 1;
    port.SetPenColor(m_right);
    VLineIn(port, rect, rect.right - 1, y0, y1);
    port.SetPenColor(InsideColor());
    for (int i = 0; i < ExtraLines(); ++i) VLineIn(port, rect, rect.right - i - 2, y0, y1);
}

void CLCDFrameDraw4p::DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    port.SetPenColor(TopColor());
    HLineIn(port, rect, rect.left + m_cornerWidth, rect.top, rect.right - m_cornerWidth);
    port.SetPenColor(InsideColor());
    // Extra rows start one column further left than the edge line, on the corner piece's last
    // column.
    for (int i = 0; i < ExtraLines(); ++i)
        HLineIn(port, rect, rect.left + m_cornerWidth - 1, rect.top + i + 1, rect.right - m_cornerWidth);
}

void CLCDFrameDraw4p::DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    port.SetPenColor(BottomColor());
    // The bottom mirrors the top: the edge is on row bottom-1, and extra lines run upward from
    // bottom-2.
    HLineIn(port, rect, rect.left + m_cornerWidth, rect.bottom - 1, rect.right - m_cornerWidth);
    port.SetPenColor(InsideColor());
    for (int i = 0; i < ExtraLines(); ++i)
        HLineIn(port, rect, rect.left + m_cornerWidth - 1, rect.bottom - i - 2, rect.right - m_cornerWidth);
}

// === CLCDFrameDraw3p =============================================================

CLCDFrameDraw3p::CLCDFrameDraw3p(const SLCDFrameDrawDesc& desc)
    : CLCDFrameDraw(desc), m_partHeight(PictureSizeOf(m_corner).height / 2)
{
    // Default inset: the side-picture width horizontally and one row vertically.
    SetInset(static_cast<std::int16_t>(m_cornerWidth), 1);
}

void CLCDFrameDraw3p::Draw(CHMIGraphPort& port, const SRect16& rect) const
{
    DrawLeftRight(port, rect);
    DrawTopEdge(port, rect);
    DrawBottomEdge(port, rect);
}

void CLCDFrameDraw3p::DrawLeftRight(CHMIGraphPort& port, const SRect16& rect) const
{
    if (m_corner.empty() || m_partHeight <= 0) return;
    // The corner picture stacks a left part over a right part, each m_partHeight rows.
    // GetVariantOffset chooses which stacked pair is used, and each part is stretched to the
    // rect's full height.
    const int v = GetVariantOffset();
    const int height = rect.bottom - rect.top;
    port.MoveTo(rect.left, rect.top);
    port.DrawImageStretchV(m_corner.data(), height, v, m_partHeight);
    port.MoveTo(rect.right - m_cornerWidth, rect.top);
    port.DrawImageStretchV(m_corner.data(), height, v + m_partHeight, m_partHeight);
}

void CLCDFrameDraw3p::DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    port.SetPenColor(TopColor());
    // The 3p top line stops at right - m_cornerWidth - 1, the last column before the right side
    // picture.
    HLineIn(port, rect, rect.left + m_cornerWidth, rect.top, rect.right - m_cornerWidth - 1);
    port.SetPenColor(InsideColor());
    for (int i = 0; i < ExtraLines(); ++i)
        HLineIn(port, rect, rect.left + m_cornerWidth - 1, rect.top + i + 1, rect.right - m_cornerWidth);
}

void CLCDFrameDraw3p::DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    port.SetPenColor(BottomColor());
    HLineIn(port, rect, rect.left + m_cornerWidth, rect.bottom - 1, rect.right - m_cornerWidth - 1);
    port.SetPenColor(InsideColor());
    for (int i = 0; i < ExtraLines(); ++i)
        HLineIn(port, rect, rect.left + m_cornerWidth - 1, rect.bottom - i - 2, rect.right - m_cornerWidth);
}

// === CLCDIndexFrmDraw3p ==========================================================

CLCDIndexFrmDraw3p::CLCDIndexFrmDraw3p(
    const SLCDFrameDrawDesc& desc, std::span<const SLCDColorTriple> colours, int variants)
    : CLCDFrameDraw3p(desc), m_colours(colours), m_variants(std::max(variants, 1))
{
    // The corner picture holds m_variants left/right pairs, so each part is the 3p half divided
    // again. Example: a 48-row picture with 3 variants gives 8-row parts, and variant 2 starts at
    // row 32.
    m_partHeight /= m_variants;
    // The first colour triple is in effect until SetIndex is called.
    if (!m_colours.empty()) SetEdgeColors(m_colours[0][0], m_colours[0][1], m_colours[0][2]);
}

bool CLCDIndexFrmDraw3p::SetIndex(int i)
{
    // An out-of-range index returns false and leaves the colours, index and offset unchanged. When
    // colours are present, i must also lie within the colour list.
    if (i < 0 || i >= m_variants) return false;
    if (!m_colours.empty()) {
        if (static_cast<std::size_t>(i) >= m_colours.size()) return false;
        const SLCDColorTriple& c = m_colours[static_cast<std::size_t>(i)];
        SetEdgeColors(c[0], c[1], c[2]);
    }
    m_index = i;
    // Each variant holds two parts, left then right, which gives the factor 2.
    m_variantOffset = m_partHeight * 2 * i;
    return true;
}

// === the drawers of the system ===================================================

// The named 3p drawers keep their table's inset rather than the 3p default.

CLCDFrameDrawBlueB::CLCDFrameDrawBlueB() : CLCDFrameDraw4p(LCDFrameDrawDesc(kLCDFrameBlueB)) {}

// lines is clamped to 1..4 and mapped onto four consecutive ids starting at kLCDFrameBlueS1. So 0
// selects BlueS1 and 7 selects BlueS1 + 3.
CLCDFrameDrawBlueS::CLCDFrameDrawBlueS(int lines)
    : CLCDFrameDraw4p(LCDFrameDrawDesc(static_cast<ELCDFrameDrawId>(kLCDFrameBlueS1 + std::clamp(lines, 1, 4) - 1)))
{}

CLCDFrameDrawGrayB::CLCDFrameDrawGrayB() : CLCDFrameDraw4p(LCDFrameDrawDesc(kLCDFrameGrayB)) {}

CLCDFrameDrawGrayS::CLCDFrameDrawGrayS() : CLCDFrameDraw4p(LCDFrameDrawDesc(kLCDFrameGrayS)) {}

CLCDFrameDrawDBlueB::CLCDFrameDrawDBlueB() : CLCDFrameDraw4p(LCDFrameDrawDesc(kLCDFrameDBlueB)) {}

CLCDFrameDrawDBlueS::CLCDFrameDrawDBlueS() : CLCDFrameDraw4p(LCDFrameDrawDesc(kLCDFrameDBlueS)) {}

CLCDFrameDrawBlueQB::CLCDFrameDrawBlueQB() : CLCDFrameDraw3p(LCDFrameDrawDesc(kLCDFrameBlueQB))
{
    SetInset(LCDFrameDrawDesc(kLCDFrameBlueQB).insetX, LCDFrameDrawDesc(kLCDFrameBlueQB).insetY);
}

CLCDFrameDrawDBlueQS::CLCDFrameDrawDBlueQS() : CLCDFrameDraw3p(LCDFrameDrawDesc(kLCDFrameDBlueQS))
{
    SetInset(LCDFrameDrawDesc(kLCDFrameDBlueQS).insetX, LCDFrameDrawDesc(kLCDFrameDBlueQS).insetY);
}

CLCDFrameDrawBlueQS::CLCDFrameDrawBlueQS() : CLCDFrameDraw3p(LCDFrameDrawDesc(kLCDFrameBlueQS))
{
    SetInset(LCDFrameDrawDesc(kLCDFrameBlueQS).insetX, LCDFrameDrawDesc(kLCDFrameBlueQS).insetY);
}

CLCDFrameDrawLBlueQS::CLCDFrameDrawLBlueQS() : CLCDFrameDraw3p(LCDFrameDrawDesc(kLCDFrameLBlueQS))
{
    SetInset(LCDFrameDrawDesc(kLCDFrameLBlueQS).insetX, LCDFrameDrawDesc(kLCDFrameLBlueQS).insetY);
}

CLCDFrameDrawBlueSB::CLCDFrameDrawBlueSB()
    : CLCDFrameDraw3p(LCDFrameDrawDesc(kLCDFrameBlueSB)), m_secondTop(LCDFrameDrawDesc(kLCDFrameBlueSB).secondTop),
      m_secondBottom(LCDFrameDrawDesc(kLCDFrameBlueSB).secondBottom)
{
    SetInset(LCDFrameDrawDesc(kLCDFrameBlueSB).insetX, LCDFrameDrawDesc(kLCDFrameBlueSB).insetY);
}

// Three stacked rows between the side pictures: the top colour, then palette index 0, then
// m_secondTop. No extra inside lines are drawn here.
void CLCDFrameDrawBlueSB::DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    const int x0 = rect.left + m_cornerWidth;
    const int x1 = rect.right - m_cornerWidth - 1;
    port.SetPenColor(TopColor());
    HLineIn(port, rect, x0, rect.top, x1);
    port.SetPenColor(0);
    HLineIn(port, rect, x0, rect.top + 1, x1);
    port.SetPenColor(m_secondTop);
    HLineIn(port, rect, x0, rect.top + 2, x1);
}

void CLCDFrameDrawBlueSB::DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    const int x0 = rect.left + m_cornerWidth;
    const int x1 = rect.right - m_cornerWidth - 1;
    // Mirrors the top: m_secondBottom on bottom-3, index 0 on bottom-2 and the bottom colour on
    // bottom-1.
    port.SetPenColor(m_secondBottom);
    HLineIn(port, rect, x0, rect.bottom - 3, x1);
    port.SetPenColor(0);
    HLineIn(port, rect, x0, rect.bottom - 2, x1);
    port.SetPenColor(BottomColor());
    HLineIn(port, rect, x0, rect.bottom - 1, x1);
}
