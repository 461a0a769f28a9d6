#pragma once

// The console's LED manager: 76 LEDs (ids 0-75) whose requests are flushed
// every 100 ms; every state shown goes to the desktop panel's LED of that
// id, when the panel has one. Built, it is the toolkit's current LED manager.

#include "console/hmi/CHMILEDManager.h"
#include "console/runtime/CHMIPeriodical.h"

class CUILEDManager : public CHMILEDManager, public CHMIPeriodical {
public:
    static constexpr int kLedCount = 76;
    static constexpr double kFlushIntervalMs = 100.0;

    CUILEDManager();
    ~CUILEDManager() override;

    // The panel LED of the id, when there is one, takes the state.
    void ShowLedState(int id, int state) override;
    void SetLedMode(int /*mode*/) override {}
    // The flush of the pending requests.
    void OnPeriodic(std::int32_t ticks) override;
    // The start at the HMI task's start: the flush runs from the next tick.
    void Start();
};
