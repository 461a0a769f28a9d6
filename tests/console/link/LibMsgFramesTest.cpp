/*
 * Exercises the library-message path: 8-to-7-bit packing, splitting a 16-byte header and packed
 * payload into SysEx frames at consecutive addresses, length checks and reassembly in the entry
 * and edit parsers, parameter-to-remote-code conversion, and per-model device information.
 * EntryFrames builds the frames a console-bound entry message uses, and the parser tests feed
 * those same frames back in. That way packing, framing and parsing are checked against each other
 * as well as against fixed bytes.
 */
#include "console/link/CLibMsgParserBase.h"
#include "console/link/CMidiDevInfo.h"
#include "console/link/LibMsgFrames.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/LibEntrySizes.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using libmsg::Bytes;

// Fills n bytes with i*37+200 cut to 8 bits (200, 237, 18, ...), so the data mixes bytes with and
// without the high bit, which packing must move elsewhere.
Bytes Ramp(std::size_t n)
{
    Bytes data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 37 + 200);
    return data;
}

// The frames of one entry message to the console.
std::vector<Bytes> EntryFrames(int kind, int entry, const Bytes& data, int frameSize)
{
    libmsg::SFrameSpec frameDesc;
    // The start address holds 0x20 in the top byte and the kind in the second, which matches the
    // 0x20060000 the device-info test expects for kind 6.
    frameDesc.startPacked = 0x20000000 | kind << 16;
    frameDesc.frameSize = frameSize;
    const Bytes packed = libmsg::Pack8to7(data);
    return libmsg::BuildFrames(frameDesc, libmsg::EntryHeader(entry, 0, false, static_cast<std::uint32_t>(packed.size())),
                               packed);
}

// Reads the four address bytes that follow a frame's first seven bytes as one packed address.
std::int32_t AddressOf(const Bytes& frame) { return frame[7] << 24 | frame[8] << 16 | frame[9] << 8 | frame[10]; }

} // namespace

TEST(LibMsgFrames, TwentyBytesPackIntoTwentyThreeAndBack)
{
    const Bytes data = Ramp(20);
    const Bytes packed = libmsg::Pack8to7(data);
    // Each group of up to 7 data bytes gains one byte of high bits: 20 = 7 + 7 + 6 gives 8 + 8 + 7
    // = 23.
    ASSERT_EQ(packed.size(), 23u);
    for (const std::uint8_t b : packed) EXPECT_LT(b, 0x80);
    EXPECT_EQ(libmsg::Unpack7to8(packed), data);
    EXPECT_EQ(libmsg::PackedLength(20), 23);
    EXPECT_EQ(libmsg::UnpackedLength(23), 20);
    const Bytes header = libmsg::EntryHeader(3, 0, false, 23);
    // Header bytes 8 to 15 carry the packed length 23 = 0x17, one hex digit per byte.
    EXPECT_EQ(Bytes(header.begin() + 8, header.end()), (Bytes{0, 0, 0, 0, 0, 0, 1, 7}));
}

TEST(LibMsgFrames, HighBitsGoToTheLastByteOfEachGroup)
{
    const Bytes data{0x80, 0x01, 0xFF, 0, 0, 0, 0x80, 0x81};
    const Bytes packed = libmsg::Pack8to7(data);
    // The high-bit byte closes each group, with the group's first byte in bit 6. In the first
    // group, 0x80, 0xFF and 0x80 sit at positions 0, 2 and 6, giving bits 6, 4 and 0, or 0x51. The
    // lone 0x81 of the second group gives 0x40.
    EXPECT_EQ(packed, (Bytes{0x00, 0x01, 0x7F, 0, 0, 0, 0x00, 0x51, 0x01, 0x40}));
}

TEST(LibMsgFrames, AnEmptyEntryIsOneExactFrame)
{
    libmsg::SFrameSpec frameDesc;
    frameDesc.startPacked = 0x20060000;
    const std::vector<Bytes> frames = libmsg::BuildFrames(frameDesc, libmsg::EmptyEntryHeader(5), {});
    ASSERT_EQ(frames.size(), 1u);
    // Seven leading bytes come first, then the address 20 06 00 00, then the 16-byte header with
    // entry 5. The checksum is 128 minus the sum of address and header bytes modulo 128: 38 + 513
    // = 551, and 551 mod 128 = 39, so 128 − 39 = 89 = 0x59.
    Bytes expected{0xF0, 0x7D, 0x10, 0x00, 0x00, 0x24, 0x12, 0x20, 0x06, 0x00, 0x00,
                   0x00, 0x05, 0x7F, 0x7F, 0x7F, 0x7F};
    expected.insert(expected.end(), 10, 0x00);
    expected.push_back(0x59);
    expected.push_back(0xF7);
    EXPECT_EQ(frames[0], expected);
}

