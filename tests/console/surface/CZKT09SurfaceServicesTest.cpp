#include "console/surface/CZKT09SurfaceServices.h"

#include "console/kp9/CZKT09EngMonPrmManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmSoloManager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/surface/CSysPrmListeners.h"
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The real personal-mixer model over two private port managers, the
// surface's views of it installed, and the system-setting listeners.
class ZKT09SurfaceServicesTest : public testing::Test, public test::CSurfaceFixture {
protected:
    ZKT09SurfaceServicesTest()
    {
        SetOnlineStateQuery(nullptr);
        memory.ResetTables(CZiraSplitDevInfoMemory::kBothPorts);
        StartZKT09Model(&service, nullptr, {&portA, &portB});
        views = std::make_unique<CZKT09SurfaceServices>(&portB);
        listeners = std::make_unique<CSysPrmListeners>();
        service.Tick();
    }
    ~ZKT09SurfaceServicesTest() override
    {
        listeners.reset();
        views.reset();
        StopZKT09Model();
    }

    static prm::Address Sys(int param, int sub = 0) { return prm::MakeAddress(prm::kBlockSys, 0, sub, param); }
    static CTargetZKT09Server& Server() { return *GetTargetZKT09Server(); }

    // Units (id, serial) reported on a port, listed at once in this order.
    void Report(CZiraSplitDevInfoManager& port, std::initializer_list<std::pair<int, std::uint32_t>> units)
    {
        for (const auto& [id, serial] : units) {
            SZiraSplitDevInfo entry;
            entry.serial = serial;
            entry.id = static_cast<std::int16_t>(id);
            entry.model = 5;
            CZiraSplitDevInfoManager::PostAddUnit(port, entry, false);
        }
        port.GetUnitList().Rebuild(false);
    }
    [[nodiscard]] std::vector<int> Identity()
    {
        std::vector<int> bytes;
        for (int b = 0; b < CSysPrmEngMonDevID::kIdentityBytes; ++b) bytes.push_back(sys.Get(Sys(48, b)) & 0xFF);
        return bytes;
    }

    CZiraSplitDevInfoMemory memory;
    CZiraSplitDevInfoManager portA{0, memory};
    CZiraSplitDevInfoManager portB{1, memory};
    std::unique_ptr<CZKT09SurfaceServices> views;
    std::unique_ptr<CSysPrmListeners> listeners;
};

TEST_F(ZKT09SurfaceServicesTest, InstallsItsViewsWhileItLives)
{
    EXPECT_NE(GetEngMonUnitList(), nullptr);
    EXPECT_NE(GetEngMonPersonalMixers(), nullptr);
    EXPECT_NE(UserBtnServices().zkt09, nullptr);
    listeners.reset();
    views.reset();
    EXPECT_EQ(GetEngMonUnitList(), nullptr);
    EXPECT_EQ(GetEngMonPersonalMixers(), nullptr);
    EXPECT_EQ(UserBtnServices().zkt09, nullptr);
}

// Port B's list as the engineer's monitor reads it: the KP-9 list the model
// put over the port, the serial as the device id, the default image's version.
TEST_F(ZKT09SurfaceServicesTest, PortBListAndMixersComeFromTheStageNetworkAndTheModel)
{
    Report(portB, {{5, 0x010203}, {2, 0x12123456}, {9, 0xABCDEF}});
    Report(portA, {{7, 0x777777}});
    const CEngMonUnitList& list = *GetEngMonUnitList();
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetIdAt(1), 2);
    EXPECT_EQ(list.GetIdAt(3), -1);
    EXPECT_EQ(list.GetIdAt(-1), -1);
    EXPECT_EQ(list.IndexOfId(7), -1);
    EXPECT_EQ(list.NextId(2), 9);
    EXPECT_EQ(list.NextId(9), -1);
    EXPECT_EQ(list.PrevId(5), -1);
    std::uint32_t id = 0;
    ASSERT_TRUE(list.GetDeviceId(2, id));
    EXPECT_EQ(id, 0x123456u); // 24 bits of the serial
    EXPECT_FALSE(list.GetDeviceId(7, id));

    CEngMonPersonalMixers& mixers = *GetEngMonPersonalMixers();
    EXPECT_EQ(mixers.GetImageVersion(1, 9), zkt09::kDefaultSystemVersion);
    EXPECT_EQ(mixers.GetImageVersion(1, 128), -1);
    ASSERT_TRUE(Server().SetPortAndUnit(1, 5));
    mixers.SelectUnit(9);
    EXPECT_EQ(mixers.GetSelectedPort(), 1);
    EXPECT_EQ(mixers.GetSelectedUnit(), 9);
}

