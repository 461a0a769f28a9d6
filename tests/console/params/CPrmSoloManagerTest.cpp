/*
 * Tests the solo manager owned by a live scene store, using CSceneCheckerFixture's Write, Put and
 * Get helpers, its address helpers and a fake online state in g_state. Many solo writes return
 * false although the value lands, because the manager made the write itself. Monitor(kLayer) holds
 * a layer code that the manager keeps in step with the active solos: 3 after channel solos, 1
 * after AUX or main solos, 2 after a DCA solo, 5 during a key-in solo and 0 with none.
 * GetSoloRemembered holds the solos kept or suspended for each layer, which later clears or
 * unsolos restore.
 */
#include "console/params/CPrmSoloManager.h"

#include "console/params/CPrmCheckerSolo.h"
#include "SceneCheckerTestSupport.h"

namespace test {
namespace {

// Parameter numbers for the address helpers: 7 is a strip's solo, 3 of Monitor the layer code and
// 4 of Monitor the exclusive switch.
constexpr int kSolo = 7;
constexpr int kLayer = 3;
constexpr int kExclusive = 4;

// Online state returned by the fake query; the fixture resets it to 0 before each test, and the
// offline tests rely on that.
int g_state = 0;
int FakeOnlineState() { return g_state; }

class CPrmSoloManagerTest : public CSceneCheckerFixture {
protected:
    CPrmSoloManagerTest()
    {
        g_state = 0;
        SetOnlineStateQuery(FakeOnlineState);
    }
    // Solo manager of the fixture's live store; the first test shows it is present there.
    CPrmSoloManager& Solo() { return *cur->GetSoloManager(); }
};

TEST_F(CPrmSoloManagerTest, LiveStoresOwnAManagerPlainStoresNone)
{
    EXPECT_NE(cur->GetSoloManager(), nullptr);
    CSceneRW plain(MixSpan(), Extras());
    EXPECT_EQ(plain.GetSoloManager(), nullptr);
    // Without a manager solo writes pass as they are.
    EXPECT_TRUE(SetPrmWithFlags(plain, Ch(3, kSolo), 1, 15));
}

TEST_F(CPrmSoloManagerTest, NonExclusiveKeepsBothExclusiveReplaces)
{
    // No key-in solo at the start: Monitor(9) reads -1.
    ASSERT_EQ(Get(Monitor(9)), -1);
    EXPECT_FALSE(Write(Ch(3, kSolo), 1)); // the manager wrote it
    EXPECT_FALSE(Write(Ch(7, kSolo), 1));
    EXPECT_EQ(Get(Ch(3, kSolo)), 1);
    EXPECT_EQ(Get(Ch(7, kSolo)), 1);
    // Two channel solos coexist and set code 3.
    EXPECT_EQ(Get(Monitor(kLayer)), 3);

    Put(Ch(7, kSolo), 0);
    // With exclusive on, soloing channel 7 clears channel 3's solo.
    Put(Monitor(kExclusive), 1);
    EXPECT_FALSE(Write(Ch(7, kSolo), 1));
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Ch(7, kSolo)), 1);
}

TEST_F(CPrmSoloManagerTest, LowerLayerClearsTheChannelLayerForGood)
{
    (void)Write(Ch(3, kSolo), 1);
    (void)Write(Ch(7, kSolo), 1);
    // The AUX solo clears both channel solos, sets code 1 and remembers no channel solo, so
    // nothing can come back later.
    EXPECT_FALSE(Write(Aux(1, kSolo), 1));
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Ch(7, kSolo)), 0);
    EXPECT_EQ(Get(Aux(1, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 1);
    EXPECT_TRUE(GetSoloRemembered().ch.IsNoneSet());
    // Emptying the output layer brings nothing back.
    (void)Write(Aux(1, kSolo), 0);
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Monitor(kLayer)), 0);
}

