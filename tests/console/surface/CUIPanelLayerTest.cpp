/*
 * Exercises the panel layer against a recording strip panel. It checks which channels each layer
 * puts on strips 0-15 and on the master strip 16, and how fader moves write parameters while
 * parameter changes move the faders back. It also covers what the SEL, SOLO and MUTE keys do, and
 * how SEL overrides and assigners take the SEL keys and give them back. The fixture installs the
 * panel and starts the selected channel and the aux before the layer that uses them. It then makes
 * the panel handlers current and ticks the service so that layer 0 is in place. Many panel updates
 * wait for service ticks, so the tests tick before they check.
 */
#include "console/surface/CUIPanelLayer.h"

#include "console/surface/CUIManager.h"
#include "console/surface/CUISelectedAux.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A panel that records fader positions and lamps.
class CRecStripPanel : public test::CRecLedPanel {
public:
    void SetPanelFaderPane(int strip, int position) override { faders.emplace_back(strip, position); }
    void SetPanelSelLamp(int strip, int state) override { sel[strip] = state; }
    void SetPanelSoloLamp(int strip, int state) override { solo[strip] = state; }
    void SetPanelMuteLamp(int strip, int state) override { mute[strip] = state; }
    void SetPanelStripFrameKind(int kind) override { frameKinds.push_back(kind); }
    std::vector<std::pair<int, int>> faders;
    std::map<int, int> sel, solo, mute;
    std::vector<int> frameKinds;
};

// Builds the address of a channel parameter, passing block, index, sub and param to MakeAddress in
// that order.
prm::Address ChPrm(int index, int param, int sub = 0) { return prm::MakeAddress(prm::kBlockCh, index, sub, param); }

class PanelLayerTest : public testing::Test, public test::CSurfaceFixture {
protected:
    PanelLayerTest()
    {
        SetPanelOutput(&panel);
        selected.Start();
        aux.Start();
        SelectPanelHandlers(false);
        layer.RequestLayer(0);
        // Layer requests take effect on the service's ticks, so three ticks put layer 0 in place
        // before a test starts.
        service.Tick(3);
    }
    ~PanelLayerTest() override { SetPanelOutput(nullptr); }

    [[nodiscard]] CUIPanelChFaderPrm* PrmFader(int index)
    {
        // Returns null when the strip's table entry is not a parameter fader, as with a zero
        // fader.
        return dynamic_cast<CUIPanelChFaderPrm*>(PanelFaderTable()[static_cast<std::size_t>(index)]);
    }

    // Sends on fader for an AUX bus, active.
    void StartSendsOnFader(int bus)
    {
        // The mode works only with this user setting enabled; after the bus is chosen, toggling
        // the aux mode turns it on.
        PutUser(CUISelectedAux::kOnFaderEnable, 1);
        aux.SelectBus(CTargetCh::kAux, bus);
        aux.ToggleMode();
        service.Tick(3);
        ASSERT_TRUE(aux.IsOnFaderActive());
    }

    CRecStripPanel panel;
    CUISelectedCh selected{&service};
    CUISelectedAux aux{selected, &service};
    CUIPanelLayer layer{selected, aux, &service};
};

TEST_F(PanelLayerTest, LayerZeroPutsCh1To16OnTheStripsAndTheMainOnTheLast)
{
    EXPECT_EQ(layer.GetCurrentLayer(), 0);
    EXPECT_TRUE(layer.GetLayerStrip(0).Equals(CTargetCh::kCh, 0));
    EXPECT_TRUE(layer.GetLayerStrip(15).Equals(CTargetCh::kCh, 15));
    EXPECT_TRUE(layer.GetMainStrip().Equals(CTargetCh::kMain, 0));
    // Strip 17 lies past the master strip at 16, so nothing is assigned to it.
    EXPECT_EQ(layer.GetAssignedStrip(17), nullptr);
    EXPECT_EQ(PanelHandlers().sel, &layer.AsSel());
    EXPECT_EQ(UIKeyRoutes().strips, &layer);
    ASSERT_FALSE(panel.frameKinds.empty());
    EXPECT_EQ(panel.frameKinds.back(), 4);
}

