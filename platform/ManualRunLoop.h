#pragma once

#include "platform/RunLoop.h"

#include <atomic>
#include <memory>
#include <vector>

namespace platform {

// A run loop driven step by step with a fake clock: nothing happens until the
// driver is told to run pending work or to advance time. Sources may be
// signalled from any thread; everything else belongs to the driving thread.
class ManualRunLoop final : public RunLoop {
public:
    explicit ManualRunLoop(FakeClock& clock) : m_clock(clock) {}
    ~ManualRunLoop() override;

    std::unique_ptr<RunLoopSource> AddSource(std::function<void()> work) override;
    std::unique_ptr<RunLoopTimer> AddTimer(uint32_t intervalMs, std::function<void()> fire) override;
    // Runs pending work until none is left or Stop is called.
    void Run() override;
    void Stop() override { m_stopRequested = true; }
    Clock& GetClock() override { return m_clock; }

    // Runs signalled sources and timers due now until none is left; answers the
    // number of calls made.
    int RunPending();
    // Moves the clock forward, firing each timer at its due times on the way
    // (and running what they signal); answers the number of calls made.
    int Advance(uint32_t ms);
    [[nodiscard]] bool HasPendingWork() const;
    [[nodiscard]] int SourceCount() const { return static_cast<int>(m_sources.size()); }
    [[nodiscard]] int TimerCount() const { return static_cast<int>(m_timers.size()); }
    [[nodiscard]] bool StopRequested() const noexcept { return m_stopRequested; }
    void ClearStop() noexcept { m_stopRequested = false; }

private:
    struct SourceEntry;
    struct TimerEntry;
    class Source;
    class Timer;

    int RunOnePass();
    [[nodiscard]] bool NextDue(uint32_t limit, uint32_t& due) const;

    FakeClock& m_clock;
    std::vector<std::shared_ptr<SourceEntry>> m_sources;
    std::vector<std::shared_ptr<TimerEntry>> m_timers;
    bool m_stopRequested = false;
};

} // namespace platform
