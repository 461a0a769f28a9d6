/*
 * Tests the message threads. A handler binds to a thread, posting queues a message record on that
 * thread, and the thread later drains its queue, dispatching each record through the handler's
 * message map. The MainThreadTest fixture makes a manual run loop on a fake clock the current loop
 * and starts the main-thread object on it, so tests drain by calling RunPending or Perform
 * themselves. Later tests use real threads, a GLib run-loop thread, and the main object on the
 * process's real loop. A record is freed whether it is delivered, dropped for a destroyed handler,
 * or refused by an unbound handler or closed queue.
 */
#include "framework/LThread.h"

#include "framework/LCmdMessageOwning.h"

#include "platform/ManualRunLoop.h"

#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// These message numbers are only map keys; 0x7777, used below, has no entry in any map.
constexpr int32_t kMsgRecord = 0x8001;
constexpr int32_t kMsgPostMore = 0x8002;

// Records the messages it handles, in order.
class Recorder : public LThreadMsgHandler {
public:
    // Dispatch looks the message up in this map and calls the bound member.
    const LMessageMap* GetMessageMap() const override { return &s_map; }

    int OnRecord(intptr_t w, intptr_t)
    {
        seen.push_back(static_cast<int>(w));
        threads.push_back(std::this_thread::get_id());
        return 0;
    }
    int OnPostMore(intptr_t w, intptr_t)
    {
        seen.push_back(static_cast<int>(w));
        // A post made from inside a handler goes to the back of the queue still being drained.
        EXPECT_TRUE(Post(kMsgRecord, w + 1, 0));
        return 0;
    }

    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    static const LMessageMap s_map;
};

constexpr std::array kRecorderEntries = {
    MsgOnMessage<&Recorder::OnRecord>(kMsgRecord),
    MsgOnMessage<&Recorder::OnPostMore>(kMsgPostMore),
};
constinit const LMessageMap Recorder::s_map{nullptr, kRecorderEntries};

// A record that counts its destruction.
class CountedMessage : public LCmdMessage {
public:
    // The destructor bumps the caller's counter, so a test can tell that a record was freed
    // however it left the queue.
    CountedMessage(int32_t message, intptr_t w, int& destroyed) : LCmdMessage(message, 0, w), m_destroyed(destroyed) {}
    ~CountedMessage() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

class MainThreadTest : public ::testing::Test {
protected:
    // Members are built in declaration order: the clock, the loop on it, the scope making that
    // loop current, then main, which Start attaches to it; teardown runs in reverse.
    MainThreadTest() { main.Start(); }

