#include "console/recorder/CZKT90PrmRW.h"

#include "console/params/CPrmListener.h"
#include "console/params/CPrmNotifier.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using zkt90::UnitAddress;

class CCountingListener : public CPrmListenerZKT90 {
public:
    void OnValueChanged() override { ++told; }
    int told = 0;
};

class ZKT90PrmRWTest : public ::testing::Test {
protected:
    test::CManualService service;
    CZKT90PrmStore hr90{&service};
    CPrmRW& store = hr90.Store();
};

TEST_F(ZKT90PrmRWTest, EveryBlockResolvesWithItsDefaultsAndRanges)
{
    struct SCase {
        prm::Address address;
        std::int32_t defaultValue, minimum, maximum;
    };
    const SCase cases[] = {
        {0x0C000000, 1, 0, 1},            // header: on line
        {0x0C000002, -1, -1, 8},          // header: source group
        {0x0C000103, 0, 0, 255},          // header p3, element 1
        {0x01000001, 0, 0, 2147483647},   // two values
        {0x02000F00, 0, 0, 127},          // setup A name, last character
        {0x02000004, 0, 0, 2},            // sampling kind (32-bit field)
        {0x02000007, 0, 0, 4},            // frame-rate setting
        {0x0200000C, 1, 0, 3},
        {0x02034F0E, 0, 0, 55},           // interleaved row: item 3, element 79
        {0x02001F12, 0, 0, 127},          // 32-character text
        {0x02000013, 0, 0, 5},            // 32-bit field
        {0x04000002, 0, 0, 2147483647},   // setup B: stored position
        {0x052F0001, -1, -1, 159},        // track 48's source
        {0x05000000, 0, 0, 127},
        {0x052F000B, 0, 0, 99},
        {0x05000005, 0, -32768, 0},
        {0x07630001, 0, 0, 127},          // marker 100
        {0x07000000, 0, 0, 2147483646},
        {0x08000000, 6, 0, 6},
        {0x0800000A, 18, 0, 36},
        {0x08000103, 0, 0, 127},
        {0x09000001, 1, 1, 2147483647},
        {0x09030B0B, 32, 0, 127},         // status item 3, text element 11
        {0x09000016, -1, -1, 6},          // transport status
        {0x09000015, 0, 1, 48},
    };
    for (int unit = 0; unit < zkt90::kUnitCount; ++unit) {
        for (const SCase& c : cases) {
            const prm::Address a = UnitAddress(unit, c.address);
            SCOPED_TRACE(testing::Message() << std::hex << a);
            SPrmResolved r;
            ASSERT_TRUE(store.Resolve(a, r));
            EXPECT_EQ(store.Get(a), c.defaultValue);
            std::int32_t lo = 0;
            std::int32_t hi = 0;
            ASSERT_TRUE(store.GetRange(a, lo, hi));
            EXPECT_EQ(lo, c.minimum);
            EXPECT_EQ(hi, c.maximum);
        }
    }
}

TEST_F(ZKT90PrmRWTest, OutOfRangeUnitsItemsElementsAndUnstoredParametersNeverResolve)
{
    SPrmResolved r;
    EXPECT_TRUE(store.Resolve(UnitAddress(1, zkt90::kUnitOnline), r));
    const prm::Address never[] = {
        UnitAddress(4, zkt90::kUnitOnline),
        UnitAddress(15, zkt90::kTransportStatus),
        0x05300001,  // track 49
        0x07640000,  // marker 101
        0x05800001, 0x05FF0001, 0x07800000, 0x07FF0000,
        0x09000004, 0x09000005, 0x09000006, 0x09000007, 0x09000010, 0x09000011, 0x09000012,
        0x09000018, 0x0900001D, 0x09000021, 0x09000022,
        0x0200FF00,  // element 255 of the 16-character text
        0x02040000 | 14, // interleaved rows have items 0-3
        0x09040008,  // status items 0-3
        0x09000108,  // a status item holds one value
        0x05000501,  // a track's source has one element
        0x02010007,  // a single parameter has no items
        0x06000000, 0x0A000000, 0x0B000000, 0x0D000000, 0x00000000,
        0x0C000004, 0x01000002, 0x04000008, 0x0500000C, 0x07000003, 0x0800000E,
        prm::kNoAddress,
    };
    for (const prm::Address a : never) {
        SCOPED_TRACE(testing::Message() << std::hex << a);
        EXPECT_FALSE(store.Resolve(a, r));
        EXPECT_FALSE(store.SetClamped(a, 1));
        EXPECT_EQ(store.Get(a), 0);
    }
}

