/*
 * Builds the VFD glyph image from a 14-segment map, draws text with it through the VFD font, and
 * sets up the frame drawers and the shared kit. SegmentAt decides which segment each pixel of a
 * cell belongs to, and kLit decides which segments each character lights. The glyph image combines
 * the two once, and the font copies cells of it by glyph number. The frame drawers are base
 * drawers configured by Desc with a corner image and edge colours, and two of them add pixels or
 * lines of their own. VFxKit builds all of them together on its first call.
 */
#include "console/screens/fxedit/vintage/VFxKit.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/screens/fxedit/vintage/VFxArt.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace vfx_font;

// The segments of a display position: the outer six, the middle bar in two
// halves, the centre column in two halves and the four diagonals.
enum ESegment : std::uint16_t {
    kA = 1 << 0,   // top
    kB = 1 << 1,   // upper right
    kC = 1 << 2,   // lower right
    kD = 1 << 3,   // bottom
    kE = 1 << 4,   // lower left
    kF = 1 << 5,   // upper left
    kG1 = 1 << 6,  // middle, left half
    kG2 = 1 << 7,  // middle, right half
    kH = 1 << 8,   // upper-left diagonal
    kI = 1 << 9,   // upper centre
    kJ = 1 << 10,  // upper-right diagonal
    kK = 1 << 11,  // lower-left diagonal
    kL = 1 << 12,  // lower centre
    kM = 1 << 13,  // lower-right diagonal
    // This is the number of segments, not a bit.
    kSegments = 14,
};
// kG lights both halves of the middle bar, for characters that use it whole.
constexpr std::uint16_t kG = kG1 | kG2;

// The lit segments of each character of the set, in its order.
constexpr std::array<std::uint16_t, kGlyphs> kLit = {
    0,                                            // blank
    kG | kH | kI | kJ | kK | kL | kM,             // *
    kG | kI | kL,                                 // +
    kG,                                           // -
    kJ | kK,                                      // /
    kA | kB | kC | kD | kE | kF | kJ | kK,        // 0
    kB | kC,                                      // 1
    kA | kB | kG | kE | kD,                       // 2
    kA | kB | kC | kD | kG,                       // 3
    kF | kG | kB | kC,                            // 4
    kA | kF | kG | kC | kD,                       // 5
    kA | kF | kE | kD | kC | kG,                  // 6
    kA | kB | kC,                                 // 7
    kA | kB | kC | kD | kE | kF | kG,             // 8
    kA | kB | kC | kD | kF | kG,                  // 9
    kA | kB | kC | kE | kF | kG,                  // A
    kA | kB | kC | kD | kG2 | kI | kL,            // B
    kA | kD | kE | kF,                            // C
    kA | kB | kC | kD | kI | kL,                  // D
    kA | kD | kE | kF | kG,                       // E
    kA | kE | kF | kG1,                           // F
    kA | kC | kD | kE | kF | kG2,                 // G
    kB | kC | kE | kF | kG,                       // H
    kA | kD | kI | kL,                            // I
    kB | kC | kD | kE,                            // J
    kE | kF | kG1 | kJ | kM,                      // K
    kD | kE | kF,                                 // L
    kB | kC | kE | kF | kH | kJ,                  // M
    kB | kC | kE | kF | kH | kM,                  // N
    kA | kB | kC | kD | kE | kF,                  // O
    kA | kB | kE | kF | kG,                       // P
    kA | kB | kC | kD | kE | kF | kM,             // Q
    kA | kB | kE | kF | kG | kM,                  // R
    kA | kF | kG1 | kM | kD,                      // S
    kA | kI | kL,                                 // T
    kB | kC | kD | kE | kF,                       // U
    kE | kF | kK | kJ,                            // V
    kB | kC | kE | kF | kK | kM,                  // W
    kH | kJ | kK | kM,                            // X
    kH | kJ | kL,                                 // Y
    kA | kD | kJ | kK,                            // Z
};

