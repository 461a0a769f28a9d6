/*
 * Checks the level meter manager. It covers raw-to-level conversion, the slot table, over and
 * peak-hold settings taken from system parameters, settling after a reset, listener-driven
 * activation and notification, and hold timing across a clock wrap. The meter fixture supplies the
 * manager, SetSys for system parameters and MeterTicks to advance it. The hold tests count 30 ms
 * per tick.
 */
#include "console/meter/CLevelMeterManager.h"

#include "MeterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::CMeterProbe;

constexpr prm::Address kOverLevel = CLevelMeterManager::kOverLevelAddress;
constexpr prm::Address kHoldTime = CLevelMeterManager::kHoldTimeAddress;
constexpr prm::Address kPeakHold = CLevelMeterManager::kPeakHoldAddress;
constexpr prm::Address kMainMode = CLevelMeterMaster::kModeAddress;

class LevelMeterManagerTest : public testing::Test, public test::CMeterFixture {};

TEST(LevelMeterRaw, RawValuesBecomeLevels)
{
    // Raw 1023 is full scale 32769, and larger raw values such as 0x7FF clamp to it. Raw 639 gives
    // 20481, the -18 dB over threshold used below.
    const struct {
        std::int32_t raw;
        std::int32_t level;
    } cases[] = {{1023, 32769}, {2, 97}, {1, 1}, {0, 0}, {0x7FF, 32769}, {639, 20481}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(CLevelMeter::RawToLevel(c.raw), c.level);
    }
}

