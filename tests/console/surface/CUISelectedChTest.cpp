/*
 * Tests for CUISelectedCh, the console-wide selected channel. The tests cover its registration as
 * the selected channel, the selection target and a global key handler, and requests that are
 * deferred to the next tick, where the last one wins. They also cover refusal of bad kinds and
 * indexes, next and previous steps through the strip order, opening the channel display when a
 * strip is reselected, the watched odd and link flags, and its own mode key and LED. The fixture
 * starts the selection on CH 1 and registers a counting display opener, which the destructor
 * removes again.
 */
#include "console/surface/CUISelectedCh.h"

#include "console/hmi/CHMILEDManager.h"
#include "console/surface/CUIManager.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// It is attached to a target through the inherited constructor and counts every change
// notification it receives.
class CCountingListener : public CTargetChListener {
public:
    using CTargetChListener::CTargetChListener;
    void OnTargetChanged() override { ++changes; }
    int changes = 0;
};

class CRecOpener : public CUIChDisplayOpener {
public:
    void OpenChDisplay() override { ++opened; }
    int opened = 0;
};

class SelectedChTest : public testing::Test, public test::CSurfaceFixture {
protected:
    SelectedChTest()
    {
        selected.Start();
        SetChDisplayOpener(&opener);
    }
    ~SelectedChTest() override { SetChDisplayOpener(nullptr); }

    CUISelectedCh selected{&service};
    CCountingListener listener{&selected};
    CRecOpener opener;
};

TEST_F(SelectedChTest, StartsOnCh1AndIsTheSelectedChannel)
{
    EXPECT_EQ(GetSelectedCh(), &selected);
    EXPECT_EQ(GetSelectedChTarget(), &selected);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 0));
    EXPECT_TRUE(selected.IsCenterBusLinked());
    EXPECT_EQ(selected.GetKeyCode(), 1924);
    EXPECT_TRUE(GlobalKeyHandlers().Contains(&selected));
}

TEST_F(SelectedChTest, RequestsWithinOneTickApplyOnce)
{
    listener.changes = 0;
    // Both requests are accepted, but neither applies until the tick, and only the last one (MTX
    // 2) takes effect, with a single notification.
    EXPECT_TRUE(selected.Set(CTargetCh::kAux, 2));
    EXPECT_TRUE(selected.Set(CTargetCh::kMtx, 1));
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 0));  // nothing before the tick
    service.Tick();
    EXPECT_TRUE(selected.Equals(CTargetCh::kMtx, 1));
    EXPECT_EQ(listener.changes, 1);
    service.Tick(3);
    EXPECT_EQ(listener.changes, 1);
}

TEST_F(SelectedChTest, RefusedRequestsChangeNothing)
{
    EXPECT_TRUE(selected.SelectWithDisplay(CTargetCh::kCh, 4));
    // A kMute kind, CH 41 (index 40) and a negative index are refused, and the earlier accepted CH
    // 5 request, with its display flag, stays pending.
    EXPECT_FALSE(selected.Set(CTargetCh::kMute, 0));
    EXPECT_FALSE(selected.SelectWithDisplay(CTargetCh::kCh, 40));
    EXPECT_FALSE(selected.Set(CTargetCh::kAux, -1));
    EXPECT_TRUE(selected.GetPending().Equals(CTargetCh::kCh, 4));
    EXPECT_TRUE(selected.IsDisplayRequested());
    service.Tick();
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 4));
    EXPECT_FALSE(selected.IsDisplayRequested());
}

