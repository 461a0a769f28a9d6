/*
 * Tests EQ graph panes bound to the selected channel. CTestGraph wraps each graph type to give it
 * the shared frequency axis g_axis and a Create function the layout builder can call.
 * EQGraphTargetChTest builds an 800 by 480 root with one graph as its child and returns that
 * graph. The tests write parameters with Put(parameter, band, value) and check the curve
 * calculators, band values, colours, marker rects and the live values a marker drag writes.
 * EQGraph8Test selects AUX 0 before it builds an eight-band graph with markers shown.
 */
#include "console/surface/CLCDPaneEQGraphTargetCh.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouse.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/PrmNumbers.h"
#include "console/params/UserRights.h"
#include "console/surface/CUISelectedCh.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A 20 Hz to 20 kHz axis shared by every test graph; the marker test reads x positions from it.
CEQFreqAxis g_axis(20.0, 20000.0);

template <class Graph>
class CTestGraph : public Graph {
public:
    CTestGraph(CDataStream& stream, CHMIPane* parent) : Graph(stream, parent, g_axis) {}
    // Has the same shape as the panes' own Create functions, built on HMICreatePane.
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CTestGraph>(stream, parent); }
};

class EQGraphTargetChTest : public testing::Test, public test::CSelectedChFixture {
protected:
    template <class Graph>
    CTestGraph<Graph>* Build(std::int16_t width, std::int16_t height)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
        b.Add<CTestGraph<Graph>>(std::int16_t{0}, std::int16_t{0}, width, height).End().End();
        // The layout takes the built bytes and the root owns the whole pane tree.
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        // Yields null when the stream builds nothing or when the first child is not this graph
        // type.
        return root != nullptr ? dynamic_cast<CTestGraph<Graph>*>(root->GetChildren().Head()) : nullptr;
    }

    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
};

TEST_F(EQGraphTargetChTest, WithTheEqOffAnActiveHpfIsDrawnApartInTheCurveColour)
{
    auto* graph = Build<CLCDPaneEQGraphSelCh>(160, 60);
    ASSERT_NE(graph, nullptr);
    // A new graph needs a rebind until its first Update binds its listeners.
    EXPECT_TRUE(graph->IsRebindNeeded());
    Put(prm::kEqOn, 0, 1);
    Put(prm::kHpfOn, 0, 1);
    (void)graph->Update();
    EXPECT_FALSE(graph->IsRebindNeeded());
    // With the EQ on, the curve uses the normal colour and the HPF is drawn as part of it.
    EXPECT_EQ(graph->GetCurveColor(), CLCDPaneEQGraphBase::kCurveColor);
    EXPECT_FALSE(graph->IsHpfApart());
    EXPECT_EQ(graph->Curve(CLCDPaneEQGraph::kHpf).GetCalc(), &GetEQGraphCalc(kEQCurveHPF2));

    // No Update follows, so the bound listeners alone must carry the change into colour and
    // layout.
    Put(prm::kEqOn, 0, 0);
    EXPECT_EQ(graph->GetCurveColor(), CLCDPaneEQGraphBase::kOffColor);
    EXPECT_TRUE(graph->IsHpfApart());

    Put(prm::kHpfOn, 0, 0);
    EXPECT_FALSE(graph->IsHpfApart());
    // An HPF that is off falls back to the flat calculator.
    EXPECT_EQ(graph->Curve(CLCDPaneEQGraph::kHpf).GetCalc(), &GetEQGraphCalc(kEQCurveFlat));
}

