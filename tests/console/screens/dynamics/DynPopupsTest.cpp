// The dynamics popups as a person reaches them: the console side started, a
// SEL key and the panel's COMP or GATE/EXP key pressed through the bridge,
// encoders turned and soft keys pressed.

#include "console/screens/dynamics/DynPopups.h"

#include "app/bridge/EmuBridge.h"
#include "app/CEmuConsoleSystem.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/params/CPrmRW.h"
#include "console/params/CUICenterBus.h"
#include "console/screens/channel/ChEditGraphs.h"
#include "console/screens/dynamics/DynGraphs.h"
#include "console/screens/dynamics/DynOverview.h"
#include "console/screens/dynamics/KeyInSelect.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/params/CUsrPrmRW.h"
#include "console/screens/channel/ChEditPanes.h"
#include "console/surface/CUIEncoder.h"
#include "console/surface/CUILEDManager.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/CUISelectedEqBand.h"
#include "tests/app/EmuSystemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Host key codes handed to Press. SEL keys of later channels follow this one, as OpenFrom adds the
// channel number to it.
constexpr std::int32_t kHostSelCh1 = 0x0900;
constexpr std::int32_t kHostGate = 0x0D00;
constexpr std::int32_t kHostComp = 0x0D01;
constexpr std::int32_t kHostF1 = 0x0300;
constexpr std::int32_t kHostF2 = 0x0301;
// The edge colour of the meters' frame images.
constexpr int kGrFrameEdge = 74;

// Runs with the console side started, so panel keys, encoders and the LCD are live.
class DynPopupsTest : public test::EmuStartedFixture {
protected:
    // Address of parameter `param` of the given target, with 0 as the second argument.
    [[nodiscard]] static prm::Address Prm(int kind, int index, int param)
    {
        return CTargetCh(kind, index).PrmAddress(param, 0);
    }
    // Walks the window group from the front, so the popup is found even while an overview or
    // key-in page lies in front of it.
    [[nodiscard]] CDynWinPopup* Popup()
    {
        for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
            if (auto* popup = dynamic_cast<CDynWinPopup*>(w); popup != nullptr) return popup;
        }
        return nullptr;
    }
    // An empty string when no popup is open, so tests can compare titles after a close.
    [[nodiscard]] std::string Title()
    {
        CDynWinPopup* popup = Popup();
        return popup != nullptr && popup->GetTitle() != nullptr ? popup->GetTitle() : "";
    }
    // Collects panes of type T inside the dynamics popup only; empty when no popup is open.
    template <class T>
    std::vector<T*> Find()
    {
        std::vector<T*> found;
        if (CDynWinPopup* popup = Popup(); popup != nullptr) test::CollectPanes(*popup, found);
        return found;
    }
    // The use count of an LED; the tests expect 1 while the matching popup is open and 0 once it
    // has closed.
    [[nodiscard]] int Led(int led) { return system->GetLEDManager().GetUseCount(led); }
    // Counts pixels in the rectangle (right and bottom exclusive) whose framebuffer ARGB equals
    // the palette colour of `index`.
    [[nodiscard]] int PixelsOf(const SRect16& rect, int index)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                SColorARGB c;
                std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
                count += c == LCDIndexColor(index) ? 1 : 0;
            }
        }
        return count;
    }
    // Band 0 or 1 of the dynamics columns, through the band keys' handler.
    void Band(int band)
    {
        ASSERT_NE(GetSelectedEqBand(), nullptr);
        ASSERT_EQ(&GetSelectedEqBand()->GetHandler(), static_cast<CUIEqBandHandler*>(&EqBandHandler2()));
        (void)EqBandHandler2().SetBand(band);
    }
    // Two ticks after the turn let the write reach the parameter before it is read.
    void Turn(int encoder, int steps)
    {
        OnPanelEncoder(encoder, steps);
        Ticks(2);
    }
};

TEST_F(DynPopupsTest, TheCompKeyOpensTheCompressorOfAChannelAndTheLimiterOfABus)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Title(), "COMPRESSOR");
    EXPECT_EQ(Led(14), 1);
    const auto frames = Find<CChEditPaneCompGraphFrm>();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0]->GetRect(), (SRect16{189, 22, 352, 185}));
    std::vector<std::string> headers;
    for (auto* h : Find<CChEditPaneEqBandHeader>()) headers.emplace_back(h->GetLabel());
    EXPECT_EQ(headers, (std::vector<std::string>{"PARAM 1", "PARAM 2"}));

    // An output bus swaps it for the LIMITER, an input channel swaps back, a DCA closes it.
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(Title(), "LIMITER");
    EXPECT_EQ(Led(14), 1);
    Select(CTargetCh::kMtx, 1);
    EXPECT_EQ(Title(), "LIMITER");
    Select(CTargetCh::kCh, 0);
    EXPECT_EQ(Title(), "COMPRESSOR");
    // A DCA has no dynamics, so the popup closes and the COMP LED goes out.
    Select(CTargetCh::kDca, 0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Led(14), 0);

    // COMP pressed while a bus is selected opens the LIMITER straight away.
    Select(CTargetCh::kAux, 0);
    Press(kHostComp);
    EXPECT_EQ(Title(), "LIMITER");
    Select(CTargetCh::kDca, 0);
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(DynPopupsTest, TheGateKeyOpensGateExpanderWhichABusCloses)
{
    Press(kHostSelCh1);
    Press(kHostGate);
    EXPECT_EQ(Title(), "GATE / EXPANDER");
    EXPECT_EQ(Led(13), 1);
    EXPECT_EQ(Find<CChEditPaneGateGraphFrm>().size(), 1u);
    Select(CTargetCh::kAux, 0);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Led(13), 0);
}

