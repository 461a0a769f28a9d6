/*
 * These tests check three things: that a sender-backed handler turns each channel packet into the
 * right short MIDI message, that the packet constructors clamp their fields, and that the note
 * counter and its per-channel holder track held notes. ToLog sends everything the handler produces
 * into a MidiSendLog, whose shorts gain one byte vector per send. In the counter tests, a
 * MidiRecorder, or a handler that overrides OnNoteOff, acts as the owner that receives the note
 * offs the counter emits.
 */
#include "framework/LMidiHandler.h"

#include "tests/framework/MidiRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Supplies the sender that LMidiHandlerToSender writes to, so every On call lands as one entry in
// log.shorts.
class ToLog : public LMidiHandlerToSender {
public:
    test::MidiSendLog log;
    LMidiSender& GetSender() override { return log; }
};

TEST(LMidiHandlerToSender, PacketsBecomeBytes)
{
    ToLog h;
    // A velocity of -1 means "no velocity", and the expected bytes show it leaving as note on with
    // velocity zero (0x91 60 0). A real velocity stays a note off (0x81 60 20).
    EXPECT_EQ(h.OnNoteOff(LMidiPacketNoteOff(0, 1, 60, -1)), 1);
    EXPECT_EQ(h.OnNoteOff(LMidiPacketNoteOff(0, 1, 60, 20)), 1);
    EXPECT_EQ(h.OnNoteOn(LMidiPacketNoteOn(0, 2, 61, 100)), 1);
    EXPECT_EQ(h.OnPolyPressure(LMidiPacketPAF(0, 3, 62, 5)), 1);
    EXPECT_EQ(h.OnControlChange(LMidiPacketCCHG(0, 4, 7, 99)), 1);
    EXPECT_EQ(h.OnProgramChange(LMidiPacketPCHG(0, 5, 9)), 1);
    // Bank values add bank select MSB (controller 0) and LSB (controller 0x20) before the program
    // byte. With MSB -1, only the LSB pair is sent.
    EXPECT_EQ(h.OnProgramChange(LMidiPacketPCHG(0, 5, 9, 1, 2)), 1);
    EXPECT_EQ(h.OnProgramChange(LMidiPacketPCHG(0, 5, 9, -1, 2)), 1);
    EXPECT_EQ(h.OnChannelPressure(LMidiPacketCAF(0, 6, 44)), 1);
    // The signed value is re-centred to 14 bits and sent as LSB then MSB: 0 becomes 8192, which is
    // 0x00 0x40, and -8192 becomes 0, which is 0x00 0x00.
    EXPECT_EQ(h.OnPitchBend(LMidiPacketBender(0, 7, 0)), 1);
    EXPECT_EQ(h.OnPitchBend(LMidiPacketBender(0, 7, -8192)), 1);
    // A realtime byte is not forwarded: the call answers 0 and adds no entry to the log.
    EXPECT_EQ(h.OnRealtime(0, 0xF8), 0);
    const std::vector<Bytes> expected{
        {0x91, 60, 0x00},
        {0x81, 60, 20},
        {0x92, 61, 100},
        {0xA3, 62, 5},
        {0xB4, 7, 99},
        {0xC5, 9},
        {0xB5, 0x00, 1, 0xB5, 0x20, 2, 0xC5, 9},
        {0xB5, 0x20, 2, 0xC5, 9},
        {0xD6, 44},
        {0xE7, 0x00, 0x40},
        {0xE7, 0x00, 0x00},
    };
    EXPECT_EQ(h.log.shorts, expected);
}