TEST(LibMsgFrames, FramesTakeWholeGroupsAtConsecutiveAddresses)
{
    const std::vector<Bytes> frames = EntryFrames(6, 1, Ramp(400), 128);
    ASSERT_GE(frames.size(), 2u);
    // 7 header-and-address bytes, the payload, checksum and F7.
    EXPECT_EQ(frames[0].size(), 11u + 16u + 112u + 2u);
    // The first frame carries the 16 header bytes and 112 packed bytes (14 groups of 8), filling
    // 128. The second starts at offset 128, written as the 7-bit pair 01 00, and holds 16 whole
    // groups.
    EXPECT_EQ(AddressOf(frames[1]), 0x20060100);
    EXPECT_EQ(frames[1].size(), 11u + 128u + 2u);
    // The current mix: 14,960 bytes in 17,098 packed bytes and 134 frames.
    const std::vector<Bytes> mix = EntryFrames(64, 0, Ramp(14960), 128);
    // 14,960 = 2,137 × 7 + 1, so 2,137 × 8 + 2 = 17,098 packed bytes. With the 16 header bytes
    // that makes 17,114, and 17,114 / 128 rounds up to 134 frames.
    EXPECT_EQ(libmsg::PackedLength(14960), 17098);
    EXPECT_EQ(mix.size(), 134u);
}

TEST(LibMsgFrames, AFrameSizeTooSmallForTheHeaderIsRaised)
{
    EXPECT_EQ(libmsg::FrameSizeOfSetting(0), libmsg::kMinFrameSize);
    EXPECT_EQ(libmsg::FrameSizeOfSetting(127), 128);
    const std::vector<Bytes> frames = EntryFrames(6, 1, Ramp(20), 8);
    ASSERT_EQ(frames.size(), 2u);  // the header and one group, then the other 15 packed bytes
    // The first payload is the whole header plus one 8-byte group, 24 bytes, even though 8 was
    // asked for.
    EXPECT_EQ(frames[0].size(), 11u + 24u + 2u);
    EXPECT_EQ(frames[1].size(), 11u + 15u + 2u);
}

TEST(LibMsgParser, ReassemblesFramesIntoTheEntry)
{
    const Bytes data = Ramp(1000);
    CLibEntryParserCore parser;
    int result = 0;
    for (const Bytes& frame : EntryFrames(0, 130, data, 128)) {
        const std::int32_t packed = AddressOf(frame);
        // Rebuilds the entry offset from the low two address bytes as 7-bit digits, e.g.
        // 0x20000100 gives 1 × 128 + 0 = 128.
        const std::int32_t offset = ((packed >> 8) & 0x7F) * 128 + (packed & 0x7F);
        // Skips the 11 bytes before the payload and drops the checksum and F7, 13 bytes in all;
        // only the last frame's result is checked for completion.
        result = parser.FeedFrame(0, offset, frame.data() + 11, static_cast<std::int32_t>(frame.size()) - 13);
        ASSERT_NE(result, CLibMsgParserBase::kMismatch);
    }
    EXPECT_EQ(result, CLibMsgParserBase::kComplete);
    EXPECT_EQ(parser.EntryNumber(), 130);
    EXPECT_EQ(parser.Data(), data);
}

