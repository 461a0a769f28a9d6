// CHANNEL DISPLAY's input page as a person reaches it: CH 1 selected, the
// panel's CH DISP key pressed through the bridge.

#include "console/screens/chdisplay/ChDispPages.h"

#include "console/lcd/CLCDColors.h"
#include "console/params/PrmNumbers.h"
#include "console/screens/chdisplay/ChDispDelay.h"
#include "console/screens/chdisplay/ChDispFrom.h"
#include "console/params/UserRights.h"

#include "console/hmi/CHMIControl.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneDial.h"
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

// Checks the CHANNEL DISPLAY pages by walking the current LCD screen's pane tree, for three cases:
// the input page (CH selected), the output page (AUX, MAIN, MTX) and the matrix page with its FROM
// holders. ChDispInputPageTest presses the CH DISP key code and runs three ticks in its
// constructor, so the page already exists when a test body starts. The output and matrix fixtures
// derive from it and only change the selection afterwards, so each of their pages is reached from
// CH 1's input page. Tests find panes by class and compare rectangles, parameter addresses and LCD
// pixels, writing parameters with Put to make the panes rebuild.
constexpr std::int32_t kHostChDisplayKey = 0x0C01;

class ChDispInputPageTest : public test::EmuScreenFixture {
protected:
    ChDispInputPageTest()
    {
        // The key goes through the emulator bridge the way the panel's key would; the ticks that
        // follow let it be handled and the screen be built before any test calls
        // GetCurrentLCDScreen.
        Press(kHostChDisplayKey);
        Ticks(3);
    }
    template <class T>
    std::vector<T*> All()
    {
        // Collects every pane of class T under the current screen. Tests call this again after a
        // Put or Select instead of keeping older pointers, because the holders may be replaced
        // when a page rebuilds.
        return test::PanesOf<T>(GetCurrentLCDScreen());
    }
    [[nodiscard]] CChDispPaneAuxSendHolder* AuxHolder(int bus)
    {
        // Linear search by bus number. It returns null when no holder has that bus, so every
        // caller asserts before using the result. Tests only ask for 0, 2, 4 and 6: one holder per
        // pair of buses.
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
            // Bars without a control are skipped. The set collapses duplicate ids, so a pair's two
            // bars with distinct ids count twice and a repeated id counts once.
            if (bar->GetControl() != nullptr) ids.insert(bar->GetControl()->GetId());
        }
        return ids;
    }
};

TEST_F(ChDispInputPageTest, TheCentreShowsTheBlocksOfAnInputChannel)
{
    // Each block of the input centre must appear exactly once. A second copy would mean the page
    // was built twice into the host.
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
    // Aux holders sit in a 2 x 2 grid with columns at x 3 and 82 and rows at y 17 and 101. Each is
    // 78 wide and 83 tall; for example, bus 2 gives {3, 101, 81, 184}.
    for (const SCell c : {SCell{0, 3, 17}, SCell{2, 3, 101}, SCell{4, 82, 17}, SCell{6, 82, 101}}) {
        SCOPED_TRACE(c.bus);
        CChDispPaneAuxSendHolder* h = AuxHolder(c.bus);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->GetRect(), (SRect16{static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y),
                                        static_cast<std::int16_t>(c.x + 78), static_cast<std::int16_t>(c.y + 83)}));
    }
    for (CChDispPaneMtxSendHolder* h : mtx) {
        // The two matrix holders share the top row. Bus 0 takes the left column and any other bus
        // the right one, and both span y 17 to 100.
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
    // Eight ids across four holders: each holder carries two send bars, one for each bus of its
    // pair, with ids 3000 upward.
    EXPECT_EQ(aux, (std::set<int>{3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007}));
    for (CChDispPaneMtxSendHolder* h : All<CChDispPaneMtxSendHolder>()) {
        // Matrix send bars may carry ids, but only below the 3000 range that the aux levels use.
        for (const int id : BarIds(h)) EXPECT_LT(id, 3000);
    }
}

