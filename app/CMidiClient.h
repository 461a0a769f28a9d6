#pragma once

#include "framework/LMidiClient.h"
#include "framework/LPostTarget.h"

#include <cstdint>

// The record a device change carries: size, device type 5 (interface) and
// the class identifier of the MIDI device interface.
struct SDeviceInterfaceRecord {
    uint32_t size = 28;
    uint32_t deviceType = 5;
    uint32_t reserved = 0;
    uint8_t classId[16] = {};
};

// The class identifier of device interfaces that matter: MIDI devices.
[[nodiscard]] const uint8_t* MidiDeviceClassId();
// A record with type 5 and the MIDI class identifier.
[[nodiscard]] SDeviceInterfaceRecord MidiDeviceRecord();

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
