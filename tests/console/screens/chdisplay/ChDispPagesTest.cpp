// CHANNEL DISPLAY's input page as a person reaches it: CH 1 selected, the
// panel's CH DISP key pressed through the bridge.

#include "console/screens/chdisplay/ChDispPages.h"

#include "console/screens/chdisplay/ChDispDelay.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDPaneFader.h"
#include "console/lcd/CLCDPaneValueBar.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDScreen.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CChDispPaneEqBandHolder.h"
#include "tests/app/EmuScreenTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

constexpr std::int32_t kHostChDisplayKey = 0x0C01;

class ChDispInputPageTest : public test::EmuScreenFixture {
protected:
    ChDispInputPageTest()
    {
        Press(kHostChDisplayKey);
        Ticks(3);
    }
    template <class T>
    std::vector<T*> All()
    {
        return test::PanesOf<T>(GetCurrentLCDScreen());
    }
    [[nodiscard]] CChDispPaneAuxSendHolder* AuxHolder(int bus)
    {
        for (CChDispPaneAuxSendHolder* h : All<CChDispPaneAuxSendHolder>()) {
            if (h->GetBus() == bus) return h;
        }
        return nullptr;
    }
    // The ids of the send bars below a pane.
    static std::set<int> BarIds(CHMIPane* root)
    {
        std::set<int> ids;
        for (CLCDCrsVBarSendH* bar : test::PanesOf<CLCDCrsVBarSendH>(root)) {
            if (bar->GetControl() != nullptr) ids.insert(bar->GetControl()->GetId());
        }
        return ids;
    }
};

TEST_F(ChDispInputPageTest, TheCentreShowsTheBlocksOfAnInputChannel)
{
    ASSERT_NE(GetCurrentLCDScreen(), nullptr);
    EXPECT_EQ(All<CChDispPanePrmBlkEq4g>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneEqGraph4>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneAuxSendsFrm>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneMtxSendsFrm>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneEqBandHolderLO>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneEqBandHolderHI>().size(), 1u);
}

TEST_F(ChDispInputPageTest, PairHoldersSitInTheirCells)
{
    const std::vector<CChDispPaneAuxSendHolder*> aux = All<CChDispPaneAuxSendHolder>();
    const std::vector<CChDispPaneMtxSendHolder*> mtx = All<CChDispPaneMtxSendHolder>();
    ASSERT_EQ(aux.size(), 4u);
    ASSERT_EQ(mtx.size(), 2u);
    struct SCell {
        int bus;
        int x;
        int y;
    };
    for (const SCell c : {SCell{0, 3, 17}, SCell{2, 3, 101}, SCell{4, 82, 17}, SCell{6, 82, 101}}) {
        SCOPED_TRACE(c.bus);
        CChDispPaneAuxSendHolder* h = AuxHolder(c.bus);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetRect(), (SRect16{static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                                        static_cast<std::int16_t>(c.x + 78), static_cast<std::int16_t>(c.y + 83)}));
    }
    for (CChDispPaneMtxSendHolder* h : mtx) {
        const int x = h->GetBus() == 0 ? 3 : 82;
        EXPECT_EQ(h->GetRect(), (SRect16{static_cast<std::int16_t>(x), 17, static_cast<std::int16_t>(x + 78), 100}));
    }
}

TEST_F(ChDispInputPageTest, OnlyAuxSendLevelsCarryIds)
{
    std::set<int> aux;
    for (CChDispPaneAuxSendHolder* h : All<CChDispPaneAuxSendHolder>()) {
        const std::set<int> ids = BarIds(h);
        aux.insert(ids.begin(), ids.end());
    }
    EXPECT_EQ(aux, (std::set<int>{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007}));
    for (CChDispPaneMtxSendHolder* h : All<CChDispPaneMtxSendHolder>()) {
        for (const int id : BarIds(h)) EXPECT_LT(id, 3000);
    }
}