TEST_F(ChDispInputPageTest, ALinkedPairShowsItsPanAndOneSendWithoutTheSeparator)
{
    CChDispPaneAuxSendHolder* h = AuxHolder(0);
    ASSERT_NE(h, nullptr);
    // Unlinked, the holder draws a separator (colour 0) between its two buses and shows no pan
    // fader.
    EXPECT_EQ(h->GetSeparatorColor(), 0);
    EXPECT_TRUE(test::PanesOf<CLCDCrsFaderPanHS>(h).empty());
    // Linking the pair replaces the holder's content, so the holder is fetched again before the
    // next checks.
    Put(test::ChPrm(CTargetCh::kAux, 0, prm::kStripLink), 1);
    h = AuxHolder(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSeparatorColor(), kLCDColorStripBack);
    EXPECT_EQ(test::PanesOf<CLCDCrsFaderPanHS>(h).size(), 1u);
    // Linked, only one send bar is left. Its id 3001 is the second of the pair's two ids, 3000 and
    // 3001.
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
    // Half height is the border between the two buses' halves. Pen 0 there at x + 40 is the
    // separator, and three pixels above it shows the strip background.
    const int y = abs.top + ch_disp::kHalfHeight;
    EXPECT_TRUE(LcdPixelIs(abs.left + 40, y, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 40, y - 3, kLCDColorStripBack));
    Put(test::ChPrm(CTargetCh::kAux, 2, prm::kStripLink), 1);
    // The ticks let the relinked holder draw before its pixels are read. Once linked, half height
    // at the left edge shows background, with no separator drawn.
    Ticks(3);
    h = AuxHolder(2);
    ASSERT_NE(h, nullptr);
    abs = h->GetAbsRect();
    EXPECT_TRUE(LcdPixelIs(abs.left + 2, abs.top + ch_disp::kHalfHeight, kLCDColorStripBack));
}

TEST_F(ChDispInputPageTest, TheFramesDrawTheirCellGrid)
{
    const std::vector<CChDispPaneAuxSendsFrm*> frames = All<CChDispPaneAuxSendsFrm>();
    ASSERT_EQ(frames.size(), 1u);
    const SRect16 abs = frames[0]->GetAbsRect();
    // The vertical line between the columns and the outline's left edge.
    EXPECT_TRUE(LcdPixelIs(abs.left + 81, abs.top + 50, 0));
    EXPECT_TRUE(LcdPixelIs(abs.left + 2, abs.top + 50, 0));
    // The outline is drawn at x 2, and the band background still shows at x 1 outside it.
    EXPECT_TRUE(LcdPixelIs(abs.left + 1, abs.top + 50, kLCDColorBandBack));
}

TEST_F(ChDispInputPageTest, TheGraphGridColumnsMarkTheDecades)
{
    const std::vector<CChDispPaneEqGraph4*> graphs = All<CChDispPaneEqGraph4>();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0]->Width(), 121);
    EXPECT_EQ(graphs[0]->Height(), 41);
    // The graph is 121 pixels wide, so 120 is its last column. The inner marks 28, 68 and 108 are
    // 40 pixels apart, one decade each.
    const auto columns = graphs[0]->GetScale().GetColumns();
    std::vector<int> shown(columns.begin(), columns.end());
    for (const int x : {0, 28, 68, 108, 120}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), x), shown.end()) << x;
    }
}

TEST_F(ChDispInputPageTest, TheDirectOutBoxShowsTheChannelsPoint)
{
    CLCDCrsValueBoxSqr* box = nullptr;
    // The loop keeps the last box whose control edits CH 1's direct-out point; other value boxes
    // on the page are skipped.
    for (CLCDCrsValueBoxSqr* b : All<CLCDCrsValueBoxSqr>()) {
        auto* control = dynamic_cast<CUICtrlPrm*>(b->GetControl());
        if (control != nullptr && control->GetAddress() == test::ChPrm(CTargetCh::kCh, 0, prm::kDirectOutPoint)) {
            box = b;
        }
    }
    ASSERT_NE(box, nullptr);
    const char* const points[] = {"PRE PHASE", "PRE EQ", "PRE FADER", "POST FADER"};
    // Each written value is formatted from the control's raw value into a 16-character buffer.
    // Values 0 to 3 must map in order to the four point names.
    for (int value = 0; value < 4; ++value) {
        Put(test::ChPrm(CTargetCh::kCh, 0, prm::kDirectOutPoint), value);
        std::array<char, 16> text{};
        box->FormatValue(box->GetControl()->GetRaw(), text);
        EXPECT_STREQ(text.data(), points[value]);
    }
}

