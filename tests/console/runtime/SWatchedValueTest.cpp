/*
 * Checks that SWatchedValue tells its watchers only when Set changes the value. It also checks
 * that a destroyed watcher leaves the value's list, and that destroying the value clears the
 * watcher's pointer to it.
 */
#include "console/runtime/SWatchedValue.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class CRecWatcher : public CValueWatcher {
public:
    void OnWatchedChanged(std::int32_t value) override { seen.push_back(value); }
    std::vector<std::int32_t> seen;
};

TEST(WatchedValueTest, OnlyADifferentValueTellsTheWatchers)
{
    SWatchedValue value;
    CRecWatcher a;
    a.Watch(&value);
    {
        CRecWatcher gone;
        gone.Watch(&value);
        value.Set(1);
        EXPECT_EQ(gone.seen, std::vector<std::int32_t>{1});
    }
    value.Set(1);
    value.Set(0);
    EXPECT_EQ(a.seen, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(value.watchers.Count(), 1);

    auto early = std::make_unique<SWatchedValue>();
    a.Watch(early.get());
    early.reset();
    EXPECT_EQ(a.GetWatched(), nullptr);
}

} // namespace
