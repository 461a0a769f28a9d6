/*
 * Drives the meter screen's layer view, which the meter key and then F2 open, with 16 strips whose
 * targets follow the layer keys. According to its target's kind, a strip carries a fader bound to
 * the target plus dynamics meters, an EQ thumbnail, a preamp block that follows the patched input
 * board, a pan or balance block, or DCA group-assignment boxes. Tests check the bindings, the
 * sub-display texts and the coupling between cursor and channel selection. They also check that a
 * layer change draws the view pixel for pixel as a fresh open does. The DCA fixture adds a
 * recording opener for the group-assignment window.
 */
#include "console/screens/meter/CLCDScreenMeterLV.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDMouse.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/screens/meter/CMeterLVGrpAsgn.h"
#include "console/screens/meter/CMeterLVPaneChStrip.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/surface/CLCDFramePanes.h"
#include "console/surface/CUIPanelChHandler.h"
#include "tests/console/screens/meter/MeterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kStrips = 16;

class MeterLayerViewTest : public test::MeterScreenFixture {
protected:
    MeterLayerViewTest()
    {
        // The F key at index 1 is the layer view, as the label test below confirms.
        Press(test::kMeterHostKey);
        Press(test::kHostFKey + 1);
    }

    CLCDScreenMeterLV* View() const { return dynamic_cast<CLCDScreenMeterLV*>(Screen()); }
    CMeterLVPaneChStrip* Strip(int position) const
    {
        // Strips are found by id, which is kStripIdBase plus the position.
        return dynamic_cast<CMeterLVPaneChStrip*>(
            Screen()->FindDescendantById(static_cast<std::int16_t>(meter_lv::kStripIdBase + position)));
    }
    CTargetCh Target(int position) const
    {
        const CTargetChServer* target = View()->GetStripTarget(position);
        // Copies the kind and index so Equals can compare them.
        return {target->GetKind(), target->GetIndex()};
    }
    CHMICursor* Focused() const { return Screen()->GetFocused(); }
    template <class T>
    T* In(int position) const
    {
        std::vector<T*> found = Find<T>(Strip(position));
        // Returns the first match in the strip, or null when it has none.
        return found.empty() ? nullptr : found.front();
    }
    // The buttons of a strip, by their face.
    CLCDCrsVImgBtn2S* ButtonOf(int position, const SHMIPackedImage& face) const
    {
        for (CLCDCrsVImgBtn2S* button : Find<CLCDCrsVImgBtn2S>(Strip(position))) {
            // Matches the face by address, so the art function must return the same image object
            // on each call.
            if (button->GetImage() == &face) return button;
        }
        return nullptr;
    }
    prm::Address BoundAddress(CHMICtrlHolder* holder) const
    {
        auto* control = dynamic_cast<CHMICtrlPrm*>(holder->GetControl());
        // Returns 0 when the control is not a parameter control.
        return control != nullptr ? control->GetAddress() : 0;
    }
    std::vector<std::string> NameTitles() const
    {
        std::vector<std::string> titles;
        for (CMeterLVPaneNameBoxKQ52* box : Find<CMeterLVPaneNameBoxKQ52>()) {
            const CMeterLVPaneNameBoxKQ52::STitles t = box->GetTitles();
            // Joins a box's two titles with a slash, and a box without a second title gives its
            // first alone.
            titles.emplace_back(std::string(t.first) + (t.second != nullptr ? std::string("/") + t.second : ""));
        }
        return titles;
    }
};

