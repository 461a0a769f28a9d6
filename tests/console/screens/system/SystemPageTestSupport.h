#pragma once

// The world of the tests of the pages the SYSTEM screen opens: the LCD
// toolkit and the parameter stores, a recording UI manager, a key manager
// whose host Shift key the test holds, and the page opened as SYSTEM's soft
// key opens it.

#include "console/hmi/CHMIWindow.h"
#include "console/screens/system/SystemScreen.h"
#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

namespace test {

// The key manager with the host's Shift key held or not.
class CShiftKeys : public CTestKeyManager {
public:
    bool IsHostShiftDown() override { return shift; }
    bool shift = false;
};

class CSystemPageFixture : public CLCDTest, public CSurfaceFixture {
protected:
    CSystemPageFixture()
    {
        SetCurrentHMIManager(&manager);
        SetCurrentKeyManager(&shiftKeys);
    }
    ~CSystemPageFixture() override
    {
        (void)toolkit->lcdGroup.CloseLayerRange(-1, -1);
        SetCurrentKeyManager(&keys);
        SetCurrentHMIManager(&toolkit->manager);
    }

    // The page as SYSTEM opens it, after two ticks.
    CHMIWindow* OpenPage(ESystemPage page) { return OpenLayout(GetSystemPageLayout(page)); }
    CHMIWindow* OpenLayout(const CHMILayout* layout)
    {
        EXPECT_NE(layout, nullptr);
        CHMIWindow* window = layout != nullptr ? OpenWindow(layout, nullptr) : nullptr;
        Ticks(2);
        return window;
    }
    CHMIWindow* Front() { return Group().GetFront(); }

    CRecManager manager;
    CShiftKeys shiftKeys;
};

} // namespace test
