#include "framework/LThreadCondition.h"

void LThreadCondition::Signal()
{
    SignalCondition();
}

// ------------------------------------------------------------- LThreadEvents

void LThreadEvents::RaiseEvents(uint32_t bits)
{
    {
        LLockGuard guard(mEventLock);
        mEvents |= bits;
    }
    Signal();
}

uint32_t LThreadEvents::WaitEvents()
{
    LLockGuard guard(mEventLock);
    while (mEvents == 0) {
        WaitCondition(mEventLock);
    }
    const uint32_t bits = mEvents;
    mEvents = 0;
    return bits;
}

uint32_t LThreadEvents::TakeEvents()
{
    LLockGuard guard(mEventLock);
    const uint32_t bits = mEvents;
    mEvents = 0;
    return bits;
}

// ------------------------------------------------------------ LThreadMsgQueue

LThreadMsgQueue::~LThreadMsgQueue()
{
    while (LCmdMessage* record = mQueue.PopFront()) {
        std::unique_ptr<LCmdMessage> owned(record);
    }
}

bool LThreadMsgQueue::Push(std::unique_ptr<LCmdMessage> record)
{
    LLockGuard guard(mLock);
    if (!mOpen || record == nullptr) {
        return false;
    }
    mQueue.Append(record.release());
    return true;
}

std::unique_ptr<LCmdMessage> LThreadMsgQueue::Pop()
{
    LLockGuard guard(mLock);
    return std::unique_ptr<LCmdMessage>(mQueue.PopFront());
}

void LThreadMsgQueue::Open()
{
    LLockGuard guard(mLock);
    mOpen = true;
}

void LThreadMsgQueue::Close()
{
    LLockGuard guard(mLock);
    mOpen = false;
}

bool LThreadMsgQueue::IsOpen()
{
    LLockGuard guard(mLock);
    return mOpen;
}

int LThreadMsgQueue::Count()
{
    LLockGuard guard(mLock);
    return mQueue.Count();
}
