#include "platform/Thread.h"

#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <system_error>

namespace platform {

ThreadId CurrentThreadId() noexcept
{
    return std::this_thread::get_id();
}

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
    try {
        m_thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    if (attributes.policy == ThreadAttributes::Policy::FirstInFirstOut) {
        sched_param param{};
        const int lowest = sched_get_priority_min(SCHED_FIFO);
        param.sched_priority = attributes.priority > lowest ? attributes.priority : lowest;
        // Refused without privilege (EPERM): the thread keeps normal scheduling.
        m_realTime = pthread_setschedparam(m_thread.native_handle(), SCHED_FIFO, &param) == 0;
    }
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
