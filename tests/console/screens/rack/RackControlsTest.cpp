// The rack's shared locks against the current user's rights and the
// selected units, the controls of the selected GEQ and external insert, and
// the tab-window memorizer's start tab.

#include "console/screens/rack/CRackTabWindowMemorizer.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Fixture that builds rack controls from a serialized record; the record's bytes live in a member
// rather than a local so that they outlive the Build call that streams them.
class RackControlsTest : public testing::Test, public test::CSurfaceFixture {
protected:
    // Each selection is put back to unit 0 before a test and again after it, so a test that moves
    // the FX, GEQ or insert selection cannot leak that choice into the next test.
    RackControlsTest()
    {
        (void)GetTargetFxServer().Set(0, 0, true);
        (void)GetTargetGeqServer().Select(0, true);
        (void)GetTargetExtInsServer().Select(0, true);
    }
    ~RackControlsTest() override
    {
        (void)GetTargetFxServer().Set(0, 0, true);
        (void)GetTargetGeqServer().Select(0, true);
        (void)GetTargetExtInsServer().Select(0, true);
    }

    // Writes one record carrying the word, opens a read stream over those bytes and hands it to
    // the factory with a null second argument; the result is cast to CUICtrlPrmS, so the factory
    // must build that kind.
    std::unique_ptr<CUICtrlPrmS> Build(CHMIControl::Factory factory, std::int32_t word)
    {
        CHMILayoutBuilder b;
        CUICtrlPrmS::WriteRecord(b, word);
        m_bytes = b.Take();
        CHMIStream stream(m_bytes);
        // A stream that fails to open marks the test failed but still lets the factory run.
        EXPECT_TRUE(stream.OpenRead());
        return std::unique_ptr<CUICtrlPrmS>(static_cast<CUICtrlPrmS*>(factory(stream, nullptr)));
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Per-unit right address from user_rights::WithSub; the tests clear bits 8 to 15 of such an
// address and rebuild it for another unit, so those bits hold the unit.
prm::Address Right(prm::Address base, int unit) { return user_rights::WithSub(base, unit); }

// Each lock should follow only the selected unit's own right, then the input-patch and
// output-patch rights where the case says they count; PutUser(..., 0) takes a right away and
// PutUser(..., 1) gives it back.
TEST_F(RackControlsTest, EachLockAsksTheSelectedUnitsRightThenThePatchRights)
{
    struct SCase {
        const char* name;
        CHMICtrlLock& lock;
        prm::Address unitRight; // the right of unit 2, the selected one
        bool inputPatch;        // the input-patch right counts
        bool outputPatch;       // the output-patch right counts
    };
    const SCase cases[] = {
        {"FX", FxSourceLock(), Right(rack_rights::kFx, 2), false, false},
        {"FX destination", FxDestinationLock(), Right(rack_rights::kFx, 2), true, false},
        {"GEQ", GeqSourceLock(), Right(rack_rights::kGeq, 2), false, false},
        {"EXT insert source", ExtInsSourceLock(), Right(rack_rights::kExtIns, 2), true, true},
    };
    (void)GetTargetFxServer().Set(2, 1, true);
    (void)GetTargetGeqServer().Select(2, true);
    (void)GetTargetExtInsServer().Select(2, true);
    // Every step restores the right it removed, so each later check, and each later case, starts
    // with all rights granted.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.lock.IsLocked());
        // The right of another unit plays no part.
        PutUser(Right(c.unitRight & ~0xFF00u, 1), 0);
        EXPECT_FALSE(c.lock.IsLocked());
        PutUser(c.unitRight, 0);
        EXPECT_TRUE(c.lock.IsLocked());
        PutUser(c.unitRight, 1);
        PutUser(rack_rights::kInputPatch, 0);
        EXPECT_EQ(c.lock.IsLocked(), c.inputPatch);
        PutUser(rack_rights::kInputPatch, 1);
        PutUser(rack_rights::kOutputPatch, 0);
        EXPECT_EQ(c.lock.IsLocked(), c.outputPatch);
        PutUser(rack_rights::kOutputPatch, 1);
        PutUser(Right(c.unitRight & ~0xFF00u, 1), 1);
    }
}

// CheckAndReport returns true when it refuses, and only a refusal puts a message on the sub
// display.
TEST_F(RackControlsTest, ARefusalIsReportedOnTheSubDisplay)
{
    ASSERT_FALSE(SubDisplayShown());
    EXPECT_FALSE(GeqSourceLock().CheckAndReport());
    EXPECT_FALSE(SubDisplayShown());
    PutUser(Right(rack_rights::kGeq, 0), 0);
    EXPECT_TRUE(GeqSourceLock().CheckAndReport());
    EXPECT_TRUE(SubDisplayShown());
}

// Word 5 puts the GEQ control on parameter 5 of the selected unit, with the link listener on
// parameter 8; selecting unit 3 gives 0x0e030005 and the link of the pair's even unit 2,
// 0x0e020008.
TEST_F(RackControlsTest, TheGeqControlMovesWithTheSelectionAndItsPairLink)
{
    auto control = Build(&CUICtrlPrmSelGeq::Create, 5);
    auto& geq = static_cast<CUICtrlPrmSelGeq&>(*control);
    EXPECT_EQ(geq.GetAddress(), 0x0e000005u);
    EXPECT_EQ(geq.GetLinkListenerAddress(), 0x0e000008u);
    PutLive(0x0e030005, 12);
    ASSERT_TRUE(GetTargetGeqServer().Select(3, false));
    EXPECT_EQ(geq.GetAddress(), 0x0e030005u);
    EXPECT_EQ(geq.GetLinkListenerAddress(), 0x0e020008u); // the pair's even unit
    EXPECT_EQ(geq.GetRaw(), 12);
    // A set sub-index stays when the selection moves on.
    geq.BindPrm(2, 7);
    EXPECT_EQ(geq.GetAddress(), 0x0e030702u);
    ASSERT_TRUE(GetTargetGeqServer().Select(1, false));
    EXPECT_EQ(geq.GetAddress(), 0x0e010702u);
    geq.SetAddress(0x0e020005);
    EXPECT_EQ(geq.GetAddress(), 0x0e020005u);
}

// BindPrm(5, 1) sets parameter 5 and sub 1 (0x0d000105); the link listener sits on parameter 3 of
// the same unit and follows it to unit 2.
TEST_F(RackControlsTest, TheFxControlMovesWithTheSelectionAndFoldsWhileLinked)
{
    auto control = Build(&CUICtrlPrmSelFx::Create, 5);
    auto& fx = static_cast<CUICtrlPrmSelFx&>(*control);
    fx.BindPrm(5, 1); // the set-index command's call
    EXPECT_EQ(fx.GetAddress(), 0x0d000105u);
    EXPECT_EQ(fx.GetLinkListenerAddress(), 0x0d000003u);
    ASSERT_TRUE(GetTargetFxServer().Set(2, -1, false));
    EXPECT_EQ(fx.GetAddress(), 0x0d020105u);
    EXPECT_EQ(fx.GetLinkListenerAddress(), 0x0d020003u);
    // The R bypass of a linked DELAY x2 is its L bypass, at once.
    PutLive(0x0d020001, 3);
    // The 20-tick service runs let the listeners see each new link value before the address is
    // checked.
    PutLive(0x0d020003, 0);
    service.Tick(20);
    fx.BindPrm(4, 1);
    EXPECT_EQ(fx.GetAddress(), 0x0d020104u);
    PutLive(0x0d020003, 1);
    service.Tick(20);
    EXPECT_EQ(fx.GetAddress(), 0x0d020004u);
    PutLive(0x0d020003, 0);
    service.Tick(20);
    EXPECT_EQ(fx.GetAddress(), 0x0d020104u);
}

// Type 3 is stored before the dummy control exists; stepping and setting it must leave the stored
// value at 3.
TEST_F(RackControlsTest, DummiesShowTheirParameterAndNeverWriteIt)
{
    PutLive(0x0d010001, 3);
    auto control = Build(&CUICtrlPrmSelFxDummy::Create, 1);
    ASSERT_TRUE(GetTargetFxServer().Set(1, -1, false));
    EXPECT_EQ(control->GetRaw(), 3);
    control->StepValue(1, 0);
    std::int32_t index = 0;
    control->SetValue(index);
    EXPECT_EQ(GetCurrentPrmRW().Get(0x0d010001), 3);
}

// GEQ units link in pairs (0 with 1, 2 with 3), so a link lock holds when either unit of the pair
// lacks its right; unit 0 stays open when only unit 2 is forbidden.
TEST_F(RackControlsTest, TheGeqLinkLocksNeedBothRightsOfThePair)
{
    struct SCase {
        int unit;       // the stored unit or the selected GEQ
        int forbidden;  // the GEQ whose right is removed
        bool locked;
    };
    const SCase cases[] = {{0, 1, true}, {1, 0, true}, {0, 2, false}, {2, 3, true}, {3, 0, false}, {2, 2, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " without " << c.forbidden);
        PutUser(Right(rack_rights::kGeq, c.forbidden), 0);
        // Accepts either a successful Select or the unit already being the target, so a repeated
        // unit in the cases does not fail here.
        ASSERT_TRUE(GetTargetGeqServer().Select(c.unit, true) || GetTargetGeqServer().GetTarget() == c.unit);
        EXPECT_EQ(SelGeqLinkLock().IsLocked(), c.locked);
        CUICtrlLockGeqLink pair;
        // The pair lock reads its unit from a one-byte stream and must agree with the lock that
        // follows the selection.
        const std::array<std::uint8_t, 1> unit{static_cast<std::uint8_t>(c.unit)};
        CHMIStream stream(unit);
        ASSERT_TRUE(stream.OpenRead());
        pair.ReadFromStream(stream);
        EXPECT_EQ(pair.IsLocked(), c.locked);
        PutUser(Right(rack_rights::kGeq, c.forbidden), 1);
    }
}

// The insert control takes the insert selected when it is built (2, giving 0x0f020003) and keeps
// it when the selection moves; only BindPrm rebinds, then to the current insert 1.
TEST_F(RackControlsTest, TheExtInsControlKeepsTheInsertSelectedWhenItWasBound)
{
    ASSERT_TRUE(GetTargetExtInsServer().Select(2, false));
    auto control = Build(&CUICtrlPrmSelExtIns::Create, 3);
    EXPECT_EQ(control->GetAddress(), 0x0f020003u);
    ASSERT_TRUE(GetTargetExtInsServer().Select(1, false));
    EXPECT_EQ(control->GetAddress(), 0x0f020003u);
    control->BindPrm(2, 0);
    EXPECT_EQ(control->GetAddress(), 0x0f010002u);
}

// The start tab is one-based: start 2 gives index 1, start 1 gives 0, 0 and negative starts give
// 0, and 8 gives 7 with an empty entry list.
TEST(RackTabWindowMemorizerTest, TheStartTabCountsFromOne)
{
    const CHMIMemorizer::Entries entries{};
    struct SCase {
        int start;
        int current;
    };
    for (const SCase c : {SCase{2, 1}, SCase{1, 0}, SCase{0, 0}, SCase{-3, 0}, SCase{8, 7}}) {
        SCOPED_TRACE(c.start);
        const CRackTabWindowMemorizer memorizer(entries, c.start);
        EXPECT_EQ(memorizer.GetCurrent(), c.current);
    }
}

} // namespace
