#pragma once

#include "framework/LMidiClient.h"
#include "framework/LPostTarget.h"

// The application's MIDI client: every setup change becomes a device-change
// message (537, arrival, MIDI device record) for the main frame. The change
// arrives on the MIDI back end's thread, so the message is posted; the rescan
// itself waits for the main frame's next tick.
//
// The back end's thread outlives the main frame, so the client never names
// the frame: the start-up gives it a post target and takes it back before the
// frame goes.
class CMidiClient : public LMidiClient {
public:
    using LMidiClient::LMidiClient;

    void SetPostTarget(LThreadMsgHandler* target) { m_target.Set(target); }

    void OnNotification(int32_t messageId) override;

private:
    LPostTarget m_target;
};
