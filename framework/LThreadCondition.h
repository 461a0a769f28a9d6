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
    void SignalCondition() { mCondition.Signal(); }
    // Waits on the condition with the lock held by the caller.
    void WaitCondition(LMutexPThread& lock) { mCondition.Wait(lock.Native()); }

private:
    platform::Condition mCondition;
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

    [[nodiscard]] platform::ThreadId GetThreadId() const noexcept { return mThreadId.load(); }
    [[nodiscard]] bool IsRunning() const noexcept { return mRunning.load(); }

protected:
    LMutexPThread mEventLock;
    uint32_t mEvents = 0;
    std::atomic<platform::ThreadId> mThreadId{};
    std::atomic<bool> mRunning{false};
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
    LMutexPThread mLock;
    LObjAnchor<LCmdMessage> mQueue;
    bool mOpen = false;
};