TEST_F(MeterLayerViewTest, FTwoShowsTheSixteenStripsOfTheLayer)
{
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(ScreenTitle(), "METER");
    EXPECT_EQ(KeyLabel(1), "LAYER\rVIEW");
    EXPECT_EQ(KeyLabel(0), "METER");
    EXPECT_EQ(KeyLabel(5), "METER\rSETUP");
    EXPECT_EQ(Find<CMeterLVPaneSwitcher>().at(0)->GetLayoutKind(), 4);
    EXPECT_EQ(Find<CMeterLVPaneChStripKQ52>().size(), static_cast<std::size_t>(kStrips));
    for (int p = 0; p < kStrips; ++p) {
        SCOPED_TRACE(p);
        ASSERT_NE(Strip(p), nullptr);
        EXPECT_TRUE(Target(p).Equals(CTargetCh::kCh, p));
        // Channel targets give mode 1, while on the bus layer a DCA strip reads 2.
        EXPECT_EQ(Strip(p)->GetMode(), 1);
        EXPECT_EQ(Strip(p)->Width(), 37);
        EXPECT_EQ(Strip(p)->Height(), 320);
    }
    EXPECT_EQ(NameTitles(), (std::vector<std::string>{"CH", "CH"}));
    // The strips edit their channels' faders.
    EXPECT_EQ(BoundAddress(Strip(3)), CTargetCh(CTargetCh::kCh, 3).PrmAddress(8));
}

TEST_F(MeterLayerViewTest, TheFaderKnobFollowsTheLevelOnTheNextTick)
{
    CMeterLVPaneChStrip* strip = Strip(2);
    const SPoint16 origin = strip->GetAbsOrigin();
    // The knob's index line: the white middle row of the knob picture.
    const auto indexAt = [&](SPoint16 knob) { return PixelIs(origin.x + knob.x + 7, origin.y + knob.y + 10, 15); };
    const SPoint16 before = strip->GetKnobPosition();
    EXPECT_TRUE(indexAt(before));
    // A level of 0 puts the knob more than 10 pixels higher.
    PutPrm(CTargetCh(CTargetCh::kCh, 2).PrmAddress(8), 0);
    const SPoint16 after = strip->GetKnobPosition();
    ASSERT_LT(after.y, before.y - 10);
    EXPECT_TRUE(indexAt(after));
    // The knob's old place has been redrawn without the index line.
    EXPECT_FALSE(indexAt(before));
}

TEST_F(MeterLayerViewTest, LayerKeysRetargetTheStrips)
{
    // Layer 1 shifts the channel targets by 16.
    Press(test::kHostLayerKey + 1);
    for (int p = 0; p < kStrips; ++p) {
        EXPECT_TRUE(Target(p).Equals(CTargetCh::kCh, 16 + p)) << p;
    }
    EXPECT_EQ(BoundAddress(Strip(0)), CTargetCh(CTargetCh::kCh, 16).PrmAddress(8));

    // Layer 2 holds AUX 1 to 8, then MTX 1 to 4 and DCA 1 to 4 in the last eight positions.
    Press(test::kHostLayerKey + 2);
    for (int p = 0; p < 8; ++p) {
        EXPECT_TRUE(Target(p).Equals(CTargetCh::kAux, p)) << p;
    }
    for (int p = 0; p < 4; ++p) {
        EXPECT_TRUE(Target(8 + p).Equals(CTargetCh::kMtx, p)) << p;
        EXPECT_TRUE(Target(12 + p).Equals(CTargetCh::kDca, p)) << p;
    }
    EXPECT_EQ(NameTitles(), (std::vector<std::string>{"AUX", "MTX/DCA"}));
    EXPECT_EQ(Strip(12)->GetMode(), 2);
    // A DCA strip carries two group-assignment boxes, and the DCA tests below use tabs 0 and 1.
    EXPECT_EQ(Find<CMeterLVCrsDcaGrpAsgn>(Strip(12)).size(), 2u);
    // A DCA fader edits the DCA level.
    EXPECT_EQ(BoundAddress(Strip(13)), 0x0B010005u);
}

