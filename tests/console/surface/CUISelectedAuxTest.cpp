/*
 * Tests for CUISelectedAux, which holds the selected AUX or MTX bus. The tests cover its
 * registration as the global selected aux and the sends-key route, selection that is applied on
 * ticks, the LED mask, and the ON FADER mode. That mode is mirrored into a system parameter and
 * the panel's alternative output. The tests also cover following a linked pair, the fader mode
 * code, and SHIFT-modified keys that toggle the selected channel's sends instead. The fixture
 * wires host modifiers into the key manager, registers the managers and the panel, starts the
 * channel selection before the aux, then ticks and clears the listener log, so each test counts
 * only its own notifications.
 */
#include "console/surface/CUISelectedAux.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// SHIFT is set by the test; CONTROL always reads as released.
class CHost : public CUIHostModifiers {
public:
    [[nodiscard]] bool IsShiftDown() const override { return shift; }
    [[nodiscard]] bool IsControlDown() const override { return false; }
    bool shift = false;
};

// Keeps every notification name in arrival order; Count returns how many entries match a given
// name.
class CRecSelAux : public CUISelAuxListener {
public:
    void OnSelAuxUpdate() override { log.emplace_back("update"); }
    void OnSelAuxChanged() override { log.emplace_back("changed"); }
    void OnSelAuxLinkChanged() override { log.emplace_back("link"); }
    void OnSelAuxKindChanged() override { log.emplace_back("kind"); }
    [[nodiscard]] int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& s : log) n += s == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> log;
};

class CRecPanel : public test::CRecLedPanel {
public:
    // Each call is kept, so a test can check the exact on/off sequence sent to the panel.
    void SetPanelAlternative(bool on) override { alternatives.push_back(on); }
    std::vector<bool> alternatives;
};

class SelectedAuxTest : public testing::Test, public test::CSurfaceFixture {
protected:
    SelectedAuxTest()
    {
        keys.SetHostModifiers(&host);
        SetCurrentKeyManager(&keys);
        SetCurrentLEDManager(&leds);
        SetPanelOutput(&panel);
        selected.Start();
        aux.Start();
        // Two ticks let the start-up selection apply; the log is cleared afterwards so the
        // start-up notifications are not counted.
        service.Tick(2);
        listener.log.clear();
    }
    ~SelectedAuxTest() override
    {
        // Registrations are cleared in the reverse order of setup, before the members they point
        // at are destroyed.
        SetPanelOutput(nullptr);
        SetCurrentLEDManager(nullptr);
        SetCurrentKeyManager(nullptr);
    }

    CHost host;
    CUIKeyManager keys;
    test::CRecLeds leds;
    CRecPanel panel;
    CUISelectedCh selected{&service};
    CUISelectedAux aux{selected, &service};
    CRecSelAux listener;
};

TEST_F(SelectedAuxTest, StartsOnAux1AndTakesTheSendKeys)
{
    EXPECT_EQ(GetSelectedAux(), &aux);
    EXPECT_EQ(UIKeyRoutes().sends, &aux);
    EXPECT_EQ(aux.GetSelectedAux(), 0);
    EXPECT_EQ(aux.GetSelectedMtx(), -1);
    EXPECT_EQ(aux.GetLedMask(), 1u);
    EXPECT_EQ(leds.states[31], CHMILEDManager::kOn);
    EXPECT_EQ(aux.GetOnFaderBus(), -1);
}

TEST_F(SelectedAuxTest, SelectingTwiceWithin20msAppliesOnce)
{
    // The second press of AUX 3 comes one tick later and is merged with the first, so after the
    // extra ticks only one "changed" notification has been sent.
    aux.OnAuxKey(2);
    service.Tick();
    aux.OnAuxKey(2);
    service.Tick();
    EXPECT_EQ(aux.GetSelectedAux(), 2);
    service.Tick(4);
    EXPECT_EQ(listener.Count("changed"), 1);
    // The AUX LEDs count up from index 31, so AUX 3 (index 2) lights LED 33 and AUX 1 goes dark.
    EXPECT_EQ(leds.states[33], CHMILEDManager::kOn);
    EXPECT_EQ(leds.states[31], CHMILEDManager::kOff);

    aux.OnMtxKey(1);
    service.Tick(2);
    EXPECT_EQ(aux.GetSelectedMtx(), 1);
    EXPECT_EQ(listener.Count("kind"), 1);
    // MTX 2 (index 1) maps to bit 9 of the mask, above the AUX bits.
    EXPECT_EQ(aux.GetLedMask(), 1u << 9);
}

