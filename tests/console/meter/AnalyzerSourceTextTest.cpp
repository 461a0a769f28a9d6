/*
 * Checks DrawAnalyzerSource, which draws the analyser source text into a box. For sources that map
 * to a channel it also sets the mark. A value of -1 takes the mark from the optional self channel.
 */
#include "console/meter/AnalyzerSourceText.h"

#include "console/params/CTargetCh.h"
#include "tests/console/lcd/DrawTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int16_t kBoxWidth = 120;

// The rightmost column inked in the pen colour (-1: nothing drawn).
int RightmostInk(const test::CLCDTestPort& port)
{
    // Only the top 20 rows are scanned, matching the height of the test port.
    int right = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < kBoxWidth; ++x)
            if (port.Is(x, y, 15)) right = std::max(right, x);
    return right;
}

TEST(AnalyzerSourceText, MarksAndTextsOfTheSources)
{
    const CTargetCh ch3(CTargetCh::kCh, 2);
    // Source 4 draws nothing. Sources 6 and -1 without a self channel draw text but set no mark.
    const struct {
        std::int32_t value;
        const CTargetCh* self;
        int markKind;
        int markIndex;
        bool drawn;
    } cases[] = {
        {23, nullptr, CTargetCh::kCh, 0, true},   {9, nullptr, CTargetCh::kAux, 2, true},
        {2, nullptr, CTargetCh::kMainC, 0, true}, {6, nullptr, CTargetCh::kNone, -1, true},
        {4, nullptr, CTargetCh::kNone, -1, false}, {-1, &ch3, CTargetCh::kCh, 2, true},
        {-1, nullptr, CTargetCh::kNone, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        test::CLCDTestPort port(kBoxWidth, 20);
        port.port.SetPenColor(15);
        // The mark starts as matrix 1, so each case shows that the call overwrites it, including
        // with kNone.
        CTargetCh mark(CTargetCh::kMtx, 1);
        DrawAnalyzerSource(port.port, kBoxWidth, c.value, mark, c.self);
        EXPECT_EQ(mark.GetKind(), c.markKind);
        EXPECT_EQ(mark.GetIndex(), c.markIndex);
        const int right = RightmostInk(port);
        EXPECT_EQ(right >= 0, c.drawn);
        // Whenever text is drawn, it must end left of the right margin.
        EXPECT_LT(right, kBoxWidth - analyzer_text::kRightMargin);
    }
}

} // namespace
