/*
 * Test doubles for MIDI: a handler that turns every callback into a text line, keeping SysEx
 * bodies, times and cut-off flags in vectors alongside, and a sender that stores each short
 * message it gets.
 */
#pragma once

#include "framework/LMidiHandler.h"
#include "framework/LMidiSender.h"
#include "framework/LVariData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace test {

// A handler that writes down every call as a line of text.
class MidiRecorder : public LMidiHandler {
public:
    // One line per callback: "name channel a b" for channel messages, "sysex n" and "rt b" for the
    // others.
    std::vector<std::string> calls;
    // bodies, sysExTimes and sysExCutOff grow together, one entry per SysEx, so index i of each
    // describes the same message.
    std::vector<std::vector<uint8_t>> bodies;
    std::vector<uint64_t> sysExTimes;
    std::vector<bool> sysExCutOff;

    int32_t OnNoteOff(const LMidiPacketNoteOff& p) override
    {
        return Log("off", p, p.GetKey(), p.GetVelocity());
    }
    int32_t OnNoteOn(const LMidiPacketNoteOn& p) override { return Log("on", p, p.GetKey(), p.GetVelocity()); }
    int32_t OnPolyPressure(const LMidiPacketPAF& p) override { return Log("paf", p, p.GetKey(), p.GetPressure()); }
    int32_t OnControlChange(const LMidiPacketCCHG& p) override { return Log("cc", p, p.GetNumber(), p.GetValue()); }
    // The second number is the bank MSB the packet carries, not a velocity.
    int32_t OnProgramChange(const LMidiPacketPCHG& p) override { return Log("pc", p, p.GetProgram(), p.GetBankMSB()); }
    int32_t OnChannelPressure(const LMidiPacketCAF& p) override { return Log("caf", p, p.GetPressure(), 0); }
    int32_t OnPitchBend(const LMidiPacketBender& p) override { return Log("bend", p, p.GetValue(), 0); }
    int32_t OnSysEx(LMidiPacketSysEx& p) override
    {
        LVariData body;
        (void)p.CopyBody(body);
        bodies.emplace_back(body.GetBuffer(), body.GetBuffer() + body.GetLength());
        sysExTimes.push_back(p.GetTimeStamp());
        sysExCutOff.push_back(p.IsCutOff());
        calls.push_back("sysex " + std::to_string(body.GetLength()));
        return 1;
    }
    int32_t OnRealtime(uint64_t, uint8_t b) override
    {
        calls.push_back("rt " + std::to_string(b));
        return 1;
    }

private:
    int32_t Log(const char* what, const LMidiPacket& p, int a, int b)
    {
        calls.push_back(std::string(what) + " " + std::to_string(p.GetChannel()) + " " + std::to_string(a) + " "
                        + std::to_string(b));
        // Each callback, this one included, returns 1.
        return 1;
    }
};

// A sender that keeps what it is given.
class MidiSendLog : public LMidiSender {
public:
    std::vector<std::vector<uint8_t>> shorts;
    // Each message's bytes are kept in order of arrival; the time is dropped and every send
    // reports success.
    bool SendShort(uint64_t, const uint8_t* bytes, uint32_t count) override
    {
        shorts.emplace_back(bytes, bytes + count);
        return true;
    }
};

} // namespace test