TEST_F(ChDispInputPageTest, AnAuxHasNoInputPage)
{
    // Selecting an AUX replaces the input page, so the aux sends frame disappears. Selecting CH 5
    // brings it back, so the page follows the selected channel's kind rather than its index.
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
    // AUX 1 is selected after the base constructor has already opened CH 1's input page.
    ChDispOutputPageTest() { Select(CTargetCh::kAux, 0); }
    [[nodiscard]] CUICtrlPrmSelChDlyTime* DelayControl()
    {
        // Returns the control of the first delay dial found, cast to the selected-channel delay
        // control. The result is null when there is no dial or the cast fails.
        for (CChDispCrsDialDlyTime* dial : All<CChDispCrsDialDlyTime>()) {
            return dynamic_cast<CUICtrlPrmSelChDlyTime*>(dial->GetControl());
        }
        return nullptr;
    }
};

TEST_F(ChDispOutputPageTest, AnAuxShowsTheEightBandEqDelayAndMatrixSends)
{
    // An AUX shows the eight-band EQ with eight band holders, the matrix sends and the delay
    // blocks; the input page's aux sends are gone.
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
    // Ten grid columns across the wider graph, spaced 24 to 32 pixels apart, with 0 as its left
    // edge.
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.end()),
              (std::vector<int>{0, 31, 56, 80, 112, 136, 160, 192, 216, 240}));
}

TEST_F(ChDispOutputPageTest, TheDelayDialFollowsTheUnitAndTheBus)
{
    CUICtrlPrmSelChDlyTime* control = DelayControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 0, prm::kDelayTime));
    // Writing -1 to the delay unit switches the dial from the time parameter to the samples
    // parameter of the same bus. The unit is set back to 0 before the bus changes, so the last
    // check sees time again.
    ASSERT_TRUE(GetSysPrmRW().SetClamped(ch_disp::kDelayUnit, -1));
    Ticks(3);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 0, prm::kDelaySamples));
    ASSERT_TRUE(GetSysPrmRW().SetClamped(ch_disp::kDelayUnit, 0));
    Ticks(3);
    // After a new selection the dial is looked up again. Its control then addresses AUX 4's delay
    // time (index 3), not AUX 1's.
    Select(CTargetCh::kAux, 3);
    control = DelayControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetAddress(), test::ChPrm(CTargetCh::kAux, 3, prm::kDelayTime));
}

} // namespace

namespace {

TEST_F(ChDispOutputPageTest, DialFramesCoverTheirValueBoxes)
{
    // The bus pan dial: its frame reaches over the PAN box below, its steps detent at the centre.
    CLCDCrsDialSP* pan = nullptr;
    // Keeps the last dial whose control edits AUX 1's pan to main.
    for (CLCDCrsDialSP* dial : All<CLCDCrsDialSP>()) {
        auto* control = dynamic_cast<CUICtrlPrm*>(dial->GetControl());
        if (control != nullptr && control->GetAddress() == test::ChPrm(CTargetCh::kAux, 0, prm::kToMainPan)) {
            pan = dial;
        }
    }
    ASSERT_NE(pan, nullptr);
    // Compared by address: the dial must use the shared pan converter object, not a copy of it.
    EXPECT_EQ(&pan->GetConverter(), &GetPanDialValueConverter());
    // The frame reaches 16 pixels to each side, 2 above and 22 below the dial, which is enough to
    // take in the PAN box under it.
    EXPECT_EQ(pan->GetMargins(), (SRect16{-16, -2, 16, 22}));
    // The delay dial's frame covers the value box to its right.
    const std::vector<CChDispCrsDialDlyTime*> delay = All<CChDispCrsDialDlyTime>();
    ASSERT_EQ(delay.size(), 1u);
    EXPECT_EQ(delay[0]->GetMargins(), (SRect16{-4, -5, 84, 5}));
    const std::vector<CChDispPaneVBoxDlyTime*> boxes = All<CChDispPaneVBoxDlyTime>();
    ASSERT_EQ(boxes.size(), 1u);
    // The static_cast calls the cursor frame's GetRect, which already includes the 84-pixel right
    // margin. The checks below require that rectangle to enclose the value box's absolute
    // rectangle horizontally.
    const SRect16 frame = static_cast<CLCDCursorFrame*>(delay[0])->GetRect();
    const SRect16 box = boxes[0]->GetAbsRect();
    EXPECT_LE(frame.left, box.left);
    EXPECT_GE(frame.right, box.right);
}

TEST_F(ChDispOutputPageTest, AnAuxAssignsToMainByItsLcrSwitch)
{
    // The address each switch of the assignment block edits.
    const auto edited = [this] {
        // Gathers the address of every parameter-driven colour button in the output assignment
        // blocks. The set lets the result be compared regardless of button order.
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
    Put(test::ChPrm(CTargetCh::kAux, 0, prm::kLcrOn), 1);
    // With LCR on, a single switch edits the AUX's to-main assignment.
    EXPECT_EQ(edited(), (std::set<prm::Address>{test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToMain)}));
    Put(test::ChPrm(CTargetCh::kAux, 0, prm::kLcrOn), 0);
    // With LCR off, two switches edit the separate L/R and C assignments instead.
    EXPECT_EQ(edited(), (std::set<prm::Address>{test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToLr),
                                                test::ChPrm(CTargetCh::kAux, 0, ch_disp::kAuxToC)}));
}

} // namespace

