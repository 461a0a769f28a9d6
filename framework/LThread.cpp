#include "framework/LThread.h"

#include <atomic>

namespace {

// The framework's main-thread object: set by its constructor, read by every
// new handler (possibly on another thread).
constinit std::atomic<LThreadRunLoopMain*> gMainThread{nullptr};

// Holds a platform mutex for a scope.
class MutexHold {
public:
    explicit MutexHold(platform::Mutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
    ~MutexHold() { mMutex.Unlock(); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    platform::Mutex& mMutex;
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
    if (mSystemThread.IsJoinable() && !IsCurrentThread()) {
        (void)Stop();
    }
    // Handlers still bound here lose their thread (posts to them then fail).
    LLockGuard guard(mHandlersLock);
    while (LThreadMsgHandler* handler = mHandlers.PopFront()) {
        handler->mThread.store(nullptr);
    }
}

void LThread::PrepareAttributes(platform::ThreadAttributes&) {}

bool LThread::Start()
{
    if (GetThreadId() != platform::ThreadId() || mSystemThread.IsJoinable()) {
        return true;
    }
    {
        LLockGuard guard(mEventLock);
        mEvents = 0;
        mStarted = false;
    }
    platform::ThreadAttributes attributes;
    // Asked for; the platform falls back to normal scheduling when refused,
    // so a start never waits for a thread that was not created.
    attributes.policy = platform::ThreadAttributes::Policy::FirstInFirstOut;
    PrepareAttributes(attributes);
    LLockGuard guard(mEventLock);
    if (!mSystemThread.Start(attributes, [this] { ThreadBody(); })) {
        return false;
    }
    while (!mStarted) {
        WaitCondition(mEventLock);
    }
    return true;
}

void LThread::ThreadBody()
{
    mThreadId.store(platform::CurrentThreadId());
    mInitOk = Init();
    {
        LLockGuard guard(mEventLock);
        mStarted = true;
        SignalCondition();
    }
    if (mInitOk) {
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
    if (mSystemThread.IsJoinable()) {
        RaiseEvents(kThreadEventQuit);
        error = mSystemThread.Join();
    }
    mThreadId.store(platform::ThreadId());
    return error;
}

void LThread::OnStopping() {}

bool LThread::Init()
{
    return true;
}

int LThread::Run()
{
    mQueue.Open();
    mRunning.store(true);
    do {
        uint32_t events = WaitEvents();
        if (events != 0) {
            OnEvents(events);
        }
        DrainQueue();
        if ((events & kThreadEventQuit) != 0) {
            Quit();
        }
    } while (mRunning.load());
    return 0;
}

void LThread::Exit() {}

bool LThread::PostMessage(std::unique_ptr<LCmdMessage> record)
{
    // The queue lock and the event lock are never held together.
    if (!mQueue.Push(std::move(record))) {
        return false;
    }
    RaiseEvents(kThreadEventMessages);
    return true;
}

void LThread::OnEvents(uint32_t&) {}

void LThread::DeliverMessage(LCmdMessage& record)
{
    const uintptr_t identity = record.GetTargetIdentity();
    if (identity == 0 || identity == reinterpret_cast<uintptr_t>(static_cast<LThreadMsgHandler*>(this))) {
        (void)record.DispatchTo(*this);
        return;
    }
    LThreadMsgHandler* target = nullptr;
    {
        LLockGuard guard(mHandlersLock);
        // Address and serial must both match: a handler that died (or a new
        // one living at its address) gets nothing.
        target = mHandlers.FindIf([&](const LThreadMsgHandler& handler) {
            return reinterpret_cast<uintptr_t>(&handler) == identity &&
                   handler.GetSerial() == record.GetTargetSerial();
        });
    }
    if (target != nullptr) {
        (void)record.DispatchTo(*target);
    }
}

void LThread::Quit()
{
    OnStopping();
    mRunning.store(false);
    mQueue.Close();
    DrainQueue();
}

void LThread::DrainQueue()
{
    while (std::unique_ptr<LCmdMessage> record = mQueue.Pop()) {
        DeliverMessage(*record);
    }
}

bool LThread::IsCurrentThread() const noexcept
{
    return GetThreadId() == platform::CurrentThreadId();
}

bool LThread::HasHandler(const LThreadMsgHandler* handler)
{
    LLockGuard guard(mHandlersLock);
    return mHandlers.Contains(handler);
}

void LThread::AddHandler(LThreadMsgHandler* handler)
{
    LLockGuard guard(mHandlersLock);
    mHandlers.Join(handler);
}

void LThread::RemoveHandler(LThreadMsgHandler* handler)
{
    LLockGuard guard(mHandlersLock);
    (void)mHandlers.Leave(handler);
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
    const MutexHold hold(mSourceLock);
    if (mSource != nullptr) {
        mSource->Signal();
    } else {
        SignalCondition();
    }
}

bool LThreadRunLoop::Init()
{
    mQueue.Open();
    InstallSource(platform::CurrentRunLoop());
    return true;
}

int LThreadRunLoop::Run()
{
    if (mRunLoop != nullptr) {
        mRunLoop->Run();
    }
    RemoveSource();
    return 0;
}

void LThreadRunLoop::Quit()
{
    mQueue.Close();
    DrainQueue();
    if (mRunLoop != nullptr) {
        mRunLoop->Stop();
    }
}

void LThreadRunLoop::Perform()
{
    for (;;) {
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
    auto source = loop.AddSource([this] { Perform(); });
    {
        const MutexHold hold(mSourceLock);
        mRunLoop = &loop;
        mSource = std::move(source);
    }
    // Events raised before the source existed are not lost.
    mSource->Signal();
}

void LThreadRunLoop::RemoveSource()
{
    std::unique_ptr<platform::RunLoopSource> source;
    {
        const MutexHold hold(mSourceLock);
        source = std::move(mSource);
    }
    // Destroyed outside the lock.
    source.reset();
}

// --------------------------------------------------------- LThreadRunLoopMain

LThreadRunLoopMain::LThreadRunLoopMain()
{
    gMainThread.store(this);
}

LThreadRunLoopMain::~LThreadRunLoopMain()
{
    LThreadRunLoopMain* self = this;
    gMainThread.compare_exchange_strong(self, nullptr);
    RemoveSource();
}

bool LThreadRunLoopMain::Start()
{
    if (GetThreadId() == platform::ThreadId()) {
        mThreadId.store(platform::CurrentThreadId());
        mQueue.Open();
        InstallSource(platform::CurrentRunLoop());
    }
    return true;
}

int LThreadRunLoopMain::Run()
{
    return 0;
}

LThreadRunLoopMain* LThreadRunLoopMain::Get() noexcept
{
    return gMainThread.load();
}