TEST_F(ChDispInputPageTest, ALinkedPairShowsItsPanAndOneSendWithoutTheSeparator)
{
    CChDispPaneAuxSendHolder* h = AuxHolder(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSeparatorColor(), 0);
    EXPECT_TRUE(test::PanesOf<CLCDCrsFaderPanHS>(h).empty());
    Put(test::ChPrm(CTargetCh::kAux, 0, ch_sends::kBusLink), 1);
    h = AuxHolder(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSeparatorColor(), ch_disp::kHolderBack);
    EXPECT_EQ(test::PanesOf<CLCDCrsFaderPanHS>(h).size(), 1u);
    EXPECT_EQ(BarIds(h), (std::set<int>{3001}));
    // The send level is in the lower half.
    const std::vector<CLCDCrsVBarSendH*> bars = test::PanesOf<CLCDCrsVBarSendH>(h);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_GE(bars[0]->GetAbsRect().top - h->GetAbsRect().top, ch_disp::kLowerHalfY);
}

TEST_F(ChDispInputPageTest, TheSeparatorIsDrawnOnlyBetweenTwoBuses)
{
    CChDispPaneAuxSendHolder* h = AuxHolder(2);
    ASSERT_NE(h, nullptr);
    SRect16 abs = h->GetAbsRect();
    const int y = abs.top + ch_disp::kHalfHeight;
    EXPECT_TRUE(LcdPixelIs(abs.left + 40, y, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 40, y - 3, ch_disp::kHolderBack));
    Put(test::ChPrm(CTargetCh::kAux, 2, ch_sends::kBusLink), 1);
    Ticks(3);
    h = AuxHolder(2);
    ASSERT_NE(h, nullptr);
    abs = h->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(abs.left + 2, abs.top + ch_disp::kHalfHeight, ch_disp::kHolderBack));
}

TEST_F(ChDispInputPageTest, TheFramesDrawTheirCellGrid)
{
    const std::vector<CChDispPaneAuxSendsFrm*> frames = All<CChDispPaneAuxSendsFrm>();
    ASSERT_EQ(frames.size(), 1u);
    const SRect16 abs = frames[0]->GetAbsRect();
    // The vertical line between the columns and the outline's left edge.
    EXPECT_TRUE(LcdPixelIs(abs.left + 81, abs.top + 50, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 2, abs.top + 50, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.top + 50, CChDispPaneSendsFrm::kBandColor));
}

TEST_F(ChDispInputPageTest, TheGraphGridColumnsMarkTheDecades)
{
    const std::vector<CChDispPaneEqGraph4*> graphs = All<CChDispPaneEqGraph4>();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0]->Width(), 121);
    EXPECT_EQ(graphs[0]->Height(), 41);
    const auto columns = graphs[0]->GetScale().GetColumns();
    std::vector<int> shown(columns.begin(), columns.end());
    for (const int x : {0, 28, 68, 108, 120}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), x), shown.end()) << x;
    }
}

TEST_F(ChDispInputPageTest, TheDirectOutBoxShowsTheChannelsPoint)
{
    CLCDCrsValueBoxSqr* box = nullptr;
    for (CLCDCrsValueBoxSqr* b : All<CLCDCrsValueBoxSqr>()) {
        auto* control = dynamic_cast<CUICtrlPrm*>(b->GetControl());
        if (control != nullptr && control->GetAddress() == test::ChPrm(CTargetCh::kCh, 0, ch_disp::kDirectOutPoint)) {
            box = b;
        }
    }
    ASSERT_NE(box, nullptr);
    const char* const points[] = {"PRE PHASE", "PRE EQ", "PRE FADER", "POST FADER"};
    for (int value = 0; value < 4; ++value) {
        Put(test::ChPrm(CTargetCh::kCh, 0, ch_disp::kDirectOutPoint), value);
        std::array<char, 16> text{};
        box->FormatValue(box->GetControl()->GetRaw(), text);
        EXPECT_STREQ(text.data(), points[value]);
    }
}

TEST_F(ChDispInputPageTest, AnAuxHasNoInputPage)
{
    Select(CTargetCh::kAux, 0);
    Ticks(3);
    EXPECT_TRUE(All<CChDispPaneAuxSendsFrm>().empty());
    Select(CTargetCh::kCh, 4);
    Ticks(3);
    EXPECT_EQ(All<CChDispPaneAuxSendsFrm>().size(), 1u);
}

} // namespace