// The segment a cell pixel belongs to, 0 for none. The glyph fills columns
// 1-7 and rows 1-11; column 9 and row 13 stay free for the point.
std::uint16_t SegmentAt(int x, int y)
{
    // Row 1 is the top bar, row 6 the middle bar and row 11 the bottom bar, each spanning columns
    // 2-6; the verticals use columns 1, 7 and 4 over rows 2-5 or 7-10. Column 4 of row 6 stays as
    // a gap between the two halves of the middle bar.
    const bool upper = y >= 2 && y <= 5;
    const bool lower = y >= 7 && y <= 10;
    if (y == 1 && x >= 2 && x <= 6) return kA;
    if (y == 11 && x >= 2 && x <= 6) return kD;
    if (y == 6 && x >= 2 && x <= 3) return kG1;
    if (y == 6 && x >= 5 && x <= 6) return kG2;
    // The columns are tested before the diagonals, so columns 1, 4 and 7 never fall to a diagonal.
    if (x == 1) return upper ? kF : (lower ? kE : 0);
    if (x == 7) return upper ? kB : (lower ? kC : 0);
    if (x == 4) return upper ? kI : (lower ? kL : 0);
    // The diagonals move one column per two rows. In rows 2-3, kH is at column 2 and kJ at column
    // 6; in rows 4-5 they are at 3 and 5. In the lower half, kK runs from 3 to 2 and kM from 5 to
    // 6.
    const int step = upper ? (y - 2) / 2 : (lower ? (y - 7) / 2 : -1);
    // Rows 0 and 12-14, and row 6 outside the bars, belong to no segment.
    if (step < 0) return 0;
    if (upper) return x == 2 + step ? kH : (x == 6 - step ? kJ : 0);
    return x == 3 - step ? kK : (x == 5 + step ? kM : 0);
}

} // namespace

