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
    WindowFixture() : m_loop(m_clock), m_scope(m_loop), m_services(m_clock), m_keys(m_services.PeriodicalService())
    {
        m_services.StartMainThread();
        platform::InstallWindowSystem(&m_windows);
        // The first tick only takes the time.
        m_services.PeriodicalService().OnTimer(nullptr);
    }
    ~WindowFixture() override { platform::InstallWindowSystem(nullptr); }

    // Moves the clock on in 10 ms ticks, as the main frame's timer does.
    void AdvanceMs(uint32_t ms)
    {
        for (uint32_t done = 0; done < ms; done += 10) {
            m_clock.Advance(10);
            m_services.PeriodicalService().OnTimer(nullptr);
        }
    }

    platform::FakeClock m_clock{1000};
    platform::ManualRunLoop m_loop;
    platform::ScopedRunLoop m_scope;
    LFrameworkServices m_services;
    platform::HeadlessWindowSystem m_windows;
    LKeyManager m_keys;
};

} // namespace test
