/*
 * Forwards panel fader touches and moves to the surface object and answers the panel's strip
 * questions through it. While no surface is bound, each call does nothing or gives an empty or
 * zero answer.
 */
#include "app/bridge/EmuBridgeState.h"

#include <cstdio>

// Fader moves and the panel's questions about strips.

using emu_bridge::Console;

void EmuFaderTouch(std::int32_t strip)
{
    if (Console().surface) Console().surface->PostFaderTouch(strip);
}

void EmuFaderMove(std::int32_t strip, std::int32_t position)
{
    if (Console().surface == nullptr) return;
    // The console's fader law has no step at 195.
    Console().surface->PostFaderMove(strip, position == 195 ? 194 : position);
}

bool EmuStripHasTarget(std::int32_t strip)
{
    return Console().surface != nullptr && Console().surface->GetAssignedStrip(strip).has_value();
}

void EmuGetStripLabel(std::int32_t strip, char* text, std::size_t size)
{
    if (text == nullptr || size == 0) return;
    // The text is emptied before any lookup, so a missing surface or strip still leaves an empty
    // label.
    text[0] = '\0';
    if (Console().surface == nullptr) return;
    const std::optional<SEmuStripTarget> target = Console().surface->GetAssignedStrip(strip);
    if (!target) return;
    switch (target->kind) {
    case 0: // CH
    case 1: // AUX
    case 3: // DCA
    case 5: // MTX
        // The index is zero-based, so index 0 shows as "1"; snprintf cuts the text to the buffer
        // size.
        std::snprintf(text, size, "%d", target->index + 1);
        break;
    case 6: // MAIN C
        std::snprintf(text, size, "C");
        break;
    // These kinds, and any unlisted kind, keep the empty label.
    default: // MAIN, MUTE
        break;
    }
}

void EmuRefreshPanelLeds()
{
    CEmuSurfaceServices* surface = Console().surface;
    if (surface == nullptr) return;
    surface->RefreshPanelSelLeds(-1);
    surface->RefreshPanelSoloLeds(-1);
    surface->RefreshPanelMuteLeds(-1);
}

void EmuGetStripGroupTitle(std::int32_t group, char* text, std::size_t size)
{
    if (text == nullptr || size == 0) return;
    text[0] = '\0';
    // The surface writes into the already emptied buffer, so it stays empty if the surface writes
    // nothing.
    if (Console().surface) Console().surface->GetStripGroupTitle(group, text, size);
}

std::int32_t EmuPanelStripCount() { return Console().surface ? Console().surface->GetPanelStripCount() : 0; }

void EmuSyncPanelFader(std::int32_t strip)
{
    if (Console().surface) Console().surface->SyncPanelFader(strip);
}