// The monitor's identity is written from the unit's serial, and the KP-9
// selection moves off the unit that became the monitor.
TEST_F(ZKT09SurfaceServicesTest, ChoosingTheMonitorWritesItsIdentityAndMovesTheSelection)
{
    Report(portB, {{5, 0x010203}, {2, 0x123456}, {9, 0xABCDEF}});
    ASSERT_TRUE(Server().SetPortAndUnit(1, 9));
    PutSysAddress(Sys(60), 9);
    service.Tick(3);
    EXPECT_EQ(Identity(), (std::vector<int>{0x00, 0xA0, 0xDE, 0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(sys.Get(Sys(60)), 9);
    EXPECT_EQ(Server().GetUnit(), 2); // the last unit: the one before it
    // The mirroring manager follows both units.
    ASSERT_NE(listeners->engMonDevId.GetMirroring(), nullptr);
    EXPECT_EQ(listeners->engMonDevId.GetMirroring()->GetMonitorUnit().GetId(), 9);
    EXPECT_EQ(listeners->engMonDevId.GetMirroring()->GetMirroredUnit().GetId(), 2);
}

// A stored identity finds its unit again once port B reports it (the default
// image's version is recent enough); a unit gone from port B is forgotten.
TEST_F(ZKT09SurfaceServicesTest, TheStoredIdentityFindsItsUnitOnPortB)
{
    const int identity[] = {0x00, 0xA0, 0xDE, 0x12, 0x34, 0x56};
    for (int b = 0; b < CSysPrmEngMonDevID::kIdentityBytes; ++b) PutSysAddress(Sys(48, b), identity[b]);
    service.Tick(3);
    EXPECT_EQ(sys.Get(Sys(60)), -1);
    Report(portB, {{5, 0x010203}, {2, 0x123456}});
    listeners->engMonDevId.OnZiraPortChanged(1);
    EXPECT_EQ(sys.Get(Sys(60)), 2);

    CZiraSplitDevInfoManager::PostRemoveKind(portB, CZiraSplitDevInfoManager::kPersonalMixerKind);
    portB.GetUnitList().Rebuild(false);
    listeners->engMonDevId.OnZiraPortChanged(1);
    EXPECT_EQ(sys.Get(Sys(60)), -1);
}

// The user buttons' KP-9 rows skip the engineer's monitor; a selection
// reports whether it changed anything.
TEST_F(ZKT09SurfaceServicesTest, UserButtonsSelectKP9UnitsByRow)
{
    Report(portB, {{5, 0x010203}, {2, 0x123456}, {9, 0xABCDEF}});
    CUIUserBtnZKT09Targets& targets = *UserBtnServices().zkt09;
    EXPECT_EQ(targets.GetUnitAt(1, 1), 2);
    EXPECT_EQ(targets.GetUnitAt(1, 3), -1);
    PutSysAddress(Sys(60), 2);
    service.Tick(3);
    EXPECT_EQ(targets.GetUnitAt(1, 1), 9);

    ASSERT_TRUE(targets.Select(1, 9));
    EXPECT_EQ(targets.GetSelectedPort(), 1);
    EXPECT_EQ(targets.GetSelectedUnitRow(), 1);
    EXPECT_FALSE(targets.Select(1, 9));
    EXPECT_FALSE(targets.Select(2, 5)); // no such port
    EXPECT_EQ(targets.GetSelectedUnitRow(), 1);
}

} // namespace
