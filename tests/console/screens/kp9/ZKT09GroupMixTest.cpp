// GROUP MIX's RESET key: it asks first, then sets every group (names kept)
// and the reverb of the selected unit to their defaults and sends the mix
// part to the unit once.

#include "console/screens/kp9/ZKT09GroupMix.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "tests/console/screens/kp9/ZKT09ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace test;

constexpr int kPort = 1;
constexpr int kUnit = 3;
constexpr prm::Address kReverbOn = 0x20000000;

// Keeps only the kind of each bulk send, so the test can check which bulk parts went out and how
// often.
struct SBulkRecorder : SZKT09Recorder {
    std::vector<int> kinds;
    void SendBulk(int, int, int kind, int, int) override { kinds.push_back(kind); }
};

class ZKT09GroupMixTest : public ZKT09ScreenFixture {
protected:
    ZKT09GroupMixTest() : ZKT09ScreenFixture(5)
    {
        // The console goes online, bulk link sends go into bulks, and kUnit is listed on kPort;
        // the check passes either when the select succeeds or when kUnit is already selected.
        GoOnline();
        SetZKT09LinkSends(&bulks);
        Report(kPort, {kUnit});
        EXPECT_TRUE(Server().SetPortAndUnit(kPort, kUnit) || Server().GetUnit() == kUnit);
        Ticks(3);
        // A popup with a single function key, F-key 6 labelled RESET, bound to
        // ZKT09GroupMixResetKey.
        CHMILayoutBuilder b;
        b.Add<CLCDWindowPopup>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{300}, std::int16_t{100}, "KP-9 GROUP MIX",
                               static_cast<const SHMIDrawScript*>(nullptr));
        b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{6}, "RESET", &ZKT09GroupMixResetKey, 0);
        b.End();
        b.BuildInto(layout);
        window = OpenWindow(&layout, nullptr);
        Ticks(5);
    }
    // Address of a group parameter of the selected unit; for parameter 0 the sub index picks a
    // character of the group name.
    [[nodiscard]] prm::Address Group(int group, int parameter, int sub = 0)
    {
        return Server().MakeGroupPrmAddress(group, parameter, sub);
    }
    [[nodiscard]] std::int32_t Unit(prm::Address address) { return GetCurZKT09PrmRW().Get(address); }

    SBulkRecorder bulks;
    CHMILayout layout;
    CHMIWindow* window = nullptr;
};

TEST_F(ZKT09GroupMixTest, ResetAsksThenDefaultsEveryGroupButItsNameAndTheReverb)
{
    ASSERT_NE(window, nullptr);
    struct SParam {
        int parameter;
        std::int32_t changed;
        std::int32_t reset;
    };
    // For each parameter, a non-default value written first and the value it must hold after the
    // reset, e.g. parameter 4 goes from 2500 to 1000 and parameter 8 from 50 to -32768.
    const SParam params[] = {
        {1, 1, 0}, {2, 45, 0}, {3, -60, 0}, {4, 2500, 1000}, {5, 120, 0}, {6, -200, 0}, {7, 20, 64}, {8, 50, -32768},
    };
    for (const int group : {0, 11, 15}) {
        for (const SParam& p : params) PutUnit(Group(group, p.parameter), p.changed);
        // The name's first character, which the reset must leave alone.
        PutUnit(Group(group, 0, 0), 'Z');
    }
    PutUnit(On(kReverbOn, kPort, kUnit), 1);
    Press(HostF(6));
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->GetText1(), "This resets Group Mix (Group Names not changed)");
    EXPECT_EQ(Message()->GetText2(), "Are you sure you want to Reset?");
    EXPECT_EQ(Message()->GetButtonLabel(), "RESET");
    // Nothing is reset while the message is still unanswered.
    EXPECT_EQ(Unit(Group(11, 4)), 2500);
    // Drops bulk sends from before the confirmation, so only the reset's own sends are counted.
    bulks.kinds.clear();
    Press(kHostF8);
    EXPECT_EQ(Message(), nullptr);
    for (const int group : {0, 11, 15}) {
        SCOPED_TRACE(group);
        for (const SParam& p : params) EXPECT_EQ(Unit(Group(group, p.parameter)), p.reset) << p.parameter;
        EXPECT_EQ(Unit(Group(group, 0, 0)), 'Z');
    }
    EXPECT_EQ(Unit(On(kReverbOn, kPort, kUnit)), 0);
    // Exactly one bulk send, of the mix part.
    EXPECT_EQ(bulks.kinds, std::vector<int>{CZKT09LinkSends::kBulkMixPart});
}

TEST_F(ZKT09GroupMixTest, ResetWithoutAUnitSlotChangesNothing)
{
    // Port 2 has no reported unit and unit 128 is not the reported one, so both calls return
    // false; only the reported port and unit do the reset.
    EXPECT_FALSE(ResetZKT09GroupMix(2, kUnit));
    EXPECT_FALSE(ResetZKT09GroupMix(kPort, 128));
    EXPECT_TRUE(ResetZKT09GroupMix(kPort, kUnit));
}

} // namespace