TEST_F(EQGraphTargetChTest, BandValuesFollowTheirParametersAndTheOuterBandsTheirType)
{
    auto* graph = Build<CLCDPaneEQGraphSelCh>(160, 60);
    ASSERT_NE(graph, nullptr);
    (void)graph->Update();
    // Raw values for band 1, the low-mid: gain -65 reads as -6.5 dB, frequency 2500 as 2500 and Q
    // 200 as 2.0.
    Put(prm::kEqBandGain, 1, -65);
    Put(prm::kEqBandFreq, 1, 2500);
    Put(prm::kEqBandQ, 1, 200);
    const SEQBandPrm& loMid = graph->Curve(CLCDPaneEQGraph::kLoMid).GetPrm();
    EXPECT_NEAR(loMid.gain.ToDouble(), -6.5, 0.001);
    EXPECT_EQ(loMid.freq.ToIntRounded(), 2500);
    EXPECT_NEAR(loMid.q.ToDouble(), 2.0, 0.001);

    struct SCase {
        int type;
        std::int32_t curve;
        double gain;
    };
    // Types 0 to 4 for the high band, band 3: the first three keep the 3.0 dB gain from the raw
    // value 30, while the two filter types read as 0 dB.
    const SCase cases[] = {{0, kEQCurvePKG2, 3.0}, {1, kEQCurveLSV1, 3.0}, {2, kEQCurveHSV1, 3.0},
                           {3, kEQCurveLPF2, 0.0}, {4, kEQCurveHPF2, 0.0}};
    Put(prm::kEqBandGain, 3, 30);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        Put(prm::kEqBandType, 3, c.type);
        EXPECT_EQ(graph->Curve(CLCDPaneEQGraph::kHi).GetCalc(), &GetEQGraphCalc(c.curve));
        EXPECT_NEAR(graph->Curve(CLCDPaneEQGraph::kHi).GetPrm().gain.ToDouble(), c.gain, 0.001);
    }
    // The mid bands are always peaking.
    EXPECT_EQ(graph->Curve(CLCDPaneEQGraph::kHiMid).GetCalc(), &GetEQGraphCalc(kEQCurvePKG2));
}

TEST_F(EQGraphTargetChTest, AnOutputBusBindsNeitherHpfParameter)
{
    auto* graph = Build<CLCDPaneEQGraphSelCh>(160, 60);
    ASSERT_NE(graph, nullptr);
    (void)graph->Update();
    EXPECT_TRUE(graph->Hpf().On().GetOfstAddr().IsValid());
    // Selecting an output bus unbinds both HPF listeners and flattens the HPF curve, but the band
    // gains stay bound.
    Select(CTargetCh::kAux, 2);
    EXPECT_FALSE(graph->Hpf().On().GetOfstAddr().IsValid());
    EXPECT_FALSE(graph->Hpf().Freq().GetOfstAddr().IsValid());
    EXPECT_EQ(graph->Curve(CLCDPaneEQGraph::kHpf).GetCalc(), &GetEQGraphCalc(kEQCurveFlat));
    EXPECT_TRUE(graph->Band(0).Gain().GetOfstAddr().IsValid());
}

class EQGraph8Test : public EQGraphTargetChTest {
protected:
    EQGraph8Test()
    {
        // Selected before Build, so the graph binds to AUX 0 from the start; a null graph is
        // caught by each test's ASSERT.
        Select(CTargetCh::kAux, 0);
        graph = Build<CLCDPaneEQGraph8SelCh>(160, 60);
        if (graph != nullptr) {
            graph->SetShowMarkers(true);
            (void)graph->Update();
        }
    }
    void PressAndDrag(SPoint16 press, SPoint16 to)
    {
        // OnTrackStarted picks its band from the press point in the shared mouse state, so the
        // point must be set first.
        HMIMouseState().pressLocal = press;
        graph->OnTrackStarted();
        (void)graph->TrackTo(to);
    }
    [[nodiscard]] SPoint16 Centre(int band) const
    {
        const SRect16& r = graph->GetMarkerRect(band);
        // The midpoint of the marker rect, rounded down by integer division.
        return {static_cast<std::int16_t>((r.left + r.right) / 2), static_cast<std::int16_t>((r.top + r.bottom) / 2)};
    }
    CTestGraph<CLCDPaneEQGraph8SelCh>* graph = nullptr;
};

