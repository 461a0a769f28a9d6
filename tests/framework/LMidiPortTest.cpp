/*
 * These tests run LMidiPortInput and LMidiPortOutput against the virtual back end. The fixture
 * registers one source and one destination, rescans both device lists, opens the input and output
 * found by name, and points the input at a MidiRecorder. Bytes injected at the source flow through
 * the input's parser to whichever handler is set. What the output sends is collected at the
 * destination with TakeSent or TakeSentBytes, each packet tagged with the list it came in. The
 * cases cover chaining input to output, splitting SysEx into packets and lists, failed and
 * confirmed sends, closing the input while another thread injects, following a re-plugged
 * destination, a socket outbox with limited room, and a missing ALSA sequencer.
 */
#include "framework/LMidiPort.h"

#include "framework/LMidiClient.h"
#include "framework/LMidiDevices.h"
#include "framework/LMidiPacket.h"
#include "framework/LVariDataSysEx.h"
#include "platform/MidiBackEndAlsa.h"
#include "platform/MidiBackEndVirtual.h"
#include "tests/framework/MidiRecorder.h"
#include "tests/support/StalledSocketPeer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using platform::MidiBackEndVirtual;
using platform::MidiRef;
using Bytes = std::vector<uint8_t>;

// Both endpoints share one name and differ by id. FindByName still finds each one because inputs
// and outputs are searched in separate lists.
MidiBackEndVirtual::EndpointDesc EndpointDescOf(std::int32_t id, const char* name)
{
    MidiBackEndVirtual::EndpointDesc desc;
    desc.uniqueId = id;
    desc.name = name;
    desc.model = "KQ-52";
    desc.entityName = "KQ-52";
    desc.deviceName = "KQ-52";
    return desc;
}

// Builds F0, then bodyLength bytes counting 0..127 over and over, then F7, so the result is
// bodyLength + 2 bytes long. Masking with 0x7F keeps every body byte a data byte.
Bytes Framed(uint32_t bodyLength)
{
    Bytes bytes{0xF0};
    for (uint32_t i = 0; i < bodyLength; ++i) {
        bytes.push_back(static_cast<uint8_t>(i & 0x7F));
    }
    bytes.push_back(0xF7);
    return bytes;
}

class LMidiPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = midi.AddSource(EndpointDescOf(1, "KQ-52"));
        destination = midi.AddDestination(EndpointDescOf(2, "KQ-52"));
        inputs.Rescan();
        outputs.Rescan();
        ASSERT_TRUE(in.Open(inputs.FindByName("KQ-52")));
        ASSERT_TRUE(out.Open(outputs.FindByName("KQ-52")));
        // The lists are rescanned before Open because Open takes the entry that FindByName
        // returns.
        in.SetHandler(&rec, -1);
    }

    MidiBackEndVirtual midi;
    LMidiClient client{midi, "KQ-52 Editor"};
    LMidiInDevices inputs;
    LMidiOutDevices outputs;
    MidiRef source = 0;
    MidiRef destination = 0;
    test::MidiRecorder rec;
    LMidiPortInput in{"In"};
    LMidiPortOutput out{"Out"};
};

TEST_F(LMidiPortTest, NoteOffWithoutVelocityGoesBackOutAsNoteOnZero)
{
    // With the output as the input's handler, the running-status 3C 00 is parsed as a note off
    // without velocity. It goes back out as a full 90 3C 00, not as a note off.
    in.SetHandler(&out, -1);
    ASSERT_TRUE(midi.Inject(source, Bytes{0x90, 0x3C, 0x40, 0x3C, 0x00}));
    EXPECT_EQ(midi.TakeSentBytes(destination), (Bytes{0x90, 0x3C, 0x40, 0x90, 0x3C, 0x00}));
}

