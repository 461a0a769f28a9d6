#pragma once

#include <cstdint>

namespace platform {

// A millisecond clock. Values only ever increase (modulo 2^32); callers take
// unsigned differences, so wrapping is harmless.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual uint32_t NowMs() = 0;
};

// The system's monotonic clock (never steps back with the wall clock).
class MonotonicClock final : public Clock {
public:
    uint32_t NowMs() override;
};

// A clock that moves only when told to (tests, step-by-step loop driving).
class FakeClock final : public Clock {
public:
    explicit FakeClock(uint32_t startMs = 0) : m_now(startMs) {}
    uint32_t NowMs() override { return m_now; }
    void Advance(uint32_t ms) { m_now += ms; }
    void Set(uint32_t ms) { m_now = ms; }

private:
    uint32_t m_now;
};

// The process's monotonic clock.
[[nodiscard]] Clock& SystemClock();

} // namespace platform