    platform::FakeClock clock;
    platform::ManualRunLoop loop{clock};
    platform::ScopedRunLoop scope{loop};
    LThreadRunLoopMain main;
};

TEST_F(MainThreadTest, TheMainObjectIsTheFrameworksAndHandlersBindToIt)
{
    EXPECT_EQ(LThreadRunLoopMain::Get(), &main);
    Recorder handler;
    // A handler built without a thread argument binds to the main object.
    EXPECT_EQ(handler.GetThread(), &main);
    EXPECT_TRUE(main.HasHandler(&handler));
    EXPECT_EQ(main.GetThread(), &main);
    EXPECT_TRUE(main.IsCurrentThread());
    EXPECT_TRUE(main.IsQueueOpen());
}

TEST_F(MainThreadTest, PostedMessagesRunLaterInPostingOrder)
{
    Recorder handler;
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(handler.Post(kMsgRecord, i, 0));
    }
    // Post only queues; nothing runs until the loop drains.
    EXPECT_TRUE(handler.seen.empty());
    loop.RunPending();
    EXPECT_EQ(handler.seen, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MainThreadTest, AMessagePostedDuringADrainIsHandledInTheSameDrain)
{
    Recorder handler;
    ASSERT_TRUE(handler.Post(kMsgPostMore, 10, 0));
    ASSERT_TRUE(handler.Post(kMsgRecord, 20, 0));
    // One run of the source: Perform drains until the queue is empty.
    main.Perform();
    // Handling 10 posts 11 behind 20, and Perform keeps draining until the queue is empty, so 11
    // still runs in the same call.
    EXPECT_EQ(handler.seen, (std::vector<int>{10, 20, 11}));
    EXPECT_EQ(main.QueuedCount(), 0);
}

TEST_F(MainThreadTest, AMessageForAHandlerDestroyedBeforeTheDrainIsDroppedAndFreed)
{
    int destroyed = 0;
    auto handler = std::make_unique<Recorder>();
    ASSERT_TRUE(handler->Enqueue(std::make_unique<CountedMessage>(kMsgRecord, 1, destroyed)));
    // The handler is destroyed while its record is still queued.
    handler.reset();
    // Another handler at (possibly) the same address must not receive it.
    Recorder successor;
    loop.RunPending();
    EXPECT_EQ(destroyed, 1);
    // The record is dropped rather than delivered to whatever handler now lives at the old
    // address.
    EXPECT_TRUE(successor.seen.empty());
}

TEST_F(MainThreadTest, EveryDeliveredRecordIsFreed)
{
    int destroyed = 0;
    Recorder handler;
    ASSERT_TRUE(handler.Enqueue(std::make_unique<CountedMessage>(kMsgRecord, 1, destroyed)));
    ASSERT_TRUE(handler.Enqueue(std::make_unique<CountedMessage>(0x7777, 2, destroyed))); // no entry
    loop.RunPending();
    // The message without an entry is not handled, but both records are freed.
    EXPECT_EQ(handler.seen, (std::vector<int>{1}));
    EXPECT_EQ(destroyed, 2);
}

// A payload that counts its destruction.
struct CountedPayload {
    explicit CountedPayload(int& destroyed) : destroyed(destroyed) {}
    ~CountedPayload() { ++destroyed; }
    int& destroyed;
};

TEST_F(MainThreadTest, APostedPayloadGoesWithItsMessageWhateverHappensToIt)
{
    int destroyed = 0;
    {
        Recorder handler;
        // The payload is destroyed with its message: after delivery, when the target handler is
        // gone, and at once when the post is refused.
        ASSERT_TRUE(PostOwned(handler, kMsgRecord, 1, std::make_unique<CountedPayload>(destroyed)));
        loop.RunPending();
        EXPECT_EQ(handler.seen, (std::vector<int>{1}));
        EXPECT_EQ(destroyed, 1);
        // Queued for a handler that goes before the drain.
        auto gone = std::make_unique<Recorder>();
        ASSERT_TRUE(PostOwned(*gone, kMsgRecord, 2, std::make_unique<CountedPayload>(destroyed)));
        gone.reset();
        loop.RunPending();
        EXPECT_EQ(destroyed, 2);
        // A handler without a thread refuses it.
        handler.AttachThread(nullptr);
        EXPECT_FALSE(PostOwned(handler, kMsgRecord, 3, std::make_unique<CountedPayload>(destroyed)));
        EXPECT_EQ(destroyed, 3);
    }
}

TEST_F(MainThreadTest, SendOnTheOwnThreadRunsBeforeReturning)
{
    Recorder handler;
    // On the handler's own thread, Send dispatches directly without queueing.
    EXPECT_TRUE(handler.Send(kMsgRecord, 3, 0));
    EXPECT_EQ(handler.seen, (std::vector<int>{3}));
    EXPECT_EQ(main.QueuedCount(), 0);
    // Handled or not, a send answers true.
    EXPECT_TRUE(handler.Send(0x7777, 0, 0));
}

TEST_F(MainThreadTest, SendFromAnotherThreadPostsAndRunsOnTheHandlersThread)
{
    Recorder handler;
    bool sent = false;
    // From another thread, Send queues and returns true without waiting; the join would otherwise
    // deadlock, since only RunPending on this thread handles it.
    std::thread other([&] { sent = handler.Send(kMsgRecord, 4, 0); });
    other.join();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(handler.seen.empty());
    loop.RunPending();
    ASSERT_EQ(handler.seen, (std::vector<int>{4}));
    // The handler runs on the thread that drains the loop, not the sender's.
    EXPECT_EQ(handler.threads[0], std::this_thread::get_id());
}

TEST_F(MainThreadTest, PostsFromManyThreadsAreAllHandledOnce)
{
    Recorder handler;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&handler, t] {
            for (int i = 0; i < 50; ++i) {
                EXPECT_TRUE(handler.Post(kMsgRecord, t * 100 + i, 0));
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    loop.RunPending();
    ASSERT_EQ(handler.seen.size(), 200u);
    // Each poster's messages keep their order.
    std::vector<int> last(4, -1);
    for (int v : handler.seen) {
        // v / 100 is the poster and v % 100 its sequence number; each poster's numbers must rise,
        // though posters may interleave.
        EXPECT_GT(v % 100, last[v / 100]);
        last[v / 100] = v % 100;
    }
}

TEST_F(MainThreadTest, PostingToAHandlerWithoutThreadFailsAndFrees)
{
    int destroyed = 0;
    Recorder handler;
    // Passing nullptr unbinds the handler from the main object.
    handler.AttachThread(nullptr);
    EXPECT_FALSE(main.HasHandler(&handler));
    EXPECT_FALSE(handler.Post(kMsgRecord, 1, 0));
    EXPECT_FALSE(handler.Enqueue(std::make_unique<CountedMessage>(kMsgRecord, 1, destroyed)));
    EXPECT_EQ(destroyed, 1);
    // Without a thread a send runs at once.
    EXPECT_TRUE(handler.Send(kMsgRecord, 2, 0));
    EXPECT_EQ(handler.seen, (std::vector<int>{2}));
}

TEST_F(MainThreadTest, QuitClosesTheQueueAfterDrainingIt)
{
    Recorder handler;
    ASSERT_TRUE(handler.Post(kMsgRecord, 1, 0));
    // Stop on the thread's own thread drains the queue first, then asks the loop to stop and
    // returns 0; from then on the queue refuses records.
    EXPECT_EQ(main.Stop(), 0); // on its own thread: quit
    EXPECT_EQ(handler.seen, (std::vector<int>{1}));
    EXPECT_TRUE(loop.StopRequested());
    int destroyed = 0;
    EXPECT_FALSE(handler.Enqueue(std::make_unique<CountedMessage>(kMsgRecord, 2, destroyed)));
    EXPECT_EQ(destroyed, 1);
}

TEST(LThreadStartTest, PostingToAThreadNotStartedFailsAndFrees)
{
    LThread thread;
    int destroyed = 0;
    EXPECT_FALSE(thread.Enqueue(std::make_unique<CountedMessage>(kMsgRecord, 1, destroyed)));
    EXPECT_EQ(destroyed, 1);
    // Stopping a thread that never started still answers 0.
    EXPECT_EQ(thread.Stop(), 0); // never started
}

// A plain thread whose first message waits until the stop has been asked for,
// so that the rest are still queued when the stop begins.
class GatedThread : public LThread {
public:
    // Stopping in the destructor joins the thread even if a test fails early.
    ~GatedThread() override { (void)Stop(); }
    void Signal() override
    {
        // Counts each signal before passing it on; OnRecord waits on this count.
        ++signals;
        LThread::Signal();
    }
    std::atomic<int> signals{0};
};

class GatedRecorder : public LThreadMsgHandler {
public:
    explicit GatedRecorder(GatedThread& t) : thread(t) { AttachThread(&t); }
    const LMessageMap* GetMessageMap() const override { return &s_map; }
    int OnRecord(intptr_t w, intptr_t)
    {
        // Message 0 holds the thread until the stop has signalled, so messages 1 to 4 are still
        // queued when the stop begins.
        if (w == 0) {
            // Five posts and the quit request have each signalled.
            EXPECT_TRUE(test::WaitFor([this] { return thread.signals.load() >= 6; }));
        }
        seen.push_back(static_cast<int>(w));
        // Stays true only if every call ran on the gated thread.
        onThread = onThread && thread.IsCurrentThread();
        return 0;
    }
    GatedThread& thread;
    std::vector<int> seen;
    bool onThread = true;
    static const LMessageMap s_map;
};

constexpr std::array kGatedEntries = {MsgOnMessage<&GatedRecorder::OnRecord>(kMsgRecord)};
constinit const LMessageMap GatedRecorder::s_map{nullptr, kGatedEntries};

TEST(LThreadStartTest, AThreadStoppedFromAnotherThreadDrainsItsQueueBeforeTheJoinReturns)
{
    GatedThread thread;
    ASSERT_TRUE(thread.Start());
    // Real-time scheduling is usually refused; the start must not hang.
    EXPECT_NE(thread.GetThreadId(), platform::ThreadId());
    // A plain thread opens its queue in Run, which may come after Start returns.
    ASSERT_TRUE(test::WaitFor([&] { return thread.IsQueueOpen(); }));
    GatedRecorder recorder(thread);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(recorder.Post(kMsgRecord, i, 0));
    }
    // Stop from the test thread returns only after the thread has drained all five messages and
    // been joined.
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(recorder.seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(recorder.onThread);
    EXPECT_FALSE(recorder.Post(kMsgRecord, 9, 0));
    // After the join, the thread id is back to the default value.
    EXPECT_EQ(thread.GetThreadId(), platform::ThreadId());
}

TEST(LThreadStartTest, StartingTwiceDoesNothing)
{
    LThread thread;
    ASSERT_TRUE(thread.Start());
    const platform::ThreadId id = thread.GetThreadId();
    // A second Start answers true and leaves the running thread, and its id, as they were.
    ASSERT_TRUE(thread.Start());
    EXPECT_EQ(thread.GetThreadId(), id);
    EXPECT_EQ(thread.Stop(), 0);
}

// A run-loop thread on its own GLib context.
class LoopRecorder : public LThreadMsgHandler {
public:
    // Binds explicitly to the given thread instead of the main object.
    explicit LoopRecorder(LThread& t) { AttachThread(&t); }
    const LMessageMap* GetMessageMap() const override { return &s_map; }
    int OnRecord(intptr_t w, intptr_t)
    {
        seen.push_back(static_cast<int>(w));
        onThread = onThread && GetThread()->IsCurrentThread();
        return 0;
    }
    std::vector<int> seen;
    bool onThread = true;
    static const LMessageMap s_map;
};

constexpr std::array kLoopEntries = {MsgOnMessage<&LoopRecorder::OnRecord>(kMsgRecord)};
constinit const LMessageMap LoopRecorder::s_map{nullptr, kLoopEntries};

TEST(LThreadRunLoopTest, RunLoopThreadHandlesPostsAndStops)
{
    LThreadRunLoop thread;
    ASSERT_TRUE(thread.Start());
    // The run loop exists as soon as Start returns.
    ASSERT_NE(thread.GetRunLoop(), nullptr);
    LoopRecorder recorder(thread);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(recorder.Post(kMsgRecord, i, 0));
    }
    EXPECT_EQ(thread.Stop(), 0);
    ASSERT_EQ(recorder.seen.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(recorder.seen[static_cast<size_t>(i)], i);
    }
    EXPECT_TRUE(recorder.onThread);
    EXPECT_FALSE(recorder.Post(kMsgRecord, 99, 0));
}

TEST(LThreadRunLoopTest, DestroyingABoundThreadUnbindsItsHandlers)
{
    auto thread = std::make_unique<LThread>();
    LoopRecorder recorder(*thread);
    EXPECT_EQ(recorder.GetThread(), thread.get());
    thread.reset();
    // The thread's destructor unbinds its handlers, so later posts fail.
    EXPECT_EQ(recorder.GetThread(), nullptr);
    EXPECT_FALSE(recorder.Post(kMsgRecord, 1, 0));
}

} // namespace