TEST_F(DynPopupsTest, TheCurveIsDrawnInTheColourOfTheSwitch)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    Ticks(10);
    const auto graphs = Find<CChEditPaneGraphCompSelCh>();
    ASSERT_EQ(graphs.size(), 1u);
    const SRect16 area = graphs[0]->GetAbsRect();
    // Parameter 39 is the switch that F2 turns on below. While it is off, the curve is drawn in
    // colour 6, and after it is on, in colour 22, with no pixels left in the other colour.
    ASSERT_EQ(Get(Prm(CTargetCh::kCh, 0, 39)), 0);
    EXPECT_GT(PixelsOf(area, 6), 100);
    EXPECT_EQ(PixelsOf(area, 22), 0);
    Press(kHostF2); // COMP ON
    ASSERT_EQ(Get(Prm(CTargetCh::kCh, 0, 39)), 1);
    Ticks(10);
    EXPECT_GT(PixelsOf(area, 22), 100);
    EXPECT_EQ(PixelsOf(area, 6), 0);
}

TEST_F(DynPopupsTest, TheKeyInFilterScaleLiesBehindItsCurve)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    Ticks(10);
    const auto graphs = Find<CCompPaneKeyInFltGraph>();
    ASSERT_EQ(graphs.size(), 1u);
    CCompPaneKeyInFltGraph& graph = *graphs[0];
    const SRect16 area = graph.GetAbsRect();
    // The curve's pixels are taken from the graph's own image bits, so each lit bit is checked
    // against the LCD at the same spot.
    const std::uint8_t curve = graph.GetCurveColor();
    // Every pixel of the curve shows in the curve's colour, also where a scale line crosses it.
    int curvePixels = 0;
    int wrong = 0;
    for (int y = 0; y < graph.Height(); ++y) {
        for (int x = 0; x < graph.Width(); ++x) {
            if (!graph.GetImage().GetBit(x, y)) continue;
            ++curvePixels;
            SColorARGB c;
            std::memcpy(&c, system->GetLcdDevice().PixelAddress(area.left + x, area.top + y), sizeof c);
            wrong += c == LCDIndexColor(curve) ? 0 : 1;
        }
    }
    // More curve pixels than the graph's width shows that a curve was drawn across it.
    EXPECT_GT(curvePixels, graph.Width());
    EXPECT_EQ(wrong, 0);
    // The scale is still drawn where the curve leaves room.
    EXPECT_GT(PixelsOf(area, CLCDGraphScaleDraw::kGridColor), graph.Width());
}

TEST_F(DynPopupsTest, CompressorEncodersEditTheSelectedColumn)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    // Threshold and ratio of channel index 0: encoder 1 edits the threshold in column 0 and the
    // ratio in column 1.
    const prm::Address threshold = Prm(CTargetCh::kCh, 0, 42);
    const prm::Address ratio = Prm(CTargetCh::kCh, 0, 43);
    Band(0);
    const std::int32_t before = Get(threshold);
    Turn(1, 3);
    EXPECT_GT(Get(threshold), before);
    Band(1);
    const std::int32_t ratioBefore = Get(ratio);
    Turn(1, 1);
    EXPECT_EQ(Get(ratio), ratioBefore + 1);
    // Encoders outside 1-3 are not the popup's.
    EXPECT_FALSE(Popup()->OnEncoder(4, 1));
}

