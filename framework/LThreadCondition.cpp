/*
 * Implements a thread's event word and its message queue. RaiseEvents ORs bits in under the event
 * lock, then wakes the waiter through the virtual Signal, so a run-loop thread wakes its run loop
 * rather than the condition. WaitEvents and TakeEvents each take the whole word and clear it. The
 * queue has its own lock, apart from the event lock.
 */
#include "framework/LThreadCondition.h"

void LThreadCondition::Signal()
{
    SignalCondition();
}

// ------------------------------------------------------------- LThreadEvents

void LThreadEvents::RaiseEvents(uint32_t bits)
{
    {
        LLockGuard guard(m_eventLock);
        m_events |= bits;
    }
    Signal();
}

uint32_t LThreadEvents::WaitEvents()
{
    LLockGuard guard(m_eventLock);
    // Loops rather than waiting once, because a wakeup can arrive while the word is still 0.
    while (m_events == 0) {
        WaitCondition(m_eventLock);
    }
    const uint32_t bits = m_events;
    m_events = 0;
    return bits;
}

uint32_t LThreadEvents::TakeEvents()
{
    LLockGuard guard(m_eventLock);
    const uint32_t bits = m_events;
    m_events = 0;
    return bits;
}

// ------------------------------------------------------------ LThreadMsgQueue

LThreadMsgQueue::~LThreadMsgQueue()
{
    while (LCmdMessage* record = m_queue.PopFront()) {
        std::unique_ptr<LCmdMessage> owned(record);
    }
}

bool LThreadMsgQueue::Push(std::unique_ptr<LCmdMessage> record)
{
    LLockGuard guard(m_lock);
    // A null record is refused like a closed queue; the refused record is freed when the parameter
    // goes out of scope.
    if (!m_open || record == nullptr) {
        return false;
    }
    m_queue.Append(record.release());
    return true;
}

std::unique_ptr<LCmdMessage> LThreadMsgQueue::Pop()
{
    LLockGuard guard(m_lock);
    return std::unique_ptr<LCmdMessage>(m_queue.PopFront());
}

void LThreadMsgQueue::Open()
{
    LLockGuard guard(m_lock);
    m_open = true;
}

void LThreadMsgQueue::Close()
{
    LLockGuard guard(m_lock);
    m_open = false;
}

bool LThreadMsgQueue::IsOpen()
{
    LLockGuard guard(m_lock);
    return m_open;
}

int LThreadMsgQueue::Count()
{
    LLockGuard guard(m_lock);
    return m_queue.Count();
}
