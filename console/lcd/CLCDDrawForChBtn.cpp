/*
 * Draws what a channel button shows: each Draw writes at the port's pen either the button's own
 * caption or a box with the channel's kind, number or display text, and most kinds then add a name
 * box at the position GetNamePos packs. FillBox paints boxes in the button's background and
 * DrawBoxText centres text in them. SPortTextStateSave guards put the port's text state back
 * around each piece. LCDChBtnDrawers hands out one constant set of the five drawers.
 */
#include "console/lcd/CLCDDrawForChBtn.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmListenerName.h"

namespace {

constexpr SPoint16 kKindBox{ui::kKindBoxWidth, ui::kKindBoxHeight};
constexpr SPoint16 kIndexBox{ui::kIndexBoxWidth, ui::kIndexBoxHeight};
constexpr SPoint16 kNameBox{ui::kNameBoxWidth, ui::kNameBoxHeight};

bool HasChannel(const CPrmListenerChName& name)
{
    return name.GetTarget().IsValid();
}

// Text centred in a box at the origin, as the strip drawers centre their names.
void DrawBoxText(CHMIGraphPort& port, const char* text, SPoint16 origin, SPoint16 size)
{
    port.SetTransparentBack();
    // The pen goes to the box's horizontal middle and 5 pixels above its vertical middle; for a
    // box 10 high at y 0 that is y 0.
    port.MoveTo(origin.x + size.x / 2, origin.y + size.y / 2 - 5);
    port.DrawStringCentered(text);
}

// The caption at the pen; answers whether there was one.
bool DrawButtonCaption(CHMIGraphPort& port, const CHMIPane& button)
{
    const char* caption = button.GetTitle();
    // A null caption and an empty caption both count as none, so the channel box is drawn instead.
    if (caption == nullptr || *caption == '\0') {
        return false;
    }
    port.DrawString(caption);
    return true;
}

// constinit makes the drawers constant-initialised, so they exist before any dynamic
// initialisation can ask for them.
constinit const SLCDChBtnDrawers g_drawers{};

} // namespace

const SLCDChBtnDrawers& LCDChBtnDrawers() noexcept
{
    return g_drawers;
}

void CLCDDrawForChBtn::FillBox(CHMIGraphPort& port, CHMIPane& button, SPoint16 origin, SPoint16 size)
{
    // The guard puts back the pen colour set here once the fill is done.
    SPortTextStateSave saved(port);
    port.SetPenColor(button.GetBackColor());
    port.FillRectXY(origin.x, origin.y, origin.x + size.x, origin.y + size.y);
}

void CLCDDrawForChBtn::Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    // A caption replaces the whole box; nothing is filled then.
    if (DrawButtonCaption(port, button)) {
        return;
    }
    // The pen is read once so that the fill and the text share the same origin.
    const SPoint16 pen = port.PenPos();
    FillBox(port, button, pen, kKindBox);
    SPortTextStateSave saved(port);
    if (HasChannel(name)) {
        DrawTargetChKindAndNumber(port, name.GetTarget(), pen, kKindBox, port.Font());
    } else {
        DrawBoxText(port, "----", pen, kKindBox);
    }
}

void CLCDDrawForChBtn::DrawNameBox(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    const SPoint16 at = NamePos();
    FillBox(port, button, at, kNameBox);
    if (HasChannel(name)) {
        SPortTextStateSave saved(port);
        // The text rect spans the name box from NamePos; for the default position (65, -1) it runs
        // from left 65, top -1 to 65 plus the box width.
        DrawTargetChTextCentred(port, name.GetTarget(), {at.x, at.y, static_cast<std::int16_t>(at.x + kNameBox.x),
                                                          static_cast<std::int16_t>(at.y + kNameBox.y)},
                                port.Font());
    }
}

void CLCDDrawForChBtnGrpChName::Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    // The base draws first, caption or kind box, so a captioned button still gets the name box.
    CLCDDrawForChBtn::Draw(port, button, name);
    DrawNameBox(port, button, name);
}

void CLCDDrawForChBtnNumName::Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    const SPoint16 pen = port.PenPos();
    FillBox(port, button, pen, kIndexBox);
    {
        SPortTextStateSave saved(port);
        if (HasChannel(name)) {
            DrawTargetChIndex(port, name.GetTarget(), pen, port.Font());
        } else {
            DrawBoxText(port, "--", pen, kIndexBox);
        }
    }
    DrawNameBox(port, button, name);
}

void CLCDDrawForChBtnGrpChNameA::Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    // Unlike the base, this kind fills no box and draws no "----"; the kind and number are drawn
    // for any target.
    if (!DrawButtonCaption(port, button)) {
        SPortTextStateSave saved(port);
        DrawTargetChKindAndNumber(port, name.GetTarget(), port.PenPos(), kKindBox, port.Font());
    }
    const SPoint16 at = NamePos();
    // The name is drawn with no fill and no channel check.
    SPortTextStateSave saved(port);
    DrawTargetChTextCentred(port, name.GetTarget(), {at.x, at.y, static_cast<std::int16_t>(at.x + kNameBox.x),
                                                      static_cast<std::int16_t>(at.y + kNameBox.y)},
                            port.Font());
}

void CLCDDrawForChBtnTypGrpChName::Draw(CHMIGraphPort& port, CHMIPane& button, const CPrmListenerChName& name) const
{
    if (!DrawButtonCaption(port, button)) {
        const SPoint16 pen = port.PenPos();
        FillBox(port, button, pen, kKindBox);
        SPortTextStateSave saved(port);
        // The target's display name goes into the kind box in place of kind and number.
        DrawBoxText(port, name.GetTarget().GetDisplayName().c_str(), pen, kKindBox);
    }
    SPortTextStateSave saved(port);
    // The name is fitted at NamePos rather than centred in a filled box.
    DrawTargetChNameFitted(port, name.GetTarget(), NamePos(), port.Font());
}
