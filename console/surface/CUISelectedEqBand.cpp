/*
 * Four handlers live for the whole run, and each keeps its own band. The service picks the current
 * handler from the front-most LCD window of the current group that offers one, else from the
 * selected channel's kind. When the handler or its band changes, the service redraws the band LEDs
 * and asks every listener to recompute its state. A listener calls OnSelBandChanged only when its
 * state actually differs. The service installs itself as the band-key route while it lives.
 */
#include "console/surface/CUISelectedEqBand.h"

#include "console/lcd/CLCDWindow.h"
#include "console/surface/CUIManager.h"
#include "console/surface/UILedState.h"

namespace {

// constinit makes the handlers exist before any constructor runs, so a band survives switches
// between handlers.
constinit CUIEqBandHandler g_noEq;
constinit CUIEqBandHandler4Band g_fourBand;
constinit CUIEqBandHandlerNBand g_eightBand{8};
constinit CUIEqBandHandlerNBand g_twoBand{2};
constinit CObjAnchor<CUISelEqBandListener> g_listeners;

void ShowBandLedsFor(std::int32_t band)
{
    // Only the LED of the given band lights, so band 2 lights LED 69 and -1 lights none.
    for (int i = 0; i < CUIEqBandHandler::kBandLeds; ++i) {
        ui_led::ShowOn(CUIEqBandHandler::kFirstBandLed + i, i == band);
    }
}

} // namespace

// ---- handlers ----------------------------------------------------------------------------

void CUIEqBandHandler::ShowBandLeds() { ShowBandLedsFor(-1); }

bool CUIEqBandHandler::StoreBand(std::int32_t band, std::int32_t count) noexcept
{
    // An unchanged band is refused so no needless notification follows. Steps do not wrap: an
    // 8-band handler at 7 refuses 8.
    if (band < 0 || band >= count || band == m_band) {
        return false;
    }
    m_band = band;
    return true;
}

void CUIEqBandHandler4Band::ShowBandLeds() { ShowBandLedsFor(GetBand()); }

bool CUIEqBandHandlerNBand::ApplyBandKey(std::int32_t code)
{
    switch (code) {
    case kCodeDown:
        // At band 0 the step down asks for -1, which StoreBand refuses.
        return SetBand(GetBand() - 1);
    case kCodeUp:
        return SetBand(GetBand() + 1);
    default:
        return false;
    }
}

CUIEqBandHandler& NoEqBandHandler() noexcept { return g_noEq; }
CUIEqBandHandler4Band& EqBandHandler4() noexcept { return g_fourBand; }
CUIEqBandHandlerNBand& EqBandHandler8() noexcept { return g_eightBand; }
CUIEqBandHandlerNBand& EqBandHandler2() noexcept { return g_twoBand; }

// ---- listeners ---------------------------------------------------------------------------

CObjAnchor<CUISelEqBandListener>& SelEqBandListeners() noexcept { return g_listeners; }

// List membership lasts exactly as long as the listener.
CUISelEqBandListener::CUISelEqBandListener() noexcept { g_listeners.Append(this); }

CUISelEqBandListener::~CUISelEqBandListener() { (void)g_listeners.Remove(this); }

void CUISelEqBandListener::OnSelBandUpdate()
{
    // The state before the update is kept so that only a real change is reported.
    const std::int32_t before = m_state;
    UpdateSelBandState();
    if (m_state != before) {
        OnSelBandChanged();
    }
}

void CUISelEqBandListener::UpdateSelBandState()
{
    CUIEqBandHandler& current = CurrentEqBandHandler();
    // A pane without a handler, or whose handler is not the current one, is not current.
    if (m_handler == nullptr || m_handler != &current) {
        m_state = kNotCurrent;
        return;
    }
    m_state = m_band == current.GetBand() ? kThisBand : kOtherBand;
}

// ---- the service -------------------------------------------------------------------------

CUISelectedEqBand::CUISelectedEqBand(CTargetChServer* selected) : CTargetChListener(selected), m_handler(&g_noEq)
{
    // The destructor clears the route only while it still points here.
    UIKeyRoutes().eqBands = this;
}

CUISelectedEqBand::~CUISelectedEqBand()
{
    if (UIKeyRoutes().eqBands == this) {
        UIKeyRoutes().eqBands = nullptr;
    }
}

void CUISelectedEqBand::ChooseHandler()
{
    CUIEqBandHandler* chosen = HandlerOfWindows();
    if (chosen == nullptr) {
        chosen = &HandlerOfKind();
    }
    // An unchanged handler causes no LED redraw and no notification, even when the target changes.
    if (chosen == m_handler) {
        return;
    }
    m_handler = chosen;
    m_handler->ShowBandLeds();
    NotifyListeners();
}

bool CUISelectedEqBand::SelectBand(std::int32_t code)
{
    if (m_handler->ApplyBandKey(code)) {
        m_handler->ShowBandLeds();
        NotifyListeners();
    }
    // Returns true even when the band did not move, so the key is still consumed.
    return true;
}

void CUISelectedEqBand::NotifyListeners()
{
    g_listeners.ForEach([](CUISelEqBandListener& listener) { listener.OnSelBandUpdate(); });
}

CUIEqBandHandler* CUISelectedEqBand::HandlerOfWindows() const
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (group == nullptr) {
        return nullptr;
    }
    // Walks from the front window, so the front-most window that offers a handler wins.
    for (CHMIWindow* window = group->GetFront(); window != nullptr; window = window->GetNext()) {
        if (auto* lcd = dynamic_cast<CLCDWindow*>(window); lcd != nullptr) {
            if (CUIEqBandHandler* handler = lcd->GetEqBandHandler(); handler != nullptr) {
                return handler;
            }
        }
    }
    return nullptr;
}

CUIEqBandHandler& CUISelectedEqBand::HandlerOfKind() const
{
    const CTargetChServer* server = GetServer();
    // DCA, a missing server and any other kind get the no-EQ handler.
    switch (server != nullptr ? server->GetKind() : CTargetCh::kNone) {
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        return g_eightBand;
    case CTargetCh::kCh:
        return g_fourBand;
    default:
        return g_noEq;
    }
}

CUISelectedEqBand* GetSelectedEqBand() noexcept { return common::CurrentInstance<CUISelectedEqBand>::Get(); }

CUIEqBandHandler& CurrentEqBandHandler() noexcept
{
    CUISelectedEqBand* service = GetSelectedEqBand();
    // Without a service, callers still get a valid handler.
    return service != nullptr ? service->GetHandler() : g_noEq;
}
