#pragma once

#include "framework/LThreadCondition.h"
#include "framework/LThreadMsgHandler.h"
#include "platform/RunLoop.h"
#include "platform/Thread.h"

#include <cstdint>
#include <memory>

// A thread of work with a message queue and an event word. Messages posted
// from any thread to handlers bound to it are handled on it, in posting
// order, with no lock held. A thread is a message handler of its own.
// A derived thread that overrides operations the running thread calls stops
// the thread in its own destructor, before its part is gone.
class LThread : public LThreadMsgHandler, public LThreadEvents {
public:
    LThread();
    ~LThread() override;

    virtual void PrepareAttributes(platform::ThreadAttributes& attributes);
    // Starts the system thread and waits until it has started; nothing when it
    // runs already. False only when no thread could be created.
    virtual bool Start();
    // On the thread itself: Quit. From another thread: asks it to quit and
    // joins it. Answers the join's error (0 when there was no thread).
    virtual int Stop();
    virtual void OnStopping();
    // Runs first on the new thread; Run follows only when it answers true.
    [[nodiscard]] virtual bool Init();
    virtual int Run();
    virtual void Exit();
    // Queues a record (any thread); false, freeing it, when the queue is closed.
    virtual bool PostMessage(std::unique_ptr<LCmdMessage> record);
    virtual void OnEvents(uint32_t& events);
    // Dispatches a record to its target when the target is still bound here.
    virtual void DeliverMessage(LCmdMessage& record);
    // On the thread itself: ends the loop, closes the queue and drains it.
    virtual void Quit();

    // Handles queued records one at a time (each taken under the queue lock
    // and handled without it), including those posted meanwhile.
    void DrainQueue();
    [[nodiscard]] bool IsCurrentThread() const noexcept;
    [[nodiscard]] bool IsQueueOpen() { return m_queue.IsOpen(); }
    [[nodiscard]] int QueuedCount() { return m_queue.Count(); }
    [[nodiscard]] bool HasHandler(const LThreadMsgHandler* handler);

protected:
    void ThreadBody();

    LThreadMsgQueue m_queue;

private:
    friend class LThreadMsgHandler;
    void AddHandler(LThreadMsgHandler* handler);
    void RemoveHandler(LThreadMsgHandler* handler);

    LMutexPThread m_handlersLock;
    LObjAnchor<LThreadMsgHandler> m_handlers;
    platform::Thread m_systemThread;
    bool m_started = false;
    bool m_initOk = false;
};

// A thread whose queue is drained by a source of its run loop; Signal wakes
// the run loop instead of a condition.
class LThreadRunLoop : public LThread {
public:
    LThreadRunLoop();
    ~LThreadRunLoop() override;

    void Signal() override;
    bool Init() override;
    int Run() override;
    void Quit() override;
    // The source's work: takes the events, drains the queue, quits on bit 0.
    virtual void Perform();

    // The run loop served; none before Init.
    [[nodiscard]] platform::RunLoop* GetRunLoop() const noexcept { return m_runLoop; }

protected:
    void InstallSource(platform::RunLoop& loop);
    void RemoveSource();

private:
    platform::RunLoop* m_runLoop = nullptr;
    platform::Mutex m_sourceLock;
    std::unique_ptr<platform::RunLoopSource> m_source;
};

// The single main-thread object. Its constructor makes it the framework's
// main-thread object, which every handler built afterwards binds to; Start
// binds it to the calling thread and that thread's current run loop.
class LThreadRunLoopMain : public LThreadRunLoop {
public:
    LThreadRunLoopMain();
    ~LThreadRunLoopMain() override;

    bool Start() override;
    int Run() override;

    // The framework's main-thread object; none before one is built.
    [[nodiscard]] static LThreadRunLoopMain* Get() noexcept;
};
