/*
 * Checks how CConsoleSysExReceiver sorts incoming SysEx bodies fed to OnSysEx. Depending on the
 * routing installed, a body is posted as a message to a RecordingPoster, handed to CountingHooks
 * as meter or library data, or dropped. The fixture installs online routing, and tests switch to
 * transfer routing or to none with SetRouting. Put1 builds each data-set body, and the hooks
 * decide which library frames they take.
 */
#include "console/link/CConsoleSysExReceiver.h"

#include "LinkTestSupport.h"
#include "console/link/UnitSysExMap.h"

#include <gtest/gtest.h>

#include <vector>

using test::PostedMessage;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A console PUT1 body with a correct checksum unless told otherwise.
Bytes Put1(std::uint8_t device, std::uint8_t model, std::int32_t packed, const Bytes& data, int checksumError = 0)
{
    // Layout: 0x7D, device, two zero bytes, model, command 0x12, then the packed address high byte
    // first, so 0x04000016 becomes 04 00 00 16.
    Bytes body{0x7D, device, 0x00, 0x00, model, 0x12, static_cast<std::uint8_t>(packed >> 24),
               static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
               static_cast<std::uint8_t>(packed)};
    body.insert(body.end(), data.begin(), data.end());
    // The checksum covers everything from the address on; checksumError is added before masking to
    // seven bits, so a nonzero error gives a wrong but still valid data byte.
    body.push_back(static_cast<std::uint8_t>((sysex::SysExChecksum({body.data() + 6, body.size() - 6}) + checksumError) & 0x7F));
    return body;
}

class CountingHooks : public CLinkReceiveHooks {
public:
    void OnMeterWord(std::int32_t word) override { words.push_back(word); }
    void OnMeterData(const std::uint8_t*, std::int32_t length) override { meterBytes += length; }
    // Takes every library frame and counts it.
    bool FeedLibEntry(std::int32_t, const std::uint8_t*, std::int32_t) override { return ++libraryFrames, true; }
    // An entry parser takes two frames and is then complete: later frames are not its.
    bool FeedLibEntryAt(std::int32_t first, std::int32_t packed, const std::uint8_t*, std::int32_t) override
    {
        // Records every packed address it is offered, taken or not.
        entryFrames.push_back(packed);
        // Accepts a frame only while an entry is started (first != -1) and at most two frames have
        // come, so a third frame falls through to the normal routing.
        return first != -1 && entryFrames.size() <= 2;
    }
    std::vector<std::int32_t> entryFrames;
    bool FeedUnitLibrary(std::int32_t, std::int32_t packed, const std::uint8_t*, std::int32_t) override
    {
        // Takes the frame only when bits 0x70 of the address's second byte are set: 0x01140000
        // gives 0x14 and is counted, while 0x01000302 gives 0x00 and is split as unit parameters
        // instead.
        return (packed >> 16 & 0x70) != 0 && (++libraryFrames, true);
    }
    std::vector<std::int32_t> words;
    int meterBytes = 0;
    int libraryFrames = 0;
};

class Receiver : public testing::Test {
protected:
    // Runs after all members are built, so the routing pointer is valid from the first test on.
    Receiver() { rx.SetRouting(&online); }
    void Receive(const Bytes& body) { rx.OnSysEx(body); }

    test::RecordingPoster poster;
    CountingHooks hooks;
    CConsoleSysExReceiver rx{poster, hooks};
    CLinkRoutingOnline online;
    CLinkRoutingTransfer transfer;
};

} // namespace

TEST_F(Receiver, RecognisesOnlyExactIdentityReplies)
{
    // Thirteen bytes, with the device byte at index 1 and the value 5 in the last byte; both
    // appear in the single post.
    const Bytes reply{0x7E, 0x11, 0x06, 0x02, 0x7D, 0x24, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05};
    Receive(reply);
    ASSERT_EQ(poster.posts.size(), 1u);
    EXPECT_EQ(poster.posts[0], (PostedMessage{kMsgIdentityReply, 0x11, 5}));
    Bytes longer = reply;
    longer.push_back(0);
    Bytes family = reply;
    family[6] = 0x03;
    Receive(longer);
    Receive(family);
    // A longer reply, another family byte and a truncated reply are all ignored.
    Receive(Bytes(reply.begin(), reply.end() - 1));
    EXPECT_EQ(poster.posts.size(), 1u);
    // Handing on the device byte is the main thread's: the receiver still checks 0x10.
    EXPECT_EQ(rx.GetDeviceByte(), 0x10);
}

