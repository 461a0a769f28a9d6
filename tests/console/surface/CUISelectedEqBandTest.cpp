/*
 * Tests for CUISelectedEqBand. It picks an EQ band handler from the kind of the selected channel,
 * or from an open window that offers one, and makes it the current handler. It passes band keys to
 * that handler, and only the 4-band handler lights band LEDs. Panes derived from
 * CUISelEqBandListener are told whether their band is selected. The handlers are reached through
 * accessor functions and keep their band, so the fixture sets each one back to band 0; it also
 * calls ChooseHandler once, so the starting CH 1 selection has its handler.
 */
#include "console/surface/CUISelectedEqBand.h"

#include "SurfaceTestSupport.h"
#include "console/lcd/CLCDWindow.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUISelectedCh.h"
#include "tests/console/hmi/HMITestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A band pane that counts its state changes.
class CRecBand : public CUISelEqBandListener {
public:
    // The pane is bound to a handler and a band index when built, and it counts each change of its
    // selected-band state.
    CRecBand(CUIEqBandHandler* handler, int band)
    {
        SetEqBandHandler(handler);
        SetEqBand(band);
    }
    void OnSelBandChanged() override { ++changes; }
    int changes = 0;
};

// A window that offers the 2-band handler, as the dynamics popups do.
class CDynWindow : public CLCDWindow {
public:
    explicit CDynWindow(CHMIWindowGroup& group) : CLCDWindow(SRect16{0, 0, 64, 32}, &group) {}
    // While this window is in the current group, ChooseHandler takes the 2-band handler from it
    // instead of from the channel kind.
    CUIEqBandHandler* GetEqBandHandler() override { return &EqBandHandler2(); }
};

class SelectedEqBandTest : public testing::Test, public test::CSelectedChFixture {
protected:
    SelectedEqBandTest()
    {
        for (CUIEqBandHandler* h : {&NoEqBandHandler(), static_cast<CUIEqBandHandler*>(&EqBandHandler4()),
                                    static_cast<CUIEqBandHandler*>(&EqBandHandler8()),
                                    static_cast<CUIEqBandHandler*>(&EqBandHandler2())}) {
            (void)h->SetBand(0);
        }
        SetCurrentLEDManager(&leds);
        eq.ChooseHandler();
    }
    ~SelectedEqBandTest() override { SetCurrentLEDManager(nullptr); }

    // Band LEDs are numbered one after another from kFirstBandLed.
    [[nodiscard]] int Led(int band) { return leds.states[CUIEqBandHandler::kFirstBandLed + band]; }

    test::CRecLeds leds;
    CUISelectedEqBand eq{&selected};
};

TEST_F(SelectedEqBandTest, TheChannelKindChoosesTheHandler)
{
    struct SCase {
        int kind;
        CUIEqBandHandler* handler;
    };
    const SCase cases[] = {
        {CTargetCh::kAux, &EqBandHandler8()}, {CTargetCh::kMain, &EqBandHandler8()},
        {CTargetCh::kMtx, &EqBandHandler8()}, {CTargetCh::kMainC, &EqBandHandler8()},
        {CTargetCh::kDca, &NoEqBandHandler()}, {CTargetCh::kCh, &EqBandHandler4()},
    };
    // Before any Select, the start-up CH 1 selection already uses the 4-band handler.
    EXPECT_EQ(&eq.GetHandler(), &EqBandHandler4());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Select(c.kind, 0);
        EXPECT_EQ(&eq.GetHandler(), c.handler);
        // The service also makes its choice the global current handler.
        EXPECT_EQ(&CurrentEqBandHandler(), c.handler);
    }
}

TEST_F(SelectedEqBandTest, ABandKeyOfTheFourBandEqSelectsItsBandAndLightsItsLed)
{
    CRecBand two(&EqBandHandler4(), 2);
    CRecBand zero(&EqBandHandler4(), 0);
    // This sets each pane's first state; the change counters are then cleared so only the band
    // key's effects are counted.
    eq.NotifyListeners();
    EXPECT_EQ(zero.GetSelBandState(), CUISelEqBandListener::kThisBand);
    EXPECT_EQ(two.GetSelBandState(), CUISelEqBandListener::kOtherBand);
    zero.changes = two.changes = 0;

    // Moving to band 2 tells both panes once, because one gains the selection and the other loses
    // it.
    EXPECT_TRUE(eq.SelectBand(2));
    EXPECT_EQ(EqBandHandler4().GetBand(), 2);
    EXPECT_EQ(Led(2), CHMILEDManager::kOn);
    for (int off : {0, 1, 3}) {
        EXPECT_EQ(Led(off), CHMILEDManager::kOff) << off;
    }
    EXPECT_TRUE(two.IsSelBand());
    EXPECT_FALSE(zero.IsSelBand());
    EXPECT_EQ(two.changes, 1);
    EXPECT_EQ(zero.changes, 1);

    // The same band again changes nothing and tells nobody; out-of-range codes are refused.
    leds.states.clear();
    for (int code : {2, 4, -1}) {
        // Each code is still reported as taken: band 2 is already selected, and 4 and -1 are
        // outside the four bands.
        EXPECT_TRUE(eq.SelectBand(code));
    }
    EXPECT_EQ(EqBandHandler4().GetBand(), 2);
    EXPECT_TRUE(leds.states.empty());
    EXPECT_EQ(two.changes, 1);
}

