/*
 * Tests a run loop built on a GLib main context that is made new for each test. Each test drives
 * the loop either with Run and Stop or one pass at a time with Iterate. Sources run their work on
 * the loop's thread when signalled from that thread or from another. Timers fire immediately and
 * then repeat. Two tests detect a pending wake-up by comparing the process's readable event
 * descriptors before a dispatch and during it.
 */
#include "platform/GLibRunLoop.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The process's event descriptors that are readable now: a loop's wake-up
// is one of them while it is pending.
std::set<int> ReadableEventFds()
{
    // Each entry under /proc/self/fd is a symlink to what that descriptor refers to, and an event
    // descriptor's target contains "eventfd", which separates it from files and sockets.
    std::set<int> readable;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor closed between listing and reading fails to resolve; the error code makes
        // it a skip instead of an exception.
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (error || target.find("eventfd") == std::string::npos) {
            continue;
        }
        // A zero timeout makes poll only test readiness without blocking; a readable event
        // descriptor has a count waiting to be read.
        pollfd fd{std::stoi(entry.path().filename().string()), POLLIN, 0};
        if (poll(&fd, 1, 0) == 1 && (fd.revents & POLLIN) != 0) {
            readable.insert(fd.fd);
        }
    }
    return readable;
}

TEST(GLibRunLoopTest, ASourceSignalledFromAnotherThreadRunsOnTheLoopsThread)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    std::thread::id ranOn;
    auto source = loop->AddSource([&] {
        ranOn = std::this_thread::get_id();
        loop->Stop();
    });
    // The work must run on the thread calling Run, not on the signalling one; its Stop ends the
    // run so that join can follow.
    std::thread other([&] { source->Signal(); });
    loop->Run();
    other.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// If signalling from inside the loop's own dispatch set an event descriptor readable, after would
// hold one more descriptor than before.
TEST(GLibRunLoopTest, ASourceSignalledOnTheLoopsOwnThreadRunsWithoutWakingTheLoop)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    bool secondRan = false;
    std::set<int> before;
    std::set<int> after;
    auto second = loop->AddSource([&] {
        secondRan = true;
        loop->Stop();
    });
    auto first = loop->AddSource([&] {
        before = ReadableEventFds();
        second->Signal();
        after = ReadableEventFds();
    });
    // Only first is signalled before Run; second is signalled from inside first's work, on the
    // loop's thread.
    first->Signal();
    loop->Run();
    EXPECT_TRUE(secondRan);
    EXPECT_EQ(after, before);
}

TEST(GLibRunLoopTest, ATimersFirstFiringIsImmediate)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int fired = 0;
    // With a one-minute interval only an immediate first firing ends the run.
    auto timer = loop->AddTimer(60000, [&] {
        ++fired;
        loop->Stop();
    });
    const auto start = std::chrono::steady_clock::now();
    loop->Run();
    EXPECT_EQ(fired, 1);
    // Thirty seconds is far below the one-minute interval, so a first firing that waited for the
    // interval fails this check.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(GLibRunLoopTest, ATimerRepeats)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int fired = 0;
    // With a 1 ms interval the loop stops on the third firing, so exactly three firings show that
    // the timer rearms after each one.
    auto timer = loop->AddTimer(1, [&] {
        if (++fired == 3) {
            loop->Stop();
        }
    });
    loop->Run();
    EXPECT_EQ(fired, 3);
}

TEST(GLibRunLoopTest, ATimerFiresWithoutWakingTheLoop)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    std::set<int> during;
    auto timer = loop->AddTimer(1, [&] {
        during = ReadableEventFds();
        loop->Stop();
    });
    // Taken before Run, while no timer has fired, as the baseline set of readable event
    // descriptors.
    const std::set<int> before = ReadableEventFds();
    loop->Run();
    // A wake-up pending while the timer fires would make the loop pass once
    // more for nothing after every firing.
    EXPECT_EQ(during, before);
}