TEST_F(LMidiPortTest, SysExLeavesInPacketsOfThirtyTwo)
{
    struct Case {
        uint32_t body;
        std::vector<size_t> packets;
    };
    // The framed length is the body plus 2, cut into packets of at most 32. A body of 98 gives 100
    // bytes, split as 32, 32, 32, 4. A body of 31 gives 33 bytes, split as 32, 1. An empty body
    // gives F0 F7 only.
    const Case cases[] = {
        {98, {32, 32, 32, 4}},
        {30, {32}},
        {31, {32, 1}},
        {0, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const Bytes framed = Framed(c.body);
        LMidiPacketSysEx packet(framed.data() + 1, c.body);
        ASSERT_TRUE(out.SendSysEx(packet));
        const auto sent = midi.TakeSent(destination);
        std::vector<size_t> sizes;
        Bytes all;
        for (const auto& p : sent) {
            sizes.push_back(p.bytes.size());
            all.insert(all.end(), p.bytes.begin(), p.bytes.end());
            // Every packet of a message this short goes out in the same packet list.
            EXPECT_EQ(p.list, sent.front().list);  // one list
        }
        EXPECT_EQ(sizes, c.packets);
        EXPECT_EQ(all, framed);
    }
}

TEST_F(LMidiPortTest, AFullListIsSentAndTheNextOneStarted)
{
    // 256 bytes hold six packets of 32 (4 + 6 x 42).
    LMidiPortOutput small("Small", 256);
    ASSERT_TRUE(small.Open(outputs.At(0)));
    // A body of 398 gives 400 bytes, which is twelve packets of 32 and one of 16. Six packets fit
    // per list, so packets 0–5, 6–11 and 12 go out in three separate lists.
    const Bytes framed = Framed(398);
    LMidiPacketSysEx packet(framed.data() + 1, 398);
    ASSERT_TRUE(small.SendSysEx(packet));
    const auto sent = midi.TakeSent(destination);
    ASSERT_EQ(sent.size(), 13u);
    EXPECT_EQ(sent[5].list, sent[0].list);
    EXPECT_NE(sent[6].list, sent[0].list);
    EXPECT_NE(sent[12].list, sent[6].list);
    Bytes all;
    for (const auto& p : sent) {
        all.insert(all.end(), p.bytes.begin(), p.bytes.end());
    }
    EXPECT_EQ(all, framed);
}

TEST_F(LMidiPortTest, SendFailuresAnswerFalse)
{
    // With sends failing, both the plain and the confirmed SysEx send report false.
    midi.SetFailSends(true);
    LVariDataSysEx body;
    body.Put14(0x123);
    LMidiPacketSysEx packet(body);
    EXPECT_FALSE(out.SendSysEx(packet));
    LMidiPacketSysExWaitTx confirmed(body);
    EXPECT_FALSE(out.SendSysEx(confirmed));
    // The handler answers 1 whatever the send did.
    EXPECT_EQ(out.OnSysEx(packet), 1);
}

TEST_F(LMidiPortTest, ClosedOutputSendsNothing)
{
    // After Close, the handler calls still answer 1, but nothing reaches the destination.
    EXPECT_TRUE(out.Close());
    LVariDataSysEx body;
    body.AppendByte(0x01);
    LMidiPacketSysEx packet(body);
    EXPECT_EQ(out.OnSysEx(packet), 1);
    EXPECT_EQ(out.OnNoteOn(LMidiPacketNoteOn(0, 0, 60, 1)), 1);
    EXPECT_TRUE(midi.TakeSent(destination).empty());
}

TEST_F(LMidiPortTest, LoopbackDeliversTheBodyByteExact)
{
    // Loop feeds what the destination receives back into the source, so the input's recorder must
    // get exactly the bytes built in the LVariDataSysEx.
    midi.Loop(destination, source);
    LVariDataSysEx body;
    body.AppendByte(0x43);
    body.MarkChecksumStart();
    body.Put28(0x0ABCDEF);
    body.AppendChecksum();
    LMidiPacketSysEx packet(body);
    ASSERT_TRUE(out.SendSysEx(packet));
    ASSERT_EQ(rec.bodies.size(), 1u);
    EXPECT_EQ(rec.bodies[0], Bytes(body.GetBuffer(), body.GetBuffer() + body.GetLength()));
}

TEST_F(LMidiPortTest, ConfirmedSendGoesAsOneMessage)
{
    const Bytes framed = Framed(100);
    // A confirmed packet goes out as one message holding the whole framed message, not cut into
    // packets of 32.
    LMidiPacketSysExWaitTx packet(framed.data() + 1, 100);
    ASSERT_TRUE(out.SendSysEx(packet));
    const auto sent = midi.TakeSent(destination);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].confirmed);
    EXPECT_EQ(sent[0].bytes, framed);
}

