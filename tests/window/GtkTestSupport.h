#pragma once

#include "framework/LDrawServices.h"
#include "framework/LFramework.h"
#include "framework/LKeyManager.h"
#include "platform/GtkWindowSystem.h"

#include <chrono>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace test {

// Opens the display once for the test binary. The toolkit is told to use core
// input events, because events that the tests make the display server send
// arrive as core events.
inline bool OpenDisplay()
{
    static const bool opened = [] {
        setenv("GDK_CORE_DEVICE_EVENTS", "1", 0);
        return platform::GtkWindowSystem::Initialise();
    }();
    return opened;
}

// Processes events until the condition holds or a deadline of seconds has
// passed; answers the condition. A loaded machine only takes longer.
template <class Condition>
bool ProcessEventsUntil(Condition done, std::chrono::milliseconds deadline = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        platform::GtkWindowSystem::ProcessEvents(20);
    }
    return true;
}

// True where a missing display must fail the window tests instead of
// skipping them: on the build servers (CI set), where xvfb-run provides one.
inline bool DisplayRequired()
{
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

} // namespace test

// In a fixture's SetUp: without a display the test is skipped, or fails
// where the display is required.
#define KQ_REQUIRE_DISPLAY(opened)                                                                \
    do {                                                                                          \
        if (!(opened)) {                                                                          \
            if (test::DisplayRequired()) GTEST_FAIL() << "no display opens, and CI is set";       \
            GTEST_SKIP() << "no display";                                                         \
        }                                                                                         \
    } while (false)

namespace test {

// The toolkit's window system with the framework's services on the main
// thread: the set-up every GTK glue test starts from.
class GtkFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_display = OpenDisplay(); }

    void SetUp() override
    {
        KQ_REQUIRE_DISPLAY(s_display);
        m_services = std::make_unique<LFrameworkServices>();
        m_services->StartMainThread();
        m_keys = std::make_unique<LKeyManager>(m_services->PeriodicalService());
        platform::InstallWindowSystem(&m_windows);
    }

    void TearDown() override
    {
        platform::InstallWindowSystem(nullptr);
        platform::GtkWindowSystem::ProcessEvents(20);
    }

    static inline bool s_display = false;
    LDrawServices m_draw;
    platform::GtkWindowSystem m_windows;
    std::unique_ptr<LFrameworkServices> m_services;
    std::unique_ptr<LKeyManager> m_keys;
};

} // namespace test
