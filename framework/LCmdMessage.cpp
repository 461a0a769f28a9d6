#include "framework/LCmdMessage.h"

#include "framework/LCmdTarget.h"

LCmdMessage::LCmdMessage(int32_t message, uint32_t id, intptr_t wParam, intptr_t lParam, int32_t code) noexcept
    : mMessage(message), mCode(code), mId(id), mWParam(wParam), mLParam(lParam)
{
}

LCmdMessage::~LCmdMessage() = default;

LMsgResult LCmdMessage::CallEntry(LCmdTarget& target, const LMsgMapEntry& entry)
{
    return entry.call(target, *this);
}

LMsgResult LCmdMessage::DispatchTo(LCmdTarget& target)
{
    return target.Dispatch(*this);
}

void LCmdMessage::SetTarget(const LThreadMsgHandler* handler, uint32_t serial) noexcept
{
    mTargetHandler = reinterpret_cast<uintptr_t>(handler);
    mTargetSerial = serial;
}

void LCmdMessage::Init(int32_t message, uint32_t id) noexcept
{
    mTargetHandler = 0;
    mTargetSerial = 0;
    mCode = kMsgCodeNormal;
    mMessage = message;
    mId = id;
}

LCmdMsgUpdCmdUI::LCmdMsgUpdCmdUI(uint32_t id) noexcept : LCmdMessage(kWmCommand, id, 0, 0, kMsgCodeUpdateUI)
{
    SetParams(0, reinterpret_cast<intptr_t>(&mEnabled));
}