namespace {

// The application's configuration: the main-thread object on the process's
// real main loop.
class Stopper : public LThreadMsgHandler {
public:
    const LMessageMap* GetMessageMap() const override { return &s_map; }
    int OnRecord(intptr_t w, intptr_t)
    {
        seen.push_back(static_cast<int>(w));
        if (w == 2) {
            // Stopping the real loop at message 2 ends the Run call in the test, so that call
            // returns only after both posts ran.
            platform::CurrentRunLoop().Stop();
        }
        return 0;
    }
    std::vector<int> seen;
    static const LMessageMap s_map;
};

constexpr std::array kStopperEntries = {MsgOnMessage<&Stopper::OnRecord>(kMsgRecord)};
constinit const LMessageMap Stopper::s_map{nullptr, kStopperEntries};

TEST(LThreadRunLoopMainTest, PostsRunFromTheRealMainLoop)
{
    LThreadRunLoopMain main;
    ASSERT_TRUE(main.Start());
    Stopper stopper;
    ASSERT_TRUE(stopper.Post(kMsgRecord, 1, 0));
    // A post from another thread wakes the real main loop.
    std::thread other([&] { EXPECT_TRUE(stopper.Post(kMsgRecord, 2, 0)); });
    other.join();
    platform::CurrentRunLoop().Run();
    EXPECT_EQ(stopper.seen, (std::vector<int>{1, 2}));
}

} // namespace