TEST_F(SelectedEqBandTest, TheEightBandEqStepsWithTwoKeysInsideItsBands)
{
    Select(CTargetCh::kAux, 0);
    CRecBand first(&EqBandHandler8(), 0);
    eq.NotifyListeners();
    first.changes = 0;

    // Down at band 0 stays at 0, and a plain band number such as 1 does nothing on this handler.
    EXPECT_TRUE(eq.SelectBand(CUIEqBandHandlerNBand::kCodeDown));
    EXPECT_TRUE(eq.SelectBand(1));
    EXPECT_EQ(EqBandHandler8().GetBand(), 0);
    EXPECT_EQ(first.changes, 0);
    for (int i = 0; i < 10; ++i) {
        // Ten up steps stop at the last band, 7.
        EXPECT_TRUE(eq.SelectBand(CUIEqBandHandlerNBand::kCodeUp));
    }
    EXPECT_EQ(EqBandHandler8().GetBand(), 7);
    // At the top, a further step is refused.
    EXPECT_FALSE(EqBandHandler8().ApplyBandKey(CUIEqBandHandlerNBand::kCodeUp));
    // The pane for band 0 changed only once, when it lost the selection on the first step up.
    EXPECT_EQ(first.changes, 1);
    // The 8-band EQ drives no band LED.
    for (int band = 0; band < 4; ++band) {
        EXPECT_EQ(Led(band), CHMILEDManager::kOff) << band;
    }
}

TEST_F(SelectedEqBandTest, EachHandlerKeepsItsBandAcrossHandlerChanges)
{
    CRecBand hiMid(&EqBandHandler4(), 2);
    EXPECT_TRUE(eq.SelectBand(2));
    Select(CTargetCh::kAux, 1);
    // Once the AUX selection switches to the 8-band handler, the 4-band pane is no longer current
    // and its LED goes off.
    EXPECT_EQ(hiMid.GetSelBandState(), CUISelEqBandListener::kNotCurrent);
    EXPECT_EQ(Led(2), CHMILEDManager::kOff);
    Select(CTargetCh::kCh, 3);
    // The 4-band handler still remembers band 2 when CH is selected again.
    EXPECT_EQ(EqBandHandler4().GetBand(), 2);
    EXPECT_TRUE(hiMid.IsSelBand());
    EXPECT_EQ(Led(2), CHMILEDManager::kOn);
    EXPECT_EQ(hiMid.changes, 3); // selected, not current, selected again
}

TEST_F(SelectedEqBandTest, AnOpenWindowsHandlerWinsOverTheChannelKind)
{
    test::CTestGroup group;
    // The window group is registered for this test only and cleared at its end.
    SetCurrentWindowGroup(&group);
    auto window = std::make_unique<CDynWindow>(group);
    group.Insert(*window);
    eq.ChooseHandler();
    EXPECT_EQ(&eq.GetHandler(), &EqBandHandler2());
    Select(CTargetCh::kAux, 0);
    // The window's handler wins even after an AUX is selected.
    EXPECT_EQ(&eq.GetHandler(), &EqBandHandler2());
    EXPECT_TRUE(eq.SelectBand(CUIEqBandHandlerNBand::kCodeUp));
    // The 2-band handler steps from band 0 to band 1.
    EXPECT_EQ(EqBandHandler2().GetBand(), 1);

    group.Remove(*window, false);
    eq.ChooseHandler();
    // With the window gone, the choice falls back to the kind of the selected channel, here an
    // AUX, so the 8-band handler is used.
    EXPECT_EQ(&eq.GetHandler(), &EqBandHandler8());
    SetCurrentWindowGroup(nullptr);
}

TEST_F(SelectedEqBandTest, TheUiManagerHandsBandKeysToTheService)
{
    EXPECT_EQ(UIKeyRoutes().eqBands, &eq);
    CUIManager manager;
    constexpr std::int32_t kBandKeyGroup = 9 << 7;
    // The low bits of the key code pick the band, so group | 3 selects band 3 on the current
    // 4-band handler.
    EXPECT_TRUE(manager.RouteKeyDown(kBandKeyGroup | 3));
    EXPECT_EQ(EqBandHandler4().GetBand(), 3);
    EXPECT_EQ(Led(3), CHMILEDManager::kOn);
}

// This test uses no fixture. The service registers itself on construction, and its destructor
// clears the global pointer and the band-key route and leaves the empty handler current.
TEST(SelectedEqBandLifetime, WithoutTheServiceNoHandlerIsCurrentAndNoRouteIsLeft)
{
    {
        CUISelectedEqBand eq(nullptr);
        EXPECT_EQ(GetSelectedEqBand(), &eq);
        EXPECT_EQ(&eq.GetHandler(), &NoEqBandHandler());
    }
    EXPECT_EQ(GetSelectedEqBand(), nullptr);
    EXPECT_EQ(UIKeyRoutes().eqBands, nullptr);
    EXPECT_EQ(&CurrentEqBandHandler(), &NoEqBandHandler());
    CRecBand band(&NoEqBandHandler(), 0);
    band.OnSelBandUpdate();
    // With the empty handler, the pane still reports its band as selected after an update.
    EXPECT_TRUE(band.IsSelBand());
}

} // namespace
