/*
 * Tests the global transport-key handlers. Down and Up pass a key code to each registered handler
 * in turn, and a short-circuit stops at the first one that takes it. CSettings supplies the system
 * settings: unset addresses read 0, so the memory recorder has the keys until the HR-90 key flag
 * and a recorder unit are set. CRecorders owns the HR-90 transports on the manual service and test
 * clock. Report writes a unit's status and refreshes its transport, so the key table sees the
 * right state. PREV timing is counted in service ticks.
 */
#include "console/recorder/CTransportKeys.h"

#include "console/recorder/CZKT90PrmRW.h"
#include "console/recorder/ZKT90TimeCode.h"
#include "console/recorder/ZKT90TrackNames.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "console/surface/CUIManager.h"
#include "tests/console/params/PrmTestSupport.h"
#include "tests/console/recorder/RecorderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zkt90::UnitAddress;
namespace keys = transport_keys;


// The system settings the keys read.
class CSettings : public CPrmRW {
public:
    std::int32_t Get(prm::Address address) override
    {
        const auto it = values.find(address);
        // A missing address reads 0, so every setting starts off.
        return it != values.end() ? it->second : 0;
    }
    std::map<prm::Address, std::int32_t> values;
};

class TransportKeysTest : public ::testing::Test {
protected:
    TransportKeysTest() { SetSysPrmRW(&settings); }
    ~TransportKeysTest() override { SetSysPrmRW(nullptr); }

    // A key as the UI manager hands it to the global handlers.
    bool Down(std::int32_t code)
    {
        bool taken = false;
        // Once taken is true the || skips OnKeyDown on the handlers after it.
        GlobalKeyHandlers().ForEach([&](CUIGlobalKeyHandler& h) { taken = taken || h.OnKeyDown(code); });
        return taken;
    }
    bool Up(std::int32_t code)
    {
        bool taken = false;
        GlobalKeyHandlers().ForEach([&](CUIGlobalKeyHandler& h) { taken = taken || h.OnKeyUp(code); });
        return taken;
    }
    void UseHR90(int unit)
    {
        settings.values[keys::kHR90Keys] = 1;
        settings.values[keys::kRecorderUnit] = unit;
    }
    // The unit reports a status; its transport follows.
    void Report(int unit, std::int32_t status)
    {
        ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(unit, zkt90::kTransportStatus), status));
        // The transport reads the new status now, since the key handlers act on its state.
        recorders.Transports().Get(unit)->Refresh();
    }
    std::int32_t Status(int unit) { return GetZKT90PrmRW().Get(UnitAddress(unit, zkt90::kTransportStatus)); }
    std::string TrackName(int unit, int track)
    {
        std::string name;
        // A track name is six one-character parameters, with the character index in bits 8 to 15
        // and the track in bits 16 and up.
        for (int e = 0; e < 6; ++e) {
            name += static_cast<char>(
                GetZKT90PrmRW().Get(UnitAddress(unit, zkt90::kTrackName | track << 16 | e << 8)));
        }
        return name;
    }

    CSettings settings;
    test::CManualService service;
    CRecorders recorders{&service, &test::RecorderClock};
};

TEST_F(TransportKeysTest, TheMemoryRecorderTakesTheKeysWhileHR90KeysAreOff)
{
    for (const std::int32_t key : {keys::kPlay, keys::kRec, keys::kPrev, keys::kNext}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(Down(key));
        EXPECT_TRUE(Up(key));
    }
    for (const int unit : {0, 2, 3}) {
        // The HR-90 statuses stay at -1, so no key reached a unit.
        EXPECT_EQ(Status(unit), -1);
    }
    // Unit 1 has no transport: with it chosen nobody takes the keys.
    UseHR90(1);
    EXPECT_FALSE(Down(keys::kPlay));
    // A unit off line does not take them either.
    UseHR90(2);
    // Taking unit 2 off line is enough to stop it taking keys.
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(2, zkt90::kUnitOnline), 0));
    EXPECT_FALSE(Down(keys::kPlay));
}

TEST_F(TransportKeysTest, PlayAndRecFollowTheTableOnAnActiveHR90)
{
    UseHR90(2);
    struct SCase {
        std::int32_t key;
        std::int32_t before;  // the unit's status, which gives the state
        std::int32_t after;
    };
    // For example, Play while paused (status 2) stops the unit, and Rec while in record standby
    // (status 4) stops it too.
    const SCase cases[] = {
        {keys::kPlay, 0, 1}, {keys::kPlay, 2, 0}, {keys::kPlay, 1, 0}, {keys::kPlay, 4, 3}, {keys::kPlay, 3, 0},
        {keys::kRec, 0, 4},  {keys::kRec, 2, 4},  {keys::kRec, 1, 1},  {keys::kRec, 4, 0},  {keys::kRec, 3, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " status " << c.before);
        Report(2, c.before);
        EXPECT_TRUE(Down(c.key));
        EXPECT_EQ(Status(2), c.after);
        EXPECT_TRUE(Up(c.key | 0x1000));  // the release matches without its modifier bits
    }
    // Only the chosen unit 2 is written.
    EXPECT_EQ(Status(0), -1);
}

