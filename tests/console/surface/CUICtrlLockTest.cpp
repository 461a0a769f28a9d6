/*
 * Exercises the control locks that decide, from user rights, system settings and live parameters,
 * whether an edit to a strip may go ahead. Deny writes 0 at a right's sub-index in the user
 * record. Denials made after a lock is built still change IsLocked, so the record is read when the
 * lock is asked. CheckAndReport returns the lock state and, when locked, shows the refusal on the
 * sub display, adding a second line only for a special cause such as the talkback input. Locks
 * come from direct construction, from a layout stream or from shared getters.
 */
#include "console/surface/CUICtrlLock.h"

#include "SurfaceTestSupport.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUISelectedCh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace user_rights;

class CtrlLockTest : public testing::Test, public test::CSurfaceFixture {
protected:
    CtrlLockTest() { selected.Start(); }
    CUISelectedCh selected{&service};
    // A 0 in a right's element marks it denied; an element left untouched reads as allowed.
    void Deny(prm::Address right, int sub) { PutUser(WithSub(right, sub), 0); }
};

// A lock that counts its refusals.
class CCountingLock : public CUICtrlLockTargetCh {
public:
    using CUICtrlLockTargetCh::CUICtrlLockTargetCh;
    // Counts each refusal, then runs the base reaction so the refusal is still reported.
    void OnLocked() override
    {
        ++refusals;
        CUICtrlLockTargetCh::OnLocked();
    }
    int refusals = 0;
};

TEST_F(CtrlLockTest, ChannelCodesFollowTheAccessTable)
{
    struct Case {
        int kind;
        int index;
        int code;
    };
    // Each strip kind maps to one code in the channel access table. For example, the third AUX
    // (index 2) gives 37 and the fourth MTX (index 3) gives 46, while DCA and no target have no
    // code and give -1.
    const Case cases[] = {{CTargetCh::kCh, 5, 5},     {CTargetCh::kMain, 1, 33}, {CTargetCh::kMainC, 0, 34},
                          {CTargetCh::kAux, 2, 37},   {CTargetCh::kMtx, 3, 46},  {CTargetCh::kDca, 0, -1},
                          {CTargetCh::kNone, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ChannelCode(c.kind, c.index), c.code);
    }
}

TEST_F(CtrlLockTest, WithoutGroupsOnlyTheChannelAccessCounts)
{
    const CTargetCh ch5(CTargetCh::kCh, 5);
    CUICtrlLockTargetCh lock(&ch5);
    // A lock built without group bytes ignores every channel group, so denying all 14 leaves it
    // open until the channel's own access code 5 is denied.
    for (int g = 0; g < 14; ++g) Deny(kChannelGroup, g);
    EXPECT_FALSE(lock.IsLocked());
    Deny(kChannelAccess, 5);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_FALSE(CUICtrlLockTargetCh().IsLocked());  // no source
}

TEST_F(CtrlLockTest, AFaderEditNeedsTheChannelGroupWhileSoloDoesNot)
{
    const CTargetCh ch5(CTargetCh::kCh, 5);
    // Group bytes 7 and 2: the channel group is tested for CH strips and the bus group for bus
    // strips.
    CUICtrlLockTargetCh fader(&ch5, 7, 2);
    CUICtrlLockTargetCh solo(&ch5);
    // Nothing is denied yet, so CheckAndReport returns false and draws nothing.
    EXPECT_FALSE(fader.CheckAndReport());
    Deny(kChannelGroup, 7);
    EXPECT_FALSE(solo.CheckAndReport());
    EXPECT_FALSE(SubDisplayShown());
    EXPECT_TRUE(fader.CheckAndReport());
    EXPECT_TRUE(SubDisplayShown());  // "OPERATION DENIED"
    // A group refusal is a plain refusal and shows only one line.
    EXPECT_FALSE(SecondLineShown());

    // Buses use the bus group; a group byte of 128 or more tests nothing.
    const CTargetCh aux2(CTargetCh::kAux, 1);
    CUICtrlLockTargetCh bus(&aux2, 7, 2);
    EXPECT_FALSE(bus.IsLocked());
    Deny(kBusGroup, 2);
    EXPECT_TRUE(bus.IsLocked());
    // A bus group byte of 128 turns the bus test off even though group 2 is still denied.
    bus.SetGroups(7, 128);
    EXPECT_FALSE(bus.IsLocked());
}

