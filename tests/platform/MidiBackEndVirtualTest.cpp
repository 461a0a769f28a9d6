/*
 * These tests drive an in-memory MIDI back end. Endpoints are added and removed directly. Bytes
 * injected at a source reach the input ports connected to it. Sends to a destination are recorded,
 * looped back to a source, held until released, or handed to a receiver. Every test starts with
 * one live client whose sink counts setup-changed notifications, so each endpoint change can be
 * counted.
 */
#include "platform/MidiBackEndVirtual.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using platform::MidiBackEndVirtual;
using platform::MidiProperty;
using platform::MidiRef;
using platform::MidiStatus;

// Counts only kMidiMsgSetupChanged notifications. Any other id adds 0.
struct NotifyCount : platform::MidiClientSink {
    int setupChanged = 0;
    void OnMidiNotification(std::int32_t id) override { setupChanged += id == platform::kMidiMsgSetupChanged ? 1 : 0; }
};

struct ReadLog : platform::MidiReadSink {
    std::vector<std::uint8_t> bytes;
    MidiRef lastSource = 0;
    // Appends the payload of every packet, across calls, and drops the timestamps. lastSource
    // keeps only the source of the latest call.
    void OnMidiRead(std::span<const std::uint8_t> list, MidiRef source) override
    {
        platform::MidiPacketListReader reader(list);
        platform::MidiPacketView p;
        // Next returns false at the end of the list, and also on a damaged one, as the packet list
        // tests show.
        while (reader.Next(p)) {
            bytes.insert(bytes.end(), p.bytes.begin(), p.bytes.end());
        }
        lastSource = source;
    }
};

// Only the name and unique id vary between calls. Model, entity and device texts are the same for
// every endpoint, so tests can tell endpoints apart only by name or id.
MidiBackEndVirtual::EndpointDesc Console(const char* name, std::int32_t id)
{
    MidiBackEndVirtual::EndpointDesc desc;
    desc.uniqueId = id;
    desc.name = name;
    desc.model = "KQ-52";
    desc.entityName = "KQ-52";
    desc.deviceName = "KQ-52";
    return desc;
}

class MidiBackEndVirtualTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp ends the test, so every test body can rely on client being live.
    void SetUp() override { ASSERT_EQ(midi.CreateClient("Test", &notify, client), MidiStatus::kOk); }
    MidiBackEndVirtual midi;
    NotifyCount notify;
    MidiRef client = 0;
};

TEST_F(MidiBackEndVirtualTest, ListsEndpointsWithTheirProperties)
{
    const MidiRef src = midi.AddSource(Console("KQ-52 IN", 11));
    const MidiRef dst = midi.AddDestination(Console("KQ-52 OUT", 12));
    // Each added endpoint raises one setup-changed notification: one source plus one destination
    // makes 2.
    EXPECT_EQ(notify.setupChanged, 2);
    ASSERT_EQ(midi.CountSources(), 1);
    EXPECT_EQ(midi.GetSource(0), src);
    // An index past the end yields 0 instead of failing.
    EXPECT_EQ(midi.GetSource(1), 0u);
    ASSERT_EQ(midi.CountDestinations(), 1);
    EXPECT_EQ(midi.GetDestination(0), dst);

    std::int32_t id = 0;
    ASSERT_TRUE(midi.GetUniqueId(src, id));
    EXPECT_EQ(id, 11);
    std::string text;
    ASSERT_TRUE(midi.GetString(src, MidiProperty::kName, text));
    EXPECT_EQ(text, "KQ-52 IN");
    ASSERT_TRUE(midi.GetString(src, MidiProperty::kModel, text));
    EXPECT_EQ(text, "KQ-52");
    // An endpoint resolves to a nonzero entity, and that entity to a nonzero device.
    const MidiRef entity = midi.GetEntity(src);
    ASSERT_NE(entity, 0u);
    EXPECT_NE(midi.GetDevice(entity), 0u);
}

TEST_F(MidiBackEndVirtualTest, InjectedBytesReachOnlyConnectedPorts)
{
    const MidiRef src = midi.AddSource(Console("KQ-52", 1));
    ReadLog connected;
    ReadLog idle;
    MidiRef in = 0;
    MidiRef other = 0;
    ASSERT_EQ(midi.CreateInputPort(client, "In", &connected, in), MidiStatus::kOk);
    ASSERT_EQ(midi.CreateInputPort(client, "Idle", &idle, other), MidiStatus::kOk);
    ASSERT_EQ(midi.ConnectSource(in, src), MidiStatus::kOk);
    const std::vector<std::uint8_t> bytes{0x90, 0x3C, 0x40};
    ASSERT_TRUE(midi.Inject(src, bytes));
    // Checked right after Inject, so delivery to the sink must happen before Inject returns.
    EXPECT_EQ(connected.bytes, bytes);
    EXPECT_EQ(connected.lastSource, src);
    EXPECT_TRUE(idle.bytes.empty());

    ASSERT_EQ(midi.DisconnectSource(in, src), MidiStatus::kOk);
    ASSERT_TRUE(midi.Inject(src, bytes));
    // Still 3 bytes: once disconnected, the port receives nothing from the second inject.
    EXPECT_EQ(connected.bytes.size(), 3u);
}

