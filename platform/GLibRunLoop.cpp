#include "platform/GLibRunLoop.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace platform {

// The loop's own records of its sources live in a named namespace: the loop's
// Impl holds them, and a class of the anonymous namespace would give it a
// member that differs per translation unit.
namespace glib_loop_detail {

// ---- posted-work source: signalled from any thread, dispatched on the loop.

struct WorkSource {
    GSource base;
    std::atomic<bool> signalled;
    std::function<void()> work;
};

} // namespace glib_loop_detail

namespace {

using glib_loop_detail::WorkSource;

gboolean WorkPrepare(GSource* source, gint* timeout)
{
    *timeout = -1;
    return reinterpret_cast<WorkSource*>(source)->signalled.load() ? TRUE : FALSE;
}

gboolean WorkCheck(GSource* source)
{
    return reinterpret_cast<WorkSource*>(source)->signalled.load() ? TRUE : FALSE;
}

gboolean WorkDispatch(GSource* source, GSourceFunc, gpointer)
{
    auto* self = reinterpret_cast<WorkSource*>(source);
    if (self->signalled.exchange(false) && self->work) {
        self->work();
    }
    return G_SOURCE_CONTINUE;
}

void WorkFinalize(GSource* source)
{
    auto* self = reinterpret_cast<WorkSource*>(source);
    self->work.~function();
    self->signalled.~atomic();
}

GSourceFuncs g_workFuncs = {WorkPrepare, WorkCheck, WorkDispatch, WorkFinalize, nullptr, nullptr};

} // namespace

namespace glib_loop_detail {

// The posted-work sources of one loop, so that a timer's firing can run the
// work it posted before the loop waits again. Sources may be made and ended
// on other threads than the loop's.
struct WorkSources {
    std::mutex mutex;
    std::vector<WorkSource*> sources;

    void Add(WorkSource* source)
    {
        const std::lock_guard lock(mutex);
        sources.push_back(source);
    }

    void Remove(WorkSource* source)
    {
        const std::lock_guard lock(mutex);
        sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
    }

    // Runs every source signalled now, as the loop's next pass would, but
    // without a pass of its own: the frame's tick arrives as a message its
    // timer posts, and a second pass per tick doubles what an idle window
    // costs. A source ended by work run before it is left out.
    void RunSignalled()
    {
        std::vector<WorkSource*> ready;
        {
            const std::lock_guard lock(mutex);
            for (WorkSource* source : sources) {
                if (source->signalled.load()) {
                    g_source_ref(&source->base);
                    ready.push_back(source);
                }
            }
        }
        for (WorkSource* source : ready) {
            if (!g_source_is_destroyed(&source->base)) {
                WorkDispatch(&source->base, nullptr, nullptr);
            }
            g_source_unref(&source->base);
        }
    }
};

} // namespace glib_loop_detail

