/*
 * Checks the fixed-point calculators that turn a gain in decibels, a frequency ratio and a Q into
 * a decibel value, with CFix15 raw 32768 standing for 1.0. Two lookup tables back the
 * power-to-decibel and half-decibel gain-to-amplitude conversions. GetEQGraphCalc maps each curve
 * type index to a calculator object, and indexes outside the known types get the flat one. Several
 * cases pin the limits that keep intermediates inside 32 bits.
 */
#include "console/lcd/CEQGraphCalc.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

CFix15 Fix(double x)
{
    return CFix15::FromDouble(x);
}

double Db(CFix15 v)
{
    return v.ToDouble();
}

constexpr double kTol = 0.00002; // the documented values carry five decimals

TEST(CEQGraphCalcTest, TablesHaveTheirSizesAndEnds)
{
    // The gain table runs from amplitude 1.0 (32768) to 10.0 (327680). The power table's last
    // entry is 327680, i.e. 10.0.
    ASSERT_EQ(EqGainTable().size(), 41u);
    ASSERT_EQ(EqPowerDbTable().size(), 501u);
    EXPECT_EQ(EqGainTable()[0], 32768);
    EXPECT_EQ(EqGainTable()[1], 34709); // 1.059254
    EXPECT_EQ(EqGainTable()[40], 327680);
    EXPECT_EQ(EqPowerDbTable()[0], 0);
    EXPECT_EQ(EqPowerDbTable()[1], 2538); // 0.077478
    EXPECT_EQ(EqPowerDbTable()[55], 97928);
    EXPECT_EQ(EqPowerDbTable()[500], 327680);
}

