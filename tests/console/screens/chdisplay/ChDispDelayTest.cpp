// The delay control's binding and range by unit and sampling frequency, and
// the time readout's texts.

#include "console/screens/chdisplay/ChDispDelay.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"
#include "console/params/PrmDelayUnits.h"
#include "console/params/PrmNumbers.h"
#include "tests/console/surface/SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// A system address that the over-level test writes, to show that the control rebinds only on the
// delay unit.
constexpr prm::Address kMeterOverLevel = 0x17000004;

struct SReadoutCase {
    int unit;
    int rate;
    std::int32_t value;
    const char* text;
};

// Each row gives a value in its unit at its rate and the expected text; 48 samples at 48000 Hz are
// 1000 us, shown as "1.000ms".
constexpr SReadoutCase kReadouts[] = {
    {prm::kDelayUnitSamples, 48000, 1, "20.83us"},     // below 100 us: hundredths
    {prm::kDelayUnitSamples, 48000, 4, "83.33us"},
    {prm::kDelayUnitSamples, 48000, 10, "208.3us"},    // below 1 ms: tenths
    {prm::kDelayUnitSamples, 48000, 48, "1.000ms"},    // below 10 ms: microseconds
    {prm::kDelayUnitSamples, 48000, 480, "10.00ms"},   // below 100 ms: hundredths of ms
    {prm::kDelayUnitSamples, 48000, 4800, "100.0ms"},  // the TIME text
    {prm::kDelayUnitSamples, 44100, 441, "10.00ms"},
    {prm::kDelayUnitSamples, 44100, 485, "11.00ms"},   // 10,997.73 us rounds once
    {prm::kDelayUnitTime, 48000, 12345, "12.3ms"},     // microseconds in any other unit
    {prm::kDelayUnitMetres, 44100, 12345, "12.3ms"},
    {prm::kDelayUnitFirstFrames, 48000, 100000, "100.0ms"},
};

TEST(ChDispDelayReadout, ShowsEveryDelayAsATime)
{
    for (const SReadoutCase& c : kReadouts) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " rate " << c.rate << " value " << c.value);
        std::array<char, 16> text{};
        CChDispPaneDlyTimeInfo::FormatReadout(c.value, c.unit, c.rate, text);
        EXPECT_STREQ(text.data(), c.text);
    }
}

TEST(ChDispDelayReadout, CutsTheTextToTheBuffer)
{
    // The x's make sure a terminator is written: three characters fit before it, so "83.33us"
    // comes out as "83.".
    std::array<char, 4> text{'x', 'x', 'x', 'x'};
    CChDispPaneDlyTimeInfo::FormatReadout(4, prm::kDelayUnitSamples, 48000, text);
    EXPECT_STREQ(text.data(), "83.");
}

class ChDispDelayControlTest : public testing::Test, public test::CSurfaceFixture {
protected:
    // AUX 3 is selected before the control exists; the control is then created from a layout
    // record for kDelayTime that is written and read back through a stream.
    ChDispDelayControlTest()
    {
        selected.Start();
        Select(CTargetCh::kAux, 2);
        CHMILayoutBuilder b;
        CUICtrlPrmS::WriteRecord(b, prm::kDelayTime);
        m_bytes = b.Take();
        CHMIStream stream(m_bytes);
        EXPECT_TRUE(stream.OpenRead());
        control.reset(static_cast<CUICtrlPrmSelChDlyTime*>(CUICtrlPrmSelChDlyTime::Create(stream, nullptr)));
    }
    // Every selection and system write is followed by a tick of the service, so the control has
    // rebound before it is checked.
    void Select(int kind, int index)
    {
        ASSERT_TRUE(selected.Set(kind, index));
        service.TickAll();
    }
    void System(prm::Address address, std::int32_t value)
    {
        PutSysAddress(address, value);
        service.TickAll();
    }
    [[nodiscard]] prm::Address Bound() const { return control->GetAddress(); }
    // Only the upper bound is tested, so the minimum is thrown away.
    [[nodiscard]] std::int32_t Maximum() const
    {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        control->GetRange(minimum, maximum);
        return maximum;
    }
    static prm::Address Aux3(int param) { return CTargetCh(CTargetCh::kAux, 2).PrmAddress(param, 0); }

    CUISelectedCh selected{&service};
    std::unique_ptr<CUICtrlPrmSelChDlyTime> control;

private:
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(ChDispDelayControlTest, BindsSamplesOnlyWhileTheUnitIsSample)
{
    // Only the samples unit binds kDelaySamples; time and feet both bind kDelayTime.
    System(ch_disp::kDelayUnit, prm::kDelayUnitTime);
    EXPECT_EQ(Bound(), Aux3(prm::kDelayTime));
    System(ch_disp::kDelayUnit, prm::kDelayUnitSamples);
    EXPECT_EQ(Bound(), Aux3(prm::kDelaySamples));
    System(ch_disp::kDelayUnit, prm::kDelayUnitFeet);
    EXPECT_EQ(Bound(), Aux3(prm::kDelayTime));
    // A new selection rebinds the control to MTX 2 while the unit is still feet.
    Select(CTargetCh::kMtx, 1);
    EXPECT_EQ(Bound(), CTargetCh(CTargetCh::kMtx, 1).PrmAddress(prm::kDelayTime, 0));
}

TEST_F(ChDispDelayControlTest, TheMeterOverLevelIsNotTheDelayUnit)
{
    System(ch_disp::kDelayUnit, prm::kDelayUnitTime);
    System(kMeterOverLevel, -1);
    EXPECT_EQ(Bound(), Aux3(prm::kDelayTime));
}

TEST_F(ChDispDelayControlTest, SamplesStopAtFourHundredMillisecondsOfTheSamplingFrequency)
{
    System(ch_disp::kDelayUnit, prm::kDelayUnitSamples);
    // Frequency 0 gives the 48 kHz limit and 1 the 44.1 kHz limit; in the time unit the maximum is
    // larger than either.
    System(ch_disp::kSamplingFrequency, 0);
    EXPECT_EQ(Maximum(), ch_disp::kMaxSamples48k);
    System(ch_disp::kSamplingFrequency, 1);
    EXPECT_EQ(Maximum(), ch_disp::kMaxSamples44k);
    System(ch_disp::kDelayUnit, prm::kDelayUnitTime);
    EXPECT_GT(Maximum(), ch_disp::kMaxSamples48k);
}

} // namespace
