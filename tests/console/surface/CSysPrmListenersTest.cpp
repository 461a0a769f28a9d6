#include "console/surface/CSysPrmListeners.h"

#include "console/kp9/CZKT09EngMonPrmManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/params/CPrmSoloManager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> g_offlineUnits;
int g_onlineState = 0;

class SysPrmListenersTest : public testing::Test, public test::CSurfaceFixture {
protected:
    SysPrmListenersTest()
    {
        g_offlineUnits.clear();
        g_onlineState = 0;
        SetOnlineStateQuery([] { return g_onlineState; });
        SetZKT90OfflineHandler([](int unit) { g_offlineUnits.push_back(unit); });
        service.Tick();
    }
    ~SysPrmListenersTest() override
    {
        SetZKT90OfflineHandler(nullptr);
        SetOnlineStateQuery(nullptr);
    }

    static prm::Address Sys(int param, int sub = 0) { return prm::MakeAddress(prm::kBlockSys, 0, sub, param); }

    CSysPrmListeners listeners;
};

TEST_F(SysPrmListenersTest, SendsOnFaderSolosTheBusOnlyWhileOffline)
{
    const prm::Address aux4Solo = prm::MakeAddress(prm::kBlockAux, 3, 0, 7);
    PutLive(prm::MakeAddress(prm::kBlockMonitor, 0, 0, 7), 1);
    g_onlineState = 1;
    PutSysAddress(Sys(54), 3);
    service.Tick();
    EXPECT_EQ(live.Get(aux4Solo), 0);
    g_onlineState = 0;
    PutSysAddress(Sys(54), 2);
    service.Tick();
    PutSysAddress(Sys(54), 3);
    service.Tick();
    EXPECT_EQ(live.Get(aux4Solo), 1);
}

TEST_F(SysPrmListenersTest, ForgettingTheEngineersMonitorClearsItsIdentity)
{
    PutSysAddress(Sys(60), -2);
    service.Tick(2);
    for (int b = 0; b < CSysPrmEngMonDevID::kIdentityBytes; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(sys.Get(Sys(48, b)) & 0xFF, 255);
    }
    EXPECT_EQ(sys.Get(Sys(60)), -2);
    // Another writer's identity change makes the monitor none.
    PutSysAddress(Sys(48, 2), 7);
    service.Tick(2);
    EXPECT_EQ(sys.Get(Sys(60)), -1);
}

TEST_F(SysPrmListenersTest, StripLedSettingsRefreshTheLedsOnlyWhileTheyApply)
{
    const int before = listeners.ledBlackout.GetRefreshCount();
    PutSysAddress(Sys(47, 1), 1); // p61 and p46 are 0
    service.Tick();
    EXPECT_EQ(listeners.ledBlackout.GetRefreshCount(), before);
    PutSysAddress(Sys(61), 1);
    service.Tick();
    EXPECT_EQ(listeners.ledBlackout.GetRefreshCount(), before + 1);
    PutSysAddress(Sys(47, 2), 1); // p46 still 0
    service.Tick();
    EXPECT_EQ(listeners.ledBlackout.GetRefreshCount(), before + 1);
    PutSysAddress(Sys(46), 1);
    service.Tick();
    PutSysAddress(Sys(47, 3), 1);
    service.Tick();
    EXPECT_EQ(listeners.ledBlackout.GetRefreshCount(), before + 3);
}

TEST_F(SysPrmListenersTest, TransportStatesMapOntoSystemParameter81)
{
    struct SCase {
        int state;
        int expected;
    };
    for (const SCase c : {SCase{0, 3}, SCase{1, 2}, SCase{2, 2}, SCase{3, 1}, SCase{4, 0}}) {
        SCOPED_TRACE(c.state);
        CSysPrmMidiTransport::OnTransportState(2, c.state);
        EXPECT_EQ(sys.Get(Sys(81, 2)), c.expected);
    }
    CSysPrmMidiTransport::OnTransportState(2, 5); // ignored
    EXPECT_EQ(sys.Get(Sys(81, 2)), 0);
}

TEST_F(SysPrmListenersTest, SysExTransmitOffTakesHr90Unit0OffLine)
{
    PutSysAddress(prm::MakeAddress(prm::kBlockSys, 0, 2, 25), 1);
    service.Tick();
    EXPECT_TRUE(g_offlineUnits.empty());
    PutSysAddress(prm::MakeAddress(prm::kBlockSys, 0, 2, 25), 0);
    service.Tick();
    EXPECT_EQ(g_offlineUnits, std::vector<int>{0});
}

TEST_F(SysPrmListenersTest, ReleasingMainCCopiesTheFaderLevelsToTheTouchLevels)
{
    PutLive(0x13000061, 1);
    PutLive(0x08000008, -100);
    PutLive(0x13000008, -200);
    PutSysAddress(Sys(55), 1);
    service.Tick();
    PutSysAddress(Sys(55), 0);
    service.Tick();
    EXPECT_EQ(live.Get(0x08000062), -100);
    EXPECT_EQ(live.Get(0x13000062), -200);
}

} // namespace

namespace {

// With a personal-mixer model running, the engineer's monitor manager is one of the listeners.
TEST_F(SysPrmListenersTest, OwnTheEngineersMonitorWhileAPersonalMixerModelRuns)
{
    EXPECT_EQ(listeners.engMonManager, nullptr);
    CZiraSplitDevInfoMemory memory;
    memory.ResetTables(CZiraSplitDevInfoMemory::kBothPorts);
    CZiraSplitDevInfoManager portA(0, memory);
    CZiraSplitDevInfoManager portB(1, memory);
    StartZKT09Model(&service, nullptr, {&portA, &portB});
    {
        CSysPrmListeners withModel;
        ASSERT_NE(withModel.engMonManager, nullptr);
        EXPECT_EQ(withModel.engMonManager->GetPairCount(), 1017);
    }
    StopZKT09Model();
}

} // namespace
