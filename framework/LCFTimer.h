#pragma once

#include "platform/RunLoop.h"

#include <cstdint>
#include <memory>

class LCFTimer;

// Receives a timer's firings.
class LTimerHandler {
public:
    virtual ~LTimerHandler() = default;
    virtual void OnTimer(LCFTimer* timer) = 0;
};

// A repeating run-loop timer whose first firing is immediate. It fires into
// its handler, or into itself when it is also a timer handler.
class LCFTimer {
public:
    explicit LCFTimer(LTimerHandler* handler = nullptr) noexcept : m_handler(handler) {}
    LCFTimer(const LCFTimer&) = delete;
    LCFTimer& operator=(const LCFTimer&) = delete;
    virtual ~LCFTimer();

    // The run loop of the thread object this timer is, else the current one.
    [[nodiscard]] virtual platform::RunLoop& GetRunLoop();
    virtual void Fire();

    // Restarts the timer with the interval (first firing now).
    void Start(uint32_t milliseconds);
    void Stop();
    [[nodiscard]] bool IsRunning() const noexcept { return m_timer != nullptr; }
    void SetHandler(LTimerHandler* handler) noexcept { m_handler = handler; }
    [[nodiscard]] LTimerHandler* GetHandler() const noexcept { return m_handler; }

private:
    LTimerHandler* m_handler;
    std::unique_ptr<platform::RunLoopTimer> m_timer;
};