TEST_F(PanelLayerTest, FaderZeroAt194WritesCh1AtZeroDecibels)
{
    // Position 194 writes 0 to parameter 8 of channel index 0.
    OnPanelFaderMove(0, 194);
    EXPECT_EQ(live.Get(ChPrm(0, 8)), 0);
    panel.faders.clear();
    // The tick delivers the parameter change, which sends the fader back to 194.
    service.Tick();
    // The parameter's change moves the panel fader to its position.
    ASSERT_FALSE(panel.faders.empty());
    EXPECT_EQ(panel.faders.back(), std::make_pair(0, 194));
    OnPanelFaderMove(16, 255); // the main fader
    // Position 255 on the master strip writes 100.
    EXPECT_EQ(live.Get(prm::MakeAddress(prm::kBlockMain, 0, 0, 8)), 100);
}

// The console maps every position it is given onto the law, 195 too: reading
// a panel fader at 195 as 194 is the bridge's work (its own tests).
TEST_F(PanelLayerTest, APanelFaderPositionIsTakenAsGiven)
{
    std::vector<std::int32_t> levels;
    for (int position : {194, 195, 196}) {
        OnPanelFaderMove(0, position);
        levels.push_back(live.Get(ChPrm(0, 8)));
    }
    EXPECT_EQ(levels[0], 0);
    EXPECT_GT(levels[1], levels[0]) << "195 is not read as 194 here";
    EXPECT_LE(levels[1], levels[2]);
}

TEST_F(PanelLayerTest, NoPositionIsSentWhileSwitching)
{
    panel.faders.clear();
    // While switching, a sync sends nothing; once the flag is cleared, a null fader sends the
    // table's entry for strip 0.
    PanelFaderSwitching() = true;
    SyncPanelFader(0, nullptr);
    EXPECT_TRUE(panel.faders.empty());
    PanelFaderSwitching() = false;
    SyncPanelFader(0, nullptr);
    EXPECT_EQ(panel.faders.size(), 1u);
    // A fader that is not the table's entry sends nothing.
    SyncPanelFader(0, &layer.GetZero(0));
    EXPECT_EQ(panel.faders.size(), 1u);
}

TEST_F(PanelLayerTest, AFaderWithoutAChannelSpringsBackHalfASecondAfterItsLastMove)
{
    // A user fader parameter of -1 leaves layer 3's strip 0 with the zero fader, which has no
    // channel.
    PutUser(prm::MakeAddress(prm::kBlockUser, 0, 0, CPrmListenerUserFader::kParam), -1);
    layer.RequestLayer(3);
    service.Tick(2);
    ASSERT_EQ(layer.GetCurrentLayer(), 3);
    ASSERT_EQ(PanelFaderTable()[0], &layer.GetZero(0));
    OnPanelFaderMove(0, 120);
    service.Tick(30);
    OnPanelFaderMove(0, 140); // restarts the wait
    panel.faders.clear();
    // The move to 140 starts a fifty-tick wait: nothing is sent after 49 ticks, and the fiftieth
    // tick sends position 0.
    service.Tick(49);
    EXPECT_TRUE(panel.faders.empty());
    service.Tick(1);
    ASSERT_EQ(panel.faders.size(), 1u);
    EXPECT_EQ(panel.faders[0], std::make_pair(0, 0));
    service.Tick(60);
    EXPECT_EQ(panel.faders.size(), 1u); // once
}

TEST_F(PanelLayerTest, SendsOnFaderBindTheSendsAndTheMainFaderTheBus)
{
    StartSendsOnFader(3);
    ASSERT_NE(PrmFader(0), nullptr);
    // Strip 0 drives channel 0's parameter 72 at sub 3, and the master fader drives parameter 8 of
    // aux 3.
    EXPECT_EQ(PrmFader(0)->GetAddress(), ChPrm(0, 72, 3));
    ASSERT_NE(PrmFader(16), nullptr);
    EXPECT_EQ(PrmFader(16)->GetAddress(), prm::MakeAddress(prm::kBlockAux, 3, 0, 8));
    EXPECT_TRUE(layer.GetMainStrip().Equals(CTargetCh::kAux, 3));
    OnPanelFaderMove(1, 194);
    EXPECT_EQ(live.Get(ChPrm(1, 72, 3)), 0);
    // AUX 3 and 4 linked: the pair's first send.
    PutLive(prm::MakeAddress(prm::kBlockAux, 2, 0, 3), 1);
    service.Tick(3);
    ASSERT_TRUE(aux.IsBusLinked());
    // Linking moves the send from sub 3 to sub 2.
    EXPECT_EQ(PrmFader(0)->GetAddress(), ChPrm(0, 72, 2));
}

