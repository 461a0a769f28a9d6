/*
 * Carries the bridge's surface requests into the console panel. Fader touches, fader moves and
 * encoder turns are queued as calls on the HMI task. Strip lookups, LED refreshes and group titles
 * read the panel layer and the installed strip and fader handlers directly. PanelCreated records
 * that the panel exists and brings the frame kind, the fader bindings and the LEDs in line with
 * the current layer.
 */
#include "app/emu/CEmuSurface.h"

#include "console/lcd/CHMITask.h"
#include "console/runtime/TaskMsgBase.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIEncoder.h"
#include "console/surface/CUIPanelChFader.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIPanelOutput.h"

#include <cstdio>
#include <string>

namespace {

// Prefers the installed strip handler and falls back to the panel layer, which may itself be null.
CUIPanelChStripHandler* StripHandler()
{
    CUIPanelChStripHandler* current = PanelHandlers().strip;
    return current != nullptr ? current : GetPanelLayer();
}

} // namespace

// The strips follow the layer's strip layout, and every fader its binding.
void CEmuSurface::PanelCreated()
{
    m_panelCreated = true;
    CUIPanelLayer* layer = GetPanelLayer();
    // The created flag is already set, so without a layer IsPanelCreated reports true even though
    // nothing has been rebound.
    if (layer == nullptr) {
        return;
    }
    if (CUIPanelOutput* panel = GetPanelOutput()) {
        CUIPanelFaderHandler* fader = PanelHandlers().fader;
        // An installed fader handler decides the strip frame kind; when none is installed, the
        // layer's own kind is used.
        panel->SetPanelStripFrameKind(fader != nullptr ? fader->GetLayerStripKind() : layer->GetLayerStripKind());
    }
    // Rebinding happens before the LED refreshes, and -1 asks each refresh to cover all strips.
    layer->RebindAllFaders();
    ::RefreshPanelSelLeds(-1);
    ::RefreshPanelSoloLeds(-1);
    ::RefreshPanelMuteLeds(-1);
}

void CEmuSurface::PostFaderTouch(std::int32_t strip)
{
    (void)RunCallForTask(GetHMITask(), [strip] { OnPanelFaderReset(strip); });
}

void CEmuSurface::PostFaderMove(std::int32_t strip, std::int32_t position)
{
    (void)RunCallForTask(GetHMITask(), [strip, position] { OnPanelFaderMove(strip, position); });
}

bool CEmuSurface::HasPanelEncoder() const { return GetEncoder() != nullptr; }

void CEmuSurface::PostEncoderTurn(std::int32_t encoder, std::int32_t steps)
{
    (void)RunCallForTask(GetHMITask(), [encoder, steps] { OnPanelEncoder(encoder, steps); });
}

std::optional<SEmuStripTarget> CEmuSurface::GetAssignedStrip(std::int32_t strip) const
{
    CUIPanelChStripHandler* handler = StripHandler();
    const CUIPanelChStrip* assigned = handler != nullptr ? handler->GetAssignedStrip(strip) : nullptr;
    if (assigned == nullptr) {
        return std::nullopt;
    }
    return SEmuStripTarget{assigned->GetKind(), assigned->GetIndex()};
}

void CEmuSurface::RefreshPanelSelLeds(std::int32_t strip) { ::RefreshPanelSelLeds(strip); }
void CEmuSurface::RefreshPanelSoloLeds(std::int32_t strip) { ::RefreshPanelSoloLeds(strip); }
void CEmuSurface::RefreshPanelMuteLeds(std::int32_t strip) { ::RefreshPanelMuteLeds(strip); }

void CEmuSurface::GetStripGroupTitle(std::int32_t group, char* text, std::size_t size) const
{
    // A null or zero-sized buffer is left untouched. Otherwise the buffer is emptied first, so the
    // caller gets an empty string when there is no fader handler. snprintf cuts a longer title to
    // size-1 characters.
    if (text == nullptr || size == 0) {
        return;
    }
    text[0] = '\0';
    CUIPanelFaderHandler* fader = PanelHandlers().fader;
    if (fader == nullptr) {
        return;
    }
    std::string title;
    fader->GetLayerName(group, title);
    std::snprintf(text, size, "%s", title.c_str());
}

std::int32_t CEmuSurface::GetPanelStripCount() const
{
    // Without a panel layer this reports zero strips, whatever the model config says.
    return GetPanelLayer() != nullptr ? GetModelConfig().GetStripCount() : 0;
}

void CEmuSurface::SyncPanelFader(std::int32_t strip) { ::SyncPanelFader(strip, nullptr); }