TEST_F(LMidiPortTest, ConfirmedSendWithoutCompletionTimesOutAndALateCompletionIsSafe)
{
    // Held SysEx sends stay pending until CompleteHeld. With a zero timeout, the confirmed send
    // gives up at once and answers false.
    midi.SetHoldSysEx(true);
    out.SetConfirmTimeout(std::chrono::milliseconds(0));
    {
        LVariDataSysEx body;
        body.AppendByte(0x7E);
        LMidiPacketSysExWaitTx packet(body);
        EXPECT_FALSE(out.SendSysEx(packet));
    }
    // The packet, its body and the send buffer are gone; the completion
    // still finds its state.
    EXPECT_EQ(midi.HeldSysExCount(), 1u);
    // The packet and its body were destroyed when the scope ended. The held send can still be
    // completed and delivers F0 7E F7, so the completion must not reach back into those objects.
    EXPECT_TRUE(midi.CompleteHeld());
    EXPECT_EQ(midi.TakeSentBytes(destination), (Bytes{0xF0, 0x7E, 0xF7}));
}

TEST_F(LMidiPortTest, ConfirmedSendWaitsForTheCompletion)
{
    midi.SetHoldSysEx(true);
    // With an hour's timeout, the send can only return through the completion that the thread
    // gives once WaitHeld sees the held send.
    out.SetConfirmTimeout(std::chrono::hours(1));
    std::thread console([this] {
        midi.WaitHeld();
        EXPECT_TRUE(midi.CompleteHeld());
    });
    LVariDataSysEx body;
    body.AppendByte(0x01);
    LMidiPacketSysExWaitTx packet(body);
    EXPECT_TRUE(out.SendSysEx(packet));
    console.join();
}

TEST_F(LMidiPortTest, CloseWaitsForTheInputThreadAndNothingArrivesAfterIt)
{
    std::atomic<bool> stop{false};
    // This thread injects note ons without pause, so the handler swaps below race with parsing on
    // the input thread.
    std::thread input([this, &stop] {
        const Bytes note{0x90, 0x3C, 0x40};
        while (!stop.load()) {
            (void)midi.Inject(source, note);
        }
    });
    // Swapping handlers while the input thread parses.
    test::MidiRecorder other;
    for (int i = 0; i < 200; ++i) {
        in.SetHandler(i % 2 == 0 ? &other : &rec, -1);
    }
    // Close must wait for any parse in progress to finish. The count taken here must not grow
    // afterwards, even though injection goes on.
    EXPECT_TRUE(in.Close());
    const size_t seen = rec.calls.size() + other.calls.size();
    // Injection goes on, but the port is no longer connected.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::yield();
    }
    stop = true;
    input.join();
    EXPECT_EQ(rec.calls.size() + other.calls.size(), seen);
}

TEST_F(LMidiPortTest, OutputFollowsTheReplugWithoutReopening)
{
    // The destination is removed and re-added with the same id and name, then the list is
    // rescanned. The open output must now point at the new endpoint and send there without a new
    // Open.
    ASSERT_TRUE(midi.RemoveEndpoint(destination));
    const MidiRef again = midi.AddDestination(EndpointDescOf(2, "KQ-52"));
    outputs.Rescan();
    EXPECT_EQ(out.GetDestination(), again);
    EXPECT_EQ(out.OnControlChange(LMidiPacketCCHG(0, 1, 7, 100)), 1);
    // Controller 7, value 100, on channel 1 is sent as B1 07 64.
    EXPECT_EQ(midi.TakeSentBytes(again), (Bytes{0xB1, 0x07, 0x64}));
}

