#include "console/surface/CUIEncoder.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICrsGroup.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMILEDManager.h"
#include "console/hmi/CHMIManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/hmi/CLCDWindow.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUISelectedCh.h"

namespace {

CUIPanelEncoderHandler* g_current = nullptr;
CUIEncoder* g_encoder = nullptr;

constexpr double kLedTickMs = 10.0;

// The encoder LEDs: encoders 0, 4 and 5 have one.
int LedOfEncoder(int encoder)
{
    switch (encoder) {
    case 0: return 52;
    case 4: return 65;
    case 5: return 66;
    default: return -1;
    }
}

bool IsLocked()
{
    const auto* manager = dynamic_cast<CUIManager*>(GetCurrentHMIManager());
    return manager != nullptr && manager->GetLockWindow() != nullptr;
}

void RefreshOneLed(int encoder)
{
    const int led = LedOfEncoder(encoder);
    CHMILEDManager* leds = GetCurrentLEDManager();
    if (led < 0 || leds == nullptr) {
        return;
    }
    int state = g_current != nullptr ? g_current->GetEncoderLedState(encoder) : -1;
    if (state == -1 && g_encoder != nullptr) {
        state = g_encoder->GetEncoderLedState(encoder);
    }
    if (state != -1) {
        leds->SetState(led, state);
    }
}

} // namespace

CUIPanelEncoderHandler* GetCurrentEncoderHandler() noexcept { return g_current; }
CUIEncoder* GetEncoder() noexcept { return g_encoder; }

CUIPanelEncoderHandler::~CUIPanelEncoderHandler()
{
    if (g_current == this) {
        g_current = nullptr;
    }
}

void CUIPanelEncoderHandler::Activate() { RefreshEncoderLed(-1); }

void RefreshEncoderLed(int encoder)
{
    if (encoder >= 0) {
        RefreshOneLed(encoder);
        return;
    }
    for (int e = 0; e < CUIEncoder::kEncoderCount; ++e) {
        RefreshOneLed(e);
    }
}

void SwitchEncoderHandler()
{
    CUIPanelEncoderHandler* next = nullptr;
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    for (CHMIWindow* w = group != nullptr ? group->GetFront() : nullptr; w != nullptr && next == nullptr;
         w = w->GetNext()) {
        if (auto* lcd = dynamic_cast<CLCDWindow*>(w)) {
            next = lcd->GetEncoderHandler();
        }
    }
    if (next == nullptr) {
        next = g_encoder;
    }
    if (next == g_current) {
        return;
    }
    if (g_current != nullptr) {
        g_current->Deactivate();
    }
    g_current = next;
    if (next != nullptr) {
        next->Activate();
    }
}

void OnPanelEncoder(int encoder, std::int32_t delta)
{
    if (g_current != nullptr && g_current->OnEncoder(encoder, delta)) {
        return;
    }
    if (g_encoder != nullptr && g_encoder != g_current) {
        (void)g_encoder->OnEncoder(encoder, delta);
    }
}

// ---- handlers ---------------------------------------------------------------------------------

bool CUIEncoderHandler::OnTurn(std::int32_t delta)
{
    if (IsLocked()) {
        return false;
    }
    CHMIControl* control = GetControl();
    if (control == nullptr) {
        return false;
    }
    control->StepValue(delta, 0);
    return true;
}

bool CUIEncoderHndlrAlpha::OnTurn(std::int32_t delta)
{
    if (IsLocked()) {
        return false;
    }
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    CHMIWindow* active = group != nullptr ? group->GetActiveWindow() : nullptr;
    CHMICrsGroup* cursors = active != nullptr ? active->GetCurrentCrsGroup() : nullptr;
    CHMICursor* focused = cursors != nullptr ? cursors->GetFocused() : nullptr;
    if (focused != nullptr && focused->StepValue(delta, 0)) {
        return true;
    }
    return group != nullptr && group->ValueDial(delta, 0);
}

// ---- CUIEncoder -------------------------------------------------------------------------------

CUIEncoder::CUIEncoder(CUISelectedCh& selected, CPeriodicalService* service)
    : CTargetChListener(&selected),
      CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true)
{
    SetInterval(kLedTickMs);
    Halt();
    for (auto& handler : m_handlers) {
        handler = std::make_unique<CUIEncoderHandler>();
    }
    m_handlers[kDataDial] = std::make_unique<CUIEncoderHndlrAlpha>();
    (void)BindAddress(kInputMode);
    g_encoder = this;
}

CUIEncoder::~CUIEncoder()
{
    if (g_encoder == this) {
        g_encoder = nullptr;
    }
}

bool CUIEncoder::OnEncoder(int encoder, std::int32_t delta)
{
    if (encoder < 0 || encoder >= kEncoderCount) {
        return false;
    }
    return GetHandler(encoder).OnTurn(delta);
}

int CUIEncoder::GetEncoderLedState(int encoder)
{
    if (encoder < 0 || encoder >= kEncoderCount) {
        return 0;
    }
    return GetHandler(encoder).GetControl() != nullptr ? 1 : 0;
}

void CUIEncoder::ScheduleLedRefresh()
{
    if (GetCountdown() < 1) {
        SetPeriodAndArm(kLedTickMs);
    }
}

void CUIEncoder::OnPeriodic(std::int32_t /*ticks*/)
{
    Halt();
    RefreshEncoderLed(-1);
}
