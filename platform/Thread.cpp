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
    std::unique_lock<std::mutex> lock(mutex.mMutex, std::adopt_lock);
    mCondition.wait(lock);
    lock.release();
}

Thread::~Thread()
{
    if (mThread.joinable()) {
        if (mThread.get_id() == std::this_thread::get_id()) {
            mThread.detach();
        } else {
            mThread.join();
        }
    }
}

bool Thread::Start(const ThreadAttributes& attributes, std::function<void()> body)
{
    if (mThread.joinable()) {
        return false;
    }
    mRealTime = false;
    try {
        mThread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    if (attributes.policy == ThreadAttributes::Policy::FirstInFirstOut) {
        sched_param param{};
        const int lowest = sched_get_priority_min(SCHED_FIFO);
        param.sched_priority = attributes.priority > lowest ? attributes.priority : lowest;
        // Refused without privilege (EPERM): the thread keeps normal scheduling.
        mRealTime = pthread_setschedparam(mThread.native_handle(), SCHED_FIFO, &param) == 0;
    }
    return true;
}


int Thread::Join()
{
    if (!mThread.joinable()) {
        return ESRCH;
    }
    if (mThread.get_id() == std::this_thread::get_id()) {
        return EDEADLK;
    }
    mThread.join();
    return 0;
}

} // namespace platform
