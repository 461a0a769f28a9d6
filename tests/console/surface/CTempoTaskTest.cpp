/*
 * Tests the tap-tempo task against the fixture's live store and a recording LED panel, with time
 * taken from FakeNow so taps and pauses are exact. Tempo values are tenths of a beat per minute
 * (1000 shows as "100.0"), and the beat interval is in microseconds, so 1000 gives 600000.
 * TapAfter advances the fake clock and posts a tap, while OnTick, FireBeat and TickIndicators
 * drive the beat and LED timing directly.
 */
#include "console/surface/CTempoTask.h"

#include "console/params/CProjPrm.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fake clock in milliseconds; the fixture starts it at 100000 and tests advance it.
std::uint32_t g_now = 0;
std::uint32_t FakeNow() noexcept { return g_now; }

class TempoTaskTest : public testing::Test, public test::CSurfaceFixture {
protected:
    TempoTaskTest()
    {
        g_now = 100000;
        SetPanelOutput(&panel);
        task.BindLiveStore(&live);
        // The task writes its tempo into the fixture's live store.
        task.Start(nullptr);
    }
    ~TempoTaskTest() override { SetPanelOutput(nullptr); }

    // Taps after each interval (ms) in turn.
    void TapAfter(std::initializer_list<std::uint32_t> intervals)
    {
        for (const std::uint32_t ms : intervals) {
            g_now += ms;
            (void)task.PostTap(0);
        }
    }
    [[nodiscard]] std::int32_t StoredTempo() { return live.Get(tempo::kTempoAddress); }
    [[nodiscard]] std::int16_t ImageTempo()
    {
        std::int16_t v = 0;
        // Reads the 2-byte tempo straight from offset 14918 of the mix image, to check that store
        // writes land there.
        std::memcpy(&v, Mix() + 14918, 2);
        return v;
    }

    test::CRecLedPanel panel;
    CTempoTask task{&FakeNow};
};

TEST_F(TempoTaskTest, TheTempoLiesAtTheEndOfTheMixImage)
{
    // kImageMixOffset is therefore 8, and the tempo sits at byte 14926 of the whole image.
    EXPECT_EQ(prm::kImageMixOffset + 14918, 14926);
    SPrmResolved resolved;
    ASSERT_TRUE(live.Resolve(tempo::kTempoAddress, resolved));
    EXPECT_EQ(resolved.member, Mix() + 14918);
    // At 100.0 beats per minute, 60 000 000 µs / 100 gives 600000 µs between beats.
    EXPECT_EQ(task.GetTempo(), 1000);
    EXPECT_EQ(task.GetInterval(), 600000u);
    EXPECT_EQ(task.GetTimeToBeat(), 600000u);
    EXPECT_EQ(task.GetMsgBox().GetRingCount(), 32);
    EXPECT_EQ(task.GetCyclic().GetCycle(), 1);
    EXPECT_EQ(task.GetEvFlag().GetHandledBits(), 0x3u);
    EXPECT_EQ(GetTempoTask(), &task);
}

TEST_F(TempoTaskTest, TapsEvery500msWrite1200OnTheThirdTap)
{
    // The first tap only starts the count, and the second gives a 500 ms average but writes
    // nothing. The third writes 60000 / 500 = 120.0, stored as 1200, with a 500000 µs interval.
    TapAfter({0});
    EXPECT_EQ(task.GetTap().GetTapCount(), 1);
    TapAfter({500});
    EXPECT_EQ(task.GetTap().GetAverage(), 500u);
    EXPECT_EQ(StoredTempo(), 1000);
    TapAfter({500});
    EXPECT_EQ(StoredTempo(), 1200);
    EXPECT_EQ(ImageTempo(), 1200);
    EXPECT_EQ(task.GetTempo(), 1200);
    EXPECT_EQ(task.GetInterval(), 500000u);
    EXPECT_TRUE(SubDisplayShown());
}

