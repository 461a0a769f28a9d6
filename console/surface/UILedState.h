#pragma once

// Direct LED states of the surface's switches, through the current LED
// manager (nothing while there is none).

#include "console/hmi/CHMILEDManager.h"

namespace ui_led {

inline void Show(int led, int state)
{
    if (CHMILEDManager* leds = GetCurrentLEDManager(); leds != nullptr) {
        leds->SetState(led, state);
    }
}

inline void ShowOn(int led, bool on) { Show(led, on ? CHMILEDManager::kOn : CHMILEDManager::kOff); }

} // namespace ui_led