TEST_F(EQGraph8Test, MarkersSitAtTheBandFrequencyAndGain)
{
    ASSERT_NE(graph, nullptr);
    Put(prm::kEqBandFreq, 2, 1000);
    Put(prm::kEqBandGain, 2, 100);
    graph->PlaceMarkers();
    const SRect16& r = graph->GetMarkerRect(2);
    // A marker is 7 pixels wide.
    EXPECT_EQ(r.right - r.left, 7);
    // Gain 100 lifts the centre 15 pixels above row 30, the middle of the 60-high graph.
    EXPECT_EQ(Centre(2).y, 30 - 15);
    // x counts back from the right edge: 160 minus the axis index of 1000 Hz.
    EXPECT_EQ(Centre(2).x, 160 - g_axis.StartIndex(CFix15::FromInt(1000)));
}

TEST_F(EQGraph8Test, AMarkerDragWritesFrequencyAndGainThroughTheListeners)
{
    ASSERT_NE(graph, nullptr);
    Put(prm::kEqBandFreq, 3, 1000);
    Put(prm::kEqBandGain, 3, 0);
    // The other bands are moved to 20 Hz, so band 3 is the only marker near the press.
    for (int band = 0; band < 8; ++band) {
        if (band != 3) {
            Put(prm::kEqBandFreq, band, 20);
        }
    }
    graph->PlaceMarkers();
    const SPoint16 c = Centre(3);
    // A rise of 15 pixels matches gain 100, as in the marker test, and the move to the right
    // raises the frequency.
    PressAndDrag(c, {static_cast<std::int16_t>(c.x + 16), static_cast<std::int16_t>(c.y - 15)});
    EXPECT_EQ(graph->GetDraggedBand(), 3);
    // Two service ticks let the drag's listener writes reach the live store before it is read.
    service.Tick(2);
    EXPECT_GT(live.Get(selected.PrmAddress(prm::kEqBandFreq, 3)), 1000);
    EXPECT_EQ(live.Get(selected.PrmAddress(prm::kEqBandGain, 3)), 100);
    graph->OnTrackEnded(c);
    EXPECT_EQ(graph->GetDraggedBand(), -1);
}

TEST_F(EQGraph8Test, AFilterBandsDragChangesOnlyItsFrequency)
{
    ASSERT_NE(graph, nullptr);
    // Type 4 makes band 0 a filter band.
    Put(prm::kEqBandType, 0, 4);
    Put(prm::kEqBandGain, 0, 50);
    Put(prm::kEqBandFreq, 0, 100);
    graph->PlaceMarkers();
    const SPoint16 c = Centre(0);
    // The centre stays on row 30 even with gain 50 set.
    EXPECT_EQ(c.y, 30); // no gain for a filter band
    // The drag moves the marker up as well as right, yet the gain must stay 50.
    PressAndDrag(c, {static_cast<std::int16_t>(c.x + 5), 5});
    EXPECT_EQ(graph->GetDraggedBand(), 0);
    EXPECT_EQ(live.Get(selected.PrmAddress(prm::kEqBandGain, 0)), 50);
    EXPECT_NE(live.Get(selected.PrmAddress(prm::kEqBandFreq, 0)), 100);
}

TEST_F(EQGraph8Test, APressFarFromEveryMarkerStartsNoDragAndTheLowerBandWinsATie)
{
    ASSERT_NE(graph, nullptr);
    // All eight markers share one point, so any press that catches one catches them all.
    for (int band = 0; band < 8; ++band) {
        Put(prm::kEqBandFreq, band, 1000);
        Put(prm::kEqBandGain, band, 0);
    }
    graph->PlaceMarkers();
    const SPoint16 c = Centre(0);
    // A press 14 pixels right of the centre catches no marker.
    PressAndDrag({static_cast<std::int16_t>(c.x + 14), c.y}, {static_cast<std::int16_t>(c.x + 14), c.y});
    EXPECT_EQ(graph->GetDraggedBand(), -1);
    // 13 pixels still catches, and band 0, the lowest band, is the one chosen.
    HMIMouseState().pressLocal = {static_cast<std::int16_t>(c.x + 13), c.y};
    graph->OnTrackStarted();
    EXPECT_EQ(graph->GetDraggedBand(), 0);
    EXPECT_EQ(graph->GetEditLock().GetChannelGroup(), CLCDPaneEQGraph8TargetCh::kChannelGroup);
    EXPECT_EQ(graph->GetEditLock().GetBusGroup(), CLCDPaneEQGraph8TargetCh::kBusGroup);
}

} // namespace