// A drawer that records what it is shown.
class CRecDrawer : public CLCDSubDispPrmDraw {
public:
    void Show(std::int32_t value) override { shown.push_back(value); }
    std::vector<std::int32_t> shown;
};

TEST_F(TempoTaskTest, TheTempoDisplayShowsTheTasksTempoAtTheTimeItRuns)
{
    CRecDrawer drawer;
    // Notifying shows the current tempo at once, and notifying with null shows nothing.
    NotifyTempoDisplay(&drawer);
    NotifyTempoDisplay(nullptr);
    EXPECT_EQ(drawer.shown, std::vector<std::int32_t>{1000});
    TapAfter({0, 500, 500});
    // The posted display shows 1200, the tempo when the post runs.
    ASSERT_GE(PostTempoDisplay(&drawer), 0);
    EXPECT_EQ(drawer.shown, (std::vector<std::int32_t>{1000, 1200}));
}

TEST_F(TempoTaskTest, ADeviationOfTenPercentRestartsTheAverage)
{
    // 560 against the 500 average deviates 60 / 560 = 107 per mille, so the average restarts at
    // 560 with no write. 550 then gives (560 + 550) / 2 = 555, and 60000 / 555 = 108.1 is stored
    // as 1081.
    TapAfter({0, 500, 560});
    EXPECT_EQ(task.GetTap().GetAverage(), 560u); // deviation 107 per mille
    EXPECT_EQ(StoredTempo(), 1000);
    TapAfter({550}); // deviation 17
    EXPECT_EQ(task.GetTap().GetAverage(), 555u);
    EXPECT_EQ(StoredTempo(), 1081);
}

TEST_F(TempoTaskTest, ATempoOutOfRangeIsNotWritten)
{
    // 150 ms taps give 400.0, stored as 4000, which is not written. SetTempo rejects 49 and an
    // unchanged value, but accepts 3000.
    TapAfter({0, 150, 150}); // 4000
    EXPECT_EQ(StoredTempo(), 1000);
    EXPECT_EQ(task.GetTempo(), 1000);
    EXPECT_FALSE(task.SetTempo(49));
    EXPECT_FALSE(task.SetTempo(1000)); // unchanged
    EXPECT_TRUE(task.SetTempo(3000));
    EXPECT_EQ(StoredTempo(), 3000);
}

TEST_F(TempoTaskTest, APauseOverFiveSecondsOnlySetsTheBeatPhase)
{
    (void)task.PostAddBeatLed(43);
    TapAfter({0, 500});
    panel.leds.clear();
    // After 5001 ms the tap restarts the count at 1 and only fires the beat, with beat LED 43
    // appearing as panel LED 1043.
    TapAfter({5001});
    EXPECT_EQ(task.GetTap().GetTapCount(), 1);
    EXPECT_EQ(StoredTempo(), 1000);
    EXPECT_EQ(panel.leds, (std::vector<std::pair<int, int>>{{1043, 1}}));
    TapAfter({5000}); // exactly 5000 ms still counts as the next tap
    EXPECT_EQ(task.GetTap().GetTapCount(), 2);
    TapAfter({500, 500}); // the average restarts at 500, then holds
    EXPECT_EQ(StoredTempo(), 1200);
}

TEST_F(TempoTaskTest, UnderMidiClockATapOnlyFiresTheBeatAndShowsTheTempo)
{
    // Source 1 makes trigger 1 the active one; taps then keep no count and write nothing, but each
    // of the three fires beat LED 44 once.
    PutLive(tempo::kSourceAddress, 1);
    EXPECT_FALSE(task.IsTriggerActive(0));
    EXPECT_TRUE(task.IsTriggerActive(1));
    EXPECT_FALSE(task.IsTriggerActive(2));
    (void)task.PostAddBeatLed(44);
    TapAfter({0, 500, 500});
    EXPECT_EQ(task.GetTap().GetTapCount(), 0);
    EXPECT_EQ(StoredTempo(), 1000);
    EXPECT_EQ(panel.leds.size(), 3u);
    EXPECT_TRUE(SubDisplayShown());
    // PostTapTempo returns 0 here and leaves the stored tempo at 1000.
    EXPECT_EQ(task.PostTapTempo(0, 4, 500), 0);
    EXPECT_EQ(StoredTempo(), 1000);
}

