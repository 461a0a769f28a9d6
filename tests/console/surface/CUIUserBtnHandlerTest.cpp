/*
 * Tests for individual user-button handlers: effect and GEQ bypass, mute group, plain switches,
 * mute, monitor source, talkback destination, metering point cycles, peak clear, scene undo, tap
 * tempo and channel select. Install copies the manager's rebuild: it calls Setup for the given
 * button and UpdateLed, then keeps the handler in owned. The next Install therefore destroys the
 * one before. Outside writes a live parameter and ticks so the handlers hear the change. Scene
 * memory and the tempo task are provided by test objects, and the global pointers are cleared
 * again before those objects go away.
 */
#include "console/surface/CUIUserBtnHandler.h"

#include "console/meter/CLevelMeterListener.h"
#include "console/meter/CLevelMeterManager.h"
#include "console/surface/CTempoTask.h"
#include "console/surface/CUISelectedCh.h"
#include "UserBtnTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class UserBtnHandlerTest : public testing::Test, public test::CUserBtnFixture {
protected:
    // The handler as button 0 of the manager's rebuild would have it.
    template <class T>
    T& Install(std::unique_ptr<T> handler, int button = 0)
    {
        // The handler learns its button, and its LED, here, and UpdateLed then shows its starting
        // state.
        handler->Setup(button, 0, 0);
        handler->UpdateLed();
        T& result = *handler;
        // Moving into owned destroys the handler installed before, and the returned reference
        // stays valid until the next Install or the end of the test.
        owned = std::move(handler);
        return result;
    }
    // A parameter write from elsewhere, heard at the next flush.
    void Outside(prm::Address address, std::int32_t value)
    {
        PutLive(address, value);
        service.Tick();
    }

    std::unique_ptr<CUIUserBtnHandler> owned;
};

TEST_F(UserBtnHandlerTest, BypassFxEntryThreeSwitchesSideBUntilTheSidesAreLinked)
{
    constexpr prm::Address kLink = 0x0D010003;
    constexpr prm::Address kSideA = 0x0D010004;
    constexpr prm::Address kSideB = 0x0D010104;
    Outside(kLink, 0);
    auto& fx = Install(std::make_unique<CUIUserBtnHndlEffBypsFX>(3));
    // While the sides are unlinked, entry 3 binds to side B.
    EXPECT_EQ(fx.GetAddress(), kSideB);
    EXPECT_TRUE(fx.OnPress());
    EXPECT_EQ(live.Get(kSideB), 1);
    EXPECT_EQ(live.Get(kSideA), 0);
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);

    // Linking moves the binding and the LED at once.
    Outside(kLink, 1);
    EXPECT_EQ(fx.GetAddress(), kSideA);
    // The LED now shows side A, which is still 0.
    EXPECT_EQ(Led(0), CHMILEDManager::kOff);
    EXPECT_TRUE(fx.OnPress());
    EXPECT_EQ(live.Get(kSideA), 1);
    // Side B keeps its earlier 1; only side A is written.
    EXPECT_EQ(live.Get(kSideB), 1);

    // Without the unit's user right the key refuses and changes nothing.
    PutUser(0x18000107, 0);
    // The press returns false, the value is unchanged and the refusal is shown.
    EXPECT_FALSE(fx.OnPress());
    EXPECT_EQ(live.Get(kSideA), 1);
    EXPECT_TRUE(SubDisplayShown());
}

TEST_F(UserBtnHandlerTest, MuteGroupRefusesWithTheLockWithoutTheMuteRight)
{
    constexpr prm::Address kGroup3 = 0x0a020003;
    // Index 2 maps to the third group's address, kGroup3.
    auto handler = user_btn::MakeMuteGroupSwitch(2);
    PutUser(0x1800000a, 0);
    // Without the right the press is refused and shows the lock; granting it lets the same handler
    // toggle the group.
    EXPECT_FALSE(handler->OnPress());
    EXPECT_EQ(live.Get(kGroup3), 0);
    EXPECT_TRUE(SubDisplayShown());
    PutUser(0x1800000a, 1);
    EXPECT_TRUE(handler->OnPress());
    EXPECT_EQ(live.Get(kGroup3), 1);
}

TEST_F(UserBtnHandlerTest, SwitchesToggleTheirParameterAndLightWhileItIsOn)
{
    struct SCase {
        const char* name;
        std::unique_ptr<CUIUserBtnHandler> (*make)();
        prm::Address address;
    };
    const SCase cases[] = {
        {"OSC ON", &user_btn::MakeOscillatorSwitch, user_btn::kOscillatorOn},
        {"DIMMER", &user_btn::MakeDimmerSwitch, user_btn::kDimmerOn},
        {"BYPASS GEQ 4", [] { return user_btn::MakeGeqBypassSwitch(3); }, 0x0e030004},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each Install destroys the previous case's handler, so only one handler drives LED 0 at a
        // time.
        Install(c.make());
        EXPECT_TRUE(owned->OnPress());
        EXPECT_EQ(live.Get(c.address), 1);
        service.Tick();
        EXPECT_EQ(Led(0), CHMILEDManager::kOn);
        EXPECT_TRUE(owned->OnPress());
        service.Tick();
        EXPECT_EQ(live.Get(c.address), 0);
        EXPECT_EQ(Led(0), CHMILEDManager::kOff);
    }
}

