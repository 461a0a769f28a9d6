#pragma once

#include "framework/LThreadMsgHandler.h"

#include <memory>

// A posted message that owns the object its lParam refers to. The handler
// borrows it while the message is dispatched; the object goes with the
// message, also when the message is dropped because its receiver is gone or
// the queue is closed, so nothing leaks and nothing is read after it went.
template <class T>
class LCmdMessageOwning : public LCmdMessage {
public:
    LCmdMessageOwning(int32_t message, intptr_t wParam, std::unique_ptr<T> payload)
        : LCmdMessage(message, 0, wParam, reinterpret_cast<intptr_t>(payload.get())), m_payload(std::move(payload))
    {
    }

private:
    std::unique_ptr<T> m_payload;
};

// Queues the message with its payload; false (and the payload released)
// when the handler has no thread.
template <class T>
bool PostOwned(LThreadMsgHandler& handler, int32_t message, intptr_t wParam, std::unique_ptr<T> payload)
{
    return handler.Enqueue(std::make_unique<LCmdMessageOwning<T>>(message, wParam, std::move(payload)));
}

// The payload of a message posted with PostOwned (none when there is none).
template <class T>
[[nodiscard]] T* BorrowPayload(intptr_t lParam) noexcept
{
    return reinterpret_cast<T*>(lParam);
}