// The soft-key row after a layer change (only its layer strip redraws) is
// byte for byte the row redrawn whole, and the strip has the layer's colour.
TEST_F(MeterLayerViewTest, ALayerChangeLeavesTheSoftKeyRowAsAFreshScreenDrawsIt)
{
    std::vector<CLCDPaneFrameFKey*> rows;
    // Collects the soft-key rows of every window in the group, and exactly one must exist.
    for (CHMIWindow* w = GetCurrentWindowGroup()->GetFront(); w != nullptr; w = w->GetNext()) {
        for (CLCDPaneFrameFKey* row : Find<CLCDPaneFrameFKey>(w)) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 1u);
    const SRect16 area = rows.front()->GetAbsRect();
    for (const int layer : {1, 2, 3, 0}) {
        SCOPED_TRACE(layer);
        Press(test::kHostLayerKey + layer);
        // This is the row as the layer change left it, before the full redraw.
        const std::vector<std::uint8_t> changed = LcdPixels(area);
        EXPECT_TRUE(PixelIs(area.left + CLCDPaneFrameFKey::kStrip.left, area.top + CLCDPaneFrameFKey::kStrip.top,
                            CLCDPaneFrameFKey::GetStripColor()));
        // The whole row, soft keys and strip, redrawn in the same state.
        rows.front()->Draw();
        // Compares the partly redrawn row with the full redraw.
        EXPECT_TRUE(changed == LcdPixels(area));
    }
}

