/*
 * Tests the KP-9 parameter stores on the shared fixture. Writes through the current store go out
 * over the recording link as value or bulk sends. Writes through the remote store only update the
 * image, and bound listeners are notified at the next service tick. The fixture's mirror array
 * follows only the unit selected through the server. Whole images, mix parts and system parts move
 * between units with one bulk send per call, and every check reads back the single shared image.
 */
#include "console/kp9/CPrmListenerZKT09.h"
#include "console/kp9/CZKT09PrmRW.h"
#include "tests/console/kp9/KP9TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace zkt09;
using test::CKp9Fixture;
using Bulk = test::SRecordedSends::SBulk;

namespace {

// Counts notifications, so a test can see that several changes made within one tick reach a bound
// listener only once.
class CCountingHandler : public CPrmListener {
public:
    int notified = 0;
    void Notify(CPrmListener& /*from*/) override { ++notified; }
};

class CZKT09StoreTest : public testing::Test, public CKp9Fixture {
protected:
    // This unit-scoped address is used throughout. With bit 19 cleared, the test reaches the same
    // parameter for port 0. Its unit-free part is the address the mirror view below reads as
    // source 3 parameter 15.
    static constexpr prm::Address kPanB5 = 0x08000000 | 5 << 20 | 1 << 19 | 3 << 13 | 15;
};

TEST_F(CZKT09StoreTest, CurrentStoreForwardsChangesOnly)
{
    CCurZKT09PrmRW& cur = Model().Current();
    // 64 is already the stored value, so the write succeeds without a send; only a change is
    // forwarded.
    EXPECT_TRUE(cur.SetClamped(kPanB5, 64));
    EXPECT_TRUE(sends.values.empty());
    // 200 is above this parameter's top of 127, so both the stored value and the sent value are
    // 127.
    EXPECT_TRUE(cur.SetClamped(kPanB5, 200));
    ASSERT_EQ(sends.values.size(), 1u);
    EXPECT_EQ(sends.values[0], std::make_pair(kPanB5, 127));
    EXPECT_EQ(cur.Get(kPanB5), 127);
    // An address no store resolves fails, and nothing is sent.
    EXPECT_FALSE(cur.SetClamped(0x58000000 | UnitOffset(1, 5) | 2, 3));
    EXPECT_EQ(sends.values.size(), 1u);
}

TEST_F(CZKT09StoreTest, RemoteStoreAppliesAndRedrawsWithoutSending)
{
    CCountingHandler handler;
    CPrmListenerZKT09 listener(&handler);
    (void)listener.BindAddress(kPanB5);
    // The write reports success yet records no send. The listener sees the value only after Tick
    // delivers the notifier's marks.
    EXPECT_TRUE(Model().Remote().SetClamped(kPanB5, 20));
    EXPECT_TRUE(sends.values.empty());
    service.Tick();
    EXPECT_EQ(handler.notified, 1);
    EXPECT_EQ(listener.GetCache(), 20);
    // Both stores see one image.
    EXPECT_EQ(GetCurZKT09PrmRW().Get(kPanB5), 20);
}

TEST_F(CZKT09StoreTest, MirrorFollowsOnlyTheSelectedUnit)
{
    // Selects port 0 unit 5, so the write to port 1 unit 5 below leaves the mirror untouched.
    ASSERT_TRUE(Model().Server().SetPortAndUnit(0, 5));
    const auto before = mirror;
    EXPECT_TRUE(GetCurZKT09PrmRW().SetClamped(kPanB5, 30));
    EXPECT_EQ(mirror, before);
    const prm::Address panA5 = kPanB5 & ~(1u << 19);
    EXPECT_TRUE(GetCurZKT09PrmRW().SetClamped(panA5, 31));
    // A store over the mirror bytes reads the selected unit's values with no unit offset in the
    // address.
    CZKT09PrmRW view(mirror.data());
    EXPECT_EQ(view.Get(MakeAddress(kAreaSource, 3, 0, 15)), 31);

    // A whole image of the selected unit lands in the mirror; another unit's does not.
    std::array<std::uint8_t, kImageSize> image{};
    ASSERT_TRUE(InitZKT09UnitImage(image.data(), kModeDefault, "NEWNAME"));
    // Port 1 is not selected, so the mirror keeps its default name bytes: "NO NAME" gives 'N' at
    // character 0 and 'O' at character 1.
    EXPECT_TRUE(Model().Remote().SetUnitImage(1, 5, image.data()));
    EXPECT_EQ(view.Get(0x50000000), 'N');
    EXPECT_EQ(view.Get(0x50000000 | 1 << 7), 'O');
    // Port 0 unit 5 is selected, so its whole image replaces the mirror.
    EXPECT_TRUE(Model().Remote().SetUnitImage(0, 5, image.data()));
    EXPECT_EQ(mirror, image);

    // The selection moving to B-5 brings B-5's image in.
    EXPECT_TRUE(Model().Remote().SetClamped(kPanB5, 30));
    // The remote write to B-5 while A-5 is selected leaves the mirror as it was.
    EXPECT_EQ(mirror, image);
    // Moving the selection copies B-5's stored image into the mirror, so the 30 written above now
    // shows there.
    ASSERT_TRUE(Model().Server().SetPortAndUnit(1, 5));
    EXPECT_EQ(view.Get(MakeAddress(kAreaSource, 3, 0, 15)), 30);
    // A negative unit rebuilds the mirror as a default image.
    Model().Remote().RefreshMirror(-1, -1);
    // 64 is this parameter's value in a fresh default image.
    EXPECT_EQ(view.Get(MakeAddress(kAreaSource, 3, 0, 15)), 64);
}

TEST_F(CZKT09StoreTest, WholeImagesAndParts)
{
    CCountingHandler handler;
    CPrmListenerZKT09 listener(&handler);
    (void)listener.BindAddress(kPanB5);
    std::array<std::uint8_t, kImageSize> image{};
    // Starts from the unit's current image and changes byte 3 of source record 3, the byte kPanB5
    // addresses, so the listener later reads 99.
    ASSERT_TRUE(Model().Current().CopyUnitImage(1, 5, image.data()));
    image[kSourceRecords + 3 * kSourceRecordSize + 3] = 99;

    EXPECT_TRUE(Model().Current().SetUnitImage(1, 5, image.data()));
    EXPECT_TRUE(Model().Current().SetMixPart(1, 5, image.data()));
    EXPECT_TRUE(Model().Current().SetSystemPart(1, 5, image.data() + kMixPartSize));
    // One bulk per call: kind 4 for the whole image, 0 for the mix part and 2 for the system part,
    // each with entry 0 and device -1.
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{{1, 5, 4, 0, -1}, {1, 5, 0, 0, -1}, {1, 5, 2, 0, -1}}));
    // Three writes before the tick still produce a single notification.
    service.Tick();
    EXPECT_EQ(handler.notified, 1);
    EXPECT_EQ(listener.GetCache(), 99);

    sends.Clear();
    // Storing through the remote side, even a whole image, sends nothing.
    EXPECT_TRUE(Model().Remote().SetUnitImage(1, 6, image.data()));
    EXPECT_TRUE(sends.bulks.empty());
    // Port 2, port -1, unit 128 and unit -1 are each refused by both the image writer and the
    // mix-part copier, and none of them sends.
    for (const auto& [port, unit] : {std::pair{2, 0}, {-1, 0}, {0, 128}, {0, -1}}) {
        EXPECT_FALSE(Model().Current().SetUnitImage(port, unit, image.data()));
        EXPECT_FALSE(Model().Current().CopyMixPart(port, unit, image.data()));
    }
    EXPECT_TRUE(sends.bulks.empty());

    std::array<std::uint8_t, kSystemPartSize> part{};
    // The system part read back from unit 6 matches the image's bytes after the mix part, which
    // shows the remote write stored it.
    ASSERT_TRUE(Model().Current().CopySystemPart(1, 6, part.data()));
    EXPECT_EQ(std::memcmp(part.data(), image.data() + kMixPartSize, kSystemPartSize), 0);
}