namespace {

// MTX 3 selected: the FROM AUX and FROM MAIN holders send into it.
class ChDispMatrixPageTest : public ChDispInputPageTest {
protected:
    // Index 2 is MTX 3; the base constructor has already opened CH 1's input page first.
    ChDispMatrixPageTest() { Select(CTargetCh::kMtx, 2); }
    [[nodiscard]] CChDispPaneMtxFromHolder* Holder(int kind, int index)
    {
        for (CChDispPaneMtxFromHolder* h : All<CChDispPaneMtxFromHolder>()) {
            // A holder is matched on both kind and index of its source; null when none matches.
            if (h->GetSource().GetKind() == kind && h->GetSource().GetIndex() == index) return h;
        }
        return nullptr;
    }
    static CChDispCtrlPrmMtxFrom* Control(CChDispPaneMtxFromHolder* h)
    {
        // Null when the holder or its send bar is missing, or when the bar's control is not a FROM
        // control.
        return h != nullptr && h->GetSendBar() != nullptr
                   ? dynamic_cast<CChDispCtrlPrmMtxFrom*>(h->GetSendBar()->GetControl())
                   : nullptr;
    }
    static CChEditSubDispDrawMtxFrom* Drawer(CChDispPaneMtxFromHolder* h)
    {
        // The drawer is the object attached to the send bar, not its control; null under the same
        // conditions as Control.
        return h != nullptr && h->GetSendBar() != nullptr
                   ? dynamic_cast<CChEditSubDispDrawMtxFrom*>(h->GetSendBar()->GetAttached())
                   : nullptr;
    }
    // Every FROM control's address, by source.
    std::set<prm::Address> FromAddresses()
    {
        std::set<prm::Address> addresses;
        for (CChDispPaneMtxFromHolder* h : All<CChDispPaneMtxFromHolder>()) {
            // Holders without a FROM control add nothing. Because a set is built, comparing with
            // Expected checks both coverage and that no two holders edit the same address.
            if (CChDispCtrlPrmMtxFrom* control = Control(h); control != nullptr) addresses.insert(control->GetAddress());
        }
        return addresses;
    }
    static std::set<prm::Address> Expected(int matrix)
    {
        // Ten addresses in all: the eight AUX sends, MAIN and MAIN C, each into the given matrix,
        // matching the ten holders.
        std::set<prm::Address> addresses;
        for (int aux = 0; aux < 8; ++aux) addresses.insert(test::ChPrm(CTargetCh::kAux, aux, prm::kMtxSendLevel, matrix));
        addresses.insert(test::ChPrm(CTargetCh::kMain, 0, prm::kMtxSendLevel, matrix));
        addresses.insert(test::ChPrm(CTargetCh::kMainC, 0, prm::kMtxSendLevel, matrix));
        return addresses;
    }
};

TEST_F(ChDispMatrixPageTest, TenHoldersSitInTheirFramesRows)
{
    ASSERT_EQ(All<CChDispPaneMtxFromFrm>().size(), 2u);
    // Two frames hold ten holders between them, and the centre block is the reference for their
    // offsets.
    ASSERT_EQ(All<CChDispPaneMtxFromHolder>().size(), 10u);
    ASSERT_EQ(All<CChDispPanePrmBlkCenter>().size(), 1u);
    const SRect16 centre = All<CChDispPanePrmBlkCenter>().front()->GetAbsRect();
    struct SCell {
        int kind;
        int index;
        int x; // relative to the centre block
        int y;
    };
    // Columns sit at 283 and 362, 79 apart. The aux rows run from 29 to 155 in 42-pixel steps (29,
    // 71, 113, 155), so AUX 1 to 4 fill the left column and AUX 5 to 8 the right, with the main
    // rows below at 219.
    const SCell cells[] = {{CTargetCh::kAux, 0, 283, 29},    {CTargetCh::kAux, 3, 283, 155},
                           {CTargetCh::kAux, 4, 362, 29},    {CTargetCh::kAux, 7, 362, 155},
                           {CTargetCh::kMain, 0, 283, 219},  {CTargetCh::kMainC, 0, 362, 219}};
    for (const SCell& c : cells) {
        SCOPED_TRACE(c.index);
        CChDispPaneMtxFromHolder* h = Holder(c.kind, c.index);
        ASSERT_NE(h, nullptr);
        // Every holder carries the same id, so the id alone does not tell the holders apart.
        EXPECT_EQ(h->GetId(), ch_disp::kFromHolderId);
        const SRect16 abs = h->GetAbsRect();
        EXPECT_EQ(abs.left - centre.left, c.x);
        EXPECT_EQ(abs.top - centre.top, c.y);
        EXPECT_EQ(h->Width(), 78);
        EXPECT_EQ(h->Height(), 41);
    }
}

TEST_F(ChDispMatrixPageTest, EveryFromCursorEditsTheSendIntoTheSelectedMatrix)
{
    // With MTX 3 selected, each cursor edits the send into matrix index 2.
    EXPECT_EQ(FromAddresses(), Expected(2));
    // The on switch and point of the source follow the matrix too.
    CChDispPaneMtxFromHolder* h = Holder(CTargetCh::kAux, 5);
    ASSERT_NE(h, nullptr);
    const std::int32_t onIntoMtx1 = Get(test::ChPrm(CTargetCh::kAux, 5, prm::kMtxSendOn, 0));
    // AUX 6's on switch into MTX 3 is set to the opposite of its value into MTX 1. The listener's
    // cache must then show the MTX 3 value, and after moving to MTX 1 the MTX 1 value.
    Put(test::ChPrm(CTargetCh::kAux, 5, prm::kMtxSendOn, 2), onIntoMtx1 != 0 ? 0 : 1);
    EXPECT_EQ(h->GetSendBar()->OnListener().GetCache(), onIntoMtx1 != 0 ? 0 : 1);
    Select(CTargetCh::kMtx, 0);
    EXPECT_EQ(FromAddresses(), Expected(0));
    h = Holder(CTargetCh::kAux, 5);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->GetSendBar()->OnListener().GetCache(), onIntoMtx1);
    // A linked pair's sends live on its even matrix.
    Put(test::ChPrm(CTargetCh::kMtx, 2, prm::kStripLink), 1);
    Select(CTargetCh::kMtx, 3);
    EXPECT_EQ(FromAddresses(), Expected(2));
}