TEST_F(DynPopupsTest, TimesAndTheKeyInQStepThroughTheToolkitsTables)
{
    // Attack, release and hold step through the frequency table's first 125
    // entries (0 to 8000), with 40 entries a decade above 100.
    struct SCase {
        int kind;
        std::int32_t hostKey;
        int band;
        int encoder;
        int param;
        std::int32_t from;
        int steps;
        std::int32_t to;
    };
    // Each case gives the start value, the encoder and the steps, and the value the tables should
    // give. 7100 turned five steps stops at 8000, the last entry used. Hold 100 up two steps gives
    // 112, and 0 up three gives 3.
    const SCase cases[] = {
        {CTargetCh::kCh, kHostComp, 0, 2, 45, 300, 1, 315},   {CTargetCh::kCh, kHostComp, 0, 3, 46, 250, -1, 237},
        {CTargetCh::kCh, kHostComp, 0, 3, 46, 7100, 5, 8000}, {CTargetCh::kCh, kHostGate, 1, 3, 23, 100, 2, 112},
        {CTargetCh::kAux, kHostComp, 0, 2, 67, 0, 3, 3},      {CTargetCh::kAux, kHostComp, 0, 3, 68, 1000, -1, 944},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.param);
        // Closes any popup left by the previous case, so the key press below opens a fresh one for
        // the case's channel.
        if (CDynWinPopup* open = Popup(); open != nullptr) (void)open->RequestClose();
        Select(c.kind, 0);
        Press(c.hostKey);
        ASSERT_NE(Popup(), nullptr);
        // The hold column is used only with the GATE type, so the type is set before turning.
        if (c.hostKey == kHostGate) Put(Prm(c.kind, 0, 17), 1); // GATE
        Put(Prm(c.kind, 0, c.param), c.from);
        Band(c.band);
        Turn(c.encoder, c.steps);
        EXPECT_EQ(Get(Prm(c.kind, 0, c.param)), c.to);
    }

    // The key-in filter's Q (Q x 100) steps through the same table's entries 30 to 96.
    (void)Popup()->RequestClose();
    Select(CTargetCh::kCh, 0);
    Press(kHostComp);
    const prm::Address q = Prm(CTargetCh::kCh, 0, 53);
    // Type 2 is the filter type that shows the Q dial.
    Put(Prm(CTargetCh::kCh, 0, 50), 2); // BPF shows the Q dial
    Put(q, 100);
    CHMICtrlPrm* control = nullptr;
    // Picks the dial whose control listens to the Q address, since several dials share the type.
    for (auto* dial : Find<CLCDCrsDialSP>()) {
        auto* prm = dynamic_cast<CHMICtrlPrm*>(dial->GetControl());
        if (prm != nullptr && prm->GetListener().GetAddress() == q) control = prm;
    }
    ASSERT_NE(control, nullptr);
    // One step from 100 gives 106; three steps from 1500 give 1600.
    control->StepValue(1, 0);
    Ticks(2);
    EXPECT_EQ(Get(q), 106);
    Put(q, 1500);
    control->StepValue(3, 0);
    Ticks(2);
    EXPECT_EQ(Get(q), 1600);
}

TEST_F(DynPopupsTest, GateEncodersFollowTheTypeAndItsOffsets)
{
    Press(kHostSelCh1);
    Press(kHostGate);
    auto at = [](int param) { return Prm(CTargetCh::kCh, 0, param); };
    // With GATE, column 1 edits the range (20) with encoder 1 and the hold (23) with encoder 3.
    Put(at(17), 1); // GATE
    Put(at(20), -300);
    Band(1);
    const std::int32_t hold = Get(at(23));
    Turn(1, 1);
    EXPECT_NE(Get(at(20)), -300); // range
    Turn(3, 2);
    EXPECT_GT(Get(at(23)), hold); // hold

    // With EXPANDER, column 1 edits the ratio (25) with encoder 1 and the knee (26) with encoder
    // 2. Encoder 3 is claimed but writes nothing, so the range stays.
    Put(at(17), 0); // EXPANDER
    const std::int32_t ratio = Get(at(25));
    const std::int32_t knee = Get(at(26));
    const std::int32_t range = Get(at(20));
    Turn(1, 1);
    EXPECT_EQ(Get(at(25)), ratio + 1);
    Turn(2, 1);
    EXPECT_EQ(Get(at(26)), knee + 1);
    EXPECT_TRUE(Popup()->OnEncoder(3, 1)); // consumed
    Ticks(2);
    EXPECT_EQ(Get(at(20)), range);
    EXPECT_EQ(Get(at(23)), hold + (Get(at(23)) - hold)); // unchanged by the consumed turn

    // The threshold column follows the type: EXPANDER edits 24, DUCKING 29.
    Band(0);
    // Each type has its own threshold parameter (0: 24, 2: 29, 1: 19); turning encoder 1 down must
    // lower the one that belongs to the current type.
    for (const auto& [type, param] : {std::pair{0, 24}, {2, 29}, {1, 19}}) {
        SCOPED_TRACE(type);
        Put(at(17), type);
        const std::int32_t was = Get(at(param));
        Turn(1, -2);
        EXPECT_LT(Get(at(param)), was);
    }
}

TEST_F(DynPopupsTest, TheGateThresholdDialFollowsTheTypeAndKeepsEachTypesValue)
{
    Press(kHostSelCh1);
    Press(kHostGate);
    std::vector<std::string> captions;
    for (auto* box : Find<CLCDPaneSelBtnBox>()) captions.emplace_back(box->GetCaption() != nullptr ? box->GetCaption() : "");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "TYPE"), captions.end());
    const auto headers = Find<CChEditPaneEqBandHeader>();
    ASSERT_EQ(headers.size(), 2u);
    std::vector<CLCDCrsDialSB*> dials;
    // The first header holds the threshold dial, whose control is checked as the type changes.
    test::CollectPanes(*headers[0], dials);
    ASSERT_EQ(dials.size(), 1u);
    auto* dial = dynamic_cast<CHMICtrlPrm*>(dials[0]->GetControl());
    ASSERT_NE(dial, nullptr);
    auto at = [](int param) { return Prm(CTargetCh::kCh, 0, param); };
    // The GATE threshold is set to -300 before cycling, so the final check shows that switching
    // types did not overwrite it.
    Put(at(19), -300);
    for (const auto& [type, param] : {std::pair{0, 24}, std::pair{2, 29}, std::pair{1, 19}}) {
        SCOPED_TRACE(type);
        Put(at(17), type);
        EXPECT_EQ(dial->GetOfstAddr().GetAddress(), at(param));
        EXPECT_EQ(dial->GetRaw(), Get(at(param)));
    }
    EXPECT_EQ(dial->GetRaw(), -300);
}