TEST(LibMsgParser, BrokenOrHostileMessagesAreRefused)
{
    const std::vector<Bytes> frames = EntryFrames(6, 1, Ramp(300), 128);
    auto feed = [](CLibMsgParserBase& p, std::int32_t kind, std::int32_t offset, const Bytes& frame) {
        return p.FeedFrame(kind, offset, frame.data() + 11, static_cast<std::int32_t>(frame.size()) - 13);
    };
    {
        SCOPED_TRACE("a second frame at the wrong offset");
        CLibEntryParserCore p;
        ASSERT_EQ(feed(p, 6, 0, frames[0]), CLibMsgParserBase::kMore);
        // Offset 129 does not continue at 128, and the mismatch drops the started entry, so even
        // the correct frame afterwards is refused.
        EXPECT_EQ(feed(p, 6, 129, frames[1]), CLibMsgParserBase::kMismatch);
        EXPECT_EQ(feed(p, 6, 128, frames[1]), CLibMsgParserBase::kMismatch);  // reset: nothing continues
    }
    {
        SCOPED_TRACE("another kind");
        CLibEntryParserCore p;
        ASSERT_EQ(feed(p, 6, 0, frames[0]), CLibMsgParserBase::kMore);
        EXPECT_EQ(feed(p, 8, 128, frames[1]), CLibMsgParserBase::kMismatch);
    }
    {
        SCOPED_TRACE("a short first frame");
        CLibEntryParserCore p;
        const std::uint8_t shortFrame[15] = {};
        // Fifteen bytes cannot hold the 16-byte header a first frame must start with.
        EXPECT_EQ(p.FeedFrame(6, 0, shortFrame, 15), CLibMsgParserBase::kMismatch);
    }
    // Each case feeds only a header announcing a packed length, so the parser must judge the size
    // by kind before any payload arrives. Kind 64 accepts up to 14,960 bytes, 68 up to 278, 66
    // refuses 285, and kinds 0, 6 and 60 accept up to lib::kMaxStoredForm.
    const struct {
        std::int32_t kind;
        std::uint32_t packed;
        int result;
    } lengths[] = {
        {6, 0xFFFFFFFFu, CLibMsgParserBase::kMismatch},  // 2^32: nothing allocated
        {64, static_cast<std::uint32_t>(libmsg::PackedLength(14960)), CLibMsgParserBase::kMore},
        {64, static_cast<std::uint32_t>(libmsg::PackedLength(14961)), CLibMsgParserBase::kMismatch},
        {66, static_cast<std::uint32_t>(libmsg::PackedLength(285)), CLibMsgParserBase::kMismatch},
        {68, static_cast<std::uint32_t>(libmsg::PackedLength(278)), CLibMsgParserBase::kMore},
        {68, static_cast<std::uint32_t>(libmsg::PackedLength(279)), CLibMsgParserBase::kMismatch},
        {7, 8, CLibMsgParserBase::kMismatch},  // no such kind
        // A library takes its largest stored entry (a scene is longer than
        // 16,384 bytes) and longer ones a console may store, up to the
        // longest stored form one flash record keeps.
        {0, static_cast<std::uint32_t>(libmsg::PackedLength(19264)), CLibMsgParserBase::kMore},
        {0, static_cast<std::uint32_t>(libmsg::PackedLength(lib::LargestEntrySize(0) + 1)), CLibMsgParserBase::kMore},
        {0, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm)), CLibMsgParserBase::kMore},
        {0, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm + 1)), CLibMsgParserBase::kMismatch},
        {6, static_cast<std::uint32_t>(libmsg::PackedLength(lib::LargestEntrySize(6))), CLibMsgParserBase::kMore},
        {6, static_cast<std::uint32_t>(libmsg::PackedLength(lib::LargestEntrySize(6) + 1)), CLibMsgParserBase::kMore},
        {6, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm)), CLibMsgParserBase::kMore},
        {6, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm + 1)), CLibMsgParserBase::kMismatch},
        {38, static_cast<std::uint32_t>(libmsg::PackedLength(lib::LargestEntrySize(6))), CLibMsgParserBase::kMore},
        {60, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm)), CLibMsgParserBase::kMore},
        {60, static_cast<std::uint32_t>(libmsg::PackedLength(lib::kMaxStoredForm + 1)), CLibMsgParserBase::kMismatch},
        {60, static_cast<std::uint32_t>(libmsg::PackedLength(65537)), CLibMsgParserBase::kMismatch},
    };
    // The stored form of a scene with its name and information.
    EXPECT_EQ(lib::LargestEntrySize(0), 19264);
    EXPECT_EQ(lib::LargestEntrySize(6 + 32), lib::LargestEntrySize(6));
    for (int kind = 0; kind < 128; ++kind) {
        SCOPED_TRACE(kind);
        // MaxEntrySize is positive for exactly the library kinds and kinds 64, 66 and 68.
        EXPECT_EQ(libmsg::MaxEntrySize(kind) > 0, libmsg::IsLibraryKind(kind) || kind == 64 || kind == 66 || kind == 68);
        // Every entry this program writes can travel.
        if (libmsg::IsLibraryKind(kind)) {
            EXPECT_LE(lib::LargestEntrySize(kind), libmsg::MaxEntrySize(kind));
        }
    }
    for (const auto& c : lengths) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", packed length " << c.packed);
        CLibEntryParserCore p;
        const Bytes header = libmsg::EntryHeader(0, 0, false, c.packed);
        EXPECT_EQ(p.FeedFrame(c.kind, 0, header.data(), 16), c.result);
    }
    {
        SCOPED_TRACE("more data than announced");
        CLibEntryParserCore p;
        const Bytes header = libmsg::EntryHeader(0, 0, false, 8);
        Bytes frame = header;
        frame.insert(frame.end(), 16, 0);
        EXPECT_EQ(p.FeedFrame(6, 0, frame.data(), static_cast<std::int32_t>(frame.size())),
                  CLibMsgParserBase::kMismatch);
    }
}

