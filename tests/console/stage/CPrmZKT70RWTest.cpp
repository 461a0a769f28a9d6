/*
 * Exercises the parameter store for the two merge units. Each unit is one byte image, and an
 * address made of unit, block, index, sub-index and parameter resolves to a member at a fixed
 * offset in that image, with a value range. SetClamped writes a value clamped into that range. The
 * notifier tells the listeners bound to that address of real changes only, and only on the next
 * service tick, not at the write. The fixture starts the notifier on a manual service and resets
 * both units, so each test begins from the default image; at the end it resets them again and
 * stops the notifier.
 */
#include "console/stage/CPrmZKT70RW.h"

#include "console/files/CDataZKT70Cfg.h"
#include "console/params/CPrmNotifier.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/console/files/FilesTestSupport.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using zkt70::Address;

// Counts deliveries so a test can tell whether, and on which tick, the notifier reported a change.
class CCountingListener : public CPrmListenerZKT70 {
public:
    void OnValueChanged() override { ++told; }
    int told = 0;
};

// The same counter for a port device listener, which also hears its record's model and named-flag
// members.
class CCountingPortDev : public CPrmListenerZKT70PortDev {
public:
    void OnValueChanged() override { ++told; }
    int told = 0;
};

// Both units back at their default image, the notifier on a manual service.
class ZKT70PrmRWTest : public ::testing::Test {
protected:
    ZKT70PrmRWTest()
    {
        StartZKT70Notifier(&service);
        store.ResetUnit(0);
        store.ResetUnit(1);
        // The tick consumes anything the two resets queued, so the first tick a test runs delivers
        // only its own changes.
        service.Tick();
    }
    ~ZKT70PrmRWTest() override
    {
        store.ResetUnit(0);
        store.ResetUnit(1);
        StopZKT70Notifier();
    }

    // Parameter 6 of block 5 is a record's name, one character per sub-index 0-15. Shorter text is
    // padded with spaces to 16, matching the all-space default name.
    void WriteName(int unit, int record, const char* text)
    {
        for (int k = 0; k < 16; ++k) {
            const char c = k < static_cast<int>(std::strlen(text)) ? text[k] : ' ';
            EXPECT_TRUE(store.SetClamped(Address(unit, 5, record, k, 6), c));
        }
    }

    test::CManualService service;
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
};

TEST_F(ZKT70PrmRWTest, TheDefaultImageHoldsTheStraightPatchesAndEmptyPorts)
{
    struct SCase {
        prm::Address address;
        std::int32_t value;
    };
    // Each address takes unit, block, index, sub-index and parameter in that order; Get returns
    // the resolved member's value widened to int32.
    const SCase cases[] = {
        {Address(0, 7, 0, 0, 0), 1},      // unit flag
        {Address(0, 2, 0, 0, 0), 1},      // merged channel 0: port 1 ...
        {Address(0, 2, 0, 0, 1), 0},      // ... channel 0
        {Address(0, 2, 8, 0, 0), 2},      // merged channel 8: port 2 ...
        {Address(1, 2, 8, 0, 1), 0},      // ... channel 0, on unit 1 too
        {Address(0, 2, 31, 0, 0), 4},     // the last port-fed channel
        {Address(0, 2, 31, 0, 1), 7},
        {Address(0, 2, 35, 0, 0), 1},     // unassigned channels: port 1 ...
        {Address(0, 2, 35, 0, 1), 40},    // ... channel 40
        {Address(0, 4, 2, 17, 0), 17},    // port 3 output 17
        {Address(1, 4, 0, 39, 0), 39},
        {Address(0, 5, 0, 0, 4), -1},     // no device on any record
        {Address(1, 5, 4, 0, 4), -1},
        {Address(0, 5, 2, 0, 10), -1},    // parameter 10 lies outside its range
        {Address(0, 5, 1, 5, 0), -1},     // identification bytes 0xFF
        {Address(0, 5, 1, 15, 6), ' '},   // name of spaces
        {Address(0, 6, 0, 3, 0), ' '},    // unit name
        {Address(0, 6, 0, 0, 2), 0},      // Split Merged Inputs off
        {Address(0, 8, 3, 13, 0), 0},
    };
    for (const SCase& c : cases) {
        // The address is printed in hex on failure, so unit bit, block and index can be read off
        // it.
        EXPECT_EQ(store.Get(c.address), c.value) << std::hex << c.address;
    }
    const SZKT70Image* image = store.GetUnitImage(0);
    ASSERT_NE(image, nullptr);
    // Bytes 1-16 lie between the unit flag at offset 0 and the first merged channel at 17, and
    // hold a fixed 16-character text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image->data()) + 1, 16), "PATCH MEMORY    ");
}