TEST_F(MidiBackEndVirtualTest, RemovingASourceDropsItsConnectionAndItsReference)
{
    const MidiRef src = midi.AddSource(Console("KQ-52", 1));
    ReadLog log;
    MidiRef in = 0;
    ASSERT_EQ(midi.CreateInputPort(client, "In", &log, in), MidiStatus::kOk);
    ASSERT_EQ(midi.ConnectSource(in, src), MidiStatus::kOk);
    ASSERT_TRUE(midi.RemoveEndpoint(src));
    // One notification for the add and one for the removal.
    EXPECT_EQ(notify.setupChanged, 2);
    EXPECT_FALSE(midi.IsConnected(in, src));
    EXPECT_EQ(midi.CountSources(), 0);
    const MidiRef again = midi.AddSource(Console("KQ-52", 1));
    // A removed reference is not handed out again, so the stale src cannot be removed a second
    // time.
    EXPECT_NE(again, src);
    EXPECT_FALSE(midi.RemoveEndpoint(src));
}

TEST_F(MidiBackEndVirtualTest, CapturesSendsAndLoopsThemBack)
{
    const MidiRef src = midi.AddSource(Console("Loop", 1));
    const MidiRef dst = midi.AddDestination(Console("Loop", 2));
    // Sends to dst come back as input at src, which is how log below sees them.
    midi.Loop(dst, src);
    ReadLog log;
    MidiRef in = 0;
    MidiRef out = 0;
    ASSERT_EQ(midi.CreateInputPort(client, "In", &log, in), MidiStatus::kOk);
    ASSERT_EQ(midi.CreateOutputPort(client, "Out", out), MidiStatus::kOk);
    ASSERT_EQ(midi.ConnectSource(in, src), MidiStatus::kOk);

    std::vector<std::uint8_t> buffer(64);
    // 64 bytes is room enough: a 4-byte count plus two packets of a 10-byte header and 2 data
    // bytes each, 28 bytes in all.
    platform::MidiPacketListWriter writer(buffer);
    const std::vector<std::uint8_t> a{0xF0, 0x01};
    const std::vector<std::uint8_t> b{0x02, 0xF7};
    ASSERT_TRUE(writer.Add(0, a));
    ASSERT_TRUE(writer.Add(0, b));
    ASSERT_EQ(midi.Send(out, dst, writer.Bytes()), MidiStatus::kOk);
    const auto sent = midi.TakeSent(dst);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, a);
    EXPECT_EQ(sent[1].bytes, b);
    // The two records carry equal list values, showing that both packets came from one Send.
    EXPECT_EQ(sent[0].list, sent[1].list);
    EXPECT_EQ(log.bytes, (std::vector<std::uint8_t>{0xF0, 0x01, 0x02, 0xF7}));

    midi.SetFailSends(true);
    EXPECT_EQ(midi.Send(out, dst, writer.Bytes()), MidiStatus::kSendFailed);
    // An unknown reference gives kNoEndpoint, not kSendFailed, even while sends are set to fail.
    EXPECT_EQ(midi.Send(out, 999, writer.Bytes()), MidiStatus::kNoEndpoint);
}

TEST_F(MidiBackEndVirtualTest, HeldSysExCompletesOnRelease)
{
    const MidiRef dst = midi.AddDestination(Console("KQ-52", 2));
    // While holding, a SysEx send is accepted but its completion waits for CompleteHeld.
    midi.SetHoldSysEx(true);
    const std::vector<std::uint8_t> bytes{0xF0, 0x7E, 0xF7};
    int completions = 0;
    ASSERT_EQ(midi.SendSysEx({dst, bytes, [&completions] { ++completions; }}), MidiStatus::kOk);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(midi.HeldSysExCount(), 1u);
    // CompleteHeld releases a held request and runs its callback. It returns false once nothing is
    // held.
    EXPECT_TRUE(midi.CompleteHeld());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(midi.CompleteHeld());
    const auto sent = midi.TakeSent(dst);
    ASSERT_EQ(sent.size(), 1u);
    // A released request is recorded as confirmed.
    EXPECT_TRUE(sent[0].confirmed);
    EXPECT_EQ(sent[0].bytes, bytes);
    // A refused request never completes.
    EXPECT_EQ(midi.SendSysEx({dst, {}, [&completions] { ++completions; }}), MidiStatus::kBadArgument);
    EXPECT_EQ(completions, 1);
}