TEST(LibMsgParser, AnEmptyEntryIsCompleteAtOnce)
{
    CLibEntryParserCore p;
    const Bytes header = libmsg::EmptyEntryHeader(7);
    // An empty-entry header needs no payload frames, so its first frame already completes and
    // keeps entry number 7.
    EXPECT_EQ(p.FeedFrame(6, 0, header.data(), 16), CLibMsgParserBase::kComplete);
    EXPECT_TRUE(p.IsEmptyEntry());
    EXPECT_EQ(p.EntryNumber(), 7);
    CLibEditParserCore edit;
    const Bytes clear = libmsg::EditHeader(9, 4, 0);
    // An edit header of type 4 likewise completes with no payload, and EditType reports the type
    // passed as its second argument.
    EXPECT_EQ(edit.FeedFrame(6, 0, clear.data(), 16), CLibMsgParserBase::kComplete);
    EXPECT_EQ(edit.EditType(), 4);
}

TEST(RemoteCodes, LevelsMapToTablePositions)
{
    // Positions run 0 to 127 over a sorted 128-entry table: 100 is the top and -32768 the bottom,
    // while -800 and -799 already fall on different positions, 1 and 2.
    EXPECT_EQ(RemoteLevelPosition(100), 127);
    EXPECT_EQ(RemoteLevelPosition(-32768), 0);
    EXPECT_EQ(RemoteLevelPosition(-800), 1);
    EXPECT_EQ(RemoteLevelPosition(-799), 2);
    const auto table = RemoteLevelTable();
    ASSERT_EQ(table.size(), 128u);
    EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
}

TEST(RemoteCodes, SwitchesAndLevelsRoundTrip)
{
    const struct {
        std::uint32_t id;
        std::int32_t value;
        SRemoteCode code;
    } cases[] = {
        {0x04050006, 1, {0, 0x45, 1}},        // CH 6 on
        {0x041A0008, 100, {1, 3, 127}},       // CH 27 level
        {0x07020008, -800, {14, 3, 1}},       // AUX 3 level
        {0x08010006, 0, {15, 0x41, 0}},       // MAIN R off
        {0x13000008, -32768, {15, 3, 0}},     // MAIN C level
        {0x11030006, 1, {13, 0x43, 1}},       // MTX 4 on
        {0x0B020005, 100, {9, 3, 127}},       // DCA 3 level
    };
    // Each case maps a parameter and value to a code and back, comparing kind, strip and value in
    // both directions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::optional<SRemoteCode> code = ParamToRemote(c.id, c.value);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->kind, c.code.kind);
        EXPECT_EQ(code->strip, c.code.strip);
        EXPECT_EQ(code->value, c.code.value);
        const std::optional<SRemoteParam> back = RemoteToParam(*code);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->id, c.id);
        EXPECT_EQ(back->value, c.value);
    }
    EXPECT_FALSE(ParamToRemote(0x04200006, 1).has_value());  // no channel 33
    EXPECT_FALSE(ParamToRemote(0x04000007, 1).has_value());  // not a switch or level
}

