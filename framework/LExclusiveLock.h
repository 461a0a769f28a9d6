#pragma once

#include "platform/Thread.h"

// Interface of a lock.
class LExclusiveLock {
public:
    LExclusiveLock() = default;
    LExclusiveLock(const LExclusiveLock&) = delete;
    LExclusiveLock& operator=(const LExclusiveLock&) = delete;
    virtual ~LExclusiveLock() = default;

    // True when locked.
    [[nodiscard]] virtual bool Lock() = 0;
    // True when the lock was taken without waiting.
    [[nodiscard]] virtual bool TryLock() = 0;
    virtual void Unlock() = 0;
};

// A plain, non-recursive mutex.
class LMutexPThread : public LExclusiveLock {
public:
    bool Lock() override;
    bool TryLock() override;
    void Unlock() override;

    // The underlying mutex, for waiting on a condition.
    [[nodiscard]] platform::Mutex& Native() noexcept { return m_mutex; }

private:
    platform::Mutex m_mutex;
};

// Locks on construction; unlocks at its end only when it still holds the lock.
class LLockGuard {
public:
    explicit LLockGuard(LExclusiveLock& lock) : m_lock(lock.Lock() ? &lock : nullptr) {}
    ~LLockGuard() { Release(); }
    LLockGuard(const LLockGuard&) = delete;
    LLockGuard& operator=(const LLockGuard&) = delete;

    [[nodiscard]] bool IsLocked() const noexcept { return m_lock != nullptr; }
    // Unlocks early.
    void Release()
    {
        if (m_lock != nullptr) {
            m_lock->Unlock();
            m_lock = nullptr;
        }
    }

private:
    LExclusiveLock* m_lock;
};
