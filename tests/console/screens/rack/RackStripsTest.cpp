// The rack strips of the selected FX and GEQ inside a test window, as FX
// EDIT and GEQ EDIT include them: everything follows the selection without
// a rebuild, focus keeps the selected unit, the shared locks read the
// selection at each edit.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackScreens.h"
#include "console/hmi/CUIWindowState.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/screens/rack/RackSelPanes.h"
#include "tests/console/screens/select/SelectPopupTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

constexpr prm::Address GeqBand(int unit, int band)
{
    return 0x0e000002u | static_cast<prm::Address>(unit) << 16 | static_cast<prm::Address>(band + 2) << 8;
}

class RackStripsTest : public test::SelectPopupFixture {
protected:
    // A popup holding the strip, opened over the front window.
    CLCDWindowPopup* OpenStrip(const CHMILayout* strip)
    {
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{720}, std::int16_t{200}, "STRIP",
                               static_cast<const SHMIDrawScript*>(nullptr))
            .Children();
        b.Include(strip);
        b.End().End();
        b.BuildInto(m_layout);
        (void)OpenWindow(&m_layout, Front());
        Ticks(3);
        return Popup<CLCDWindowPopup>();
    }
    CRackScreens& Screens() { return *CRackScreens::Get(); }

private:
    CHMILayout m_layout;
};

TEST_F(RackStripsTest, TheFxStripFollowsTheSelectedUnit)
{
    (void)GetTargetFxServer().Set(0, -1, true);
    CLCDWindowPopup* popup = OpenStrip(Screens().GetFxStripLayout());
    ASSERT_NE(popup, nullptr);
    const auto slots = [this, popup] {
        std::vector<std::int32_t> found;
        for (auto* m : Find<CLCDPaneLvMeterVSFSelFx_L>(popup)) found.push_back(m->GetSlot());
        for (auto* m : Find<CLCDPaneLvMeterVSFSelFx_R>(popup)) found.push_back(m->GetSlot());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{167, 168, 175, 176}));
    auto buttons = Find<CLCDCrsColorBtnXwBFEditFx>(popup);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(EditFx(2) || GetTargetFxServer().GetTarget() == 2);
    // FX EDIT opened over the strip: closed, so the clicks reach the strip.
    if (CLCDUniWindowWithState* fxEdit = UserBtnServices().fxEdit; fxEdit != nullptr) (void)fxEdit->Close();
    Ticks(3);
    EXPECT_EQ(slots(), (std::vector<std::int32_t>{171, 172, 179, 180}));
    // The R source button's control, bound to index 1 by the stream routine, moved to FX 3.
    std::vector<prm::Address> sources;
    for (auto* b : Find<CLCDCrsBtnSelSrcEditFx>(popup)) {
        sources.push_back(static_cast<CUICtrlPrmSelFx*>(b->GetControl())->GetStoredAddress());
    }
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<prm::Address>{0x0d020005u, 0x0d020105u}));
    // The same panes, now on FX 3: LINK acts on FX 3.
    EXPECT_EQ(Find<CLCDCrsColorBtnXwBFEditFx>(popup), buttons);
    CLCDCrsColorBtnXwBFEditFx* link = nullptr;
    for (auto* b : buttons) {
        if (static_cast<CUICtrlPrmSelFx*>(b->GetControl())->GetStoredAddress() == 0x0d020003u) link = b;
    }
    ASSERT_NE(link, nullptr);
    const std::int32_t before = Get(0x0d020003);
    Click(*link);
    EXPECT_NE(Get(0x0d020003), before);
    // Focus keeps FX 3 and tells no FX-selection listener.
    int side = -5;
    EXPECT_EQ(GetTargetFxServer().GetTarget(&side), 2);
    EXPECT_EQ(side, -1);
}

TEST_F(RackStripsTest, TheGeqStripFadersAskTheRightOfTheSelectedGeqAtEachEdit)
{
    PutUser(0x18000008 | 1 << 8, 0);
    (void)GetTargetGeqServer().Select(1, true);
    CLCDWindowPopup* popup = OpenStrip(Screens().GetGeqStripLayout());
    ASSERT_NE(popup, nullptr);
    auto faders = Find<CLCDPaneFaderGEqVS>(popup);
    ASSERT_EQ(faders.size(), 31u);
    Put(GeqBand(1, 4), 30);
    Put(GeqBand(0, 4), 30);
    (void)faders[4]->ResetToDefault();
    Ticks(2);
    EXPECT_EQ(Get(GeqBand(1, 4)), 30);
    EXPECT_TRUE(DeniedShown());
    (void)GetTargetGeqServer().Select(0, false);
    Ticks(2);
    EXPECT_EQ(Find<CLCDPaneFaderGEqVS>(popup), faders);
    EXPECT_TRUE(faders[4]->ResetToDefault());
    Ticks(2);
    EXPECT_EQ(Get(GeqBand(0, 4)), 0);
    // The pair's LINK needs both rights, whichever GEQ of the pair is selected.
    auto* link = FindOne<CLCDCrsColorBtnXwBFEditSelGeqLink>(popup);
    ASSERT_NE(link, nullptr);
    Click(*link);
    EXPECT_EQ(Get(0x0e000008), 0);
    EXPECT_EQ(GetTargetGeqServer().GetTarget(), 0);
}

} // namespace
