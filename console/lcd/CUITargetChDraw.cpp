/*
 * Draws a strip's name, kind text or number on an LCD graph port, and the boxes that stand for a
 * channel-name listener. Most helpers build a box from an origin and a size, then pass it to
 * DrawCentred. That function sets the font and a transparent background, clips to the box and
 * centres the text a little above the middle, in the pen colour already set. The listener boxes
 * fall back to dashes, or to an erased box, when the strip is not shown.
 */
#include "console/lcd/CUITargetChDraw.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMITextFont.h"
#include "console/params/CPrmListenerName.h"
#include "console/params/CTargetCh.h"

#include <string>

namespace {

constexpr int kTextAboveMiddle = 5;
constexpr int kTransparent = 255;

SRect16 BoxAt(SPoint16 origin, int width, int height)
{
    // Right and bottom are the origin plus the size, matching the half-open rectangles used
    // elsewhere.
    return {origin.x, origin.y, static_cast<std::int16_t>(origin.x + width), static_cast<std::int16_t>(origin.y + height)};
}

std::string StripName(const CTargetCh& target)
{
    std::string name;
    (void)CTargetCh::ReadStripName(target.GetKind(), target.GetIndex(), name);
    return name;
}

// Text centred in the rect, cut to it, in the port's current pen.
void DrawCentred(CHMIGraphPort& port, const std::string& text, const SRect16& rect, const CHMITextFont& font)
{
    port.SetFont(font);
    // Colour 255 is the value this file uses for a transparent back colour.
    port.SetBackColor(kTransparent);
    // The clip is in device coordinates.
    const SPoint16 o = port.Origin();
    SPortClipSave clip;
    clip.ClipToRect(port, {static_cast<std::int16_t>(rect.left + o.x), static_cast<std::int16_t>(rect.top + o.y),
                           static_cast<std::int16_t>(rect.right + o.x), static_cast<std::int16_t>(rect.bottom + o.y)});
    // Example: a box from (0, 0) to (61, 18) puts the pen at (30, 4), the middle row 9 less 5.
    port.MoveTo((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 - kTextAboveMiddle);
    port.DrawStringCentered(text.c_str());
}

} // namespace

void DrawTargetChName(CHMIGraphPort& port, const CTargetCh& target, const SRect16& rect, SPoint16 pen,
                      const CHMITextFont& font)
{
    // Unlike the centred helpers, this one fills the rectangle, sets its own text colour and draws
    // at the caller's pen without clipping.
    port.SetPenColor(target.GetStripColor());
    port.FillRect(rect);
    port.SetPenColor(ui::kNameTextColor);
    port.SetBackColor(kTransparent);
    port.SetFont(font);
    port.MoveTo(pen.x, pen.y);
    port.DrawString(StripName(target).c_str());
}

void DrawTargetChTextCentred(CHMIGraphPort& port, const CTargetCh& target, const SRect16& rect,
                             const CHMITextFont& font)
{
    DrawCentred(port, StripName(target), rect, font);
}

void DrawTargetChNameFitted(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, const CHMITextFont& font)
{
    DrawCentred(port, StripName(target), BoxAt(origin, ui::kNameBoxWidth, ui::kNameBoxHeight), font);
}

void DrawTargetChKindAndNumber(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, SPoint16 size,
                               const CHMITextFont& font)
{
    DrawCentred(port, target.GetName(), BoxAt(origin, size.x, size.y), font);
}

void DrawTargetChIndex(CHMIGraphPort& port, const CTargetCh& target, SPoint16 origin, const CHMITextFont& font)
{
    // Shown one-based, so index 0 reads 1. An invalid target gives empty text, and the box is not
    // cleared.
    const std::string number = target.IsValid() ? std::to_string(target.GetIndex() + 1) : std::string{};
    DrawCentred(port, number, BoxAt(origin, ui::kIndexBoxWidth, ui::kIndexBoxHeight), font);
}

void DrawChNumberBox(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, const CHMITextFont& font)
{
    // A shown listener with an invalid target goes to DrawTargetChIndex and so draws empty text,
    // not dashes.
    if (name.IsShown()) {
        DrawTargetChIndex(port, name.GetTarget(), origin, font);
    } else {
        DrawCentred(port, "--", BoxAt(origin, ui::kIndexBoxWidth, ui::kIndexBoxHeight), font);
    }
}

void DrawChNameBox(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, const CHMITextFont& font,
                   SPoint16 size)
{
    // The kind box needs both a shown listener and a valid target before it draws the name.
    if (name.IsShown() && name.GetTarget().IsValid()) {
        DrawTargetChKindAndNumber(port, name.GetTarget(), origin, size, font);
    } else {
        DrawCentred(port, "----", BoxAt(origin, size.x, size.y), font);
    }
}

void DrawTargetChLabel(CHMIGraphPort& port, const CPrmListenerChName& name, SPoint16 origin, int color,
                       const CHMITextFont& font)
{
    const SRect16 box = BoxAt(origin, ui::kNameBoxWidth, ui::kNameBoxHeight);
    // Hidden or invalid listeners get an erased box with no fill or text.
    if (!name.IsShown() || !name.GetTarget().IsValid()) {
        port.EraseRect(box);
        return;
    }
    // The caller's colour fills the box, and the text colour is set afterwards because DrawCentred
    // draws in the current pen.
    port.SetPenColor(color);
    port.FillRect(box);
    port.SetPenColor(ui::kNameTextColor);
    DrawCentred(port, name.GetText(), box, font);
}