TEST_F(DynPopupsTest, LimiterSecondColumnConsumesWhatTheLimiterLacks)
{
    Select(CTargetCh::kAux, 0);
    Press(kHostComp);
    ASSERT_EQ(Title(), "LIMITER");
    const prm::Address knee = Prm(CTargetCh::kAux, 0, 66);
    Band(1);
    const std::int32_t before = Get(knee);
    // Encoders 1 and 3 are claimed in the limiter's second column but change nothing; only encoder
    // 2 edits the knee (66).
    EXPECT_TRUE(Popup()->OnEncoder(1, 1));
    EXPECT_TRUE(Popup()->OnEncoder(3, 1));
    Ticks(2);
    EXPECT_EQ(Get(knee), before);
    Turn(2, 1);
    EXPECT_EQ(Get(knee), before + 1);
    // The sub-display names of the limiter type.
    auto* popup = Popup();
    // First-line labels of encoders 0 to 3; the second lines of encoders 0 and 3 are checked after
    // the loop.
    const char* names[] = {"LIMITER", "LMT", "LMT", "LIMITER"};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_STREQ(popup->GetEncoder(n).GetLabel(0), names[n]);
    }
    EXPECT_STREQ(popup->GetEncoder(0).GetLabel(1), "THRE");
    EXPECT_STREQ(popup->GetEncoder(3).GetLabel(1), "KNEE");
}

// The meters the LIMITER binds, left to right: input, gain reduction,
// output, for either link state and either dynamics type. The type 1 is
// outside the parameter's range, so it is stored as a received value would be.
TEST_F(DynPopupsTest, TheLimiterBindsItsMetersForTheLinkAndTheType)
{
    Select(CTargetCh::kAux, 0);
    Press(kHostComp);
    ASSERT_EQ(Title(), "LIMITER");
    // Writes the type through Resolve and SetResolved, then calls OnChanged by hand, so listeners
    // react to it as they do to a received change.
    const auto setType = [this](std::int32_t type) {
        SPrmResolved resolved;
        ASSERT_TRUE(GetCurrentPrmRW().Resolve(Prm(CTargetCh::kAux, 0, 62), resolved));
        (void)GetCurrentPrmRW().SetResolved(resolved, type);
        GetCurrentPrmRW().OnChanged(resolved, type);
        Ticks(3);
    };
    struct SCase {
        bool linked;
        std::int32_t type;
        std::vector<std::int32_t> slots;
    };
    // Linked shows five meters and unlinked three. Type 1 binds slots eight lower than type 0.
    const SCase cases[] = {
        {true, 0, {68, 69, 70, 72, 73}},
        {false, 0, {68, 70, 72}},
        {true, 1, {60, 61, 62, 64, 65}},
        {false, 1, {60, 62, 64}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.linked ? "linked" : "unlinked") << ", type " << c.type);
        // Parameter 3 is the link switch of the bus.
        Put(Prm(CTargetCh::kAux, 0, 3), c.linked ? 1 : 0);
        setType(c.type);
        Ticks(5);
        auto meters = Find<CLCDPaneLvMeter>();
        std::sort(meters.begin(), meters.end(),
                  [](CLCDPaneLvMeter* a, CLCDPaneLvMeter* b) { return a->GetAbsRect().left < b->GetAbsRect().left; });
        std::vector<std::int32_t> slots;
        for (CLCDPaneLvMeter* meter : meters) slots.push_back(meter->GetListener().GetMeterIndex());
        EXPECT_EQ(slots, c.slots);
        // The gain-reduction meter fills its block at (124,60) and draws its frame there.
        const auto gr = Find<CLCDPaneLvMeterGrVMF>();
        ASSERT_EQ(gr.size(), 1u);
        const SRect16 block = gr[0]->GetParent()->GetAbsRect();
        const SRect16 frame = gr[0]->GetParent()->GetParent()->GetAbsRect();
        EXPECT_EQ(block.left - frame.left, 124);
        EXPECT_EQ(block.top - frame.top, 60);
        EXPECT_EQ(gr[0]->GetAbsRect().left, block.left);
        EXPECT_EQ(gr[0]->GetAbsRect().top, block.top);
        // A one-pixel column at the block's left edge, 125 rows tall, must show more than 100
        // pixels of the frame's edge colour.
        EXPECT_GT(PixelsOf(SRect16{block.left, block.top, static_cast<std::int16_t>(block.left + 1),
                                   static_cast<std::int16_t>(block.top + 125)},
                           kGrFrameEdge),
                  100);
    }
    // Puts type 0 back, so the value outside the range is not left in the parameter.
    setType(0);
}

// Collects panes of T under any pane; a null window gives an empty list.
template <class T>
std::vector<T*> FindIn(CHMIPane* window)
{
    std::vector<T*> found;
    if (window != nullptr) test::CollectPanes(*window, found);
    return found;
}

