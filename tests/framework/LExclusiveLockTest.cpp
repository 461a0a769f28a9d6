/*
 * Covers the locking and thread-signalling helpers. A lock guard unlocks on Release or at the end
 * of its scope, and never unlocks a lock it failed to take. Event bits can be raised from any
 * thread and are all taken at once. A message queue accepts pushes only while open and hands
 * messages back in the order they were pushed.
 */
#include "framework/LExclusiveLock.h"

#include "framework/LThreadCondition.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(LExclusiveLockTest, GuardUnlocksAtItsEndOrOnRelease)
{
    LMutexPThread mutex;
    {
        LLockGuard guard(mutex);
        EXPECT_TRUE(guard.IsLocked());
        bool got = true;
        // The check runs on a second thread, so it sees the mutex as held by another owner.
        std::thread other([&] { got = mutex.TryLock(); });
        other.join();
        EXPECT_FALSE(got);
        guard.Release();
        EXPECT_FALSE(guard.IsLocked());
        EXPECT_TRUE(mutex.TryLock());
        mutex.Unlock();
    }
    // After Release, the guard's end does not unlock a second time, so the mutex is free here.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

// A lock that refuses: the guard must not unlock what it never held.
class RefusingLock : public LExclusiveLock {
public:
    bool Lock() override { return false; }
    bool TryLock() override { return false; }
    void Unlock() override { ++unlocks; }
    int unlocks = 0;
};

TEST(LExclusiveLockTest, GuardOfAFailedLockNeverUnlocks)
{
    RefusingLock lock;
    {
        LLockGuard guard(lock);
        EXPECT_FALSE(guard.IsLocked());
        guard.Release();
    }
    EXPECT_EQ(lock.unlocks, 0);
}

TEST(LThreadEventsTest, RaisedBitsAreTakenOnceAndWaitReturnsThem)
{
    LThreadEvents events;
    EXPECT_EQ(events.TakeEvents(), 0u);
    events.RaiseEvents(kThreadEventMessages);
    events.RaiseEvents(kThreadEventQuit);
    // Both raised bits arrive together in one take, which also clears them.
    EXPECT_EQ(events.TakeEvents(), kThreadEventMessages | kThreadEventQuit);
    EXPECT_EQ(events.TakeEvents(), 0u);
    std::thread other([&] { events.RaiseEvents(kThreadEventQuit); });
    // WaitEvents blocks until the other thread raises a bit, and because bits stay set until
    // taken, a raise that comes before the wait is not lost.
    EXPECT_EQ(events.WaitEvents(), kThreadEventQuit);
    other.join();
}

TEST(LThreadMsgQueueTest, ClosedQueueRefusesAndOpenQueueKeepsOrder)
{
    LThreadMsgQueue queue;
    // A new queue starts closed.
    EXPECT_FALSE(queue.Push(std::make_unique<LCmdMessage>(1, 0)));
    queue.Open();
    EXPECT_TRUE(queue.Push(std::make_unique<LCmdMessage>(1, 0)));
    EXPECT_TRUE(queue.Push(std::make_unique<LCmdMessage>(2, 0)));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Pop()->GetMessage(), 1);
    queue.Close();
    EXPECT_FALSE(queue.Push(std::make_unique<LCmdMessage>(3, 0)));
    // What is queued can still be taken after closing; the rest is freed
    // with the queue.
    EXPECT_EQ(queue.Pop()->GetMessage(), 2);
    EXPECT_EQ(queue.Pop(), nullptr);
    queue.Open();
    // Reopening lets pushes succeed again.
    EXPECT_TRUE(queue.Push(std::make_unique<LCmdMessage>(4, 0)));
}

} // namespace