// However long a session sends, a destination keeps only the latest of it,
// within a bound; one whose sends go to a receiver keeps nothing.
TEST_F(MidiBackEndVirtualTest, WhatASessionSentIsKeptWithinABound)
{
    const MidiRef recorded = midi.AddDestination(Console("KQ-52", 2));
    const MidiRef handedOn = midi.AddDestination(Console("KQ-52 B", 3));
    std::size_t handed = 0;
    midi.SetReceiver(handedOn, [&handed](std::span<const std::uint8_t> bytes) {
        handed += bytes.size();
        return true;
    });
    std::vector<std::uint8_t> message(1024, 0x55);
    // With 1024-byte messages, kSends messages together hold three times the record limit, so
    // about two thirds must be dropped.
    constexpr std::size_t kSends = 3 * MidiBackEndVirtual::kSentRecordLimit / 1024;
    for (std::size_t i = 0; i < kSends; ++i) {
        // Byte 1 carries a 7-bit sequence number, so the order of the kept records can be checked.
        message[1] = static_cast<std::uint8_t>(i & 0x7F);
        ASSERT_EQ(midi.SendSysEx({recorded, message, nullptr}), MidiStatus::kOk);
        ASSERT_EQ(midi.SendSysEx({handedOn, message, nullptr}), MidiStatus::kOk);
    }
    EXPECT_EQ(handed, kSends * message.size());
    EXPECT_TRUE(midi.TakeSent(handedOn).empty());
    // The latest sends, in order, up to the bound.
    const auto kept = midi.TakeSent(recorded);
    // The bound counts bytes: it keeps limit / 1024 whole messages.
    ASSERT_EQ(kept.size(), MidiBackEndVirtual::kSentRecordLimit / message.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The record keeps the newest sends. If 48 were sent and 16 kept, kept[0] is send 32,
        // taken mod 128.
        EXPECT_EQ(kept[i].bytes[1], static_cast<std::uint8_t>((kSends - kept.size() + i) & 0x7F)) << i;
    }
    // TakeSent empties the record.
    EXPECT_TRUE(midi.TakeSent(recorded).empty());
}

// The room for a message is that of the destination's queue: a device that
// reports a backlog queues up to the outbox limit; a destination without a
// queue (kept, handed on at once, or unknown: its send says why) takes anything.
TEST_F(MidiBackEndVirtualTest, TheRoomForAMessageIsThatOfTheDestinationsQueue)
{
    constexpr std::size_t kLimit = platform::kMidiOutboxLimit;
    constexpr std::size_t kWaiting = 1000;
    const MidiRef recorded = midi.AddDestination(Console("KQ-52", 2));
    const MidiRef handedOn = midi.AddDestination(Console("KQ-52 B", 3));
    const MidiRef queued = midi.AddDestination(Console("KQ-52 C", 4));
    const auto take = [](std::span<const std::uint8_t>) { return true; };
    // This backlog reports 1000 bytes waiting, so the room left is kLimit - 1000.
    const auto waiting = [] { return platform::MidiBacklog{kWaiting, 0}; };
    midi.SetReceiver(handedOn, take);
    midi.SetReceiver(queued, take, waiting);
    struct Case {
        MidiRef destination;
        std::size_t bytes;
        bool room;
    };
    // kLimit - 1000 fits and one byte more does not. Recorded, handed-on and unknown (99)
    // destinations report room even beyond kLimit.
    const Case cases[] = {
        {recorded, kLimit + 1, true},
        {handedOn, kLimit + 1, true},
        {queued, kLimit - kWaiting, true},
        {queued, kLimit - kWaiting + 1, false},
        {queued, kLimit + 1, false},
        {99, kLimit + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination " << c.destination << ", " << c.bytes << " bytes");
        EXPECT_EQ(midi.HasRoomFor(c.destination, c.bytes), c.room);
    }
}

TEST_F(MidiBackEndVirtualTest, PortsNeedALiveClient)
{
    // Preset to 7 to show that a failed creation resets the port to 0.
    MidiRef port = 7;
    EXPECT_EQ(midi.CreateOutputPort(0, "Out", port), MidiStatus::kNoClient);
    EXPECT_EQ(port, 0u);
    midi.DisposeClient(client);
    // A disposed client counts as no client.
    EXPECT_EQ(midi.CreateOutputPort(client, "Out", port), MidiStatus::kNoClient);
}

} // namespace
