/*
 * Checks the write rules of the parameter store base classes through CThreePrmRW, a
 * three-parameter store whose hooks log each check and change. SetPrmWithFlags and
 * ResetPrmWithFlags run with flag masks, and each test checks whether an out-of-range value is
 * clamped or refused, whether checkers are asked and whether the change hook fires. In these tests
 * masks containing 8 (14, 15, 9) clamp, masks without it (6, 0) refuse, and only masks containing
 * 1 ask the checkers. The null store, the plain SetClamped and ResetToDefault slots, choosing a
 * store by origin and the fallback of the current store are covered as well.
 */
#include "console/params/CPrmRW.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A store of three parameters of block 0x30: 0 (0..127, default 10, u8),
// 1 (-100..100, default 250 outside the range, s16), 2 (0..1, default 0).
class CThreePrmRW : public CPrmFlagRW {
public:
    // Rows for parameters 0, 1 and 2 in order; parameter 1's default of 250 lies outside its own
    // -100..100 range, which the reset test relies on.
    static constexpr std::array<SPrmDesc, 3> kDescs = {{
        {0, 127, 10, kPrmTypeU8, 1},
        {-100, 100, 250, kPrmTypeS16, 1},
        {0, 1, 0, kPrmTypeS8, 1},
    }};

    // Accepts only block 0x30 with parameter 0 to 2 and points at byte offsets 0, 2 and 4 of
    // record; any other address, such as 0x30000003, has no place, so every write to it fails.
    bool Resolve(prm::Address address, SPrmResolved& r) override
    {
        const int p = prm::ParamOf(address);
        if (prm::BlockOf(address) != 0x30 || p < 0 || p > 2) {
            return false;
        }
        static constexpr int kOffsets[] = {0, 2, 4};
        r.address = address;
        r.member = record.data() + kOffsets[p];
        r.desc = &kDescs[static_cast<std::size_t>(p)];
        return true;
    }
    // Logs every check and refuses all of them while veto is set, so tests see both whether the
    // checkers were asked and with what value.
    bool CheckAll(prm::Address address, std::int32_t value) override
    {
        checks.emplace_back(address, value);
        return !veto;
    }
    // Logs the flagged write path; OnChanged below logs the plain SetClamped and ResetToDefault
    // path separately.
    void OnChangedFlags(const SPrmResolved& r, std::int32_t value, std::uint32_t flags) override
    {
        changes.push_back({r.address, value, flags});
    }
    void OnChanged(const SPrmResolved& r, std::int32_t value) override { plainChanges.emplace_back(r.address, value); }

    struct SChange {
        prm::Address address;
        std::int32_t value;
        std::uint32_t flags;
    };
    // Six zeroed bytes hold the three members, so every parameter reads 0 before its first write.
    std::array<std::uint8_t, 6> record{};
    bool veto = false;
    std::vector<std::pair<prm::Address, std::int32_t>> checks;
    std::vector<SChange> changes;
    std::vector<std::pair<prm::Address, std::int32_t>> plainChanges;
};

constexpr prm::Address kP0 = 0x30000000;
constexpr prm::Address kP1 = 0x30000001;

TEST(CPrmRWTest, BaseStoreHoldsNothing)
{
    // The null store resolves nothing: reads give 0, writes fail and GetRange leaves its outputs
    // as they were. With no store set, it is also the current one.
    CPrmRW& store = GetNullPrmRW();
    EXPECT_EQ(store.Get(0x04000008), 0);
    EXPECT_EQ(store.GetDefault(0x04000008), 0);
    EXPECT_FALSE(store.SetClamped(0x04000008, 3));
    EXPECT_FALSE(store.ResetToDefault(0x04000008));
    std::int32_t mn = 11;
    std::int32_t mx = 22;
    EXPECT_FALSE(store.GetRange(0x04000008, mn, mx));
    EXPECT_EQ(mn, 11);
    EXPECT_EQ(mx, 22);
    EXPECT_EQ(&GetCurrentPrmRW(), &store);
}

TEST(CPrmRWTest, ClampOrRefuseOutOfRange)
{
    CThreePrmRW s;
    // 200 with mask 14 clamps to 127; 200 with mask 6 and -1 with mask 0 are refused and leave
    // 127.
    EXPECT_TRUE(SetPrmWithFlags(s, kP0, 200, 14));
    EXPECT_EQ(s.Get(kP0), 127);
    EXPECT_FALSE(SetPrmWithFlags(s, kP0, 200, 6));
    EXPECT_FALSE(SetPrmWithFlags(s, kP0, -1, 0));
    EXPECT_EQ(s.Get(kP0), 127);
    // -5000 clamps to parameter 1's lower bound of -100.
    EXPECT_TRUE(SetPrmWithFlags(s, kP1, -5000, kPrmFlagClamp));
    EXPECT_EQ(s.Get(kP1), -100);
    // Only the two accepted writes reach OnChangedFlags, each with the clamped value and the
    // caller's mask.
    ASSERT_EQ(s.changes.size(), 2u);
    EXPECT_EQ(s.changes[0].value, 127);
    EXPECT_EQ(s.changes[0].flags, 14u);
    EXPECT_TRUE(s.checks.empty()); // no flag 1
    EXPECT_FALSE(SetPrmWithFlags(s, 0x30000003, 1, 15));
}