TEST_F(ZKT70PrmRWTest, AddressesResolveExactlyInsideTheirRanges)
{
    struct SCase {
        prm::Address address;
        bool resolves;
    };
    // Both Resolve and SetClamped must agree on every case. The limits are exclusive: merge
    // indices 0-39, ports 0-3, port channels 0-39, records 0-4 with parameters 0-10, and level
    // rows 0-3 of sub-indices 0-13. Blocks 6 and 7 accept any index.
    const SCase cases[] = {
        {Address(0, 2, 39, 0, 1), true},   {Address(0, 2, 40, 0, 0), false}, // merge index 40
        {Address(0, 2, 0, 77, 0), true},                                     // sub-index not examined
        {Address(0, 2, 0, 0, 2), false},                                     // parameters 0-1 only
        {Address(0, 3, 39, 0, 0), true},   {Address(0, 3, 40, 0, 0), false}, {Address(0, 3, 0, 0, 1), false},
        {Address(0, 4, 3, 39, 0), true},   {Address(0, 4, 4, 0, 0), false},  {Address(0, 4, 0, 40, 0), false},
        {Address(0, 5, 4, 0, 10), true},   {Address(0, 5, 5, 0, 0), false},  {Address(0, 5, 0, 0, 11), false},
        {Address(0, 5, 0, 5, 0), true},    {Address(0, 5, 0, 6, 0), false},  // six identification bytes
        {Address(0, 5, 0, 15, 6), true},   {Address(0, 5, 0, 16, 6), false}, // sixteen name characters
        {Address(0, 5, 0, 7, 8), true},    {Address(0, 5, 0, 8, 8), false},  {Address(0, 5, 0, 1, 1), false},
        {Address(0, 5, 0, 0x80, 6), false},                                  // a high sub-index byte
        {Address(0, 6, 0xFF, 0, 2), true}, {Address(0, 6, 0, 4, 1), false},  {Address(0, 6, 0, 0, 5), false},
        {Address(0, 7, 9, 9, 0), true},    {Address(0, 7, 0, 0, 1), false},
        {Address(0, 8, 3, 13, 0), true},   {Address(0, 8, 0, 14, 0), false}, {Address(0, 8, 4, 0, 0), false},
        {Address(0, 1, 0, 0, 0), false},   {Address(0, 9, 0, 0, 0), false},  {Address(0, 0x42, 0, 0, 0), false},
    };
    for (const SCase& c : cases) {
        SPrmResolved r;
        EXPECT_EQ(store.Resolve(c.address, r), c.resolves) << std::hex << c.address;
        EXPECT_EQ(store.SetClamped(c.address, 1), c.resolves) << std::hex << c.address;
    }
    // An address that does not resolve reads as 0 and cannot be reset.
    EXPECT_EQ(store.Get(Address(0, 2, 40, 0, 0)), 0);
    EXPECT_FALSE(store.ResetToDefault(Address(0, 2, 40, 0, 0)));
}