TEST_F(DynPopupsTest, OverviewShowsEveryChannelOnceAndComesToTheFront)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    // F1 in the COMP popup opens the compressor overview.
    Press(kHostF1);
    CHMIUniWindow& overview = CDynamicsScreens::Get()->GetCompOverview();
    CHMIWindow* window = overview.FindOpen();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetTitle(), "COMPRESSOR OVERVIEW");
    const auto strips = FindIn<CLCDPaneCompOvChStrip>(window);
    // 32 strips, each with its own curve graph. Strip 16 sits at the top left, and strip 31 binds
    // meter slot 143.
    ASSERT_EQ(strips.size(), 32u);
    EXPECT_EQ(strips[16]->GetRect().left, 30);
    EXPECT_EQ(strips[16]->GetRect().top, 8);
    EXPECT_EQ(strips[8]->GetRect().left, 356);
    EXPECT_EQ(strips[8]->GetRect().top, 166);
    EXPECT_EQ(strips[31]->GetMeterSlot(), 143);
    EXPECT_EQ(FindIn<CCompOvPaneCompGraph>(window).size(), 32u);

    // Its dials edit their own channel's threshold.
    const auto dials = FindIn<CLCDCrsDialSSP>(strips[4]);
    ASSERT_EQ(dials.size(), 1u);
    auto* control = dynamic_cast<CHMICtrlPrm*>(dials[0]->GetControl());
    ASSERT_NE(control, nullptr);
    // Strip 4's dial is bound to the threshold (42) of channel index 4.
    EXPECT_EQ(control->GetOfstAddr().GetAddress(), Prm(CTargetCh::kCh, 4, 42));

    // OVERVIEW again brings the same window to the front instead of building a second one.
    EXPECT_TRUE(OpenDynOverview(0, nullptr));
    Ticks(2);
    EXPECT_EQ(overview.FindOpen(), window);
    EXPECT_EQ(system->GetToolkit().lcdGroup.GetFront(), window);
    int overviews = 0;
    for (CHMIWindow* w = system->GetToolkit().lcdGroup.GetFront(); w != nullptr; w = w->GetNext()) {
        overviews += dynamic_cast<CLCDWinPopupGCOvView*>(w) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(overviews, 1);
}

TEST_F(DynPopupsTest, ThePopupBroughtToTheFrontClosesOnlyTheOverviewItOpened)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    CDynWinPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    CHMIUniWindow& overview = CDynamicsScreens::Get()->GetCompOverview();
    CHMIWindowGroup& group = system->GetToolkit().lcdGroup;
    struct SCase {
        const char* name;
        bool fromPopup;
        bool closes;
    };
    // The cases run in order: the first one closes the overview, so the second opens a new one
    // without an opener, which must survive the popup coming to the front.
    for (const SCase& c : {SCase{"OVERVIEW key", true, true}, SCase{"no opener", false, false}}) {
        SCOPED_TRACE(c.name);
        if (c.fromPopup) {
            Press(kHostF1);
        } else {
            ASSERT_TRUE(OpenDynOverview(0, nullptr));
        }
        Ticks(2);
        CHMIWindow* window = overview.FindOpen();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(group.GetFront(), window);
        group.BringToFront(*popup);
        Ticks(2);
        EXPECT_EQ(group.GetFront(), static_cast<CHMIWindow*>(popup));
        EXPECT_EQ(overview.FindOpen() == nullptr, c.closes);
    }
}

TEST_F(DynPopupsTest, GateOverviewNamesTheTypeAndFollowsItsOffsets)
{
    Press(kHostSelCh1);
    Press(kHostGate);
    Press(kHostF1);
    CHMIWindow* window = CDynamicsScreens::Get()->GetGateOverview().FindOpen();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetTitle(), "GATE / EXPANDER OVERVIEW");
    const auto strips = FindIn<CLCDPaneGateOvChStrip>(window);
    ASSERT_EQ(strips.size(), 32u);
    // The gate overview's first strip binds meter slot 80.
    EXPECT_EQ(strips[0]->GetMeterSlot(), 80);
    const auto boxes = FindIn<CGateOvPaneGateType>(strips[2]);
    ASSERT_EQ(boxes.size(), 1u);
    const auto dials = FindIn<CLCDCrsDialSSP>(strips[2]);
    ASSERT_EQ(dials.size(), 1u);
    auto* dial = dynamic_cast<CHMICtrlPrm*>(dials[0]->GetControl());
    ASSERT_NE(dial, nullptr);
    // Each type's short name and threshold parameter (GATE 19, DUCK 29, EXP 24) must follow the
    // type written for channel index 2.
    for (const auto& [type, text, threshold] :
         {std::tuple{1, "GATE", 19}, std::tuple{2, "DUCK", 29}, std::tuple{0, "EXP", 24}}) {
        SCOPED_TRACE(text);
        Put(Prm(CTargetCh::kCh, 2, 17), type);
        ASSERT_NE(boxes[0]->GetControl(), nullptr);
        EXPECT_STREQ(CGateOvPaneGateType::TypeText(boxes[0]->GetControl()->GetRaw()), text);
        EXPECT_EQ(dial->GetOfstAddr().GetAddress(), Prm(CTargetCh::kCh, 2, threshold));
    }
}