TEST_F(TempoTaskTest, BeatLedsJoinOnceLightForThirtyTicksAndGoOffWhenRemoved)
{
    (void)task.PostAddBeatLed(43);
    (void)task.PostAddBeatLed(43);
    (void)task.PostAddBeatLed(74); // no panel LED: ignored when set
    // The second 43 is not added again, leaving 43 and 74.
    EXPECT_EQ(task.GetIndicators().List().Count(), 2);
    task.FireBeat();
    EXPECT_EQ(panel.leds, (std::vector<std::pair<int, int>>{{1043, 1}}));
    // The LED stays on through 29 ticks and goes off on the 30th.
    for (int i = 0; i < 29; ++i) {
        task.TickIndicators();
    }
    EXPECT_EQ(panel.leds.size(), 1u);
    task.TickIndicators();
    EXPECT_EQ(panel.leds.back(), std::make_pair(1043, 0));
    task.FireBeat();
    (void)task.PostRemoveBeatLed(43);
    EXPECT_EQ(panel.leds.back(), std::make_pair(1043, 0));
    EXPECT_EQ(task.GetIndicators().Find(43), nullptr);
    EXPECT_NE(task.GetIndicators().Find(74), nullptr);
}

TEST_F(TempoTaskTest, TheTickBeatsTakesOverExternalChangesAndEndsIdleTaps)
{
    (void)task.PostAddBeatLed(43);
    // 300.0 beats per minute is 60000 / 300 = 200 ms per beat.
    ASSERT_TRUE(task.SetTempo(3000)); // a beat every 200 ms
    task.FireBeat();
    panel.leds.clear();
    // The lit LED goes off within these 199 calls, and the 200th call lights it again.
    for (int i = 0; i < 199; ++i) {
        task.OnTick();
    }
    EXPECT_EQ(panel.leds, (std::vector<std::pair<int, int>>{{1043, 0}}));
    task.OnTick();
    EXPECT_EQ(panel.leds.back(), std::make_pair(1043, 1));

    PutLive(tempo::kTempoAddress, 600); // changed behind the task's back
    // The task takes up the store's 600 within 101 ticks; 60.0 per minute gives a 1000000 µs
    // interval.
    for (int i = 0; i < 101 && task.GetTempo() != 600; ++i) {
        task.OnTick();
    }
    EXPECT_EQ(task.GetTempo(), 600);
    EXPECT_EQ(task.GetInterval(), 1000000u);

    TapAfter({0});
    ASSERT_EQ(task.GetTap().GetTapCount(), 1);
    // Past 5000 ms with no tap, ticking alone clears the tap count.
    g_now += 5001;
    for (int i = 0; i < 1000; ++i) {
        task.OnTick();
    }
    EXPECT_EQ(task.GetTap().GetTapCount(), 0);
}

TEST(CLCDSubDispDrawTapTempoTest, TextsOfTheTempo)
{
    // Tenths are printed right-aligned in five characters with one decimal.
    const std::pair<std::int32_t, const char*> cases[] = {
        {98, "  9.8"}, {1205, "120.5"}, {50, "  5.0"}, {3000, "300.0"}, {1000, "100.0"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        char shown[CLCDSubDispDrawTapTempo::kTextLength + 1];
        CLCDSubDispDrawTapTempo::FormatTempo(value, shown);
        EXPECT_EQ(std::string(shown), text);
    }
    CLCDSubDispDrawTapTempo drawer;
    EXPECT_STREQ(drawer.GetCaption(), "TEMPO");
}

} // namespace