TEST_F(ZKT90PrmRWTest, TrackAndMarkerParametersShareTheSetupRecordsWithoutOverlap)
{
    // Write a distinct value into every element of every item of every
    // parameter of a unit; each must read back unchanged afterwards.
    std::vector<std::pair<prm::Address, std::int32_t>> written;
    std::int32_t next = 0;
    for (int block : {1, 2, 3, 4, 5, 7, 8, 9, 12}) {
        for (int item = 0; item < 100; ++item) {
            for (int p = 0; p < 34; ++p) {
                for (int e = 0; e < 80; ++e) {
                    const prm::Address a = UnitAddress(1, prm::MakeAddress(block, item, e, p));
                    SPrmResolved r;
                    if (!store.Resolve(a, r)) {
                        continue;
                    }
                    std::int32_t lo = 0;
                    std::int32_t hi = 0;
                    store.GetRangeResolved(r, lo, hi);
                    const std::int32_t v = lo + (next++ % (std::min<std::int64_t>(std::int64_t{hi} - lo, 50) + 1));
                    ASSERT_TRUE(store.SetClamped(a, v));
                    written.emplace_back(a, v);
                }
            }
        }
    }
    std::size_t wrong = 0;
    for (const auto& [a, v] : written) {
        wrong += store.Get(a) != v ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0u);
    // The other units are untouched.
    EXPECT_EQ(store.Get(UnitAddress(0, 0x05000001)), -1);
}

TEST_F(ZKT90PrmRWTest, ListenersAreToldOnlyOfRealChanges)
{
    EXPECT_EQ(&GetZKT90PrmRW(), &hr90.Store());
    EXPECT_EQ(GetZKT90PrmNotifier(), &hr90.Notifier());
    CCountingListener listener;
    ASSERT_TRUE(listener.BindAddress(UnitAddress(3, zkt90::kTransportStatus)));
    ASSERT_TRUE(store.SetClamped(UnitAddress(3, zkt90::kTransportStatus), 2));
    service.Tick();
    EXPECT_EQ(listener.told, 1);
    ASSERT_TRUE(store.SetClamped(UnitAddress(3, zkt90::kTransportStatus), 2));
    ASSERT_TRUE(store.SetClamped(UnitAddress(2, zkt90::kTransportStatus), 2));
    service.Tick();
    EXPECT_EQ(listener.told, 1);
    // A write through the remote store is told too.
    ASSERT_TRUE(hr90.Remote().SetClamped(UnitAddress(3, zkt90::kTransportStatus), 4));
    service.Tick();
    EXPECT_EQ(listener.told, 2);
    EXPECT_EQ(listener.GetCache(), 4);
}