TEST(MidiDevInfo, HeadersAndAddressesPerModel)
{
    // The unit's header takes the second constructor argument, 7, as its third byte.
    const CZKT09MidiDevInfo unit(0, 7);
    EXPECT_EQ(unit.GetHeader(), (CMidiDevInfo::Header{0xF0, 0x7D, 0x07, 0x00, 0x00, 0x38}));
    EXPECT_EQ(unit.GetLibMsgAddress(4), 0x00140000);
    EXPECT_EQ(CZKT09MidiDevInfo(1, 3).GetLibReplyAddress(3), 0x01230000);
    // The console gets its device byte and settings only through the callbacks in its options
    // struct, so the header byte, frame size and pause below follow from these lambdas.
    const CKQ64MidiDevInfoVari console({.deviceByte = [] { return 0x11; },
                                        .systemParam = [](std::int32_t id) { return id == 0x1700004F ? 5 : 2; },
                                        .current = nullptr,
                                        .linkControl = nullptr,
                                        .currentMix = nullptr});
    EXPECT_EQ(console.GetHeader()[2], 0x11);
    EXPECT_EQ(console.GetFrameSize(), libmsg::kMinFrameSize);
    EXPECT_EQ(console.GetFramePause(), 2);
    EXPECT_EQ(console.GetLibMsgAddress(6), 0x20060000);
    EXPECT_EQ(CMidiDevInfoDummy().GetDeviceByte(), 127);
}

// The current store of the parameter map: board kinds and modes all 0.
class CZeroView : public sysex::CSysExLiveView {
public:
    // Board kinds and modes all read 0; only 0x04000008 reads -150, which ReadParam must pass
    // through unchanged.
    std::int32_t Get(prm::Address address) const override { return address == 0x04000008 ? -150 : 0; }
};

// The installed reader is a captureless lambda, so the value it returns lives here, where the test
// can change it.
std::int32_t g_unitValue = 0;

// Each device maps and reads parameters its own way; the dummy has none.
TEST(MidiDevInfo, ParametersMapAndReadPerDevice)
{
    const CZeroView view;
    const CKQ64MidiDevInfoVari console({.deviceByte = [] { return 0; },
                                        .systemParam = [](std::int32_t id) { return id == 0x17000003 ? 42 : 0; },
                                        .current = &view,
                                        .linkControl = [](std::int32_t code) { return code == 5 ? 17 : code; },
                                        .currentMix = nullptr});
    const sysex::SSysExParam expected = sysex::ConsoleParamToSysEx(0x04000008, view);
    ASSERT_NE(expected.size, 0);
    const SDevSysExParam mapped = console.ParamToSysEx(0x04000008);
    EXPECT_EQ(mapped.size, expected.size);
    EXPECT_EQ(mapped.linear, expected.linear);
    EXPECT_EQ(console.SysExToParam(expected.linear).id, 0x04000008u);
    EXPECT_EQ(console.ReadParam(0x04000008), -150);
    EXPECT_EQ(console.ReadParam(0x17000003), 42);
    EXPECT_EQ(console.ReadParam(0x19000005), 17); // the current scene
    // Block 0x19 reads go through linkControl with the low byte as code: 5 maps to 17, and 9
    // passes through unchanged.
    EXPECT_EQ(console.ReadParam(0x19000009), 9);

    const std::uint32_t unitId = sysex::MakeUnitParamId(0, 3, 0, 0, 0, 0);
    const sysex::SUnitSysExParam unitExpected = sysex::UnitParamToSysEx(unitId);
    const CZKT09MidiDevInfo unit(0, 3);
    EXPECT_EQ(unit.ParamToSysEx(unitId).size, unitExpected.size);
    EXPECT_EQ(unit.ParamToSysEx(unitId).linear, unitExpected.linear);
    EXPECT_EQ(unit.ReadParam(unitId), 0); // no unit store yet
    g_unitValue = 33;
    SetZKT09UnitParamReader([](std::uint32_t) { return g_unitValue; });
    EXPECT_EQ(unit.ReadParam(unitId), 33);
    // Clearing the reader keeps this test's reader out of later tests.
    SetZKT09UnitParamReader(nullptr);

    const CMidiDevInfoDummy dummy;
    EXPECT_EQ(dummy.ParamToSysEx(0x04000008).size, 0);
    EXPECT_EQ(dummy.ReadParam(0x04000008), 0);
    // Without a current store the console maps nothing.
    const CKQ64MidiDevInfoVari bare({});
    EXPECT_EQ(bare.ParamToSysEx(0x04000008).size, 0);
    EXPECT_EQ(bare.ReadParam(0x17000003), 0);
}
