/*
 * Drives sources and timers by hand against a FakeClock. Each registration makes a shared entry
 * that is held both by the loop's list and by the returned handle. Destroying the handle marks the
 * entry dead and takes it off the list. The loop's destructor clears the back pointers, so a
 * handle that outlives the loop leaves it alone. A pass runs signalled sources, then due timers.
 * RunPending repeats passes until one makes no call, and Advance steps the clock from one due time
 * to the next.
 */
#include "platform/ManualRunLoop.h"

#include <algorithm>

namespace platform {

namespace {

// Wrap-safe "a is at or before b".
bool AtOrBefore(uint32_t a, uint32_t b)
{
    // The comparison uses a signed distance, so it holds across wrap: a = 0xFFFFFFF0 and b = 0x10
    // give a - b = 0xFFFFFFE0, which is -32 as int32_t, so a counts as before b.
    return static_cast<int32_t>(a - b) <= 0;
}

} // namespace

struct ManualRunLoop::SourceEntry {
    std::function<void()> work;
    std::atomic<bool> signalled{false};
    bool alive = true;
    ManualRunLoop* loop = nullptr;
};

struct ManualRunLoop::TimerEntry {
    std::function<void()> fire;
    uint32_t interval = 1;
    uint32_t due = 0;
    bool alive = true;
    ManualRunLoop* loop = nullptr;
};

class ManualRunLoop::Source final : public RunLoopSource {
public:
    explicit Source(std::shared_ptr<SourceEntry> entry) : m_entry(std::move(entry)) {}
    // Clearing alive matters because a running pass iterates a copy of the list that still holds
    // this entry. Without it, a source destroyed by an earlier callback in the same pass would
    // still be called.
    ~Source() override
    {
        m_entry->alive = false;
        if (ManualRunLoop* loop = m_entry->loop) {
            std::erase(loop->m_sources, m_entry);
        }
    }
    void Signal() override { m_entry->signalled.store(true); }

private:
    std::shared_ptr<SourceEntry> m_entry;
};

class ManualRunLoop::Timer final : public RunLoopTimer {
public:
    explicit Timer(std::shared_ptr<TimerEntry> entry) : m_entry(std::move(entry)) {}
    ~Timer() override
    {
        m_entry->alive = false;
        if (ManualRunLoop* loop = m_entry->loop) {
            std::erase(loop->m_timers, m_entry);
        }
    }

private:
    std::shared_ptr<TimerEntry> m_entry;
};

ManualRunLoop::~ManualRunLoop()
{
    for (auto& entry : m_sources) {
        entry->loop = nullptr;
    }
    for (auto& entry : m_timers) {
        entry->loop = nullptr;
    }
}

std::unique_ptr<RunLoopSource> ManualRunLoop::AddSource(std::function<void()> work)
{
    auto entry = std::make_shared<SourceEntry>();
    entry->work = std::move(work);
    entry->loop = this;
    m_sources.push_back(entry);
    return std::make_unique<Source>(std::move(entry));
}

std::unique_ptr<RunLoopTimer> ManualRunLoop::AddTimer(uint32_t intervalMs, std::function<void()> fire)
{
    auto entry = std::make_shared<TimerEntry>();
    entry->fire = std::move(fire);
    // An interval of at least 1 lets the catch-up loop in RunOnePass end. Setting due to now makes
    // a new timer fire on the next pass.
    entry->interval = std::max<uint32_t>(1, intervalMs);
    entry->due = m_clock.NowMs();
    entry->loop = this;
    m_timers.push_back(entry);
    return std::make_unique<Timer>(std::move(entry));
}

int ManualRunLoop::RunOnePass()
{
    int calls = 0;
    // Work on copies: callbacks may add or remove sources and timers.
    const auto sources = m_sources;
    for (const auto& entry : sources) {
        // The flag is cleared before the work runs, so a Signal made during the work schedules one
        // more run.
        if (entry->alive && entry->signalled.exchange(false)) {
            ++calls;
            entry->work();
        }
    }
    const auto timers = m_timers;
    for (const auto& entry : timers) {
        const uint32_t now = m_clock.NowMs();
        if (!entry->alive || !AtOrBefore(entry->due, now)) {
            continue;
        }
        // Missed firings are skipped, as a repeating timer does.
        while (AtOrBefore(entry->due, now)) {
            entry->due += entry->interval;
        }
        ++calls;
        entry->fire();
    }
    return calls;
}

int ManualRunLoop::RunPending()
{
    int calls = 0;
    for (int n = RunOnePass(); n > 0; n = RunOnePass()) {
        calls += n;
    }
    return calls;
}

void ManualRunLoop::Run()
{
    // The flag is saved and restored, so a Stop aimed at a Run nested in a callback ends only that
    // Run and leaves the caller's flag as it was.
    const bool outerStop = m_stopRequested;
    m_stopRequested = false;
    while (!m_stopRequested && RunOnePass() > 0) {
    }
    m_stopRequested = outerStop;
}

bool ManualRunLoop::NextDue(uint32_t limit, uint32_t& due) const
{
    bool found = false;
    for (const auto& entry : m_timers) {
        if (entry->alive && AtOrBefore(entry->due, limit) && (!found || AtOrBefore(entry->due, due))) {
            due = entry->due;
            found = true;
        }
    }
    return found;
}

int ManualRunLoop::Advance(uint32_t ms)
{
    // Example: a timer with interval 10 is added at time 0, then Advance(25) runs. The first
    // RunPending fires it at 0 (due becomes 10). The clock then goes to 10 and to 20, with one
    // firing each. NextDue finds no due time at or before 25, the clock is set to 25, and the call
    // returns 3.
    const uint32_t target = m_clock.NowMs() + ms;
    int calls = RunPending();
    uint32_t due = 0;
    while (NextDue(target, due)) {
        if (!AtOrBefore(due, m_clock.NowMs())) {
            m_clock.Set(due);
        }
        calls += RunPending();
    }
    m_clock.Set(target);
    return calls + RunPending();
}

bool ManualRunLoop::HasPendingWork() const
{
    const uint32_t now = m_clock.NowMs();
    for (const auto& entry : m_sources) {
        if (entry->alive && entry->signalled.load()) {
            return true;
        }
    }
    for (const auto& entry : m_timers) {
        if (entry->alive && AtOrBefore(entry->due, now)) {
            return true;
        }
    }
    return false;
}

} // namespace platform