TEST_F(CtrlLockTest, GroupStripsNeedTheirGroupRights)
{
    const CTargetCh dca(CTargetCh::kDca, 1);
    const CTargetCh muteGroup(CTargetCh::kMute, 2);
    CUICtrlLockTargetChMute dcaMute(&dca);
    CUICtrlLockTargetCh mute(&muteGroup);
    EXPECT_FALSE(dcaMute.IsLocked());
    EXPECT_FALSE(mute.IsLocked());
    // Group strips are gated by one right per kind: kDcaGroups for DCA strips and kMuteGroups for
    // mute group strips. The shared getters read the same rights.
    PutUser(kDcaGroups, 0);
    PutUser(kMuteGroups, 0);
    EXPECT_TRUE(dcaMute.IsLocked());
    EXPECT_EQ(dcaMute.IsLocked(), GetDcaLock().IsLocked());
    EXPECT_TRUE(mute.IsLocked());
    EXPECT_TRUE(GetMuteGroupLock().IsLocked());
}

TEST_F(CtrlLockTest, TheMainMuteInhibitRefusesEveryUser)
{
    const CTargetCh mainL(CTargetCh::kMain, 0);
    const CTargetCh mainC(CTargetCh::kMainC, 0);
    const CTargetCh ch1(CTargetCh::kCh, 0);
    CUICtrlLockTargetChMute mainMute(&mainL);
    CUICtrlLockTargetChMute centreMute(&mainC);
    CUICtrlLockTargetChMute chMute(&ch1);
    // A main mute lock built without group bytes carries channel group 12 and bus group 7.
    EXPECT_EQ(mainMute.GetChannelGroup(), 12);
    EXPECT_EQ(mainMute.GetBusGroup(), 7);
    EXPECT_FALSE(mainMute.IsLocked());
    // The inhibit is a system setting, not a user right: it locks the main and centre mutes for
    // every user and leaves channel mutes alone.
    PutSysAddress(CUICtrlLockTargetChMute::kMainMuteInhibit, 1);
    EXPECT_TRUE(mainMute.IsLocked());
    EXPECT_TRUE(centreMute.IsLocked());
    EXPECT_FALSE(chMute.IsLocked());
}

TEST_F(CtrlLockTest, APreampGainOfTheTalkbackInputIsRefusedWithItsOwnMessage)
{
    const CTargetCh ch3(CTargetCh::kCh, 2);
    CUICtrlLockTargetChPaGain gain(&ch3);
    const std::int32_t talkback = 5;
    // The talkback input number is a live parameter; the lock compares it with the strip's input
    // patch, which for CH 3 is the patch at index 2.
    PutLive(CUICtrlLockTargetChPaGain::kTalkbackInput, talkback);
    ASSERT_EQ(live.Get(CUICtrlLockTargetChPaGain::kTalkbackInput), talkback);
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 2, 0, 0), 6);
    EXPECT_FALSE(gain.CheckAndReport());
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 2, 0, 0), talkback);
    EXPECT_TRUE(gain.IsTalkbackInput());
    // Patched to the talkback input, the gain edit is refused whatever the rights, and the report
    // adds a second line.
    EXPECT_TRUE(gain.CheckAndReport());
    EXPECT_TRUE(SubDisplayShown());
    EXPECT_TRUE(SecondLineShown());  // "(TALKBACK MIC)"

    // Otherwise the channel rule, reported as a plain refusal.
    PutLive(prm::MakeAddress(prm::kBlockInPatch, 2, 0, 0), 6);
    // With another input patched, the ordinary channel access rule applies and the refusal has one
    // line.
    Deny(kChannelAccess, 2);
    EXPECT_TRUE(gain.CheckAndReport());
    EXPECT_FALSE(SecondLineShown());
    const CTargetCh aux(CTargetCh::kAux, 0);
    // An AUX strip does not count as the talkback input.
    EXPECT_FALSE(CUICtrlLockTargetChPaGain(&aux).IsTalkbackInput());
}

TEST_F(CtrlLockTest, LayerRightsAndLayersWithoutAPermitElement)
{
    CUICtrlLockUserLayer& layers = GetFaderLayerLock();
    EXPECT_EQ(layers.GetRight(), kFaderLayer);
    EXPECT_FALSE(layers.IsLayerLocked(2));
    Deny(kFaderLayer, 2);
    EXPECT_TRUE(layers.IsLayerLocked(2));
    // Layer 5 has no element in the user record: it keeps the default (allowed).
    EXPECT_FALSE(layers.IsLayerLocked(5));
    // CheckLayer reports only a locked layer: layer 1 stays silent, while layer 2 shows the
    // refusal.
    EXPECT_FALSE(layers.CheckLayer(1));
    EXPECT_FALSE(SubDisplayShown());
    EXPECT_TRUE(layers.CheckLayer(2));
    EXPECT_TRUE(SubDisplayShown());
}