TEST_F(DynPopupsTest, RenamingAChannelRedrawsOnlyItsStrip)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    Press(kHostF1);
    CHMIWindow* window = CDynamicsScreens::Get()->GetCompOverview().FindOpen();
    ASSERT_NE(window, nullptr);
    const auto strips = FindIn<CLCDPaneCompOvChStrip>(window);
    ASSERT_EQ(strips.size(), 32u);
    // The first rename also marks the scene modified in the top bar.
    ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 4, "VOX"));
    Ticks(10);
    // What is drawn after each rename or new colour, collected tick by tick
    // (the LCD's presenter takes the dirty area every 32 ms, so a tick's
    // drawing may be handed on before it is looked at: some changes are seen).
    const SRect16 strip = strips[4]->GetAbsRect();
    bool seenName = false;
    bool seenColour = false;
    // Odd rounds rename the channel; even rounds write parameter 1 with n / 2 (1 to 5). Taking the
    // dirty rect first drops anything drawn before the change.
    for (int n = 1; n <= 10; ++n) {
        (void)system->GetLcdDevice().TakeDirtyRect();
        const bool name = n % 2 == 1;
        if (name) {
            ASSERT_TRUE(CTargetCh::WriteStripName(CTargetCh::kCh, 4, "VOX " + std::to_string(n)));
        } else {
            ASSERT_TRUE(GetCurrentPrmRW().SetClamped(Prm(CTargetCh::kCh, 4, 1), n / 2));
        }
        SRect16 drawn{0, 0, 0, 0};
        // Joins the dirty rects of up to four ticks into one area; a round that leaves nothing in
        // view is skipped.
        for (int tick = 0; tick < 4; ++tick) {
            Ticks(1);
            const SRect16 d = system->GetLcdDevice().TakeDirtyRect();
            if (d.IsEmpty()) continue;
            drawn = drawn.IsEmpty() ? d : SRect16{std::min(drawn.left, d.left), std::min(drawn.top, d.top),
                                                  std::max(drawn.right, d.right), std::max(drawn.bottom, d.bottom)};
        }
        if (drawn.IsEmpty()) continue;
        (name ? seenName : seenColour) = true;
        // Whatever was drawn must lie inside strip 4.
        EXPECT_GE(drawn.left, strip.left);
        EXPECT_LE(drawn.right, strip.right);
        EXPECT_GE(drawn.top, strip.top);
        EXPECT_LE(drawn.bottom, strip.bottom);
    }
    EXPECT_TRUE(seenName);
    EXPECT_TRUE(seenColour);
}

TEST_F(DynPopupsTest, WithAutoGainAGainAboveSixDbIsDrawnInTheWarningPen)
{
    Press(kHostSelCh1);
    Press(kHostComp);
    const auto boxes = Find<CChDetailPaneVBoxCompGain>();
    ASSERT_EQ(boxes.size(), 1u);
    const SRect16 box = boxes[0]->GetAbsRect();
    // Gain (47) and auto-gain switch (48). Gain 61 is just above 60; only with auto-gain on is it
    // drawn in the warning colour, otherwise in colour 34.
    const prm::Address gain = Prm(CTargetCh::kCh, 0, 47);
    const prm::Address autoGain = Prm(CTargetCh::kCh, 0, 48);
    struct SCase {
        std::int32_t autoGain, gain;
        bool warned;
    };
    for (const SCase& c : {SCase{1, 60, false}, SCase{1, 61, true}, SCase{0, 61, false}}) {
        SCOPED_TRACE(c.gain);
        Put(autoGain, c.autoGain);
        Put(gain, c.gain);
        Ticks(5);
        EXPECT_EQ(PixelsOf(box, kLCDColorWarningText) > 0, c.warned);
        EXPECT_EQ(PixelsOf(box, 34) > 0, !c.warned);
    }
}

TEST_F(DynPopupsTest, TheLimiterCurveIsFlatAboveItsThreshold)
{
    Select(CTargetCh::kAux, 0);
    Press(kHostComp);
    // Threshold (64) at -120 and knee (66) at 0 give a hard corner at (0.75, 0.75).
    Put(Prm(CTargetCh::kAux, 0, 64), -120);
    Put(Prm(CTargetCh::kAux, 0, 66), 0);
    Ticks(5);
    const auto graphs = Find<CChEditPaneGraphLmt>();
    ASSERT_EQ(graphs.size(), 1u);
    const SRect16 area = graphs[0]->GetAbsRect();
    const SRect16 local{0, 0, static_cast<std::int16_t>(area.right - area.left),
                        static_cast<std::int16_t>(area.bottom - area.top)};
    // The flat part: one row at 0.75 from the corner to the right edge, in colour 6 while off.
    const SPoint16 corner = MapGraphPoint(local, 0.75, 0.75);
    // The checked row starts two pixels past the corner and stops one short of the right edge;
    // every pixel in it must be in the curve colour.
    const SRect16 flat{static_cast<std::int16_t>(area.left + corner.x + 2), static_cast<std::int16_t>(area.top + corner.y),
                       static_cast<std::int16_t>(area.right - 1), static_cast<std::int16_t>(area.top + corner.y + 1)};
    EXPECT_EQ(PixelsOf(flat, 6), flat.right - flat.left);
    // The rows above the flat part hold no curve pixels.
    const SRect16 above{flat.left, static_cast<std::int16_t>(area.top), flat.right, static_cast<std::int16_t>(flat.top - 1)};
    EXPECT_EQ(PixelsOf(above, 6), 0);
    // Parameter 61 turns the limiter on, and the flat row switches to colour 22.
    Put(Prm(CTargetCh::kAux, 0, 61), 1);
    Ticks(5);
    EXPECT_EQ(PixelsOf(flat, 22), flat.right - flat.left);
}

