/*
 * Checks that NormaliseBool answers true only for 0 and 1 and rewrites other values in place, as 5
 * and 2 to 1 and -3 to 0.
 */
#include "console/runtime/NormaliseBool.h"

#include <gtest/gtest.h>

namespace {

TEST(NormaliseBoolTest, ValuesOutsideZeroAndOneBecomeTheirSwitch)
{
    struct SCase {
        std::int32_t in;
        std::int32_t out;
        bool answer;
    };
    const SCase cases[] = {{5, 1, false}, {-3, 0, false}, {1, 1, true}, {0, 0, true}, {2, 1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.in);
        std::int32_t value = c.in;
        EXPECT_EQ(NormaliseBool(value), c.answer);
        EXPECT_EQ(value, c.out);
    }
}

} // namespace
