#include "platform/Thread.h"

#include <cerrno>
#include <future>
#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace platform {

ThreadId CurrentThreadId() noexcept
{
    return std::this_thread::get_id();
}

namespace {

// Puts the calling thread, and no other, under first-in-first-out scheduling.
// Refused without privilege (EPERM): the thread keeps normal scheduling.
bool TakeRealTimeScheduling(int priority)
{
    sched_param param{};
    const int lowest = sched_get_priority_min(SCHED_FIFO);
    param.sched_priority = priority > lowest ? priority : lowest;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

} // namespace

void Condition::Wait(Mutex& mutex)
{
    std::unique_lock<std::mutex> lock(mutex.m_mutex, std::adopt_lock);
    m_condition.wait(lock);
    lock.release();
}

Thread::~Thread()
{
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

bool Thread::Start(const ThreadAttributes& attributes, std::function<void()> body)
{
    if (m_thread.joinable()) {
        return false;
    }
    m_realTime = false;
    // The new thread asks for its own scheduling before its body runs. Asked
    // through the handle from here, the request could come after the thread
    // had ended, and the system would then apply it to the caller instead.
    std::promise<bool> granted;
    std::future<bool> answer = granted.get_future();
    try {
        m_thread = std::thread(
            [attributes, body = std::move(body), granted = std::move(granted)]() mutable {
                granted.set_value(attributes.policy == ThreadAttributes::Policy::FirstInFirstOut &&
                                  TakeRealTimeScheduling(attributes.priority));
                body();
            });
    } catch (const std::system_error&) {
        return false;
    }
    m_realTime = answer.get();
    return true;
}

int Thread::Join()
{
    if (!m_thread.joinable()) {
        return ESRCH;
    }
    if (m_thread.get_id() == std::this_thread::get_id()) {
        return EDEADLK;
    }
    m_thread.join();
    return 0;
}

} // namespace platform
