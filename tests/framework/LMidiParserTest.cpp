/*
 * These tests feed raw bytes or packet lists into LMidiParser and compare what a MidiRecorder
 * hears, as lines such as "on 0 60 64": the kind, the channel, then the fields. The fixture builds
 * a parser with a 512-byte SysEx buffer and attaches the recorder to every channel before each
 * test. Feed gives a whole byte run one time stamp. The cases cover running status and each
 * channel message kind, SysEx framing, its size limit and its span across timed packets, and lists
 * cut short. They also cover how note counters and handler replacement act on the parser's
 * channels.
 */
#include "framework/LMidiParser.h"

#include "platform/MidiPacketList.h"
#include "tests/framework/MidiRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;

class LMidiParserTest : public ::testing::Test {
protected:
    // Channel -1 attaches the handler to all channels at once.
    void SetUp() override { parser.SetHandler(&rec, -1); }
    void Feed(const Bytes& bytes, uint64_t time = 5) { parser.ParseBytes(time, bytes); }

    LMidiParser parser{512};
    test::MidiRecorder rec;
};

TEST_F(LMidiParserTest, RunningStatusGivesNoteOnThenNoteOffWithoutVelocity)
{
    // Under running status, the second pair reuses 0x90. A note on with velocity 0 reaches the
    // handler as a note off whose velocity is printed as 255, not 0.
    Feed({0x90, 0x3C, 0x40, 0x3C, 0x00});
    EXPECT_EQ(rec.calls, (Calls{"on 0 60 64", "off 0 60 255"}));
}

