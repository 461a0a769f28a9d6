#pragma once

// The windows on the LCD of the running application, for the window tests:
// a panel key pressed through the bridge and the frontmost window that is
// of a kind or passes a test.

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDScreen.h"

#include <cstdint>

namespace test {

inline void PressHostKey(std::int32_t host)
{
    EmuKeyDown(host);
    EmuKeyUp(host);
}

template <class Test>
CHMIWindow* FindLcdWindow(Test test)
{
    for (CHMIWindow* w = GetCurrentLCDScreen() != nullptr ? GetCurrentLCDScreen()->GetGroup()->GetFront() : nullptr;
         w != nullptr; w = w->GetNext()) {
        if (test(*w)) return w;
    }
    return nullptr;
}

template <class W>
W* LcdWindowOf()
{
    return dynamic_cast<W*>(FindLcdWindow([](CHMIWindow& w) { return dynamic_cast<W*>(&w) != nullptr; }));
}

} // namespace test
