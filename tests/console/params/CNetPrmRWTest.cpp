/*
 * Exercises the network parameter store, which reads and writes one section of a console image
 * plus a separate status record. The tests cover clamping, dirty marking through the network
 * notifier, per-element defaults, how far writes reach, whole-section loads and the shared list of
 * stores. Members are built in declaration order (console, status, then store), and only after
 * that does the fixture's constructor body apply the default mode to both buffers. Dirtiness is
 * read from the notifier: from the address's own anchor or from its wide anchor.
 */
#include "console/params/CNetPrmRW.h"

#include "PrmTestSupport.h"

#include "console/params/CPrmListenerSys.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using prm::Address;

// Puts param and element into an address in the network block with unit 0, so Net(2, 3) is element
// 3 of parameter 2.
constexpr Address Net(int param, int element = 0) { return prm::MakeAddress(prm::kBlockNet, 0, element, param); }

// A network listener that counts how often the notifier made it re-read.
class CCountingNetListener : public CPrmListenerNet {
public:
    // Counts the re-read and then defers to the base class, so the cached value is still refreshed
    // and tests can compare it.
    bool RefreshCache() override
    {
        ++refreshed;
        return CPrmListenerNet::RefreshCache();
    }
    int refreshed = 0;
};

class NetStoreTest : public testing::Test, public test::CPrmModelFixture {
protected:
    NetStoreTest()
    {
        (void)prm::ApplyConsoleImageMode(console.data(), kPrmModeDefault);
        (void)prm::ApplyNetStatusRecordMode(status.data(), kPrmModeDefault);
    }
    // Start of the network section inside the console image; tests index it directly, as with byte
    // 22, which holds parameter 7.
    std::uint8_t* Section() { return console.data() + prm::kImageNetOffset; }
    // A missing anchor (nullptr) counts as clean on its own, but a dirty wide anchor makes every
    // address read as dirty.
    [[nodiscard]] bool Dirty(Address address)
    {
        CPrmListenersAnchor* anchor = GetNetPrmNotifier()->FindAnchor(address);
        return (anchor != nullptr && anchor->IsDirty()) || GetNetPrmNotifier()->GetWideAnchor().IsDirty();
    }

    std::vector<std::uint8_t> console = std::vector<std::uint8_t>(prm::kConsoleImageSize);
    std::array<std::uint8_t, prm::kNetStatusRecordBytes> status{};
    // Declared after console and status, so Section() and status.data() point into buffers that
    // already exist when the store is built.
    CRemoteNetPrmRW store{Section(), status.data()};
};

// Under forward and check flags, 12 lies outside parameter 7's range and is refused: the value
// stays 1 and nothing is marked. Under the clamp flag the same 12 lands on the maximum 11.
// SetClamped(0) then lands on the minimum 1.
TEST_F(NetStoreTest, ClampFlagDecidesBetweenClampingAndRefusing)
{
    EXPECT_FALSE(SetPrmWithFlags(store, Net(7), 12, kPrmFlagForward | kPrmFlagCheck));
    EXPECT_EQ(store.Get(Net(7)), 1);
    EXPECT_FALSE(Dirty(Net(7)));
    EXPECT_TRUE(SetPrmWithFlags(store, Net(7), 12, kPrmFlagClamp));
    EXPECT_EQ(store.Get(Net(7)), 11);
    EXPECT_EQ(Section()[22], 11);
    EXPECT_TRUE(Dirty(Net(7)));
    // The store's own write clamps.
    EXPECT_TRUE(store.SetClamped(Net(7), 0));
    EXPECT_EQ(store.Get(Net(7)), 1);
}

// Parameter 5 already holds 0, so neither writing 0 nor resetting it changes a byte, and neither
// marks it dirty, although both calls report success.
TEST_F(NetStoreTest, WritingTheCurrentValueMarksNothing)
{
    EXPECT_TRUE(store.SetClamped(Net(5), 0));
    EXPECT_FALSE(Dirty(Net(5)));
    EXPECT_TRUE(store.ResetToDefault(Net(5)));
    EXPECT_FALSE(Dirty(Net(5)));
}

