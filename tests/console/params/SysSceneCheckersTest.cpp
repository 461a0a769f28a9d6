/*
 * Exercises the system-side scene checkers through the CSysFixture store. It covers delay times
 * and sample counts kept in step with the system rate and unit, and the MAIN mute lock. It also
 * covers MAIN C references, links and mutes, monitor and talkback follow-ups, input port type
 * changes and the recorder levels. Write passes flag value 15, so the checkers see each write and
 * may adjust or refuse it. Several tests call a checker's BeforeImage or BeforeExtras directly on
 * a copy to see how it prepares incoming data.
 */
#include "SysPrmTestSupport.h"

#include "console/params/CPrmConv.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDelayUnits.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace prm;

constexpr Address Aux(int a, int p) { return MakeAddress(kBlockAux, a, 0, p); }
constexpr Address Main(int m, int p) { return MakeAddress(kBlockMain, m, 0, p); }
constexpr Address MainC(int p) { return MakeAddress(kBlockMainC, 0, 0, p); }
constexpr Address Monitor(int p) { return MakeAddress(kBlockMonitor, 0, 0, p); }
constexpr Address Port(int n, int p) { return MakeAddress(kBlockInPort, n, 0, p); }

class SceneCheckerTest : public testing::Test, public test::CSysFixture {
protected:
    bool Write(Address a, std::int32_t v) { return SetPrmWithFlags(scene, a, v, 15); }
};

// --- delays ------------------------------------------------------------------

TEST_F(SceneCheckerTest, TimeUnitWritesTheSamplesAndRefusesSampleWrites)
{
    // At the default rate, 100000 in parameter 100 becomes 4800 samples, 48 per 1000. In the time
    // unit the sample parameter refuses writes and keeps its count.
    EXPECT_TRUE(Write(Aux(3, 100), 100000));
    EXPECT_EQ(scene.Get(Aux(3, 101)), 4800);
    EXPECT_FALSE(Write(Aux(3, 101), 1000));
    EXPECT_EQ(scene.Get(Aux(3, 101)), 4800);
}

TEST_F(SceneCheckerTest, SampleUnitClampsToTheLargestCountAt441)
{
    PutSys(36, kDelayUnitSamples);
    PutSys(0, kRate44k1);
    // In the sample unit at kRate44k1, 18000 is clamped to 17640 and the time follows as 400000, a
    // ratio of 44.1 per 1000. A later time write is refused, and 441 samples give 10000.
    EXPECT_FALSE(Write(Aux(3, 101), 18000));
    EXPECT_EQ(scene.Get(Aux(3, 101)), 17640);
    EXPECT_EQ(scene.Get(Aux(3, 100)), 400000);
    EXPECT_FALSE(Write(Aux(3, 100), 1000));
    EXPECT_EQ(scene.Get(Aux(3, 100)), 400000);
    EXPECT_TRUE(Write(Main(1, 101), 441));
    EXPECT_EQ(scene.Get(Main(1, 100)), 10000);
    // The monitor accepts both in either unit.
    EXPECT_TRUE(Write(Monitor(11), 100000));
    // 100000 gives 4410 and 882 gives 20000, the same 44.1 per 1000 ratio.
    EXPECT_EQ(scene.Get(Monitor(12)), 4410);
    EXPECT_TRUE(Write(Monitor(12), 882));
    EXPECT_EQ(scene.Get(Monitor(11)), 20000);
}

TEST_F(SceneCheckerTest, RateChangeRescalesDelaysOfTheCurrentScene)
{
    ASSERT_TRUE(Write(Aux(0, 100), 100000));
    ASSERT_TRUE(Write(MakeAddress(kBlockMtx, 3, 0, 100), 50000));
    // The rate change recomputes samples from the stored times: 100000 gives 4410 and 50000 gives
    // 2205, while the times stay as written.
    EXPECT_TRUE(sys.SetClamped(SysPrmAddress(0), kRate44k1));
    EXPECT_EQ(scene.Get(Aux(0, 101)), 4410);
    EXPECT_EQ(scene.Get(MakeAddress(kBlockMtx, 3, 0, 101)), 2205);
    EXPECT_EQ(scene.Get(Aux(0, 100)), 100000);
}