TEST_F(UserBtnHandlerTest, MuteMainTogglesTheMainMuteAndShowsIt)
{
    constexpr prm::Address kMainMute = 0x08000006;
    // MAIN 1 mute binds to the fixed main mute address, and the press also shows a sub-display.
    auto& mute = Install(std::make_unique<CUIUserBtnHndlMute>(CTargetCh::kMain, 0));
    EXPECT_EQ(mute.GetAddress(), kMainMute);
    EXPECT_TRUE(mute.OnPress());
    EXPECT_EQ(live.Get(kMainMute), 1);
    EXPECT_TRUE(SubDisplayShown());
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
}

TEST_F(UserBtnHandlerTest, MonitorSourceEntriesWriteTheirSources)
{
    const std::int32_t sources[] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 2, 6, 3, 19};
    for (int entry = 0; entry < 17; ++entry) {
        EXPECT_EQ(CUIUserBtnHndlMonSrc::SourceOfEntry(entry), sources[entry]) << entry;
    }
    // Entries 0-16 have sources; 17 is past the table and gives -1.
    EXPECT_EQ(CUIUserBtnHndlMonSrc::SourceOfEntry(17), -1);

    auto& lcr = Install(std::make_unique<CUIUserBtnHndlMonSrc>(15));
    EXPECT_TRUE(lcr.OnPress());
    EXPECT_EQ(live.Get(user_btn::kMonitorSource), 3);
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
    // This handler is never installed, so it writes the source without driving LED 0. The
    // installed entry-15 handler sees the source move from 3 to 19 and turns its LED off.
    auto rec = std::make_unique<CUIUserBtnHndlMonSrc>(16);
    EXPECT_TRUE(rec->OnPress());
    EXPECT_EQ(live.Get(user_btn::kMonitorSource), 19);
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOff);
}

TEST_F(UserBtnHandlerTest, TalkbackDestinationsToggleTheirSwitch)
{
    struct SCase {
        int entry;
        prm::Address address;
    };
    // Entry 15 has no destination.
    const SCase cases[] = {{0, 0x05000008}, {7, 0x05000708}, {8, 0x05000009}, {11, 0x05000309},
                           {12, 0x05000007}, {13, 0x05000107}, {14, 0x0500000a}, {15, prm::kNoAddress}};
    for (const SCase& c : cases) {
        EXPECT_EQ(CUIUserBtnHndlTbDst::DestinationOfEntry(c.entry), c.address) << c.entry;
    }
    auto& aux3 = Install(std::make_unique<CUIUserBtnHndlTbDst>(2));
    EXPECT_TRUE(aux3.OnPress());
    EXPECT_EQ(live.Get(0x05000208), 1);
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
}

TEST_F(UserBtnHandlerTest, MeteringPointsStepThroughTheirCycles)
{
    struct SCase {
        prm::Address address;
        std::int32_t from;
        std::int32_t to;
    };
    // The input point cycles 0, 6, 7 and back to 0, and the output point cycles 1, 2, 4 and back
    // to 1. A value outside its cycle restarts it: 3 goes to 0 and 0 goes to 1.
    const SCase cases[] = {
        {CUIUserBtnHndlMeterPosIn::kAddress, 0, 6},  {CUIUserBtnHndlMeterPosIn::kAddress, 6, 7},
        {CUIUserBtnHndlMeterPosIn::kAddress, 7, 0},  {CUIUserBtnHndlMeterPosIn::kAddress, 3, 0},
        {CUIUserBtnHndlMeterPosOut::kAddress, 1, 2}, {CUIUserBtnHndlMeterPosOut::kAddress, 2, 4},
        {CUIUserBtnHndlMeterPosOut::kAddress, 4, 1}, {CUIUserBtnHndlMeterPosOut::kAddress, 0, 1},
    };
    CUIUserBtnHndlMeterPosIn in;
    CUIUserBtnHndlMeterPosOut out;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.address << " from " << c.from);
        PutSysAddress(c.address, c.from);
        // The handlers are used without Setup; only the written system value is checked.
        CUIUserBtnHandler& handler = c.address == CUIUserBtnHndlMeterPosIn::kAddress
                                         ? static_cast<CUIUserBtnHandler&>(in)
                                         : static_cast<CUIUserBtnHandler&>(out);
        EXPECT_TRUE(handler.OnPress());
        EXPECT_EQ(sys.Get(c.address), c.to);
    }
}