TEST_F(ChDispMatrixPageTest, AFromCursorObeysTheRightsOnItsSourceBus)
{
    CChDispPaneMtxFromHolder* first = Holder(CTargetCh::kAux, 0);
    CChDispPaneMtxFromHolder* second = Holder(CTargetCh::kAux, 1);
    ASSERT_NE(Control(first), nullptr);
    ASSERT_NE(Control(second), nullptr);
    const prm::Address a1 = test::ChPrm(CTargetCh::kAux, 0, prm::kMtxSendLevel, 2);
    const prm::Address a2 = test::ChPrm(CTargetCh::kAux, 1, prm::kMtxSendLevel, 2);
    (void)GetUsrPrmRW().SetClamped(
        user_rights::WithSub(user_rights::kChannelAccess, user_rights::ChannelCode(CTargetCh::kAux, 0)), 0);
    const std::int32_t before1 = Get(a1);
    const std::int32_t before2 = Get(a2);
    Control(first)->StepValue(1, 0);
    Control(second)->StepValue(1, 0);
    // The ticks let any accepted step land before the values are read back.
    Ticks(2);
    EXPECT_EQ(Get(a1), before1);
    EXPECT_NE(Get(a2), before2);
    // The bus parameter group 8 of the source decides as well.
    (void)GetUsrPrmRW().SetClamped(user_rights::WithSub(user_rights::kBusGroup, 8), 0);
    const std::int32_t now2 = Get(a2);
    Control(second)->StepValue(1, 0);
    Ticks(2);
    EXPECT_EQ(Get(a2), now2);
}

