#include "platform/GLibRunLoop.h"

#include <glib.h>

#include <atomic>
#include <new>
#include <vector>

namespace platform {

namespace {

// ---- posted-work source: signalled from any thread, dispatched on the loop.

struct WorkSource {
    GSource base;
    std::atomic<bool> signalled;
    std::function<void()> work;
};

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

class GLibSource final : public RunLoopSource {
public:
    GLibSource(GMainContext* context, std::function<void()> work) : m_context(context)
    {
        GSource* source = g_source_new(&g_workFuncs, sizeof(WorkSource));
        m_source = reinterpret_cast<WorkSource*>(source);
        new (&m_source->signalled) std::atomic<bool>(false);
        new (&m_source->work) std::function<void()>(std::move(work));
        g_source_set_can_recurse(source, TRUE);
        g_source_set_name(source, "kq-posted-messages");
        g_source_attach(source, context);
    }
    ~GLibSource() override
    {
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
    WorkSource* m_source;
};

// ---- repeating timer, first firing immediate.

struct TimerSource {
    GSource base;
    gint64 intervalUs;
    gint64 scheduledUs;
    std::function<void()> fire;
};

gboolean TimerDispatch(GSource* source, GSourceFunc, gpointer)
{
    auto* self = reinterpret_cast<TimerSource*>(source);
    // Next firing on the timer's own grid; missed firings are skipped.
    const gint64 now = g_source_get_time(source);
    self->scheduledUs += self->intervalUs;
    while (self->scheduledUs <= now) {
        self->scheduledUs += self->intervalUs;
    }
    g_source_set_ready_time(source, self->scheduledUs);
    if (self->fire) {
        self->fire();
    }
    return G_SOURCE_CONTINUE;
}

void TimerFinalize(GSource* source)
{
    reinterpret_cast<TimerSource*>(source)->fire.~function();
}

GSourceFuncs g_timerFuncs = {nullptr, nullptr, TimerDispatch, TimerFinalize, nullptr, nullptr};

class GLibTimer final : public RunLoopTimer {
public:
    GLibTimer(GMainContext* context, uint32_t intervalMs, std::function<void()> fire)
    {
        GSource* source = g_source_new(&g_timerFuncs, sizeof(TimerSource));
        m_source = reinterpret_cast<TimerSource*>(source);
        new (&m_source->fire) std::function<void()>(std::move(fire));
        m_source->intervalUs = static_cast<gint64>(intervalMs == 0 ? 1 : intervalMs) * 1000;
        m_source->scheduledUs = g_get_monotonic_time();
        g_source_set_ready_time(source, m_source->scheduledUs);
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
    return std::make_unique<GLibSource>(m_impl->context, std::move(work));
}

std::unique_ptr<RunLoopTimer> GLibRunLoop::AddTimer(uint32_t intervalMs, std::function<void()> fire)
{
    return std::make_unique<GLibTimer>(m_impl->context, intervalMs, std::move(fire));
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
