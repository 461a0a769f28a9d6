/*
 * Numbers each command target and finds a handler for a message by walking the target's chain of
 * message maps.
 */
#include "framework/LCmdTarget.h"

#include <atomic>

namespace {

// Process-wide, constant-initialised: every target takes the next number.
constinit std::atomic<uint32_t> g_nextSerial{0};

} // namespace

// fetch_add answers the old value, so the first target gets serial 1.
LCmdTarget::LCmdTarget() noexcept : m_serial(g_nextSerial.fetch_add(1) + 1) {}

LCmdTarget::~LCmdTarget() = default;

LMsgResult LCmdTarget::Dispatch(LCmdMessage& message)
{
    for (const LMessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const LMsgMapEntry& entry : map->entries) {
            // A message value of -1 ends a map's entries early, and the search goes on in the base
            // map.
            if (entry.message == -1) {
                break;
            }
            if (entry.Matches(message.GetMessage(), message.GetCode(), message.GetId())) {
                return message.CallEntry(*this, entry);
            }
        }
    }
    return 0;
}

const LMessageMap* LCmdTarget::GetMessageMap() const
{
    return nullptr;
}