TEST_F(ZKT70PrmRWTest, MembersLieAtTheirImageOffsets)
{
    struct SCase {
        prm::Address address;
        std::size_t offset;
    };
    // Block 2 holds two bytes per merged channel from 17, ending at 96. Block 4 holds 40 bytes per
    // port from 97, ending at 256. Block 5 records are 43 bytes each from 257, so record 1
    // parameter 9 is 257 + 43 + 41. Block 8 rows are 14 bytes from 580, so index 3 sub 13 is 580 +
    // 3·14 + 13 = 635.
    const SCase cases[] = {
        {Address(0, 7, 0, 0, 0), 0},           {Address(0, 2, 0, 0, 0), 17},
        {Address(0, 2, 39, 0, 1), 96},         {Address(0, 4, 0, 0, 0), 97},
        {Address(0, 4, 3, 39, 0), 256},        {Address(0, 5, 0, 0, 0), 257},
        {Address(0, 5, 0, 0, 1), 263},         {Address(0, 5, 0, 0, 4), 266},
        {Address(0, 5, 0, 0, 7), 267},         {Address(0, 5, 0, 0, 8), 271},
        {Address(0, 5, 0, 0, 5), 279},         {Address(0, 5, 0, 0, 6), 280},
        {Address(0, 5, 1, 0, 9), 257 + 43 + 41}, {Address(0, 5, 4, 0, 10), 257 + 4 * 43 + 42},
        {Address(0, 3, 1, 0, 0), 474},         {Address(0, 6, 0, 0, 0), 552},
        {Address(0, 6, 0, 0, 1), 568},         {Address(0, 6, 0, 0, 2), 572},
        {Address(0, 6, 0, 0, 3), 576},         {Address(0, 6, 0, 0, 4), 577},
        {Address(0, 8, 0, 0, 0), 580},         {Address(1, 8, 3, 13, 0), 635},
    };
    for (const SCase& c : cases) {
        const int unit = zkt70::UnitOf(c.address);
        SPrmResolved r;
        ASSERT_TRUE(store.Resolve(c.address, r)) << std::hex << c.address;
        // Each address is checked against the image of its own unit, so unit 1's case lands in
        // unit 1's image at the same offset.
        EXPECT_EQ(r.member, store.GetUnitImage(unit)->data() + c.offset) << std::hex << c.address;
    }
}

TEST_F(ZKT70PrmRWTest, WritesClampIntoTheRangeAndBit31AddressesUnitOne)
{
    // 99 clamps down to 40, the highest source channel; 0 clamps up to 1, the lowest port.
    EXPECT_TRUE(store.SetClamped(Address(0, 2, 3, 0, 1), 99));
    EXPECT_EQ(store.Get(Address(0, 2, 3, 0, 1)), 40);
    EXPECT_TRUE(store.SetClamped(Address(0, 2, 3, 0, 0), 0));
    EXPECT_EQ(store.Get(Address(0, 2, 3, 0, 0)), 1);
    // Parameter 10's default lies outside 0-9: a clamped write brings it in.
    EXPECT_TRUE(store.SetClamped(Address(0, 5, 1, 0, 10), -5));
    EXPECT_EQ(store.Get(Address(0, 5, 1, 0, 10)), 0);

    // Unit 1, port 1, output 2 lies at 97 + 40·1 + 2 = 139 in unit 1's image only. Unit 0 keeps
    // the straight patch value 2 there.
    EXPECT_TRUE(store.SetClamped(Address(1, 4, 1, 2, 0), 9));
    EXPECT_EQ((*store.GetUnitImage(1))[97 + 40 + 2], 9);
    EXPECT_EQ((*store.GetUnitImage(0))[97 + 40 + 2], 2);
    // Only units 0 and 1 have images; any other number gives null.
    EXPECT_EQ(store.GetUnitImage(2), nullptr);
    EXPECT_EQ(store.GetUnitImage(-1), nullptr);

    // Every index of the unit record names the same record.
    EXPECT_TRUE(store.SetClamped(Address(0, 6, 5, 0, 2), 1));
    EXPECT_EQ(store.Get(Address(0, 6, 0, 0, 2)), 1);
    EXPECT_TRUE(store.ResetToDefault(Address(0, 6, 0x33, 0, 2)));
    EXPECT_EQ(store.Get(Address(0, 6, 5, 0, 2)), 0);
}

