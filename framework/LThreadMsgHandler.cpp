/*
 * Routes a handler's messages to the thread it is bound to. Enqueue stamps each record with this
 * handler and its serial before handing it to the thread. Send runs a record at once on the
 * handler's own thread, and also when the handler has no thread.
 */
#include "framework/LThreadMsgHandler.h"

#include "framework/LThread.h"

LThreadMsgHandler::LThreadMsgHandler()
{
    AttachThread(LThreadRunLoopMain::Get());
}

LThreadMsgHandler::~LThreadMsgHandler()
{
    AttachThread(nullptr);
}

bool LThreadMsgHandler::Post(int32_t message, intptr_t wParam, intptr_t lParam)
{
    return Enqueue(std::make_unique<LCmdMessage>(message, 0, wParam, lParam));
}

bool LThreadMsgHandler::Send(int32_t message, intptr_t wParam, intptr_t lParam)
{
    LThread* thread = GetThread();
    if (thread != nullptr && !thread->IsCurrentThread()) {
        return Post(message, wParam, lParam);
    }
    LCmdMessage record(message, 0, wParam, lParam);
    (void)Dispatch(record);
    return true;
}

bool LThreadMsgHandler::Enqueue(std::unique_ptr<LCmdMessage> record)
{
    LThread* thread = GetThread();
    if (thread == nullptr || record == nullptr) {
        return false;
    }
    record->SetTarget(this, GetSerial());
    return thread->PostMessage(std::move(record));
}

void LThreadMsgHandler::AttachThread(LThread* thread)
{
    // The pointer is cleared before the old thread's list is left, so GetThread never answers a
    // thread that no longer lists this handler.
    if (LThread* old = m_thread.exchange(nullptr)) {
        old->RemoveHandler(this);
    }
    if (thread != nullptr) {
        thread->AddHandler(this);
        m_thread.store(thread);
    }
}
