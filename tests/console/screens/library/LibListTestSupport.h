#pragma once

// What the library list tests share: a list pane acting on channel 1, the
// LCD world for a fixture that has its own base, a listener counting a
// library's changes, and the channel library most of them start from.

#include "LibMessengerTestSupport.h"

#include "console/library/CLibManager.h"
#include "console/library/LibTarget.h"
#include "console/screens/library/CLCDCrsLibList.h"

#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

namespace test {

class CTestLibList : public CLCDCrsLibList {
public:
    using CLCDCrsLibList::CLCDCrsLibList;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CTestLibList>(stream, parent);
    }
    [[nodiscard]] int GetTargetKind() const override { return lib::kTargetCh; }
    [[nodiscard]] int GetTargetIndex() const override { return 0; }
};

// The LCD world beside the scene store of the library fixture.
struct SLCDWorld : CLCDWidgetTest {
    void TestBody() override {}
    using CLCDTest::FKeys;
    using CLCDTest::Group;
    using CLCDTest::KeyLabel;
    using CLCDTest::PixelIs;
    using CLCDTest::Ticks;
};

class CCountingListener : public CLibManagerListener {
public:
    using CLibManagerListener::CLibManagerListener;
    void OnLibChanged(int) override { ++changed; }
    int changed = 0;
};

// Both library rights for the user; "Vocal" in entry 5 and a locked "Kept"
// in entry 6 (stored from the current scene store); the count starts at 0.
inline void FillChannelLibrary(CFakeUserStore& users, CLibManager& channels, CCountingListener& listener)
{
    users.values[lib::kLibEditRight] = 1;
    users.values[lib::kLibRecallRight] = 1;
    EXPECT_EQ(channels.Store(5, lib::kTargetCh, 0, "Vocal"), 1);
    EXPECT_EQ(channels.Store(6, lib::kTargetCh, 0, "Kept"), 1);
    EXPECT_EQ(channels.Lock(6, true), 1);
    listener.changed = 0;
}

} // namespace test
