/*
 * Tests the ZKT90 parameter store. It holds the same three watched parameters for each unit, with
 * the unit number in the address's top four bits. Constructing the store registers it and its
 * notifier globally, and destroying it falls back to the null store. Writes go through SetClamped,
 * and listeners hear of them only when the manual service ticks. The online state set through the
 * info manager shows up in each unit's on parameter.
 */
#include "console/surface/CZKT90PrmRW.h"

#include "console/params/CPrmListener.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "console/surface/CSysPrmListeners.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr prm::Address kUnitOn = CZKT90PrmInfoManager::kUnitOn;
constexpr prm::Address kFrameRate = CSysPrmMidiTransport::kUnitTransport;
constexpr prm::Address kStatus = CSysPrmMidiTransport::kUnitRecord;

// The unit goes in the top four bits. For example, Unit(2, a) is 0x20000000 | a when a's top bits
// are clear.
constexpr prm::Address Unit(int unit, prm::Address address) { return static_cast<prm::Address>(unit) << 28 | address; }

class CCountingListener : public CPrmListenerZKT90 {
public:
    void OnValueChanged() override { ++told; }
    int told = 0;
};

class ZKT90PrmRWTest : public ::testing::Test {
protected:
    test::CManualService service;
    // Declared after the service so that it is destroyed first, while the service it was given
    // still exists.
    CZKT90PrmStore hr90{&service};
};

TEST_F(ZKT90PrmRWTest, EveryUnitHoldsTheWatchedParametersWithTheirDefaultsAndRanges)
{
    struct SCase {
        prm::Address address;
        std::int32_t defaultValue, minimum, maximum;
    };
    // Each address has its default, minimum and maximum. The status parameter defaults to the
    // bottom of its range, -1.
    const SCase cases[] = {{kUnitOn, 1, 0, 1}, {kFrameRate, 0, 0, 4}, {kStatus, -1, -1, 6}};
    CPrmRW& store = hr90.Store();
    for (int unit = 0; unit < CCurZKT90PrmRW::kUnitCount; ++unit) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " address " << std::hex << c.address);
            EXPECT_EQ(store.Get(Unit(unit, c.address)), c.defaultValue);
            std::int32_t minimum = 0;
            std::int32_t maximum = 0;
            ASSERT_TRUE(store.GetRange(Unit(unit, c.address), minimum, maximum));
            EXPECT_EQ(minimum, c.minimum);
            EXPECT_EQ(maximum, c.maximum);
        }
    }
    // Units are apart: a write to one leaves the others.
    ASSERT_TRUE(store.SetClamped(Unit(2, kStatus), 3));
    EXPECT_EQ(store.Get(Unit(2, kStatus)), 3);
    EXPECT_EQ(store.Get(Unit(1, kStatus)), -1);
    EXPECT_EQ(store.Get(Unit(3, kStatus)), -1);
    // Clamped into the range.
    ASSERT_TRUE(store.SetClamped(Unit(0, kFrameRate), 9));
    EXPECT_EQ(store.Get(Unit(0, kFrameRate)), 4);
}

TEST_F(ZKT90PrmRWTest, UnitFourAndOtherParametersDoNotResolve)
{
    SPrmResolved resolved;
    CPrmRW& store = hr90.Store();
    EXPECT_TRUE(store.Resolve(Unit(1, kUnitOn), resolved));
    // Each of these addresses neither resolves nor accepts a write, and each reads 0.
    for (const prm::Address address : {Unit(4, kUnitOn), Unit(15, kStatus), Unit(0, 0x09000015u), Unit(0, 0x0C000001u),
                                       Unit(0, 0x02010007u), prm::kNoAddress}) {
        SCOPED_TRACE(testing::Message() << std::hex << address);
        EXPECT_FALSE(store.Resolve(address, resolved));
        EXPECT_FALSE(store.SetClamped(address, 1));
        EXPECT_EQ(store.Get(address), 0);
    }
}

TEST_F(ZKT90PrmRWTest, ListenersAreToldOfChangesOnlyThroughTheRecorderNotifier)
{
    // The global accessors lead to this fixture's store and notifier.
    EXPECT_EQ(&GetZKT90PrmRW(), &hr90.Store());
    EXPECT_EQ(GetZKT90PrmNotifier(), &hr90.Notifier());
    CCountingListener listener;
    ASSERT_TRUE(listener.BindAddress(Unit(3, kStatus)));
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(Unit(3, kStatus), 2));
    // The change reaches the listener only on the tick, and its cache then holds 2.
    service.Tick();
    EXPECT_EQ(listener.told, 1);
    EXPECT_EQ(listener.GetCache(), 2);
    // The same value again, or another unit's change, tells it nothing.
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(Unit(3, kStatus), 2));
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(Unit(2, kStatus), 2));
    service.Tick();
    EXPECT_EQ(listener.told, 1);
}

TEST_F(ZKT90PrmRWTest, UnitsGoOffLineInTheStore)
{
    // The on parameter follows the online state for that unit alone, and goes back to 1 when the
    // unit is online again.
    CZKT90PrmInfoManager::SetUnitOnline(1, false);
    EXPECT_EQ(hr90.Store().Get(Unit(1, kUnitOn)), 0);
    EXPECT_EQ(hr90.Store().Get(Unit(0, kUnitOn)), 1);
    CZKT90PrmInfoManager::SetUnitOnline(1, true);
    EXPECT_EQ(hr90.Store().Get(Unit(1, kUnitOn)), 1);
}

TEST(ZKT90PrmStoreTest, TheEndOfTheStoreTakesItOut)
{
    test::CManualService service;
    {
        CZKT90PrmStore hr90(&service);
        EXPECT_EQ(GetZKT90PrmNotifier(), &hr90.Notifier());
    }
    // After the store is destroyed, the notifier is gone and reads go to the null store.
    EXPECT_EQ(GetZKT90PrmNotifier(), nullptr);
    EXPECT_EQ(&GetZKT90PrmRW(), &GetNullPrmRW());
}

} // namespace
