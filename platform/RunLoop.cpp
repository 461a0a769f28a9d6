#include "platform/RunLoop.h"

#include "platform/GLibRunLoop.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

thread_local RunLoop* tCurrent = nullptr;

bool IsProcessMainThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
}

RunLoop& ThreadGLibRunLoop()
{
    // One loop per thread, made on first use and gone with the thread.
    thread_local std::unique_ptr<GLibRunLoop> loop =
        IsProcessMainThread() ? GLibRunLoop::ForMainContext() : GLibRunLoop::ForNewThreadContext();
    return *loop;
}

} // namespace

RunLoop& CurrentRunLoop()
{
    return tCurrent != nullptr ? *tCurrent : ThreadGLibRunLoop();
}

ScopedRunLoop::ScopedRunLoop(RunLoop& loop) : m_previous(tCurrent)
{
    tCurrent = &loop;
}

ScopedRunLoop::~ScopedRunLoop()
{
    tCurrent = m_previous;
}

} // namespace platform