TEST(LMidiPacket, ConstructorsClamp)
{
    // Channel clamps to 0..15, and key and velocity clamp to 0..127. On a note off, -1 becomes
    // kMidiValueNone rather than being clamped to 0.
    EXPECT_EQ(LMidiPacketNoteOff(0, 20, 200, 300).GetChannel(), 15);
    EXPECT_EQ(LMidiPacketNoteOff(0, -3, -1, 0).GetChannel(), 0);
    EXPECT_EQ(LMidiPacketNoteOff(0, 0, 200, 0).GetKey(), 127);
    EXPECT_EQ(LMidiPacketNoteOff(0, 0, -5, 0).GetKey(), 0);
    EXPECT_EQ(LMidiPacketNoteOff(0, 0, 1, -1).GetVelocity(), kMidiValueNone);
    EXPECT_EQ(LMidiPacketNoteOff(0, 0, 1, 300).GetVelocity(), 127);
    // A note on velocity of 0 is raised to 1, so a built note on never carries the zero that would
    // read as a note off.
    EXPECT_EQ(LMidiPacketNoteOn(0, 0, 1, 0).GetVelocity(), 1);
    EXPECT_EQ(LMidiPacketNoteOn(0, 0, 1, 128).GetVelocity(), 127);
    // For the bank bytes, -2 gives kMidiValueNone for the MSB, while 200 clamps to 127 for the
    // LSB.
    EXPECT_EQ(LMidiPacketPCHG(0, 0, 130, -2, 200).GetProgram(), 127);
    EXPECT_EQ(LMidiPacketPCHG(0, 0, 130, -2, 200).GetBankMSB(), kMidiValueNone);
    EXPECT_EQ(LMidiPacketPCHG(0, 0, 130, -2, 200).GetBankLSB(), 127);
    // The bend value clamps to the signed 14-bit range -8192..8191.
    EXPECT_EQ(LMidiPacketBender(0, 0, 9000).GetValue(), 8191);
    EXPECT_EQ(LMidiPacketBender(0, 0, -9000).GetValue(), -8192);
    EXPECT_EQ(LMidiPacketCCHG(0, 0, -1, 128).GetValue(), 127);
}

TEST(LMidiNoteCounter, AllNotesOffEndsEveryHeldNoteOnce)
{
    test::MidiRecorder owner;
    // The counter belongs to channel 4 and reports its note offs to owner.
    LMidiNoteCounter counter(owner, 4);
    // A note off for a key with no count is refused.
    EXPECT_FALSE(counter.NoteOff(60));
    EXPECT_TRUE(counter.NoteOn(60));
    EXPECT_TRUE(counter.NoteOn(60));
    EXPECT_TRUE(counter.NoteOn(10));
    // One note off is sent per held count, so key 60 held twice gives two. The expected order is
    // by key (10 before 60), each with velocity 0.
    counter.AllNotesOff();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"off 4 10 0", "off 4 60 0", "off 4 60 0"}));
    EXPECT_EQ(counter.GetCount(60), 0);
    // The count for one key stops at 0xFFFF: after 65535 note ons for key 1, the next one is
    // refused.
    for (int i = 0; i < 0xFFFF; ++i) {
        ASSERT_TRUE(counter.NoteOn(1));
    }
    EXPECT_FALSE(counter.NoteOn(1));
}

TEST(LMidiHandlerNC, ChannelWithoutCounterRefusesAndReplacingResets)
{
    struct Rec : LMidiHandlerNC {
        int offs = 0;
        int32_t OnNoteOff(const LMidiPacketNoteOff&) override { return ++offs; }
    } h;
    // A channel without a counter answers with one that refuses every note on.
    EXPECT_FALSE(h.GetNoteCounter(3).NoteOn(60));
    h.SetNoteCounter(3, std::make_unique<LMidiNoteCounter>(h, 3));
    EXPECT_TRUE(h.GetNoteCounter(3).NoteOn(60));
    // Replacing the counter, here with nullptr, ends the held note once through the handler's
    // OnNoteOff. The channel then refuses again.
    h.SetNoteCounter(3, nullptr);
    EXPECT_EQ(h.offs, 1);
    EXPECT_FALSE(h.GetNoteCounter(3).NoteOff(60));
}

} // namespace