int VfdGlyphNumber(int ch) noexcept
{
    // Zero, negative and non-ASCII codes are refused before the search; lower-case letters and "."
    // are not in the set either, so they also give -1.
    if (ch <= 0 || ch > 0x7F) {
        return -1;
    }
    const std::size_t at = VfdCharacterSet.find(static_cast<char>(ch));
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

const SHMIPackedImage& VfdGlyphImage()
{
    // The image is built on the first call, with cell number yy / 15 and cell row yy % 15. At yy =
    // 81, cell 5 is "0" and row 6 is the middle bar, which "0" leaves dim. Pixels on no segment
    // take index 0.
    static const CVFxPicture picture(kCellWidth, kCellHeight * kGlyphs, [](int x, int yy) -> std::uint8_t {
        const std::uint16_t segment = SegmentAt(x, yy % kCellHeight);
        if (segment == 0) {
            return 0;
        }
        return (kLit[static_cast<std::size_t>(yy / kCellHeight)] & segment) != 0 ? vfx_art::kVfdLit
                                                                                  : vfx_art::kVfdDim;
    });
    return *picture.Image();
}

// ---- CVFxTextFontVFD --------------------------------------------------------------------------

CVFxTextFontVFD::CVFxTextFontVFD() : CHMITextFont(nullptr, kCellWidth, kCellHeight + 2, 0, 0)
{
    SetMetrics(kCellHeight, 0, 0);
}

int CVFxTextFontVFD::GetCharWidth(int ch) const
{
    // Characters outside the set, "." among them, take no width.
    return VfdGlyphNumber(ch) >= 0 ? kCellWidth : 0;
}

bool CVFxTextFontVFD::GetGlyph(int ch, SGlyphDesc& glyph) const
{
    if (VfdGlyphNumber(ch) < 0) {
        return false;
    }
    glyph = SGlyphDesc{};
    glyph.width = kCellWidth;
    glyph.height = kCellHeight;
    return true;
}

int CVFxTextFontVFD::DrawGlyph(CHMIGraphPort& port, int ch) const
{
    // The point is not in the set, so it is handled before the lookup. It plots column 9 of the
    // previous cell, one column left of the pen, on row 13 in the lit colour; the colour save
    // restores the pen colour afterwards.
    if (ch == '.') {
        SPortColorSave saved(port);
        const SPoint16 pen = port.PenPos();
        port.SetPenColor(kLCDColorVfdLit);
        port.PlotRel(pen.x - 1, pen.y + kPointRow);
        return 0;
    }
    const int n = VfdGlyphNumber(ch);
    if (n < 0) {
        return 0;
    }
    // This draws rows 15n to 15n + 14 of the image at the pen. The glyph then moves the pen one
    // cell right itself and also returns the width.
    port.DrawImageRows(VfdGlyphImage().bytes.data(), n * kCellHeight, kCellHeight);
    port.Move(kCellWidth, 0);
    return kCellWidth;
}

void CVFxValueFormatterDummyVFD::Format(std::int32_t /*value*/, std::span<char> buffer) const
{
    // An empty buffer is left untouched.
    if (!buffer.empty()) {
        buffer[0] = '\0';
    }
}

// ---- frame drawers ------------------------------------------------------------------------------

namespace {

// A null corner leaves desc.corner at its default; the plain drawer draws its corners pixel by
// pixel instead.
SLCDFrameDrawDesc Desc(const CVFxPicture* corner, std::uint8_t top, std::uint8_t left, std::uint8_t bottom,
                       std::uint8_t right, std::uint8_t inside)
{
    SLCDFrameDrawDesc desc;
    if (corner != nullptr) {
        desc.corner = corner->Image()->bytes;
    }
    desc.top = top;
    desc.left = left;
    desc.bottom = bottom;
    desc.right = right;
    desc.inside = inside;
    return desc;
}

// The pen colour stays changed after the call.
void Dot(CHMIGraphPort& port, int x, int y, std::uint8_t colour)
{
    port.SetPenColor(colour);
    port.PlotRel(x, y);
}

} // namespace

// The top and left edges take index 97 and the bottom and right edges 72, the same indexes as
// kKnobRim and kKnobBody, around an inside of kPanel.
CVFxFrmDrawSxxPlain::CVFxFrmDrawSxxPlain() : CLCDFrameDraw4p(Desc(nullptr, 97, 97, 72, 72, vfx_art::kPanel)) {}

void CVFxFrmDrawSxxPlain::Draw(CHMIGraphPort& port, const SRect16& rect) const
{
    CLCDFrameDraw4p::Draw(port, rect);
    DrawCorners(port, rect);
}

void CVFxFrmDrawSxxPlain::DrawTopLeft(CHMIGraphPort& port, const SRect16& rect) const
{
    Dot(port, rect.left, rect.top, 37);
}

void CVFxFrmDrawSxxPlain::DrawTopRight(CHMIGraphPort& port, const SRect16& rect) const
{
    // The corner pixels sit at right - 1 and bottom - 1, the last column and row the drawer treats
    // as inside the rectangle.
    Dot(port, rect.right - 1, rect.top, vfx_art::kPanel);
}

void CVFxFrmDrawSxxPlain::DrawBottomLeft(CHMIGraphPort& port, const SRect16& rect) const
{
    Dot(port, rect.left, rect.bottom - 1, vfx_art::kPanel);
}

void CVFxFrmDrawSxxPlain::DrawBottomRight(CHMIGraphPort& port, const SRect16& rect) const
{
    Dot(port, rect.right - 1, rect.bottom - 1, 1);
}

// The sunken window uses the 3 x 12 corner image, top and left edges of 2 and 1, bottom and right
// edges of 211, and an inside of 0.
CVFxFrmDrawFrontSink::CVFxFrmDrawFrontSink() : CLCDFrameDraw4p(Desc(&VFxSinkCorners(), 2, 1, 211, 211, 0)) {}

CVFxKE77FrmDrawGrn::CVFxKE77FrmDrawGrn()
    : CLCDFrameDraw4p(Desc(&VFxGreenCorners(), vfx_art::kGreen, vfx_art::kGreen, vfx_art::kGreen, vfx_art::kGreen,
                           vfx_art::kGreen))
{}

// The strip uses edges of 2 on top, 72 on the left, 6 on the bottom and 97 on the right, with the
// 4 x 16 corners; the overrides add the inner lines.
CVFxFrmDrawBtnStrip::CVFxFrmDrawBtnStrip() : CLCDFrameDraw4p(Desc(&VFxStripCorners(), 2, 72, 6, 97, 0)) {}

void CVFxFrmDrawBtnStrip::DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    CLCDFrameDraw4p::DrawTopEdge(port, rect);
    port.SetPenColor(1);
    // The extra line runs in colour 1 one row under the top edge and stays between the corners:
    // with a corner width of 4 it spans left + 4 to right - 5.
    port.HLine(rect.left + CornerWidth(), rect.top + 1, rect.right - CornerWidth() - 1);
}

void CVFxFrmDrawBtnStrip::DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const
{
    CLCDFrameDraw4p::DrawBottomEdge(port, rect);
    port.SetPenColor(vfx_art::kPanel);
    // The extra line runs in the panel grey one row above the bottom edge's own row.
    port.HLine(rect.left + CornerWidth(), rect.bottom - 2, rect.right - CornerWidth() - 1);
}

SVFxKit& VFxKit()
{
    // Constructing the kit builds the sink, green and strip corner pictures through their
    // accessors, so the first call also paints those pictures.
    static SVFxKit kit;
    return kit;
}
