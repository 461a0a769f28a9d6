/*
 * Checks the time-code arithmetic. Init normalises an hours, minutes, seconds and frames time and
 * counts its frames. SetFrames and SetPosition convert between frame counts and position units in
 * both directions, and the free functions normalise, drop-frame correct and BCD-pack a time. Frame
 * kinds 5 and 4 skip dropped frame numbers, while kinds 0, 2 and 3 count 30, 25 and 24 frames a
 * second. SetupForUnit reads both kinds from a unit's settings, so it needs a live CZKT90PrmStore.
 */
#include "console/recorder/ZKT90TimeCode.h"

#include "console/recorder/CZKT90PrmRW.h"
#include "tests/console/params/PrmTestSupport.h"

#include <gtest/gtest.h>

namespace {

using T = STimeFields;

// In kind 5, 00:01:00:00 is a dropped number, so Init moves it to 00:01:00:02; frames 0 to 1799
// fill the first minute, which makes that time frame 1800.
TEST(ZKT90TimeCodeTest, SetTimeCarriesAndSkipsTheDroppedFrames)
{
    struct SCase {
        int frameKind;
        T in, out;
        std::uint32_t frames;
    };
    // Kind 5's tenth minute is 10 × 1800 = 18000 frame numbers less 2 for each of minutes 1 to 9,
    // giving 17982. Kind 4 drops 2 in each of the 54 non-tenth minutes of an hour, so 108000 − 108
    // = 107892.
    const SCase cases[] = {
        {5, {0, 1, 0, 0}, {0, 1, 0, 2}, 1800},       // dropped frame numbers move to frame 2
        {5, {0, 10, 0, 0}, {0, 10, 0, 0}, 17982},    // the tenth minute keeps its frames
        {4, {1, 0, 0, 0}, {1, 0, 0, 0}, 107892},     // 108 frames fewer per hour
        {0, {0, 0, 59, 30}, {0, 1, 0, 0}, 1800},     // frames carry at 30
        {2, {0, 0, 0, 25}, {0, 0, 1, 0}, 25},        // at 25
        {3, {23, 59, 59, 24}, {0, 0, 0, 0}, 0},      // at 24, into the next day
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.frameKind << " frames " << c.frames);
        // A fresh object per case, so no kind or time from the previous case carries over.
        CZKT90TimeCode tc;
        tc.Init(c.frameKind, CZKT90TimeCode::kRate48k, c.in);
        EXPECT_EQ(tc.Time(), c.out);
        EXPECT_EQ(tc.Frames(), c.frames);
    }
}

TEST(ZKT90TimeCodeTest, FramesToUnitsRoundsHalfUpAtEveryRate)
{
    struct SCase {
        int frameKind, rateKind;
        std::int64_t frames;
        std::uint32_t units;
    };
    // The last case gives 2591999 × 1000 / 30 = 86399966.67, which rounds up to 86399967.
    const SCase cases[] = {
        {0, CZKT90TimeCode::kRate44k1, 1, 31},  // 30.625
        {2, CZKT90TimeCode::kRate48k, 1, 40},
        {3, CZKT90TimeCode::kRate48k, 24, 1000},
        {3, CZKT90TimeCode::kRate96k, 24, 2000},
        {1, CZKT90TimeCode::kRate48k, 30, 1001},    // 29.97: one second of frames is 1.001 s
        {0, CZKT90TimeCode::kRate48k, 2591999, 86399967},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.frameKind << "/" << c.rateKind << " frames " << c.frames);
        CZKT90TimeCode tc;
        tc.Init(c.frameKind, c.rateKind, {});
        (void)tc.SetFrames(c.frames);
        EXPECT_EQ(tc.Position(), c.units);
        // Back again to the same frame.
        tc.SetPositionUnits(c.units);
        tc.SetPosition();
        EXPECT_EQ(tc.Frames(), static_cast<std::uint32_t>(c.frames));
    }
}

// Kind 7 counts 24 and kind 6 counts 25 frames a second, since 1440 frames make a minute and 90000
// frames an hour. TimeToFrames must invert every result, dropped numbers included.
TEST(ZKT90TimeCodeTest, FramesToTimeCountsDropFrameMinutes)
{
    struct SCase {
        int frameKind;
        std::int64_t frames;
        T time;
    };
    // Frame 1799 is the last of kind 5's first minute. Frame −1 is reduced modulo a day of 30 fps
    // frames to the day's last frame.
    const SCase cases[] = {
        {5, 1800, {0, 1, 0, 2}},   {5, 17982, {0, 10, 0, 0}}, {5, 1799, {0, 0, 59, 29}},
        {4, 107892, {1, 0, 0, 0}}, {7, 1440, {0, 1, 0, 0}},  {6, 90000, {1, 0, 0, 0}},
        {0, -1, {23, 59, 59, 29}},  // reduced into the day
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.frameKind << " frames " << c.frames);
        CZKT90TimeCode tc;
        tc.Init(c.frameKind, CZKT90TimeCode::kRate48k, {});
        (void)tc.SetFrames(c.frames);
        EXPECT_EQ(tc.Time(), c.time);
        // The time gives back the frame it came from.
        EXPECT_EQ(tc.TimeToFrames(), tc.Frames());
    }
}