TEST_F(CPrmSoloManagerTest, HigherLayerSuspendsAndRestores)
{
    (void)Write(Aux(1, kSolo), 1);
    (void)Write(Ch(3, kSolo), 1);
    // The later channel solo suspends AUX 1, remembers it as aux bit 1 and sets code 3; unsoloing
    // the channel brings AUX 1 back with code 1.
    EXPECT_EQ(Get(Aux(1, kSolo)), 0);
    EXPECT_TRUE(GetSoloRemembered().aux.Test(1));
    EXPECT_EQ(Get(Monitor(kLayer)), 3);
    (void)Write(Ch(3, kSolo), 0);
    EXPECT_EQ(Get(Aux(1, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 1);
}

TEST_F(CPrmSoloManagerTest, KeyInSoloSuspendsAndComesBackOnItsChannel)
{
    (void)Write(Ch(3, kSolo), 1);
    // A key-in solo on channel 5 suspends channel 3's solo and sets code 5.
    EXPECT_FALSE(Write(Monitor(9), 5));
    EXPECT_EQ(Get(Monitor(9)), 5);
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Monitor(kLayer)), 5);
    // Selecting the key-in layer again keeps the key-in solo on its channel.
    EXPECT_TRUE(Write(Monitor(kLayer), 4));
    EXPECT_EQ(Get(Monitor(9)), 5);
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    // Ending the key-in solo restores the next layer with remembered solos.
    EXPECT_FALSE(Write(Monitor(9), -1));
    EXPECT_EQ(Get(Monitor(9)), -1);
    EXPECT_EQ(Get(Ch(3, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 3);
}

TEST_F(CPrmSoloManagerTest, LayerCodeZeroClearsTheActiveLayerOnly)
{
    (void)Write(Aux(1, kSolo), 1);
    (void)Write(Ch(3, kSolo), 1); // AUX 1 suspended and remembered
    // Code 0 clears only the active channel layer; remembered AUX 1 survives, but unlike
    // ClearCurrentLayer offline nothing is restored and the code stays 0.
    EXPECT_TRUE(Write(Monitor(kLayer), 0));
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_TRUE(GetSoloRemembered().ch.IsNoneSet());
    EXPECT_TRUE(GetSoloRemembered().aux.Test(1));
    EXPECT_EQ(Get(Monitor(kLayer)), 0);
}

TEST_F(CPrmSoloManagerTest, LinkedAuxPairSolosOnItsEvenBus)
{
    // With AUX 4 linked, a solo written to AUX 5 is set and remembered on the even bus 4 only.
    Put(Aux(4, 3), 1);
    (void)Write(Aux(5, kSolo), 1);
    EXPECT_TRUE(GetSoloRemembered().aux.Test(4));
    EXPECT_FALSE(GetSoloRemembered().aux.Test(5));
    EXPECT_EQ(Get(Aux(4, kSolo)), 1);
}

TEST_F(CPrmSoloManagerTest, LinkedChannelPairReadsThePartnersSolo)
{
    // The link of a pair is held on its even channel only.
    Put(Ch(4, 3), 1);
    (void)Write(Ch(5, kSolo), 1);
    // The write to odd channel 5 lands on channel 4, sets code 3 and activates the channel layer.
    EXPECT_EQ(Get(Ch(4, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 3);
    EXPECT_TRUE(Solo().IsLayerActive(CPrmSoloManager::kLayerCh));
    // The odd channel's own solo stays 0, so the pair is switched off on its even side.
    EXPECT_EQ(Get(Ch(5, kSolo)), 0);
    (void)Write(Ch(4, kSolo), 0);
    EXPECT_EQ(Get(Ch(4, kSolo)), 0);
    EXPECT_EQ(Get(Monitor(kLayer)), 0);
}

TEST_F(CPrmSoloManagerTest, DcaSoloSolosItsMembers)
{
    // Seeds DCA 0 with the two entries that, as the checks show, make channel 2 and AUX 1 its
    // members; soloing the DCA then solos both and sets code 2.
    Put(Dca(0, 6, 2), 1);
    Put(Dca(0, 8, 1), 1);
    EXPECT_FALSE(Write(Dca(0, 4), 1));
    EXPECT_EQ(Get(Dca(0, 4)), 1);
    EXPECT_EQ(Get(Ch(2, kSolo)), 1);
    EXPECT_EQ(Get(Aux(1, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 2);
    (void)Write(Dca(0, 4), 0);
    // Unsoloing the DCA unsolos its members again.
    EXPECT_EQ(Get(Ch(2, kSolo)), 0);
    EXPECT_EQ(Get(Aux(1, kSolo)), 0);
}

TEST_F(CPrmSoloManagerTest, MainSoloCarriesToMainCWhileItFollows)
{
    // With MainC(97) seeded to 1, soloing main 0 also solos MAIN C and sets code 1.
    Put(MainC(97), 1);
    (void)Write(Main(0, kSolo), 1);
    EXPECT_EQ(Get(Main(0, kSolo)), 1);
    EXPECT_EQ(Get(MainC(kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 1);
}

TEST_F(CPrmSoloManagerTest, OnlineWritesPassAndClearOnlyClearsTheActiveLayer)
{
    (void)Write(Aux(1, kSolo), 1);
    (void)Write(Ch(3, kSolo), 1);
    // Online, the write passes (returns true) and is sent once; the clear then zeroes channels 3
    // and 8 but restores nothing.
    g_state = kOnlineStateOnline;
    hooks.sent.clear();
    EXPECT_TRUE(Write(Ch(8, kSolo), 1));
    EXPECT_EQ(SentCount(Ch(8, kSolo)), 1);
    Solo().ClearCurrentLayer();
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Ch(8, kSolo)), 0);
    EXPECT_EQ(Get(Aux(1, kSolo)), 0); // nothing restored while online
    // An unchanged solo is sent to the console again.
    hooks.sent.clear();
    // A second clear sends the already-zero channel 3 solo again.
    Solo().ClearCurrentLayer();
    EXPECT_EQ(SentCount(Ch(3, kSolo)), 1);
}

TEST_F(CPrmSoloManagerTest, OfflineClearRestoresTheNextLayer)
{
    (void)Write(Aux(1, kSolo), 1);
    (void)Write(Ch(3, kSolo), 1);
    // Offline, the same clear restores the remembered AUX 1 and sets code 1.
    Solo().ClearCurrentLayer();
    EXPECT_EQ(Get(Ch(3, kSolo)), 0);
    EXPECT_EQ(Get(Aux(1, kSolo)), 1);
    EXPECT_EQ(Get(Monitor(kLayer)), 1);
}

TEST_F(CPrmSoloManagerTest, ImageRefreshRebuildsDcaSetsAndTheCode)
{
    // An incoming image with DCA 2 soloed, written through a temporary store that ends before the
    // load; loading it rebuilds the remembered DCA set and sets code 2.
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    {
        CSceneRW incoming(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize), nullptr);
        ASSERT_TRUE(SetPrmWithFlags(incoming, Dca(2, 4), 1, 8));
    }
    cur->LoadImage(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    EXPECT_TRUE(GetSoloRemembered().dca.Test(2));
    EXPECT_EQ(Get(Monitor(kLayer)), 2);
}

TEST_F(CPrmSoloManagerTest, ImageLosesMainCSoloWithoutTheLcrSystem)
{
    // With system parameter 73 at 0, BeforeImage zeroes the MAIN C solo in the incoming image;
    // with it at 1 the solo is kept.
    PutSys(73, 0);
    std::vector<std::uint8_t> copy(Mix(), Mix() + prm::kMixSceneSize);
    CSceneRW incoming(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize), nullptr);
    ASSERT_TRUE(SetPrmWithFlags(incoming, MainC(kSolo), 1, 8));
    CPrmCheckerSolo checker(*cur);
    (void)checker.BeforeImage(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    EXPECT_EQ(incoming.Get(MainC(kSolo)), 0);
    PutSys(73, 1);
    ASSERT_TRUE(SetPrmWithFlags(incoming, MainC(kSolo), 1, 8));
    (void)checker.BeforeImage(prm::MixSceneSpan(copy.data(), prm::kMixSceneSize));
    EXPECT_EQ(incoming.Get(MainC(kSolo)), 1);
}

TEST(CPrmSoloLayerCodeTest, LayersOfCodes)
{
    // Each pair is a code and the layer LayerOfCode gives it: 4 and 5 map to 0, 3 to 1, 2 to 2, 1
    // to 3, and 0, 6 and -1 all to 4.
    const int cases[][2] = {{4, 0}, {5, 0}, {3, 1}, {2, 2}, {1, 3}, {0, 4}, {6, 4}, {-1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(CPrmSoloManager::LayerOfCode(c[0]), c[1]);
    }
}

} // namespace
} // namespace test
