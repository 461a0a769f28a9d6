#pragma once

#include "framework/LCmdTarget.h"
#include "framework/LObjLinker.h"

#include <atomic>
#include <cstdint>
#include <memory>

class LThread;

// A command target bound to a thread: messages posted to it are queued to
// that thread and handled there; a send from that thread runs at once.
// A new handler binds to the framework's main-thread object as it is at that
// moment; a dying handler leaves its thread, so its queued messages are
// dropped.
class LThreadMsgHandler : public LCmdTarget, public LObjLinker<LThreadMsgHandler> {
public:
    LThreadMsgHandler();
    ~LThreadMsgHandler() override;

    // Queues a message (code 0, id 0) for the handler's thread; false (and
    // nothing queued) when it has no thread or the thread's queue is closed.
    virtual bool Post(int32_t message, intptr_t wParam, intptr_t lParam);
    // Runs the message at once on the handler's own thread (true, handled or
    // not); from any other thread it posts and answers the post's result.
    virtual bool Send(int32_t message, intptr_t wParam, intptr_t lParam);
    bool Enqueue(std::unique_ptr<LCmdMessage> record) override;

    // Leaves the current thread's handlers and joins the given one (or none).
    void AttachThread(LThread* thread);
    [[nodiscard]] LThread* GetThread() const noexcept { return m_thread.load(); }

private:
    friend class LThread;
    std::atomic<LThread*> m_thread{nullptr};
};

// A handler meant for the main thread; the same behaviour.
class LThreadMsgHandlerMain : public LThreadMsgHandler {};
