#pragma once

#include "framework/LMidiClient.h"

// The application's MIDI client: every setup change becomes a device-change
// message (537, arrival, MIDI device record) for the main frame. The change
// arrives on the MIDI back end's thread, so the message is posted; the rescan
// itself waits for the main frame's next tick.
class CMidiClient : public LMidiClient {
public:
    using LMidiClient::LMidiClient;

    void OnNotification(int32_t messageId) override;
};
