/*
 * Chooses the current strip, SEL, SOLO, MUTE, fader and meter handlers of the panel, and sends
 * lamp states only for the current handler of each kind. Each choice walks the LCD windows from
 * the front and takes the first one that offers a handler, falling back to the panel layer; SEL
 * override slots come before any window. On a change the old handler is deactivated before the new
 * one is activated, and lamps or meters are redone. For faders, position sends are held back
 * during the swap and all faders are rebound afterwards. Handler destructors clear the current
 * cells that name them.
 */
#include "console/surface/CUIPanelChHandler.h"

#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindow.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CPanelMeterListeners.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"

namespace {

SPanelHandlers g_current;
DcaGrpAsgnOpener g_dcaOpener = nullptr;
CObjAnchor<CUIPanelFaderListener> g_faderListeners;
CObjAnchor<CUIJtxFaderSplitListener> g_splitListeners;

int StripCount() { return GetModelConfig().GetStripCount(); }

// A dying handler leaves no current cell naming it.
template <class T>
void Forget(T*& cell, const void* handler)
{
    // Only addresses are compared; nothing is called on the dying handler.
    if (static_cast<const void*>(cell) == handler) {
        cell = nullptr;
    }
}

// Walks the LCD windows from the front; the first offer of a kind wins.
template <class Offer>
auto FirstOffer(Offer offer) -> decltype(offer(static_cast<CLCDWindow*>(nullptr)))
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    // Windows that are not LCD windows are skipped; with no window group the result is null.
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr; w = w->GetNext()) {
        if (auto* lcd = dynamic_cast<CLCDWindow*>(w); lcd != nullptr) {
            if (auto* handler = offer(lcd); handler != nullptr) {
                return handler;
            }
        }
    }
    return nullptr;
}

// Deactivates the old handler and activates the new one; false when equal.
template <class T>
bool Exchange(T*& cell, T* next)
{
    // Choosing the same handler again does nothing: neither Deactivate nor Activate runs.
    if (cell == next) {
        return false;
    }
    if (cell != nullptr) {
        // The old handler is deactivated while still current, and the new one is activated only
        // after it is current, so its lamp calls pass the current-handler check in the lamp
        // setters.
        cell->Deactivate();
    }
    cell = next;
    if (next != nullptr) {
        next->Activate();
    }
    return true;
}

// The refresh rule shared by the three lamp kinds.
template <class T>
void RefreshStrips(T* handler, T* current, int strip)
{
    // Only the current handler redraws; strip -1 means all strips, and a strip at or past the
    // strip count does nothing.
    if (handler == nullptr || handler != current) {
        return;
    }
    if (strip < 0) {
        for (int s = 0; s < StripCount(); ++s) {
            handler->UpdateStrip(s);
        }
    } else if (strip < StripCount()) {
        handler->UpdateStrip(strip);
    }
}

// The panel layer is the fallback handler of every kind; when there is no layer, each choice can
// end up null.
CUIPanelChStripHandler* DefaultHandler() { return GetPanelLayer(); }

void TellFaderListeners()
{
    g_faderListeners.ForEach([](CUIPanelFaderListener& l) { l.OnPanelFaderChanged(); });
}

} // namespace

CUIPanelFaderHandler* GetCurrentPanelFaderHandler() noexcept { return g_current.fader; }

void ShowPanelFaderLayout()
{
    if (g_current.fader != nullptr) {
        // Layer LEDs and the strip frame kind come from the current fader handler; split listeners
        // are told even when there is none.
        g_current.fader->ShowLayerLeds();
        if (CUIPanelOutput* panel = GetPanelOutput()) {
            panel->SetPanelStripFrameKind(g_current.fader->GetLayerStripKind());
        }
    }
    g_splitListeners.ForEach([](CUIJtxFaderSplitListener& l) { l.OnFaderSplitChanged(); });
}

