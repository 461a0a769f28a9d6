/*
 * Drives a built manager through the fixture's clock and sender to check the 64-byte request built
 * on each tick. The request carries one bit per shown slot and the selected pair, and is sent only
 * when something changed. Also covered: the stop request, the parsing of 3-byte meter data records
 * and poly pressure words, the settle reset when the selected pair changes, and the system
 * settings that mark the request dirty.
 */
#include "console/meter/CLevelMeterManager.h"

#include "MeterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::CMeterProbe;

class MeterMessagesTest : public testing::Test, public test::CMeterFixture {
protected:
    // The request sent by the next manager tick (empty when none went).
    std::vector<std::uint8_t> NextRequest()
    {
        // Clearing first lets an empty result mean that this tick sent no request.
        sender.sent.clear();
        MeterTicks(1);
        return LastRequest();
    }
    void Select(int kind, int index) { ASSERT_TRUE(selected.Set(kind, index)); }
};

TEST_F(MeterMessagesTest, RequestNamesShownSlotsAndTheSelectedPair)
{
    // Byte 0 is 0xFF until a tick has built a request.
    EXPECT_EQ(manager.GetRequest()[0], 0xFF); // none built before the first tick
    CMeterProbe first(1);
    CMeterProbe last(422);
    Select(CTargetCh::kCh, 5);
    // Slot s is flagged in byte 3 + s / 7 at bit s % 7: slot 1 sets 0x02 in byte 3, and slot 422
    // sets 0x04 in byte 63, since 422 = 7 × 60 + 2.
    const std::vector<std::uint8_t> request = NextRequest();
    ASSERT_EQ(request.size(), 64u);
    std::vector<std::uint8_t> expected(64, 0);
    expected[0] = 7;
    expected[2] = 4;
    expected[3] = 0x02;
    expected[63] = 0x04;
    EXPECT_EQ(request, expected);
    // Requests from a tick are sent without waiting, unlike the stop request below.
    EXPECT_FALSE(sender.sent.back().wait);

    Select(CTargetCh::kMainC, 0);
    const std::vector<std::uint8_t> mainC = NextRequest();
    ASSERT_EQ(mainC.size(), 64u);
    // Selecting the main C pair changes bytes 1 and 2 from the channel selection.
    EXPECT_EQ(mainC[1], 6);
    EXPECT_EQ(mainC[2], 0);
    // Nothing changed: no request.
    EXPECT_TRUE(NextRequest().empty());
}

TEST_F(MeterMessagesTest, PreferenceOffSendsARequestWithoutFlags)
{
    (void)NextRequest();
    // With the preference off, a request still goes out, but no slot bits are set.
    manager.SetLevelMeterOn(false);
    CMeterProbe probe(18);
    const std::vector<std::uint8_t> request = NextRequest();
    ASSERT_EQ(request.size(), 64u);
    EXPECT_EQ(request[0], 7);
    for (std::size_t i = 3; i < 64; ++i) EXPECT_EQ(request[i], 0) << i;
    // Meter data are taken and dropped.
    const std::uint8_t record[] = {0x01, 0x4F, 0x7F};
    // The record names slot 25: (0x01 << 4) | (0x4F >> 3) = 16 + 9. The data are accepted, yet the
    // raw level stays 0.
    EXPECT_TRUE(manager.ApplyMeterData(CLevelMeterManager::kDataAddress, record, 3));
    EXPECT_EQ(Meter(25).GetRaw(), 0);
}

TEST_F(MeterMessagesTest, LastListenerLeavingTakesItsSlotOutOfTheRequest)
{
    auto a = std::make_unique<CMeterProbe>(20);
    // Two listeners share slot 20, whose bit is byte 3 + 2 = 5, value 1 << 6.
    auto b = std::make_unique<CMeterProbe>(20);
    std::vector<std::uint8_t> request = NextRequest();
    ASSERT_EQ(request.size(), 64u);
    EXPECT_EQ(request[3 + 20 / 7], 1u << (20 % 7));
    a.reset();
    EXPECT_TRUE(NextRequest().empty()); // still shown by b
    b.reset();
    request = NextRequest();
    ASSERT_EQ(request.size(), 64u);
    EXPECT_EQ(request[3 + 20 / 7], 0);
}

TEST_F(MeterMessagesTest, NothingSelectedSendsNothing)
{
    (void)NextRequest();
    (void)selected.Set(CTargetCh::kNone, -1);
    // With no selection, even a forced dirty mark produces no send.
    ASSERT_EQ(selected.GetKind(), CTargetCh::kNone);
    manager.MarkRequestDirty();
    EXPECT_TRUE(NextRequest().empty());
}

