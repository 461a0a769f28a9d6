#pragma once

// The console side of the application alone, over the headless window
// system: built by the fixture, started by the test when it needs the HMI task.

#include "app/CEmuConsoleSystem.h"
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

    platform::HeadlessWindowSystem windows;
    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

} // namespace test
