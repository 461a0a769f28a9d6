#pragma once

// The console side of the application alone, over the headless window
// system: built by the fixture, started by the test when it needs the HMI task.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "platform/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

class EmuSystemFixture : public ::testing::Test {
protected:
    EmuSystemFixture() { platform::InstallWindowSystem(&windows); }
    ~EmuSystemFixture() override
    {
        system.reset();
        platform::InstallWindowSystem(nullptr);
    }

    // Ticks of the console's 10 ms tick.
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

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

} // namespace test
