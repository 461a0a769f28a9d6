// The merge overview's strip: which ports take columns and where a merged
// channel's source lands.

#include "console/screens/mergeunit/MergeUnitOverview.h"

#include <gtest/gtest.h>

using namespace zkt70_overview;

namespace {

// Every merged channel unassigned; the ports as given (model, inputs).
SMergeState State(std::array<std::int32_t, 4> models, std::array<std::int32_t, 4> inputs)
{
    // Every merged channel starts on port 1 and unassigned, so each test sets only the channels it
    // checks.
    SMergeState state;
    state.models = models;
    state.inputs = inputs;
    state.sourcePorts.fill(1);
    state.sourceChannels.fill(zkt70::kUnassigned);
    return state;
}

TEST(MergeOverviewStrip, OnlyPresentPortsTakeTheirInputsAndASeparator)
{
    const struct {
        std::array<std::int32_t, 4> models;
        std::array<std::int32_t, 4> inputs;
        // Each present port (model not -1) takes its inputs plus one separator. So {3, -1, 5, -1}
        // with inputs {8, 4, 16, 2} gives 8 + 1 + 16 + 1 = 26. Absent ports add nothing, even with
        // inputs set.
        std::int32_t columns;
    } cases[] = {
        {{-1, -1, -1, -1}, {8, 8, 8, 8}, 0},
        {{3, -1, 5, -1}, {8, 4, 16, 2}, 26},
        {{0, 1, 2, 3}, {1, 2, 3, 4}, 14},
        {{-1, -1, -1, 6}, {0, 0, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StripColumns(State(c.models, c.inputs)), c.columns);
    }
}

TEST(MergeOverviewStrip, AChannelLandsAfterThePresentPortsBeforeItsOwn)
{
    SMergeState state = State({3, -1, 5, -1}, {8, 4, 16, 2});
    state.sourcePorts[0] = 3;
    state.sourceChannels[0] = 2;
    state.sourcePorts[1] = 1;
    state.sourceChannels[1] = 7;
    state.sourcePorts[2] = 2; // no device on port 2
    state.sourceChannels[2] = 0;
    state.sourcePorts[3] = 3;
    state.sourceChannels[3] = zkt70::kUnassigned;
    state.sourcePorts[4] = 5; // outside the ports
    state.sourceChannels[4] = 0;
    state.sourcePorts[5] = 1;
    state.sourceChannels[5] = -1;

    // Channel 0 is port 3, channel 2. Port 1 before it takes 8 + 1 columns, so the channel lands
    // at 9 + 2 = 11. Channel 1 on port 1 lands at its own 7.
    EXPECT_EQ(MergedColumn(state, 0), std::optional<std::int32_t>{11});
    EXPECT_EQ(MergedColumn(state, 1), std::optional<std::int32_t>{7});
    // There is no column for an absent port, an unassigned or negative source, port 5, or a
    // channel index of 40 or -1.
    for (int channel : {2, 3, 4, 5, 39, 40, -1}) {
        EXPECT_EQ(MergedColumn(state, channel), std::nullopt) << channel;
    }
}

TEST(MergeOverviewOutput, SegmentsShareTheFortyPixelsAndNeverVanish)
{
    const struct {
        std::int32_t count;
        std::int32_t shown;
        std::int32_t width;
    } cases[] = {{0, 0, 0}, {-1, 0, 0}, {1, 1, 40}, {3, 3, 13}, {16, 16, 2}, {40, 40, 1}, {41, 40, 1}, {127, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ShownOutputChannels(c.count), c.shown);
        EXPECT_EQ(OutputSegmentWidth(c.count), c.width);
    }
}

} // namespace
