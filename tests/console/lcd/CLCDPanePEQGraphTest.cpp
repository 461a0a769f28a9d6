/*
 * Tests the large parametric EQ graph pane: its size and dB-to-row scale, the rendering of the
 * summed band response into a 1-bit image filled toward the 0 dB row, grabbing and dragging band
 * markers, and the redraw that waits for ticks. CTestPEQ reads and writes band parameters in the
 * global g_bands array and records every band index it writes, so tests set bands directly and
 * check the writes. The fixture resets g_bands and the tick service before it builds the root with
 * the graph at (10, 50).
 */
#include "console/lcd/CLCDPanePEQGraph.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIMouse.h"
#include "console/lcd/EQGraphFill.h"
#include "tests/console/hmi/UITestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Shared by every test, so the fixture constructor resets each band to default parameters.
std::array<SPEQBandParams, 8> g_bands{};

class CTestPEQ : public CLCDPanePEQGraphL {
public:
    CTestPEQ(CDataStream& stream, CHMIPane* parent) : CLCDPanePEQGraphL(stream, parent) {}
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestPEQ>(stream, parent);
    }
    static void WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
    {
        CHMIPane::WriteRecord(builder, x, y);
    }
    // The band must be 0..7, the size of g_bands.
    void GetBandParams(int band, SPEQBandParams& params) override { params = g_bands[static_cast<std::size_t>(band)]; }
    void SetBandParams(int band, const SPEQBandParams& params) override
    {
        written.push_back(band);
        g_bands[static_cast<std::size_t>(band)] = params;
    }
    std::vector<int> written;
};

class PEQGraphTest : public testing::Test {
protected:
    PEQGraphTest()
    {
        ticks.service.ReapplyIntervals();
        for (SPEQBandParams& band : g_bands) {
            band = SPEQBandParams{};
        }
        CHMILayoutBuilder b;
        b.Add<CHMIPaneRect>(std::int16_t{0}, std::int16_t{0}, std::int16_t{800}, std::int16_t{480}).Children();
        b.Add<CTestPEQ>(std::int16_t{10}, std::int16_t{50}).End().End();
        layout.Assign(b.Take());
        root.reset(BuildStream(&layout));
        graph = root != nullptr ? dynamic_cast<CTestPEQ*>(root->GetChildren().Head()) : nullptr;
    }
    // Set rows of a column of the rendered image.
    std::vector<int> SetRows(int x)
    {
        std::vector<int> rows;
        for (int y = 0; y < graph->Height(); ++y) {
            if (graph->GetImage().GetBit(x, y)) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    void PressAndDrag(SPoint16 press, SPoint16 to)
    {
        HMIMouseState().pressLocal = press;
        graph->OnTrackStarted();
        (void)graph->TrackTo(to);
    }

    test::CTickService ticks;
    CHMILayout layout;
    std::unique_ptr<CHMIPane> root;
    CTestPEQ* graph = nullptr;
};

TEST_F(PEQGraphTest, LargeGraphHasItsSizeAndScale)
{
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Width(), 617);
    EXPECT_EQ(graph->Height(), 161);
    // Row 80 is 0 dB in the 161-row image, at 4 rows per dB: +10 dB is 80 - 40 = 40, and -20 dB is
    // 80 + 80 = 160, the last row.
    EXPECT_EQ(graph->GetZeroRow(), 80);
    EXPECT_DOUBLE_EQ(graph->GetScale(), 4.0);
    EXPECT_EQ(graph->RowOf(10.0), 40);
    EXPECT_EQ(graph->RowOf(-20.0), 160);
}

TEST_F(PEQGraphTest, AllBandsOffShowOnlyTheZeroRow)
{
    ASSERT_NE(graph, nullptr);
    graph->UpdateCurves();
    graph->RenderCurve();
    for (int x = 0; x < graph->Width(); ++x) {
        // With every band at its default parameters, each column shows only the 0 dB row.
        ASSERT_EQ(SetRows(x), std::vector<int>{80}) << x;
    }
}

TEST_F(PEQGraphTest, ResponseAboveTheTopIsClippedAndStillFilledToTheZeroRow)
{
    ASSERT_NE(graph, nullptr);
    for (int band : {0, 1}) {
        // Two +20 dB bands at 1000 Hz add up to about +40 dB, 160 rows above row 80 and far above
        // row 0.
        g_bands[static_cast<std::size_t>(band)] = {CFix15::FromInt(1000), CFix15::FromInt(20), CFix15::FromInt(1), 0,
                                                   true};
    }
    graph->UpdateCurves();
    graph->RenderCurve();
    const int x = graph->ColumnOf(CFix15::FromInt(1000));
    std::vector<int> expected;
    for (int y = 0; y <= 80; ++y) {
        expected.push_back(y);
    }
    // The column at 1000 Hz is clipped at row 0 but still filled down to row 80.
    EXPECT_EQ(SetRows(x), expected);
    // Far below the band the response is near 0 dB again.
    const std::vector<int> low = SetRows(0);
    ASSERT_FALSE(low.empty());
    EXPECT_GE(low.front(), 76);
    EXPECT_EQ(low.back(), 80);
}

TEST(EQGraphFillTest, ColumnsFillBetweenTheZeroRowAndTheResponse)
{
    CHMIOffScreen1 image(PackPoint16(4, 100));
    const std::array<int, 4> rows = {25, 76, 50, 140};
    eq_graph::FillResponse(image.Device1(), 50, rows);
    // Response rows above the zero row 50 fill from the response row down to 50, as 25 gives
    // 25..50. Rows below fill from 50 to one row above the response, as 76 gives 50..75. Past the
    // image's last row the fill stops at 99.
    const std::array<std::pair<int, int>, 4> spans = {{{25, 50}, {50, 75}, {50, 50}, {50, 99}}};
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 100; ++y) {
            const bool inside = y >= spans[static_cast<std::size_t>(x)].first && y <= spans[static_cast<std::size_t>(x)].second;
            ASSERT_EQ(image.Device1().GetBit(x, y), inside) << x << "," << y;
        }
    }
}

