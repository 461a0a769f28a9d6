/*
 * Exercises the platform layer's threads, mutexes, conditions, clocks, charset conversion, UTF-8
 * checks and resource folder lookup, each case on its own. Thread cases start a body through
 * Thread::Start, join it, and then read what the body wrote through captured references. The
 * scheduling case compares the caller's policy before and after each start. The environment case
 * restores KQ_RESOURCES as it found it, so later tests see it unchanged.
 */
#include "platform/Thread.h"

#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <sched.h>

namespace {

TEST(ThreadTest, RealTimeRequestNeverPreventsTheStart)
{
    platform::Thread thread;
    platform::ThreadAttributes attributes;
    attributes.policy = platform::ThreadAttributes::Policy::FirstInFirstOut;
    std::atomic<bool> ran{false};
    // Start answers true even where the process may not use FIFO scheduling. A second Join of an
    // already joined thread answers ESRCH, as asserted below.
    ASSERT_TRUE(thread.Start(attributes, [&] { ran = true; }));
    EXPECT_EQ(thread.Join(), 0);
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(thread.Join(), ESRCH);
}

// The real-time request reaches the started thread from its body's first
// step, and never the caller: set from outside after the start, it could find
// the thread already ended and turn the caller real-time instead. Many short
// bodies, since the fault needs a thread that ends at once.
TEST(ThreadTest, RealTimeSchedulingReachesTheStartedThreadAndNoOther)
{
    // Read once, before any start, so each round can check that the caller's own policy was left
    // unchanged.
    const int callerPolicy = sched_getscheduler(0);
    platform::ThreadAttributes attributes;
    attributes.policy = platform::ThreadAttributes::Policy::FirstInFirstOut;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        platform::Thread thread;
        std::atomic<int> bodyPolicy{-1};
        ASSERT_TRUE(thread.Start(attributes, [&] { bodyPolicy = sched_getscheduler(0); }));
        ASSERT_EQ(thread.Join(), 0);
        const int now = sched_getscheduler(0);
        // The policy is put back before the assertion, so a failing round does not leave the rest
        // of the run real-time.
        if (now != callerPolicy) {
            // Put back, so that no later test runs real-time.
            const sched_param normal{};
            (void)sched_setscheduler(0, callerPolicy, &normal);
        }
        ASSERT_EQ(now, callerPolicy);
        // Where the privilege is missing, the thread ran with normal scheduling.
        ASSERT_EQ(bodyPolicy.load() == SCHED_FIFO, thread.GotRealTimeScheduling());
    }
}

TEST(ThreadTest, TryLockFailsWhileAnotherThreadHoldsTheMutex)
{
    platform::Mutex mutex;
    mutex.Lock();
    // Starts true, so the test also fails if the body never ran; Join comes before the check, so
    // the read sees the body's write.
    bool got = true;
    platform::Thread thread;
    ASSERT_TRUE(thread.Start({}, [&] { got = mutex.TryLock(); }));
    thread.Join();
    EXPECT_FALSE(got);
    mutex.Unlock();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

TEST(ThreadTest, ConditionWakesAWaiter)
{
    platform::Mutex mutex;
    platform::Condition condition;
    bool ready = false;
    bool seen = false;
    platform::Thread thread;
    // Locking before the start keeps the body's Lock blocked until Wait releases the mutex, so the
    // Signal cannot come before the wait begins; the loop also absorbs spurious wakeups.
    mutex.Lock();
    ASSERT_TRUE(thread.Start({}, [&] {
        mutex.Lock();
        ready = true;
        condition.Signal();
        mutex.Unlock();
    }));
    while (!ready) {
        condition.Wait(mutex);
    }
    seen = ready;
    mutex.Unlock();
    thread.Join();
    EXPECT_TRUE(seen);
}

TEST(ClockTest, FakeClockMovesOnlyWhenTold)
{
    platform::FakeClock clock(10);
    EXPECT_EQ(clock.NowMs(), 10u);
    clock.Advance(5);
    EXPECT_EQ(clock.NowMs(), 15u);
    // Set to the largest 32-bit value, then Advance(2) wraps modulo 2^32: 0xFFFFFFFF + 2 gives 1.
    clock.Set(0xFFFFFFFFu);
    clock.Advance(2);
    EXPECT_EQ(clock.NowMs(), 1u);
}

TEST(ClockTest, SystemClockIsMonotonic)
{
    platform::Clock& clock = platform::SystemClock();
    uint32_t previous = clock.NowMs();
    for (int i = 0; i < 1000; ++i) {
        const uint32_t now = clock.NowMs();
        // Taking the unsigned difference as signed keeps the check valid across a wrap of the
        // millisecond count: previous 0xFFFFFFFF and now 0 give -1, which still passes.
        EXPECT_LE(static_cast<int32_t>(previous - now), 0);
        previous = now;
    }
}

TEST(TextEncodingTest, ConvertsBetweenCharsets)
{
    // Round trip through a single-byte set and back must give the same bytes; bytes invalid for
    // the source set and an unknown set name both give an empty optional.
    const auto roman = platform::ConvertCharset("\xC3\xA9", "UTF-8", "MACINTOSH");
    ASSERT_TRUE(roman.has_value());
    EXPECT_EQ(*roman, "\x8E");
    const auto back = platform::ConvertCharset(*roman, "MACINTOSH", "UTF-8");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "\xC3\xA9");
    EXPECT_FALSE(platform::ConvertCharset("\xFF\xFE", "UTF-8", "UTF-16LE").has_value());
    EXPECT_FALSE(platform::ConvertCharset("a", "NO-SUCH-SET", "UTF-8").has_value());
}

TEST(TextEncodingTest, BytesThatAreNoUtf8AreToldAndShownByteForByte)
{
    // Escapes are \x with two uppercase hex digits. Well-formed multibyte runs pass through
    // unchanged, while a stray or truncated byte is escaped on its own. The empty string counts as
    // UTF-8, and a NUL byte makes text not UTF-8.
    const struct {
        std::string bytes;
        bool utf8;
        const char* shown;
    } cases[] = {
        {"", true, ""},
        {"/media/caf\xC3\xA9", true, "/media/caf\xC3\xA9"},
        {"/media/caf\xE9", false, "/media/caf\\xE9"},
        {"\xFF\xC3\xA9\xC3", false, "\\xFF\xC3\xA9\\xC3"},
        {std::string("a\0b", 3), false, "a\\x00b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(platform::IsUtf8(c.bytes), c.utf8);
        EXPECT_EQ(platform::ShowableText(c.bytes), c.shown);
    }
}

TEST(ResourcesTest, EnvironmentNamesTheResourceFolder)
{
    const char* saved = std::getenv("KQ_RESOURCES");
    // Copied into a string before setenv or unsetenv, since those calls may invalidate the pointer
    // getenv returned.
    const std::string restore = saved != nullptr ? saved : "";
    setenv("KQ_RESOURCES", "/tmp/kq-resources", 1);
    EXPECT_EQ(platform::ResourceDirectory(), "/tmp/kq-resources");
    unsetenv("KQ_RESOURCES");
    const std::string fallback = platform::ResourceDirectory();
    // Without the variable, the folder falls back to a path ending in "/resources", which is the
    // last 10 characters.
    EXPECT_EQ(fallback.substr(fallback.size() - 10), "/resources");
    if (saved != nullptr) {
        setenv("KQ_RESOURCES", restore.c_str(), 1);
    }
}

} // namespace
