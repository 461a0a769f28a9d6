#pragma once

#include "framework/LObjLinker.h"

#include <cstdint>

class LCmdTarget;
class LThreadMsgHandler;
struct LMsgMapEntry;

// Result of a dispatched message; wide enough to carry a reference.
using LMsgResult = intptr_t;

// Window-message numbers of the desktop side; from kWmPrivate up they are
// the application's own.
enum LWindowMessage : int32_t {
    kWmCreate = 1,
    kWmDestroy = 2,
    kWmSize = 5,
    kWmPaint = 15,
    kWmClose = 16,
    kWmCommand = 273,
    kWmTimer = 275,
    kWmPowerBroadcast = 536,
    kWmDeviceChange = 537,
    kWmPrivate = 0x8000,
};

// Notification codes: 0 for ordinary messages, -1 for an update-UI query.
inline constexpr int32_t kMsgCodeNormal = 0;
inline constexpr int32_t kMsgCodeUpdateUI = -1;

// A command message. Parameters are pointer-wide, so references survive in
// them on 64-bit builds. A posted message sits in its thread's queue through
// its link; the queue owns it until it is dispatched or dropped.
class LCmdMessage : public LObjLinker<LCmdMessage> {
public:
    LCmdMessage(int32_t message, uint32_t id, intptr_t wParam = 0, intptr_t lParam = 0,
                int32_t code = kMsgCodeNormal) noexcept;
    LCmdMessage(const LCmdMessage&) = delete;
    LCmdMessage& operator=(const LCmdMessage&) = delete;
    virtual ~LCmdMessage();

    // Runs the entry's dispatcher for the target; answers its result.
    virtual LMsgResult CallEntry(LCmdTarget& target, const LMsgMapEntry& entry);
    // Answers the target's dispatch of this message.
    virtual LMsgResult DispatchTo(LCmdTarget& target);

    [[nodiscard]] int32_t GetMessage() const noexcept { return m_message; }
    [[nodiscard]] int32_t GetCode() const noexcept { return m_code; }
    [[nodiscard]] uint32_t GetId() const noexcept { return m_id; }
    [[nodiscard]] intptr_t GetWParam() const noexcept { return m_wParam; }
    [[nodiscard]] intptr_t GetLParam() const noexcept { return m_lParam; }
    void SetCode(int32_t code) noexcept { m_code = code; }
    void SetParams(intptr_t wParam, intptr_t lParam) noexcept
    {
        m_wParam = wParam;
        m_lParam = lParam;
    }

    // The handler a posted message is meant for, kept as an identity (its
    // address and serial), never dereferenced: the handler may be gone.
    void SetTarget(const LThreadMsgHandler* handler, uint32_t serial) noexcept;
    [[nodiscard]] uintptr_t GetTargetIdentity() const noexcept { return m_targetHandler; }
    [[nodiscard]] uint32_t GetTargetSerial() const noexcept { return m_targetSerial; }

    // Clears target and code, sets message and id (the record form).
    void Init(int32_t message, uint32_t id) noexcept;

private:
    uintptr_t m_targetHandler = 0;
    uint32_t m_targetSerial = 0;
    int32_t m_message;
    int32_t m_code;
    uint32_t m_id;
    intptr_t m_wParam;
    intptr_t m_lParam;
};

// The framework's name for resetting a record.
inline void LCmdMessageInit(LCmdMessage& record, int32_t message, uint32_t id) noexcept
{
    record.Init(message, id);
}

// Update-UI query for a command id: its answer byte starts as enabled (1); a
// handler may clear it. lParam refers to the byte.
class LCmdMsgUpdCmdUI : public LCmdMessage {
public:
    explicit LCmdMsgUpdCmdUI(uint32_t id) noexcept;
    [[nodiscard]] bool IsEnabled() const noexcept { return m_enabled != 0; }
    [[nodiscard]] uint8_t GetAnswer() const noexcept { return m_enabled; }

private:
    uint8_t m_enabled = 1;
};

// Size message: wParam the new width, lParam the new height.
class LCmdMsgWmSize : public LCmdMessage {
public:
    LCmdMsgWmSize(int32_t width, int32_t height) noexcept : LCmdMessage(kWmSize, 0, width, height) {}
};
