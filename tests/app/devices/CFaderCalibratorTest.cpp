/*
 * Checks the fader calibrator's mapping between slider positions and readings through four
 * calibration points per fader. Default records give the identity curve, clamped at 1020. Measured
 * points bend the curve between them. A record whose readings do not rise is stored as given but
 * leaves the built tables as they were. Defaults() gives a full set of default records, of which a
 * test then edits one fader's.
 */
#include "app/devices/CFaderCalibrator.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<SFaderCal, kFaderCalCount> Defaults()
{
    std::array<SFaderCal, kFaderCalCount> records{};
    for (SFaderCal& r : records) {
        SetFaderCalDefaults(r);
    }
    return records;
}

TEST(FaderCalibrator, DefaultPointsAreTheLawPositions)
{
    SFaderCal record{};
    SetFaderCalDefaults(record);
    EXPECT_EQ(record.b, (std::array<int16_t, 4>{0, 408, 776, 1020}));
}

TEST(FaderCalibrator, DefaultRecordGivesTheIdentityCurve)
{
    CFaderCalibrator calibrator;
    // With no records, faders 0 and 16 follow the default identity curve, and anything above 1020
    // clamps to 1020.
    calibrator.SetCalibration(nullptr, true);
    for (int f : {0, 16}) {
        for (int p : {0, 1, 407, 408, 775, 1019}) {
            EXPECT_EQ(calibrator.PositionToReading(f, p), p) << p;
            EXPECT_EQ(calibrator.ReadingToPosition(f, p), p) << p;
        }
        for (int p : {1020, 1021, 1023}) {
            EXPECT_EQ(calibrator.PositionToReading(f, p), 1020);
            EXPECT_EQ(calibrator.ReadingToPosition(f, p), 1020);
        }
    }
}

TEST(FaderCalibrator, MeasuredCurveMapsLawPointsToReadings)
{
    auto records = Defaults();
    records[3].b = {0, 400, 800, 1000};
    CFaderCalibrator calibrator;
    calibrator.SetCalibration(records.data(), true);
    EXPECT_EQ(calibrator.PositionToReading(3, 408), 400);
    EXPECT_EQ(calibrator.PositionToReading(3, 776), 800);
    // Position 1021 lies past the top point and clamps to that point's reading, 1000; a reading of
    // 1000 or more gives the top position, 1020.
    EXPECT_EQ(calibrator.PositionToReading(3, 1021), 1000);
    EXPECT_EQ(calibrator.ReadingToPosition(3, 1000), 1020);
    EXPECT_EQ(calibrator.ReadingToPosition(3, 1023), 1020);
    // The last position whose reading does not exceed 400 is the -20 dB point.
    EXPECT_EQ(calibrator.ReadingToPosition(3, 400), 408);
    // Other faders keep the identity.
    EXPECT_EQ(calibrator.PositionToReading(4, 408), 408);
}

TEST(FaderCalibrator, ReadingsBelowTheCurveGiveTheBottom)
{
    auto records = Defaults();
    records[0].b = {100, 400, 800, 1000};
    CFaderCalibrator calibrator;
    calibrator.SetCalibration(records.data(), true);
    // Position 0 maps to the first point's reading, 100, and any reading below 100 gives position
    // 0.
    EXPECT_EQ(calibrator.PositionToReading(0, 0), 100);
    EXPECT_EQ(calibrator.ReadingToPosition(0, 50), 0);
    EXPECT_EQ(calibrator.ReadingToPosition(0, 1023), 1020);
}

TEST(FaderCalibrator, RecordWithEqualReadingsIsRefusedAndTablesStay)
{
    auto records = Defaults();
    records[5].b = {0, 400, 800, 1000};
    CFaderCalibrator calibrator;
    calibrator.SetCalibration(records.data(), true);
    records[5].b = {0, 500, 500, 1000};
    // The record is stored as given, but its two equal readings of 500 make BuildTables fail, so
    // fader 5 keeps the 408-to-400 mapping of the earlier record.
    calibrator.SetCalibration(records.data(), false);
    EXPECT_EQ(calibrator.PositionToReading(5, 408), 400);
    EXPECT_EQ(calibrator.GetCalibration(5).b[1], 500);
    int16_t r[1024];
    int16_t p[1024];
    EXPECT_FALSE(CFaderCalibrator::BuildTables(records[5], r, p));
}

} // namespace
