#pragma once

// The console link's MIDI port pair and input handler. The handler runs on
// the MIDI input thread and passes system-exclusive bodies and polyphonic
// key pressure (the console's meter stream) to the receiver.

#include "framework/LMidiPort.h"

class CConsoleSysExReceiver;

class CMidiHandlerKQ64 : public LMidiHandler {
public:
    explicit CMidiHandlerKQ64(CConsoleSysExReceiver& receiver) noexcept : m_receiver(receiver) {}

    int32_t OnPolyPressure(const LMidiPacketPAF& packet) override;
    int32_t OnSysEx(LMidiPacketSysEx& packet) override;

private:
    CConsoleSysExReceiver& m_receiver;
};

// A body sent through the blocking send: it returns once the message has left.
class CMidiPacketSysExWithReply : public LMidiPacketSysExWaitTx {
public:
    using LMidiPacketSysExWaitTx::LMidiPacketSysExWaitTx;
};

class CMidiPortInputKQ64 : public LMidiPortInput {
public:
    CMidiPortInputKQ64() : LMidiPortInput("KQ-52 In") {}
};

class CMidiPortOutputKQ64 : public LMidiPortOutput {
public:
    // The receiver keeps the console device byte the messages carry.
    explicit CMidiPortOutputKQ64(const CConsoleSysExReceiver& receiver)
        : LMidiPortOutput("KQ-52 Out"), m_receiver(receiver)
    {
    }

    // The meters stop first (the meter request with 64 zero bytes, waiting
    // for it to leave), then the base resets.
    void ResetAllChannels() override;
    [[nodiscard]] bool IsOpen() { return &GetSender() != &NullMidiSender(); }
    // Frames the body with F0 and F7; with wait, returns once it has left.
    bool SendBody(const LVariData& body, bool wait);

private:
    const CConsoleSysExReceiver& m_receiver;
};