TEST(CEQGraphCalcTest, PowerToDb)
{
    struct Case {
        std::int32_t raw;
        std::int32_t expected;
    };
    // The test expects 0 for powers at or below 1, including 0 and negatives. Power 2 gives 97928
    // (about 2.99), the same as table entry 55. Powers 10, 100 and 1e6 give 10, 20 and 60, ten
    // times their base-10 logarithm.
    const Case cases[] = {
        {32768, 0},       {16384, 0},        {0, 0},       {-32768, 0},
        {65536, 97928},   {327680, 327680},  {3276800, 655360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(CEQGraphCalc::PowerToDb(CFix15::FromRaw(c.raw)).Raw(), c.expected);
    }
    EXPECT_EQ(CEQGraphCalc::PowerToDbReal(2.0).Raw(), 97928);
    EXPECT_EQ(CEQGraphCalc::PowerToDbReal(1.0e6).Raw(), 60 * 32768);
    EXPECT_EQ(CEQGraphCalc::PowerToDbReal(0.25).Raw(), 0);
}

TEST(CEQGraphCalcTest, GainToAmplitudeTakesWholeHalfDecibels)
{
    // 6 dB is twelve half-decibel steps, entry 12, and the sign is dropped. 0.49 truncates to
    // entry 0, and 20 dB reaches the last entry, amplitude 10.
    EXPECT_EQ(CEQGraphCalc::GainToAmplitude(Fix(6.0)).Raw(), EqGainTable()[12]);
    EXPECT_EQ(CEQGraphCalc::GainToAmplitude(Fix(-6.0)).Raw(), EqGainTable()[12]);
    EXPECT_EQ(CEQGraphCalc::GainToAmplitude(Fix(0.49)).Raw(), 32768);
    EXPECT_EQ(CEQGraphCalc::GainToAmplitude(Fix(20.0)).Raw(), 327680);
}

TEST(CEQGraphCalcTest, FlatAndFirstOrderShapes)
{
    const CFix15 one = CFix15::FromInt(1);
    // At ratio 1, 1 + r² is 2, so both first-order filters give −97928, the negative of
    // PowerToDbReal(2.0). The 6 dB gain does not show in the result.
    EXPECT_EQ(GetEQGraphCalc(kEQCurveFlat).Calc(Fix(6), one, Fix(2)).Raw(), 0);
    EXPECT_EQ(GetEQGraphCalc(kEQCurveLPF1).Calc(Fix(6), one, Fix(2)).Raw(), -97928);
    EXPECT_EQ(GetEQGraphCalc(kEQCurveHPF1).Calc(Fix(6), one, Fix(2)).Raw(), -97928);
    // Far below the corner a low-pass passes, a high-pass cuts.
    EXPECT_EQ(GetEQGraphCalc(kEQCurveLPF1).Calc(Fix(0), Fix(0.01), Fix(2)).Raw(), 0);
    EXPECT_LT(Db(GetEQGraphCalc(kEQCurveHPF1).Calc(Fix(0), Fix(0.01), Fix(2))), -39.0);
    // The ratio limit keeps the square plus 1 inside 32 bits.
    EXPECT_LT(Db(GetEQGraphCalc(kEQCurveLPF1).Calc(Fix(0), Fix(60000), Fix(2))), -48.0);
}

TEST(CEQGraphCalcTest, ShelvingShapes)
{
    const CEQGraphCalc& lsv = GetEQGraphCalc(kEQCurveLSV1);
    const CEQGraphCalc& hsv = GetEQGraphCalc(kEQCurveHSV1);
    // At the corner a 10 dB shelf reaches about 8.45 dB. A ratio of 0.001 for the low shelf, or
    // 100 for the high shelf, lands deep in the shelved band, near the full 10 dB.
    EXPECT_NEAR(Db(lsv.Calc(Fix(10), Fix(1), Fix(2))), 8.44724, kTol);
    EXPECT_NEAR(Db(lsv.Calc(Fix(10), Fix(0.001), Fix(2))), 9.99216, kTol);
    EXPECT_NEAR(Db(hsv.Calc(Fix(10), Fix(1), Fix(2))), 8.44724, kTol);
    EXPECT_NEAR(Db(hsv.Calc(Fix(10), Fix(100), Fix(2))), 9.99216, kTol);
    // Cuts mirror the boost.
    EXPECT_EQ(lsv.Calc(Fix(-10), Fix(1), Fix(2)).Raw(), -lsv.Calc(Fix(10), Fix(1), Fix(2)).Raw());
    EXPECT_EQ(hsv.Calc(Fix(-10), Fix(1), Fix(2)).Raw(), -hsv.Calc(Fix(10), Fix(1), Fix(2)).Raw());
    // A ratio whose square is 0 gives a flat 0.
    EXPECT_EQ(hsv.Calc(Fix(10), CFix15::FromRaw(181), Fix(2)).Raw(), 0);
}

TEST(CEQGraphCalcTest, SecondOrderLowAndHighPass)
{
    const CEQGraphCalc& lpf = GetEQGraphCalc(kEQCurveLPF2);
    const CFix15 q = Fix(0.71);
    // With Q 0.71 the second-order low-pass is about −2.95 dB at the corner and about −40 at r =
    // 10. At r = 20 it is about −52, so it falls close to 40 dB per decade.
    EXPECT_NEAR(Db(lpf.Calc(Fix(0), Fix(1), q)), -2.94907, kTol);
    EXPECT_NEAR(Db(lpf.Calc(Fix(0), Fix(10), q)), -39.99216, kTol);
    EXPECT_NEAR(Db(lpf.Calc(Fix(0), Fix(20), q)), -52.02487, kTol);
    // Past a ratio of 100 the result is held at −80 dB. With a 3 dB gain the result is −77, the
    // floor plus the gain.
    EXPECT_EQ(lpf.Calc(Fix(0), Fix(100.01), q).Raw(), -80 * 32768);
    EXPECT_EQ(lpf.Calc(Fix(3), Fix(150), q).Raw(), -77 * 32768);
    // The gain's whole decibels are added (rounded toward minus infinity).
    EXPECT_NEAR(Db(lpf.Calc(Fix(-1.5), Fix(1), q)), -2.94907 - 2.0, kTol);
    const CEQGraphCalc& hpf = GetEQGraphCalc(kEQCurveHPF2);
    // The high-pass at r equals the low-pass at 1/r, down to the raw value.
    EXPECT_EQ(hpf.Calc(Fix(0), Fix(0.1), q).Raw(), lpf.Calc(Fix(0), Fix(0.1).Recip(), q).Raw());
}

TEST(CEQGraphCalcTest, LowQIntermediatesDoNotWrap)
{
    // With Q at its minimum the sum leaves 32 bits between r = 14 and 15.7;
    // the response keeps falling instead of jumping.
    const CEQGraphCalc& lpf = GetEQGraphCalc(kEQCurveLPF2);
    // Raw 3276 is 0.1, the lowest Q that SEQBandPrm::SetQ keeps.
    const CFix15 qMin = CFix15::FromRaw(3276);
    const double at14 = Db(lpf.Calc(Fix(0), Fix(14), qMin));
    const double at15 = Db(lpf.Calc(Fix(0), Fix(15.5), qMin));
    EXPECT_LT(at15, at14);
    EXPECT_LT(at14, -40.0);
    // PKG2 with a large boost far from the band stays a small positive value.
    const CEQGraphCalc& pkg = GetEQGraphCalc(kEQCurvePKG2);
    const double far = Db(pkg.Calc(Fix(20), Fix(200), qMin));
    EXPECT_GE(far, 0.0);
    EXPECT_LT(far, 20.0);
}

TEST(CEQGraphCalcTest, BandPassAndBandReject)
{
    const CEQGraphCalc& bpf = GetEQGraphCalc(kEQCurveBPF2);
    const CEQGraphCalc& brf = GetEQGraphCalc(kEQCurveBRF2);
    // At the centre, Q 2 and Q 0.5 give equal and opposite values of about ±6 dB.
    EXPECT_NEAR(Db(bpf.Calc(Fix(0), Fix(1), Fix(2))), 6.00754, kTol);
    EXPECT_NEAR(Db(bpf.Calc(Fix(0), Fix(1), Fix(0.5))), -6.00754, kTol);
    // At the exact centre the band-reject gives the gain minus exactly 40 dB. Just off the centre
    // it is still below −10 dB, and a decade away it is back within 0.1 dB of flat.
    EXPECT_EQ(brf.Calc(Fix(3), Fix(1), Fix(2)).Raw(), Fix(3).Raw() - 40 * 32768);
    EXPECT_LT(Db(brf.Calc(Fix(0), Fix(1.01), Fix(2))), -10.0);
    EXPECT_GT(Db(brf.Calc(Fix(0), Fix(10), Fix(2))), -0.1);
}

TEST(CEQGraphCalcTest, PeakingShape)
{
    const CEQGraphCalc& pkg = GetEQGraphCalc(kEQCurvePKG2);
    // 6 dB at the centre with Q 2 gives 196211 raw, about 5.99 dB, and a cut gives its exact
    // negative. At r = 256, r − 1/r is about 255.996, past 255, so the result is 0.
    EXPECT_EQ(pkg.Calc(Fix(6), Fix(1), Fix(2)).Raw(), 196211);
    EXPECT_EQ(pkg.Calc(Fix(-6), Fix(1), Fix(2)).Raw(), -196211);
    EXPECT_EQ(pkg.Calc(Fix(6), Fix(256), Fix(2)).Raw(), 0); // |r - 1/r| > 255
    EXPECT_EQ(pkg.Calc(Fix(0), Fix(1), Fix(2)).Raw(), 0);
}

TEST(CEQGraphCalcTest, CurveTypesSelectTheirCalculators)
{
    // Types 10 and −1 return the very object that the flat type returns; 9, 1 and 8 are checked
    // only for their concrete class.
    EXPECT_EQ(&GetEQGraphCalc(10), &GetEQGraphCalc(kEQCurveFlat));
    EXPECT_EQ(&GetEQGraphCalc(-1), &GetEQGraphCalc(kEQCurveFlat));
    EXPECT_NE(dynamic_cast<const CEQGraphCalcPKG2*>(&GetEQGraphCalc(9)), nullptr);
    EXPECT_NE(dynamic_cast<const CEQGraphCalcLPF1*>(&GetEQGraphCalc(1)), nullptr);
    EXPECT_NE(dynamic_cast<const CEQGraphCalcBRF2*>(&GetEQGraphCalc(8)), nullptr);
}

} // namespace