namespace {

using glib_loop_detail::WorkSources;

class GLibSource final : public RunLoopSource {
public:
    GLibSource(GMainContext* context, std::shared_ptr<WorkSources> loopSources, std::function<void()> work)
        : m_context(context), m_loopSources(std::move(loopSources))
    {
        GSource* source = g_source_new(&g_workFuncs, sizeof(WorkSource));
        m_source = reinterpret_cast<WorkSource*>(source);
        new (&m_source->signalled) std::atomic<bool>(false);
        new (&m_source->work) std::function<void()>(std::move(work));
        g_source_set_can_recurse(source, TRUE);
        g_source_set_name(source, "kq-posted-messages");
        g_source_attach(source, context);
        m_loopSources->Add(m_source);
    }
    ~GLibSource() override
    {
        m_loopSources->Remove(m_source);
        g_source_destroy(&m_source->base);
        g_source_unref(&m_source->base);
    }
    void Signal() override
    {
        m_source->signalled.store(true);
        // The thread that runs the loop reaches the source's prepare before
        // it next waits: waking it would only cost it a second pass.
        if (!g_main_context_is_owner(m_context)) {
            g_main_context_wakeup(m_context);
        }
    }

private:
    GMainContext* m_context;
    std::shared_ptr<WorkSources> m_loopSources;
    WorkSource* m_source;
};

// ---- repeating timer, first firing immediate.
//
// The source answers its own prepare and check rather than setting a ready
// time: a ready time set while the source dispatches wakes the loop once
// more (the source may recurse, so it is never blocked), and a wake-up per
// tick doubles what an idle window costs.

struct TimerSource {
    GSource base;
    gint64 intervalUs;
    gint64 scheduledUs;
    std::function<void()> fire;
    std::shared_ptr<WorkSources> loopSources;
};

gboolean TimerPrepare(GSource* source, gint* timeout)
{
    auto* self = reinterpret_cast<TimerSource*>(source);
    const gint64 now = g_source_get_time(source);
    if (now >= self->scheduledUs) {
        *timeout = 0;
        return TRUE;
    }
    // Rounded up: a wait that ends before the firing is a wasted pass.
    *timeout = static_cast<gint>((self->scheduledUs - now + 999) / 1000);
    return FALSE;
}

gboolean TimerCheck(GSource* source)
{
    return g_source_get_time(source) >= reinterpret_cast<TimerSource*>(source)->scheduledUs ? TRUE : FALSE;
}

gboolean TimerDispatch(GSource* source, GSourceFunc, gpointer)
{
    auto* self = reinterpret_cast<TimerSource*>(source);
    // Every timer of one interval keeps to one grid, the interval's multiples
    // on the monotonic clock, so that such timers fire in one pass of the loop
    // rather than waking it once each. Missed firings are skipped.
    const gint64 now = g_source_get_time(source);
    self->scheduledUs = (now / self->intervalUs + 1) * self->intervalUs;
    if (self->fire) {
        self->fire();
    }
    self->loopSources->RunSignalled();
    return G_SOURCE_CONTINUE;
}

void TimerFinalize(GSource* source)
{
    auto* self = reinterpret_cast<TimerSource*>(source);
    self->fire.~function();
    self->loopSources.~shared_ptr();
}

GSourceFuncs g_timerFuncs = {TimerPrepare, TimerCheck, TimerDispatch, TimerFinalize, nullptr, nullptr};

class GLibTimer final : public RunLoopTimer {
public:
    GLibTimer(GMainContext* context, std::shared_ptr<WorkSources> loopSources, uint32_t intervalMs,
              std::function<void()> fire)
    {
        GSource* source = g_source_new(&g_timerFuncs, sizeof(TimerSource));
        m_source = reinterpret_cast<TimerSource*>(source);
        new (&m_source->fire) std::function<void()>(std::move(fire));
        new (&m_source->loopSources) std::shared_ptr<WorkSources>(std::move(loopSources));
        m_source->intervalUs = static_cast<gint64>(intervalMs == 0 ? 1 : intervalMs) * 1000;
        m_source->scheduledUs = g_get_monotonic_time();
        g_source_set_can_recurse(source, TRUE);
        g_source_set_name(source, "kq-timer");
        g_source_attach(source, context);
    }
    ~GLibTimer() override
    {
        g_source_destroy(&m_source->base);
        g_source_unref(&m_source->base);
    }

private:
    TimerSource* m_source;
};

} // namespace

struct GLibRunLoop::Impl {
    GMainContext* context = nullptr;
    std::shared_ptr<WorkSources> workSources = std::make_shared<WorkSources>();
    bool pushed = false;
    std::vector<GMainLoop*> running;
};

GLibRunLoop::GLibRunLoop(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

std::unique_ptr<GLibRunLoop> GLibRunLoop::ForMainContext()
{
    auto impl = std::make_unique<Impl>();
    impl->context = g_main_context_ref(g_main_context_default());
    return std::unique_ptr<GLibRunLoop>(new GLibRunLoop(std::move(impl)));
}

std::unique_ptr<GLibRunLoop> GLibRunLoop::ForNewThreadContext()
{
    auto impl = std::make_unique<Impl>();
    impl->context = g_main_context_new();
    g_main_context_push_thread_default(impl->context);
    impl->pushed = true;
    return std::unique_ptr<GLibRunLoop>(new GLibRunLoop(std::move(impl)));
}

GLibRunLoop::~GLibRunLoop()
{
    if (m_impl->pushed) {
        g_main_context_pop_thread_default(m_impl->context);
    }
    g_main_context_unref(m_impl->context);
}

std::unique_ptr<RunLoopSource> GLibRunLoop::AddSource(std::function<void()> work)
{
    return std::make_unique<GLibSource>(m_impl->context, m_impl->workSources, std::move(work));
}

std::unique_ptr<RunLoopTimer> GLibRunLoop::AddTimer(uint32_t intervalMs, std::function<void()> fire)
{
    return std::make_unique<GLibTimer>(m_impl->context, m_impl->workSources, intervalMs, std::move(fire));
}

void GLibRunLoop::Run()
{
    GMainLoop* loop = g_main_loop_new(m_impl->context, FALSE);
    m_impl->running.push_back(loop);
    g_main_loop_run(loop);
    m_impl->running.pop_back();
    g_main_loop_unref(loop);
}

void GLibRunLoop::Stop()
{
    if (!m_impl->running.empty()) {
        g_main_loop_quit(m_impl->running.back());
    }
}

Clock& GLibRunLoop::GetClock()
{
    return SystemClock();
}

bool GLibRunLoop::Iterate()
{
    return g_main_context_iteration(m_impl->context, FALSE) != FALSE;
}

} // namespace platform
