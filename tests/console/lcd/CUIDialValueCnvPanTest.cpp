#include "console/lcd/CUIDialValueConverter.h"

#include <gtest/gtest.h>

namespace {

TEST(DialValueCnvPanTest, TheCentrePositionGivesTheCentreValue)
{
    const CUIDialValueCnvPan& pan = GetPanDialValueConverter();
    struct Case {
        std::int32_t position;
        std::int32_t value;
    };
    const Case cases[] = {{-5, 0}, {0, 0}, {1, 1}, {127, 63}, {128, 64}, {129, 65}, {254, 126}, {255, 127}, {300, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(pan.MapToStep(c.position, 0, 255, 0, 127), c.value);
    }
    // Too short a travel for the slopes: the centre value inside.
    EXPECT_EQ(pan.MapToStep(2, 0, 4, 0, 10), 5);
    // The linear converter stays linear.
    EXPECT_EQ(GetDefaultDialValueConverter().MapToStep(128, 0, 255, 0, 127), 63);
}

} // namespace