TEST_F(PanelLayerTest, ChSelectWithLayerSelectsTheRememberedChannelOnReturn)
{
    // With this setting, returning to a layer reselects the channel that was chosen there before.
    PutUser(CUIPanelLayer::kSelectWithLayer, 1);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 4));
    service.Tick();
    layer.RequestLayer(1);
    service.Tick(2);
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 20));
    service.Tick();
    layer.RequestLayer(0);
    service.Tick(3);
    EXPECT_EQ(layer.GetCurrentLayer(), 0);
    // Channel 20 was chosen on layer 1; back on layer 0, channel 4 is selected again.
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 4));
}

TEST_F(PanelLayerTest, StripKeysSelectSoloAndMuteTheirChannels)
{
    // SEL on strip 3 selects channel 3 and lights only its lamp.
    layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 3);
    service.Tick(2);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 3));
    EXPECT_EQ(panel.sel[3], kLampOn);
    EXPECT_EQ(panel.sel[0], kLampOff);

    PutUser(CUIPanelLayer::kSelectWithSolo, 1);
    layer.OnStripKeyDown(CUIPanelLayer::kSoloGroup, 2);
    // SOLO toggles parameter 7; with select-with-solo on, turning it on also selects the channel.
    EXPECT_EQ(live.Get(ChPrm(2, 7)), 1);
    service.Tick(2);
    EXPECT_EQ(panel.solo[2], kLampOn);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 2)); // switched on: selected too
    layer.OnStripKeyDown(CUIPanelLayer::kSoloGroup, 2);
    EXPECT_EQ(live.Get(ChPrm(2, 7)), 0);

    const std::int32_t mute = live.Get(ChPrm(5, 6));
    layer.OnStripKeyDown(CUIPanelLayer::kMuteGroup, 5);
    // MUTE flips parameter 6, and the lamp follows the new value after the ticks.
    EXPECT_NE(live.Get(ChPrm(5, 6)), mute);
    service.Tick(2);
    EXPECT_EQ(panel.mute[5], mute == 0 ? kLampOn : kLampOff);
    // Outside the strips: nothing.
    layer.OnStripKeyDown(CUIPanelLayer::kMuteGroup, 40);
}

TEST_F(PanelLayerTest, AnOverrideTakesTheSelKeysAndItsDeathGivesThemBack)
{
    {
        CUIPanelChSelHandler other;
        // An override in slot 2 takes the SEL handler from the layer and turns the layer's lamps
        // off, so SEL presses no longer select.
        SetPanelSelOverride(2, &other);
        EXPECT_EQ(PanelHandlers().sel, &other);
        EXPECT_EQ(panel.sel[3], kLampOff);
        layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 7);
        service.Tick(2);
        EXPECT_FALSE(selected.Equals(CTargetCh::kCh, 7));
    }
    // Destroying it empties the slot and leaves no SEL handler until SelectPanelSelHandler puts
    // the layer's back.
    EXPECT_EQ(PanelHandlers().selOverrides[2], nullptr);
    EXPECT_EQ(PanelHandlers().sel, nullptr);
    SelectPanelSelHandler();
    EXPECT_EQ(PanelHandlers().sel, &layer.AsSel());
}

// An assigner whose parameter names nothing: the test sets its target.
class CTestAssigner : public CUIPanelChSelAssigner {
public:
    // ChPrm(0, 8) is the owner parameter whose changes refresh the assigner.
    CTestAssigner() : CUIPanelChSelAssigner(ChPrm(0, 8)) {}
    // The value is ignored; the target comes from the test.
    CTargetCh TargetOfValue(std::int32_t) override { return target; }
    void AssignTarget(const CTargetCh& t, bool same) override { assigned.emplace_back(t, same); }
    CTargetCh target;
    std::vector<std::pair<CTargetCh, bool>> assigned;
};