TEST_F(ZKT70PrmRWTest, OnlyRealChangesReachTheListenersOfTheirAnchor)
{
    CCountingListener patch;
    CCountingListener other;
    (void)patch.BindAddress(Address(1, 2, 5, 0, 1));
    (void)other.BindAddress(Address(1, 2, 5, 0, 0));
    // Writing the value already held succeeds but queues nothing, so the tick that follows tells
    // no one.
    EXPECT_TRUE(store.SetClamped(Address(1, 2, 5, 0, 1), 5)); // already 5
    service.Tick();
    EXPECT_EQ(patch.told, 0);
    EXPECT_TRUE(store.SetClamped(Address(1, 2, 5, 0, 1), 12));
    EXPECT_EQ(patch.told, 0) << "told on the tick, not at the write";
    service.Tick();
    EXPECT_EQ(patch.told, 1);
    EXPECT_EQ(patch.GetCache(), 12);
    // Parameter 0 of the same channel has its own anchor and hears nothing of parameter 1's
    // change.
    EXPECT_EQ(other.told, 0);
    // A whole image reset reaches every listener whose value changed.
    store.ResetUnit(1);
    service.Tick();
    EXPECT_EQ(patch.told, 2);
    EXPECT_EQ(patch.GetCache(), 5);
}

TEST_F(ZKT70PrmRWTest, TheLevelTablePacksThreeChannelsPerByte)
{
    // Byte 1 of row 0 packs channels 3-5 two bits each, the lowest channel in the highest pair. So
    // 0b10'01'11 gives channel 3 level 2, channel 4 level 1 and channel 5 level 3, while channel 0
    // in byte 0 stays 0.
    ASSERT_TRUE(store.SetClamped(Address(0, 8, 0, 1, 0), 0b100111));
    const std::uint8_t* levels = store.GetUnitImage(0)->data() + zkt70::kLevelsAt;
    EXPECT_EQ(zkt70::ChannelLevel(levels, 3), 2);
    EXPECT_EQ(zkt70::ChannelLevel(levels, 4), 1);
    EXPECT_EQ(zkt70::ChannelLevel(levels, 5), 3);
    EXPECT_EQ(zkt70::ChannelLevel(levels, 0), 0);
}

TEST_F(ZKT70PrmRWTest, APortDeviceListenerFollowsNameModelAndFlagOfItsRecord)
{
    CCountingPortDev device;
    BindPortDevice(device, 1, 3);
    // Bit 31 marks unit 1, 0x05 is the block and 0x03 the record, and the low byte is the
    // parameter: 6 for the name, 4 for the model, 5 for the named flag.
    EXPECT_EQ(device.GetAddress(), 0x85030006u);
    EXPECT_EQ(device.GetModelListener().GetAddress(), 0x85030004u);
    EXPECT_EQ(device.GetNamedListener().GetAddress(), 0x85030005u);

    CZiraModelInfo info;
    // A null target is refused.
    EXPECT_FALSE(FillModelInfo(device, nullptr));
    ASSERT_TRUE(FillModelInfo(device, &info));
    // The record's model member reads -1 by default, which the view shows as NO DEVICE.
    EXPECT_STREQ(info.GetModelName(), "NO DEVICE");

    ASSERT_TRUE(store.SetClamped(Address(1, 5, 3, 0, 4), 2));
    service.Tick();
    EXPECT_EQ(device.told, 1);
    ASSERT_TRUE(FillModelInfo(device, &info));
    EXPECT_STREQ(info.GetModelName(), "NB-62");
    EXPECT_EQ(info.GetModelIndex(), 2);

    WriteName(1, 3, "NB-22");
    // With the named flag set, the view shows the stored 16-character name, padding included,
    // instead of the model's name.
    ASSERT_TRUE(store.SetClamped(Address(1, 5, 3, 0, 5), 1));
    ASSERT_TRUE(store.SetClamped(Address(1, 5, 3, 0, 4), 6));
    service.Tick();
    // Three members changed before this tick, so the device may be told more than once.
    EXPECT_GE(device.told, 2);
    ASSERT_TRUE(FillModelInfo(device, &info));
    EXPECT_EQ(std::string(info.GetModelName()), "NB-22           ");

    // Unit 0's record 3 is someone else's.
    const int before = device.told;
    // Record 3 of unit 0 is a different address (no bit 31), so this device's count must not move.
    ASSERT_TRUE(store.SetClamped(Address(0, 5, 3, 0, 4), 3));
    service.Tick();
    EXPECT_EQ(device.told, before);

    char copy[20] = {};
    // CopyName returns how many characters it copied: at most the given count, or all 16 when the
    // count is -1.
    EXPECT_EQ(device.CopyName(copy, 3), 3);
    EXPECT_STREQ(copy, "NB-");
    EXPECT_EQ(device.CopyName(copy, -1), 16);
    EXPECT_EQ(std::string(copy, 16), "NB-22           ");
}

