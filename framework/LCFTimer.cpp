/*
 * Runs the timer on a run loop. Start drops any running timer and picks a handler, then adds a
 * run-loop timer whose callback calls Fire, which forwards to the handler. Stop and the destructor
 * drop it.
 */
#include "framework/LCFTimer.h"

#include "framework/LThread.h"

LCFTimer::~LCFTimer()
{
    Stop();
}

platform::RunLoop& LCFTimer::GetRunLoop()
{
    if (auto* thread = dynamic_cast<LThreadRunLoop*>(this); thread != nullptr && thread->GetRunLoop() != nullptr) {
        return *thread->GetRunLoop();
    }
    return platform::CurrentRunLoop();
}

void LCFTimer::Fire()
{
    if (m_handler != nullptr) {
        m_handler->OnTimer(this);
    }
}

void LCFTimer::Start(uint32_t milliseconds)
{
    Stop();
    if (m_handler == nullptr) {
        // When no handler was given, a timer that is itself a handler receives its own firings.
        m_handler = dynamic_cast<LTimerHandler*>(this);
    }
    m_timer = GetRunLoop().AddTimer(milliseconds, [this] { Fire(); });
}

void LCFTimer::Stop()
{
    m_timer.reset();
}
