/*
 * Checks a CEQGraphScales built on the fixture's objects. Its wide and standard frequency axes
 * have ranges but no points yet, and it is the instance GetEQGraphScales returns. Each of its four
 * label draw scripts opens with a font op and closes with an end op.
 */
#include "console/lcd/CEQGraphScales.h"

#include "console/hmi/CHMIDrawScript.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace {

class EQGraphScalesTest : public test::CLCDTest {
protected:
    CEQGraphScales scales{objects};
};

TEST_F(EQGraphScalesTest, AxesSpanTheirRangesWithoutPointsYet)
{
    const struct {
        CEQFreqAxis& axis;
        double start;
        double span;
    } cases[] = {{scales.GetWideAxis(), 18.4, 22200.0 / 18.4}, {scales.GetStandardAxis(), 20.0, 1000.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(c.axis.GetCount(), 0);
        EXPECT_FALSE(c.axis.HasTable());
        EXPECT_DOUBLE_EQ(c.axis.GetStart(), c.start);
        EXPECT_NEAR(c.axis.GetSpan(), c.span, 1e-9);
    }
    EXPECT_EQ(GetEQGraphScales(), &scales);
}

TEST_F(EQGraphScalesTest, LabelScriptsSelectTheSmallFontThenDrawTextsAndSigns)
{
    const SHMIDrawScript* scripts[] = {scales.GetWideFreqLabels(), scales.GetNarrowFreqLabels(),
                                       scales.GetLevelLabels20(), scales.GetLevelLabels10()};
    for (const SHMIDrawScript* script : scripts) {
        ASSERT_NE(script, nullptr);
        ASSERT_GE(script->bytes.size(), 5u);
        EXPECT_EQ(script->bytes[0], kDrawOpFont);
        EXPECT_EQ(script->bytes.back(), kDrawOpEnd);
    }
    // The level scale of 20 pixels per 5 dB: "+20" is a text, then "+" at (-1, 20) a character.
    const auto& level = scales.GetLevelLabels20()->bytes;
    EXPECT_EQ(level[5], kDrawOpTextAt);
    EXPECT_EQ(level[5 + 9], kDrawOpCharAt);
    // The font op fills bytes 0..4 and the text record 5..13. The character record then holds x
    // and y as little-endian 16-bit values in bytes 15..18, and the character in byte 19.
    EXPECT_EQ(static_cast<std::int16_t>(level[15] | level[16] << 8), -1);
    EXPECT_EQ(static_cast<std::int16_t>(level[17] | level[18] << 8), 20);
    EXPECT_EQ(level[19], '+');
}

} // namespace