TEST_F(SelectedAuxTest, TheModeMirrorsTheBusIntoSystemParameter54)
{
    aux.OnMtxKey(1);
    service.Tick(2);
    EXPECT_TRUE(aux.OnKeyDown(1926));
    EXPECT_TRUE(aux.IsModeOn());
    // The parameter holds 9 for MTX 2, the same number as its mask bit, while GetOnFaderBus
    // reports the MTX index 1; AUX 5 is later written as its index 4.
    EXPECT_EQ(sys.Get(CUISelectedAux::kOnFaderBus), 9);
    EXPECT_EQ(aux.GetOnFaderBus(), 1);
    EXPECT_EQ(leds.states[71], CHMILEDManager::kOn);
    EXPECT_EQ(panel.alternatives, std::vector<bool>{true});
    aux.OnAuxKey(4);  // while on, a new bus is written on the tick
    service.Tick(2);
    EXPECT_EQ(sys.Get(CUISelectedAux::kOnFaderBus), 4);
    EXPECT_TRUE(aux.OnKeyDown(1926));
    // Switching the mode off writes -1 and sends false to the panel.
    EXPECT_EQ(sys.Get(CUISelectedAux::kOnFaderBus), -1);
    EXPECT_EQ(panel.alternatives, (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.Count("changed"), 4);  // MTX 2, on, AUX 5, off

    // A user without the ON FADER right cannot switch it.
    PutUser(user_rights::kSendsOnFader, 0);
    // Without the right, the key is still taken, the mode stays off, and the sub-display shows the
    // refusal.
    EXPECT_TRUE(aux.OnKeyDown(1926));
    EXPECT_FALSE(aux.IsModeOn());
    EXPECT_TRUE(SubDisplayShown());
}

TEST_F(SelectedAuxTest, ALinkedPairFollowsItsLeadAndGivesTheFaderModeCode)
{
    PutLive(prm::MakeAddress(prm::kBlockAux, 0, 0, 3), 1);  // AUX 1-2 linked
    aux.OnAuxKey(1);
    service.Tick(2);
    // Selecting AUX 2 (index 1) binds to the link parameter of the pair's lead, AUX 1 (index 0).
    EXPECT_EQ(aux.GetAddress(), prm::MakeAddress(prm::kBlockAux, 0, 0, 3));
    EXPECT_TRUE(aux.IsBusLinked());
    // The code depends on the selected channel's kind and on the bus index: a CH with the odd AUX
    // gives 1, the even AUX gives 2, an MTX channel gives 6, and a DCA gives 0.
    EXPECT_EQ(aux.GetFaderModeCode(), 1);  // CH selected, odd index
    aux.OnAuxKey(0);
    service.Tick(2);
    EXPECT_EQ(aux.GetFaderModeCode(), 2);
    ASSERT_TRUE(selected.Set(CTargetCh::kMtx, 0));
    service.Tick(2);
    EXPECT_EQ(aux.GetFaderModeCode(), 6);
    ASSERT_TRUE(selected.Set(CTargetCh::kDca, 0));
    service.Tick(2);
    EXPECT_EQ(aux.GetFaderModeCode(), 0);

    // Unlinking on the console side is heard by the link listener.
    listener.log.clear();
    PutLive(prm::MakeAddress(prm::kBlockAux, 0, 0, 3), 0);
    service.Tick(2);
    EXPECT_FALSE(aux.IsBusLinked());
    EXPECT_EQ(listener.Count("link"), 1);
}

TEST_F(SelectedAuxTest, WithShiftHeldTheKeysSwitchTheSelectedChannelsSends)
{
    const prm::Address send3 = prm::MakeAddress(prm::kBlockCh, 0, 2, prm::kAuxSendOn);
    const std::int32_t before = live.Get(send3);
    host.shift = true;
    // The key manager reads the host modifiers only when synced, so without this call the key
    // would still select a bus.
    keys.SyncHostModifiers();
    aux.OnAuxKey(2);
    // The send is toggled at once, without a tick, and the selected bus stays AUX 1.
    EXPECT_NE(live.Get(send3), before);
    EXPECT_STREQ(aux.GetCaption(), "AUX3");
    EXPECT_TRUE(SubDisplayShown());
    service.Tick(2);
    EXPECT_EQ(aux.GetSelectedAux(), 0);  // the bus stays
    // The LEDs show the channel's sends that are on.
    EXPECT_EQ((aux.GetLedMask() >> 2) & 1u, live.Get(send3) != 0 ? 1u : 0u);

    // A DCA has no sends: nothing happens.
    ASSERT_TRUE(selected.Set(CTargetCh::kDca, 0));
    service.Tick(2);
    const std::int32_t now = live.Get(send3);
    // For a DCA the shifted key writes nothing.
    aux.OnAuxKey(2);
    EXPECT_EQ(live.Get(send3), now);
}

} // namespace