// NormaliseTime returns true only when a carry or borrow crosses midnight, as when 23:59:59:30
// wraps forward or a second borrowed below zero wraps back to 23:59:59. A plain minute carry
// returns false.
TEST(ZKT90TimeCodeTest, NormaliseTimeWrapsTheDayAndHonoursDropFrames)
{
    T t{23, 59, 59, 30};
    EXPECT_TRUE(NormaliseTime(t, 30));
    EXPECT_EQ(t, (T{0, 0, 0, 0}));
    t = {0, 0, 0, 5};
    t.seconds -= 1;
    EXPECT_TRUE(NormaliseTime(t, 30));
    EXPECT_EQ(t, (T{23, 59, 59, 5}));
    t = {0, 0, 59, 10};
    t.seconds += 1;
    EXPECT_FALSE(NormaliseTime(t, 30));
    EXPECT_EQ(t, (T{0, 1, 0, 10}));

    // The third argument of NormaliseTimeDF turns drop-frame handling on, and the fourth picks the
    // direction for a dropped number: true steps back to 00:00:59:29, false steps forward to
    // 00:01:00:02. Tenth minutes and non-drop mode are left unchanged.
    t = {0, 1, 0, 0};
    EXPECT_FALSE(NormaliseTimeDF(t, 30, true, true));
    EXPECT_EQ(t, (T{0, 0, 59, 29}));
    t = {0, 0, 59, 30};
    EXPECT_FALSE(NormaliseTimeDF(t, 30, true, false));
    EXPECT_EQ(t, (T{0, 1, 0, 2}));
    t = {0, 10, 0, 0};
    (void)NormaliseTimeDF(t, 30, true, false);
    EXPECT_EQ(t, (T{0, 10, 0, 0}));
    t = {0, 1, 0, 0};
    (void)NormaliseTimeDF(t, 30, false, false);
    EXPECT_EQ(t, (T{0, 1, 0, 0}));
}

// One BCD byte per field, with hours lowest and frames highest: 12:34:56:29 packs to 0x29563412,
// and decoding gives the fields back.
TEST(ZKT90TimeCodeTest, BcdTimeHoldsHoursInTheLowByte)
{
    const T t{12, 34, 56, 29};
    EXPECT_EQ(EncodeBcdTime(t), 0x29563412u);
    EXPECT_EQ(DecodeBcdTime(0x29563412u), t);
}

// Unit 2's 44.1 kHz rate gives 86400 × 918.75 = 79,380,000 units a day, and setting 3 (25 fps)
// gives 86400 × 25 = 2,160,000 frames a day.
TEST(ZKT90TimeCodeTest, AUnitsKindsComeFromItsSettings)
{
    test::CManualService service;
    CZKT90PrmStore hr90(&service);
    ASSERT_TRUE(hr90.Store().SetClamped(zkt90::UnitAddress(2, zkt90::kRateKind), CZKT90TimeCode::kRate44k1));
    ASSERT_TRUE(hr90.Store().SetClamped(zkt90::UnitAddress(2, zkt90::kFrameSetting), 3)); // 25 fps
    CZKT90TimeCode tc;
    tc.SetupForUnit(2, {0, 0, 1, 0});
    EXPECT_EQ(tc.Frames(), 25u);
    EXPECT_EQ(tc.UnitsPerDay(), 79'380'000u);
    EXPECT_EQ(tc.FramesPerDay(), 2'160'000u);
    // Another unit keeps the defaults (30 fps, 48 kHz); an unknown unit reads kinds 0.
    tc.SetupForUnit(0, {0, 0, 1, 0});
    EXPECT_EQ(tc.Frames(), 30u);
    // A position of one day plus 1000 units is reduced into the day, leaving 00:00:01:00.
    tc.SetupAtPosition(7, 86'400'000u + 1000u);
    EXPECT_EQ(tc.Time(), (T{0, 0, 1, 0}));
    // The frame-rate settings: 0 30, 1 29.97 drop frame, 2 29.97, 3 25, 4 24.
    EXPECT_EQ(CZKT90TimeCode::FrameKindOfSetting(1), 5);
    EXPECT_EQ(CZKT90TimeCode::FrameKindOfSetting(2), 1);
    EXPECT_EQ(CZKT90TimeCode::FrameKindOfSetting(4), 3);
    // Setting 9 is outside 0 to 4 and falls back to frame kind 0.
    EXPECT_EQ(CZKT90TimeCode::FrameKindOfSetting(9), 0);
}

} // namespace