TEST(CPrmRWTest, WritingTheStoredValueChangesNothing)
{
    CThreePrmRW s;
    s.record[0] = 5;
    s.veto = true; // a checker that would refuse is not even asked
    // 5 is already stored, so the write succeeds before any check and the veto is never reached.
    EXPECT_TRUE(SetPrmWithFlags(s, kP0, 5, 15));
    EXPECT_TRUE(s.checks.empty());
    // A value that clamps to something else does reach the checker, which refuses.
    EXPECT_FALSE(SetPrmWithFlags(s, kP0, -7, kPrmFlagsAll));
    EXPECT_EQ(s.Get(kP0), 5);
    s.veto = false;
    s.checks.clear();
    s.changes.clear();
    // With the veto lifted, a same-value write still asks no checker and logs no change.
    EXPECT_TRUE(SetPrmWithFlags(s, kP0, 5, 15));
    EXPECT_TRUE(s.checks.empty());
    EXPECT_TRUE(s.changes.empty());
}

TEST(CPrmRWTest, CheckersAreAskedWithTheClampedValueAndMayVeto)
{
    CThreePrmRW s;
    s.veto = true;
    // The checker sees 127, the clamped form of 300; its refusal leaves the member at 0 and logs
    // no change.
    EXPECT_FALSE(SetPrmWithFlags(s, kP0, 300, 9));
    ASSERT_EQ(s.checks.size(), 1u);
    EXPECT_EQ(s.checks[0].second, 127);
    EXPECT_EQ(s.Get(kP0), 0);
    EXPECT_TRUE(s.changes.empty());
    s.veto = false;
    EXPECT_TRUE(SetPrmWithFlags(s, kP0, 300, 9));
    EXPECT_EQ(s.Get(kP0), 127);
}

TEST(CPrmRWTest, ResetWritesTheDefaultUnclampedAndGetDefaultClamps)
{
    CThreePrmRW s;
    EXPECT_EQ(s.GetDefault(kP1), 100); // 250 clamped into -100..100
    EXPECT_TRUE(ResetPrmWithFlags(s, kP1, 0));
    EXPECT_EQ(s.Get(kP1), 250); // the stored default, as the descriptor has it
    s.changes.clear();
    // 250 is already stored, so a second reset does nothing and logs nothing.
    EXPECT_TRUE(ResetPrmWithFlags(s, kP1, 15));
    EXPECT_TRUE(s.changes.empty());
    s.veto = true;
    // Reset with mask 1 asks the checker, whose veto keeps parameter 0 at 0 instead of its default
    // of 10.
    EXPECT_FALSE(ResetPrmWithFlags(s, kP0, 1));
    EXPECT_EQ(s.Get(kP0), 0);
}

TEST(CPrmRWTest, BaseSlotsClampAndCallOnChanged)
{
    CThreePrmRW s;
    // SetClamped clamps 200 to 127 and calls OnChanged; writing 127 again adds no entry, so one
    // change is logged.
    EXPECT_TRUE(s.SetClamped(kP0, 200));
    EXPECT_EQ(s.Get(kP0), 127);
    EXPECT_TRUE(s.SetClamped(kP0, 127));
    ASSERT_EQ(s.plainChanges.size(), 1u);
    // ResetToDefault writes 10 and logs the second plain change.
    EXPECT_TRUE(s.ResetToDefault(kP0));
    EXPECT_EQ(s.Get(kP0), 10);
    EXPECT_EQ(s.plainChanges.size(), 2u);
    std::int32_t mn = 0;
    std::int32_t mx = 0;
    EXPECT_TRUE(s.GetRange(kP1, mn, mx));
    EXPECT_EQ(mn, -100);
    EXPECT_EQ(mx, 100);
}

TEST(CPrmRWTest, OriginSelectsTheStore)
{
    CThreePrmRW forwarding;
    CThreePrmRW live;
    // Origin -1 selects the forwarding store; 0xF100 and 0 select the live one.
    EXPECT_EQ(&SelectPrmStoreByOrigin(-1, forwarding, live), &forwarding);
    EXPECT_EQ(&SelectPrmStoreByOrigin(0xF100, forwarding, live), &live);
    EXPECT_EQ(&SelectPrmStoreByOrigin(0, forwarding, live), &live);
}

TEST(CPrmRWTest, CurrentStoreFallsBackWhenItGoesAway)
{
    {
        // Destroying s clears it as the current store, so GetCurrentPrmRW falls back to the null
        // store; the last line resets the global for later tests.
        CThreePrmRW s;
        SetCurrentPrmRW(&s);
        EXPECT_EQ(&GetCurrentPrmRW(), &s);
    }
    EXPECT_EQ(&GetCurrentPrmRW(), &GetNullPrmRW());
    SetCurrentPrmRW(nullptr);
}

} // namespace
