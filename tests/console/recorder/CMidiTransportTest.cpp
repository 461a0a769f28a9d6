/*
 * Tests the recorder transports: a unit's transport state follows the transport status stored in
 * the HR-90 parameter store, and Refresh makes the transport read it again. The fixture installs
 * CMtcKinds as the system parameter reader, so each unit's time-code rate comes from its kinds
 * array. The store and the transports share one manual service and the test millisecond clock, so
 * position advances only when a test moves the clock and calls AdvanceTimeCode or ticks the
 * service. Commands write only the status, and the state waits for it to be read back.
 */
#include "console/recorder/CMidiTransport.h"

#include "console/recorder/CZKT90PrmRW.h"
#include "console/recorder/ZKT90TimeCode.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "tests/console/params/PrmTestSupport.h"
#include "tests/console/recorder/RecorderTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using T = STimeFields;
using zkt90::UnitAddress;


// The system parameter that holds each unit's MIDI time-code kind.
class CMtcKinds : public CPrmRW {
public:
    std::int32_t Get(prm::Address address) override
    {
        // The unit number is bits 8 to 15 of the address, so 0x17000251 asks for unit 2.
        const auto unit = address >> 8 & 0xFF;
        // Any other parameter, or a unit of 4 or above, reads as 0.
        return (address & 0xFFFF00FF) == 0x17000051 && unit < kinds.size() ? kinds[unit] : 0;
    }
    // Every unit starts at kind 3, 30 fps.
    std::array<std::int32_t, 4> kinds{3, 3, 3, 3};
};

class CStateCounter : public CTransportListener {
public:
    // Records each state the transport reports, once for each notification.
    void OnTransportState(CTransportCtrl& transport) override { states.push_back(transport.GetState()); }
    std::vector<int> states;
};

class MidiTransportTest : public ::testing::Test {
protected:
    // Installed in the constructor and removed in the destructor, so no later test reaches this
    // fixture's reader after it is gone.
    MidiTransportTest() { SetSysPrmRW(&mtc); }
    ~MidiTransportTest() override { SetSysPrmRW(nullptr); }

    // Plays from the given time and lets ms milliseconds pass in one step.
    T PlayFor(CZKT90Transport& t, const T& from, std::uint32_t startMs, std::uint32_t ms)
    {
        // Locating at startMs sets the reference time. Status 1 then sets playing, and the single
        // advance measures ms.
        test::RecorderNow() = startMs;
        t.Locate(EncodeBcdTime(from));
        SetStatus(t.GetUnit(), 1);
        test::RecorderNow() = startMs + ms;
        t.AdvanceTimeCode();
        return DecodeBcdTime(t.GetPosition());
    }
    void SetStatus(int unit, std::int32_t status)
    {
        ASSERT_TRUE(hr90.Store().SetClamped(UnitAddress(unit, zkt90::kTransportStatus), status));
        // Without Refresh the transport would keep its old state.
        transports.Get(unit)->Refresh();
    }
    std::int32_t Status(int unit) { return hr90.Store().Get(UnitAddress(unit, zkt90::kTransportStatus)); }

    CMtcKinds mtc;
    test::CManualService service;
    CZKT90PrmStore hr90{&service};
    CZKT90Transports transports{&service, &test::RecorderClock};
    // Declared after transports so that Get(0) runs on constructed transports.
    CZKT90Transport& unit0 = *transports.Get(0);
};

TEST_F(MidiTransportTest, StatesFollowTheUnitsTransportStatus)
{
    CStateCounter counter;
    unit0.AddListener(counter);
    // Status to state pairs: 1 gives 2, 2 gives 1, 3 gives 4, 4 and 5 give 3, and 6 and -1 give 0.
    const std::pair<std::int32_t, int> cases[] = {{1, 2}, {2, 1}, {3, 4}, {4, 3}, {5, 3}, {6, 0}, {1, 2}, {-1, 0}};
    for (const auto& [status, state] : cases) {
        SCOPED_TRACE(status);
        SetStatus(0, status);
        EXPECT_EQ(unit0.GetState(), state);
    }
    // Each change told once; status 5 after 4 gives the same state.
    EXPECT_EQ(counter.states, (std::vector<int>{2, 1, 4, 3, 0, 2, 0}));
    unit0.RemoveListener(counter);
}

