#include "platform/ManualRunLoop.h"

#include <algorithm>

namespace platform {

namespace {

// Wrap-safe "a is at or before b".
bool AtOrBefore(uint32_t a, uint32_t b)
{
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
    explicit Source(std::shared_ptr<SourceEntry> entry) : mEntry(std::move(entry)) {}
    ~Source() override
    {
        mEntry->alive = false;
        if (ManualRunLoop* loop = mEntry->loop) {
            std::erase(loop->mSources, mEntry);
        }
    }
    void Signal() override { mEntry->signalled.store(true); }

private:
    std::shared_ptr<SourceEntry> mEntry;
};

class ManualRunLoop::Timer final : public RunLoopTimer {
public:
    explicit Timer(std::shared_ptr<TimerEntry> entry) : mEntry(std::move(entry)) {}
    ~Timer() override
    {
        mEntry->alive = false;
        if (ManualRunLoop* loop = mEntry->loop) {
            std::erase(loop->mTimers, mEntry);
        }
    }

private:
    std::shared_ptr<TimerEntry> mEntry;
};

ManualRunLoop::~ManualRunLoop()
{
    for (auto& entry : mSources) {
        entry->loop = nullptr;
    }
    for (auto& entry : mTimers) {
        entry->loop = nullptr;
    }
}

std::unique_ptr<RunLoopSource> ManualRunLoop::AddSource(std::function<void()> work)
{
    auto entry = std::make_shared<SourceEntry>();
    entry->work = std::move(work);
    entry->loop = this;
    mSources.push_back(entry);
    return std::make_unique<Source>(std::move(entry));
}

std::unique_ptr<RunLoopTimer> ManualRunLoop::AddTimer(uint32_t intervalMs, std::function<void()> fire)
{
    auto entry = std::make_shared<TimerEntry>();
    entry->fire = std::move(fire);
    entry->interval = std::max<uint32_t>(1, intervalMs);
    entry->due = mClock.NowMs();
    entry->loop = this;
    mTimers.push_back(entry);
    return std::make_unique<Timer>(std::move(entry));
}

int ManualRunLoop::RunOnePass()
{
    int calls = 0;
    // Work on copies: callbacks may add or remove sources and timers.
    const auto sources = mSources;
    for (const auto& entry : sources) {
        if (entry->alive && entry->signalled.exchange(false)) {
            ++calls;
            entry->work();
        }
    }
    const auto timers = mTimers;
    for (const auto& entry : timers) {
        const uint32_t now = mClock.NowMs();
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
    const bool outerStop = mStopRequested;
    mStopRequested = false;
    while (!mStopRequested && RunOnePass() > 0) {
    }
    mStopRequested = outerStop;
}

bool ManualRunLoop::NextDue(uint32_t limit, uint32_t& due) const
{
    bool found = false;
    for (const auto& entry : mTimers) {
        if (entry->alive && AtOrBefore(entry->due, limit) && (!found || AtOrBefore(entry->due, due))) {
            due = entry->due;
            found = true;
        }
    }
    return found;
}

int ManualRunLoop::Advance(uint32_t ms)
{
    const uint32_t target = mClock.NowMs() + ms;
    int calls = RunPending();
    uint32_t due = 0;
    while (NextDue(target, due)) {
        if (!AtOrBefore(due, mClock.NowMs())) {
            mClock.Set(due);
        }
        calls += RunPending();
    }
    mClock.Set(target);
    return calls + RunPending();
}

bool ManualRunLoop::HasPendingWork() const
{
    const uint32_t now = mClock.NowMs();
    for (const auto& entry : mSources) {
        if (entry->alive && entry->signalled.load()) {
            return true;
        }
    }
    for (const auto& entry : mTimers) {
        if (entry->alive && AtOrBefore(entry->due, now)) {
            return true;
        }
    }
    return false;
}

} // namespace platform
