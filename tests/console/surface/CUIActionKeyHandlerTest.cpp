/*
 * Checks that single-key and range-key action handlers pass each matching key code to their
 * callback and report whether they handled the key. Both tests share the g_calls log through
 * Record, which always claims the key, so each test clears the log first and compares all of it at
 * the end.
 */
#include "console/surface/CUIActionKeyHandler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint16_t> g_calls;
bool Record(std::uint16_t code)
{
    g_calls.push_back(code);
    return true;
}

TEST(ActionKeyHandlerTest, OwnKeyCallsTheCallbackWithItsCode)
{
    g_calls.clear();
    CUIActionKeyHandler key(258, &Record);
    EXPECT_TRUE(key.OnKeyDown(258));
    // Only an exact match counts: 258 with bit 0x1000 set is refused.
    EXPECT_FALSE(key.OnKeyDown(258 | 0x1000));
    EXPECT_FALSE(key.OnKeyDown(259));
    CUIActionKeyHandler silent(258, nullptr);
    EXPECT_FALSE(silent.OnKeyDown(258));
    EXPECT_EQ(g_calls, (std::vector<std::uint16_t>{258}));
}

TEST(ActionKeyHandlerTest, RangeTakesEveryCodeBetweenItsEnds)
{
    g_calls.clear();
    CUIActionRangeKeyHandler range(388, 391, &Record);
    const struct {
        std::int32_t code;
        bool handled;
    } cases[] = {{387, false}, {388, true}, {390, true}, {391, true}, {392, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(range.OnKeyDown(c.code), c.handled);
    }
    // Ends given high to low make an empty range, so no code from 386 to 393 matches and the log
    // keeps only the three earlier hits.
    CUIActionRangeKeyHandler empty(391, 388, &Record);
    for (std::int32_t code = 386; code < 394; ++code) {
        EXPECT_FALSE(empty.OnKeyDown(code));
    }
    EXPECT_EQ(g_calls, (std::vector<std::uint16_t>{388, 390, 391}));
}

} // namespace