TEST_F(MidiTransportTest, HR90CommandsOnlyWriteTheStatus)
{
    struct SCase {
        std::int32_t status;  // the unit's status before (sets the state)
        std::int32_t command;
        std::int32_t written; // the status after
    };
    const SCase cases[] = {
        {0, CMidiTransport::kStop, 0},        {1, CMidiTransport::kStop, 0},
        {0, CMidiTransport::kPlay, 1},        {4, CMidiTransport::kDeferredPlay, 3},
        {0, CMidiTransport::kRecordStrobe, 4}, {4, CMidiTransport::kRecordExit, 0},
        {3, CMidiTransport::kRecordExit, 0},  {1, CMidiTransport::kRecordExit, 1},  // playing: nothing
        {1, CMidiTransport::kPause, 1},       {0, 42, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " command " << c.command);
        SetStatus(0, c.status);
        const int state = unit0.GetState();
        unit0.Command(c.command);
        EXPECT_EQ(Status(0), c.written);
        // The state waits for the status to come back.
        EXPECT_EQ(unit0.GetState(), state);
    }
}

TEST_F(MidiTransportTest, PlayingAdvancesWholeFramesOfTheUnitsTimeCodeRate)
{
    mtc.kinds[0] = 3;  // 30 fps
    // 34 ms is one frame at 30 fps, and one frame past 23:59:59:29 wraps to midnight.
    EXPECT_EQ(PlayFor(unit0, {23, 59, 59, 29}, 1000, 34), (T{0, 0, 0, 0}));
    mtc.kinds[0] = 2;  // 30 fps drop frame
    // Drop frame skips frames 0 and 1 at the start of minute 1, so one frame past 00:00:59:29 is
    // 00:01:00:02.
    EXPECT_EQ(PlayFor(unit0, {0, 0, 59, 29}, 1000, 34), (T{0, 1, 0, 2}));
    mtc.kinds[0] = 1;  // 25 fps: 100 ms is 2 frames and 20 ms carried
    EXPECT_EQ(PlayFor(unit0, {0, 0, 0, 0}, 1000, 100), (T{0, 0, 0, 2}));
    // The reference advances by whole frames only, 2 × 40 ms, from 1000 to 1080.
    EXPECT_EQ(unit0.GetReferenceTime(), 1080u);
    // Less than a frame: nothing moves.
    test::RecorderNow() = 1099;
    unit0.AdvanceTimeCode();
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 0, 2}));
    EXPECT_EQ(unit0.GetReferenceTime(), 1080u);
}

TEST_F(MidiTransportTest, TheMillisecondClockWrapsWithoutStoppingTheTransport)
{
    mtc.kinds[0] = 3;
    // The clock goes from 0xFFFFFFF0 past zero to 0x54. The unsigned difference is still 100 ms,
    // so the position moves forward.
    EXPECT_EQ(PlayFor(unit0, {1, 0, 0, 0}, 0xFFFFFFF0u, 0x64), (T{1, 0, 0, 2}));
    // A clock that went back moves nothing.
    test::RecorderNow() = unit0.GetReferenceTime() - 5;
    unit0.AdvanceTimeCode();
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{1, 0, 0, 2}));
}

TEST_F(MidiTransportTest, AStoppedTransportStandsAndItsReferenceFollowsTheClock)
{
    test::RecorderNow() = 500;
    // Nothing sets a status here, so the unit is not playing.
    unit0.Locate(EncodeBcdTime({0, 0, 10, 0}));
    test::RecorderNow() = 900;
    unit0.AdvanceTimeCode();
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 10, 0}));
    EXPECT_EQ(unit0.GetReferenceTime(), 900u);
    // The counter runs every third tick of the service.
    SetStatus(0, 1);
    test::RecorderNow() = 1001;  // 101 ms: three frames at 30 fps
    // Three ticks let the counter run once and measure the 101 ms from the reference of 900.
    service.Tick(3);
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 10, 3}));
}

