#pragma once

// Frame drawers: small objects that draw the bevelled frames, bars and
// fills of the LCD's buttons, boxes and panels from a corner picture and a
// few colours, so a frame of any size needs only a few pixels of pictures.
// A 4p drawer has four corner pieces and four straight edges; a 3p drawer
// has a left and a right cap stretched to the frame's height and horizontal
// edges between them. Colours are LCD palette indexes. Drawing changes the
// port's pen colour (FillInside also its background) and leaves it changed.

#include <array>
#include <cstdint>
#include <span>

#include "console/hmi/CHMIGeometry.h"

class CHMIGraphPort;

// Side flags of DrawSides.
enum : std::uint8_t {
    kLCDSideLeft = 1,
    kLCDSideTop = 2,
    kLCDSideRight = 4,
    kLCDSideBottom = 8,
};

// Everything a drawer is built from. The pictures are 8-bit packed images:
// 4p corners stacked top-left, top-right, bottom-left, bottom-right; 3p the
// left cap over the right cap; the horizontal bar its left cap over its
// right cap. An empty span is no picture.
struct SLCDFrameDrawDesc {
    std::span<const std::uint8_t> corner{};
    std::span<const std::uint8_t> vbar{};
    std::span<const std::uint8_t> hbar{};
    std::uint8_t top = 0;          // top edge, top line of a horizontal bar
    std::uint8_t inside = 0;       // fill, inner lines, inside of a horizontal bar
    std::uint8_t bottom = 0;       // bottom edge, bottom line of a horizontal bar
    std::uint8_t left = 0;         // 4p only
    std::uint8_t right = 0;        // 4p only
    std::uint8_t secondTop = 0;    // bevel drawer only
    std::uint8_t secondBottom = 0; // bevel drawer only
    std::int16_t insetX = 1;
    std::int16_t insetY = 1;
    std::int32_t extraLines = 0;
};

// The drawers of the system, in the order of their table.
enum ELCDFrameDrawId : std::uint8_t {
    kLCDFrameBlueB,
    kLCDFrameBlueS1,
    kLCDFrameBlueS2,
    kLCDFrameBlueS3,
    kLCDFrameBlueS4,
    kLCDFrameGrayB,
    kLCDFrameGrayS,
    kLCDFrameDBlueB,
    kLCDFrameDBlueS,
    kLCDFrameBlueQB,
    kLCDFrameDBlueQS,
    kLCDFrameBlueQS,
    kLCDFrameLBlueQS,
    kLCDFrameBlueSB,
    kLCDFrameDrawCount,
};

[[nodiscard]] std::span<const SLCDFrameDrawDesc> LCDFrameDrawDescs();
[[nodiscard]] const SLCDFrameDrawDesc& LCDFrameDrawDesc(ELCDFrameDrawId id);

// Width and height of a packed image (0, 0 when the bytes cannot hold it).
struct SPictureSize {
    int width = 0;
    int height = 0;
};
[[nodiscard]] SPictureSize PictureSizeOf(std::span<const std::uint8_t> picture);

class CLCDFrameDraw {
public:
    explicit CLCDFrameDraw(const SLCDFrameDrawDesc& desc);
    CLCDFrameDraw(const CLCDFrameDraw&) = delete;
    CLCDFrameDraw& operator=(const CLCDFrameDraw&) = delete;
    virtual ~CLCDFrameDraw() = default;

    // Frame and decoration into the rect (right and bottom exclusive).
    virtual void Draw(CHMIGraphPort& /*port*/, const SRect16& /*rect*/) const {}
    // Only the edges named by the side flags, and the corners where two meet.
    virtual void DrawSides(CHMIGraphPort& /*port*/, const SRect16& /*rect*/, int /*flags*/) {}
    // The vertical bar picture at x from top to bottom, both included.
    virtual void DrawVBar(CHMIGraphPort& port, int x, int top, int bottom) const;
    // A horizontal bar from left to right at y: the bar picture's caps at both
    // ends, the top, inside and bottom colours between them.
    virtual void DrawHBar(CHMIGraphPort& port, int left, int y, int right) const;
    // The rect shrunk by the inset, erased in the inside colour.
    virtual void FillInside(CHMIGraphPort& port, const SRect16& rect) const;