TEST_F(SelectedChTest, NextAndPreviousWalkTheStripOrder)
{
    struct Case {
        CTargetCh from;
        bool next;
        CTargetCh to;
    };
    // Traced from the cases: MTX 4 steps to MAIN 1, CH 32 to AUX 1, and MAIN C wraps round to CH
    // 1. A DCA steps to CH 1 going forward and to MAIN 2 going back.
    const Case cases[] = {
        {{CTargetCh::kMtx, 3}, true, {CTargetCh::kMain, 0}},  {{CTargetCh::kCh, 0}, false, {CTargetCh::kMainC, 0}},
        {{CTargetCh::kCh, 31}, true, {CTargetCh::kAux, 0}},   {{CTargetCh::kMainC, 0}, true, {CTargetCh::kCh, 0}},
        {{CTargetCh::kAux, 0}, false, {CTargetCh::kCh, 31}},  {{CTargetCh::kDca, 2}, true, {CTargetCh::kCh, 0}},
        {{CTargetCh::kDca, 2}, false, {CTargetCh::kMain, 1}}, {{CTargetCh::kMain, 1}, true, {CTargetCh::kMainC, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.GetName() + (c.next ? " next" : " previous"));
        // The starting strip must be applied by a tick before stepping, because SelectNext and
        // SelectPrevious also apply only on the next tick.
        ASSERT_TRUE(selected.Set(c.from.GetKind(), c.from.GetIndex()));
        service.Tick();
        EXPECT_TRUE(c.next ? selected.SelectNext() : selected.SelectPrevious());
        service.Tick();
        EXPECT_TRUE(selected == c.to) << selected.GetName();
    }
}

TEST_F(SelectedChTest, ReselectingWithTheDisplayRequestOpensChDisplay)
{
    PutUser(CUISelectedCh::kShowChDisplay, 1);
    // With the user flag on, a request that changes the strip only selects it; a second request
    // for the already selected strip opens the display.
    EXPECT_TRUE(selected.SelectWithDisplay(CTargetCh::kCh, 3));  // a new strip: no display
    service.Tick();
    EXPECT_EQ(opener.opened, 0);
    EXPECT_TRUE(selected.SelectWithDisplay(CTargetCh::kCh, 3));
    service.Tick();
    EXPECT_EQ(opener.opened, 1);
    // A plain Set for the same strip carries no display request, so nothing opens.
    EXPECT_TRUE(selected.Set(CTargetCh::kCh, 3));  // without the request
    service.Tick();
    EXPECT_EQ(opener.opened, 1);

    PutUser(CUISelectedCh::kShowChDisplay, 0);
    // With the user flag off, even a reselect with the request opens nothing.
    EXPECT_TRUE(selected.SelectWithDisplay(CTargetCh::kCh, 3));
    service.Tick();
    EXPECT_EQ(opener.opened, 1);
}

TEST_F(SelectedChTest, TheWatchedFlagsFollowIndexAndLink)
{
    auto flags = [&] {
        return std::vector<std::int32_t>{selected.GetWatched(CUISelectedCh::kIndexOdd).Get(),
                                         selected.GetWatched(CUISelectedCh::kIndexOddUnlinked).Get(),
                                         selected.GetWatched(CUISelectedCh::kLinkedOrOdd).Get()};
    };
    // CH 6 (index 5) is odd and unlinked, so all three flags are 1, and CH 5 (index 4) clears them
    // all. Linking CH 5-6 sets only LinkedOrOdd for CH 5. On CH 6 the link clears the odd-unlinked
    // flag.
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 5));
    service.Tick();
    EXPECT_EQ(flags(), (std::vector<std::int32_t>{1, 1, 1}));
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 4));
    service.Tick();
    EXPECT_EQ(flags(), (std::vector<std::int32_t>{0, 0, 0}));
    PutLive(prm::MakeAddress(prm::kBlockCh, 4, 0, 3), 1);  // CH 5-6 linked
    service.Tick();
    EXPECT_EQ(flags(), (std::vector<std::int32_t>{0, 0, 1}));
    ASSERT_TRUE(selected.Set(CTargetCh::kCh, 5));
    service.Tick();
    EXPECT_EQ(flags(), (std::vector<std::int32_t>{1, 0, 1}));
}

TEST_F(SelectedChTest, ItsKeyTogglesTheModeAndItsLed)
{
    test::CRecLeds leds;
    // This recorder is local to the test, so it is registered here and cleared before the test
    // returns.
    SetCurrentLEDManager(&leds);
    EXPECT_TRUE(selected.OnKeyDown(1924));
    EXPECT_TRUE(selected.GetMode());
    EXPECT_EQ(leds.states[72], CHMILEDManager::kOn);
    EXPECT_FALSE(selected.OnKeyDown(1924 | 0x1000));  // with SHIFT: not its key
    EXPECT_TRUE(selected.OnKeyDown(1924));
    EXPECT_FALSE(selected.GetMode());
    EXPECT_EQ(leds.states[72], CHMILEDManager::kOff);
    SetCurrentLEDManager(nullptr);
}

} // namespace
