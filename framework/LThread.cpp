/*
 * Runs a message loop on a thread. Another thread pushes records into a queue and raises an event
 * bit, and the loop delivers each record to the thread itself or to a bound handler matched by
 * address and serial. LThread waits on its own condition. LThreadRunLoop instead signals a source
 * on a platform run loop, whose callback handles the events. LThreadRunLoopMain adopts the thread
 * that calls Start rather than creating one. The queue is opened by the started loop, not by
 * construction.
 */
#include "framework/LThread.h"

#include <atomic>

namespace {

// The framework's main-thread object: set by its constructor, read by every
// new handler (possibly on another thread).
constinit std::atomic<LThreadRunLoopMain*> g_mainThread{nullptr};

// Holds a platform mutex for a scope.
class MutexHold {
public:
    explicit MutexHold(platform::Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~MutexHold() { m_mutex.Unlock(); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    platform::Mutex& m_mutex;
};

} // namespace

// -------------------------------------------------------------------- LThread

LThread::LThread()
{
    // A thread handles its own messages.
    AttachThread(this);
}

LThread::~LThread()
{
    // A thread destroyed from its own loop skips Stop, which could not join itself.
    if (m_systemThread.IsJoinable() && !IsCurrentThread()) {
        (void)Stop();
    }
    // Handlers still bound here lose their thread (posts to them then fail).
    LLockGuard guard(m_handlersLock);
    while (LThreadMsgHandler* handler = m_handlers.PopFront()) {
        handler->m_thread.store(nullptr);
    }
}

void LThread::PrepareAttributes(platform::ThreadAttributes&) {}

bool LThread::Start()
{
    // The thread counts as already started when a thread id is set or the system thread is still
    // joinable.
    if (GetThreadId() != platform::ThreadId() || m_systemThread.IsJoinable()) {
        return true;
    }
    {
        LLockGuard guard(m_eventLock);
        m_events = 0;
        m_started = false;
    }
    platform::ThreadAttributes attributes;
    // Asked for; the platform falls back to normal scheduling when refused,
    // so a start never waits for a thread that was not created.
    attributes.policy = platform::ThreadAttributes::Policy::FirstInFirstOut;
    PrepareAttributes(attributes);
    // The event lock is taken before the thread exists, and m_started is set under the same lock,
    // so the new thread's signal cannot fall between the check and the wait.
    LLockGuard guard(m_eventLock);
    if (!m_systemThread.Start(attributes, [this] { ThreadBody(); })) {
        return false;
    }
    while (!m_started) {
        WaitCondition(m_eventLock);
    }
    // Returns true once Init has run, whatever Init returned; m_initOk keeps that result.
    return true;
}

void LThread::ThreadBody()
{
    // The id is set first so that IsCurrentThread holds inside Init and Run.
    m_threadId.store(platform::CurrentThreadId());
    m_initOk = Init();
    {
        LLockGuard guard(m_eventLock);
        m_started = true;
        SignalCondition();
    }
    if (m_initOk) {
        (void)Run();
    }
    Exit();
}

int LThread::Stop()
{
    if (IsCurrentThread()) {
        Quit();
        return 0;
    }
    int error = 0;
    // The loop is asked to quit through an event, then the caller waits for the thread to end.
    if (m_systemThread.IsJoinable()) {
        RaiseEvents(kThreadEventQuit);
        error = m_systemThread.Join();
    }
    // Clearing the id lets a later Start begin again.
    m_threadId.store(platform::ThreadId());
    return error;
}

void LThread::OnStopping() {}

bool LThread::Init()
{
    return true;
}

int LThread::Run()
{
    m_queue.Open();
    m_running.store(true);
    do {
        uint32_t events = WaitEvents();
        if (events != 0) {
            OnEvents(events);
        }
        // Queued records are delivered before a quit, and Quit drains once more after closing the
        // queue to catch records pushed in between.
        DrainQueue();
        if ((events & kThreadEventQuit) != 0) {
            Quit();
        }
    } while (m_running.load());
    return 0;
}

void LThread::Exit() {}

bool LThread::PostMessage(std::unique_ptr<LCmdMessage> record)
{
    // The queue lock and the event lock are never held together.
    if (!m_queue.Push(std::move(record))) {
        return false;
    }
    RaiseEvents(kThreadEventMessages);
    return true;
}

void LThread::OnEvents(uint32_t&) {}

void LThread::DeliverMessage(LCmdMessage& record)
{
    const uintptr_t identity = record.GetTargetIdentity();
    // An identity of 0, or the thread's own handler address, goes to the thread itself.
    if (identity == 0 || identity == reinterpret_cast<uintptr_t>(static_cast<LThreadMsgHandler*>(this))) {
        (void)record.DispatchTo(*this);
        return;
    }
    LThreadMsgHandler* target = nullptr;
    {
        LLockGuard guard(m_handlersLock);
        // Address and serial must both match: a handler that died (or a new
        // one living at its address) gets nothing.
        target = m_handlers.FindIf([&](const LThreadMsgHandler& handler) {
            return reinterpret_cast<uintptr_t>(&handler) == identity &&
                   handler.GetSerial() == record.GetTargetSerial();
        });
    }
    // Dispatch runs after the handlers lock has been released.
    if (target != nullptr) {
        (void)record.DispatchTo(*target);
    }
}

void LThread::Quit()
{
    OnStopping();
    m_running.store(false);
    m_queue.Close();
    DrainQueue();
}

void LThread::DrainQueue()
{
    while (std::unique_ptr<LCmdMessage> record = m_queue.Pop()) {
        DeliverMessage(*record);
    }
}

bool LThread::IsCurrentThread() const noexcept
{
    return GetThreadId() == platform::CurrentThreadId();
}

bool LThread::HasHandler(const LThreadMsgHandler* handler)
{
    LLockGuard guard(m_handlersLock);
    return m_handlers.Contains(handler);
}

void LThread::AddHandler(LThreadMsgHandler* handler)
{
    LLockGuard guard(m_handlersLock);
    m_handlers.Join(handler);
}

void LThread::RemoveHandler(LThreadMsgHandler* handler)
{
    LLockGuard guard(m_handlersLock);
    (void)m_handlers.Leave(handler);
}

// ------------------------------------------------------------- LThreadRunLoop

LThreadRunLoop::LThreadRunLoop() = default;

LThreadRunLoop::~LThreadRunLoop()
{
    if (!IsCurrentThread()) {
        (void)Stop();
    }
    RemoveSource();
}

void LThreadRunLoop::Signal()
{
    const MutexHold hold(m_sourceLock);
    if (m_source != nullptr) {
        // With a source installed, the run loop is woken; before the source is installed or after
        // it is removed, the condition is signalled instead.
        m_source->Signal();
    } else {
        SignalCondition();
    }
}

bool LThreadRunLoop::Init()
{
    m_queue.Open();
    InstallSource(platform::CurrentRunLoop());
    return true;
}

int LThreadRunLoop::Run()
{
    if (m_runLoop != nullptr) {
        m_runLoop->Run();
    }
    RemoveSource();
    return 0;
}

void LThreadRunLoop::Quit()
{
    m_queue.Close();
    DrainQueue();
    if (m_runLoop != nullptr) {
        m_runLoop->Stop();
    }
}

void LThreadRunLoop::Perform()
{
    for (;;) {
        // Repeats until TakeEvents yields no bits, so events raised during a round are handled
        // before control goes back to the run loop.
        uint32_t events = TakeEvents();
        if (events == 0) {
            return;
        }
        OnEvents(events);
        DrainQueue();
        if ((events & kThreadEventQuit) != 0) {
            Quit();
        }
    }
}

void LThreadRunLoop::InstallSource(platform::RunLoop& loop)
{
    // The source is created outside the source lock; its callback handles events on the thread
    // that runs this loop.
    auto source = loop.AddSource([this] { Perform(); });
    {
        const MutexHold hold(m_sourceLock);
        m_runLoop = &loop;
        m_source = std::move(source);
    }
    // Events raised before the source existed are not lost.
    m_source->Signal();
}

void LThreadRunLoop::RemoveSource()
{
    std::unique_ptr<platform::RunLoopSource> source;
    {
        const MutexHold hold(m_sourceLock);
        // The source is moved out under the lock, so a concurrent Signal sees either the installed
        // source or null.
        source = std::move(m_source);
    }
    // Destroyed outside the lock.
    source.reset();
}

// --------------------------------------------------------- LThreadRunLoopMain

LThreadRunLoopMain::LThreadRunLoopMain()
{
    g_mainThread.store(this);
}

LThreadRunLoopMain::~LThreadRunLoopMain()
{
    LThreadRunLoopMain* self = this;
    // The pointer is cleared only if this is still the registered main object.
    g_mainThread.compare_exchange_strong(self, nullptr);
    RemoveSource();
}

bool LThreadRunLoopMain::Start()
{
    // Adopts the calling thread instead of starting one; a second call finds the id set and does
    // nothing.
    if (GetThreadId() == platform::ThreadId()) {
        m_threadId.store(platform::CurrentThreadId());
        m_queue.Open();
        InstallSource(platform::CurrentRunLoop());
    }
    return true;
}

int LThreadRunLoopMain::Run()
{
    // There is no loop of its own: Perform runs when the run loop of the thread that called Start
    // processes the source.
    return 0;
}

LThreadRunLoopMain* LThreadRunLoopMain::Get() noexcept
{
    return g_mainThread.load();
}
