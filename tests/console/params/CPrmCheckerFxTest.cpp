/*
 * Tests the effect, GEQ and external-insert checkers. For effects it covers refused types, the
 * shared memory budget, the one-reverb rule, a type change filling in a unit's name and defaults,
 * and mode switches that reset half of a unit. It also covers clamping to a program range, image
 * passes that drop units, folding B-side elements onto the A side, and copying between sides or
 * linked units. For GEQs and inserts it covers GEQ sources, console port helpers, and the taking
 * and freeing of an insert's port. Write goes through the checkers, Put goes past them, and
 * BeforeImage runs a checker's image pass on an incoming copy.
 */
#include "console/params/CPrmCheckerFx.h"

#include "SceneCheckerTestSupport.h"

#include <string>

namespace test {
namespace {

constexpr int kType = 1;

class CPrmCheckerFxTest : public CSceneCheckerFixture {
protected:
    CPrmCheckerFxTest()
    {
        // All four units start with type -1, set past the checkers, so the budget and the reverb
        // rule begin empty.
        for (int u = 0; u < 4; ++u) {
            Put(Fx(u, kType), -1);
        }
    }
    std::string Name(int block, int u)
    {
        std::string s;
        // The name is stored one character per element of parameter 0, twelve in all.
        for (int i = 0; i < 12; ++i) {
            s += static_cast<char>(Get(prm::MakeAddress(block, u, i, 0)));
        }
        return s;
    }
};

TEST_F(CPrmCheckerFxTest, VintageTypesCannotBeSelected)
{
    for (int t : {13, 14, 15}) {
        // Types 13 to 15 are refused through Write, and the unit keeps -1.
        EXPECT_FALSE(Write(Fx(0, kType), t)) << t;
        EXPECT_EQ(Get(Fx(0, kType)), -1);
    }
    EXPECT_TRUE(Write(Fx(0, kType), 16));
}

TEST_F(CPrmCheckerFxTest, MemoryBudget)
{
    ASSERT_TRUE(Write(Fx(0, kType), 1));
    ASSERT_TRUE(Write(Fx(1, kType), 2));
    ASSERT_TRUE(Write(Fx(2, kType), 5));
    // Types 1, 2 and 5 are already placed, so type 10 would bring the total to 104, over the
    // budget of 100; type 6 brings it to exactly 100.
    EXPECT_FALSE(Write(Fx(3, kType), 10)); // 104
    EXPECT_TRUE(Write(Fx(3, kType), 6));   // 100
    // CheckFxMemory judges a candidate type for a unit without writing it.
    EXPECT_TRUE(CheckFxMemory(*cur, 3, 4));
    EXPECT_FALSE(CheckFxMemory(*cur, 3, 10));
}

TEST_F(CPrmCheckerFxTest, OneStereoReverbOnly)
{
    ASSERT_TRUE(Write(Fx(2, kType), 1));
    EXPECT_FALSE(Write(Fx(0, kType), 1));
    EXPECT_FALSE(CheckSingleReverb(*cur, 0, 1));
    // The unit that already holds the reverb passes the check for the same type.
    EXPECT_TRUE(CheckSingleReverb(*cur, 2, 1));
}

TEST_F(CPrmCheckerFxTest, TypeChangePreparesTheUnitAndIsForwardedOnce)
{
    hooks.sent.clear();
    hooks.racks.clear();
    ASSERT_TRUE(Write(Fx(1, kType), 3));
    // The type write fills in the unit's name and the new type's defaults, forwards the type
    // exactly once, and records one rack entry.
    EXPECT_EQ(Name(prm::kBlockFx, 1), "DELAY x2    ");
    EXPECT_EQ(Get(FxAlgo(1, 0)), 200);
    EXPECT_EQ(Get(FxAlgo(1, 9)), 400);
    EXPECT_EQ(Get(FxAlgo(1, 23)), 400000);
    EXPECT_EQ(Get(FxAlgo(1, 25)), 12);
    EXPECT_EQ(SentCount(Fx(1, kType)), 1);
    ASSERT_EQ(hooks.racks.size(), 1u);
    EXPECT_EQ(hooks.racks[0], std::make_pair(66, 1));
    // Another type's defaults apply the next time.
    ASSERT_TRUE(Write(Fx(1, kType), 7));
    EXPECT_EQ(Name(prm::kBlockFx, 1), "St.CHORUS   ");
    EXPECT_EQ(Get(FxAlgo(1, 3)), -30);
}

TEST_F(CPrmCheckerFxTest, MultiTapDelayStartsFromItsDefaults)
{
    ASSERT_TRUE(Write(Fx(2, kType), 5));
    constexpr int kPans[] = {1, 11, 23, 35, 46, 58, 70, 81, 92, 104, 115, 127};
    for (int tap = 0; tap < 12; ++tap) {
        SCOPED_TRACE(tap);
        // Type 5 defaults follow a pattern per tap: times 200 × (tap + 1), levels 100, pans from
        // the table, microsecond times at every second element from 45, and notes of 12.
        EXPECT_EQ(Get(FxAlgo(2, tap)), 200 * (tap + 1));
        EXPECT_EQ(Get(FxAlgo(2, 12 + tap)), 100);
        EXPECT_EQ(Get(FxAlgo(2, 24 + tap)), kPans[tap]);
        EXPECT_EQ(Get(FxAlgo(2, 45 + 2 * tap)), 200000 * (tap + 1));
        EXPECT_EQ(Get(FxAlgo(2, 69 + tap)), 12);
    }
    EXPECT_EQ(Get(FxAlgo(2, 81)), 2400000);
}

TEST_F(CPrmCheckerFxTest, EqModeSwitchOfGeqX1ResetsTheHalfAndAnswersFalse)
{
    ASSERT_TRUE(Write(Fx(0, kType), 12));
    Put(FxAlgo(0, 2), 100);
    Put(FxAlgo(0, 58), 100);
    // Switching the EQ mode stores the new value and resets that half's bands, but the write still
    // answers false.
    EXPECT_FALSE(Write(FxAlgo(0, 0), 1));
    EXPECT_EQ(Get(FxAlgo(0, 0)), 1);
    EXPECT_EQ(Get(FxAlgo(0, 2)), 1);    // PEQ band 1 switch
    EXPECT_EQ(Get(FxAlgo(0, 5)), 50);   // band 1 frequency
    EXPECT_EQ(Get(FxAlgo(0, 58)), 100); // the other half untouched
    // Element 56 does the same for the other half, resetting element 58.
    EXPECT_FALSE(Write(FxAlgo(0, 56), 1));
    EXPECT_EQ(Get(FxAlgo(0, 58)), 1);
}

TEST_F(CPrmCheckerFxTest, KV88ReverbTimeStaysInTheProgramRange)
{
    Put(Fx(0, kType), 14);
    Put(FxAlgo(0, 5), 0); // program 0: 9 to 13
    // Program 0 limits element 3 to 9 to 13, so 100 is clamped to 13 and the write answers false.
    EXPECT_FALSE(Write(FxAlgo(0, 3), 100));
    EXPECT_EQ(Get(FxAlgo(0, 3)), 13);
    Put(FxAlgo(0, 5), 3);
    Put(FxAlgo(0, 3), 100);
    // Changing the program re-clamps the stored 100 to the new maximum of 18, and this write
    // answers true.
    EXPECT_TRUE(Write(FxAlgo(0, 5), 1)); // program 1: 9 to 18
    EXPECT_EQ(Get(FxAlgo(0, 3)), 18);
}

TEST_F(CPrmCheckerFxTest, ImageLosesSecondReverbAndOverBudgetTypes)
{
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    const prm::MixSceneSpan view(copy.data(), prm::kMixSceneSize);
    CSceneRW incoming(view, nullptr);
    for (auto [u, t] : {std::pair{0, 13}, {1, 1}, {2, 14}, {3, 1}}) {
        ASSERT_TRUE(SetPrmWithFlags(incoming, Fx(u, kType), t, 8));
    }
    CPrmCheckerFxAlgo checker(*cur);
    (void)checker.BeforeImage(view);
    EXPECT_EQ(incoming.Get(Fx(3, kType)), -1); // second reverb
    EXPECT_EQ(incoming.Get(Fx(1, kType)), 1);
    // 52 + 44 + 52 = 148: the highest unit over the budget goes.
    EXPECT_EQ(incoming.Get(Fx(2, kType)), -1);
    EXPECT_EQ(incoming.Get(Fx(0, kType)), 13);
}

TEST_F(CPrmCheckerFxTest, FoldToTheASide)
{
    struct SCase {
        int group;
        int n;
        int type;
        int folded;
    };
    // Each case maps a B-side element to its A-side one by type: for type 0, 45 goes to 3 and 89
    // to 85, while 41 stays. Group 5 passes through unchanged.
    const SCase cases[] = {{2, 45, 0, 3},  {2, 89, 0, 85}, {2, 41, 0, 41},    {2, 10, 3, 1},
                           {2, 23, 3, 19}, {2, 60, 11, 9}, {2, 107, 11, 103}, {2, 20, 15, 4},
                           {2, 15, 17, 5}, {2, 7, 10, 2},  {2, 4, 10, 4},     {2, 12, 10, 12},
                           {2, 5, 1, 5},   {4, 1, 3, 0},   {4, 0, 3, 0},      {5, 1, 3, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FoldFxAddressToA(2, c.group, c.n, c.type), prm::MakeAddress(prm::kBlockFx, 2, c.folded, c.group));
    }
}

TEST_F(CPrmCheckerFxTest, AbLinkOffStartsTheBSideFromTheASide)
{
    ASSERT_TRUE(Write(Fx(0, kType), 3));
    Put(FxAlgo(0, 1), 77);
    Put(Fx(0, 4, 0), 1);
    Put(Fx(0, 3), 1);
    // With the AB link on, switching it off copies the A side into the B side: element 1 into
    // element 10, and element 0 of Fx(0, 4) into element 1.
    ASSERT_TRUE(Write(Fx(0, 3), 0));
    EXPECT_EQ(Get(FxAlgo(0, 10)), 77);
    EXPECT_EQ(Get(Fx(0, 4, 1)), 1);
}

TEST_F(CPrmCheckerFxTest, LinkedGeqX1PairsMirror)
{
    ASSERT_TRUE(Write(Fx(0, kType), 12));
    ASSERT_TRUE(Write(Fx(1, kType), 12));
    Put(FxAlgo(0, 10), 55);
    // Turning on the pair link on unit 0 also sets it on unit 1 and copies unit 0's values across.
    // After that, writes to either unit mirror to the other.
    ASSERT_TRUE(Write(Fx(0, 8), 1));
    EXPECT_EQ(Get(Fx(1, 8)), 1);
    EXPECT_EQ(Get(FxAlgo(1, 10)), 55);
    ASSERT_TRUE(Write(FxAlgo(1, 11), -20));
    EXPECT_EQ(Get(FxAlgo(0, 11)), -20);
    ASSERT_TRUE(Write(Fx(0, 4, 1), 1));
    EXPECT_EQ(Get(Fx(1, 4, 1)), 1);
    // Another type breaks the pair link.
    ASSERT_TRUE(Write(Fx(1, kType), 7));
    EXPECT_EQ(Get(Fx(0, 8)), 0);
}

TEST_F(CPrmCheckerFxTest, GeqTypeChangeAndPairLink)
{
    ASSERT_TRUE(Write(Geq(2, kType), 0));
    EXPECT_EQ(Name(prm::kBlockGeq, 2), "GEQ V1      ");
    ASSERT_TRUE(Write(Geq(3, kType), 0));
    ASSERT_TRUE(Write(Geq(2, 2, 5), 40));
    // The GEQ pair link mirrors band values in both directions, as it does for effect units.
    ASSERT_TRUE(Write(Geq(2, 8), 1));
    EXPECT_EQ(Get(Geq(3, 2, 5)), 40);
    EXPECT_EQ(Get(Geq(3, 8)), 1);
    ASSERT_TRUE(Write(Geq(3, 2, 7), -30));
    EXPECT_EQ(Get(Geq(2, 2, 7)), -30);
}

TEST_F(CPrmCheckerFxTest, GeqSourceFeedsOneUnit)
{
    Put(Geq(0, 5), 7);
    // A source can feed only one GEQ: giving unit 2 the source that unit 0 held sets unit 0's to
    // -1.
    EXPECT_TRUE(Write(Geq(2, 5), 7));
    EXPECT_EQ(Get(Geq(0, 5)), -1);
    EXPECT_EQ(Get(Geq(2, 5)), 7);
    // In an image the lowest-numbered unit keeps a shared source.
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    const prm::MixSceneSpan view(copy.data(), prm::kMixSceneSize);
    CSceneRW incoming(view, nullptr);
    ASSERT_TRUE(SetPrmWithFlags(incoming, Geq(1, 5), 7, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, Geq(3, 5), 7, 8));
    // In the image pass, unit 1 keeps the shared source and the higher units lose it.
    CPrmCheckerGeqSel checker(*cur);
    (void)checker.BeforeImage(view);
    EXPECT_EQ(incoming.Get(Geq(1, 5)), 7);
    EXPECT_EQ(incoming.Get(Geq(2, 5)), -1);
    EXPECT_EQ(incoming.Get(Geq(3, 5)), -1);
}

TEST_F(CPrmCheckerFxTest, ConsolePortsByModel)
{
    EXPECT_EQ(CConsoleModel::Code(), 2);
    EXPECT_EQ(ExtInsConsolePortIndex(0), 84);
    EXPECT_TRUE(IsConsoleInSource(87));
    EXPECT_FALSE(IsConsoleInSource(83));
    EXPECT_FALSE(IsConsoleOutIndex(88));
    // The helpers follow the model word, so setting it to 0 moves the console out indices.
    CConsoleModel::Word() = 0x0000;
    EXPECT_EQ(ConsoleOutPatchIndex(3), 83);
    EXPECT_TRUE(IsConsoleOutIndex(80));
}

TEST_F(CPrmCheckerFxTest, EnablingAnInsertTakesItsPort)
{
    const int p = ExtInsConsolePortIndex(1);
    Put(prm::MakeAddress(prm::kBlockInPatch, 4, 0, 0), p);
    Put(prm::MakeAddress(prm::kBlockInPatch, 9, 0, 0), p);
    Put(prm::MakeAddress(prm::kBlockInPatch, 10, 0, 0), 3);
    // Enabling insert 1 sets every input patch on its port to -1, leaves other patches alone,
    // routes the insert's parameters 0 and 1 to the port, and sets the port's output patch to -1.
    ASSERT_TRUE(Write(prm::MakeAddress(prm::kBlockExtIns, 1, 0, 2), 1));
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockInPatch, 4, 0, 0)), -1);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockInPatch, 9, 0, 0)), -1);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockInPatch, 10, 0, 0)), 3);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 1, 0, 0)), p);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 1, 0, 1)), p);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockOutPatch, p, 0, 0)), -1);
}

