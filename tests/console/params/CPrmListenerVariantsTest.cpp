/*
 * Exercises the listener variants of the parameter layer against a fixture that installs a live
 * scene store, a system store and a user store, and records each pane redraw in g_redrawn. Each
 * test writes to a store, lets service.Tick() deliver the notifications, then checks a listener's
 * cache or text and how many redraws happened. The centre-bus tests pair CUICenterBusWatcher with
 * a counting listener. The variable tests bind a writer and a reader listener to one plain char.
 */
#include "console/params/CPrmListenerName.h"
#include "console/params/CPrmListenerSys.h"
#include "console/params/CPrmListenerVar.h"
#include "console/params/CUICenterBus.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/CSysUserPrm.h"

#include "SysPrmTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Shared redraw record filled by test::RecordPaneRedraw; the fixture clears it, so each test
// counts redraws from zero.
std::vector<CHMIPane*>& g_redrawn = test::RedrawnPanes();
using test::FakePane;

// Counts centre-bus notifications; the watcher test expects one per Tick that changes the state,
// not one per write.
class CCountingCenterBus : public CUICenterBusListener {
public:
    int told = 0;
    void OnCenterBusChanged() override { ++told; }
};

class CListenerVariantsTest : public testing::Test, public test::CSysFixture {
protected:
    // Copies the current-user template into userImage before any read, then points the current,
    // system and user store hooks at the fixture's stores and installs the redraw recorder.
    CListenerVariantsTest() : user(userImage.data())
    {
        std::memcpy(userImage.data(), CurrentUserTemplate().data(), userImage.size());
        SetCurrentPrmRW(&live);
        SetSysPrmRW(&sys);
        SetUsrPrmRW(&user);
        SetPrmPaneRedrawHook(test::RecordPaneRedraw);
        g_redrawn.clear();
    }
    // Unhooks the redraw recorder and the system and user stores so no later test reaches this
    // fixture's destroyed members.
    ~CListenerVariantsTest() override
    {
        SetPrmPaneRedrawHook(nullptr);
        SetSysPrmRW(nullptr);
        SetUsrPrmRW(nullptr);
    }
    // Writes a live-scene value with mask 8 and fails the test if the write is refused.
    void PutLive(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(live, a, v, 8)); }

    // Live DSP scene store over the fixture's mix image and extras; PutLive writes through it.
    CDspSceneRW live{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras()};
    std::array<std::uint8_t, prm::kUserImageSize> userImage{};
    CUsrPrmRW user;
};

TEST_F(CListenerVariantsTest, SystemListenerReadsTheSystemStoreOnItsNotifier)
{
    // Seeds system parameter 9 before binding, so the bind itself must read the stored 1.
    PutSys(9, 1);
    CPrmListenerSys l(FakePane());
    EXPECT_EQ(l.GetNotifier(), GetSysPrmNotifier());
    (void)l.BindAddress(SysPrmAddress(9));
    EXPECT_EQ(l.GetCache(), 1);
    PutSys(9, 2);
    // The cache follows only after Tick; the single redraw counted below comes from this update,
    // which shows the bind did not redraw.
    service.Tick();
    EXPECT_EQ(l.GetCache(), 2);
    EXPECT_EQ(g_redrawn.size(), 1u);
}

TEST_F(CListenerVariantsTest, ChannelNameFollowsItsTargetAndColour)
{
    // Stores VOX for strip (0, 3); GetText shows it padded to six characters.
    ASSERT_TRUE(CTargetCh::WriteStripName(0, 3, "VOX"));
    PutLive(0x04030001, 2);
    CPrmListenerChName name(FakePane());
    // Before Set the listener is bound to nothing and its cache reads -1.
    EXPECT_EQ(name.GetCache(), -1);
    EXPECT_TRUE(name.Set(0, 3));
    EXPECT_EQ(name.GetText(), "VOX   ");
    EXPECT_EQ(name.GetCache(), 42);
    EXPECT_EQ(g_redrawn.size(), 1u);
    // A change of a later character reaches it through the notifier-wide anchor.
    PutLive(0x04030400, 'Z');
    service.Tick();
    // 0x04030400 is block 4, index 3 (the same strip), sub-index 4, parameter 0, so the Z lands at
    // character 4 of the padded name.
    EXPECT_EQ(name.GetText(), "VOX Z ");
    EXPECT_EQ(g_redrawn.size(), 2u);
    // Silent setting binds without redraw.
    EXPECT_TRUE(name.SetSilent(0, 4));
    EXPECT_EQ(g_redrawn.size(), 2u);
}

TEST_F(CListenerVariantsTest, ChannelNameJoinsTheCentreBusListOnlyForAuxAndMainC)
{
    CPrmListenerChName name;
    // The link follows the target given to Set: (0, 1) and (3, 1) stay unlinked, (1, 3) and (6, 0)
    // link and join CenterBusListeners, and SetFixed(true) drops the link even on (6, 0).
    ASSERT_TRUE(name.Set(0, 1));
    EXPECT_FALSE(name.IsCenterBusLinked());
    ASSERT_TRUE(name.Set(1, 3));
    EXPECT_TRUE(name.IsCenterBusLinked());
    EXPECT_TRUE(CenterBusListeners().Contains(&name));
    ASSERT_TRUE(name.Set(3, 1));
    EXPECT_FALSE(name.IsCenterBusLinked());
    ASSERT_TRUE(name.Set(6, 0));
    EXPECT_TRUE(name.IsCenterBusLinked());
    name.SetFixed(true);
    EXPECT_FALSE(name.IsCenterBusLinked());
}

