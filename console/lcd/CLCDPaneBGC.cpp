/*
 * Draws plain LCD panes: a colour pane whose colour byte comes from its record, with 255 falling
 * back to the base class's colour; a 120 x 42 variant that outlines that colour; and a 132 x 46
 * parameter box that draws its frame, outline and fill, sets the text pen and font, moves the pen
 * inside the fill and then hands over to DrawContent.
 */
#include "console/lcd/CLCDPaneBGC.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFrameDraw.h"

namespace {

constexpr int kOutlineColor = 0;
constexpr int kContentPen = 34;

SRect16 Inset(const SRect16& r, int n)
{
    return {static_cast<std::int16_t>(r.left + n), static_cast<std::int16_t>(r.top + n),
            static_cast<std::int16_t>(r.right - n), static_cast<std::int16_t>(r.bottom - n)};
}

// An outline in colour 0 on the rect, the inside filled with the colour.
void DrawOutlinedArea(CHMIGraphPort& port, const SRect16& rect, int fill)
{
    port.SetPenColor(kOutlineColor);
    port.FrameRect(rect);
    port.SetPenColor(fill);
    // Inset by one so the fill leaves the one-pixel outline showing.
    port.FillRect(Inset(rect, 1));
}

} // namespace

CLCDPaneBGC::CLCDPaneBGC(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent), m_color(HMIReadU8(stream))
{
}

void CLCDPaneBGC::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::uint8_t color)
{
    CHMIPane::WriteRecord(builder, x, y);
    builder.U8(color);
}

int CLCDPaneBGC::GetBackColor() const
{
    // Example: 255 asks CHMIPane::GetBackColor, while 67 returns 67.
    return m_color != kParentColor ? m_color : CHMIPane::GetBackColor();
}

CLCDPaneBGCFrame::CLCDPaneBGCFrame(CDataStream& stream, CHMIPane* parent) : CLCDPaneBGC(stream, parent)
{
    SetSize(120, 42);
}

void CLCDPaneBGCFrame::DrawSelf(CHMIGraphPort& port)
{
    DrawOutlinedArea(port, GetSizeRect(), GetBackColor());
}

CLCDPanePrmBox::CLCDPanePrmBox(CDataStream& stream, CHMIPane* parent) : CHMIPane(stream, parent)
{
    SetSize(132, 46);
}

void CLCDPanePrmBox::DrawSelf(CHMIGraphPort& port)
{
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    // Without drawing objects the frame is skipped, but the outline and fill still draw.
    if (objects != nullptr) {
        objects->frameDrawers.dblueS.Draw(port, GetSizeRect());
    }
    const SRect16 outline = Inset(GetSizeRect(), 2);
    DrawOutlinedArea(port, outline, GetBackColor());
    port.SetPenColor(kContentPen);
    if (objects != nullptr) {
        port.SetFont(objects->fonts.font14pl);
    }
    const SRect16 area = Inset(outline, 1);
    port.MoveTo(area.left, area.top);
    DrawContent(port);
}
