#pragma once

#include "framework/LCmdMessage.h"
#include "framework/LExclusiveLock.h"
#include "framework/LObjLinker.h"

#include <atomic>
#include <cstdint>
#include <memory>

// A condition variable. Signal is virtual: a run-loop thread wakes its run
// loop instead; SignalCondition always signals the condition itself.
class LThreadCondition {
public:
    LThreadCondition() = default;
    LThreadCondition(const LThreadCondition&) = delete;
    LThreadCondition& operator=(const LThreadCondition&) = delete;
    virtual ~LThreadCondition() = default;

    virtual void Signal();
    void SignalCondition() { m_condition.Signal(); }
    // Waits on the condition with the lock held by the caller.
    void WaitCondition(LMutexPThread& lock) { m_condition.Wait(lock.Native()); }

private:
    platform::Condition m_condition;
};

// Event bits of a thread.
enum LThreadEvent : uint32_t {
    kThreadEventQuit = 1u << 0,
    kThreadEventMessages = 1u << 1,
};

// The event word of a thread and what guards it.
class LThreadEvents : public LThreadCondition {
public:
    // Under the event lock ORs the bits in; signals after releasing the lock.
    void RaiseEvents(uint32_t bits);
    // Waits until the word is not 0, takes it and clears it.
    [[nodiscard]] uint32_t WaitEvents();
    // Takes the word and clears it without waiting.
    [[nodiscard]] uint32_t TakeEvents();

    [[nodiscard]] platform::ThreadId GetThreadId() const noexcept { return m_threadId.load(); }
    [[nodiscard]] bool IsRunning() const noexcept { return m_running.load(); }

protected:
    LMutexPThread m_eventLock;
    uint32_t m_events = 0;
    std::atomic<platform::ThreadId> m_threadId{};
    std::atomic<bool> m_running{false};
};

// A thread's message queue: first in, first out, refusing posts while closed.
// Records still queued when it dies are freed.
class LThreadMsgQueue : public LThreadCondition {
public:
    LThreadMsgQueue() = default;
    ~LThreadMsgQueue() override;

    // Appends when open (true); a closed queue frees the record (false).
    [[nodiscard]] bool Push(std::unique_ptr<LCmdMessage> record);
    // Takes the first record; none when empty.
    [[nodiscard]] std::unique_ptr<LCmdMessage> Pop();
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen();
    [[nodiscard]] int Count();

private:
    LMutexPThread m_lock;
    LObjAnchor<LCmdMessage> m_queue;
    bool m_open = false;
};
