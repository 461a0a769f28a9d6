#pragma once

// A started console side for the tests of LCD screens: ticks, panel keys
// pressed through the bridge, parameter reads and the LCD's pixels (the
// panes of a kind below a pane: CollectPanes and PanesOf).

#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/console/screens/system/SystemScreenTestSupport.h"

#include <cstring>
#include <vector>

namespace test {

inline prm::Address ChPrm(int kind, int index, int param, int sub = 0)
{
    return CTargetCh(kind, index).PrmAddress(param, sub);
}

class EmuScreenFixture : public EmuSystemFixture {
protected:
    // Started; `pressTicks` ticks follow each key press.
    explicit EmuScreenFixture(int pressTicks = 3) : m_pressTicks(pressTicks)
    {
        system->Start();
        Ticks(5);
    }

    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(m_pressTicks);
    }
    // Written through the current store, then the listeners' ticks.
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(address, value));
        Ticks(3);
    }
    [[nodiscard]] bool LcdPixelIs(int x, int y, int index)
    {
        SColorARGB c;
        std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
        return c == LCDIndexColor(index);
    }

private:
    int m_pressTicks;
};

} // namespace test
