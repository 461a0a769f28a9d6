#pragma once

#include "framework/LFramework.h"
#include "framework/LKeyManager.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/ManualRunLoop.h"

#include <gtest/gtest.h>

namespace test {

// The framework's services over a fake clock and a manual run loop, with the
// headless window system and a key manager installed.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() : mLoop(mClock), mScope(mLoop), mServices(mClock), mKeys(mServices.PeriodicalService())
    {
        mServices.StartMainThread();
        platform::InstallWindowSystem(&mWindows);
        // The first tick only takes the time.
        mServices.PeriodicalService().OnTimer(nullptr);
    }
    ~WindowFixture() override { platform::InstallWindowSystem(nullptr); }

    // Moves the clock on in 10 ms ticks, as the main frame's timer does.
    void AdvanceMs(uint32_t ms)
    {
        for (uint32_t done = 0; done < ms; done += 10) {
            mClock.Advance(10);
            mServices.PeriodicalService().OnTimer(nullptr);
        }
    }

    platform::FakeClock mClock{1000};
    platform::ManualRunLoop mLoop;
    platform::ScopedRunLoop mScope;
    LFrameworkServices mServices;
    platform::HeadlessWindowSystem mWindows;
    LKeyManager mKeys;
};

} // namespace test
