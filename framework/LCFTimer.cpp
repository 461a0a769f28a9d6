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
    if (mHandler != nullptr) {
        mHandler->OnTimer(this);
    }
}

void LCFTimer::Start(uint32_t milliseconds)
{
    Stop();
    if (mHandler == nullptr) {
        mHandler = dynamic_cast<LTimerHandler*>(this);
    }
    mTimer = GetRunLoop().AddTimer(milliseconds, [this] { Fire(); });
}

void LCFTimer::Stop()
{
    mTimer.reset();
}
