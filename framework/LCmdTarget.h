#pragma once

#include "framework/LCmdMessage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>

class LCmdTarget;

// How an entry's handler is called.
enum class LMsgDispatch {
    Void,     // handler (): commands, close, destroy, paint
    WL,       // handler (wParam, lParam): private messages, device change, power
    Create,   // handler (scratch create record): create
    Size,     // handler (0, width, height): size
    Timer,    // handler (reference to a copy of the timer id): timer
    UpdateUI, // handler (reference to the enabled byte): update-UI queries
};

// Scratch record handed to create handlers; they must not rely on it.
struct LCreateRecord {
    intptr_t reserved[4] = {};
};

// One row of a message map: (message, code, [first id, last id]) -> handler.
struct LMsgMapEntry {
    int32_t message;
    int32_t code;
    int32_t firstId;
    int32_t lastId;
    LMsgDispatch dispatch;
    // Calls the class's handler on the target (adjusted to the class).
    LMsgResult (*call)(LCmdTarget& target, LCmdMessage& message);

    [[nodiscard]] constexpr bool Matches(int32_t msg, int32_t msgCode, uint32_t id) const noexcept
    {
        return message == msg && code == msgCode && static_cast<int64_t>(firstId) <= static_cast<int64_t>(id) &&
               static_cast<int64_t>(id) <= static_cast<int64_t>(lastId);
    }
};

// A class's map: its entries and its base class's map (none at the root).
struct LMessageMap {
    const LMessageMap* base;
    std::span<const LMsgMapEntry> entries;
};

// Something that receives command messages. Every target gets a serial
// number of its own from a process-wide counter, so a new target built where
// a freed one lived is never taken for it.
class LCmdTarget {
public:
    LCmdTarget() noexcept;
    LCmdTarget(const LCmdTarget&) = delete;
    LCmdTarget& operator=(const LCmdTarget&) = delete;
    virtual ~LCmdTarget();

    // Takes ownership of a record meant for this target's thread.
    virtual bool Enqueue(std::unique_ptr<LCmdMessage> record) = 0;
    // Looks the message up from the most derived map to the root; 0 when no
    // entry takes it.
    virtual LMsgResult Dispatch(LCmdMessage& message);
    [[nodiscard]] virtual const LMessageMap* GetMessageMap() const;

    [[nodiscard]] uint32_t GetSerial() const noexcept { return m_serial; }

private:
    uint32_t m_serial;
};

// ---- building map entries from member operations ---------------------------

namespace framework_detail {

template <class F>
struct MemberTraits;
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
};
template <class R, class C, class... A>
struct MemberTraits<R (C::*)(A...) noexcept> : MemberTraits<R (C::*)(A...)> {};

template <class To>
To ToArg(intptr_t value)
{
    if constexpr (std::is_pointer_v<To>) {
        return reinterpret_cast<To>(value);
    } else {
        return static_cast<To>(value);
    }
}

template <auto Handler, class... Args>
LMsgResult Invoke(LCmdTarget& target, Args&&... args)
{
    using Traits = MemberTraits<decltype(Handler)>;
    auto& self = static_cast<typename Traits::Class&>(target);
    if constexpr (std::is_void_v<typename Traits::Result>) {
        (self.*Handler)(std::forward<Args>(args)...);
        return 0;
    } else {
        return static_cast<LMsgResult>((self.*Handler)(std::forward<Args>(args)...));
    }
}

template <LMsgDispatch Kind, auto Handler>
LMsgResult Call(LCmdTarget& target, LCmdMessage& message)
{
    if constexpr (Kind == LMsgDispatch::Void) {
        return Invoke<Handler>(target);
    } else if constexpr (Kind == LMsgDispatch::WL) {
        return Invoke<Handler>(target, message.GetWParam(), message.GetLParam());
    } else if constexpr (Kind == LMsgDispatch::Create) {
        LCreateRecord scratch;
        return Invoke<Handler>(target, &scratch);
    } else if constexpr (Kind == LMsgDispatch::Size) {
        return Invoke<Handler>(target, 0u, static_cast<int32_t>(message.GetWParam()),
                               static_cast<int32_t>(message.GetLParam()));
    } else if constexpr (Kind == LMsgDispatch::Timer) {
        uintptr_t timerId = static_cast<uintptr_t>(message.GetWParam());
        return Invoke<Handler>(target, &timerId);
    } else {
        return Invoke<Handler>(target, reinterpret_cast<uint8_t*>(message.GetLParam()));
    }
}

} // namespace framework_detail

// A map entry calling a member operation (a virtual one is looked up on the
// target at call time). The operation may answer void (result 0) or a number.
template <LMsgDispatch Kind, auto Handler>
constexpr LMsgMapEntry MsgEntry(int32_t message, int32_t code, int32_t firstId, int32_t lastId)
{
    static_assert(std::is_base_of_v<LCmdTarget, typename framework_detail::MemberTraits<decltype(Handler)>::Class>,
                  "message handlers are members of command targets");
    return {message, code, firstId, lastId, Kind, &framework_detail::Call<Kind, Handler>};
}

// Menu or control command (273) with one id or an id range: handler ().
template <auto Handler>
constexpr LMsgMapEntry MsgOnCommand(int32_t id)
{
    return MsgEntry<LMsgDispatch::Void, Handler>(kWmCommand, kMsgCodeNormal, id, id);
}
template <auto Handler>
constexpr LMsgMapEntry MsgOnCommandRange(int32_t firstId, int32_t lastId)
{
    return MsgEntry<LMsgDispatch::Void, Handler>(kWmCommand, kMsgCodeNormal, firstId, lastId);
}
// Update-UI query of a command id: handler (uint8_t* enabled).
template <auto Handler>
constexpr LMsgMapEntry MsgOnUpdateUI(int32_t id)
{
    return MsgEntry<LMsgDispatch::UpdateUI, Handler>(kWmCommand, kMsgCodeUpdateUI, id, id);
}
// A message without an id taking (wParam, lParam): private messages, device
// change, power broadcast.
template <auto Handler>
constexpr LMsgMapEntry MsgOnMessage(int32_t message)
{
    return MsgEntry<LMsgDispatch::WL, Handler>(message, kMsgCodeNormal, 0, 0);
}
// A message without an id and without parameters: close, destroy, paint.
template <auto Handler>
constexpr LMsgMapEntry MsgOnSignal(int32_t message)
{
    return MsgEntry<LMsgDispatch::Void, Handler>(message, kMsgCodeNormal, 0, 0);
}
template <auto Handler>
constexpr LMsgMapEntry MsgOnCreate()
{
    return MsgEntry<LMsgDispatch::Create, Handler>(kWmCreate, kMsgCodeNormal, 0, 0);
}
template <auto Handler>
constexpr LMsgMapEntry MsgOnSize()
{
    return MsgEntry<LMsgDispatch::Size, Handler>(kWmSize, kMsgCodeNormal, 0, 0);
}
template <auto Handler>
constexpr LMsgMapEntry MsgOnTimer()
{
    return MsgEntry<LMsgDispatch::Timer, Handler>(kWmTimer, kMsgCodeNormal, 0, 0);
}