    // The inside first, then the frame.
    void DrawFrameAndInside(CHMIGraphPort& port, const SRect16& rect) const;

    [[nodiscard]] std::span<const std::uint8_t> CornerPicture() const { return m_corner; }
    [[nodiscard]] std::int32_t CornerWidth() const { return m_cornerWidth; }
    [[nodiscard]] std::uint8_t TopColor() const { return m_top; }
    [[nodiscard]] std::uint8_t InsideColor() const { return m_inside; }
    [[nodiscard]] std::uint8_t BottomColor() const { return m_bottom; }
    [[nodiscard]] std::int16_t InsetX() const { return m_insetX; }
    [[nodiscard]] std::int16_t InsetY() const { return m_insetY; }
    [[nodiscard]] std::int32_t ExtraLines() const { return m_extraLines; }

protected:
    void SetInset(std::int16_t x, std::int16_t y)
    {
        m_insetX = x;
        m_insetY = y;
    }
    void SetEdgeColors(std::uint8_t top, std::uint8_t inside, std::uint8_t bottom)
    {
        m_top = top;
        m_inside = inside;
        m_bottom = bottom;
    }
    // Edge lines, both ends included, cut to the frame's rect: a frame never
    // paints outside its rect, and a line with its ends crossed paints nothing.
    static void HLineIn(CHMIGraphPort& port, const SRect16& rect, int x0, int y, int x1);
    static void VLineIn(CHMIGraphPort& port, const SRect16& rect, int x, int y0, int y1);

    std::span<const std::uint8_t> m_corner;
    std::span<const std::uint8_t> m_vbar;
    std::span<const std::uint8_t> m_hbar;
    std::int32_t m_cornerWidth = 0;

private:
    std::uint8_t m_top;
    std::uint8_t m_inside;
    std::uint8_t m_bottom;
    std::int16_t m_insetX;
    std::int16_t m_insetY;
    std::int32_t m_extraLines;
};

// Four corner pieces and four edges.
class CLCDFrameDraw4p : public CLCDFrameDraw {
public:
    explicit CLCDFrameDraw4p(const SLCDFrameDrawDesc& desc);

    // The corners, then the left, right, top and bottom edge.
    void Draw(CHMIGraphPort& port, const SRect16& rect) const override;
    // The chosen edges over their whole length, then the corners between two
    // chosen sides.
    void DrawSides(CHMIGraphPort& port, const SRect16& rect, int flags) override;

