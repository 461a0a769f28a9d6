/*
 * Adapts platform::Mutex to the lock interface; Lock blocks and always reports success.
 */
#include "framework/LExclusiveLock.h"

bool LMutexPThread::Lock()
{
    m_mutex.Lock();
    return true;
}

bool LMutexPThread::TryLock()
{
    return m_mutex.TryLock();
}

void LMutexPThread::Unlock()
{
    m_mutex.Unlock();
}