TEST_F(ZKT90PrmRWTest, WritePrmStringClampsWritesOnlyChangesAndAnnouncesOnce)
{
    CCountingListener first;
    CCountingListener last;
    const prm::Address name = UnitAddress(2, zkt90::kTrackName | 4u << 16);
    (void)first.BindAddress(name);
    (void)last.BindAddress(name + 5 * 256);
    ASSERT_TRUE(WritePrmString(hr90.Store(), name, 256, "Ab\x80 xyz", 6));  // 0x80 is above 127
    service.Tick();
    EXPECT_EQ(store.Get(name), 'A');
    EXPECT_EQ(store.Get(name + 2 * 256), 127);
    EXPECT_EQ(store.Get(name + 5 * 256), 'y');
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(last.told, 1);
    // The same text again changes nothing and tells nobody.
    ASSERT_TRUE(WritePrmString(hr90.Store(), name, 256, "Ab\x80 xyz", 6));
    service.Tick();
    EXPECT_EQ(first.told, 1);
    // A code below the minimum writes the minimum (the header's source group reaches -1 only).
    ASSERT_TRUE(WritePrmString(hr90.Store(), UnitAddress(0, 0x07000001), 256, "\x01", 1));
    EXPECT_EQ(store.Get(UnitAddress(0, 0x07000001)), 1);
}

TEST_F(ZKT90PrmRWTest, SwitchingAUnitOffLineResetsItsImage)
{
    const prm::Address status = UnitAddress(1, zkt90::kTransportStatus);
    ASSERT_TRUE(store.SetClamped(status, 3));
    ASSERT_TRUE(store.SetClamped(UnitAddress(2, zkt90::kTransportStatus), 3));
    CCountingListener listener;
    ASSERT_TRUE(listener.BindAddress(status));
    EXPECT_TRUE(CZKT90PrmInfoManager::IsUnitOnline(1));
    CZKT90PrmInfoManager::SetUnitOnline(1, false);
    service.Tick();
    // Back to the defaults, the on-line flag included; the other unit keeps its value.
    EXPECT_EQ(store.Get(status), -1);
    EXPECT_EQ(store.Get(UnitAddress(1, zkt90::kUnitOnline)), 1);
    EXPECT_TRUE(CZKT90PrmInfoManager::IsUnitOnline(1));
    EXPECT_EQ(store.Get(UnitAddress(2, zkt90::kTransportStatus)), 3);
    EXPECT_EQ(listener.told, 1);
    // Switching on a unit that is on does nothing.
    ASSERT_TRUE(store.SetClamped(status, 2));
    CZKT90PrmInfoManager::SetUnitOnline(1, true);
    EXPECT_EQ(store.Get(status), 2);
}

TEST_F(ZKT90PrmRWTest, ASingleImageStoreIgnoresTheUnitBits)
{
    zkt90::Image image{};
    ASSERT_TRUE(InitZKT90Image(image, 0));
    CZKT90PrmRW single(&image);
    EXPECT_EQ(single.Get(UnitAddress(3, zkt90::kTransportStatus)), -1);
    EXPECT_EQ(single.Get(UnitAddress(9, zkt90::kUnitOnline)), 1);
    ASSERT_TRUE(single.SetClamped(UnitAddress(9, zkt90::kTransportStatus), 4));
    EXPECT_EQ(single.Get(zkt90::kTransportStatus), 4);
    // The check mode puts a value out of range back to its default.
    ASSERT_TRUE(single.SetClamped(zkt90::kTransportStatus, 2));
    SPrmResolved r;
    ASSERT_TRUE(single.Resolve(zkt90::kUnitOnline, r));
    *static_cast<std::int8_t*>(r.member) = 5;
    (void)InitZKT90Image(image, 1);
    EXPECT_EQ(single.Get(zkt90::kUnitOnline), 1);
    EXPECT_EQ(single.Get(zkt90::kTransportStatus), 2);
}

TEST(ZKT90PrmStoreTest, TheEndOfTheStoreTakesItOut)
{
    test::CManualService service;
    {
        CZKT90PrmStore hr90(&service);
        EXPECT_EQ(GetZKT90PrmNotifier(), &hr90.Notifier());
    }
    EXPECT_EQ(GetZKT90PrmNotifier(), nullptr);
    EXPECT_EQ(&GetZKT90PrmRW(), &GetNullPrmRW());
    // Without a store, switching a unit off line touches nothing.
    CZKT90PrmInfoManager::SetUnitOnline(0, false);
}

} // namespace