    virtual void DrawCorners(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawTopLeft(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawTopRight(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawBottomLeft(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawBottomRight(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawLeftEdge(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawRightEdge(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const;

    [[nodiscard]] std::int32_t CornerHeight() const { return m_cornerHeight; }
    [[nodiscard]] std::uint8_t LeftColor() const { return m_left; }
    [[nodiscard]] std::uint8_t RightColor() const { return m_right; }

private:
    void DrawCorner(CHMIGraphPort& port, int x, int y, int piece) const;

    std::int32_t m_cornerHeight = 0;
    std::uint8_t m_left;
    std::uint8_t m_right;
};

// A left and a right cap stretched to the frame's height, edges between.
class CLCDFrameDraw3p : public CLCDFrameDraw {
public:
    // The inset becomes (corner width, 1).
    explicit CLCDFrameDraw3p(const SLCDFrameDrawDesc& desc);

    // The caps, then the top and bottom edge.
    void Draw(CHMIGraphPort& port, const SRect16& rect) const override;

    virtual void DrawLeftRight(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const;
    virtual void DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const;
    // First picture row of the caps drawn (the variant of an indexed drawer).
    [[nodiscard]] virtual int GetVariantOffset() const { return 0; }

    [[nodiscard]] std::int32_t PartHeight() const { return m_partHeight; }

protected:
    std::int32_t m_partHeight = 0;
};

// One colour triple of an indexed drawer: top, inside, bottom, unused.
using SLCDColorTriple = std::array<std::uint8_t, 4>;

// A 3p drawer whose picture stacks several cap variants, each with its own
// colours; SetIndex picks one.
class CLCDIndexFrmDraw3p : public CLCDFrameDraw3p {
public:
    // `desc` gives the picture and the colours used without a table; the
    // picture holds `variants` pairs of caps.
    CLCDIndexFrmDraw3p(const SLCDFrameDrawDesc& desc, std::span<const SLCDColorTriple> colours, int variants);

    [[nodiscard]] int GetVariantOffset() const override { return m_variantOffset; }
    // Takes the colours of entry i and its caps; false (nothing changed) for an
    // index outside the variants or the table.
    [[nodiscard]] bool SetIndex(int i);
    [[nodiscard]] int GetIndex() const { return m_index; }
    [[nodiscard]] int VariantCount() const { return m_variants; }

private:
    std::span<const SLCDColorTriple> m_colours;
    int m_variants;
    int m_variantOffset = 0;
    int m_index = 0;
};

// --- the drawers of the system --------------------------------------------------

class CLCDFrameDrawBlueB : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawBlueB();
};

// Sunken blue box with 1 to 4 inner lines; the four share their pictures.
class CLCDFrameDrawBlueS : public CLCDFrameDraw4p {
public:
    explicit CLCDFrameDrawBlueS(int lines);
};

class CLCDFrameDrawGrayB : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawGrayB();
};

class CLCDFrameDrawGrayS : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawGrayS();
};

class CLCDFrameDrawDBlueB : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawDBlueB();
};

class CLCDFrameDrawDBlueS : public CLCDFrameDraw4p {
public:
    CLCDFrameDrawDBlueS();
};

class CLCDFrameDrawBlueQB : public CLCDFrameDraw3p {
public:
    CLCDFrameDrawBlueQB();
};

class CLCDFrameDrawDBlueQS : public CLCDFrameDraw3p {
public:
    CLCDFrameDrawDBlueQS();
};

class CLCDFrameDrawBlueQS : public CLCDFrameDraw3p {
public:
    CLCDFrameDrawBlueQS();
};

class CLCDFrameDrawLBlueQS : public CLCDFrameDraw3p {
public:
    CLCDFrameDrawLBlueQS();
};

// A 3p drawer whose top and bottom edges are three lines each: outer colour,
// black, and a second colour inside.
class CLCDFrameDrawBlueSB : public CLCDFrameDraw3p {
public:
    CLCDFrameDrawBlueSB();
    void DrawTopEdge(CHMIGraphPort& port, const SRect16& rect) const override;
    void DrawBottomEdge(CHMIGraphPort& port, const SRect16& rect) const override;

    [[nodiscard]] std::uint8_t SecondTopColor() const { return m_secondTop; }
    [[nodiscard]] std::uint8_t SecondBottomColor() const { return m_secondBottom; }

private:
    std::uint8_t m_secondTop;
    std::uint8_t m_secondBottom;
};

// The global drawers, built once at start-up.
struct SLCDFrameDrawers {
    CLCDFrameDrawBlueB blueB;
    CLCDFrameDrawBlueS blueS1{1};
    CLCDFrameDrawBlueS blueS2{2};
    CLCDFrameDrawBlueS blueS3{3};
    CLCDFrameDrawBlueS blueS4{4};
    CLCDFrameDrawGrayB grayB;
    CLCDFrameDrawGrayS grayS;
    CLCDFrameDrawDBlueB dblueB;
    CLCDFrameDrawDBlueS dblueS;
    CLCDFrameDrawBlueQB blueQB;
    CLCDFrameDrawDBlueQS dblueQS;
    CLCDFrameDrawBlueQS blueQS;
    CLCDFrameDrawLBlueQS lblueQS;
    CLCDFrameDrawBlueSB blueSB;
};
