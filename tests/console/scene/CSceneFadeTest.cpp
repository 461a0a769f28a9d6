/*
 * Tests the scene fade: the manager builds one controller per fadable element on the fx service.
 * PrepareFade sees the recalled scene before it loads, and StartPrepared moves each faded element
 * from its present value to the recalled one in scale positions every 100 ms. The fixture builds
 * default images, a live scene store and a scale offset by 1000. Recall repeats a load's order of
 * prepare, load and start, and the hmi service drives the watcher that sends written values.
 */
#include "console/scene/CSceneFade.h"

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Positions 0 to 1023 a thousand below as levels, so a fade that forgot a
// conversion shows.
class COffsetScale : public CSceneFadeLevelScale {
public:
    std::int32_t ValueToPosition(std::int32_t value) const override { return value + 1000; }
    std::int32_t PositionToValue(std::int32_t position) const override { return position - 1000; }
};

constexpr prm::Address kCh1Level = prm::MakeAddress(prm::kBlockCh, 0, 0, 8);
constexpr prm::Address kCh1Pan = prm::MakeAddress(prm::kBlockCh, 0, 0, 9);

class SceneFadeTest : public ::testing::Test, public test::CPrmModelFixture {
protected:
    SceneFadeTest()
    {
        (void)prm::SetMixImageDefaults(image.data(), kPrmModeDefault);
        (void)prm::ApplySysRecordMode(sys.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        sysStore = std::make_unique<CPrmSysPrmRW>(sys.data(), sys2.data());
        live = std::make_unique<CCurSceneRW>(Image(), extras.data());
        manager.Build(*live, fx, hmi, &scale);
        // The recalled scene starts as a copy of the default image; tests then change single
        // elements in it.
        recalled.assign(image.begin(), image.end());
    }
    // Stops every fade before the services and stores it uses are destroyed.
    ~SceneFadeTest() override { manager.PostStopAll(); }

    void SetLive(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(*live, a, v, kPrmFlagClamp)); }
    void SetRecalled(prm::Address a, std::int32_t v)
    {
        CSceneRW store(prm::MixSceneSpan(recalled.data(), prm::kMixSceneSize), nullptr);
        ASSERT_TRUE(SetPrmWithFlags(store, a, v, kPrmFlagClamp));
    }
    std::int32_t Recalled(prm::Address a)
    {
        CSceneRW store(prm::MixSceneSpan(recalled.data(), prm::kMixSceneSize), nullptr);
        return store.Get(a);
    }
    // A recall as the scene data's load does it offline.
    bool Recall(int scene, const SSceneInfo& info)
    {
        // Prepared before the load, since a faded element is expected to load at its present value
        // and move from there; the answer decides whether the fade starts.
        const bool fades = manager.PrepareFade(scene, prm::MixSceneSpan(recalled.data(), prm::kMixSceneSize), info);
        live->LoadImage(prm::MixSceneSpan(recalled.data(), prm::kMixSceneSize));
        if (fades) {
            manager.StartPrepared();
        }
        return fades;
    }
    // One fade unit is one 100 ms step: FadeInfo(10) fades in 10 steps.
    static SSceneInfo FadeInfo(std::uint16_t units)
    {
        SSceneInfo info;
        info.bytes[0] = SSceneInfo::kFlagFade;
        info.SetFadeTime(units);
        return info;
    }
    // The live value after every 100 ms for n steps.
    std::vector<std::int32_t> Steps(prm::Address a, int n)
    {
        std::vector<std::int32_t> values;
        for (int i = 0; i < n; ++i) {
            // Ten ticks of 10 ms make one 100 ms step.
            for (int t = 0; t < 10; ++t) {
                fx.TickAll();
            }
            values.push_back(live->Get(a));
        }
        return values;
    }

    std::array<std::uint8_t, 264> sys{};
    std::array<std::uint8_t, 114> sys2{};
    std::unique_ptr<CPrmSysPrmRW> sysStore;
    std::unique_ptr<CCurSceneRW> live;
    CMixFxPeriodicalService fx;
    CMixFxPeriodicalService hmi;
    COffsetScale scale;
    CSceneFadeManager manager;
    std::vector<std::uint8_t> recalled;
};

