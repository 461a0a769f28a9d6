/*
 * Tests the EQ graph panes and their helpers. The cases cover filling between the centre row and
 * the response, and a four-band EQ whose HPF can be rendered into its own image and drawn over the
 * bands. They also cover a key-in filter graph, the delayed redraw, the five-decade grid scale and
 * the frequency-label draw script. Graphs are built from a layout under an 800 x 480 root and
 * share the 20 Hz to 20 kHz axis g_axis. CFlatValueGraph returns g_value for every column, so a
 * test sets that value before RenderCurve and restores 0 afterwards.
 */
#include "console/lcd/CLCDPaneEQGraph.h"

#include "console/hmi/CHMIDrawScript.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One axis shared by every graph built here; the first test expects it to have 40 columns after a
// 40-wide graph is built.
CEQFreqAxis g_axis(20.0, 20000.0);
CFix15 g_value = CFix15::FromInt(0);

// A graph whose every column has the value g_value.
class CFlatValueGraph : public CLCDPaneEQGraphBase {
public:
    CFlatValueGraph(CDataStream& stream, CHMIPane* parent) : CLCDPaneEQGraphBase(stream, parent, g_axis) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CFlatValueGraph>(stream, parent);
    }
    [[nodiscard]] CFix15 GetColumnValue(std::int32_t) override { return g_value; }
    [[nodiscard]] bool IsCurveChanged() override { return true; }
};

// The wrapper passes g_axis to graph classes whose constructors take an axis, and gives them a
// Create function.
template <class Graph>
class CAxisGraph : public Graph {
public:
    CAxisGraph(CDataStream& stream, CHMIPane* parent) : Graph(stream, parent, g_axis) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent) { return HMICreatePane<CAxisGraph>(stream, parent); }
};

class EQGraphTest : public testing::Test {
protected:
    template <class Graph>
    Graph* Build(std::int16_t width, std::int16_t height)
    {
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
        b.Add<Graph>(std::int16_t{0}, std::int16_t{0}, width, height).End().End();
        layout.Assign(b.Take());
        // root owns the whole built tree; the graph under test is its first child.
        root.reset(BuildStream(&layout));
        return root != nullptr ? dynamic_cast<Graph*>(root->GetChildren().Head()) : nullptr;
    }
    static std::vector<int> SetRows(CHMIGraphDevice1& image, int x)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.Height(); ++y) {
            if (image.GetBit(x, y)) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    static std::vector<int> Span(int first, int last)
    {
        std::vector<int> rows;
        for (int y = first; y <= last; ++y) {
            rows.push_back(y);
        }
        return rows;
    }

    test::CTickService ticks;
    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
};

TEST_F(EQGraphTest, RenderingFillsBetweenTheCentreRowAndTheResponse)
{
    struct SCase {
        double db;
        int first, last;
    };
    // On a 100-row graph the centre row is 50, and 20 dB fills half the height. So 10 dB fills
    // rows 50 - 25 = 25 to 50, while 20 dB or more reaches row 0, and -20 dB or less stops at the
    // last row, 99.
    const SCase cases[] = {
        {10.0, 25, 50}, {-10.0, 50, 75}, {0.0, 50, 50}, {20.0, 0, 50}, {25.0, 0, 50}, {-20.0, 50, 99}, {-30.0, 50, 99},
    };
    CFlatValueGraph* graph = Build<CFlatValueGraph>(40, 100);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(g_axis.GetCount(), 40);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.db);
        g_value = CFix15::FromDouble(c.db);
        graph->RenderCurve();
        EXPECT_EQ(SetRows(graph->GetImage(), 0), Span(c.first, c.last));
        EXPECT_EQ(SetRows(graph->GetImage(), 39), Span(c.first, c.last));
    }
    g_value = CFix15::FromInt(0);
}

