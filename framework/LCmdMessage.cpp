/*
 * Builds command messages, hands them to targets and resets them for reuse; DispatchTo asks the
 * target to look the message up, and the target comes back through CallEntry to run the matched
 * entry's call function.
 */
#include "framework/LCmdMessage.h"

#include "framework/LCmdTarget.h"

LCmdMessage::LCmdMessage(int32_t message, uint32_t id, intptr_t wParam, intptr_t lParam, int32_t code) noexcept
    : m_message(message), m_code(code), m_id(id), m_wParam(wParam), m_lParam(lParam)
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
    m_targetHandler = reinterpret_cast<uintptr_t>(handler);
    m_targetSerial = serial;
}

void LCmdMessage::Init(int32_t message, uint32_t id) noexcept
{
    m_targetHandler = 0;
    m_targetSerial = 0;
    m_code = kMsgCodeNormal;
    m_message = message;
    m_id = id;
}

LCmdMsgUpdCmdUI::LCmdMsgUpdCmdUI(uint32_t id) noexcept : LCmdMessage(kWmCommand, id, 0, 0, kMsgCodeUpdateUI)
{
    // lParam holds the address of this object's own m_enabled, so a handler writing through it
    // changes the answer read by IsEnabled and GetAnswer.
    SetParams(0, reinterpret_cast<intptr_t>(&m_enabled));
}