TEST_F(LevelMeterManagerTest, TableHoldsEveryKindAtItsSlots)
{
    // Slots 0, 423 and -1 have no meter, so the table covers slots 1 to 422.
    EXPECT_EQ(manager.GetMeter(0), nullptr);
    EXPECT_EQ(manager.GetMeter(423), nullptr);
    EXPECT_EQ(manager.GetMeter(-1), nullptr);
    // Each slot carries its kind mask and its index within that kind. Slot 68 has index -1, and
    // slots 56, 66 and 68 have mask 0.
    const struct {
        std::int32_t slot;
        std::int32_t mask;
        std::int32_t index;
    } cases[] = {{1, 4, 0},          {4, 4, 3},          {7, 2, 2},          {8, 4, 4},        {10, 2, 3},
                 {49, 1, 31},        {56, 0, 10},        {66, 0, 9},         {68, 0, -1},      {80, 256, 0},
                 {143, 512, 31},     {154, 1024, 10},    {193, 128, 4},      {324, 0x80000, 0}, {406, 0x200000, 41},
                 {417, 1024, 11},    {421, 128, 2},      {422, 128, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(Meter(c.slot).GetSlot(), c.slot);
        EXPECT_EQ(Meter(c.slot).GetKindMask(), c.mask);
        EXPECT_EQ(Meter(c.slot).GetIndex(), c.index);
    }
    // A selected-channel meter takes its side's kind while shown.
    CMeterProbe left(50);
    CMeterProbe right(51);
    EXPECT_EQ(Meter(50).GetKindMask(), 2048);
    EXPECT_EQ(Meter(51).GetKindMask(), 4096);
}

TEST_F(LevelMeterManagerTest, OverFollowsTheOverLevel)
{
    SetSys(kOverLevel, -18);
    // An over level of -18 dB sets the threshold to 20481.
    EXPECT_EQ(manager.GetSettings().overThreshold, 20481);
    CMeterProbe probe(18);
    Meter(18).SetLevel(20480);
    EXPECT_FALSE(Meter(18).IsOverLit());
    // The over mark lights at the threshold itself, not only above it.
    Meter(18).SetLevel(20481);
    EXPECT_TRUE(Meter(18).IsOverLit());
    SetSys(kOverLevel, 0);
    EXPECT_EQ(manager.GetSettings().overThreshold, 32769);
}

TEST_F(LevelMeterManagerTest, MainMetersAreOverFromMinusSixOnTheBroadcastScales)
{
    std::vector<std::unique_ptr<CMeterProbe>> probes;
    for (std::int32_t slot = 1; slot <= 5; ++slot) probes.push_back(std::make_unique<CMeterProbe>(slot));
    for (std::int32_t mode : {1, 2, 0}) {
        SCOPED_TRACE(mode);
        SetSys(kMainMode, mode);
        // Peaks and meters are cleared in each round so that an over from the previous mode does
        // not carry into the next.
        manager.ClearPeaks();
        for (std::int32_t slot = 1; slot <= 5; ++slot) {
            Meter(slot).Reset();
            Meter(slot).SetLevel(28673);
            // Level 28673 lights the over mark only in modes 1 and 2, and only on slots 1 to 4.
            EXPECT_EQ(Meter(slot).IsOverLit(), mode != 0 && slot <= 4) << slot;
        }
    }
}

TEST_F(LevelMeterManagerTest, GainReductionRestsAtFullScale)
{
    CMeterProbe probe(80);
    MeterTicks(10);
    // After ten ticks with no data, the gain reduction meter holds 32769 in shown, snapshot and
    // peak, without lighting over.
    EXPECT_EQ(Meter(80).GetShown(), 32769);
    EXPECT_EQ(Meter(80).GetSnapshot(), 32769);
    EXPECT_EQ(Meter(80).GetPeak(), 32769);
    EXPECT_FALSE(Meter(80).IsOverLit());
}

TEST_F(LevelMeterManagerTest, ReceivedLevelShowsFromTheThirdTickAfterAReset)
{
    CMeterProbe probe(25);
    MeterTicks(5);
    const std::uint8_t record[] = {0x01, 0x4F, 0x7F}; // slot 25, raw 1023
    // Data is stored as the raw value at once; only the snapshot waits for ticks.
    ASSERT_TRUE(manager.ApplyMeterData(CLevelMeterManager::kDataAddress, record, 3));
    EXPECT_EQ(Meter(25).GetRaw(), 32769);
    manager.ResetKinds(CLevelMeterManager::kAllKinds);
    ASSERT_TRUE(manager.ApplyMeterData(CLevelMeterManager::kDataAddress, record, 3));
    // After ResetKinds the meter settles: two ticks keep the snapshot at 0, and the third tick
    // shows the level.
    MeterTicks(2);
    EXPECT_EQ(Meter(25).GetSnapshot(), 0);
    MeterTicks(1);
    EXPECT_EQ(Meter(25).GetSnapshot(), 32769);
    // Nothing new: the bar falls one step per tick once the level drops.
    Meter(25).SetRawLevel(0);
    MeterTicks(1);
    // The fall is 2048 per tick, so 32769 drops to 30721.
    EXPECT_EQ(Meter(25).GetSnapshot(), 32769 - 2048);
}

TEST_F(LevelMeterManagerTest, PeakHoldTimesAndContinue)
{
    SetSys(kPeakHold, 1);
    SetSys(kHoldTime, 0); // one second
    CMeterProbe probe(20);
    MeterTicks(3);
    Meter(20).SetLevel(30000);
    EXPECT_EQ(Meter(20).GetPeak(), 30000);
    // At 30 ms a tick, 33 ticks are 990 ms, which is still inside the one-second hold. The 34th
    // tick passes the hold and clears the peak.
    MeterTicks(33); // 990 ms
    EXPECT_EQ(Meter(20).GetPeak(), 30000);
    MeterTicks(1);
    EXPECT_EQ(Meter(20).GetPeak(), 0);

    SetSys(kHoldTime, 4); // CONTINUE
    // CONTINUE reports a hold time of 0 and keeps the peak until ClearPeaks.
    EXPECT_EQ(manager.GetSettings().holdMs, 0);
    Meter(20).SetLevel(31000);
    MeterTicks(1000);
    EXPECT_EQ(Meter(20).GetPeak(), 31000);
    manager.ClearPeaks();
    EXPECT_EQ(Meter(20).GetPeak(), 0);
}

TEST_F(LevelMeterManagerTest, PeakHoldOffClearsEveryHeldPeakAtOnce)
{
    SetSys(kPeakHold, 1);
    CMeterProbe a(20);
    CMeterProbe b(300);
    Meter(20).SetLevel(30000);
    EXPECT_EQ(Meter(20).GetPeak(), 30000);
    SetSys(kPeakHold, 0);
    // Turning peak hold off clears held peaks at once, without waiting for a tick.
    EXPECT_EQ(Meter(20).GetPeak(), 0);
    // The analyser bands follow their own switch.
    manager.SetAnalyzerPeakHold(true);
    Meter(300).SetLevel(25000);
    Meter(20).SetLevel(32000);
    EXPECT_EQ(Meter(300).GetPeak(), 25000);
    // Main peak hold is still off, so slot 20 holds no peak.
    EXPECT_EQ(Meter(20).GetPeak(), 0);
}

TEST_F(LevelMeterManagerTest, ClearPeaksOfKindsTakesOnlyThoseKinds)
{
    SetSys(kPeakHold, 1);
    manager.SetAnalyzerPeakHold(true);
    CMeterProbe a(20);
    CMeterProbe b(300);
    Meter(20).SetLevel(30000);
    Meter(300).SetLevel(30000);
    // Only meters in the analyser kind mask are cleared, so slot 20 keeps its held peak.
    manager.ClearPeaksOfKinds(CLevelMeterAnalyzer::kKindMask);
    EXPECT_EQ(Meter(300).GetPeak(), 0);
    EXPECT_EQ(Meter(20).GetPeak(), 30000);
}

TEST_F(LevelMeterManagerTest, ListenersMakeMetersActiveAndNotified)
{
    auto first = std::make_unique<CMeterProbe>(30);
    auto second = std::make_unique<CMeterProbe>(30);
    EXPECT_TRUE(Meter(30).IsActive());
    EXPECT_TRUE(manager.IsInActiveList(Meter(30)));
    MeterTicks(1);
    // Each listener on a changed meter is told once per tick.
    EXPECT_EQ(first->changes, 1);
    EXPECT_EQ(second->changes, 1);
    MeterTicks(1); // nothing changed: nobody is told
    EXPECT_EQ(first->changes, 1);
    first.reset();
    // The meter stays active while any listener remains, and it leaves the active list along with
    // the last one.
    EXPECT_TRUE(Meter(30).IsActive());
    second.reset();
    EXPECT_FALSE(Meter(30).IsActive());
    EXPECT_FALSE(manager.IsInActiveList(Meter(30)));
    EXPECT_EQ(manager.CountActive(), 0);
}

TEST_F(LevelMeterManagerTest, WalksSurviveListenersDetachingThemselves)
{
    CMeterProbe a(30);
    CMeterProbe b(30);
    CMeterProbe c(30);
    CMeterProbe other(31);
    // During the notification walk, the callback unbinds itself, a later listener on the same
    // meter, and a listener on another meter.
    a.onChange = [&] {
        a.SetMeterIndex(-1);
        b.SetMeterIndex(-1);
        other.SetMeterIndex(-1);
    };
    MeterTicks(1);
    EXPECT_EQ(a.changes, 1);
    // b was unbound before its turn, so it is not told, while c after it still is. The test
    // expects listeners to be told in construction order.
    EXPECT_EQ(b.changes, 0);
    EXPECT_EQ(c.changes, 1);
    EXPECT_EQ(other.GetMeter(), nullptr);
    EXPECT_TRUE(Meter(30).IsActive());
}

TEST_F(LevelMeterManagerTest, ResetKindsPutsMetersAtTheirFloor)
{
    CMeterProbe level(20);
    CMeterProbe reduction(90);
    Meter(20).SetLevel(30000);
    Meter(90).SetLevel(100);
    manager.ResetKinds(CLevelMeterManager::kAllKinds);
    EXPECT_EQ(Meter(20).GetShown(), 0);
    // Each kind resets to its own floor: 0 for a level meter and 32769 for gain reduction at slot
    // 90. Two settle ticks follow the reset.
    EXPECT_EQ(Meter(90).GetShown(), 32769);
    EXPECT_EQ(Meter(20).GetSettleTicks(), 2);
}

TEST_F(LevelMeterManagerTest, ElapsedTimeSurvivesTheClockWrap)
{
    SetSys(kPeakHold, 1);
    SetSys(kHoldTime, 1); // two seconds
    // The clock starts 256 ms before it wraps to 0.
    test::g_meterClockMs = 0xFFFFFF00u;
    CMeterProbe probe(20);
    Meter(20).SetLevel(30000);
    MeterTicks(20); // 600 ms across the wrap
    EXPECT_EQ(Meter(20).GetPeak(), 30000);
    // 70 ticks are 2100 ms in all, which passes the two-second hold despite the wrap.
    MeterTicks(50);
    EXPECT_EQ(Meter(20).GetPeak(), 0);
}

} // namespace