TEST_F(UserBtnHandlerTest, PeakClearAndSceneUndoReachTheirServices)
{
    CLevelMeterManager meters;
    meters.Build();
    struct CProbe : CLevelMeterListenerU {
        CProbe() { SetMeterIndex(18); }
        void OnLevelChanged() override {}
    } probe;
    CLevelMeter& meter = *meters.GetMeter(18);
    // The level is set high enough that meter 18's over indicator is lit before the clear.
    meter.SetLevel(32769);
    ASSERT_TRUE(meter.IsOverLit());
    CUIUserBtnManager manager;
    Assign(0, 6, 0);    // PEAK CLEAR
    Assign(1, 1, 3);    // UNDO RECALL
    manager.Init();
    EXPECT_TRUE(manager.OnButtonDown(0));
    EXPECT_FALSE(meter.IsOverLit());
    EXPECT_EQ(Led(0), CHMILEDManager::kOn); // while held
    // Peak clear lights only while held, and the release is not reported as taken.
    EXPECT_FALSE(manager.OnButtonUp(0));
    EXPECT_EQ(Led(0), CHMILEDManager::kOff);

    // Without a scene memory the undo key is dark and refuses quietly.
    EXPECT_EQ(Led(1), CHMILEDManager::kOff);
    // Without a scene memory, the press is still taken but does nothing.
    EXPECT_TRUE(manager.OnButtonDown(1));
    (void)manager.OnButtonUp(1);

    // With one, it lights while an undo is available, told by the scene memory.
    class CUndoScenes : public CUIUserBtnSceneMemory {
    public:
        std::int32_t GetSelected() override { return 0; }
        void SelectNext() override {}
        void SelectPrevious() override {}
        void StoreSelected() override {}
        void RecallScene(std::int32_t) override {}
        void UndoRecall() override { ++undos; }
        bool IsUndoAvailable() override { return available; }
        bool available = false;
        int undos = 0;
    } scenes;
    UserBtnServices().scenes = &scenes;
    scenes.available = true;
    // The LED reads IsUndoAvailable only when told that the scenes changed.
    NotifyUserBtnSceneChanged();
    EXPECT_EQ(Led(1), CHMILEDManager::kOn);
    EXPECT_TRUE(manager.OnButtonDown(1));
    EXPECT_EQ(scenes.undos, 1);
    // The global is cleared before the local scene memory is destroyed.
    UserBtnServices().scenes = nullptr;
}

TEST_F(UserBtnHandlerTest, MuteLedFollowsTheMainMuteInhibit)
{
    auto& mute = Install(std::make_unique<CUIUserBtnHndlMute>(CTargetCh::kMainC, 0));
    EXPECT_TRUE(mute.OnPress());
    service.Tick();
    EXPECT_EQ(Led(0), CHMILEDManager::kOn);
    leds.log.clear();
    // A change of the inhibit must refresh the mute LED; the log was cleared so the count includes
    // only writes made after it.
    PutSysAddress(user_btn::kMainMuteInhibit, 1);
    service.Tick();
    EXPECT_GE(leds.Count(kFirstLed), 1); // the LED was refreshed
}

TEST_F(UserBtnHandlerTest, TapTempoLendsItsLedToTheTempoTaskWhileItsBankIsShown)
{
    CTempoTask task;
    task.BindLiveStore(&live);
    task.Start(nullptr);
    auto& tap = Install(std::make_unique<CUIUserBtnHndlTapTempo>(), 2);
    // Set up on button 2, the handler lends that button's LED to the tempo task's indicators, and
    // the LED starts off.
    EXPECT_TRUE(tap.IsBeatLedRegistered());
    EXPECT_NE(task.GetIndicators().Find(kFirstLed + 2), nullptr);
    EXPECT_EQ(Led(2), CHMILEDManager::kOff);
    EXPECT_TRUE(tap.OnPress());
    EXPECT_EQ(task.GetTap().GetTapCount(), 1);

    // With SHIFT held, the next UpdateLed takes the LED back from the tempo task.
    Shift(true);
    tap.UpdateLed();
    EXPECT_FALSE(tap.IsBeatLedRegistered());
    EXPECT_EQ(task.GetIndicators().Find(kFirstLed + 2), nullptr);
    Shift(false);
    tap.UpdateLed();
    owned.reset(); // the destructor hands the LED back
    // After destruction the LED is still not in the task's indicators.
    EXPECT_EQ(task.GetIndicators().Find(kFirstLed + 2), nullptr);
}

class UserBtnChSelectTest : public testing::Test, public test::CUserBtnFixture {
protected:
    UserBtnChSelectTest()
    {
        selected.Start();
        // Two ticks apply the start-up selection of CH 1.
        service.Tick(2);
    }
    CUISelectedCh selected{&service};
};

TEST_F(UserBtnChSelectTest, ChSelectMovesTheSelectedChannel)
{
    CUIUserBtnHndlChSelect next;
    // The two handlers differ only in their Setup arguments: one steps forward and the other back.
    next.Setup(0, 1, 0);
    CUIUserBtnHndlChSelect previous;
    previous.Setup(1, 0, 0);
    EXPECT_TRUE(next.OnPress());
    // Steps apply on the tick, as with any selection request.
    service.Tick(2);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 1));
    EXPECT_TRUE(previous.OnPress());
    service.Tick(2);
    EXPECT_TRUE(selected.Equals(CTargetCh::kCh, 0));
}

} // namespace
