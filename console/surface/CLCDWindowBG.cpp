/*
 * Builds the LCD's background window: the constructor fixes its full-screen rect and layer and
 * clears flag value 2, reading properties builds its panes from the current frame layout, and
 * DrawFrame strokes the separating lines.
 */
#include "console/surface/CLCDWindowBG.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/surface/CLCDFrameLayout.h"

CLCDWindowBG::CLCDWindowBG(CHMIWindowGroup* group) : CLCDWindow(kRect, group)
{
    SetLayer(kLayer);
    SetFlags(GetFlags() & ~2u);
}

void CLCDWindowBG::ReadProperties(CHMIPaneStream& stream)
{
    CLCDWindow::ReadProperties(stream);
    (void)BuildFromLayoutScript();
}

const CHMILayout* CLCDWindowBG::GetLayoutScript() const
{
    const CLCDFrameLayouts* layouts = GetLCDFrameLayouts();
    return layouts != nullptr ? &layouts->GetFrame() : nullptr;
}

void CLCDWindowBG::DrawFrame(CHMIGraphPort& port)
{
    (void)port.SetPenColor(kLineColor);
    port.SetPattern(kFillSolid);
    port.FrameRect(kRect);
    port.HLine(0, 45, 799);
    port.HLine(0, 427, 799);
    port.VLine(721, 46, 426);
    port.FillRectXY(1, 427, 9, 475);
    port.HLine(1, 475, 633);
    port.FillRectXY(633, 427, 636, 479);
}

bool CLCDWindowBG::IntersectsDirty(const SRect16& rect) const
{
    // The union equals the screen area only when the rect lies inside it, e.g. {10,50,100,100}
    // gives false and so no redraw.
    return UnionRect16Copy(kScreenArea, rect) != kScreenArea;
}