TEST_F(CPrmCheckerFxTest, PatchingTheConsoleInReleasesTheInsert)
{
    const int p = ExtInsConsolePortIndex(2);
    ASSERT_TRUE(Write(prm::MakeAddress(prm::kBlockExtIns, 2, 0, 2), 1));
    // -1 to CONSOLE OUT 2 does not release it.
    EXPECT_TRUE(Write(prm::MakeAddress(prm::kBlockOutPatch, p, 0, 0), -1));
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 2, 0, 2)), 1);
    EXPECT_TRUE(Write(prm::MakeAddress(prm::kBlockInPatch, 6, 0, 0), p));
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 2, 0, 2)), 0);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 2, 0, 0)), -1);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 2, 0, 1)), -1);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockInPatch, 6, 0, 0)), p);
}

} // namespace
} // namespace test

namespace test {
namespace {

using CPrmCheckerExtInsPortTest = CSceneCheckerFixture;

TEST_F(CPrmCheckerExtInsPortTest, PortSettingsFollowTheInsertByPortType)
{
    const int p = ExtInsConsolePortIndex(0);
    const auto port = [p](int param) { return prm::MakeAddress(prm::kBlockInPort, p, 0, param); };
    Put(port(0), 1);
    ASSERT_EQ(Get(port(0)), 1);
    // Enabling the insert sets the port's parameter 2 to 1 and its parameter 1 to 6; disabling
    // sets both back to 0 and the insert's parameter 0 to -1.
    ASSERT_TRUE(Write(prm::MakeAddress(prm::kBlockExtIns, 0, 0, 2), 1));
    EXPECT_EQ(Get(port(2)), 1);
    EXPECT_EQ(Get(port(1)), 6);
    ASSERT_TRUE(Write(prm::MakeAddress(prm::kBlockExtIns, 0, 0, 2), 0));
    EXPECT_EQ(Get(port(2)), 0);
    EXPECT_EQ(Get(port(1)), 0);
    EXPECT_EQ(Get(prm::MakeAddress(prm::kBlockExtIns, 0, 0, 0)), -1);
}

TEST_F(CPrmCheckerExtInsPortTest, ImageWithAnEnabledInsertFreesItsPort)
{
    const int p = ExtInsConsolePortIndex(3);
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    const prm::MixSceneSpan view(copy.data(), prm::kMixSceneSize);
    CSceneRW incoming(view, nullptr);
    ASSERT_TRUE(SetPrmWithFlags(incoming, prm::MakeAddress(prm::kBlockExtIns, 3, 0, 2), 1, 8));
    ASSERT_TRUE(SetPrmWithFlags(incoming, prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0), p, 8));
    CPrmCheckerExtInsAsgn checker(*cur);
    (void)checker.BeforeImage(view);
    EXPECT_EQ(incoming.Get(prm::MakeAddress(prm::kBlockInPatch, 0, 0, 0)), -1);
    EXPECT_EQ(incoming.Get(prm::MakeAddress(prm::kBlockExtIns, 3, 0, 0)), p);
    EXPECT_EQ(incoming.Get(prm::MakeAddress(prm::kBlockOutPatch, p, 0, 0)), -1);
}

} // namespace
} // namespace test