// After a layer change the view is byte for byte the view opened afresh on
// that layer: no rim of a dial's old knob beside its face, no gain-reduction
// meter of the old channel, no fader knob at the level of the old kind's
// parameter. The focus is put on the first strip's fader both times and its
// highlight drawn last: its top row lies on the name box above the strip,
// and which of the two draws last depends on how the focus got there.
TEST_F(MeterLayerViewTest, ALayerChangeDrawsTheViewAsAFreshOpenDoes)
{
    // Both captures focus strip 0, wait three ticks and draw its highlight last, so the draw over
    // the name box ends the same way.
    const auto screenPixels = [&] {
        Screen()->SetFocus(Strip(0));
        Ticks(3);
        static_cast<CHMICursor*>(Strip(0))->DrawHighlight();
        return LcdPixels(Screen()->GetAbsRect());
    };
    (void)screenPixels();
    for (const int layer : {1, 2, 3, 0}) {
        SCOPED_TRACE(layer);
        Press(test::kHostLayerKey + layer);
        const std::vector<std::uint8_t> changed = screenPixels();
        // F1 goes to the meter screen and F2 reopens the layer view on the layer just pressed.
        Press(test::kHostFKey + 0);
        Press(test::kHostFKey + 1);
        ASSERT_NE(View(), nullptr);
        const std::vector<std::uint8_t> fresh = screenPixels();
        ASSERT_EQ(changed.size(), fresh.size());
        std::size_t differing = 0;
        // Counts the differing bytes, so a failure shows how many there are.
        for (std::size_t i = 0; i < fresh.size(); ++i) differing += changed[i] != fresh[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

TEST_F(MeterLayerViewTest, AChannelStripCarriesDynamicsMetersAndTheirLetters)
{
    CMeterLVPaneMeterGCL* meters = In<CMeterLVPaneMeterGCL>(4);
    ASSERT_NE(meters, nullptr);
    ASSERT_EQ(meters->GetMeters().size(), 2u);
    // The gate and compressor meters sit at slot bases 80 and 112 plus the strip position.
    EXPECT_EQ(meters->GetMeters()[0].slot, 80 + 4);
    EXPECT_EQ(meters->GetMeters()[1].slot, 112 + 4);
    EXPECT_TRUE(meters->HasGate());
    EXPECT_TRUE(meters->HasComp());
    EXPECT_EQ(In<CMeterLVPaneMeterVSF>(4)->GetListener().GetMeterIndex(), 18 + 4);
    EXPECT_NE(In<CMeterLVPaneEQGraph>(4), nullptr);

    // On the bus layer: the limiter of AUX 3, "C" for a compressor type.
    Press(test::kHostLayerKey + 2);
    meters = In<CMeterLVPaneMeterGCL>(2);
    ASSERT_EQ(meters->GetMeters().size(), 1u);
    // The limiter's slot base is 147.
    EXPECT_EQ(meters->GetMeters()[0].slot, 147 + 2);
    EXPECT_FALSE(meters->HasGate());
    const CTargetCh aux3(CTargetCh::kAux, 2);
    // Parameter 62 of the AUX picks the letter: 1 gives C and 0 gives L.
    PutPrm(aux3.PrmAddress(62), 1);
    EXPECT_STREQ(meters->LimiterLetter(), "C");
    PutPrm(aux3.PrmAddress(62), 0);
    EXPECT_STREQ(meters->LimiterLetter(), "L");
    // CH to AUX: no input block, the 8-band EQ.
    EXPECT_EQ(In<CMeterLVPaneEQGraph>(2), nullptr);
    EXPECT_NE(In<CMeterLVPaneEQGraph8>(2), nullptr);
    EXPECT_EQ(In<CMeterLVPanePrmBlkIB>(2), nullptr);
}

TEST_F(MeterLayerViewTest, ThePreampFollowsTheBoardOfThePatchedInput)
{
    const std::int32_t port = GetCurrentPrmRW().Get(0x03000000); // CH 1's input patch
    ASSERT_GE(port, 0);
    // The board of the patched port, with the port number in bits 16 and up.
    const prm::Address board = 0x01000000u | static_cast<prm::Address>(port) << 16;
    const prm::Address phase = CTargetCh(CTargetCh::kCh, 0).PrmAddress(4);
    struct SCase {
        std::int32_t type;
        int mode;
        int phantom; // -1: no button
        int pad;
        int gain;
    };
    // Each case gives a board type, the block's mode, then the parameter numbers on the board for
    // phantom, pad and gain. Type 5 has a gain only, and type 2 has none of them.
    const SCase cases[] = {{1, 1, 3, 2, 1}, {3, 2, 13, 12, 11}, {5, 3, -1, -1, 17}, {2, 0, -1, -1, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        PutPrm(board, c.type);
        CMeterLVPanePrmBlkIB* block = In<CMeterLVPanePrmBlkIB>(0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetStoredMode(), c.mode);
        CLCDCrsVImgBtn2S* phantom = ButtonOf(0, meter_lv_art::PhantomFace());
        CLCDCrsVImgBtn2S* pad = ButtonOf(0, meter_lv_art::PadFace());
        ASSERT_NE(ButtonOf(0, meter_lv_art::PhaseFace()), nullptr);
        // Phase stays on the channel's parameter 4 whatever the board is.
        EXPECT_EQ(BoundAddress(ButtonOf(0, meter_lv_art::PhaseFace())), phase);
        if (c.phantom < 0) {
            EXPECT_EQ(phantom, nullptr);
            EXPECT_EQ(pad, nullptr);
        } else {
            ASSERT_NE(phantom, nullptr);
            ASSERT_NE(pad, nullptr);
            EXPECT_EQ(BoundAddress(phantom), board | static_cast<prm::Address>(c.phantom));
            EXPECT_EQ(BoundAddress(pad), board | static_cast<prm::Address>(c.pad));
        }
        CLCDCrsDialSSR* gain = In<CLCDCrsDialSSR>(0);
        if (c.gain < 0) {
            EXPECT_EQ(gain, nullptr);
        } else {
            ASSERT_NE(gain, nullptr);
            EXPECT_EQ(BoundAddress(gain), board | static_cast<prm::Address>(c.gain));
        }
    }
}

// The drawer that a control's cursor shows on the sub display.
CLCDSubDispPrmDraw* DrawerOf(CHMIPane* control)
{
    auto* frame = dynamic_cast<CLCDCursorFrame*>(control);
    // Returns null unless the pane is a cursor frame with a sub-display drawer attached.
    return frame != nullptr ? dynamic_cast<CLCDSubDispPrmDraw*>(frame->GetAttached()) : nullptr;
}

TEST_F(MeterLayerViewTest, TheStripControlsNameTheirChannelOnTheSubDisplay)
{
    // Stepping the strip with the cursor brings up the sub display.
    CLCDSubDisplay& display = system->GetSubDisplay();
    FocusWidgetCursor(Strip(0)->CHMIPane::GetCursor());
    Ticks(3);
    // The sub display shows another layer until the strip is stepped.
    ASSERT_NE(&display.manager.GetCurrentLayer(), &display.prm);
    // A wheel step with the cursor on the fader switches the display to the parameter layer.
    EmuMouseWheel(0, 120);
    Ticks(3);
    EXPECT_EQ(&display.manager.GetCurrentLayer(), &display.prm);

    // -125 reads as -12.5dB, because the fader value is in tenths of a dB.
    PutPrm(CTargetCh(CTargetCh::kCh, 0).PrmAddress(8), -125);
    SSubDispText shown = SubDispText(*Strip(0), Strip(0)->GetControl()->GetRaw());
    EXPECT_EQ(shown.title, "CH1 FADER");
    EXPECT_EQ(shown.value, "-12.5dB");

    CLCDCrsDialSSN* pan = In<CLCDCrsDialSSN>(1);
    ASSERT_NE(pan, nullptr);
    ASSERT_NE(DrawerOf(pan), nullptr);
    // Strip 1 is CH 2, and the pan's centre value reads C.
    shown = SubDispText(*DrawerOf(pan), CUIValueFormatterPan::kCentre);
    EXPECT_EQ(shown.title, "CH2 PAN");
    EXPECT_EQ(shown.value, "C");

    // The preamp: its value 20 pixels further left while PAD is on.
    const std::int32_t port = GetCurrentPrmRW().Get(0x03000000); // CH 1's input patch
    ASSERT_GE(port, 0);
    const prm::Address board = 0x01000000u | static_cast<prm::Address>(port) << 16;
    PutPrm(board, 1);
    auto* preamp = In<CMeterLVCrsPreampGain>(0);
    ASSERT_NE(preamp, nullptr);
    EXPECT_EQ(SubDispText(*DrawerOf(preamp), 0).title, "CH1 PREAMP SENS");
    EXPECT_EQ(SubDispText(*DrawerOf(preamp), 0).valueEnd, 0);
    // Sub 2 of a type-1 board is the pad, as the preamp table above has it. Switching it on moves
    // the value's end by kPadShift.
    PutPrm(board | 2u, 1);
    EXPECT_EQ(SubDispText(*DrawerOf(preamp), 0).valueEnd, CMeterLVCrsPreampGain::kPadShift);
    // A stereo board's gain has the same title.
    PutPrm(board, 5);
    CLCDCrsDialSSR* sens = In<CLCDCrsDialSSR>(0);
    ASSERT_NE(DrawerOf(sens), nullptr);
    EXPECT_EQ(SubDispText(*DrawerOf(sens), 0).title, "CH1 PREAMP SENS");

    // On the bus layer: a linked AUX's balance and a DCA's fader.
    PutPrm(CTargetCh(CTargetCh::kAux, 0).PrmAddress(3), 1);
    Press(test::kHostLayerKey + 2);
    ASSERT_NE(DrawerOf(In<CLCDCrsDialSSN>(0)), nullptr);
    EXPECT_EQ(SubDispText(*DrawerOf(In<CLCDCrsDialSSN>(0)), 0).title, "AUX1 BALANCE");
    // Position 13 on layer 2 is DCA 2.
    EXPECT_EQ(SubDispText(*Strip(13), Strip(13)->GetControl()->GetRaw()).title, "DCA2 FADER");
}

TEST_F(MeterLayerViewTest, TheEqThumbnailIsFramedInAOnePixelMargin)
{
    CMeterLVPaneEQGraph* graph = In<CMeterLVPaneEQGraph>(3);
    ASSERT_NE(graph, nullptr);
    // The stream gives 17 x 13; the pane fills its 19 x 15 block.
    EXPECT_EQ(graph->Width(), 19);
    EXPECT_EQ(graph->Height(), 15);
    EXPECT_EQ(graph->GetParent()->Width(), 19);
    EXPECT_EQ(graph->GetImage().Width(), 17);
    constexpr int kFrameColour = 0;
    const SPoint16 at = graph->GetAbsOrigin();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{18, 0}, std::pair{0, 14}, std::pair{18, 14}, std::pair{0, 7}}) {
        EXPECT_TRUE(PixelIs(at.x + x, at.y + y, kFrameColour)) << x << "," << y;
    }
    // A flat EQ, switched off: its centre row inside the margin, from the
    // first column to the last of the curve.
    const int centre = 1 + 13 / 2;
    EXPECT_TRUE(PixelIs(at.x + 1, at.y + centre, CLCDPaneEQGraphBase::kOffColor));
    EXPECT_TRUE(PixelIs(at.x + 17, at.y + centre, CLCDPaneEQGraphBase::kOffColor));
    // Column 18 is margin again.
    EXPECT_TRUE(PixelIs(at.x + 18, at.y + centre, kFrameColour));
}

TEST_F(MeterLayerViewTest, AnUnlinkedAuxHasNoPanAndALinkedPairShowsBalance)
{
    Press(test::kHostLayerKey + 2);
    CMeterLVPanePrmBlkPan* pan = In<CMeterLVPanePrmBlkPan>(0);
    ASSERT_NE(pan, nullptr);
    // An unlinked AUX stores mode 0 and shows no dial, while a linked one stores 2 and gets a
    // balance dial.
    EXPECT_EQ(pan->GetStoredMode(), 0);
    EXPECT_EQ(In<CLCDCrsDialSSN>(0), nullptr);
    PutPrm(CTargetCh(CTargetCh::kAux, 0).PrmAddress(3), 1);
    EXPECT_EQ(In<CMeterLVPanePrmBlkPan>(0)->GetStoredMode(), 2);
    EXPECT_NE(In<CLCDCrsDialSSN>(0), nullptr);
    Press(test::kHostLayerKey + 0);
    EXPECT_EQ(In<CMeterLVPanePrmBlkPan>(0)->GetStoredMode(), 1); // an input channel always pans
}

TEST_F(MeterLayerViewTest, MovingTheCursorAcrossStripsSelectsTheirChannels)
{
    // Selecting a channel on the shown layer puts the focus inside its strip.
    Select(CTargetCh::kCh, 4);
    CHMICursor* focused = Focused();
    ASSERT_NE(focused, nullptr);
    ASSERT_TRUE(Strip(4)->GetAbsRect().left <= focused->GetPane()->GetAbsRect().left);
    Press(test::kHostCursorRight);
    // Moving right into the next strip selects channel index 5.
    EXPECT_TRUE(Selected().Equals(CTargetCh::kCh, 5));
    // Selecting a channel moves the cursor into its strip on the same row.
    const std::int16_t row = Focused()->GetPane()->GetAbsRect().top;
    // The focus goes into index 9's strip and keeps the row it was on.
    Select(CTargetCh::kCh, 9);
    EXPECT_EQ(Focused()->GetPane()->GetAbsRect().top, row);
    EXPECT_GE(Focused()->GetPane()->GetAbsRect().left, Strip(9)->GetAbsRect().left);
    EXPECT_LT(Focused()->GetPane()->GetAbsRect().left, Strip(9)->GetAbsRect().right);
    // A channel of another layer moves nothing.
    Select(CTargetCh::kCh, 20);
    EXPECT_EQ(Focused()->GetPane()->GetAbsRect().top, row);
    EXPECT_LT(Focused()->GetPane()->GetAbsRect().left, Strip(9)->GetAbsRect().right);
}

TEST_F(MeterLayerViewTest, AStripThatLosesTheFocusHandsItOnWithoutSelecting)
{
    CLCDCrsVImgBtn2S* solo = ButtonOf(12, meter_lv_art::SoloFace());
    ASSERT_NE(solo, nullptr);
    // Focusing a control in strip 12 selects channel index 12.
    FocusWidgetCursor(solo->CHMIPane::GetCursor());
    Ticks(3);
    ASSERT_TRUE(Selected().Equals(CTargetCh::kCh, 12));
    // Layer 2 turns strip 12 into DCA 1: its channel content and the focused button go.
    Press(test::kHostLayerKey + 2);
    EXPECT_EQ(Strip(12)->GetMode(), 2);
    EXPECT_NE(Focused(), nullptr);
    EXPECT_TRUE(Selected().Equals(CTargetCh::kCh, 12));
    // The focus moves on without changing the selection, and the view is no longer syncing the
    // focus.
    EXPECT_FALSE(View()->IsSyncingFocus());
}

TEST_F(MeterLayerViewTest, SpareTargetsStayNoneBeyondTheSixteenPositions)
{
    // Positions outside 0 to 15 get a target of kind none rather than null.
    for (int position : {16, 23, -1}) {
        CTargetChServer* spare = View()->GetStripTarget(position);
        ASSERT_NE(spare, nullptr) << position;
        EXPECT_EQ(spare->GetKind(), CTargetCh::kNone);
    }
    // With no view there is no target.
    EXPECT_EQ(GetMeterLVStripTarget(nullptr, 0), nullptr);
}

// Records the DCA group assignment opener's calls.
struct SOpened {
    // Fields stay at -1 until the opener is called, and calls counts every call.
    int dca = -1;
    int tab = -1;
    int calls = 0;
};
SOpened g_opened;
void RecordOpen(int dca, int tab)
{
    // Keeps the running count across calls.
    g_opened = {dca, tab, g_opened.calls + 1};
}

class MeterDcaMapTest : public MeterLayerViewTest {
protected:
    MeterDcaMapTest()
    {
        // Works on layer 2, where positions 12 to 15 are DCA 1 to 4.
        Press(test::kHostLayerKey + 2);
        g_opened = {};
        // The opener is global, so the destructor clears it.
        SetDcaGrpAsgnOpener(&RecordOpen);
    }
    ~MeterDcaMapTest() override { SetDcaGrpAsgnOpener(nullptr); }

    CMeterLVCrsDcaGrpAsgn* Box(int dca, int tab) const
    {
        // DCA n is the strip at position 12 + n.
        for (CMeterLVCrsDcaGrpAsgn* box : Find<CMeterLVCrsDcaGrpAsgn>(Strip(12 + dca))) {
            if (box->GetTab() == tab) return box;
        }
        return nullptr;
    }
    // A pixel of a box lit in the colour.
    bool BoxPixelIs(int dca, int tab, int x, int y, int color) const
    {
        const SPoint16 at = Box(dca, tab)->GetAbsOrigin();
        return PixelIs(at.x + x, at.y + y, color);
    }
    void Assign(int kind, int index, int dca, int value)
    {
        // Writes the source's assignment flag for the given DCA.
        PutPrm(CTargetCh(kind, index).GetGroupAssignAddress(CTargetCh::kDca, dca, true), value);
    }
};

TEST_F(MeterDcaMapTest, AssignedChannelsLightTheirLines)
{
    ASSERT_NE(Box(0, 0), nullptr);
    // Tab 0 holds the input channels in colour 23. CH 9 (index 8) lights row 20 of DCA 1's box
    // across x 18 to 21, but not row 19 and not DCA 2's box.
    EXPECT_FALSE(BoxPixelIs(0, 0, 18, 20, 23));
    Assign(CTargetCh::kCh, 8, 0, 1);
    EXPECT_TRUE(BoxPixelIs(0, 0, 18, 20, 23));
    EXPECT_TRUE(BoxPixelIs(0, 0, 21, 20, 23));
    EXPECT_FALSE(BoxPixelIs(0, 0, 18, 19, 23));
    EXPECT_FALSE(BoxPixelIs(1, 0, 18, 20, 23)); // not assigned to DCA 2

    struct SCase {
        int kind;
        int index;
        int y;
    };
    for (const SCase& c : {SCase{CTargetCh::kMainC, 0, 34}, SCase{CTargetCh::kAux, 2, 6}, SCase{CTargetCh::kMtx, 1, 22}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.index);
        // On tab 1, AUX lines are drawn in 54, MTX lines in 87 and MAIN lines in 36.
        const int color = c.kind == CTargetCh::kAux ? 54 : c.kind == CTargetCh::kMtx ? 87 : 36;
        EXPECT_FALSE(BoxPixelIs(1, 1, 18, c.y, color));
        Assign(c.kind, c.index, 1, 1);
        EXPECT_TRUE(BoxPixelIs(1, 1, 18, c.y, color));
    }
    // MAIN L and R are a pair: both lines show MAIN L's assignment.
    EXPECT_FALSE(BoxPixelIs(1, 1, 18, 30, 36));
    Assign(CTargetCh::kMain, 0, 1, 1);
    EXPECT_TRUE(BoxPixelIs(1, 1, 18, 30, 36));
    EXPECT_TRUE(BoxPixelIs(1, 1, 18, 32, 36));
    // Row 31 between the pair's two lines stays dark.
    EXPECT_FALSE(BoxPixelIs(1, 1, 18, 31, 36));
}

TEST_F(MeterDcaMapTest, ALinkedPairShowsTheLeadsAssignment)
{
    Assign(CTargetCh::kCh, 0, 0, 1);
    EXPECT_TRUE(BoxPixelIs(0, 0, 18, 2, 23));
    EXPECT_FALSE(BoxPixelIs(0, 0, 18, 4, 23));
    // Parameter 3 links CH 1 with CH 2, and CH 2's line then shows CH 1's assignment.
    PutPrm(CTargetCh(CTargetCh::kCh, 0).PrmAddress(3), 1);
    EXPECT_TRUE(BoxPixelIs(0, 0, 18, 4, 23));
    // Unlinked, CH 2 shows its own assignment again.
    PutPrm(CTargetCh(CTargetCh::kCh, 0).PrmAddress(3), 0);
    // Clears CH 2's own assignment, so after the unlink its line is dark while CH 1's stays lit.
    const prm::Address own = CTargetCh(CTargetCh::kCh, 1).GetGroupAssignAddress(CTargetCh::kDca, 0, false);
    PutPrm(own, 0);
    EXPECT_FALSE(BoxPixelIs(0, 0, 18, 4, 23));
    EXPECT_TRUE(BoxPixelIs(0, 0, 18, 2, 23));
}

TEST_F(MeterDcaMapTest, EnterOrAClickOnABoxOpensTheGroupAssignment)
{
    FocusWidgetCursor(Box(2, 1)->CHMIPane::GetCursor());
    Ticks(2);
    // Enter on the focused box opens its DCA and tab, indices 2 and 1.
    Press(test::kHostEnter);
    EXPECT_EQ(g_opened.calls, 1);
    EXPECT_EQ(g_opened.dca, 2);
    EXPECT_EQ(g_opened.tab, 1);
    const SPoint16 at = Box(0, 0)->GetAbsOrigin();
    // A click opens the clicked box's DCA and tab and moves the focus onto it.
    Click(at.x + 5, at.y + 5);
    EXPECT_EQ(g_opened.calls, 2);
    EXPECT_EQ(g_opened.dca, 0);
    EXPECT_EQ(g_opened.tab, 0);
    EXPECT_EQ(Focused(), Box(0, 0)->CHMIPane::GetCursor());
}

} // namespace