TEST_F(CListenerVariantsTest, WatcherTellsListenersOnlyOfRealChanges)
{
    CUICenterBusWatcher watcher;
    CCountingCenterBus counter;
    // Start takes the current system values as its baseline without telling listeners, so the
    // count stays 0.
    watcher.Start();
    EXPECT_EQ(counter.told, 0); // the defaults: on, no AUX
    EXPECT_TRUE(CUICenterBusWatcher::IsCenterBusOn());
    // After Tick, system parameter 74 at 2 becomes the centre-bus AUX, and the counter is told
    // once.
    PutSys(74, 2);
    service.Tick();
    EXPECT_EQ(counter.told, 1);
    EXPECT_EQ(CUICenterBusWatcher::GetCenterBusAux(), 2);
    // With the AUX at 2, target (1, 3) is not shown under the centre bus while (1, 4) still is.
    EXPECT_FALSE(CUICenterBusWatcher::IsShownUnderCenterBus(CTargetCh(1, 3)));
    EXPECT_TRUE(CUICenterBusWatcher::IsShownUnderCenterBus(CTargetCh(1, 4)));
    // With parameter 73 at 0, target (6, 0) is no longer shown under the centre bus.
    PutSys(73, 0);
    service.Tick();
    EXPECT_EQ(counter.told, 2);
    EXPECT_FALSE(CUICenterBusWatcher::IsShownUnderCenterBus(CTargetCh(6, 0)));
    // Two writes before one Tick make one notification, so told goes from 2 to 3.
    PutSys(73, 1);
    PutSys(74, -1);
    service.Tick();
    EXPECT_EQ(counter.told, 3);
}

TEST_F(CListenerVariantsTest, SwitcherKeepsTheServerOnItsAux)
{
    CTargetCh target;
    // Built with AUX 2, the switcher moves the target to (1, 2) at once; SetAuxIndex(-1) leaves it
    // there and SetAuxIndex(5) moves it to (1, 5).
    CUICenterBusChSwitcher switcher(target, 2, true);
    EXPECT_TRUE(target.Equals(1, 2));
    switcher.SetAuxIndex(-1, false);
    EXPECT_TRUE(target.Equals(1, 2));
    switcher.SetAuxIndex(5, false);
    EXPECT_TRUE(target.Equals(1, 5));
}

TEST_F(CListenerVariantsTest, VariableListenersMarkOnlyRealChanges)
{
    char variable = 'a';
    CPrmListenerVar<char> writer;
    CPrmListenerVar<char> reader(FakePane());
    writer.BindVariable(&variable);
    reader.BindVariable(&variable);
    EXPECT_EQ(reader.GetCache(), 'a');
    (void)writer.Write('a');
    service.Tick();
    EXPECT_TRUE(g_redrawn.empty());
    (void)writer.Write('b');
    EXPECT_EQ(variable, 'b');
    // The variable changes at once, but the reader's cache keeps 'a' until Tick delivers the
    // change.
    EXPECT_EQ(reader.GetCache(), 'a');
    service.Tick();
    EXPECT_EQ(reader.GetCache(), 'b');
    EXPECT_EQ(g_redrawn.size(), 1u);
    // A listener bound to no variable reads 0.
    CPrmListenerVar<unsigned char> none;
    EXPECT_EQ(none.Read(), 0);
}

TEST_F(CListenerVariantsTest, UserNameFollowsTheCurrentUser)
{
    CPrmListenerUserName name(FakePane());
    // The template's user name reads USER padded to eight characters.
    EXPECT_EQ(std::string(name.GetName().data()), "USER    ");
    // Another user's record loaded: every anchor is marked.
    std::array<std::uint8_t, prm::kUserImageSize> other{};
    (void)ApplyUserImageMode(other.data(), 0, "GUEST", 0);
    user.LoadImage(other.data());
    service.Tick();
    EXPECT_EQ(std::string(name.GetName().data()), "GUEST   ");
    EXPECT_EQ(g_redrawn.size(), 1u);
    // A change that leaves the name alone redraws nothing.
    user.LoadImage(other.data());
    service.Tick();
    // Loading the same image again leaves the name unchanged, so the count stays at 1.
    EXPECT_EQ(g_redrawn.size(), 1u);
}

TEST_F(CListenerVariantsTest, ChannelNumberShowsTheChannelOfItsValue)
{
    ASSERT_TRUE(CTargetCh::WriteStripName(0, 7, "GTR"));
    PutLive(0x04000012, 7); // any byte parameter can hold a channel index
    CPrmListenerChNumber number(FakePane());
    // BindAndNotify reads 7 from 0x04000012 and points the inner name listener at strip (0, 7),
    // whose name was written above.
    number.BindAndNotify(0x04000012, nullptr);
    EXPECT_TRUE(number.GetNameListener().Equals(0, 7));
    EXPECT_EQ(number.GetNameListener().GetText(), "GTR   ");
}

} // namespace