TEST_F(SceneFadeTest, TheManagerHoldsOneControllerPerFadedElement)
{
    // 105 controllers run from the first channel's level to a DCA element, and each is a listener
    // on fx.
    EXPECT_EQ(manager.Count(), 105);
    EXPECT_EQ(manager.At(0).GetAddress(), kCh1Level);
    EXPECT_EQ(manager.At(104).GetAddress(), prm::MakeAddress(prm::kBlockDca, 3, 0, 5));
    EXPECT_EQ(fx.GetListeners().Count(), 105);
}

TEST_F(SceneFadeTest, ALevelFadesInPositionsAndReachesItsTargetAtTheLastStep)
{
    SetLive(kCh1Level, -800); // position 200
    SetRecalled(kCh1Level, 0); // position 1000
    ASSERT_TRUE(Recall(3, FadeInfo(10)));
    EXPECT_EQ(live->Get(kCh1Level), -800); // loaded where it was
    // -800 is position 200 and 0 is position 1000, so each step adds 80 positions: 280 gives -720,
    // and the tenth step lands on 0 exactly.
    EXPECT_EQ(Steps(kCh1Level, 10),
              (std::vector<std::int32_t>{-720, -640, -560, -480, -400, -320, -240, -160, -80, 0}));
    EXPECT_FALSE(manager.IsAnyRunning());
}

TEST_F(SceneFadeTest, TheWatcherSendsTheWrittenValuesEvery200ms)
{
    SetLive(kCh1Level, -800);
    SetRecalled(kCh1Level, 0);
    ASSERT_TRUE(Recall(3, FadeInfo(10)));
    hooks.sent.clear();
    (void)Steps(kCh1Level, 1);
    // Twenty hmi ticks are 200 ms; the watcher sends the first step's -720, then nothing while no
    // fade step writes.
    for (int t = 0; t < 20; ++t) {
        hmi.TickAll();
    }
    ASSERT_FALSE(hooks.sent.empty());
    EXPECT_EQ(hooks.sent.back(), (std::pair<prm::Address, std::int32_t>{kCh1Level, -720}));
    hooks.sent.clear();
    for (int t = 0; t < 20; ++t) {
        hmi.TickAll();
    }
    EXPECT_TRUE(hooks.sent.empty()); // nothing new written
}

TEST_F(SceneFadeTest, RecallingTheSameSceneAgainStopsItsFadeAndLoadsAtOnce)
{
    SetLive(kCh1Level, -800);
    SetRecalled(kCh1Level, 0);
    ASSERT_TRUE(Recall(3, FadeInfo(10)));
    (void)Steps(kCh1Level, 2);
    ASSERT_TRUE(manager.IsAnyRunning());
    // Recalling the fading scene again stops the fade and loads its stored value at once.
    SetRecalled(kCh1Level, 0); // the scene as stored
    (void)Recall(3, FadeInfo(10));
    EXPECT_EQ(live->Get(kCh1Level), 0);
    EXPECT_FALSE(manager.IsAnyRunning());

    // Another scene restarts from the present value.
    SetLive(kCh1Level, -800);
    recalled.assign(image.begin(), image.end());
    SetRecalled(kCh1Level, -400);
    ASSERT_TRUE(Recall(4, FadeInfo(4)));
    // From position 200 to 600 in four steps of 100 positions.
    EXPECT_EQ(Steps(kCh1Level, 4), (std::vector<std::int32_t>{-700, -600, -500, -400}));
}