namespace {

class ChDispOutputPageTest : public ChDispInputPageTest {
protected:
    ChDispOutputPageTest() { Select(CTargetCh::kAux, 0); }
    [[nodiscard]] CUICtrlPrmSelChDlyTime* DelayControl()
    {
        for (CChDispCrsDialDlyTime* dial : All<CChDispCrsDialDlyTime>()) {
            return dynamic_cast<CUICtrlPrmSelChDlyTime*>(dial->GetControl());
        }
        return nullptr;
    }
};

TEST_F(ChDispOutputPageTest, AnAuxShowsTheEightBandEqDelayAndMatrixSends)
{
    EXPECT_TRUE(All<CChDispPaneAuxSendsFrm>().empty());
    EXPECT_EQ(All<CChDispPaneEQGraph8>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneEqBandHolder8>().size(), 8u);
    EXPECT_EQ(All<CChDispPaneMtxSendsFrm>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneDlyTimeInfo>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneVBoxDlyTime>().size(), 1u);
    Select(CTargetCh::kMain, 0);
    EXPECT_EQ(All<CChDispPaneEQGraph8>().size(), 1u);
    EXPECT_EQ(All<CChDispPaneMtxSendsFrm>().size(), 1u);
    // A matrix sends to no matrix; a DCA has no output page.
    Select(CTargetCh::kMtx, 2);
    EXPECT_EQ(All<CChDispPaneEQGraph8>().size(), 1u);
    EXPECT_TRUE(All<CChDispPaneMtxSendsFrm>().empty());
    EXPECT_EQ(All<CChDispPaneDlyTimeInfo>().size(), 1u);
    Select(CTargetCh::kDca, 1);
    EXPECT_TRUE(All<CChDispPaneEQGraph8>().empty());
}

TEST_F(ChDispOutputPageTest, TheGraphGridMarksItsTenFrequencies)
{
    const std::vector<CChDispPaneEQGraph8*> graphs = All<CChDispPaneEQGraph8>();
    ASSERT_EQ(graphs.size(), 1u);
    const auto columns = graphs[0]->GetGridColumns();
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.end()),
              (std::vector<int>{0, 31, 56, 80, 112, 136, 160, 192, 216, 240}));
}

TEST_F(ChDispOutputPageTest, TheDelayDialFollowsTheUnitAndTheBus)
{
    CUICtrlPrmSelChDlyTime* control = DelayControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 0, ch_disp::kDelayTime));
    ASSERT_TRUE(GetSysPrmRW().SetClamped(ch_disp::kDelayUnit, -1));
    Ticks(3);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 0, ch_disp::kDelaySamples));
    ASSERT_TRUE(GetSysPrmRW().SetClamped(ch_disp::kDelayUnit, 0));
    Ticks(3);
    Select(CTargetCh::kAux, 3);
    control = DelayControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 3, ch_disp::kDelayTime));
}

} // namespace

namespace {

TEST_F(ChDispOutputPageTest, AnAuxAssignsToMainByItsLcrSwitch)
{
    // The address each switch of the assignment block edits.
    const auto edited = [this] {
        std::set<prm::Address> addresses;
        for (CChDispPanePrmBlkOutLCR* block : All<CChDispPanePrmBlkOutLCR>()) {
            for (CLCDCrsColorBtnBase* button : test::PanesOf<CLCDCrsColorBtnBase>(block)) {
                if (auto* control = dynamic_cast<CUICtrlPrm*>(button->GetControl()); control != nullptr) {
                    addresses.insert(control->GetAddress());
                }
            }
        }
        return addresses;
    };
    Put(test::ChPrm(CTargetCh::kAux, 0, ch_disp::kLcrOn), 1);
    EXPECT_EQ(edited(), (std::set<prm::Address>{test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToMain)}));
    Put(test::ChPrm(CTargetCh::kAux, 0, ch_disp::kLcrOn), 0);
    EXPECT_EQ(edited(), (std::set<prm::Address>{test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToLr),
                                                test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToC)}));
}

} // namespace