TEST_F(SceneCheckerTest, RateChangeInTheSampleUnitKeepsCountsWithinRange)
{
    PutSys(36, kDelayUnitSamples);
    ASSERT_TRUE(Write(Main(0, 101), 19000));
    // 19000 is accepted at the default rate. At 44.1 per 1000 it exceeds 17640, so the rate change
    // clamps it and the time becomes 400000.
    EXPECT_TRUE(sys.SetClamped(SysPrmAddress(0), kRate44k1));
    EXPECT_EQ(scene.Get(Main(0, 101)), 17640);
    EXPECT_EQ(scene.Get(Main(0, 100)), 400000);
}

TEST_F(SceneCheckerTest, IncomingSystemImageWithAnotherRateRescalesTheScene)
{
    ASSERT_TRUE(Write(Aux(1, 100), 100000));
    std::vector<std::uint8_t> image(SysRecord(), SysRecord() + kSysImageSize);
    // Byte 0 of the system image holds the rate, so loading an image with a new rate rescales the
    // current scene just as a rate write does.
    image[0] = kRate44k1;
    sys.LoadImage(image.data());
    EXPECT_EQ(sys.Get(SysPrmAddress(0)), kRate44k1);
    EXPECT_EQ(scene.Get(Aux(1, 101)), 4410);
}

TEST_F(SceneCheckerTest, IncomingImageGetsSamplesOfItsTimes)
{
    std::vector<std::uint8_t> incoming(Mix(), Mix() + kMixSceneSize);
    // The view uses the plain checker, so the time is stored without conversion. BeforeImage then
    // fills the copy's sample count, 200000 giving 9600, and leaves the current scene untouched.
    CSceneRW view(MixSceneSpan(incoming.data(), kMixSceneSize), nullptr, prm::PlainSceneChecker);
    ASSERT_TRUE(SetPrmWithFlags(view, Aux(6, 100), 200000, 8));
    scene.GetChecker(kSceneCheckerDelayTime).BeforeImage(MixSceneSpan(incoming.data(), kMixSceneSize));
    EXPECT_EQ(view.Get(Aux(6, 101)), 9600);
    EXPECT_EQ(scene.Get(Aux(6, 101)), 0);
}

// --- MAIN mute lock ----------------------------------------------------------

TEST_F(SceneCheckerTest, MuteLockIsRefusedOnOtherModels)
{
    // Under the default model word the model code is 2; the lock write is refused and the value
    // stays 0.
    EXPECT_EQ(CConsoleModel::Code(), 2);
    EXPECT_FALSE(sys.SetClamped(SysPrmAddress(72), 1));
    EXPECT_EQ(sys.Get(SysPrmAddress(72)), 0);
}

TEST_F(SceneCheckerTest, MuteLockOnTheKq64SwitchesMainMutesOffAndHoldsThem)
{
    // With the model word cleared, setting the lock turns both MAIN mutes and the MAIN C mute off
    // and refuses later mute-on writes.
    CConsoleModel::Word() = 0x0000;
    Put(Main(0, 6), 1);
    Put(Main(1, 6), 1);
    Put(MainC(6), 1);
    EXPECT_TRUE(sys.SetClamped(SysPrmAddress(72), 1));
    EXPECT_EQ(sys.Get(SysPrmAddress(72)), 1);
    EXPECT_EQ(scene.Get(Main(0, 6)), 0);
    EXPECT_EQ(scene.Get(Main(1, 6)), 0);
    EXPECT_EQ(scene.Get(MainC(6)), 0);
    EXPECT_FALSE(Write(Main(1, 6), 1));
    EXPECT_FALSE(Write(MainC(6), 1));
    EXPECT_EQ(scene.Get(MainC(6)), 0);
    // An incoming image has its MAIN mutes cleared while the lock holds.
    std::vector<std::uint8_t> incoming(Mix(), Mix() + kMixSceneSize);
    CSceneRW view(MixSceneSpan(incoming.data(), kMixSceneSize), nullptr, prm::PlainSceneChecker);
    ASSERT_TRUE(SetPrmWithFlags(view, Main(0, 6), 1, 0));
    scene.GetChecker(kSceneCheckerMainMute).BeforeImage(MixSceneSpan(incoming.data(), kMixSceneSize));
    EXPECT_EQ(view.Get(Main(0, 6)), 0);
}

// --- MAIN C ------------------------------------------------------------------