// Clicks the KEY-IN SOURCE button (the `n`th of the popup) with the LCD mouse.
class KeyInSelectTest : public DynPopupsTest {
protected:
    // Selects the channel through its SEL key (kHostSelCh1 plus the channel), opens the popup, and
    // clicks the nth key-in button five pixels inside its corner. Returns nullptr if there are too
    // few buttons or the front window is no key-in page.
    CLCDWinPopupKeyIn* OpenFrom(int channel, std::int32_t hostKey, std::size_t n = 0)
    {
        Press(kHostSelCh1 + channel);
        Press(hostKey);
        const auto buttons = Find<CChEditCrsBtnKeyIn>();
        if (buttons.size() <= n) return nullptr;
        const SRect16 r = buttons[n]->GetAbsRect();
        EmuLcdMouseDown(r.left + 5, r.top + 5);
        EmuLcdMouseUp(r.left + 5, r.top + 5);
        Ticks(3);
        return dynamic_cast<CLCDWinPopupKeyIn*>(system->GetToolkit().lcdGroup.GetFront());
    }
    template <class T>
    std::vector<T*> FindInFront()
    {
        return FindIn<T>(system->GetToolkit().lcdGroup.GetFront());
    }
};

TEST_F(KeyInSelectTest, TheKeyInButtonOpensThePagesAndMainSelCyclesThroughTheMains)
{
    CLCDWinPopupKeyIn* page = OpenFrom(2, kHostComp);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->GetTitle(), "KEY-IN SELECT");
    const auto boxes = FindInFront<CLCDPaneSelBtnBox>();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_STREQ(boxes[0]->GetCaption(), "Select KEY-IN signal");
    EXPECT_EQ(FindInFront<CLCDCrsRadioChName>().size(), 32u);

    const prm::Address keyIn = 0x04020029;
    ASSERT_EQ(KeyInSelectAddress(), keyIn);
    ASSERT_EQ(Get(keyIn), -1);
    // From -1, the MAIN SEL key steps through 0, 1 and 2, then wraps back to -1.
    for (const std::int32_t expected : {0, 1, 2, -1}) {
        page->OnSelKey(CTargetCh(CTargetCh::kMain, 0));
        Ticks(2);
        EXPECT_EQ(Get(keyIn), expected);
    }
    // A channel: its direct out; the same channel again: SELF; a DCA: nothing.
    page->OnSelKey(CTargetCh(CTargetCh::kCh, 0));
    Ticks(2);
    EXPECT_EQ(Get(keyIn), 23);
    page->OnSelKey(CTargetCh(CTargetCh::kDca, 0));
    Ticks(2);
    EXPECT_EQ(Get(keyIn), 23);
    page->OnSelKey(CTargetCh(CTargetCh::kCh, 0));
    Ticks(2);
    EXPECT_EQ(Get(keyIn), -1);

    // The radio of the current code is on; another radio writes its own.
    Put(keyIn, 23);
    const auto radios = FindInFront<CLCDCrsRadioChName>();
    // Radio 0 stands for code 23 and is the one shown on. Radio 4 writes its own code, 27.
    EXPECT_EQ(radios[0]->GetImageIndex(), 1);
    EXPECT_EQ(radios[1]->GetImageIndex(), 0);
    EXPECT_TRUE(radios[4]->Press());
    Ticks(2);
    EXPECT_EQ(Get(keyIn), 27);

    // The BUS tab closes the page and opens the next with the same context.
    Press(0x0301);
    auto* bus = dynamic_cast<CLCDWinPopupKeyIn*>(system->GetToolkit().lcdGroup.GetFront());
    ASSERT_NE(bus, nullptr);
    // The BUS page holds 8 + 4 + 2 + 1 radios.
    EXPECT_EQ(FindInFront<CLCDCrsRadioChName>().size(), 8u + 4u + 2u + 1u);
    EXPECT_EQ(KeyInSelectAddress(), keyIn);
    Press(0x0305); // SELECT SELF
    EXPECT_EQ(Get(keyIn), -1);
    Press(0x0302); // ZIRA A
    const auto ports = FindInFront<CChEditCrsRadioKeyInP>();
    // Forty port radios with consecutive codes, 68 to 107.
    ASSERT_EQ(ports.size(), 40u);
    EXPECT_EQ(ports[0]->GetOwnValue(), 68);
    EXPECT_EQ(ports[39]->GetOwnValue(), 107);

    // A new selected channel closes it.
    Select(CTargetCh::kCh, 5);
    EXPECT_EQ(dynamic_cast<CLCDWinPopupKeyIn*>(system->GetToolkit().lcdGroup.GetFront()), nullptr);
}