namespace {

void SelectStripHandler()
{
    // Strip handlers use ActivateStrip and DeactivateStrip instead of Exchange, and nothing is
    // refreshed on a change.
    CUIPanelChStripHandler* next = FirstOffer([](CLCDWindow* w) { return w->GetStripHandler(); });
    if (next == nullptr) {
        next = DefaultHandler();
    }
    if (next == g_current.strip) {
        return;
    }
    if (g_current.strip != nullptr) {
        g_current.strip->DeactivateStrip();
    }
    g_current.strip = next;
    if (next != nullptr) {
        next->ActivateStrip();
    }
}

void SelectSoloHandler()
{
    CUIPanelChSoloHandler* next = FirstOffer([](CLCDWindow* w) { return w->GetSoloHandler(); });
    if (next == nullptr && DefaultHandler() != nullptr) {
        next = &DefaultHandler()->AsSolo();
    }
    // A new SOLO handler redraws all strips at once.
    if (Exchange(g_current.solo, next) && next != nullptr) {
        next->Refresh(-1);
    }
}

void SelectMuteHandler()
{
    CUIPanelChMuteHandler* next = FirstOffer([](CLCDWindow* w) { return w->GetMuteHandler(); });
    if (next == nullptr && DefaultHandler() != nullptr) {
        next = &DefaultHandler()->AsMute();
    }
    if (Exchange(g_current.mute, next) && next != nullptr) {
        next->Refresh(-1);
    }
}

void SelectFaderHandler(bool faderFlag)
{
    CUIPanelFaderHandler* next = FirstOffer([](CLCDWindow* w) { return w->GetFaderHandler(); });
    CUIPanelLayer* layer = GetPanelLayer();
    if (next == nullptr && layer != nullptr) {
        next = &layer->AsFader();
    }
    if (next != g_current.fader) {
        // While the handlers swap, SyncPanelFader sends nothing, so no binding moves the panel
        // faders in between.
        PanelFaderSwitching() = true;
        (void)Exchange(g_current.fader, next);
        PanelFaderSwitching() = false;
        // A changed handler forces the rebind and the listener call even when the caller did not
        // ask for them.
        faderFlag = true;
    }
    if (faderFlag) {
        if (layer != nullptr) {
            // The rebind runs after the switching flag is cleared.
            layer->RebindAllFaders();
        }
        TellFaderListeners();
    }
    // The layout is shown on every call, changed or not.
    ShowPanelFaderLayout();
}

void SelectMeterHandler()
{
    CUIPanelChMeterHandler* next = FirstOffer([](CLCDWindow* w) { return w->GetMeterHandler(); });
    if (next == nullptr && DefaultHandler() != nullptr) {
        next = &DefaultHandler()->AsMeter();
    }
    if (Exchange(g_current.meter, next)) {
        // Only the meters of one layer's strips are rebound, and only when the meter handler
        // changed.
        for (int s = 0; s < GetModelConfig().GetStripsPerLayer(); ++s) {
            RebindPanelMeter(s);
        }
    }
}

} // namespace

SPanelHandlers& PanelHandlers() noexcept { return g_current; }
CObjAnchor<CUIPanelFaderListener>& PanelFaderListeners() noexcept { return g_faderListeners; }
CObjAnchor<CUIJtxFaderSplitListener>& FaderSplitListeners() noexcept { return g_splitListeners; }

// Listeners join their list when built and leave it when destroyed.
CUIPanelFaderListener::CUIPanelFaderListener() noexcept { g_faderListeners.Append(this); }
CUIPanelFaderListener::~CUIPanelFaderListener() { (void)g_faderListeners.Remove(this); }
CUIJtxFaderSplitListener::CUIJtxFaderSplitListener() noexcept { g_splitListeners.Append(this); }
CUIJtxFaderSplitListener::~CUIJtxFaderSplitListener() { (void)g_splitListeners.Remove(this); }

// ---- handler bases ------------------------------------------------------------------------

CUIPanelChSelHandler::~CUIPanelChSelHandler()
{
    Forget(g_current.sel, this);
    // A dying SEL handler is also removed from every override slot; the current choice is not
    // redone here.
    for (CUIPanelChSelHandler*& slot : g_current.selOverrides) {
        Forget(slot, this);
    }
}

// In the base handler every strip's lamp is off.
void CUIPanelChSelHandler::UpdateStrip(int strip) { SetPanelSelLed(this, strip, kLampOff); }

void CUIPanelChSelHandler::Refresh(int strip) { RefreshStrips<CUIPanelChSelHandler>(this, g_current.sel, strip); }

