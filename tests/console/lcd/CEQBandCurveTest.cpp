/*
 * Checks SEQBandPrm's defaults and clamps, and how CEQBandCurve fills one value per axis column
 * from its calculator. A curve stays dirty until a GetValue call finds points on its axis. It then
 * calls the calculator once per column and serves later reads from the stored values. A changed
 * parameter, a different calculator, any SetAxis or a new axis count marks it dirty again.
 */
#include "console/lcd/CEQBandCurve.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts its calls, to see when a curve recomputes.
class CountingCalc : public CEQGraphCalc {
public:
    // Returns the gain unchanged, so every column of a curve using it equals the band's gain;
    // calls is mutable because Calc is const.
    CFix15 Calc(CFix15 gain, CFix15, CFix15) const override
    {
        ++calls;
        return gain;
    }
    mutable int calls = 0;
};

SEQBandPrm Band(double hz, double db, double q)
{
    // Goes through the setters, so the clamps checked in DefaultsAndClamps apply here too.
    SEQBandPrm prm;
    prm.SetFreq(CFix15::FromDouble(hz));
    prm.SetGain(CFix15::FromDouble(db));
    prm.SetQ(CFix15::FromDouble(q));
    return prm;
}

TEST(SEQBandPrmTest, DefaultsAndClamps)
{
    SEQBandPrm prm;
    EXPECT_EQ(prm.freq.Raw(), 20 * 32768);
    EXPECT_EQ(prm.gain.Raw(), 0);
    EXPECT_EQ(prm.q.Raw(), 2 * 32768);
    prm.SetQ(CFix15::FromInt(0));
    // Q is held at 0.1 from below: 0.1 × 32768 = 3276.8, truncated to 3276.
    EXPECT_EQ(prm.q.Raw(), 3276);
    prm.SetQ(CFix15::FromInt(21));
    EXPECT_EQ(prm.q.Raw(), 20 * 32768);
    prm.SetFreq(CFix15::FromInt(25000));
    EXPECT_EQ(prm.freq.Raw(), 20000 * 32768);
    prm.SetFreq(CFix15::FromInt(10));
    EXPECT_EQ(prm.freq.Raw(), 20 * 32768);
    prm.SetGain(CFix15::FromInt(-30));
    EXPECT_EQ(prm.gain.Raw(), -20 * 32768);
    prm.SetGain(CFix15::FromInt(30));
    EXPECT_EQ(prm.gain.Raw(), 20 * 32768);
}

TEST(CEQBandCurveTest, NewCurveIsFlatAndDirty)
{
    CEQBandCurve curve;
    EXPECT_TRUE(curve.IsDirty());
    EXPECT_EQ(curve.GetCount(), 0);
    EXPECT_EQ(curve.GetCalc(), &GetEQGraphCalc(kEQCurveFlat));
    EXPECT_EQ(curve.GetValue(0).Raw(), 0);
    EXPECT_TRUE(curve.IsDirty()); // no values yet: stays dirty
}

TEST(CEQBandCurveTest, AxisWithoutPointsGivesZeroEverywhere)
{
    CEQFreqAxis axis(20.0, 20000.0);
    CEQBandCurve curve(&axis);
    curve.SetCalcByType(kEQCurvePKG2);
    curve.SetPrm(Band(1000, 6, 2));
    EXPECT_EQ(curve.GetValue(0).Raw(), 0);
    EXPECT_EQ(curve.GetValue(5).Raw(), 0);
    axis.SetCount(64);
    // The curve reads the axis count when asked, so raising it from 0 to 64 needs no new SetPrm.
    EXPECT_NE(curve.GetValue(32).Raw(), 0); // computes as soon as points exist
}

TEST(CEQBandCurveTest, PeakSitsAtTheBandsColumn)
{
    CEQFreqAxis axis(200);
    CEQBandCurve curve(&axis);
    curve.SetCalcByType(kEQCurvePKG2);
    curve.SetPrm(Band(632.455532, 6, 2)); // the geometric middle of 20 Hz .. 20 kHz
    int peakColumn = -1;
    std::int32_t peak = 0;
    for (int j = 0; j < 200; ++j) {
        const std::int32_t v = curve.GetValue(j).Raw();
        if (v > peak) {
            peak = v;
            peakColumn = j;
        }
    }
    // The centre √(20 × 20000) lands near column 100 of 200, halfway in log frequency; PKG2 with 6
    // dB at ratio 1 and Q 2 gives about 5.99.
    EXPECT_NEAR(peakColumn, 100, 1);
    EXPECT_NEAR(CFix15::FromRaw(peak).ToDouble(), 5.99, 0.05);
    EXPECT_LT(std::abs(curve.GetValue(0).ToDouble()), 0.1);
    EXPECT_LT(std::abs(curve.GetValue(199).ToDouble()), 0.1);
    // Indexes outside 0 .. count − 1 return 0.
    EXPECT_EQ(curve.GetValue(200).Raw(), 0);
    EXPECT_EQ(curve.GetValue(-1).Raw(), 0);
}

TEST(CEQBandCurveTest, RecomputesOnlyAfterAChange)
{
    CEQFreqAxis axis(10);
    CountingCalc calc;
    CEQBandCurve curve(&axis);
    curve.SetCalc(&calc);
    EXPECT_EQ(curve.GetValue(3).Raw(), 0);
    // Ten columns give one Calc each; the next read finds the curve clean and calls nothing.
    EXPECT_EQ(calc.calls, 10);
    (void)curve.GetValue(4);
    EXPECT_EQ(calc.calls, 10);

    curve.SetPrm(curve.GetPrm()); // same values: not dirty
    curve.SetCalc(&calc);         // same calculator: not dirty
    EXPECT_FALSE(curve.IsDirty());

    curve.SetPrm(Band(100, 3, 1));
    EXPECT_TRUE(curve.IsDirty());
    EXPECT_EQ(curve.GetValue(0).Raw(), CFix15::FromInt(3).Raw());
    // CountingCalc returns the gain 3 for column 0, and ten new calls bring the total to 20.
    EXPECT_EQ(calc.calls, 20);

    curve.SetAxis(&axis); // always dirty
    (void)curve.GetValue(0);
    EXPECT_EQ(calc.calls, 30);

    axis.SetCount(12); // a new width resizes and recomputes
    (void)curve.GetValue(11);
    EXPECT_EQ(curve.GetCount(), 12);
    // The new count recomputes every column: 30 + 12 = 42.
    EXPECT_EQ(calc.calls, 42);
}

TEST(CEQBandCurveTest, TypeIndexOfTenOrMoreIsFlat)
{
    CEQFreqAxis axis(16);
    CEQBandCurve curve(&axis);
    curve.SetPrm(Band(1000, 12, 1));
    // Any index of 10 or more gives the flat calculator, so the 12 dB band draws 0 in every
    // column.
    curve.SetCalcByType(12);
    EXPECT_EQ(curve.GetCalc(), &GetEQGraphCalc(kEQCurveFlat));
    for (int j = 0; j < 16; ++j) {
        ASSERT_EQ(curve.GetValue(j).Raw(), 0);
    }
}

} // namespace
