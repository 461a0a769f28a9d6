#include "framework/LExclusiveLock.h"

bool LMutexPThread::Lock()
{
    mMutex.Lock();
    return true;
}

bool LMutexPThread::TryLock()
{
    return mMutex.TryLock();
}

void LMutexPThread::Unlock()
{
    mMutex.Unlock();
}
