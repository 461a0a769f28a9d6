/*
 * Opens the NB-70M popup from a layout stream while a port is targeted, then checks that the popup
 * stays tied to that port. It closes only when its own port is announced with another model, or
 * when a refresh finds its unit gone. The port records and the target server outlive each test, so
 * the fixture marks both ports NB-70M first and afterwards puts them back to model 2 and target
 * port 0. A last test checks that a ZIRA refresh flushes the merge-unit parameter notifier before
 * the status listeners run.
 */
#include "console/stage/CLCDWinPopupZKT70.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/ZiraRefreshNotifier.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "tests/console/lcd/LCDTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Model values as given to SetUnitModel; the destructor restores kNB62 so later tests see both
// ports as they began.
constexpr std::int32_t kNB70M = 7;
constexpr std::int32_t kNB62 = 2;

class PopupZKT70Test : public test::CLCDTest {
protected:
    PopupZKT70Test()
    {
        GetZiraInfo(0).SetUnitModel(kNB70M);
        GetZiraInfo(1).SetUnitModel(kNB70M);
    }
    ~PopupZKT70Test() override
    {
        GetZiraInfo(0).SetUnitModel(kNB62);
        GetZiraInfo(1).SetUnitModel(kNB62);
        (void)GetTargetZiraServer().SetTarget(0);
    }

    // The target is set first because the popup takes its port from it when it opens. The layout
    // is held in m_layout so it stays alive for the whole test after this call returns.
    CLCDWinPopupZKT70* Open(int port)
    {
        EXPECT_TRUE(GetTargetZiraServer().SetTarget(port));
        CHMILayoutBuilder b;
        b.Add<CLCDWinPopupZKT70>(-1, -1, -1, 200, "NB-70M", static_cast<const SHMIDrawScript*>(nullptr)).End();
        m_layout = std::make_unique<CHMILayout>(b.Take());
        return dynamic_cast<CLCDWinPopupZKT70*>(OpenWindowFromStream(m_layout.get()));
    }
    // Walks the group's window chain from the front; a closed popup is no longer linked into it.
    bool IsOpen(const CHMIWindow* window)
    {
        for (CHMIWindow* w = Group().GetFront(); w != nullptr; w = w->GetNext()) {
            if (w == window) {
                return true;
            }
        }
        return false;
    }
    // Tells every registered status listener that this port changed, the same call the other tests
    // make for a refresh.
    static void Announce(int port)
    {
        GetZiraStatusListeners().ForEach([port](CUIZIRAStatusListener& l) { l.OnZiraPortChanged(port); });
    }

private:
    std::unique_ptr<CHMILayout> m_layout;
};

TEST_F(PopupZKT70Test, APopupForPortBFollowsOnlyPortBsUnit)
{
    CLCDWinPopupZKT70* popup = Open(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetUnitPort(), 1);
    EXPECT_EQ(popup->GetLayer(), CLCDWindowPopupX::kLayer);
    // The target moving on does not move the window.
    ASSERT_TRUE(GetTargetZiraServer().SetTarget(0));
    EXPECT_EQ(popup->GetUnitPort(), 1);

    // Port A changes and is announced, but the popup belongs to port B, so it stays.
    GetZiraInfo(0).SetUnitModel(kNB62);
    Announce(0);
    EXPECT_TRUE(IsOpen(popup));
    // Still an NB-70M on port B: a refresh keeps it.
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& l) { l.OnZiraRefresh(); });
    EXPECT_TRUE(IsOpen(popup));

    // Only a change on its own port, once announced, closes the popup.
    GetZiraInfo(1).SetUnitModel(kNB62);
    Announce(1);
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(PopupZKT70Test, ARefreshClosesAPopupWhoseUnitWentAway)
{
    CLCDWinPopupZKT70* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    // Model -1 leaves port A without a unit; here a refresh, not a port announcement, has to
    // notice that and close the window.
    GetZiraInfo(0).SetUnitModel(-1);
    GetZiraStatusListeners().ForEach([](CUIZIRAStatusListener& l) { l.OnZiraRefresh(); });
    EXPECT_FALSE(IsOpen(popup));
}

// A ZIRA refresh flushes the merge-unit notifier before the stage-network
// panes redraw: they read the merge units' latest values.
TEST_F(PopupZKT70Test, AZiraRefreshFlushesTheMergeUnitNotifierFirst)
{
    StartZKT70Notifier(&toolkit->service);
    // Once started, the merge-unit notifier is the refresh notifier, which is what lets a refresh
    // flush it.
    ASSERT_EQ(GetZiraRefreshNotifier(), GetZKT70PrmNotifier());
    const prm::Address flag = zkt70::Address(1, zkt70::kBlockUnitFlag, 0, 0, 0);
    CPrmListenerZKT70 listener;
    (void)listener.BindAddress(flag);
    // 1 is the unit flag's value in the default image.
    ASSERT_EQ(listener.GetCache(), 1);
    // The probe records the listener's cache at the moment the refresh reaches it. If the notifier
    // were flushed after the listeners, it would still read 1.
    struct CProbe : CUIZIRAStatusListener {
        explicit CProbe(CPrmListenerZKT70& l) : watched(l) {}
        void OnZiraRefresh() override { seen = watched.GetCache(); }
        CPrmListenerZKT70& watched;
        std::int32_t seen = -1;
    } probe(listener);
    // The store now holds 0, but the notifier has not yet passed the change to the listener.
    ASSERT_TRUE(GetCurZKT70PrmRW().SetClamped(flag, 0));
    toolkit->task.PostZiraRefresh();
    EXPECT_EQ(probe.seen, 0);
    // Restores unit 1 and stops the notifier, so no other test inherits the changed flag or a
    // registered refresh notifier.
    GetCurZKT70PrmRW().ResetUnit(1);
    StopZKT70Notifier();
    EXPECT_EQ(GetZiraRefreshNotifier(), nullptr);
}

} // namespace