TEST_F(CZKT09StoreTest, MirrorListCopyEndsInAWholeImageSend)
{
    (void)Model().Remote().SetClamped(MakeAddress(kAreaSource, 1, 0, 14) | UnitOffset(1, 6), -20);
    // Copies the mirror-list parameters from port 1 unit 6 to port 1 unit 2. The level appears on
    // unit 2 and goes out as one whole-image bulk for unit 2 rather than as value sends.
    EXPECT_TRUE(Model().Current().CopyMirrorList(1, 2, 1, 6));
    EXPECT_EQ(GetCurZKT09PrmRW().Get(MakeAddress(kAreaSource, 1, 0, 14) | UnitOffset(1, 2)), -20);
    EXPECT_TRUE(sends.values.empty());
    EXPECT_EQ(sends.bulks, (std::vector<Bulk>{{1, 2, 4, 0, -1}}));
    // A source port of 2 is out of range, so nothing is copied.
    EXPECT_FALSE(Model().Current().CopyMirrorList(1, 2, 2, 6));
}

TEST_F(CZKT09StoreTest, NameListenersTrimTrailingBlanks)
{
    // Name listeners read the bound name bytes and drop trailing blanks, so the default "NO NAME "
    // reads as "NO NAME".
    CPrmListenerZKT09Name unitName;
    (void)unitName.BindAddress(0x50000000 | UnitOffset(0, 3));
    char name[9];
    unitName.GetName(name);
    EXPECT_STREQ(name, "NO NAME");
    CPrmListenerZKT09GrpName group;
    (void)group.BindAddress(0x30000000 | 9 << 13 | UnitOffset(0, 3));
    char groupName[7];
    group.GetName(groupName);
    // Group index 9's default "GRP10 " loses its trailing blank.
    EXPECT_STREQ(groupName, "GRP10");
    // Blanks all six name bytes of group 9. After the tick, the listener reads a single blank
    // rather than an empty string.
    for (int i = 0; i < 6; ++i) (void)GetCurZKT09PrmRW().SetClamped(0x30000000 | 9 << 13 | i << 7 | UnitOffset(0, 3), ' ');
    service.Tick();
    group.GetName(groupName);
    EXPECT_STREQ(groupName, " ");

    CTargetZKT09 target;
    ASSERT_TRUE(target.SetPortAndUnit(0, 3));
    // Group 0's default name, read through a target for port 0 unit 3, is trimmed to "GRP1".
    target.GetGroupName(0, groupName);
    EXPECT_STREQ(groupName, "GRP1");
}

} // namespace