// Each row pairs an address with the value it reads after the default mode is applied. Addresses
// that do not resolve read 0.
TEST_F(NetStoreTest, ReadsFollowTheDescriptorsAndBothRecords)
{
    const struct {
        Address address;
        std::int32_t value;
    } cases[] = {
        {Net(2, 3), 100}, {Net(2, 0), 192}, {Net(3, 1), 255}, {Net(4, 3), 1}, {Net(0), 1},
        {Net(7), 1},      {Net(10), 0},     {Net(11), -1},    {Net(12, 5), 0},
        // Element 4 of a four-element parameter, an index past 20, a
        // negative index and another block do not resolve.
        {Net(2, 4), 0},   {Net(21), 0},     {prm::MakeAddress(prm::kBlockNet, 0, 0, 0x80), 0},
        {prm::MakeAddress(prm::kBlockSys, 0, 0, 0), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(store.Get(c.address), c.value);
    }
    // Both bounds start at 77 so the test can show that a failed GetRange leaves its outputs
    // untouched.
    std::int32_t mn = 77;
    std::int32_t mx = 77;
    EXPECT_FALSE(store.GetRange(Net(2, 4), mn, mx));
    EXPECT_EQ(mn, 77);
    EXPECT_TRUE(store.GetRange(Net(11), mn, mx));
    EXPECT_EQ(mn, -1);
    EXPECT_EQ(mx, 2);
}

// Each element of parameter 3 has a default of its own: element 1 resets to 255 and element 3 to
// 0. The elements take one byte each from section byte 12, so these land in bytes 13 and 15.
// Element 4 does not resolve, so its reset fails.
TEST_F(NetStoreTest, ElementResetsTakeTheElementsOwnDefault)
{
    ASSERT_TRUE(store.SetClamped(Net(3, 1), 7));
    ASSERT_TRUE(store.SetClamped(Net(3, 3), 9));
    EXPECT_TRUE(store.ResetToDefault(Net(3, 1)));
    EXPECT_TRUE(store.ResetToDefault(Net(3, 3)));
    EXPECT_EQ(store.Get(Net(3, 1)), 255);
    EXPECT_EQ(store.Get(Net(3, 3)), 0);
    EXPECT_EQ(Section()[13], 255);
    EXPECT_EQ(Section()[15], 0);
    EXPECT_FALSE(store.ResetToDefault(Net(3, 4)));
}

// Parameters 11 and above live in the status record, not the console section. Each row gives the
// record offset its address must land on. Writing the range maximum and reading it back as a
// signed byte checks both the placement and that the value fits one byte.
TEST_F(NetStoreTest, StatusParametersWriteTheStatusRecordInItsFieldOrder)
{
    const struct {
        Address address;
        int offset;
    } cases[] = {{Net(11), 0}, {Net(12, 5), 6}, {Net(13, 0), 8}, {Net(15, 3), 19}, {Net(16, 31), 51},
                 {Net(17), 120}, {Net(19), 122}, {Net(20, 5), 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::int32_t mn = 0;
        std::int32_t mx = 0;
        ASSERT_TRUE(store.GetRange(c.address, mn, mx));
        ASSERT_TRUE(store.SetClamped(c.address, mx));
        EXPECT_EQ(static_cast<std::int8_t>(status[static_cast<std::size_t>(c.offset)]), static_cast<std::int8_t>(mx));
    }
}

// Every stored parameter at its maximum moves only bytes of the 580-byte section.
TEST_F(NetStoreTest, NoWriteReachesBeyondTheNetworkSection)
{
    const std::vector<std::uint8_t> before = console;
    int moved = 0; // elements whose maximum differs from their value before
    // Parameters 0 to 10 are the ones held in the console section; element -1 fetches the
    // descriptor for the whole parameter, including its element count.
    for (int param = 0; param <= 10; ++param) {
        const int count = prm::NetParamDescriptor(param, -1)->count;
        for (int e = 0; e < count; ++e) {
            std::int32_t mn = 0;
            std::int32_t mx = 0;
            ASSERT_TRUE(store.GetRange(Net(param, e), mn, mx));
            // Counts only elements whose maximum differs from their current value, since only
            // those writes change a byte.
            moved += store.Get(Net(param, e)) != mx ? 1 : 0;
            ASSERT_TRUE(store.SetClamped(Net(param, e), mx));
            EXPECT_EQ(store.Get(Net(param, e)), mx);
        }
    }
    int changed = 0;
    for (std::size_t i = 0; i < console.size(); ++i) {
        const bool inside = i >= static_cast<std::size_t>(prm::kImageNetOffset) &&
                            i < static_cast<std::size_t>(prm::kImageNetOffset + prm::kImageNetBlockSize);
        if (console[i] != before[i]) {
            ++changed;
            EXPECT_TRUE(inside) << i;
        }
    }
    // Changed bytes equal moved elements only if each write touched exactly its own byte.
    EXPECT_EQ(changed, moved);
    // Byte 576 holds parameter 10, whose maximum is 99.
    EXPECT_EQ(console[prm::kImageNetOffset + 576], 99);
}

TEST_F(NetStoreTest, LoadImageTakesTheWholeSectionAndEveryListenerRereadsOnce)
{
    std::vector<std::unique_ptr<CCountingNetListener>> listeners;
    // Registers the fixture's store as the network store, so the listeners bound below read from
    // it.
    SetNetPrmRW(&store);
    for (Address a : {Net(10), Net(0), Net(2, 1), Net(11)}) {
        listeners.push_back(std::make_unique<CCountingNetListener>());
        (void)listeners.back()->BindAddress(a);
        // Zeroed after binding so the count includes only re-reads caused by the load.
        listeners.back()->refreshed = 0;
    }
    std::vector<std::uint8_t> incoming(Section(), Section() + prm::kImageNetBlockSize);
    incoming[576] = 7;
    incoming[100] = 42; // inside an access-point profile: carried whole
    store.LoadImage(incoming.data());
    EXPECT_EQ(store.Get(Net(10)), 7);
    EXPECT_EQ(Section()[100], 42);
    // Listeners are told on the service tick, not inside LoadImage. Each one re-reads exactly
    // once, including Net(11), whose value sits in the status record rather than the loaded
    // section.
    service.Tick(2);
    for (const auto& l : listeners) {
        SCOPED_TRACE(l->GetAddress());
        EXPECT_EQ(l->refreshed, 1);
    }
    EXPECT_EQ(listeners[0]->GetCache(), 7);
    // The listeners are destroyed before the store is unregistered, so none of them outlives its
    // store.
    listeners.clear();
    SetNetPrmRW(nullptr);
}

TEST_F(NetStoreTest, StoresJoinTheListAndFollowARebind)
{
    // Each CPrmNetPrmRW joins the shared list when constructed and leaves it when destroyed, so
    // the count is taken relative to whatever is already there.
    const int before = CPrmNetPrmRW::Stores().Count();
    std::vector<std::uint8_t> other(prm::kImageNetBlockSize);
    (void)prm::ApplyNetRecordMode(other.data(), kPrmModeDefault);
    other[22] = 5;
    {
        CPrmNetPrmRW second(Section(), status.data());
        EXPECT_EQ(CPrmNetPrmRW::Stores().Count(), before + 1);
        // The bind is static and moves every store in the list, the fixture's store included, onto
        // the other record.
        CPrmNetPrmRW::BindNetworkRecord(other.data());
        EXPECT_EQ(second.Get(Net(7)), 5);
        EXPECT_EQ(store.Get(Net(7)), 5);
    }
    EXPECT_EQ(CPrmNetPrmRW::Stores().Count(), before);
    // Binds back to the fixture's section before the test ends, so no store keeps pointing at the
    // local buffer after it is freed.
    CPrmNetPrmRW::BindNetworkRecord(Section());
    EXPECT_EQ(store.Get(Net(7)), 1);
}

} // namespace
