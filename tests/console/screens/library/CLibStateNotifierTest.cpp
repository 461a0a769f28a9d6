/*
 * Tests that a CLibStateNotifier forwards a manager's change and recall events to a receiver while
 * it exists. Also tests the helpers that set filter sections and mark the insert ports in use.
 */
#include "console/screens/library/CLibStateNotifier.h"

#include "console/params/CPrmCheckerFx.h"
#include "tests/console/library/LibKindTestSupport.h"

#include "console/library/CLibManagers.h"
#include "console/library/LibTarget.h"
#include "console/library/presets/LibPresets.h"

namespace {

using namespace test;

class CRecordingReceiver : public CLibStateReceiver {
public:
    void OnLibChanged(int entry) override { changed.push_back(entry); }
    void OnLibRecalled(int entry) override { recalled.push_back(entry); }
    std::vector<int> changed;
    std::vector<int> recalled;
};

class LibStateNotifierTest : public CLibKindFixture {
public:
    CLibManagers managers{lib.store, &LibPresetIndex};
};

TEST_F(LibStateNotifierTest, TheNotifierForwardsTheManagersEvents)
{
    CRecordingReceiver receiver;
    CLibManagerServer& gates = *managers.Get(lib::kLibGate);
    {
        // The notifier lives only in this block, so the Clear after it adds nothing. Both recorded
        // changes are for entry 4 and come from inside the block. Recall itself records no
        // recalled entry; only the explicit OnEntryRecalled(-1) does.
        CLibStateNotifier notifier(gates, receiver);
        ASSERT_EQ(gates.Store(4, lib::kTargetCh, 0, "Gate"), 1);
        ASSERT_EQ(gates.Recall(4, lib::kTargetCh, 1, nullptr), 1);
        gates.OnEntryRecalled(-1);
    }
    ASSERT_EQ(gates.Clear(4), 1);
    EXPECT_EQ(receiver.changed, (std::vector<int>{4, 4}));
    EXPECT_EQ(receiver.recalled, std::vector<int>{-1});
}

TEST_F(LibStateNotifierTest, FilterSectionsAndTheInsertPortsOfTheInsertsInUse)
{
    // A filter of 128 sections. Section 5 is set and then cleared again.
    CLibRecallFilter filter(128);
    lib::SetFilterSection(filter, 5, true);
    EXPECT_TRUE(filter.Test(5));
    lib::SetFilterSection(filter, 5, false);
    EXPECT_FALSE(filter.Test(5));

    Put(0x0F020002, 1); // external insert 3 in use
    // Only the one insert in use marks a port: one set section, at ExtInsConsolePortIndex(2).
    lib::ForAllInsertInPorts(&filter, nullptr);
    EXPECT_EQ(filter.GetSetCount(), 1);
    EXPECT_TRUE(filter.Test(ExtInsConsolePortIndex(2)));
    // A null filter and null second argument are accepted.
    lib::ForAllInsertOutPorts(nullptr, nullptr);
}

} // namespace
