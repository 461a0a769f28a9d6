#pragma once

#include <mutex>

class LThreadMsgHandler;

// Where another thread posts its messages for a window that may go before
// that thread does. The owner sets the target and takes it back before the
// handler is destroyed; taking it back waits for a post in progress, so once
// it returns nothing reaches the old handler. Posting only queues a message,
// so the lock is held for one enqueue at the most.
class LPostTarget {
public:
    void Set(LThreadMsgHandler* target)
    {
        const std::lock_guard lock(m_lock);
        m_target = target;
    }

    // Runs post(handler) with the current handler held; false without one.
    template <class F>
    bool With(F&& post)
    {
        const std::lock_guard lock(m_lock);
        return m_target != nullptr && post(*m_target);
    }

private:
    std::mutex m_lock;
    LThreadMsgHandler* m_target = nullptr;
};
