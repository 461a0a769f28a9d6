/*
 * Tests the system, user and test-mode parameter stores. Each store resolves an address to a
 * member of a byte record, applies range rules (clamping or refusing), and marks the anchor of its
 * notifier when a value changes. The system fixture supplies the system store sys, its second
 * instance sys2, a scene store and recording hooks. System stores register in one shared list and
 * can be rebound together to another system record. The test-mode store checks its descriptor
 * table and its output-patch presets, which write into the scene and system stores.
 */
#include "console/params/CSysPrmRW.h"

#include "console/params/CUsrPrmRW.h"
#include "console/params/CTestModePrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace prm;

class SysStoreTest : public testing::Test, public test::CSysFixture {
protected:
    // Reads the dirty mark of the system notifier's anchor for the given address.
    bool SysDirty(Address a) { return GetSysPrmNotifier()->FindAnchor(a)->IsDirty(); }
};

TEST_F(SysStoreTest, ClampedWriteStoresTheMaximumAndUnclampedIsRefused)
{
    const Address lcd = SysPrmAddress(38);
    // Flag sets 13 and 5 differ only in bit 8. With it, the out-of-range 12 is clamped to the
    // maximum 10; without it, 12 is refused and 10 is kept. A clamped -3 becomes the minimum 0.
    EXPECT_TRUE(SetPrmWithFlags(sys, lcd, 12, 13));
    EXPECT_EQ(sys.Get(lcd), 10);
    EXPECT_FALSE(SetPrmWithFlags(sys, lcd, 12, 5));
    EXPECT_EQ(sys.Get(lcd), 10);
    EXPECT_TRUE(sys.SetClamped(lcd, -3));
    EXPECT_EQ(sys.Get(lcd), 0);
}

TEST_F(SysStoreTest, WritingTheCurrentValueNotifiesNothing)
{
    const Address a = SysPrmAddress(37);
    ASSERT_EQ(sys.Get(a), 10);
    // Writing the value already held returns true but leaves the anchor clean; only a real change,
    // here 10 to 9, marks it dirty.
    EXPECT_TRUE(sys.SetClamped(a, 10));
    EXPECT_FALSE(SysDirty(a));
    EXPECT_TRUE(sys.SetClamped(a, 9));
    EXPECT_TRUE(SysDirty(a));
}

TEST_F(SysStoreTest, ResolvesBothRecordsAndInstances)
{
    SPrmResolved r;
    // Parameter 25, instance 2, index 4 resolves to byte 97 + 10 + 4 of the first record; instance
    // 4 does not resolve.
    ASSERT_TRUE(sys.Resolve(SysPrmAddress(25, 2, 4), r));
    EXPECT_EQ(r.member, SysRecord() + 97 + 10 + 4);
    EXPECT_FALSE(sys.Resolve(SysPrmAddress(25, 4, 4), r));
    // Parameter 77 lives in the second record at byte 94. Parameter 82 and the block 0x18 address
    // do not resolve, and a store built without a second record cannot reach 77.
    ASSERT_TRUE(sys.Resolve(SysPrmAddress(77), r));
    EXPECT_EQ(r.member, sys2.data() + 94);
    EXPECT_EQ(sys.Get(SysPrmAddress(77)), 160);
    EXPECT_EQ(sys.Get(SysPrmAddress(73)), 1);
    EXPECT_FALSE(sys.Resolve(SysPrmAddress(82), r));
    EXPECT_FALSE(sys.Resolve(MakeAddress(0x18, 0, 0, 2), r));
    CSysPrmRW firstOnly(SysRecord(), nullptr);
    EXPECT_FALSE(firstOnly.Resolve(SysPrmAddress(77), r));
}

TEST_F(SysStoreTest, RemoteStoresForwardFlaggedChanges)
{
    // A remote store with target -1 forwards each flagged change as a record holding the target,
    // address and value.
    CRemoteSysPrmRW ui(SysRecord(), sys2.data(), -1);
    EXPECT_TRUE(ui.SetClamped(SysPrmAddress(34), 2));
    ASSERT_EQ(sysHooks.sent.size(), 1u);
    EXPECT_EQ(sysHooks.sent[0].target, -1);
    EXPECT_EQ(sysHooks.sent[0].address, SysPrmAddress(34));
    EXPECT_EQ(sysHooks.sent[0].value, 2);
    // The store for changes from the console never sends them back.
    EXPECT_TRUE(sys.SetClamped(SysPrmAddress(34), 1));
    EXPECT_EQ(sysHooks.sent.size(), 1u);
    // Without flag 4 nothing is sent.
    EXPECT_TRUE(SetPrmWithFlags(ui, SysPrmAddress(34), 0, 9));
    EXPECT_EQ(sysHooks.sent.size(), 1u);
}

