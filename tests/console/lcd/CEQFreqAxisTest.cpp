#include "console/lcd/CEQFreqAxis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CEQFreqAxisTest, TableRunsFromOneOverSpanToSpan)
{
    CEQFreqAxis axis(100);
    ASSERT_TRUE(axis.HasTable());
    EXPECT_DOUBLE_EQ(axis.GetStart(), 20.0);
    EXPECT_DOUBLE_EQ(axis.GetSpan(), 1000.0);
    EXPECT_EQ(axis.GetRatio(0).Raw(), 32); // 0.001, truncated
    EXPECT_NEAR(axis.GetRatio(199).Raw(), 1000 * 32768, 1);
    EXPECT_EQ(axis.GetRatio(200).Raw(), axis.GetRatio(199).Raw());
    EXPECT_EQ(axis.GetRatio(201).Raw(), 0);
    for (int k = 1; k < 200; ++k) {
        ASSERT_GE(axis.GetRatio(k).Raw(), axis.GetRatio(k - 1).Raw());
    }
}

TEST(CEQFreqAxisTest, CountOfZeroHasNoTable)
{
    CEQFreqAxis axis(18.4, 22200.0);
    EXPECT_EQ(axis.GetCount(), 0);
    EXPECT_FALSE(axis.HasTable());
    EXPECT_EQ(axis.StartIndex(CFix15::FromInt(1000)), 0);
    EXPECT_NEAR(axis.GetSpan(), 22200.0 / 18.4, 1e-9);
    axis.SetCount(-5);
    EXPECT_EQ(axis.GetCount(), 0);
    EXPECT_FALSE(axis.HasTable());
}

TEST(CEQFreqAxisTest, SetCountRebuildsOnlyOnChange)
{
    CEQFreqAxis axis;
    axis.SetCount(1);
    EXPECT_EQ(axis.GetCount(), 1);
    EXPECT_EQ(axis.GetRatio(0).Raw(), 32);
    EXPECT_NEAR(axis.GetRatio(1).Raw(), 32768000, 1);
    axis.SetCount(50);
    EXPECT_EQ(axis.GetCount(), 50);
    EXPECT_NEAR(axis.GetRatio(99).Raw(), 32768000, 1);
}

TEST(CEQFreqAxisTest, StartIndexPutsTheBandOnItsColumn)
{
    CEQFreqAxis axis(200);
    // At the start frequency the band's ratio 1 sits at column 0.
    EXPECT_EQ(axis.StartIndex(CFix15::FromInt(20)), 200);
    // At the end frequency it sits at the last column.
    EXPECT_EQ(axis.StartIndex(CFix15::FromInt(20000)), 1);
    // Beyond the end no entry is large enough.
    EXPECT_EQ(axis.StartIndex(CFix15::FromInt(30000)), 0);
    // Halfway in log frequency: about half the columns.
    const int s = axis.StartIndex(CFix15::FromDouble(20.0 * std::sqrt(1000.0)));
    EXPECT_NEAR(s, 100, 1);
}

} // namespace