TEST_F(Receiver, DropsOtherDevicesAndShortBodiesButNotBadChecksums)
{
    // Dropped in turn: another device, another model, a 10-byte body, a GET1 command, another
    // leading byte, and a two-byte body.
    Receive(Put1(0x11, 0x24, 0x04000016, {0x40, 0x00}));
    Receive(Put1(0x10, 0x25, 0x04000016, {0x40, 0x00}));
    Receive(Bytes{0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16});  // 10 bytes
    Receive(Bytes{0x7D, 0x10, 0x00, 0x00, 0x24, 0x11, 0x04, 0x00, 0x00, 0x16, 0x00});  // GET1
    Receive(Bytes{0x43, 0x10, 0x00, 0x00, 0x24, 0x12, 0x04, 0x00, 0x00, 0x16, 0x00});
    Receive(Bytes{0x7D, 0x10});
    EXPECT_TRUE(poster.posts.empty());
    // Exactly 11 bytes: a data set without data posts nothing either.
    Receive(Put1(0x10, 0x24, 0x04000016, {}));
    EXPECT_TRUE(poster.posts.empty());
    // A wrong checksum is taken as it is.
    Receive(Put1(0x10, 0x24, 0x04000016, {0x40, 0x00}, 5));
    ASSERT_EQ(poster.dataSets.size(), 1u);
    EXPECT_EQ(poster.dataSets[0].packedAddress, 0x04000016);
    EXPECT_EQ(poster.dataSets[0].data, (Bytes{0x40, 0x00}));
    // After another identity the device byte changes.
    rx.SetDeviceByte(0x11);
    Receive(Put1(0x10, 0x24, 0x04000016, {0x40, 0x00}));
    Receive(Put1(0x11, 0x24, 0x04000016, {0x40, 0x00}));
    EXPECT_EQ(poster.dataSets.size(), 2u);
}

