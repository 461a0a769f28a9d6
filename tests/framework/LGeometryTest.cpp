#include "framework/LGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(LRectTest, IntersectKeepsTheCommonPart)
{
    LRect a{0, 0, 100, 50};
    a.Intersect(LRect{20, 10, 200, 40});
    EXPECT_EQ(a, (LRect{20, 10, 100, 40}));
    EXPECT_FALSE(a.IsEmpty());
}

TEST(LRectTest, DisjointRectanglesIntersectToADegenerateEmptyRectangle)
{
    // Side by side: the right is raised to the left.
    LRect a{0, 0, 10, 10};
    a.Intersect(LRect{30, 0, 40, 10});
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.right, a.left);
    EXPECT_EQ(a, (LRect{30, 0, 30, 10}));

    // One above the other: the bottom is raised to the top.
    LRect b{0, 0, 10, 10};
    b.Intersect(LRect{0, 25, 10, 35});
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.bottom, b.top);
    EXPECT_EQ(b, (LRect{0, 25, 10, 25}));
}

TEST(LRectTest, ContainsIsHalfOpenAndDiffersComparesAllFour)
{
    const LRect r{10, 20, 30, 40};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_FALSE(r.Contains({30, 20}));
    EXPECT_FALSE(r.Contains({10, 40}));
    EXPECT_TRUE(r.Contains({29, 39}));
    EXPECT_FALSE(r.Differs(LRect{10, 20, 30, 40}));
    EXPECT_TRUE(r.Differs(LRect{10, 20, 30, 41}));
    EXPECT_TRUE((LRect{5, 5, 5, 9}).IsEmpty());
}

} // namespace