class MainCTest : public SceneCheckerTest {
protected:
    void SetUp() override
    {
        // Each test starts with MainC parameter 97 set, a MAIN reference of -100 and a MAIN C
        // reference of -200, so MAIN C sits 100 below MAIN.
        PutSys(73, 1);
        PutSys(55, 0);
        Put(MainC(97), 1);
        Put(Main(0, 98), -100);
        Put(MainC(98), -200);
    }
};

TEST_F(MainCTest, MainFaderMovesMainCAtTheReferenceOffset)
{
    // MAIN C becomes the MAIN level plus the reference difference: 0 + (-200 - -100) = -100. The
    // write returns false, yet the MAIN level is stored.
    EXPECT_FALSE(Write(Main(0, 8), 0));
    EXPECT_EQ(scene.Get(Main(0, 8)), 0);
    EXPECT_EQ(scene.Get(MainC(8)), -100);
}

TEST_F(MainCTest, LowestReferenceCountsAsMinus905)
{
    // A reference of -32768 is read as -905: -100 + (-905 - -100) = -905.
    Put(MainC(98), -32768);
    EXPECT_FALSE(Write(Main(0, 8), -100));
    EXPECT_EQ(scene.Get(MainC(8)), -100 - 905 + 100);
}

TEST_F(MainCTest, MainRFaderWriteIsNotLost)
{
    // The MAIN R write is stored, and MAIN C follows at the same offset: -50 - 100 = -150.
    EXPECT_FALSE(Write(Main(1, 8), -50));
    EXPECT_EQ(scene.Get(Main(1, 8)), -50);
    EXPECT_EQ(scene.Get(MainC(8)), -150);
}

TEST_F(MainCTest, MainCFaderTakesNewReferences)
{
    // A MAIN C write leaves MAIN alone and records the current levels, -300 and -400, as the new
    // references.
    Put(Main(0, 8), -300);
    EXPECT_TRUE(Write(MainC(8), -400));
    EXPECT_EQ(scene.Get(MainC(8)), -400);
    EXPECT_EQ(scene.Get(Main(0, 98)), -300);
    EXPECT_EQ(scene.Get(MainC(98)), -400);
}

TEST_F(MainCTest, CentreBusAuxPairCannotBeLinked)
{
    // With system value 74 at 5, AUX 4 and AUX 5 refuse a link while AUX 2 accepts one. Once
    // system value 73 is cleared, AUX 4 accepts.
    PutSys(74, 5);
    EXPECT_FALSE(Write(Aux(4, 3), 1));
    EXPECT_FALSE(Write(Aux(5, 3), 1));
    EXPECT_TRUE(Write(Aux(2, 3), 1));
    PutSys(73, 0);
    EXPECT_TRUE(Write(Aux(4, 3), 1));
}

TEST_F(MainCTest, CentreSendSwitches)
{
    PutSys(40, 1);
    // Parameter 93 of channel 2 is refused under system value 40. Switching 95 on while 96 is on
    // turns 96 off.
    EXPECT_FALSE(Write(MakeAddress(kBlockCh, 2, 0, 93), 1));
    Put(MakeAddress(kBlockCh, 2, 0, 96), 1);
    Put(MakeAddress(kBlockCh, 2, 0, 95), 0);
    EXPECT_TRUE(Write(MakeAddress(kBlockCh, 2, 0, 95), 1));
    EXPECT_EQ(scene.Get(MakeAddress(kBlockCh, 2, 0, 96)), 0);
    EXPECT_EQ(scene.Get(MakeAddress(kBlockCh, 2, 0, 95)), 1);
}

TEST_F(MainCTest, MainMuteCarriesToMainC)
{
    // A MAIN R mute carries to MAIN C. With MainC 97 cleared, setting it again while MAIN L is
    // muted brings that mute over at once.
    EXPECT_TRUE(Write(Main(1, 6), 1));
    EXPECT_EQ(scene.Get(MainC(6)), 1);
    Put(MainC(97), 0);
    Put(MainC(6), 0);
    Put(Main(0, 6), 1);
    EXPECT_TRUE(Write(MainC(97), 1));
    EXPECT_EQ(scene.Get(MainC(6)), 1);
}

// --- monitor, ports, recorder ------------------------------------------------

TEST_F(SceneCheckerTest, MonitorSwitchFollowsTalkback)
{
    // With monitor parameter 15 set, turning talkback parameter 4 on sets monitor parameter 13.
    Put(Monitor(15), 1);
    EXPECT_TRUE(Write(MakeAddress(kBlockTalkback, 0, 0, 4), 1));
    EXPECT_EQ(scene.Get(Monitor(13)), 1);
}

