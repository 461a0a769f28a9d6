/*
 * Checks that the framework services object installs the periodic service and the main-thread
 * object as the global instances while it lives. It also checks that handlers and listeners made
 * in that time bind to them, and that everything is unregistered once it goes.
 */
#include "framework/LFramework.h"

#include "platform/ManualRunLoop.h"

#include <gtest/gtest.h>

namespace {

class Handler : public LThreadMsgHandler {};

class Listener : public LHMIPeriodical {
public:
    void OnPeriodic(int32_t) override { ++count; }
    int count = 0;
};

TEST(LFrameworkTest, ServicesAreBuiltInOrderAndGoneInReverse)
{
    platform::FakeClock clock;
    platform::ManualRunLoop loop(clock);
    // Makes the manual loop current for this test, so the message posted below lands in it and
    // RunPending can deliver it by hand.
    platform::ScopedRunLoop scope(loop);
    EXPECT_EQ(LHMIPeriodicalService::Get(), nullptr);
    EXPECT_EQ(LThreadRunLoopMain::Get(), nullptr);
    {
        LFrameworkServices services(clock);
        EXPECT_EQ(LHMIPeriodicalService::Get(), &services.PeriodicalService());
        EXPECT_EQ(LThreadRunLoopMain::Get(), &services.MainThread());
        // The main-thread object is built after the service, so it is not a
        // handler of a main thread other than itself.
        EXPECT_EQ(services.MainThread().GetThread(), &services.MainThread());

        services.StartMainThread();
        Handler handler;
        Listener listener;
        EXPECT_EQ(handler.GetThread(), &services.MainThread());
        EXPECT_EQ(&listener.GetService(), &services.PeriodicalService());
        EXPECT_TRUE(handler.Post(kWmCommand, 0, 0));
        EXPECT_EQ(loop.RunPending(), 1);
    }
    EXPECT_EQ(LHMIPeriodicalService::Get(), nullptr);
    EXPECT_EQ(LThreadRunLoopMain::Get(), nullptr);
    // No run-loop source is left behind once the services are destroyed.
    EXPECT_EQ(loop.SourceCount(), 0);
}

TEST(LFrameworkTest, HandlersBuiltBeforeTheMainThreadObjectHaveNoThread)
{
    Handler early;
    EXPECT_EQ(early.GetThread(), nullptr);
    EXPECT_FALSE(early.Post(kWmCommand, 0, 0));
}

} // namespace