// A message longer than one packet list leaves in several sends. A console
// whose outbox has room for some of those lists but not for the message gets
// none of it: the first lists alone would reach it as a message cut short.
// What fits goes in full, up to the last byte of room.
TEST(LMidiPortSocket, AMessageTheOutboxCannotHoldLeavesNothingOfItself)
{
    MidiBackEndVirtual midi;
    LMidiClient client{midi, "KQ-52 Editor"};
    // The peer connects to the back end over a socket and reads nothing until Drain, so its outbox
    // can be filled on purpose.
    test::StalledSocketPeer peer(midi, "sysex-room");
    ASSERT_TRUE(peer.Connect());
    LMidiOutDevices outputs;
    outputs.Rescan();
    LMidiPortOutput out{"Out"};
    ASSERT_TRUE(out.Open(outputs.FindByName("KQ-52")));
    // Room for many lists of the 4096-byte buffer, not for a message of 1 MiB.
    constexpr uint32_t kRoom = 512 * 1024;
    // FillLeaving leaves kRoom bytes free, and filled records the backlog before any send.
    ASSERT_TRUE(peer.FillLeaving(kRoom));
    const size_t filled = peer.Backlog().pending;

    auto send = [&](uint32_t body) {
        const Bytes framed = Framed(body);
        LMidiPacketSysEx packet(framed.data() + 1, body);
        const bool sent = out.SendSysEx(packet);
        // Only messages the port accepted are recorded as what the peer should read.
        if (sent) peer.Accept(framed);
        return sent;
    };
    // A body of 1 MiB - 2 frames to exactly 1 MiB, which is more than the room. The send is
    // refused, and the backlog is unchanged.
    EXPECT_FALSE(send(1024 * 1024 - 2));
    EXPECT_EQ(peer.Backlog().pending, filled);
    // 98 + 2 = 100 bytes, then a body of kRoom - 102 framed to kRoom - 100 bytes. Together they
    // use exactly kRoom, which brings the backlog to kMidiOutboxLimit. After that, even an empty
    // body of 2 framed bytes is refused.
    EXPECT_TRUE(send(98));
    EXPECT_TRUE(send(kRoom - 100 - 2));
    EXPECT_EQ(peer.Backlog().pending, platform::kMidiOutboxLimit);
    EXPECT_FALSE(send(0));

    // The peer reads what was accepted, in order, and nothing of the refused message.
    EXPECT_TRUE(peer.Drain() == peer.Accepted());
    // WaitFor polls until the peer has read everything, and taken must then equal the size of what
    // was accepted.
    ASSERT_TRUE(test::WaitFor([&] { return peer.Backlog().pending == 0; }));
    EXPECT_EQ(peer.Backlog().taken, peer.Accepted().size());
}

TEST(LMidiPortAlsa, NoSequencerMeansEmptyListsAndFailedOpens)
{
    // The test needs a machine without the sequencer device, so it skips when the device exists.
    if (access("/dev/snd/seq", F_OK) == 0) {
        GTEST_SKIP() << "this machine has a sequencer device";
    }
    int said = 0;
    // The callback counts the messages the back end reports. Exactly one is expected across client
    // creation, three rescans, a failed Open and a failed send.
    platform::MidiBackEndAlsa alsa([&said](std::string_view) { ++said; });
    LMidiClient client(alsa, "KQ-52 Editor");
    // A client ref of 0 means no client was made. The lists stay empty, Open(nullptr) fails and
    // leaves a port ref of 0, and an output that was never opened refuses to send.
    EXPECT_EQ(client.GetClientRef(), 0u);
    LMidiInDevices inputs;
    LMidiOutDevices outputs;
    inputs.Rescan();
    outputs.Rescan();
    inputs.Rescan();
    EXPECT_EQ(inputs.GetCount(), 0);
    EXPECT_EQ(outputs.GetCount(), 0);
    LMidiPortInput in;
    EXPECT_FALSE(in.Open(nullptr));
    EXPECT_EQ(in.GetPortRef(), 0u);
    LMidiPortOutput out;
    LVariDataSysEx body;
    body.AppendByte(1);
    LMidiPacketSysEx packet(body);
    EXPECT_FALSE(out.SendSysEx(packet));
    EXPECT_EQ(said, 1);
}

} // namespace