void CUIPanelChSelHandler::UpdateSelectedLed(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    CUIPanelChStrip* s = layer != nullptr ? layer->GetStrip(strip) : nullptr;
    // The lamp is lit only when the layer has the strip, the strip has a channel and that channel
    // is selected.
    SetPanelSelLed(this, strip, s != nullptr && s->HasChannel() && s->IsSelected() ? kLampOn : kLampOff);
}

CUIPanelChSoloHandler::~CUIPanelChSoloHandler() { Forget(g_current.solo, this); }
void CUIPanelChSoloHandler::UpdateStrip(int strip) { SetPanelSoloLed(this, strip, kLampOff); }
void CUIPanelChSoloHandler::Refresh(int strip) { RefreshStrips<CUIPanelChSoloHandler>(this, g_current.solo, strip); }

CUIPanelChMuteHandler::~CUIPanelChMuteHandler() { Forget(g_current.mute, this); }
void CUIPanelChMuteHandler::UpdateStrip(int strip) { SetPanelMuteLed(this, strip, kLampOff); }
void CUIPanelChMuteHandler::Refresh(int strip) { RefreshStrips<CUIPanelChMuteHandler>(this, g_current.mute, strip); }

CUIPanelFaderHandler::~CUIPanelFaderHandler() { Forget(g_current.fader, this); }

void CUIPanelFaderHandler::OnFaderTouched(int fader)
{
    // A touched fader selects its strip's own channel, when the fader has an assigned strip.
    if (CUIPanelChStrip* strip = GetStripForFader(fader)) {
        strip->SelectOwn(true);
    }
}

CUIPanelChFader* CUIPanelFaderHandler::GetMainFader()
{
    CUIPanelLayer* layer = GetPanelLayer();
    return layer != nullptr ? layer->GetMainFader() : nullptr;
}

void CUIPanelFaderHandler::ResetFader(int fader)
{
    // The main strip index resets the layer's main fader instead of the handler's own fader of
    // that index.
    CUIPanelChFader* target = fader == GetModelConfig().GetMainStripIndex() ? GetMainFader() : GetFader(fader);
    if (target != nullptr) {
        target->ResetToNominal();
    }
}

CUIPanelChStrip* CUIPanelFaderHandler::GetStripForFader(int fader)
{
    CUIPanelLayer* layer = GetPanelLayer();
    return layer != nullptr ? layer->GetAssignedStrip(fader) : nullptr;
}

void CUIPanelFaderHandler::ShowLayerLeds()
{
    const CModelConfig& config = GetModelConfig();
    for (std::size_t i = 0; i < config.GetLayerLedIds().size(); ++i) {
        // The base handler turns every layer key LED off.
        config.SetLayerKeyLed(static_cast<int>(i), kLampOff);
    }
}

int CUIPanelFaderHandler::GetLayerStripKind() { return GetModelConfig().GetLayerStripKind(-1); }

CUIPanelChMeterHandler::~CUIPanelChMeterHandler() { Forget(g_current.meter, this); }

CUIPanelChStripHandler::~CUIPanelChStripHandler() { Forget(g_current.strip, this); }

CUIPanelChStrip* CUIPanelChStripHandler::GetStrip(int strip)
{
    CUIPanelLayer* layer = GetPanelLayer();
    return layer != nullptr ? layer->GetStrip(strip) : nullptr;
}

CUIPanelChStrip* CUIPanelChStripHandler::GetAssignedStrip(int strip)
{
    CUIPanelChStrip* s = GetStrip(strip);
    // A strip without a channel counts as unassigned.
    return s != nullptr && s->HasChannel() ? s : nullptr;
}

// ---- lamps --------------------------------------------------------------------------------

void SetPanelSelLed(const CUIPanelChSelHandler* handler, int strip, int state)
{
    CUIPanelOutput* panel = GetPanelOutput();
    // Lamps from a handler that is not current are dropped, so only the current SEL handler sets
    // SEL lamps.
    if (panel != nullptr && handler != nullptr && handler == g_current.sel) {
        panel->SetPanelSelLamp(strip, state);
    }
}

