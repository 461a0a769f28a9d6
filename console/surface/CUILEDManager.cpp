/*
 * Holds the panel output that LED states go to, and runs the LED manager as a periodic job: built
 * or started, it is armed at the flush interval, and each tick flushes the pending requests.
 */
#include "console/surface/CUILEDManager.h"

#include "console/surface/CUIPanelOutput.h"

namespace {

constinit CUIPanelOutput* g_panel = nullptr;

} // namespace

CUIPanelOutput* GetPanelOutput() noexcept { return g_panel; }

void SetPanelOutput(CUIPanelOutput* panel) noexcept { g_panel = panel; }

CUILEDManager::CUILEDManager() : CHMILEDManager(kLedCount), CHMIPeriodical(true)
{
    SetPeriodAndArm(kFlushIntervalMs);
    SetCurrentLEDManager(this);
}

CUILEDManager::~CUILEDManager() = default;

void CUILEDManager::Start() { SetPeriodAndArm(kFlushIntervalMs); }

void CUILEDManager::ShowLedState(int id, int state)
{
    CUIPanelOutput* panel = GetPanelOutput();
    if (panel == nullptr) {
        return;
    }
    // An id the panel has no LED for maps to -1 and is dropped.
    const int number = panel->PanelLedNumber(id);
    if (number != -1) {
        panel->SetPanelLedByNumber(number, state);
    }
}

void CUILEDManager::OnPeriodic(std::int32_t /*ticks*/) { Flush(); }
