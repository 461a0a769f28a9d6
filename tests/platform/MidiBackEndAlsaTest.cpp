/*
 * Tests the ALSA MIDI back end. It covers the plain helpers for unique ids, port capabilities and
 * poll results, an encoder and decoder that turn byte streams into sequencer events and back, and
 * the back end itself with and without a sequencer device. RoundTrip feeds every piece to one
 * encoder and decodes every event into one buffer, so running status and a split system-exclusive
 * message carry across pieces. The device tests skip themselves depending on whether /dev/snd/seq
 * exists, so each machine runs only one of the two.
 */
#include "platform/MidiBackEndAlsa.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

using namespace platform;

TEST(MidiAlsa, UniqueIdSurvivesAndSeparates)
{
    // The id is built from the client name, port name and index. It stays the same across calls,
    // and for this port it is not 0.
    const std::int32_t id = alsa::PortUniqueId("KQ-52", "KQ-52 MIDI 1", 0);
    EXPECT_EQ(id, alsa::PortUniqueId("KQ-52", "KQ-52 MIDI 1", 0));
    EXPECT_NE(id, 0);
    EXPECT_NE(id, alsa::PortUniqueId("KQ-52", "KQ-52 MIDI 1", 1));
    EXPECT_NE(id, alsa::PortUniqueId("KQ-52", "KQ-52 MIDI 2", 0));
    // The same characters split differently between the client and port names must give another
    // id, so the names are not simply joined together.
    EXPECT_NE(id, alsa::PortUniqueId("KQ-5", "2KQ-52 MIDI 1", 0));
}

TEST(MidiAlsa, PortCapabilitiesDecideTheLists)
{
    // READ alone does not make a source, and read capabilities alone do not make a destination;
    // NO_EXPORT keeps even a full read-write port out of the sources.
    const unsigned rw = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ | SND_SEQ_PORT_CAP_WRITE
                        | SND_SEQ_PORT_CAP_SUBS_WRITE;
    EXPECT_TRUE(alsa::IsSourcePort(rw));
    EXPECT_TRUE(alsa::IsDestinationPort(rw));
    EXPECT_FALSE(alsa::IsSourcePort(SND_SEQ_PORT_CAP_READ));
    EXPECT_FALSE(alsa::IsDestinationPort(SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ));
    EXPECT_FALSE(alsa::IsSourcePort(rw | SND_SEQ_PORT_CAP_NO_EXPORT));
}

TEST(MidiAlsa, OnlyAnInterruptedPollIsTriedAgain)
{
    // The first argument is poll's result and the second is errno. errno matters only when the
    // result is -1, so 0 with EINTR still reads.
    EXPECT_EQ(alsa::ReaderStepAfterPoll(1, 0), alsa::ReaderStep::kRead);
    EXPECT_EQ(alsa::ReaderStepAfterPoll(0, EINTR), alsa::ReaderStep::kRead);
    EXPECT_EQ(alsa::ReaderStepAfterPoll(-1, EINTR), alsa::ReaderStep::kRetry);
    for (const int error : {EBADF, EFAULT, EINVAL, ENOMEM}) {
        SCOPED_TRACE(error);
        EXPECT_EQ(alsa::ReaderStepAfterPoll(-1, error), alsa::ReaderStep::kStop);
    }
}

std::vector<std::uint8_t> RoundTrip(const std::vector<std::vector<std::uint8_t>>& pieces, int* events = nullptr)
{
    alsa::EventEncoder encoder;
    alsa::EventDecoder decoder;
    std::vector<std::uint8_t> out;
    int count = 0;
    for (const auto& piece : pieces) {
        // The encoder hands over each event along with the count of input bytes it came from;
        // returning true accepts the event.
        EXPECT_TRUE(encoder.Encode(piece, [&](snd_seq_event& ev, std::size_t) {
            ++count;
            EXPECT_TRUE(decoder.Decode(ev, out));
            return true;
        }));
    }
    if (events != nullptr) {
        *events = count;
    }
    return out;
}

TEST(MidiAlsa, ShortMessagesRoundTripWithStatusBytes)
{
    int events = 0;
    // Running status in, explicit status out: the parser handles both.
    const auto out = RoundTrip({{0x90, 0x3C, 0x40, 0x3C, 0x00}, {0xE0, 0x00, 0x40}, {0xC1, 0x05}}, &events);
    EXPECT_EQ(events, 4);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x90, 0x3C, 0x40, 0x90, 0x3C, 0x00, 0xE0, 0x00, 0x40, 0xC1, 0x05}));
}

TEST(MidiAlsa, SysExSplitIntoPacketsArrivesByteExact)
{
    std::vector<std::uint8_t> message{0xF0};
    // The data bytes i & 0x7F stay below 0x80, so none looks like a status byte. With 0xF0 and
    // 0xF7 the message is 600 bytes, cut into 18 pieces of 32 and one of 24.
    for (int i = 0; i < 598; ++i) {
        message.push_back(static_cast<std::uint8_t>(i & 0x7F));
    }
    message.push_back(0xF7);
    std::vector<std::vector<std::uint8_t>> pieces;
    for (std::size_t i = 0; i < message.size(); i += 32) {
        pieces.emplace_back(message.begin() + static_cast<long>(i),
                            message.begin() + static_cast<long>(std::min(message.size(), i + 32)));
    }
    EXPECT_EQ(RoundTrip(pieces), message);
}

