#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

using ThreadId = std::thread::id;

[[nodiscard]] ThreadId CurrentThreadId() noexcept;

// A plain, non-recursive mutex.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { m_mutex.lock(); }
    [[nodiscard]] bool TryLock() { return m_mutex.try_lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    friend class Condition;
    std::mutex m_mutex;
};

// A condition variable used with a Mutex the caller holds.
class Condition {
public:
    Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    // Waits until signalled (or woken spuriously); the mutex is held again on return.
    void Wait(Mutex& mutex);
    void Signal() { m_condition.notify_one(); }
    void Broadcast() { m_condition.notify_all(); }

private:
    std::condition_variable m_condition;
};

// Scheduling wishes for a new thread. Real-time first-in-first-out
// scheduling needs a privilege Linux usually refuses; the thread then runs
// with normal scheduling instead of failing to start.
struct ThreadAttributes {
    enum class Policy { Normal, FirstInFirstOut };
    Policy policy = Policy::Normal;
    int priority = 0;          // within the policy's range; 0 picks its lowest
};

// One system thread running a body; joined explicitly or on destruction.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    // Starts the body on a new thread; false when no thread could be created.
    // The scheduling asked for is the new thread's from before its body runs,
    // and no other thread's; the start returns once the thread has it or was
    // refused it.
    [[nodiscard]] bool Start(const ThreadAttributes& attributes, std::function<void()> body);
    // Waits for the body to end; 0, or an error number when there is nothing to
    // join or the caller is the thread itself.
    int Join();
    [[nodiscard]] bool IsJoinable() const noexcept { return m_thread.joinable(); }
    [[nodiscard]] ThreadId GetId() const noexcept { return m_thread.get_id(); }
    // Whether the last start obtained the requested real-time scheduling.
    [[nodiscard]] bool GotRealTimeScheduling() const noexcept { return m_realTime; }

private:
    std::thread m_thread;
    bool m_realTime = false;
};

} // namespace platform
