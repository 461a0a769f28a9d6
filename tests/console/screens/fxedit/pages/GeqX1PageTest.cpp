// The GEQ x1 page of FX EDIT, reached the way a person does (key 388 on a
// unit running GEQ x1): its band faders, "EQ ATT", its soft keys before the
// window's, FLAT, and the pair link that needs both units' rights.

#include "console/screens/fxedit/pages/FxPageFiles.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/screens/fxedit/FxEdit.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "tests/console/screens/fxedit/FxEditTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {


class GeqX1PageTest : public test::FxEditFixture {
protected:
    GeqX1PageTest() { SetGeqOnFaderMode(0); }
    ~GeqX1PageTest() override { SetGeqOnFaderMode(0); }

    void OpenOn(int unit)
    {
        SetType(unit, fx_pages::kGeqX1Type);
        Press(kHostFxEdit1 + unit);
        ASSERT_NE(Window(), nullptr);
    }
};

TEST_F(GeqX1PageTest, TheGeqX1PageShowsItsFadersAndKeys)
{
    OpenOn(0);
    EXPECT_NE(FxEditPageStream(fx_pages::kGeqX1Type, 0), nullptr);
    const auto holders = test::PanesOf<CFxEditPaneGeqFaderHolder>(Window());
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0]->GetId(), 1000);
    EXPECT_EQ(test::PanesOf<CFxEditPaneGeqFader>(Window()).size(), 31u);
    EXPECT_EQ(holders[0]->BandParamAddress(0), FxPrmAddress(0, 2, 2));
    EXPECT_EQ(holders[0]->BandParamAddress(30), FxPrmAddress(0, 2, 32));
    const char* labels[] = {"LINK\rGEQ1/2", "", "FLAT", "LIBRARY", "20-630\rON FADER", "125-4k\rON FADER",
                            "630-20k\rON FADER", "CLOSE"};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(KeyLabel(k), labels[k]);
    }
    // Unit 3 selected: the pair's numbers follow.
    SetType(2, fx_pages::kGeqX1Type);
    Press(kHostFxEdit1 + 2);
    EXPECT_EQ(KeyLabel(0), "LINK\rGEQ3/4");
}

TEST_F(GeqX1PageTest, FlatResetsTheBandsAndLeavesAtt)
{
    OpenOn(0);
    Put(FxPrmAddress(0, 2, 2), 40);
    Put(FxPrmAddress(0, 2, 32), -20);
    Put(FxPrmAddress(0, 2, 1), -60);
    const std::int32_t att = GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 1));
    Press(kHostF1 + 2);
    auto* message = dynamic_cast<CLCDWindowPopupMsg*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetText1(), "Are you sure you want to make GEQ flat?");
    Press(kHostF1 + 7);
    EXPECT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 2)), 0);
    EXPECT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 32)), 0);
    EXPECT_EQ(GetCurrentPrmRW().Get(FxPrmAddress(0, 2, 1)), att);
}

TEST_F(GeqX1PageTest, ThePairLinkNeedsBothUnitsRights)
{
    OpenOn(0);
    CUICtrlLockSelFxPair& lock = FxPairLinkLock();
    EXPECT_FALSE(lock.IsLocked());
    // Without FX 2's right FX 1 may still be edited, but not linked onto FX 2.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 0));
    EXPECT_FALSE(FxSourceLock().IsLocked());
    EXPECT_TRUE(lock.IsLocked());
    const prm::Address link = FxPrmAddress(0, 8, 0);
    const std::int32_t before = GetCurrentPrmRW().Get(link);
    Press(kHostF1);
    EXPECT_EQ(GetCurrentPrmRW().Get(link), before);
    // With both rights F1 switches the link.
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::WithSub(rack_rights::kFx, 1), 1));
    Ticks(3);
    Press(kHostF1);
    EXPECT_NE(GetCurrentPrmRW().Get(link), before);
}

} // namespace