TEST_F(MidiTransportTest, MidiLocateOffsetMovesBySecondsAcrossMidnight)
{
    CMidiTransport midi(&service, &test::RecorderClock);
    // Frames are kept and seconds carry into minutes: 00:00:59:10 plus one second is 00:01:00:10.
    midi.LocateOffset(EncodeBcdTime({0, 0, 59, 10}), 1);
    EXPECT_EQ(DecodeBcdTime(midi.GetPosition()), (T{0, 1, 0, 10}));
    // One second before midnight wraps to 23:59:59 of the previous day.
    midi.LocateOffset(EncodeBcdTime({0, 0, 0, 5}), -1);
    EXPECT_EQ(DecodeBcdTime(midi.GetPosition()), (T{23, 59, 59, 5}));
    // The base transport's actions change its own state.
    midi.HandleAction({CMidiTransport::kActPlayKey, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kPlaying);
    midi.HandleAction({CMidiTransport::kActPause, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kPaused);
    midi.HandleAction({CMidiTransport::kActRecordKey, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kRecordStandby);
    midi.HandleAction({CMidiTransport::kActPlayKey, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kRecording);
    midi.HandleAction({CMidiTransport::kActPause, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kRecordStandby);
    midi.HandleAction({CMidiTransport::kActRecordKey, 0});
    EXPECT_EQ(midi.GetState(), CUITransport::kStopped);
}

TEST_F(MidiTransportTest, HR90LocatesRelativeToItsStoredPosition)
{
    // Stored position 10 s (48 kHz: 1000 units a second).
    ASSERT_TRUE(hr90.Store().SetClamped(UnitAddress(0, zkt90::kStoredPosition), 10'000));
    unit0.Locate(EncodeBcdTime({0, 0, 5, 0}));
    // Backward from before the stored position: 00:00:00:00.
    unit0.HandleAction({CMidiTransport::kActLocateOffset, -1});
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 0, 0}));
    // Forward: the distance from the stored position, wrapped into one day.
    unit0.Locate(EncodeBcdTime({0, 0, 20, 0}));
    unit0.HandleAction({CMidiTransport::kActLocateOffset, 1});
    // Position 20 s is 10 s past the stored 10 s, and a forward step gives 00:00:11:00.
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 11, 0}));
    // PREV: to the stored position, unless there already.
    unit0.HandleAction({CMidiTransport::kActStoredPosition, -1});
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 10, 0}));
    std::uint32_t bcd = 0;
    // bcd is only an output argument here; the check is the return value.
    EXPECT_TRUE(unit0.IsAtStoredPosition(bcd));
    // In record standby, or with a value of 0 or more, nothing.
    unit0.Locate(EncodeBcdTime({0, 0, 30, 0}));
    unit0.HandleAction({CMidiTransport::kActStoredPosition, 1});
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 30, 0}));
    // Status 4 puts the unit in record standby, where PREV does nothing.
    SetStatus(0, 4);
    unit0.HandleAction({CMidiTransport::kActStoredPosition, -1});
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (T{0, 0, 30, 0}));
}

TEST_F(MidiTransportTest, StepSettingCyclesAndUnitOneHasNoTransport)
{
    // Each step action moves the setting on by one and wraps after 2: from 0 it gives 1, 2, 0, 1.
    for (const std::int32_t expected : {1, 2, 0, 1}) {
        unit0.HandleAction({CMidiTransport::kActStepSetting, 0});
        EXPECT_EQ(hr90.Store().Get(UnitAddress(0, zkt90::kSettingStep)), expected);
    }
    // Unit 1 has no transport, while units 2 and 3 come back as the same objects the transports
    // hold.
    EXPECT_EQ(GetZKT90MidiTransport(1), nullptr);
    EXPECT_EQ(GetZKT90MidiTransport(3), transports.Get(3));
    EXPECT_EQ(GetZKT90Transport(2), transports.Get(2));
    char name[8] = {};
    EXPECT_TRUE(transports.Get(2)->GetName(name, sizeof name));
    EXPECT_STREQ(name, "HR-90");
    char shortName[3] = {};
    // A 3-byte buffer takes the first two characters and the terminator.
    EXPECT_TRUE(transports.Get(2)->GetName(shortName, sizeof shortName));
    EXPECT_STREQ(shortName, "HR");
}

} // namespace