TEST_F(Receiver, OnlineRoutingRecognisesTheLinkAddresses)
{
    Receive(Put1(0x10, 0x24, 0x0F7F7F00, {3}));
    Receive(Put1(0x10, 0x24, 0x22000002, {5}));
    Receive(Put1(0x10, 0x24, 0x22000008, {0x01, 0x05}));
    Bytes flags(13, 0);
    flags[0] = 1;
    flags[12] = 9;
    // The flags arrive as 13 bytes, one per bit, so setting bytes 0 and 12 gives the word 1 | 1 <<
    // 12.
    Receive(Put1(0x10, 0x24, 0x22000010, flags));
    Receive(Put1(0x10, 0x24, 0x21060000, {0x01, 0x02, 0x01}));
    // The scene number 133 comes from the two 7-bit bytes 01 05, that is 1 * 128 + 5.
    const std::vector<PostedMessage> expected{
        {kMsgConsoleAlarm, 3, 0},
        {kMsgControlValue, 5, 0x22000002},
        {kMsgSceneFromConsole, 133, 0},
        {kMsgLockFlags, 0, 1 | 1 << 12},
        {kMsgLibEntryAck, 6 << 8 | 1, 130},
    };
    EXPECT_EQ(poster.posts, expected);
    Receive(Put1(0x10, 0x24, 0x10100100, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(hooks.meterBytes, 6);
    Receive(Put1(0x10, 0x24, 0x20020000, {1}));
    EXPECT_EQ(hooks.libraryFrames, 1);
    // The poly pressure word is status << 16 | note << 8 | value, here 0xA01234.
    rx.OnPolyPressure(0xA0, 0x12, 0x34);
    EXPECT_EQ(hooks.words, (std::vector<std::int32_t>{0xA01234}));
}

TEST_F(Receiver, BuildsTheZiraPortRecord)
{
    Bytes info(45);
    for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(i);
    info[0] = 0x7F;
    // A 45-byte payload posts one port record and a unit-info message; the byte values are chosen
    // so each record byte shows which payload byte it came from.
    Receive(Put1(0x10, 0x24, 0x10007200, info));
    ASSERT_EQ(poster.records.size(), 1u);
    EXPECT_EQ(poster.posts.back(), (PostedMessage{kMsgUnitInfo, 1, 0}));
    const SLinkZiraRecord& r = poster.records[0];
    EXPECT_EQ(r[0], 0xFF);
    EXPECT_EQ(r[2], 2);
    EXPECT_EQ(r[3], 8);
    EXPECT_EQ(r[22], 27);
    EXPECT_EQ(r[23], 28);
    EXPECT_EQ(r[39], 44);
    // 44 bytes are not a port record: they are split as parameters.
    Receive(Put1(0x10, 0x24, 0x10007100, Bytes(44, 0)));
    EXPECT_EQ(poster.records.size(), 1u);
}

TEST_F(Receiver, TransferRoutingAnswersTheExpectedBlock)
{
    rx.SetRouting(&transfer);
    Receive(Put1(0x10, 0x24, 0x10000100, Bytes(48, 0)));
    EXPECT_EQ(poster.posts.size(), 1u);  // not expected: split only
    transfer.SetExpectedBlock(0x10000100);
    Receive(Put1(0x10, 0x24, 0x10000100, Bytes(48, 0)));
    // With the block expected, the frame posts its data set and then a block-done message carrying
    // the length 48 and the address.
    ASSERT_EQ(poster.posts.size(), 3u);
    EXPECT_EQ(poster.posts[1].message, kMsgDataSet);
    EXPECT_EQ(poster.posts[2], (PostedMessage{kMsgBlockDone, 48, 0x10000100}));
    // No routing: nothing arrives.
    rx.SetRouting(nullptr);
    // Without routing, the frame posts nothing.
    Receive(Put1(0x10, 0x24, 0x22000000, {1}));
    EXPECT_EQ(poster.posts.size(), 3u);
}

TEST_F(Receiver, TransferRoutingFeedsTheExpectedLibraryEntry)
{
    rx.SetRouting(&transfer);
    transfer.SetExpectedLibrary(0x20020000);
    Receive(Put1(0x10, 0x24, 0x20020000, {1}));  // starts the entry
    Receive(Put1(0x10, 0x24, 0x20020001, {2}));  // fed while active, completes it
    Receive(Put1(0x10, 0x24, 0x22000000, {7}));  // the entry is done: a control value
    // All three frames were offered to the entry parser; it refused the third, so that frame went
    // on as a control value.
    EXPECT_EQ(hooks.entryFrames, (std::vector<std::int32_t>{0x20020000, 0x20020001, 0x22000000}));
    EXPECT_EQ(poster.posts, (std::vector<PostedMessage>{{kMsgControlValue, 7, 0x22000000}}));
}

TEST_F(Receiver, SplitsUnitDataIntoUnitParameters)
{
    // Channel 3 of unit 5 on port B from entry 2: code 2, a reserved byte, code 5 (3 bytes).
    Receive(Put1(0x05, 0x38, 0x01000302, {0x07, 0x00, 0x00, 0x00, 0x01}));
    // Bit 27 is set, the unit sits at bit 20, port B at bit 19 and the channel at bit 13; each
    // parameter's code is ORed into the low bits.
    const std::uint32_t base = 1u << 27 | 5u << 20 | 1u << 19 | 3u << 13;
    const std::vector<PostedMessage> expected{
        {kMsgUnitPrm, static_cast<std::intptr_t>(base | 2), 7},
        {kMsgUnitPrm, static_cast<std::intptr_t>(base | 5), 1},
    };
    EXPECT_EQ(poster.posts, expected);
    // A unit library message is the library's.
    Receive(Put1(0x05, 0x38, 0x01140000, {0x00}));
    // The frame passes the unit-library hook, so it is counted and nothing more is posted.
    EXPECT_EQ(hooks.libraryFrames, 1);
    EXPECT_EQ(poster.posts.size(), 2u);
}