TEST_F(EQGraphTest, AFlatFourBandEqSetsOnlyTheCentreRowAndTheHpfCanBeDrawnApart)
{
    auto* graph = Build<CAxisGraph<CLCDPaneEQGraph>>(160, 60);
    ASSERT_NE(graph, nullptr);
    graph->RenderCurve();
    // With no curve parameters set, column 80 of the 60-row graph has only its centre row, 30,
    // set.
    EXPECT_EQ(SetRows(graph->GetImage(), 80), Span(30, 30));

    SEQBandPrm hpf;
    hpf.SetFreq(CFix15::FromInt(1000));
    hpf.SetQ(CFix15::FromDouble(0.71));
    graph->Curve(CLCDPaneEQGraph::kHpf).SetCalc(&GetEQGraphCalc(kEQCurveHPF2));
    graph->Curve(CLCDPaneEQGraph::kHpf).SetPrm(hpf);
    SEQBandPrm boost;
    boost.SetFreq(CFix15::FromInt(20));
    boost.SetGain(CFix15::FromInt(10));
    graph->Curve(CLCDPaneEQGraph::kLo).SetCalc(&GetEQGraphCalc(kEQCurveLSV1));
    graph->Curve(CLCDPaneEQGraph::kLo).SetPrm(boost);
    // With the HPF drawn apart, the main image holds only the bands, so the kLo boost rises above
    // row 30 at the left end. The HPF image holds only the 1 kHz cut, which falls below row 30
    // there and is flat at the right end.
    graph->SetHpfApart(true);
    graph->RenderCurve();
    // The bands alone in the main image (a boost at the left end), the HPF
    // alone in the second (a cut at the left end).
    ASSERT_FALSE(SetRows(graph->GetImage(), 0).empty());
    EXPECT_LT(SetRows(graph->GetImage(), 0).front(), 30);
    EXPECT_EQ(SetRows(graph->GetImage(), 0).back(), 30);
    EXPECT_EQ(SetRows(graph->GetHpfImage(), 0).front(), 30);
    EXPECT_GT(SetRows(graph->GetHpfImage(), 0).back(), 30);
    EXPECT_EQ(SetRows(graph->GetHpfImage(), 159), Span(30, 30));

    // Copied: bands in the curve colour, the HPF over them in 134.
    CHMIOffScreen8 screen(800, 480);
    // The bands are copied in kOffColor and the HPF in kCurveColor, so the top of the boost,
    // bottom row 59 under the cut, and the background above the flat line at (159, 10) can each be
    // told apart.
    graph->SetCurveColor(CLCDPaneEQGraphBase::kOffColor);
    root->SetGraphPort(&screen);
    root->Draw();
    const int boostTop = SetRows(graph->GetImage(), 0).front();
    EXPECT_EQ(*screen.Device().PixelAddress(0, boostTop), CLCDPaneEQGraphBase::kOffColor);
    EXPECT_EQ(*screen.Device().PixelAddress(0, 59), CLCDPaneEQGraphBase::kCurveColor);
    EXPECT_EQ(*screen.Device().PixelAddress(159, 10), CLCDPaneEQGraphBase::kBackColor);
    root->SetGraphPort(nullptr);
}

TEST_F(EQGraphTest, TheKeyInBandPassPeaksAtZeroDecibels)
{
    auto* graph = Build<CAxisGraph<CLCDPaneKeyInFltGraph>>(160, 40);
    ASSERT_NE(graph, nullptr);
    // Nothing bound: type 0 (HPF), colour off.
    EXPECT_EQ(graph->GetCurveColor(), CLCDPaneEQGraphBase::kOffColor);
    EXPECT_EQ(graph->GetLevelOffset().Raw(), 0);

    // A band-pass at Q 2 by hand: the offset is the peak.
    const CEQGraphCalc& bpf = GetEQGraphCalc(kEQCurveBPF2);
    SEQBandPrm prm;
    prm.SetFreq(CFix15::FromInt(1000));
    prm.SetQ(CFix15::FromInt(2));
    graph->Curve().SetCalc(&bpf);
    graph->Curve().SetPrm(prm);
    // Calc with zero arguments and the band's Q gives the band-pass peak, about 6 dB at Q 2; the
    // highest column value must lie within 0.3 dB of it.
    const CFix15 peak = bpf.Calc(CFix15::FromInt(0), CFix15::FromRaw(0), prm.q);
    EXPECT_NEAR(peak.ToDouble(), 6.0, 0.5);
    CFix15 highest = CFix15::FromInt(-100);
    for (int x = 0; x < 160; ++x) {
        const CFix15 v = graph->Curve().GetValue(x);
        highest = v.Raw() > highest.Raw() ? v : highest;
    }
    EXPECT_NEAR(highest.ToDouble(), peak.ToDouble(), 0.3);
}