namespace {

TEST_F(EQGraphTargetChTest, TheKeyInBandPassIsDrawnWithItsPeakAtZeroDecibels)
{
    auto* graph = Build<CLCDPaneKeyInFltGraph>(160, 40);
    ASSERT_NE(graph, nullptr);
    // The key-in graph's listeners are bound by hand to band 0 of the selected channel.
    const auto bind = [this](CPrmListener& listener, int param) {
        (void)listener.BindAddress(selected.PrmAddress(param, 0));
    };
    bind(graph->OnListener(), prm::kEqOn);
    bind(graph->TypeListener(), prm::kEqBandType);
    bind(graph->FreqListener(), prm::kEqBandFreq);
    bind(graph->QListener(), prm::kEqBandQ);
    Put(prm::kEqOn, 0, 1);
    Put(prm::kEqBandType, 0, CLCDPaneKeyInFltGraph::kTypeBpf);
    Put(prm::kEqBandFreq, 0, 1000);
    Put(prm::kEqBandQ, 0, 200);
    EXPECT_EQ(graph->GetCurveColor(), CLCDPaneEQGraphBase::kCurveColor);
    // A band pass gets a level offset of about 6 dB, which brings its peak to about 0 dB across
    // the 160 columns.
    EXPECT_NEAR(graph->GetLevelOffset().ToDouble(), 6.0, 0.5);
    double highest = -100.0;
    for (int x = 0; x < 160; ++x) {
        highest = std::max(highest, graph->GetColumnValue(x).ToDouble());
    }
    EXPECT_NEAR(highest, 0.0, 0.3);

    // Switching to a low pass drops the offset to zero and uses the LPF2 calculator.
    Put(prm::kEqBandType, 0, CLCDPaneKeyInFltGraph::kTypeLpf);
    EXPECT_EQ(graph->GetLevelOffset().Raw(), 0);
    EXPECT_EQ(graph->Curve().GetCalc(), &GetEQGraphCalc(kEQCurveLPF2));
}

} // namespace

namespace {

TEST_F(EQGraph8Test, ADeniedBusGroupVetoesTheMarkerDrag)
{
    ASSERT_NE(graph, nullptr);
    Put(prm::kEqBandFreq, 1, 500);
    Put(prm::kEqBandGain, 1, 0);
    // The other bands are moved to 20 kHz, so band 1's marker stands alone.
    for (int band = 0; band < 8; ++band) {
        if (band != 1) {
            Put(prm::kEqBandFreq, band, 20000);
        }
    }
    graph->PlaceMarkers();
    // Takes away the user's right for the graph's bus group.
    PutUser(user_rights::WithSub(user_rights::kBusGroup, CLCDPaneEQGraph8TargetCh::kBusGroup), 0);
    const SPoint16 c = Centre(1);
    PressAndDrag(c, {static_cast<std::int16_t>(c.x + 20), static_cast<std::int16_t>(c.y - 10)});
    // The drag still picks band 1; only its writes are refused, so both live values keep their old
    // values after the ticks.
    EXPECT_EQ(graph->GetDraggedBand(), 1);
    service.Tick(2);
    EXPECT_EQ(live.Get(selected.PrmAddress(prm::kEqBandFreq, 1)), 500);
    EXPECT_EQ(live.Get(selected.PrmAddress(prm::kEqBandGain, 1)), 0);
    EXPECT_TRUE(SubDisplayShown()); // "OPERATION DENIED"
}

} // namespace