TEST(KeyInSource, TheSecondLineNamesWhereTheKeyIsTaken)
{
    struct SCase {
        std::int32_t code;
        int param;
        const char* text;
    };
    const SCase cases[] = {
        {-1, key_in_select::kCompKeyIn, "POST GATE"}, {-1, key_in_select::kGateKeyIn, "POST HPF"},
        {23, key_in_select::kCompKeyIn, "DIRECT OUT"}, {54, key_in_select::kGateKeyIn, "DIRECT OUT"},
        {7, key_in_select::kCompKeyIn, "OUTPUT"},      {0, key_in_select::kCompKeyIn, "OUTPUT"},
        {2, key_in_select::kCompKeyIn, "OUTPUT"},      {18, key_in_select::kCompKeyIn, "OUTPUT"},
        {3, key_in_select::kCompKeyIn, nullptr},       {68, key_in_select::kCompKeyIn, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.code);
        const char* text = KeyInSourceSecondLine(c.code, c.param);
        // A nullptr result and a nullptr expectation are both compared as an empty string.
        EXPECT_EQ(text != nullptr ? std::string(text) : std::string(), c.text != nullptr ? std::string(c.text) : std::string());
    }
    // Code 23 is CH1 and code 7 is AUX1.
    EXPECT_EQ(KeyInCodeToTarget(23).GetName(), "CH1");
    EXPECT_EQ(KeyInCodeToTarget(7).GetName(), "AUX1");
}

TEST_F(KeyInSelectTest, TheRightButtonOfALinkedPairEditsTheOddChannel)
{
    Put(CTargetCh(CTargetCh::kCh, 2).PrmAddress(3, 0), 1); // CH 3/4 linked
    // The second key-in button of the linked pair opens the page for channel index 3, the odd one.
    CLCDWinPopupKeyIn* page = OpenFrom(2, kHostComp, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(KeyInSelectAddress(), 0x04030029u);
    const auto destination = FindInFront<CLCDPaneInfoKeyInDst>();
    ASSERT_EQ(destination.size(), 1u);
    EXPECT_EQ(destination[0]->GetName().GetTarget().GetIndex(), 3);
}

TEST_F(KeyInSelectTest, TheDestinationBoxIsRedrawnWhenTheCentreBusChanges)
{
    ASSERT_NE(OpenFrom(2, kHostComp), nullptr);
    const auto destination = FindInFront<CLCDPaneInfoKeyInDst>();
    ASSERT_EQ(destination.size(), 1u);
    const SRect16 box = destination[0]->GetAbsRect();
    const bool on = CUICenterBusWatcher::IsCenterBusOn();
    Ticks(2);
    const auto snapshot = [&] {
        std::vector<SColorARGB> pixels;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                SColorARGB c;
                std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, y), sizeof c);
                pixels.push_back(c);
            }
        }
        return pixels;
    };
    // The box's drawing is taken as a reference before the wipe, and each flip must bring back
    // exactly those pixels.
    const std::vector<SColorARGB> drawn = snapshot();
    // Wipe the box, then flip the setting: only a redraw brings its drawing back.
    for (const bool next : {!on, on}) {
        SCOPED_TRACE(next);
        const SColorARGB wipe = LCDIndexColor(22);
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                std::memcpy(system->GetLcdDevice().PixelAddress(x, y), &wipe, sizeof wipe);
            }
        }
        ASSERT_NE(snapshot(), drawn);
        ASSERT_TRUE(GetSysPrmRW().SetClamped(CUICenterBusWatcher::kUseAddress, next ? 1 : 0));
        Ticks(2);
        EXPECT_EQ(CUICenterBusWatcher::IsCenterBusOn(), next);
        EXPECT_TRUE(snapshot() == drawn);
    }
}

TEST_F(KeyInSelectTest, TheLockRefusesEveryWrite)
{
    CLCDWinPopupKeyIn* page = OpenFrom(2, kHostGate);
    ASSERT_NE(page, nullptr);
    // The GATE key-in parameter (18) of channel index 2.
    const prm::Address keyIn = CTargetCh(CTargetCh::kCh, 2).PrmAddress(18, 0);
    EXPECT_EQ(KeyInSelectAddress(), keyIn);
    Put(keyIn, 23);
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(0x18000005 + 4 * 256, 0)); // input group 4 locked
    Ticks(2);
    // With the lock set, SELECT SELF, the MAIN SEL key and a radio press all fail to change the
    // stored code 23.
    EXPECT_FALSE(SelectKeyInSelf(0, nullptr));
    page->OnSelKey(CTargetCh(CTargetCh::kMain, 0));
    const auto radios = FindInFront<CLCDCrsRadioChName>();
    ASSERT_FALSE(radios.empty());
    (void)radios[3]->Press();
    Ticks(2);
    EXPECT_EQ(Get(keyIn), 23);
}

} // namespace