TEST_F(MeterMessagesTest, StopRequestIsSixtyFourZeros)
{
    // The stop request goes to the request address and waits, unlike the per-tick requests.
    ASSERT_TRUE(manager.SendStopRequest(true));
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0].address, 0x10100000);
    EXPECT_EQ(sender.sent[0].data, std::vector<std::uint8_t>(64, 0));
    EXPECT_TRUE(sender.sent[0].wait);
}

TEST_F(MeterMessagesTest, MeterDataRecords)
{
    // Two records, the seventh byte ignored; slot 0 and slot 423 skipped.
    const std::uint8_t data[] = {0x01, 0x4F, 0x7F, 0x01, 0x50, 0x02, 0x00, 0x00, 0x7F, 0x1A, 0x38, 0x01, 0x55};
    // A length of 7 holds two whole records, slots 25 and 26, plus one extra byte that is ignored.
    ASSERT_TRUE(manager.ApplyMeterData(CLevelMeterManager::kDataAddress, data, 7));
    EXPECT_EQ(Meter(25).GetRaw(), 32769);
    EXPECT_EQ(Meter(26).GetRaw(), 97);
    // From byte 6 the records decode to slot 0 and to slot (0x1A << 4) + (0x38 >> 3) = 423, both
    // outside the meter range, so no level changes.
    ASSERT_TRUE(manager.ApplyMeterData(CLevelMeterManager::kDataAddress, data + 6, 7));
    EXPECT_EQ(Meter(1).GetRaw(), 0);
    // Data sent to the request address or to another address are refused.
    EXPECT_FALSE(manager.ApplyMeterData(0x10100000, data, 3));
    EXPECT_FALSE(manager.ApplyMeterData(0x10101000, data, 3));
}

TEST_F(MeterMessagesTest, PolyPressureCarriesOneMeter)
{
    // The slot is the high word × 128 plus the middle byte: 2 × 128 + 38 = 294, and for 3 in the
    // high word, 3 × 128 + 38 = 422.
    manager.ApplyPolyPressure((2 << 16) | (38 << 8) | 0x55); // slot 294, raw (38 & 3) x 256 + 0x55
    EXPECT_EQ(Meter(294).GetRaw(), CLevelMeter::RawToLevel(2 * 256 + 0x55));
    manager.ApplyPolyPressure((3 << 16) | (38 << 8) | 1); // slot 422
    EXPECT_EQ(Meter(422).GetRaw(), CLevelMeter::RawToLevel(2 * 256 + 1));
    // Slot 423 and negative words name no meter.
    manager.ApplyPolyPressure((3 << 16) | (39 << 8) | 1);
    // These words are checked only in that applying them returns; no meter is asserted.
    manager.ApplyPolyPressure(static_cast<std::int32_t>(0xFFFF0500u));
    manager.ApplyPolyPressure(static_cast<std::int32_t>(0x80000000u));
}

TEST_F(MeterMessagesTest, SelectedPairChangeResetsTheShownSides)
{
    CMeterProbe left(50);
    CMeterProbe right(51);
    MeterTicks(4);
    const struct {
        int index;
        bool reset;
    } steps[] = {{1, false}, {2, true}, {3, false}};
    // The table fixes which index change sets the settle count; the three ticks after each check
    // let any count run out before the next step.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        Select(CTargetCh::kCh, step.index);
        MeterTicks(1);
        // A reset at this tick leaves one settling tick to go.
        EXPECT_EQ(Meter(50).GetSettleTicks(), step.reset ? 1 : 0);
        EXPECT_EQ(Meter(51).GetSettleTicks(), step.reset ? 1 : 0);
        MeterTicks(3);
    }
}

TEST_F(MeterMessagesTest, MeteringPointsAndCentreBusAskForANewRequest)
{
    (void)NextRequest();
    // Only recognised metering point values, such as 6 here, mark the request dirty; 3 leaves it
    // as it was.
    SetSys(CLevelMeterManager::kChPointAddress, 3); // not a recognised point
    EXPECT_TRUE(NextRequest().empty());
    SetSys(CLevelMeterManager::kChPointAddress, 6);
    EXPECT_FALSE(NextRequest().empty());
    SetSys(CLevelMeterManager::kBusPointAddress, 2);
    EXPECT_FALSE(NextRequest().empty());
    manager.OnCenterBusChanged();
    EXPECT_FALSE(NextRequest().empty());
}

} // namespace