TEST(GLibRunLoopTest, TimersOfOneIntervalFireInOnePassOfTheLoop)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    // pass counts calls to Iterate, so two callbacks that record the same number ran in one pass.
    int pass = 0;
    std::vector<int> firstPasses;
    auto first = loop->AddTimer(20, [&] { firstPasses.push_back(pass); });
    // The second timer starts about 7 ms after the first, out of its phase.
    // Its own first firing is immediate, off the grid, and on a loaded
    // machine it may come after any number of the first one's: only its
    // later firings must share a pass with the first timer.
    std::unique_ptr<platform::RunLoopTimer> second;
    std::vector<int> secondPasses;
    int delayFirings = 0;
    // Counting to two skips the delay timer's immediate firing, so the second timer is added one 7
    // ms interval in.
    auto delay = loop->AddTimer(7, [&] {
        if (++delayFirings == 2) {
            second = loop->AddTimer(20, [&] { secondPasses.push_back(pass); });
        }
    });
    // The ten-second deadline ends the loop if four firings never come; the assert below then
    // fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (secondPasses.size() < 4 && std::chrono::steady_clock::now() < deadline) {
        ++pass;
        loop->Iterate();
    }
    ASSERT_EQ(secondPasses.size(), 4u);
    // Index 0 is skipped because it is the second timer's immediate first firing.
    for (size_t i = 1; i < secondPasses.size(); ++i) {
        EXPECT_NE(std::find(firstPasses.begin(), firstPasses.end(), secondPasses[i]), firstPasses.end())
            << "the second timer fired alone in pass " << secondPasses[i];
    }
}

TEST(GLibRunLoopTest, WorkPostedByATimersFiringRunsInTheSamePass)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int ran = 0;
    auto posted = loop->AddSource([&] { ++ran; });
    bool fired = false;
    // With a one-minute interval, only the immediate first firing can happen within 100 passes.
    auto timer = loop->AddTimer(60000, [&] {
        fired = true;
        posted->Signal();
    });
    for (int pass = 0; pass < 100 && !fired; ++pass) {
        loop->Iterate();
    }
    ASSERT_TRUE(fired);
    // No pass runs after the one in which fired became true, so ran being 1 shows the posted work
    // ran in that same pass.
    EXPECT_EQ(ran, 1);
}

TEST(GLibRunLoopTest, WorkThatEndsAnotherPostedSourceLeavesItsWorkUndone)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int secondRan = 0;
    std::unique_ptr<platform::RunLoopSource> second;
    auto first = loop->AddSource([&] { second.reset(); });
    second = loop->AddSource([&] { ++secondRan; });
    bool fired = false;
    auto timer = loop->AddTimer(60000, [&] {
        fired = true;
        // first is signalled before second, and first's work destroys second while second's signal
        // is still pending.
        first->Signal();
        second->Signal();
    });
    for (int pass = 0; pass < 100 && !fired; ++pass) {
        loop->Iterate();
    }
    // Drains until Iterate returns false, giving any work left pending for second every chance to
    // run.
    while (loop->Iterate()) {
    }
    ASSERT_TRUE(fired);
    EXPECT_EQ(secondRan, 0);
}

TEST(GLibRunLoopTest, SourcesRunInsideANestedRun)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int inner = 0;
    std::unique_ptr<platform::RunLoopSource> second;
    second = loop->AddSource([&] {
        ++inner;
        loop->Stop(); // ends the nested run
    });
    auto first = loop->AddSource([&] {
        // second is signalled before the nested Run so that the nested run has work; its Stop ends
        // only the nested run, and the Stop after Run ends the outer one.
        second->Signal();
        loop->Run(); // a modal run inside a dispatch
        loop->Stop();
    });
    first->Signal();
    loop->Run();
    EXPECT_EQ(inner, 1);
}

TEST(GLibRunLoopTest, ADestroyedSourceNoLongerRuns)
{
    auto loop = platform::GLibRunLoop::ForNewThreadContext();
    int calls = 0;
    auto source = loop->AddSource([&] { ++calls; });
    source->Signal();
    // The source is destroyed after Signal but before any pass, so its pending call must be
    // dropped.
    source.reset();
    while (loop->Iterate()) {
    }
    EXPECT_EQ(calls, 0);
}

TEST(GLibRunLoopTest, EachThreadHasItsOwnCurrentLoop)
{
    platform::RunLoop* mine = &platform::CurrentRunLoop();
    platform::RunLoop* theirs = nullptr;
    // On another thread CurrentRunLoop gives a different loop, and a second call on this thread
    // gives the same loop as the first call.
    std::thread other([&] { theirs = &platform::CurrentRunLoop(); });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(mine, &platform::CurrentRunLoop());
}

} // namespace