// The outbox counts each event by the bytes it came from, and a send asks
// for room by the bytes it brings: the two must agree, or a message with
// room for it could still be refused halfway. Running status and a clock
// inside a system-exclusive message are where an event's own size differs.
TEST(MidiAlsa, EventsAreCountedByTheBytesTheyCameFrom)
{
    std::vector<std::uint8_t> sysex{0xF0};
    sysex.insert(sysex.end(), 700, 0x11);
    sysex.push_back(0xF7);
    std::vector<std::uint8_t> sysexWithClock = sysex;
    // A clock byte, 0xF8, placed inside the system-exclusive data is its own event, and the
    // message grows to 703 bytes.
    sysexWithClock.insert(sysexWithClock.begin() + 300, 0xF8);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a note", {0x90, 0x3C, 0x40}},
        {"notes in running status", {0x90, 0x3C, 0x40, 0x3C, 0x00, 0x3E, 0x10}},
        {"a program change and a clock", {0xC1, 0x05, 0xF8}},
        {"a long system-exclusive message", sysex},
        {"a clock inside a system-exclusive message", sysexWithClock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is fed one byte at a time, in 32-byte pieces, and whole.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{32}, c.bytes.size()}) {
            alsa::EventEncoder encoder;
            std::size_t counted = 0;
            for (std::size_t i = 0; i < c.bytes.size(); i += piece) {
                const auto part = std::span(c.bytes).subspan(i, std::min(piece, c.bytes.size() - i));
                ASSERT_TRUE(encoder.Encode(part, [&](snd_seq_event&, std::size_t bytes) {
                    counted += bytes;
                    return true;
                }));
                // After each piece the count may trail the bytes fed while an event is still
                // incomplete, but it never exceeds them.
                EXPECT_LE(counted, i + part.size());
            }
            // Once everything is fed, every byte has been counted exactly once.
            EXPECT_EQ(counted, c.bytes.size()) << "in pieces of " << piece;
        }
    }
}

TEST(MidiAlsa, WithoutASequencerListsNothingAndSaysWhyOnce)
{
    // This test runs only where /dev/snd/seq is absent.
    if (access("/dev/snd/seq", F_OK) == 0) {
        GTEST_SKIP() << "this machine has a sequencer device";
    }
    std::vector<std::string> said;
    MidiBackEndAlsa midi([&said](std::string_view line) { said.emplace_back(line); });
    EXPECT_FALSE(midi.IsAvailable());
    EXPECT_EQ(midi.CountSources(), 0);
    EXPECT_EQ(midi.CountDestinations(), 0);
    EXPECT_EQ(midi.GetSource(0), 0u);
    MidiRef client = 5;
    // The failing CreateClient sets client to 0 over the earlier 5, so the later calls see no
    // client.
    EXPECT_EQ(midi.CreateClient("KQ-52 Editor", nullptr, client), MidiStatus::kUnavailable);
    EXPECT_EQ(client, 0u);
    MidiRef port = 5;
    EXPECT_EQ(midi.CreateOutputPort(client, "Out", port), MidiStatus::kNoClient);
    EXPECT_EQ(midi.CreateInputPort(client, "In", nullptr, port), MidiStatus::kNoClient);
    const std::vector<std::uint8_t> list(4, 0);
    // No port was created, so Send reports no port.
    EXPECT_EQ(midi.Send(port, 1, list), MidiStatus::kNoPort);
    const std::vector<std::uint8_t> sysex{0xF0, 0xF7};
    bool completed = false;
    // A failed system-exclusive send never calls its completion.
    EXPECT_EQ(midi.SendSysEx({1, sysex, [&completed] { completed = true; }}), MidiStatus::kNoEndpoint);
    EXPECT_FALSE(completed);
    // All the failing calls above together log just one line.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("no ALSA sequencer"), std::string::npos);
}

TEST(MidiAlsa, WithASequencerOpensAndLists)
{
    if (access("/dev/snd/seq", F_OK) != 0) {
        GTEST_SKIP() << "this machine has no sequencer device";
    }
    std::vector<std::string> said;
    MidiBackEndAlsa midi([&said](std::string_view line) { said.emplace_back(line); });
    MidiRef client = 0;
    ASSERT_EQ(midi.CreateClient("KQ-52 Editor test", nullptr, client), MidiStatus::kOk);
    MidiRef in = 0;
    MidiRef out = 0;
    EXPECT_EQ(midi.CreateInputPort(client, "In", nullptr, in), MidiStatus::kOk);
    EXPECT_EQ(midi.CreateOutputPort(client, "Out", out), MidiStatus::kOk);
    const std::int32_t sources = midi.CountSources();
    // Every listed source has a nonzero unique id.
    for (std::int32_t i = 0; i < sources; ++i) {
        std::int32_t id = 0;
        EXPECT_TRUE(midi.GetUniqueId(midi.GetSource(i), id));
        EXPECT_NE(id, 0);
    }
    midi.DisposePort(in);
    midi.DisposePort(out);
    midi.DisposeClient(client);
    // A working sequencer logs nothing.
    EXPECT_TRUE(said.empty());
}

TEST(MidiAlsa, StartUpChoosesTheBackEnd)
{
    EXPECT_EQ(MidiBackEndKindFromName("virtual"), MidiBackEndKind::kVirtual);
    EXPECT_EQ(MidiBackEndKindFromName("alsa"), MidiBackEndKind::kAlsa);
    // An empty name chooses ALSA.
    EXPECT_EQ(MidiBackEndKindFromName(""), MidiBackEndKind::kAlsa);
    auto midi = MakeMidiBackEnd(MidiBackEndKind::kVirtual);
    EXPECT_STREQ(midi->Name(), "virtual");
}

} // namespace