void SetPanelSoloLed(const CUIPanelChSoloHandler* handler, int strip, int state)
{
    CUIPanelOutput* panel = GetPanelOutput();
    if (panel != nullptr && handler != nullptr && handler == g_current.solo) {
        panel->SetPanelSoloLamp(strip, state);
    }
}

void SetPanelMuteLed(const CUIPanelChMuteHandler* handler, int strip, int state)
{
    CUIPanelOutput* panel = GetPanelOutput();
    if (panel != nullptr && handler != nullptr && handler == g_current.mute) {
        panel->SetPanelMuteLamp(strip, state);
    }
}

void RefreshPanelSelLeds(int strip)
{
    // With no current SEL handler nothing is redrawn.
    if (g_current.sel != nullptr) {
        g_current.sel->Refresh(strip);
    }
}

void RefreshPanelSoloLeds(int strip)
{
    if (g_current.solo != nullptr) {
        g_current.solo->Refresh(strip);
    }
}

void RefreshPanelMuteLeds(int strip)
{
    if (g_current.mute != nullptr) {
        g_current.mute->Refresh(strip);
    }
}

// ---- choosing the current handlers ----------------------------------------------------------

void SelectPanelSelHandler()
{
    CUIPanelChSelHandler* next = nullptr;
    // The first filled override slot, in slot order, wins over window offers and the layer.
    for (CUIPanelChSelHandler* slot : g_current.selOverrides) {
        if (slot != nullptr) {
            next = slot;
            break;
        }
    }
    if (next == nullptr) {
        next = FirstOffer([](CLCDWindow* w) { return w->GetSelHandler(); });
    }
    if (next == nullptr && DefaultHandler() != nullptr) {
        next = &DefaultHandler()->AsSel();
    }
    // A new SEL handler redraws all strips at once.
    if (Exchange(g_current.sel, next) && next != nullptr) {
        next->Refresh(-1);
    }
}

void SelectPanelHandlers(bool faderFlag)
{
    // The strip handler is chosen first and the meter handler last, after the fader handler's
    // rebind.
    SelectStripHandler();
    SelectPanelSelHandler();
    SelectSoloHandler();
    SelectMuteHandler();
    SelectFaderHandler(faderFlag);
    SelectMeterHandler();
    if (CUIPanelOutput* panel = GetPanelOutput()) {
        // Strip panes are refreshed once, after all the choices.
        panel->RefreshPanelStripPanes();
    }
}

void SetDcaGrpAsgnOpener(DcaGrpAsgnOpener opener) noexcept { g_dcaOpener = opener; }

void OpenDcaGrpAsgn(int dca, int tab)
{
    // With no opener installed the request is dropped.
    if (g_dcaOpener != nullptr) {
        g_dcaOpener(dca, tab);
    }
}

void RebindPanelMeter(int strip)
{
    CLevelMeterListenerP* meter = GetPanelMeterListener(strip);
    // A strip without a meter listener, or a missing meter handler, leaves the meter index as it
    // was.
    if (meter != nullptr && g_current.meter != nullptr) {
        meter->SetMeterIndex(g_current.meter->GetMeterIndex(strip));
    }
}

void SetPanelSelOverride(int slot, CUIPanelChSelHandler* handler)
{
    // Slots outside 0 to kSelOverrideCount - 1 are ignored.
    if (slot < 0 || slot >= SPanelHandlers::kSelOverrideCount) {
        return;
    }
    CUIPanelChSelHandler*& cell = g_current.selOverrides[static_cast<std::size_t>(slot)];
    // Setting the same handler again does not re-select.
    if (cell != handler) {
        cell = handler;
        SelectPanelSelHandler();
    }
}

void ClearPanelSelOverride(const CUIPanelChSelHandler* handler)
{
    bool cleared = false;
    for (CUIPanelChSelHandler*& slot : g_current.selOverrides) {
        // A handler held in several slots is cleared from all of them; a null handler clears
        // nothing, because empty slots are skipped.
        if (slot != nullptr && slot == handler) {
            slot = nullptr;
            cleared = true;
        }
    }
    // The SEL choice is redone only when some slot was cleared.
    if (cleared) {
        SelectPanelSelHandler();
    }
}