TEST_F(SysStoreTest, StoresShareOneListAndFollowTheSystemRecord)
{
    // Stores join the shared list for their lifetime. BindSystemRecord rebinds every registered
    // store, both the new remote store and the fixture's sys.
    const int before = CPrmSysPrmRW::Stores().Count();
    std::vector<std::uint8_t> other(kSysImageSize, 0);
    {
        CRemoteSysPrmRW remote(SysRecord(), sys2.data(), 2);
        EXPECT_EQ(CPrmSysPrmRW::Stores().Count(), before + 1);
        CPrmSysPrmRW::BindSystemRecord(other.data());
        EXPECT_EQ(remote.GetRecord(), other.data());
        EXPECT_EQ(sys.GetRecord(), other.data());
    }
    EXPECT_EQ(CPrmSysPrmRW::Stores().Count(), before);
    // Puts back the fixture's record; otherwise later code would use sys bound to the local
    // vector, which ends with this test.
    CPrmSysPrmRW::BindSystemRecord(SysRecord());
}

TEST_F(SysStoreTest, LoadImageLetsTheCheckersCorrectThenAnnounces)
{
    // A copy of the current record with one byte changed; after LoadImage, parameter 34 reads that
    // 2, and both the wide anchor and parameter 0's anchor are marked.
    std::vector<std::uint8_t> image(SysRecord(), SysRecord() + kSysImageSize);
    image[238] = 2;  // date format
    sys.LoadImage(image.data());
    EXPECT_EQ(sys.Get(SysPrmAddress(34)), 2);
    EXPECT_TRUE(GetSysPrmNotifier()->GetWideAnchor().IsDirty());
    EXPECT_TRUE(SysDirty(SysPrmAddress(0)));
}

TEST_F(SysStoreTest, RefusedWriteChangesNothing)
{
    // The KQ-52 cannot lock the MAIN mutes.
    const Address lock = SysPrmAddress(72);
    // The refusal leaves the value at 0 and sets no dirty mark.
    EXPECT_FALSE(sys.SetClamped(lock, 1));
    EXPECT_EQ(sys.Get(lock), 0);
    EXPECT_FALSE(SysDirty(lock));
}

class UserStoreTest : public testing::Test, public test::CPrmModelFixture {
protected:
    // Fills the 272-byte image with the default user mode and the name "TEST"; the result is not
    // checked.
    void SetUp() override { (void)ApplyUserImageMode(image.data(), kPrmModeDefault, "TEST", 0); }
    std::array<std::uint8_t, 272> image{};
};

TEST_F(UserStoreTest, OutOfRangeIsRefusedEvenWithClamp)
{
    CUsrPrmRW store(image.data());
    const Address admin = MakeAddress(kBlockUser, 0, 0, 2);
    // For this address neither SetIfInRange nor SetClamped accepts 2, so clamping does not rescue
    // an out-of-range user value. The accepted 1 lands in image byte 16, and ResetToDefault brings
    // back 0.
    EXPECT_FALSE(store.SetIfInRange(admin, 2, 13));
    EXPECT_FALSE(store.SetClamped(admin, 2));
    EXPECT_EQ(store.Get(admin), 0);
    EXPECT_TRUE(store.SetClamped(admin, 1));
    EXPECT_EQ(image[16], 1);
    EXPECT_TRUE(GetUserPrmNotifier()->FindAnchor(admin)->IsDirty());
    EXPECT_TRUE(store.ResetToDefault(admin));
    EXPECT_EQ(store.Get(admin), 0);
}