// What the store holds is what the configuration file saves and loads: the
// bytes 1-579 of the image are the file's buffer.
TEST_F(ZKT70PrmRWTest, TheConfigurationFileCarriesTheStoresParameters)
{
    ASSERT_TRUE(store.SetClamped(Address(1, 2, 5, 0, 0), 3));
    ASSERT_TRUE(store.SetClamped(Address(1, 2, 5, 0, 1), 17));
    ASSERT_TRUE(store.SetClamped(Address(1, 2, 39, 0, 0), 4));
    ASSERT_TRUE(store.SetClamped(Address(1, 4, 2, 10, 0), 40));
    ASSERT_TRUE(store.SetClamped(Address(1, 4, 3, 0, 0), 33));
    WriteName(1, 2, "STAGE LEFT");
    ASSERT_TRUE(store.SetClamped(Address(1, 5, 2, 0, 1), 16));
    ASSERT_TRUE(store.SetClamped(Address(1, 5, 2, 0, 2), 8));
    ASSERT_TRUE(store.SetClamped(Address(1, 5, 4, 3, 7), 7));
    ASSERT_TRUE(store.SetClamped(Address(1, 6, 0, 0, 0), 'M'));
    ASSERT_TRUE(store.SetClamped(Address(1, 6, 0, 2, 1), 5));
    ASSERT_TRUE(store.SetClamped(Address(1, 6, 0, 0, 2), 1));

    const SZKT70Image& image = *store.GetUnitImage(1);
    // The file writer takes the image's configuration span, starting at kConfigFirst and
    // kImageSize bytes long.
    std::span<const std::uint8_t, zkt70cfg::kImageSize> saved(image.data() + zkt70::kConfigFirst,
                                                             zkt70cfg::kImageSize);
    CDataStreamBuffer out;
    ASSERT_TRUE(out.BeginWrite());
    CDataWriteZKT70Cfg save(out, saved);
    ASSERT_EQ(save.Execute(), 0);

    std::array<std::uint8_t, zkt70cfg::kImageSize> loaded{};
    test::ReadStream in(test::Written(out));
    CDataReadZKT70Cfg load(*in, loaded);
    ASSERT_EQ(load.Execute(), 0);
    // A second store over a single fresh image is loaded from the file's bytes. Its unit 0 is then
    // compared address by address with unit 1 of the live store.
    std::array<SZKT70Image, 1> copy{};
    CEveryZKT70PrmRW other(copy.data(), 1);
    std::memcpy(copy[0].data() + zkt70::kConfigFirst, loaded.data(), loaded.size());

    auto same = [&](int block, int index, int sub, int param) {
        EXPECT_EQ(other.Get(Address(0, block, index, sub, param)), store.Get(Address(1, block, index, sub, param)))
            << block << " " << index << " " << sub << " " << param;
    };
    for (int i = 0; i < zkt70::kMergedChannels; ++i) {
        same(2, i, 0, 0);
        same(2, i, 0, 1);
    }
    for (int port = 0; port < zkt70::kDevicePorts; ++port) {
        for (int c = 0; c < zkt70::kPortChannels; ++c) {
            same(4, port, c, 0);
        }
    }
    for (int record = 0; record < zkt70::kPortRecords; ++record) {
        same(5, record, 0, 1);
        same(5, record, 0, 2);
        for (int k = 0; k < 16; ++k) {
            same(5, record, k, 6);
        }
        for (int k = 0; k < 4; ++k) {
            same(5, record, k, 7);
        }
    }
    for (int k = 0; k < 16; ++k) {
        same(6, 0, k, 0);
    }
    for (int k = 0; k < 4; ++k) {
        same(6, 0, k, 1);
    }
    same(6, 0, 0, 2);
    // Spot checks that written values came through, not just defaults that both sides would hold
    // anyway.
    EXPECT_EQ(other.Get(Address(0, 2, 5, 0, 1)), 17);
    EXPECT_EQ(other.Get(Address(0, 6, 0, 0, 2)), 1);
}

} // namespace