TEST_F(LMidiParserTest, ChannelMessagesTable)
{
    struct Case {
        const char* what;
        Bytes in;
        Calls out;
    };
    // Pitch bend joins LSB and MSB into 14 bits and subtracts 8192, so 0x7F 0x7F gives 16383 -
    // 8192 = 8191. Program change and channel pressure take one data byte each, so every further
    // byte is a message of its own. A true note off keeps even a zero velocity, as "off 0 61 0"
    // shows.
    const Case cases[] = {
        {"note off keeps its velocity", {0x83, 0x10, 0x20}, {"off 3 16 32"}},
        {"poly pressure", {0xA1, 0x3C, 0x11}, {"paf 1 60 17"}},
        {"control change with running status", {0xB2, 0x07, 0x64, 0x0A, 0x40}, {"cc 2 7 100", "cc 2 10 64"}},
        {"program change per byte, banks none", {0xC5, 0x01, 0x02}, {"pc 5 1 255", "pc 5 2 255"}},
        {"channel pressure per byte", {0xDF, 0x33}, {"caf 15 51 0"}},
        {"pitch bend centre", {0xE0, 0x00, 0x40}, {"bend 0 0 0"}},
        {"pitch bend top", {0xE0, 0x7F, 0x7F}, {"bend 0 8191 0"}},
        {"pitch bend bottom", {0xE0, 0x00, 0x00}, {"bend 0 -8192 0"}},
        {"data before any status is ignored", {0x3C, 0x40}, {}},
        {"data after F1 to F6 is ignored", {0xF1, 0x01, 0xF2, 0x01, 0x02, 0xF3, 0x01, 0xF6, 0x05}, {}},
        {"F7 without F0 does nothing", {0xF7, 0x01}, {}},
        {"a status byte drops a held first byte", {0x90, 0x3C, 0x80, 0x3D, 0x00}, {"off 0 61 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.calls.clear();
        // ResetState clears running status and any held data byte, so one case cannot leave a half
        // message for the next.
        parser.ResetState();
        Feed(c.in);
        EXPECT_EQ(rec.calls, c.out);
    }
}

TEST_F(LMidiParserTest, RealTimeInsideSysExLeavesTheBodyWhole)
{
    // The realtime byte is delivered as it arrives and is not stored. The body stays 01 02 03, and
    // the SysEx is not marked as cut off.
    Feed({0xF0, 0x01, 0x02, 0xF8, 0x03, 0xF7});
    EXPECT_EQ(rec.calls, (Calls{"rt 248", "sysex 3"}));
    ASSERT_EQ(rec.bodies.size(), 1u);
    EXPECT_EQ(rec.bodies[0], (Bytes{0x01, 0x02, 0x03}));
    EXPECT_EQ(rec.sysExCutOff, (std::vector<bool>{false}));
}

TEST_F(LMidiParserTest, AnyStatusEndsTheSysEx)
{
    // The 0x90 status ends the first SysEx with body 01 02 and sets its cut-off flag. The
    // following F0 ends the one before it in the same way. Only the last SysEx, closed by F7, is
    // unmarked.
    Feed({0xF0, 0x01, 0x02, 0x90, 0x3C, 0x40, 0xF0, 0x05, 0xF0, 0x06, 0xF7});
    EXPECT_EQ(rec.calls, (Calls{"sysex 2", "on 0 60 64", "sysex 1", "sysex 1"}));
    EXPECT_EQ(rec.bodies[0], (Bytes{0x01, 0x02}));
    // Delivered all the same, but marked: a new F0 cuts off the one before too.
    EXPECT_EQ(rec.sysExCutOff, (std::vector<bool>{true, true, false}));
}

TEST_F(LMidiParserTest, SysExOfTheMaximumIsDeliveredOneMoreIsDropped)
{
    // The body limit equals the buffer size given to the parser. A 512-byte body is delivered
    // whole, while 513 bytes produce no call at all, not even a shortened one.
    for (uint32_t length : {512u, 513u}) {
        SCOPED_TRACE(length);
        rec.calls.clear();
        rec.bodies.clear();
        Bytes message{0xF0};
        for (uint32_t i = 0; i < length; ++i) {
            // Masking with 0x7F keeps every body byte a data byte, so nothing ends the SysEx
            // early.
            message.push_back(static_cast<uint8_t>(i & 0x7F));
        }
        message.push_back(0xF7);
        Feed(message);
        if (length == 512) {
            ASSERT_EQ(rec.bodies.size(), 1u);
            EXPECT_EQ(rec.bodies[0], Bytes(message.begin() + 1, message.end() - 1));
        } else {
            EXPECT_TRUE(rec.calls.empty());
        }
    }
    // After the dropped one, the parser works as before.
    Feed({0xF0, 0x05, 0xF7});
    ASSERT_EQ(rec.bodies.size(), 1u);
    EXPECT_EQ(rec.bodies[0], Bytes{0x05});
}

TEST_F(LMidiParserTest, SysExSpansPacketsAndKeepsTheStartTime)
{
    // The writer packs three timed packets into one buffer, and Parse walks them in order while
    // keeping the SysEx open across them.
    std::vector<uint8_t> buffer(128);
    platform::MidiPacketListWriter list(buffer);
    const Bytes a{0xF0, 0x01};
    const Bytes b{0x02};
    const Bytes c{0x03, 0xF7};
    ASSERT_TRUE(list.Add(100, a));
    ASSERT_TRUE(list.Add(200, b));
    ASSERT_TRUE(list.Add(300, c));
    parser.Parse(list.Bytes());
    ASSERT_EQ(rec.bodies.size(), 1u);
    EXPECT_EQ(rec.bodies[0], (Bytes{0x01, 0x02, 0x03}));
    // The SysEx carries the time of the packet holding its F0 (100), not that of the packet
    // holding F7 (300).
    EXPECT_EQ(rec.sysExTimes[0], 100u);
}

TEST_F(LMidiParserTest, DamagedListIsParsedUpToTheDamage)
{
    std::vector<uint8_t> buffer(64);
    platform::MidiPacketListWriter list(buffer);
    const Bytes a{0x90, 0x3C, 0x40};
    ASSERT_TRUE(list.Add(1, a));
    ASSERT_TRUE(list.Add(1, a));
    // Removing the last two bytes damages the second packet. The first packet is still parsed and
    // the rest is dropped, which leaves one note on.
    Bytes damaged(list.Bytes().begin(), list.Bytes().end() - 2);
    parser.Parse(damaged);
    EXPECT_EQ(rec.calls, (Calls{"on 0 60 64"}));
}

TEST(LMidiParser, WithoutABufferSysExIsIgnored)
{
    // With a buffer size of 0, SysEx bytes are skipped up to F7, and the program change after them
    // still parses.
    LMidiParser parser(0);
    test::MidiRecorder rec;
    parser.SetHandler(&rec, -1);
    const Bytes bytes{0xF0, 0x01, 0x02, 0xF7, 0xC0, 0x03};
    parser.ParseBytes(0, bytes);
    EXPECT_EQ(rec.calls, (Calls{"pc 0 3 255"}));
}

TEST(LMidiParser, NoteCountersFilterNotes)
{
    LMidiParser parser(16);
    // One channel counts, the others refuse.
    struct Counting : test::MidiRecorder {
        // Only channel 0 gets a real counter. SharedMidiNoteCountNG, used for every other channel,
        // refuses notes.
        LMidiNoteCounter counter{*this, 0};
        LMidiNoteCount& GetNoteCounter(int channel) override
        {
            return channel == 0 ? static_cast<LMidiNoteCount&>(counter) : SharedMidiNoteCountNG();
        }
    } rec;
    parser.SetHandler(&rec, -1);
    // The bytes are traced as follows. 80 3C 00 is refused because nothing is held. 90 3C 40 is
    // held and passes. The running status 3C 00 passes and releases the note. The second 3C 00 is
    // refused. 91 3C 40 on channel 1 is refused.
    const Bytes bytes{0x80, 0x3C, 0x00, 0x90, 0x3C, 0x40, 0x3C, 0x00, 0x3C, 0x00, 0x91, 0x3C, 0x40};
    parser.ParseBytes(0, bytes);
    // The unheld note off is refused, the held one passes once, channel 1 refuses.
    EXPECT_EQ(rec.calls, (Calls{"on 0 60 64", "off 0 60 255"}));
}

TEST(LMidiParser, ReplacingAHandlerResetsItsChannel)
{
    LMidiParser parser(16);
    LMidiHandlerNC16 counted;
    test::MidiRecorder other;
    // The counted handler is attached to channel 2 only, and both note ons arrive on that channel.
    parser.SetHandler(&counted, 2);
    const Bytes bytes{0x92, 0x3C, 0x40, 0x3D, 0x40};
    parser.ParseBytes(0, bytes);
    auto& counter = static_cast<LMidiNoteCounter&>(counted.GetNoteCounter(2));
    EXPECT_EQ(counter.GetCount(0x3C), 1);
    // Replacing the handler on channel 2 resets that channel's counter, so both held keys, 0x3C
    // and 0x3D, read zero afterwards.
    parser.SetHandler(&other, 2);
    EXPECT_EQ(counter.GetCount(0x3C), 0);
    EXPECT_EQ(counter.GetCount(0x3D), 0);
    EXPECT_EQ(parser.GetHandler(2), &other);
    // Channel 17 lies outside the sixteen channels and answers nullptr.
    EXPECT_EQ(parser.GetHandler(17), nullptr);
}

} // namespace