TEST_F(UserStoreTest, ResolvesTheUserLayout)
{
    CUsrPrmRW store(image.data());
    // Index 3 of the name is the last 'T' of "TEST" and index 4 is a blank, so shorter names are
    // blank-padded. Index 8 and parameter 31 do not resolve.
    EXPECT_EQ(store.Get(MakeAddress(kBlockUser, 0, 3, 0)), 'T');
    EXPECT_EQ(store.Get(MakeAddress(kBlockUser, 0, 4, 0)), ' ');
    EXPECT_EQ(store.Get(MakeAddress(kBlockUser, 0, 0, 3)), kUserDefaultDate);
    EXPECT_EQ(store.Get(MakeAddress(kBlockUser, 0, 31, 15)), 31);
    SPrmResolved r;
    EXPECT_FALSE(store.Resolve(MakeAddress(kBlockUser, 0, 8, 0), r));
    EXPECT_FALSE(store.Resolve(MakeAddress(kBlockUser, 0, 0, 31), r));
}

TEST_F(UserStoreTest, TemporaryStoreOwnsItsImageAndNotifier)
{
    // Writes go to the temporary store's own image, not to the buffer it loaded from (byte 257
    // stays 0). They mark only the temporary notifier, not the user notifier.
    auto tmp = std::make_unique<CTmpUsrPrmRW>();
    tmp->LoadImage(image.data());
    EXPECT_EQ(tmp->Get(MakeAddress(kBlockUser, 0, 0, 0)), 'T');
    EXPECT_TRUE(tmp->SetClamped(MakeAddress(kBlockUser, 0, 0, 20), 1));
    EXPECT_EQ(image[257], 0);
    EXPECT_TRUE(GetTmpUserPrmNotifier()->FindAnchor(MakeAddress(kBlockUser, 0, 0, 20))->IsDirty());
    EXPECT_FALSE(GetUserPrmNotifier()->FindAnchor(MakeAddress(kBlockUser, 0, 0, 20))->IsDirty());
    // Destroying it deletes each checker once (the sanitizer checks).
    tmp.reset();
}

class TestStoreTest : public testing::Test, public test::CSysFixture {};

TEST_F(TestStoreTest, DefaultsAndResolve)
{
    CTestModePrmRW store;
    // Worked defaults from the table below: parameter 38 index 5 gives 255, 52 gives 280, 53 index
    // 23 gives -32768 and 50 gives 11. Parameters 37 and 61 fall outside the 38-to-60 span,
    // instance 1 and index 2 of parameter 56 (count 2) do not resolve, and 59 takes 40000 within
    // its 0 to 65535 range.
    EXPECT_EQ(store.Get(MakeAddress(0x70, 0, 5, 38)), 255);
    EXPECT_EQ(store.Get(MakeAddress(0x70, 0, 0, 52)), 280);
    EXPECT_EQ(store.Get(MakeAddress(0x70, 0, 23, 53)), -32768);
    EXPECT_EQ(store.Get(MakeAddress(0x70, 0, 0, 50)), 11);
    SPrmResolved r;
    EXPECT_FALSE(store.Resolve(MakeAddress(0x70, 0, 0, 61), r));
    EXPECT_FALSE(store.Resolve(MakeAddress(0x70, 0, 0, 37), r));
    EXPECT_FALSE(store.Resolve(MakeAddress(0x70, 1, 0, 40), r));
    EXPECT_FALSE(store.Resolve(MakeAddress(0x70, 0, 2, 56), r));
    EXPECT_TRUE(store.SetClamped(MakeAddress(0x70, 0, 0, 59), 40000));
    EXPECT_EQ(store.Get(MakeAddress(0x70, 0, 0, 59)), 40000);
}