TEST_F(TransportKeysTest, PrevShortLocatesOnceAndHeldWindsWithoutLocating)
{
    UseHR90(0);
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(0, zkt90::kStoredPosition), 10'000));
    CZKT90Transport& unit0 = *recorders.Transports().Get(0);
    Report(0, 2);  // paused
    // Paused at 30 s with the stored position at 10 s.
    unit0.Locate(EncodeBcdTime({0, 0, 30, 0}));
    // Released within 200 ms: to the stored position.
    ASSERT_TRUE(Down(keys::kPrev));
    // Ten ticks stay under the 200 ms hold time.
    service.Tick(10);
    ASSERT_TRUE(Up(keys::kPrev));
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 10, 0}));
    // A short press locates but leaves the paused status alone.
    EXPECT_EQ(Status(0), 2);

    // Held: after 200 ms one second back every 100 ms, never to the stored
    // position; the release resumes play.
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(0, zkt90::kStoredPosition), 0));
    unit0.Locate(EncodeBcdTime({0, 0, 20, 0}));
    ASSERT_TRUE(Down(keys::kPrev));
    service.Tick(19);
    // Nineteen ticks are still under the hold time, so the position has not moved.
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 20, 0}));
    service.Tick(1);
    // The twentieth tick reaches 200 ms and winds one second back.
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 19, 0}));
    service.Tick(20);
    // Twenty more ticks wind two more seconds, one every ten ticks.
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 17, 0}));
    ASSERT_TRUE(Up(keys::kPrev));
    EXPECT_EQ(Status(0), 1);
    service.Tick(30);
    // After the release the winding stops at 17 s.
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 17, 0}));

    // NEXT short does nothing; in record standby PREV does not wind.
    ASSERT_TRUE(Down(keys::kNext));
    ASSERT_TRUE(Up(keys::kNext));
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 17, 0}));
    Report(0, 4);
    // The modifier bit on the press does not stop the release without it from matching.
    ASSERT_TRUE(Down(keys::kPrev | 0x1000));
    service.Tick(40);
    ASSERT_TRUE(Up(keys::kPrev));
    EXPECT_EQ(DecodeBcdTime(unit0.GetPosition()), (STimeFields{0, 0, 17, 0}));
    // The unit stays in record standby.
    EXPECT_EQ(Status(0), 4);
}

TEST_F(TransportKeysTest, RecNamesTheTracksFirstWhenAsked)
{
    UseHR90(3);
    settings.values[keys::kNameTracks] = 1;
    // Neither source group set: nothing is written.
    ASSERT_TRUE(Down(keys::kRec));
    // The first Rec is pressed before any status or source is set, and track 0 stays six zero
    // characters.
    EXPECT_EQ(TrackName(3, 0), std::string(6, '\0'));
    Report(3, 0);
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(2, zkt90::kSourceGroup), 0));
    // The track source 2 * 40 + 5 is port 5 of group 2.
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(3, zkt90::kTrackSource | 1 << 16), 2 * 40 + 5));
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(3, zkt90::kTrackSource | 2 << 16), 2 * 40));
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(UnitAddress(3, zkt90::kTrackSource | 3 << 16), 33));
    ASSERT_TRUE(Down(keys::kRec));
    EXPECT_EQ(Status(3), 4);
    // Track 0 has no source and gets the default: "Tr", its one-based number in two digits and two
    // spaces.
    EXPECT_EQ(TrackName(3, 0), "Tr01  ");
    // Group g2 + 2 names console inputs: port 5 unpatched.
    EXPECT_EQ(TrackName(3, 1), "A IN 6");
    EXPECT_EQ(TrackName(3, 2), "A IN 1");
    // Group g2, ports 32-39: no name.
    EXPECT_EQ(TrackName(3, 3), "Tr04  ");
    EXPECT_EQ(TrackName(3, 47), "Tr48  ");
}

TEST(TrackNamesTest, ConsoleInputsAndMonitorPortsHaveFixedNames)
{
    // Port 5 of the first 40 is "A IN 6"; 45 is five into the second 40, "B IN 6"; 80 starts the
    // third; and 92 has no name.
    EXPECT_EQ(FormatConsoleInputName(5), "A IN 6");
    EXPECT_EQ(FormatConsoleInputName(45), "B IN 6");
    EXPECT_EQ(FormatConsoleInputName(80), "C IN 1");
    EXPECT_EQ(FormatConsoleInputName(92), "");
    EXPECT_STREQ(GetMonitorPortName(21), "MON L");
    EXPECT_STREQ(GetMonitorPortName(55), "TB/OSC");
    // Port 7 has no monitor name and returns null, not an empty string.
    EXPECT_EQ(GetMonitorPortName(7), nullptr);
}

} // namespace
