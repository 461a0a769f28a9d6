/*
 * Tests nested progress counting: a child's steps scale into its parent's current step. CCmdHolder
 * opens such a range on a command's counter with BeginSteps, closes it with EndSteps or when
 * destroyed, and reads the command's cancel flag.
 */
#include "console/runtime/CProgressCount.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressCountTest, NestedChildCountsIntoItsParent)
{
    CProgressCount command;
    command.SetCount(4);
    command.SetPosition(2);
    CCmdHolder holder;
    const std::uint8_t cancel = 0;
    holder.Attach(&command, &cancel);
    // Ten steps inside parent step 2 of 4 make a total of 40 from position 20, so five steps reach
    // 25 and EndSteps jumps to step 3, position 30.
    holder.BeginSteps(10);
    for (int i = 0; i < 5; ++i) {
        holder.Step();
    }
    EXPECT_EQ(command.GetTotal(), 40);
    EXPECT_EQ(command.GetPosition(), 25);
    holder.EndSteps();
    EXPECT_EQ(command.GetPosition(), 30);
    EXPECT_EQ(holder.GetStepCounter(), nullptr);
}

TEST(ProgressCountTest, FreshCounterAndStopsOfThePropagation)
{
    CProgressCount parent;
    EXPECT_EQ(parent.GetTotal(), -1);
    EXPECT_EQ(parent.GetCount(), -1);
    CProgressCount child(&parent);
    child.SetCount(8);
    // The parent has no steps of its own: it stays as it was.
    EXPECT_EQ(parent.GetTotal(), -1);
    parent.SetCount(2);
    child.SetCount(0);
    EXPECT_EQ(parent.GetTotal(), 2);
}

TEST(ProgressCountTest, HolderAnswersTheCommandsCancelFlagAndEndsItsStepsWhenItGoes)
{
    CProgressCount command;
    command.SetCount(1);
    std::uint8_t cancel = 0;
    {
        CCmdHolder holder;
        EXPECT_FALSE(holder.IsCancelled());
        holder.Attach(&command, &cancel);
        EXPECT_FALSE(holder.IsCancelled());
        cancel = 1;
        EXPECT_TRUE(holder.IsCancelled());
        holder.BeginSteps(3);
        holder.Step();
        EXPECT_EQ(command.GetPosition(), 1);
        EXPECT_EQ(command.GetTotal(), 3);
    }
    EXPECT_EQ(command.GetPosition(), 3);
}

} // namespace
