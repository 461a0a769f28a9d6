#pragma once

// The objects every vintage front panel shares: the VFD character font, the
// formatter that leaves a VFD window blank, and the three frame drawers of
// the panels (the raised grey body, the sunken black window and the KE-77's
// green section). They are built once, before any page is drawn, and live
// for the run.

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CHMITextFont.h"
#include "console/lcd/CLCDFrameDraw.h"
#include "console/lcd/CUIValueFormatter.h"

#include <string_view>

// The characters of the display, in the order of their glyph cells.
inline constexpr std::string_view VfdCharacterSet = " *+-/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace vfx_font {
inline constexpr int kCellWidth = 10;
inline constexpr int kCellHeight = 15;
inline constexpr int kGlyphs = 41;
inline constexpr int kPointRow = 13;
} // namespace vfx_font

// The glyph number of a character, -1 for one outside the set.
[[nodiscard]] int VfdGlyphNumber(int ch) noexcept;

// The 10 x 615 glyph image: cell n (rows 15n to 15n + 14) shows character n
// of the set, unlit segments dim and lit ones bright.
[[nodiscard]] const SHMIPackedImage& VfdGlyphImage();

// Glyphs are cells of the glyph image with a fixed advance; a "." takes no
// cell: it lights the bottom-right pixel of the cell before the pen.
class CVFxTextFontVFD : public CHMITextFont {
public:
    CVFxTextFontVFD();
    [[nodiscard]] int GetCharWidth(int ch) const override;
    [[nodiscard]] bool GetGlyph(int ch, SGlyphDesc& glyph) const override;
    [[nodiscard]] int GetGapWidth() const override { return 0; }
    int DrawGlyph(CHMIGraphPort& port, int ch) const override;
};

// Every value becomes the empty text.
class CVFxValueFormatterDummyVFD : public CUIValueFormatter {
public:
    void Format(std::int32_t value, std::span<char> buffer) const override;
};

// The raised grey body: single-pixel corners in their own colours.
class CVFxFrmDrawSxxPlain : public CLCDFrameDraw4p {
public:
    CVFxFrmDrawSxxPlain();
    // The edges, then the corner pixels over their ends.
    void Draw(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawTopLeft(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawTopRight(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawBottomLeft(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawBottomRight(CHMIGraphPort& port, const SRect16& rect) const override;
};

class CVFxFrmDrawFrontSink : public CLCDFrameDraw4p {
public:
    CVFxFrmDrawFrontSink();
};

class CVFxKE77FrmDrawGrn : public CLCDFrameDraw4p {
public:
    CVFxKE77FrmDrawGrn();
};

// The sunken strip behind the KM-33's mode buttons: a second line under the
// top edge and over the bottom edge.
class CVFxFrmDrawBtnStrip : public CLCDFrameDraw4p {
public:
    CVFxFrmDrawBtnStrip();
    void DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const override;
};

struct SVFxKit {
    CVFxTextFontVFD font;
    CVFxValueFormatterDummyVFD blank;
    CVFxFrmDrawSxxPlain plain;
    CVFxFrmDrawFrontSink sink;
    CVFxKE77FrmDrawGrn green;
    CVFxFrmDrawBtnStrip strip;
};

// Built on the first call and kept for the run.
[[nodiscard]] SVFxKit& VFxKit();