TEST_F(ChDispMatrixPageTest, SubDisplaysNameTheSourceBus)
{
    CChEditSubDispDrawMtxFrom* aux3 = Drawer(Holder(CTargetCh::kAux, 2));
    ASSERT_NE(aux3, nullptr);
    EXPECT_STREQ(aux3->GetCaption(), "AUX");
    // The bus index is zero-based (2), while the name text counts from one: "FROM3 AUX".
    EXPECT_EQ(aux3->GetBus(), 2);
    EXPECT_NE(aux3->GetNameText().find("FROM3 AUX"), std::string::npos) << aux3->GetNameText();
    const struct {
        int kind;
        const char* caption;
    } mains[] = {{CTargetCh::kMain, "MAIN L/R"}, {CTargetCh::kMainC, "MAIN C"}};
    for (const auto& m : mains) {
        CChEditSubDispDrawMtxFrom* drawer = Drawer(Holder(m.kind, 0));
        ASSERT_NE(drawer, nullptr);
        EXPECT_STREQ(drawer->GetCaption(), m.caption);
        // The main rows have no bus number, which shows as -1, and their names use the caption
        // after "FROM ".
        EXPECT_EQ(drawer->GetBus(), -1);
        EXPECT_NE(drawer->GetNameText().find(std::string("FROM ") + m.caption), std::string::npos)
            << drawer->GetNameText();
    }
}

TEST_F(ChDispMatrixPageTest, MainRowsShowTheirSideAndIgnoreTheSelectedSendBus)
{
    const std::vector<CChDispPaneFromMainBG*> rows = All<CChDispPaneFromMainBG>();
    ASSERT_EQ(rows.size(), 2u);
    for (CChDispPaneFromMainBG* row : rows) {
        EXPECT_EQ(row->GetBackColor(), kLCDColorStripBack);
        // A main row has nothing to recolour (UpdateColours reports false) and never takes a
        // selected send bus.
        EXPECT_FALSE(row->UpdateColours());
        EXPECT_EQ(row->SelectedBusIndex(), -1);
    }
    // "C" and "L/R" where a bus row shows its number: text pixels in the pen colour.
    for (CChDispPaneFromMainBG* row : rows) {
        const SRect16 abs = row->GetAbsRect();
        bool inked = false;
        // Scans the 18 x 12 pixels where a bus row shows its number; any pixel in the row's pen
        // proves that text was drawn there.
        for (int x = abs.left + 1; x < abs.left + 19; ++x) {
            for (int y = abs.top + 4; y < abs.top + 16; ++y) inked = inked || LcdPixelIs(x, y, row->GetPen());
        }
        EXPECT_TRUE(inked) << row->GetName().GetKind();
    }
}

TEST_F(ChDispMatrixPageTest, BusRowsShowTheirNameInTheBussColour)
{
    // The value written is expected to give AUX 2 a non-zero strip colour, and the ticks redraw
    // the holder with it.
    Put(test::ChPrm(CTargetCh::kAux, 1, 1), 3);
    Ticks(3);
    CChDispPaneMtxFromHolder* h = Holder(CTargetCh::kAux, 1);
    ASSERT_NE(h, nullptr);
    const SRect16 abs = h->GetAbsRect();
    const int colour = CTargetCh(CTargetCh::kAux, 1).GetStripColor();
    EXPECT_NE(colour, 0);
    // The name box's left edge, clear of the text.
    EXPECT_TRUE(LcdPixelIs(abs.left + 20, abs.top + 3, colour));
}

TEST_F(ChDispMatrixPageTest, TheFrameGridPartsTheRowsAndColumns)
{
    for (CChDispPaneMtxFromFrm* frame : All<CChDispPaneMtxFromFrm>()) {
        const SRect16 abs = frame->GetAbsRect();
        // The expression is simply half the width: the midpoint between the outline inset 2 on
        // each side.
        const int centre = abs.left + (2 + frame->Width() - 2) / 2;
        EXPECT_TRUE(LcdPixelIs(centre, abs.top + 30, 0));
        EXPECT_TRUE(LcdPixelIs(abs.left + 2, abs.top + 30, 0));
        // The row line is checked one 42-pixel step below offset 16, the same step that separates
        // the holders' rows.
        EXPECT_TRUE(LcdPixelIs(abs.left + 10, abs.top + 16 + 42, 0));
    }
}

} // namespace
