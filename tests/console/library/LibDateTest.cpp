// Packed entry dates and their texts.

#include "console/library/LibDate.h"

#include "tests/console/params/SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(LibDateTest, PacksTheFieldsIntoTheirBits)
{
    // The packed value and these field values must convert into each other both ways.
    EXPECT_EQ(PackLibDate({2010, 3, 7, 14, 5}), 0x7DA33B85u);
    const SLibDate d = UnpackLibDate(0x7DA33B85u);
    EXPECT_EQ(d.year, 2010);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 7);
    EXPECT_EQ(d.hour, 14);
    EXPECT_EQ(d.minute, 5);
    // The largest year with the top value of every field still fits in the 32-bit value.
    EXPECT_EQ(PackLibDate({4095, 12, 31, 23, 59}), 0xFFFCFDFBu);
}

TEST(LibDateTest, TextFollowsTheDateOrder)
{
    // Order 0 writes month/day/year, 1 writes day/month/year, 2 writes year/month/day, and 3 gives
    // empty text; the returned count always matches the text length.
    const struct {
        int order;
        const char* text;
    } cases[] = {
        {0, "03/07/2010 14:05"},
        {1, "07/03/2010 14:05"},
        {2, "2010/03/07 14:05"},
        {3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        std::array<char, 32> text{};
        const std::size_t n = FormatLibDate(0x7DA33B85u, c.order, text);
        EXPECT_EQ(std::string(text.data()), c.text);
        EXPECT_EQ(n, std::string(c.text).size());
    }
    // A six-byte buffer holds five characters and the terminator, so the text is cut to "2010/"
    // and the count returned is 5, not the full 16.
    std::array<char, 6> small{};
    EXPECT_EQ(FormatLibDate(0x7DA33B85u, 2, small), 5u);
    EXPECT_EQ(std::string(small.data()), "2010/");
}

class LibDateOrderTest : public testing::Test, public test::CSysFixture {};

TEST_F(LibDateOrderTest, ANegativeOrderTakesTheSystemDateOrder)
{
    std::array<char, 32> text{};
    for (const auto& [order, expected] : {std::pair{1, "07/03/2010 14:05"}, std::pair{2, "2010/03/07 14:05"}}) {
        SCOPED_TRACE(order);
        // System parameter 0x22 gives the order when the order passed in is negative; both texts
        // are 16 characters.
        PutSys(0x22, order);
        ASSERT_EQ(GetSysPrmValue(0x22), order);
        EXPECT_EQ(FormatLibDate(0x7DA33B85u, -1, text), 16u);
        EXPECT_EQ(std::string(text.data()), expected);
    }
}

} // namespace