TEST_F(EQGraphTest, ARedrawRequestDrawsTheCurveTwentyMillisecondsLater)
{
    // Intervals are applied again so the redraw count runs on this fixture's tick service.
    ticks.service.ReapplyIntervals();
    CFlatValueGraph* graph = Build<CFlatValueGraph>(40, 20);
    ASSERT_NE(graph, nullptr);
    CHMIOffScreen8 screen(800, 480);
    // The screen is filled with 99 so any pixel the graph leaves alone keeps that value.
    screen.SetColors(99, 99);
    screen.FillRectXY(0, 0, 800, 480);
    root->SetGraphPort(&screen);
    graph->RequestRedraw();
    EXPECT_TRUE(graph->IsRedrawCounting());
    graph->Draw();
    EXPECT_EQ(*screen.Device().PixelAddress(5, 10), 99); // nothing of the curve while counting
    // The count survives one tick and ends on the second, when the curve is drawn without another
    // Draw call. Row 10 is the centre of the 20-row graph, and row 9 above it stays background.
    ticks.Ticks(1);
    EXPECT_TRUE(graph->IsRedrawCounting());
    ticks.Ticks(1);
    EXPECT_FALSE(graph->IsRedrawCounting());
    EXPECT_EQ(*screen.Device().PixelAddress(5, 10), CLCDPaneEQGraphBase::kCurveColor);
    EXPECT_EQ(*screen.Device().PixelAddress(5, 9), CLCDPaneEQGraphBase::kBackColor);
    root->SetGraphPort(nullptr);
}

TEST(GraphScaleTest, FiveDecadeColumnsAndTheLastLineOneRowBelowThePane)
{
    CLCDGraphScaleDraw5 scale;
    scale.SetWidth(160);
    // For width 160 the columns fall at 0, 37, 90, 143 and 159, and the unused slots hold -1.
    const int expected[] = {0, 37, 90, 143, 159, -1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(scale.GetColumns()[static_cast<std::size_t>(i)], expected[i]) << i;
    }
    CHMIOffScreen8 screen(200, 60);
    screen.SetColors(0, 0);
    screen.FillRectXY(0, 0, 200, 60);
    // The screen origin is (10, 10), so the at helper adds 10 to each coordinate.
    screen.SetOrigin(10, 10);
    scale.SetMargin(2);
    scale.SetSecond(1);
    scale.Draw(screen, 160, 40, 5);
    const auto at = [&screen](int x, int y) { return static_cast<int>(*screen.Device().PixelAddress(x + 10, y + 10)); };
    // Lines at y 0, 10, 20, 30 and 40 (the pane's row 40 lies below a 40-row pane).
    for (int y : {0, 10, 20, 30, 40}) {
        SCOPED_TRACE(y);
        int set = 0;
        // Lines are dotted across the 2-pixel margin on each side, so between 70 and 95 of the 165
        // pixels from x -2 to 162 carry the grid colour, and x -3 stays clear.
        for (int x = -2; x <= 162; ++x) {
            set += at(x, y) == CLCDGraphScaleDraw::kGridColor ? 1 : 0;
        }
        EXPECT_GT(set, 70);
        EXPECT_LT(set, 95);
    }
    EXPECT_EQ(at(-3, 0), 0);
    // Dotted columns from row 1 to row 39.
    int column = 0;
    for (int y = 1; y < 40; ++y) {
        column += at(37, y) == CLCDGraphScaleDraw::kGridColor ? 1 : 0;
    }
    EXPECT_GE(column, 19);
    // The column next to the dotted one at x 37 stays clear.
    EXPECT_EQ(at(36, 5), 0);
}

TEST(EqFreqLabelScriptTest, StyleColourAndFiveLabels)
{
    const SHMIDrawScript& script = EqFreqLabelScript();
    ASSERT_FALSE(script.bytes.empty());
    // The script first selects small text and pen 10, so the label entries begin at byte 3.
    EXPECT_EQ(script.bytes[0], kDrawOpSmallText);
    EXPECT_EQ(script.bytes[1], kDrawOpPen);
    EXPECT_EQ(script.bytes[2], 10);
    int texts = 0;
    // Each label: op, x, y (two bytes each), a four-byte reference.
    for (std::size_t at = 3; at < script.bytes.size() && script.bytes[at] == kDrawOpTextAt; at += 9) {
        ++texts;
    }
    EXPECT_EQ(texts, 5);
    EXPECT_EQ(script.bytes.back(), kDrawOpEnd);
}

} // namespace