TEST_F(SceneFadeTest, NoFadeTimeOrNoFadeFlagLoadsAtOnceAndStopsRunningFades)
{
    SetLive(kCh1Level, -800);
    SetRecalled(kCh1Level, 0);
    // A fade time of 0 still answers true but loads at once; a scene without the fade flag answers
    // false, stops the running fade and loads.
    EXPECT_TRUE(Recall(3, FadeInfo(0)));
    EXPECT_EQ(live->Get(kCh1Level), 0);
    EXPECT_FALSE(manager.IsAnyRunning());

    SetLive(kCh1Level, -800);
    ASSERT_TRUE(Recall(5, FadeInfo(10)));
    (void)Steps(kCh1Level, 1);
    SetRecalled(kCh1Level, 0);
    SSceneInfo plain;
    EXPECT_FALSE(Recall(6, plain));
    EXPECT_FALSE(manager.IsAnyRunning());
    EXPECT_EQ(live->Get(kCh1Level), 0);
}

TEST_F(SceneFadeTest, APanFadesOnlyWithThePanFadeFlag)
{
    SetLive(kCh1Pan, 24);
    SetRecalled(kCh1Pan, 64);
    ASSERT_TRUE(Recall(1, FadeInfo(4)));
    // Without the pan-fade flag a pan loads at once; with it, 24 moves to 64 in four steps of 10.
    EXPECT_EQ(live->Get(kCh1Pan), 64); // not faded: loaded at once
    SetLive(kCh1Pan, 24);
    SSceneInfo info = FadeInfo(4);
    info.bytes[0] |= SSceneInfo::kFlagPanFade;
    ASSERT_TRUE(Recall(2, info));
    EXPECT_EQ(live->Get(kCh1Pan), 24);
    EXPECT_EQ(Steps(kCh1Pan, 4), (std::vector<std::int32_t>{34, 44, 54, 64}));
}

TEST_F(SceneFadeTest, AChannelKeptByItsGlobalSwitchDoesNotFade)
{
    // With this global switch at 1, no fade starts for the channel.
    ASSERT_TRUE(sysStore->SetClamped(SysPrmAddress(0x0B, 0, 0), 1));
    SetLive(kCh1Level, -800);
    SetRecalled(kCh1Level, 0);
    (void)Recall(3, FadeInfo(10));
    EXPECT_FALSE(manager.IsAnyRunning());
}

TEST_F(SceneFadeTest, TheLongestFadeComputesEveryStepWithoutOverflow)
{
    // 65,535 x 100 ms over the whole position range: elapsed x range passes 2^31.
    EXPECT_EQ(scene::FadeValue(0, 1023, 6553400, 6553500), 1022);
    // The target is reached only when elapsed equals the total: 1023 × 6553400 / 6553500 is
    // 1022.98, which gives 1022, and from the other end it gives 1.
    EXPECT_EQ(scene::FadeValue(1023, 0, 6553400, 6553500), 1);
    EXPECT_EQ(scene::FadeValue(0, 1023, 3276750, 6553500), 511);
    // FadeValue is constexpr: 200 + 800 × 100 / 1000 = 280.
    static_assert(scene::FadeValue(200, 1000, 100, 1000) == 280);
    SetLive(kCh1Level, -1000);
    SetRecalled(kCh1Level, 23);
    ASSERT_TRUE(Recall(7, FadeInfo(65535)));
    std::int32_t last = live->Get(kCh1Level);
    for (int i = 0; i < 65535 && manager.IsAnyRunning(); i += 1) {
        for (int t = 0; t < 10; ++t) {
            fx.TickAll();
        }
        const std::int32_t now = live->Get(kCh1Level);
        // The longest fade must rise step by step and end on the target 23.
        ASSERT_GE(now, last);
        last = now;
    }
    EXPECT_EQ(live->Get(kCh1Level), 23);
}

TEST_F(SceneFadeTest, AStoreDuringAFadeMarksTheSceneModified)
{
    SetLive(kCh1Level, -800);
    SetRecalled(kCh1Level, 0);
    ASSERT_TRUE(Recall(3, FadeInfo(10)));
    hooks.modified.clear();
    // MarkModifiedIfRunning reports once while a fade runs and nothing once all are stopped.
    manager.MarkModifiedIfRunning();
    EXPECT_EQ(hooks.modified.size(), 1u);
    manager.PostStopAll();
    hooks.modified.clear();
    manager.MarkModifiedIfRunning();
    EXPECT_TRUE(hooks.modified.empty());
}

} // namespace