TEST_F(PanelLayerTest, AnAssignersTargetBlinksAndTheMainSelStepsThroughTheMains)
{
    CTestAssigner assigner;
    assigner.target = CTargetCh(CTargetCh::kCh, 2);
    SetPanelSelOverride(0, &assigner);
    // The target's strip blinks and the other strips are off.
    EXPECT_EQ(panel.sel[2], kLampBlink);
    EXPECT_EQ(panel.sel[0], kLampOff);
    // A SEL press on a strip assigns that strip's channel with same set to false.
    layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 5);
    ASSERT_EQ(assigner.assigned.size(), 1u);
    EXPECT_TRUE(assigner.assigned[0].first.Equals(CTargetCh::kCh, 5));
    EXPECT_FALSE(assigner.assigned[0].second);

    struct SStep {
        CTargetCh from;
        CTargetCh to;
        bool same;
    };
    // The master strip steps from Main 0 to Main 1, then to MainC 0, then back to Main 0 with same
    // set to true; a channel target goes to Main 0.
    const SStep steps[] = {
        {CTargetCh(CTargetCh::kMain, 0), CTargetCh(CTargetCh::kMain, 1), false},
        {CTargetCh(CTargetCh::kMain, 1), CTargetCh(CTargetCh::kMainC, 0), false},
        {CTargetCh(CTargetCh::kMainC, 0), CTargetCh(CTargetCh::kMain, 0), true},
        {CTargetCh(CTargetCh::kCh, 3), CTargetCh(CTargetCh::kMain, 0), false},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.from.GetName());
        assigner.target = step.from;
        // Refresh(-1) rereads the target set just above, before each press.
        assigner.Refresh(-1);
        assigner.assigned.clear();
        layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 16);
        ASSERT_EQ(assigner.assigned.size(), 1u);
        EXPECT_EQ(assigner.assigned[0].first, step.to);
        EXPECT_EQ(assigner.assigned[0].second, step.same);
    }
    // A change of the owner's parameter refreshes the blinking strip.
    assigner.target = CTargetCh(CTargetCh::kCh, 7);
    // A new value of the owner parameter, delivered on the tick, moves the blink to channel 7.
    PutLive(ChPrm(0, 8), -100);
    service.Tick();
    EXPECT_EQ(panel.sel[7], kLampBlink);
    // Clearing the override hands SEL back to the layer.
    ClearPanelSelOverride(&assigner);
    EXPECT_EQ(PanelHandlers().sel, &layer.AsSel());
}

// An assigner over a system parameter: the value its strip blinks by comes
// from the system store, and a change of it there moves the blinking.
class CSysTestAssigner : public CUIPanelChSelAssigner {
public:
    static constexpr prm::Address kSource = 0x1700021F; // a channel-valued system parameter
    CSysTestAssigner() : CUIPanelChSelAssigner(kSource, SSystemPrm{}) {}
    CTargetCh TargetOfValue(std::int32_t value) override
    {
        // A negative value gives a default target.
        return value >= 0 ? CTargetCh(CTargetCh::kCh, value) : CTargetCh();
    }
};

TEST_F(PanelLayerTest, ASystemParameterAssignerFollowsTheSystemStore)
{
    // The value is in the store before the assigner is built, so its listener reads 4 straight
    // away.
    PutSysAddress(CSysTestAssigner::kSource, 4);
    service.Tick();
    CSysTestAssigner assigner;
    EXPECT_EQ(assigner.GetListener().Read(), 4);
    SetPanelSelOverride(0, &assigner);
    EXPECT_EQ(panel.sel[4], kLampBlink);
    PutSysAddress(CSysTestAssigner::kSource, 6);
    service.Tick();
    EXPECT_EQ(panel.sel[6], kLampBlink);
    // The blink moves from strip 4 to strip 6.
    EXPECT_EQ(panel.sel[4], kLampOff);
    ClearPanelSelOverride(&assigner);
}

