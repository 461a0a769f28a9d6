#pragma once

// The console side of the application alone, over the headless window
// system: built by the fixture, started by the test when it needs the HMI task.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/hmi/CHMIPane.h"
#include "console/params/CPrmRW.h"
#include "console/surface/CUISelectedCh.h"
#include "platform/HeadlessWindowSystem.h"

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

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

// Every pane of class T in a tree, in tree order.
template <class T>
void CollectPanes(CHMIPane& pane, std::vector<T*>& found)
{
    if (auto* match = dynamic_cast<T*>(&pane); match != nullptr) {
        found.push_back(match);
    }
    pane.GetChildren().ForEach([&found](CHMIPane& child) { CollectPanes(child, found); });
}

// The console side started, with what a person does to it: ticks, panel
// keys through the bridge, a selected strip and parameter writes.
class EmuStartedFixture : public EmuSystemFixture {
protected:
    EmuStartedFixture()
    {
        system->Start();
        Ticks(5);
    }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    void Press(std::int32_t hostKey)
    {
        EmuKeyDown(hostKey);
        EmuKeyUp(hostKey);
        Ticks(3);
    }
    void Select(int kind, int index)
    {
        ASSERT_TRUE(system->GetSelectedCh().Set(kind, index));
        Ticks(3);
    }
    void Put(prm::Address address, std::int32_t value)
    {
        ASSERT_TRUE(GetCurrentPrmRW().SetClamped(address, value));
        Ticks(2);
    }
    [[nodiscard]] std::int32_t Get(prm::Address address) { return GetCurrentPrmRW().Get(address); }
};

} // namespace test