TEST(TestStoreRows, RangesDefaultsAndCounts)
{
    struct Row {
        int minimum;
        int maximum;
        int defaultValue;
        int count;
    };
    // Parameters 38 to 60 in order.
    constexpr Row rows[] = {
        {0, 255, 255, 6}, {0, 255, 255, 6}, {0, 1, 0, 1},  {0, 2, 0, 1},   {0, 7, 2, 1},
        {0, 6, 1, 1},     {0, 1, 0, 1},     {0, 2, 0, 1},  {0, 2, 0, 1},   {0, 2, 0, 1},
        {0, 2, 0, 1},     {0, 7, 2, 1},     {0, 11, 11, 1}, {0, 187, 0, 1}, {10, 1000, 280, 1},
        {-32768, 100, -32768, 24}, {0, 255, 0, 24}, {0, 34, 0, 1}, {0, 127, 0, 2}, {0, 4, 0, 1},
        {0, 7, 2, 1},     {0, 65535, 0, 1}, {0, 65535, 0, 1},
    };
    const auto descs = CTestModePrmRW::Descriptors();
    // Every descriptor is compared field by field with its row; the scoped trace gives the
    // parameter number 38 + i.
    ASSERT_EQ(descs.size(), std::size(rows));
    for (std::size_t i = 0; i < descs.size(); ++i) {
        SCOPED_TRACE(38 + static_cast<int>(i));
        EXPECT_EQ(descs[i].desc.minimum, rows[i].minimum);
        EXPECT_EQ(descs[i].desc.maximum, rows[i].maximum);
        EXPECT_EQ(descs[i].desc.defaultValue, rows[i].defaultValue);
        EXPECT_EQ(descs[i].desc.count, rows[i].count);
    }
    // Parameter 56 holds two one-byte values two bytes apart, then 57 follows.
    CTestModePrmRW store;
    SPrmResolved a;
    SPrmResolved b;
    SPrmResolved next;
    ASSERT_TRUE(store.Resolve(MakeAddress(0x70, 0, 0, 56), a));
    ASSERT_TRUE(store.Resolve(MakeAddress(0x70, 0, 1, 56), b));
    ASSERT_TRUE(store.Resolve(MakeAddress(0x70, 0, 0, 57), next));
    const auto at = [](const SPrmResolved& r) { return static_cast<const std::uint8_t*>(r.member); };
    // Byte distances between the resolved members: parameter 56's second value is two bytes after
    // its first, and 57 starts two bytes after that.
    EXPECT_EQ(at(b) - at(a), 2);
    EXPECT_EQ(at(next) - at(b), 2);
}

TEST_F(TestStoreTest, PresetZeroClearsThePatchAndMonitorSources)
{
    CTestModePrmRW store(&scene, &sys);
    // Preset 3 written through parameter 43 (range 0 to 6) sets output patch entries in the scene
    // and source 77 in the system store.
    ASSERT_TRUE(store.SetClamped(MakeAddress(0x70, 0, 0, 43), 3));
    EXPECT_EQ(scene.Get(MakeAddress(kBlockOutPatch, 5, 0, 0)), 153);
    EXPECT_EQ(scene.Get(MakeAddress(kBlockOutPatch, 52, 0, 0)), 148);
    EXPECT_EQ(sys.Get(SysPrmAddress(77)), 148);
    // Preset 0 sets all 92 output patch entries to -1, sets system parameters 77 and 78 to 0, and
    // marks the test-mode notifier's anchor for parameter 43.
    ASSERT_TRUE(store.SetClamped(MakeAddress(0x70, 0, 0, 43), 0));
    for (int o = 0; o < 92; ++o) {
        EXPECT_EQ(scene.Get(MakeAddress(kBlockOutPatch, o, 0, 0)), -1) << o;
    }
    EXPECT_EQ(sys.Get(SysPrmAddress(77)), 0);
    EXPECT_EQ(sys.Get(SysPrmAddress(78)), 0);
    EXPECT_TRUE(store.GetNotifier()->FindAnchor(MakeAddress(0x70, 0, 0, 43))->IsDirty());
}

TEST(TestPresets, TableRows)
{
    struct Case {
        int preset;
        int output;
        std::int32_t source;
    };
    // TestPresetSource gives the source for each preset and output, or kPresetKeeps where the
    // preset leaves the entry alone. Preset 7, beyond parameter 43's range, gives kPresetKeeps.
    const Case cases[] = {
        {1, 0, 68},  {1, 39, 107}, {1, 40, 108}, {1, 80, 148}, {1, 87, 155}, {1, 89, 149}, {1, 90, 66},
        {2, 80, 156}, {2, 83, 159}, {2, 84, 156}, {2, 87, 159}, {2, 89, 157}, {3, 13, 149}, {3, 80, 152},
        {3, 81, 149}, {3, 90, 148}, {4, 41, 69}, {4, 81, 69}, {4, 91, 69},  {5, 1, 109},  {5, 81, 67},
        {5, 84, kPresetKeeps}, {6, 89, 67}, {6, 90, 66}, {7, 0, kPresetKeeps},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << "/" << c.output);
        EXPECT_EQ(TestPresetSource(c.preset, c.output), c.source);
    }
}

} // namespace
