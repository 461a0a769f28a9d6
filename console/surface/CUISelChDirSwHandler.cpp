/*
 * Implements the panel's direct switch keys. Each handler answers only its own key code, writes
 * its parameter, and relights its LED from the cached value in OnValueChanged, so the LED follows
 * the parameter whoever changes it. The input-board kinds rebind whenever the selected channel's
 * input port changes. The grab key uses a one-shot periodic timer to tell a tap from a hold.
 * SUISelChDirSwitches builds the six handlers together.
 */
#include "console/surface/CUISelChDirSwHandler.h"

#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/CSceneRW.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/UILedState.h"

// === CUISelChDirSwHandler ========================================================

CUISelChDirSwHandler::CUISelChDirSwHandler(std::int32_t key, int led, const char* label)
    : CUIGlobalKeyHandler(-1), m_key(key), m_led(led)
{
    SetCaption(label);
}

CUISelChDirSwHandler::CUISelChDirSwHandler(
    CUISelectedCh& selected, std::int32_t key, int led, int parameter, const char* label)
    : CUISelChDirSwHandler(key, led, label)
{
    // The parameter number becomes a base and cell of the selected channel's section; ShowLed then
    // lights the LED from the bound value at once instead of waiting for the first change.
    const SPrmOfstAddr ref = selected.GetSectionPrmRef(parameter);
    (void)Bind(ref.base, ref.cell);
    ShowLed();
}

bool CUISelChDirSwHandler::OnKeyDown(std::int32_t code)
{
    if (code != m_key) return false;
    // When the lock refuses, CheckAndReport reports it and nothing toggles, yet the key is still
    // taken.
    if (!m_lock.CheckAndReport()) (void)ToggleSwitch(GetAddress());
    return true;
}

void CUISelChDirSwHandler::OnValueChanged() { ShowLed(); }

// An unbound handler, such as an input-board switch on a port of another kind, always shows its
// LED off whatever the cache holds.
void CUISelChDirSwHandler::ShowLed() { ui_led::ShowOn(m_led, GetOfstAddr().IsValid() && GetCache() != 0); }

// === input-board switches ===========================================================

CUISelChDirSwHandlerIB::CUISelChDirSwHandlerIB(
    CUISelectedCh& selected, std::int32_t key, int led, const char* label, int parameterKind1, int parameterKind3)
    : CUISelChDirSwHandler(key, led, label), CTargetChListener(&selected), m_selected(selected),
      m_parameterKind1(parameterKind1), m_parameterKind3(parameterKind3)
{
    Rebind();
}

void CUISelChDirSwHandlerIB::Rebind()
{
    const std::int32_t kind = m_selected.GetInputBoardType();
    // For the phantom switch, port kind 1 gives parameter 3 and kind 3 gives 13; any other kind
    // gives -1, which unbinds.
    const int parameter = kind == 1 ? m_parameterKind1 : (kind == 3 ? m_parameterKind3 : -1);
    if (parameter < 0) {
        Unbind();
    } else {
        (void)Bind(static_cast<prm::Address>(parameter), &m_selected.GetCell(CTargetChServer::ECell::kInputPort));
    }
    ShowLed();
}

CUISelChDirSwHandlerPhantom::CUISelChDirSwHandlerPhantom(CUISelectedCh& selected)
    : CUISelChDirSwHandlerIB(selected, 1283, 21, "+48V", 3, 13)
{}

CUISelChDirSwHandlerPad::CUISelChDirSwHandlerPad(CUISelectedCh& selected)
    : CUISelChDirSwHandlerIB(selected, 1284, 22, "PAD", 2, 12)
{}

// === CUIGrabKeyHandler ===============================================================

CUIGrabKeyHandler::CUIGrabKeyHandler(std::int32_t key, int led, prm::Address address, CPeriodicalService* service)
    : CUIGlobalKeyHandler(-1), CPrmListener(address, nullptr, nullptr),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true), m_key(key), m_led(led)
{
    // The interval is set but the timer stays halted until a press arms it.
    SetInterval(kHoldMs);
    Halt();
    ui_led::ShowOn(m_led, GetCache() != 0);
}

bool CUIGrabKeyHandler::OnKeyDown(std::int32_t code)
{
    if (code != m_key) return false;
    // A press while off latches on and starts the hold timer; a press while on with no press in
    // progress switches off.
    if (Read() == 0) {
        (void)Write(1);
        m_press = EPress::kPending;
        SetPeriodAndArm(kHoldMs);
    } else if (m_press == EPress::kNone) {
        (void)Write(0);
    }
    return true;
}

bool CUIGrabKeyHandler::OnKeyUp(std::int32_t code)
{
    if (code != m_key) return false;
    // Only a release after the timer fired switches off: a 100 ms tap stays latched, while a 300
    // ms hold turns kPending into kHeld at 200 ms and the release writes 0.
    if (m_press == EPress::kHeld) (void)Write(0);
    m_press = EPress::kNone;
    Halt();
    return true;
}

void CUIGrabKeyHandler::OnPeriodic(std::int32_t /*ticks*/)
{
    // The timer halts itself on its first tick, so it promotes a pending press at most once per
    // press.
    Halt();
    if (m_press == EPress::kPending) m_press = EPress::kHeld;
}

void CUIGrabKeyHandler::OnValueChanged() { ui_led::ShowOn(m_led, GetCache() != 0); }

// === CUISoloClearSwHandler =============================================================

CUISoloClearSwHandler::CUISoloClearSwHandler(std::int32_t key, int led, prm::Address address)
    : CUIGlobalKeyHandler(key), CPrmListener(address, nullptr, nullptr), m_led(led)
{
    // Lights the LED from the initial value straight away.
    CUISoloClearSwHandler::OnValueChanged();
}

bool CUISoloClearSwHandler::OnOwnKey()
{
    // Clearing needs the current store to be a scene store with a solo manager; otherwise nothing
    // is cleared, but the key is still taken.
    if (auto* store = dynamic_cast<CSceneRW*>(&GetCurrentPrmRW()); store != nullptr) {
        if (CPrmSoloManager* solo = store->GetSoloManager(); solo != nullptr) solo->ClearCurrentLayer();
    }
    return true;
}

void CUISoloClearSwHandler::OnValueChanged()
{
    ui_led::Show(m_led, GetCache() != 0 ? CHMILEDManager::kBlink : CHMILEDManager::kOff);
}

// === the set ===========================================================================

SUISelChDirSwitches::SUISelChDirSwitches(CUISelectedCh& selected, CPeriodicalService* service)
    : eq(selected, 1281, 18, 54, "EQ"), hpf(selected, 1280, 19, 11, "HPF"), talkback(1282, 20, 0x05000004, service),
      soloClear(1925, 73, 0x09000003), phantom(selected), pad(selected)
{}