TEST_F(SceneCheckerTest, RecalledMonitorLevelIsKeptUnlessAsked)
{
    // Bytes 0 and 1 of the extras record hold the level in host order. BeforeExtras writes the
    // current -200 over the recalled value, but with system value 41 set the recalled bytes stay.
    Put(Monitor(0), -200);
    std::array<std::uint8_t, kSceneExtrasSize> record{};
    std::copy(Extras(), Extras() + kSceneExtrasSize, record.begin());
    record[0] = 0x34;
    record[1] = 0x12;
    scene.GetChecker(kSceneCheckerMonitor).BeforeExtras(record);
    std::int16_t level = 0;
    std::memcpy(&level, record.data(), 2);
    EXPECT_EQ(level, -200);
    PutSys(41, 1);
    record[0] = 0x34;
    record[1] = 0x12;
    scene.GetChecker(kSceneCheckerMonitor).BeforeExtras(record);
    EXPECT_EQ(record[0], 0x34);
}

TEST_F(SceneCheckerTest, PortTypeChangeClearsTheNewTypeSettings)
{
    // GetElement gives the raw bytes of input port 3, byte 0 being its type. A change from 3 to 2
    // zeroes bytes 1 to 12 and leaves byte 13. The change back to 3 leaves byte 1 as it was.
    std::uint8_t* port = scene.GetElement(kBlockInPort, 3);
    port[0] = 3;
    for (int i = 1; i < 16; ++i) {
        port[i] = 0x11;
    }
    EXPECT_TRUE(Write(Port(3, 0), 2));
    EXPECT_EQ(port[0], 2);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(port[i], 0) << i;
    }
    EXPECT_EQ(port[13], 0x11);
    port[1] = 0x11;
    EXPECT_TRUE(Write(Port(3, 0), 3));
    EXPECT_EQ(port[1], 0x11);
}

TEST_F(SceneCheckerTest, TalkbackMicrophoneSettingsFollowTheSourcePort)
{
    // Port 85 is the talkback source with type 3. A write to port 104 parameter 15 reaches the
    // source as parameter 12, and a new source, port 7 of type 1, gets 1 in its parameter 2.
    scene.GetElement(kBlockInPort, 85)[0] = 3;
    Put(MakeAddress(kBlockTalkback, 0, 0, 5), 85);
    EXPECT_TRUE(Write(Port(104, 15), 1));
    EXPECT_EQ(scene.Get(Port(85, 12)), 1);
    // A new source takes the microphone's current settings.
    scene.GetElement(kBlockInPort, 7)[0] = 1;
    EXPECT_TRUE(Write(MakeAddress(kBlockTalkback, 0, 0, 5), 7));
    EXPECT_EQ(scene.Get(Port(7, 2)), 1);
}

TEST_F(SceneCheckerTest, RecorderLevelsStayEqual)
{
    // Sub-indices 0 and 1 of recorder parameter 1 mirror each other in both directions.
    EXPECT_TRUE(Write(MakeAddress(kBlockMemRec, 0, 1, 1), 7));
    EXPECT_EQ(scene.Get(MakeAddress(kBlockMemRec, 0, 0, 1)), 7);
    EXPECT_TRUE(Write(MakeAddress(kBlockMemRec, 0, 0, 1), -20));
    EXPECT_EQ(scene.Get(MakeAddress(kBlockMemRec, 0, 1, 1)), -20);
}

} // namespace

namespace {

TEST_F(SceneCheckerTest, DelayRecordConvertsAtTheSystemRate)
{
    // The last four bytes hold 100000 little-endian. The same converter gives 4800 at the default
    // rate and 4410 after kRate44k1, so it reads the system rate on each call.
    std::uint8_t older[8] = {1, 0, 0, 0, 0xA0, 0x86, 0x01, 0x00};  // 100,000 us
    _SMixDelayPrm record{};
    CPrmConvMixDelayPrm conv(&record);
    conv.SetDefaults();
    conv.ConvertDelay(older);
    EXPECT_EQ(record.samples, 4800);
    PutSys(0, kRate44k1);
    conv.ConvertDelay(older);
    EXPECT_EQ(record.samples, 4410);
}

} // namespace
