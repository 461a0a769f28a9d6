/*
 * Checks the zira port tab's helpers as plain functions. These are the line shapes that connect a
 * port to its visible rows, the way rows map to unit kinds from the split-device manager, and the
 * setup confirmation texts. The unit-kind tests add units to the shared manager for port 0, and
 * the fixture's destructor removes them and restores the unit model so later tests start from the
 * same state.
 */
#include "console/screens/zira/ZiraPortTab.h"

#include "console/screens/zira/ZiraSetup.h"
#include "console/stage/CZiraInfoPrms.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using K = SZiraLineShape;

bool Has(const std::vector<SZiraLineShape>& shapes, const SZiraLineShape& shape)
{
    return std::find(shapes.begin(), shapes.end(), shape) != shapes.end();
}

TEST(ZiraConnectShapesTest, NoRowsDrawNothing) { EXPECT_TRUE(ZiraConnectShapes(0, 0, 5, false).empty()); }

TEST(ZiraConnectShapesTest, LinesFollowTheVisibleRows)
{
    const struct {
        std::int32_t first, count, visible;
        bool portUnit;
        bool returnLine, fromAbove, below;
        int branches; // further visible rows with their own branch
    } cases[] = {
        {0, 1, 5, true, true, false, false, 0},  // the port's unit alone
        {0, 2, 5, true, true, false, true, 1},   // the unit and one kind
        {0, 2, 5, false, false, false, true, 1}, // two kinds, no unit of the port
        {1, 7, 5, true, false, true, true, 4},   // scrolled: the line comes from the top edge
        {2, 4, 5, true, false, true, true, 1},
    };
    // The branch count is the visible rows after the first, min(count - first, visible) - 1. For
    // first 1, count 7 and visible 5 that is min(6, 5) - 1 = 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count << " " << c.visible);
        const auto shapes = ZiraConnectShapes(c.first, c.count, c.visible, c.portUnit);
        // The trunk and its right arrow are present in every case. The return line and its left
        // arrow appear only when the port's unit sits at the top (first 0), and the line from the
        // top edge appears only once the rows are scrolled.
        EXPECT_TRUE(Has(shapes, {K::kRect, 0, 25, 38, 2, 49}));
        EXPECT_TRUE(Has(shapes, {K::kArrowRight, 38, 22, 4, 8, 49}));
        EXPECT_EQ(Has(shapes, {K::kRect, 4, 17, 38, 2, 22}), c.returnLine);
        EXPECT_EQ(Has(shapes, {K::kArrowLeft, 0, 14, 4, 8, 22}), c.returnLine);
        EXPECT_EQ(Has(shapes, {K::kRect, 20, 0, 2, 27, 49}), c.fromAbove);
        EXPECT_EQ(Has(shapes, {K::kRect, 20, 28, 2, 27, 49}), c.below);
        const auto arrows = std::count_if(shapes.begin(), shapes.end(),
                                          [](const SZiraLineShape& s) { return s.kind == K::kArrowRight; });
        EXPECT_EQ(arrows, 1 + c.branches);
        for (int i = 1; i <= c.branches; ++i) {
            // Rows are 55 px apart, so the branch of row i lies at y = 55 * i + 25, for example 80
            // for the first.
            const auto y = static_cast<std::int16_t>(55 * i);
            EXPECT_TRUE(Has(shapes, {K::kRect, 21, static_cast<std::int16_t>(y + 25), 17, 2, 49})) << i;
        }
    }
}

class ZiraUnitKindsTest : public testing::Test {
protected:
    // The split-device manager and the zira info of port 0 outlive each test, so the kinds added
    // here are removed and the unit model goes back to 2.
    ~ZiraUnitKindsTest() override
    {
        for (std::uint8_t model : {std::uint8_t{3}, std::uint8_t{5}, std::uint8_t{20}}) {
            CZiraSplitDevInfoManager::PostRemoveKind(GetZiraSplitDevManager(0), model);
        }
        GetZiraInfo(0).SetUnitModel(2);
    }
    static void Add(std::uint32_t serial, std::uint8_t model)
    {
        SZiraSplitDevInfo entry;
        entry.serial = serial;
        entry.id = static_cast<std::int16_t>(serial);
        entry.model = model;
        CZiraSplitDevInfoManager::PostAddUnit(GetZiraSplitDevManager(0), entry, true);
    }
};

// Rows: the port's unit, then one per kind in code order; codes beyond the map are not counted.
TEST_F(ZiraUnitKindsTest, KindsBehindThePortAreCountedOncePerCodeInsideTheMap)
{
    // The two units of kind 5 count once, and kind 20 lies beyond the bit set, so only bits 3 and
    // 5 are set.
    Add(101, 5);
    Add(102, 3);
    Add(103, 5);
    Add(104, 20);
    const ZiraModelBits bits = CountZiraSplitModels(0);
    EXPECT_EQ(bits.count(), 2u);
    EXPECT_TRUE(bits.test(3));
    EXPECT_TRUE(bits.test(5));
    // Row 0 is the port's own unit model, 2, followed by the kinds in ascending code, 3 and 5. Row
    // 3 is past the end and gives -1.
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 0), 2);
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 1), 3);
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 2), 5);
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 3), -1);
    // With no unit model there is no unit row, so row 0 is the first kind.
    GetZiraInfo(0).SetUnitModel(-1);
    EXPECT_EQ(ZiraRowModelIndex(0, bits, 0), 3);
}

TEST(ZiraSetupTextTest, EveryModeHasItsQuestion)
{
    // Modes 1 and 2 share one text.
    const char* expected[] = {"set FOH (Default)",   "set MONITOR/BROADCAST",      "set MONITOR/BROADCAST",
                              "set BACKUP (NB-70S)", "set FOH A (External Clock)", "set FOH B (External Clock)"};
    for (int mode = 0; mode < 6; ++mode) {
        EXPECT_STREQ(ZiraSetupVerb(mode), expected[mode]);
        EXPECT_EQ(std::string(ZiraSetupQuestion(mode)), std::string("Are you sure you want to ") + expected[mode] + "?");
    }
    // Outside modes 0 to 5, both lookups return null.
    EXPECT_EQ(ZiraSetupVerb(6), nullptr);
    EXPECT_EQ(ZiraSetupQuestion(-1), nullptr);
}

} // namespace