TEST_F(CtrlLockTest, AUserLockReadsItsRightFromTheStream)
{
    CHMILayoutBuilder b;
    // Three records are read back to back: a right word, a kNoAddress word, then group bytes 7 and
    // 2. Each ReadFromStream consumes its own record, so the reads must keep this order.
    b.U32(WithSub(kSingleRights, 3)).U32(prm::kNoAddress).U8(7).U8(2);
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    CUICtrlLockUser right;
    right.ReadFromStream(stream);
    CUICtrlLockUser never;
    never.ReadFromStream(stream);
    CUICtrlLockTargetCh channel;
    channel.ReadFromStream(stream);
    EXPECT_EQ(right.GetRight(), WithSub(kSingleRights, 3));
    EXPECT_EQ(channel.GetChannelGroup(), 7);
    EXPECT_EQ(channel.GetBusGroup(), 2);

    EXPECT_FALSE(right.IsLocked());
    Deny(kSingleRights, 3);
    EXPECT_TRUE(right.IsLocked());
    // The shared sends-on-fader lock follows its own user right.
    PutUser(kSendsOnFader, 0);
    EXPECT_TRUE(GetSendsOnFaderLock().IsLocked());
    // A lock read with kNoAddress has no right to test and stays open even with every channel code
    // from 0 to 46 denied.
    for (int sub = 0; sub < 47; ++sub) Deny(kChannelAccess, sub);
    EXPECT_FALSE(never.IsLocked());
}

TEST_F(CtrlLockTest, ARefusedControlEditChangesNothingAndReportsEachTime)
{
    const CTargetCh ch1(CTargetCh::kCh, 0);
    // The lock's group bytes are 7 and 2, so denying channel group 7 refuses this CH 1 fader.
    auto lock = std::make_unique<CCountingLock>(&ch1, 7, 2);
    CCountingLock& counting = *lock;
    CHMILayoutBuilder b;
    b.U32(0x04000008);  // CH 1 fader
    const std::vector<std::uint8_t> bytes = b.Take();
    CHMIStream stream(bytes);
    ASSERT_TRUE(stream.OpenRead());
    CUICtrlPrm control(stream, nullptr);
    // The control owns the lock from here; counting keeps a reference so the count can be read
    // afterwards.
    control.AdoptLock(std::move(lock));
    PutLive(0x04000008, -100);
    Deny(kChannelGroup, 7);
    // Each refused SetValue leaves the live value at -100 and calls OnLocked again, so a refusal
    // is reported on every attempt.
    for (int i = 0; i < 2; ++i) {
        std::int32_t value = 50;
        control.SetValue(value);
    }
    EXPECT_EQ(live.Get(0x04000008), -100);
    EXPECT_EQ(counting.refusals, 2);
}

TEST_F(CtrlLockTest, AStripsOwnLockAppliesTheChannelRule)
{
    CUICtrlLockTargetChSelf lock;
    EXPECT_FALSE(lock.IsLocked());  // no strip
    (void)lock.SetSilent(CTargetCh::kCh, 5);
    Deny(kChannelGroup, 7);
    EXPECT_FALSE(lock.CheckAndReport());  // no group test
    Deny(kChannelAccess, 5);
    EXPECT_TRUE(lock.CheckAndReport());
    EXPECT_TRUE(SubDisplayShown());
}

TEST_F(CtrlLockTest, StreamsMakeTheLocksOfTheirControls)
{
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 3));
    service.Tick();
    CHMILayoutBuilder b;
    // A control holder followed by a lock command: the lock made by the command ends up on the
    // control built just before it.
    b.Add<CHMIPaneCtrlHolder>(0, 0, &CUICtrlPrm::Create).U32(0x04030008);  // CH 4 fader
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockSelCh::Make).U8(7).U8(2);
    b.Add<CHMIPaneCtrlHolder>(0, 0, &CUICtrlPrm::Create).U32(0x04030008);
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockUser::Make).U32(WithSub(kSingleRights, 1));
    b.End();
    CHMILayout layout(b.Take());
    std::unique_ptr<CHMIPane> root(BuildStream(&layout));
    ASSERT_NE(root, nullptr);
    auto* first = dynamic_cast<CHMIPaneCtrlHolder*>(root.get());
    ASSERT_NE(first, nullptr);
    auto* channel = dynamic_cast<CUICtrlLockSelCh*>(&first->GetControl()->GetLock());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetChannelGroup(), 7);
    Deny(kChannelGroup, 7);
    // The selected-channel lock tests whichever strip is selected when asked, here CH 4 (index 3).
    EXPECT_TRUE(channel->IsLocked());  // CH 4 is selected
    using Factory = CHMICtrlLock* (*)();
    // Each of these factories builds an object that is a CUICtrlLock.
    for (const Factory factory : {&CUICtrlLock::Make, &CUICtrlLockSelChMute::Make, &CUICtrlLockSelChPaGain::Make,
                                  &CUICtrlLockUserLayer::Make}) {
        std::unique_ptr<CHMICtrlLock> made(factory());
        EXPECT_NE(dynamic_cast<CUICtrlLock*>(made.get()), nullptr);
    }
}

} // namespace
