#pragma once

// The console side of the application alone, over the headless window
// system: built by the fixture, started by the test when it needs the HMI task.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIPane.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

class EmuSystemFixture : public ::testing::Test {
protected:
    EmuSystemFixture() { platform::InstallWindowSystem(&windows); }
    ~EmuSystemFixture() override
    {
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    // Ticks of the HMI task.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // A panel key pressed and released through the bridge, then three ticks.
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    // The selected channel moved, then three ticks.
    void Select(int kind, int index)
    {
        ASSERT_TRUE(system->GetSelectedCh().Set(kind, index));
        Ticks(3);
    }
    // A value of the current store, then two ticks.
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(address, value));
        Ticks(2);
    }
    [[nodiscard]] static std::int32_t Get(prm::Address address) { return GetCurrentPrmRW().Get(address); }

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

// The console side started (the HMI task running, its first screen shown).
class EmuStartedFixture : public EmuSystemFixture {
protected:
    EmuStartedFixture()
    {
        system->Start();
        Ticks(5);
    }
};

} // namespace test