TEST_F(PEQGraphTest, APressFarFromEveryMarkerGrabsNothing)
{
    ASSERT_NE(graph, nullptr);
    g_bands[2] = {CFix15::FromInt(1000), CFix15::FromInt(0), CFix15::FromInt(1), 0, true};
    graph->UpdateCurves();
    graph->PlaceMarkers();
    const SRect16 marker = graph->GetMarkerRect(2);
    // Every band sits somewhere; a press 11 pixels above the topmost marker row of all.
    int top = 1000;
    for (int band = 0; band < 8; ++band) {
        top = std::min<int>(top, graph->GetMarkerRect(band).top);
    }
    ASSERT_GT(top, 11);
    PressAndDrag({static_cast<std::int16_t>(marker.left + 3), static_cast<std::int16_t>(top - 11)}, {300, 20});
    EXPECT_EQ(graph->GetGrabbedBand(), -1);
    // Nothing was grabbed, so the drag writes no band.
    EXPECT_TRUE(graph->written.empty());
}

TEST_F(PEQGraphTest, DraggingAMarkerSetsItsGainAndFrequency)
{
    ASSERT_NE(graph, nullptr);
    for (SPEQBandParams& band : g_bands) {
        band.freq = CFix15::FromInt(20);
    }
    // Moving every other band to 20 Hz leaves only bands 3 and 5 under the press.
    g_bands[3] = {CFix15::FromInt(1000), CFix15::FromInt(0), CFix15::FromInt(1), 0, true};
    g_bands[5] = g_bands[3];
    graph->UpdateCurves();
    graph->PlaceMarkers();
    const SRect16 marker = graph->GetMarkerRect(3);
    const SPoint16 centre{static_cast<std::int16_t>(marker.left + 3), static_cast<std::int16_t>(marker.top + 3)};
    // Bands 3 and 5 share the place and every other band sits at 20 Hz: the lower one is grabbed.
    PressAndDrag({static_cast<std::int16_t>(centre.x + 2), centre.y},
                 {static_cast<std::int16_t>(centre.x + 2), static_cast<std::int16_t>(centre.y - 40)});
    EXPECT_EQ(graph->GetGrabbedBand(), 3);
    // Only the grabbed band is written, and only once per TrackTo.
    ASSERT_EQ(graph->written, std::vector<int>{3});
    EXPECT_NEAR(g_bands[3].gain.ToDouble(), 10.0, 0.001);
    EXPECT_NEAR(g_bands[3].freq.ToDouble(), 1000.0, 30.0);
    // Far beyond the top: +20 dB at most.
    (void)graph->TrackTo({centre.x, -500});
    EXPECT_NEAR(g_bands[3].gain.ToDouble(), 20.0, 0.001);
    graph->OnTrackEnded({0, 0});
    EXPECT_EQ(graph->GetGrabbedBand(), -1);
}

TEST_F(PEQGraphTest, ABurstOfChangesRedrawsOnceTwentyTicksLater)
{
    ASSERT_NE(graph, nullptr);
    CHMIOffScreen8 screen(800, 480);
    root->SetGraphPort(&screen);
    g_bands[0] = {CFix15::FromInt(1000), CFix15::FromInt(6), CFix15::FromInt(1), 0, true};
    graph->UpdateCurves();
    // A change arms a redraw countdown.
    EXPECT_TRUE(graph->IsRedrawCounting());
    ticks.Ticks(10);
    g_bands[0].gain = CFix15::FromInt(12);
    // The second change, 10 ticks later, does not restart the countdown: it ends 20 ticks after
    // the first change, 10 ticks after this one.
    graph->UpdateCurves();
    ticks.Ticks(9);
    EXPECT_TRUE(graph->IsRedrawCounting());
    ticks.Ticks(1);
    EXPECT_FALSE(graph->IsRedrawCounting());
    // The draw rendered the latest setting: +12 dB is 48 rows above the 0 dB row.
    const int x = graph->ColumnOf(CFix15::FromInt(1000));
    const std::vector<int> rows = SetRows(x);
    ASSERT_FALSE(rows.empty());
    // The draw used the latest gain: +12 dB at 4 rows per dB is 48 rows above row 80, so row 32.
    EXPECT_NEAR(rows.front(), 32, 1);
    EXPECT_EQ(rows.back(), 80);
    // Copied into the pane in the curve colour.
    EXPECT_EQ(*screen.Device().PixelAddress(12 + x, 50 + 60), CLCDPanePEQGraph::kCurveColor);
    EXPECT_EQ(*screen.Device().PixelAddress(12 + x, 50 + 100), CLCDPanePEQGraph::kBackColor);
    root->SetGraphPort(nullptr);
    // No change: nothing is armed.
    graph->UpdateCurves();
    EXPECT_FALSE(graph->IsRedrawCounting());
}

} // namespace