TEST_F(PanelLayerTest, WithSendsOnFaderTheMainSelOffersTheShownBusAsANewChoice)
{
    StartSendsOnFader(3);
    CTestAssigner assigner;
    SetPanelSelOverride(0, &assigner);
    // Whether or not the bus is the assignment already, the press offers it with the flag off.
    for (const CTargetCh& from : {CTargetCh(CTargetCh::kCh, 2), CTargetCh(CTargetCh::kAux, 3)}) {
        SCOPED_TRACE(from.GetName());
        assigner.target = from;
        assigner.Refresh(-1);
        assigner.assigned.clear();
        layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 16);
        ASSERT_EQ(assigner.assigned.size(), 1u);
        EXPECT_TRUE(assigner.assigned[0].first.Equals(CTargetCh::kAux, 3));
        EXPECT_FALSE(assigner.assigned[0].second);
    }
    EXPECT_EQ(panel.sel[16], kLampBlink); // the master strip stands for the bus
    ClearPanelSelOverride(&assigner);
}

TEST_F(PanelLayerTest, AUserWithoutTheUserLayersStaysOnTheCurrentLayer)
{
    const int userLayers = ModelConfigZKT52().GetLayerCount() - ModelConfigZKT52().GetFirstUserLayer();
    // Every layer from the first user layer up to the layer count is denied to the user.
    for (int n = 0; n < userLayers; ++n) {
        PutUser(user_rights::WithSub(user_rights::kFaderLayer, ModelConfigZKT52().GetFirstUserLayer() + n), 0);
    }
    ASSERT_FALSE(SubDisplayShown());
    layer.RequestLayer(3);
    service.Tick(2);
    // Layer 3 is refused: the layer stays at 0 and the sub display shows.
    EXPECT_EQ(layer.GetCurrentLayer(), 0);
    EXPECT_TRUE(SubDisplayShown()); // the refusal
    // A fixed layer the user may use still switches.
    layer.RequestLayer(1);
    service.Tick(2);
    EXPECT_EQ(layer.GetCurrentLayer(), 1);
}

TEST_F(PanelLayerTest, WithDcaSelActionADcaSelKeyOpensItsGroupAssignment)
{
    // Static so that the captureless lambda can record into it.
    static std::vector<std::pair<int, int>> opened;
    opened.clear();
    SetDcaGrpAsgnOpener([](int dca, int tab) { opened.emplace_back(dca, tab); });
    layer.RequestLayer(2);
    service.Tick(2);
    // On layer 2, strip 13 holds DCA index 1.
    ASSERT_TRUE(layer.GetLayerStrip(13).Equals(CTargetCh::kDca, 1));
    layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 13); // setting off: selects
    service.Tick(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(selected.Equals(CTargetCh::kDca, 1));
    PutUser(CUIPanelLayer::kDcaSelAction, 1);
    // With the setting on, SEL on strip 12 opens the assignment for DCA 0 with tab -1 and leaves
    // the selection unchanged.
    layer.OnStripKeyDown(CUIPanelLayer::kSelGroup, 12);
    service.Tick(2);
    EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{0, -1}}));
    EXPECT_TRUE(selected.Equals(CTargetCh::kDca, 1));
    SetDcaGrpAsgnOpener(nullptr);
}

TEST_F(PanelLayerTest, ATouchShowsTheFaderOrSelectsItsChannel)
{
    ASSERT_FALSE(SubDisplayShown());
    // A plain touch shows the sub display without changing the selection.
    OnPanelFaderTouch(3, true);
    EXPECT_TRUE(SubDisplayShown());
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 0));
    // In the touch-select mode a touch selects the strip's channel.
    selected.ToggleMode();
    OnPanelFaderTouch(3, true);
    service.Tick(2);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 3));
    // A release sends the position again.
    panel.faders.clear();
    OnPanelFaderTouch(3, false);
    EXPECT_EQ(panel.faders.size(), 1u);
}

TEST_F(PanelLayerTest, ALayerKeyRequestsItsLayer)
{
    // Code 1 is in group 0 and is not a layer key; 1409 is group 11, index 1, which requests layer
    // 1.
    EXPECT_FALSE(layer.OnLayerKey(1));
    EXPECT_TRUE(layer.OnLayerKey(1409));
    service.Tick(2);
    EXPECT_EQ(layer.GetCurrentLayer(), 1);
    // Layer 1 starts at channel index 16.
    EXPECT_TRUE(layer.GetLayerStrip(0).Equals(CTargetCh::kCh, 16));
    // Faders follow the new strips at once.
    OnPanelFaderMove(0, 194);
    EXPECT_EQ(live.Get(ChPrm(16, 8)), 0);
}

} // namespace
