/*
 * Tests the system-parameter listeners that CSysPrmListeners builds. The fixture installs a
 * map-backed HR-90 store with its own notifier, plus an online-state query and an offline handler
 * that write into globals, and only then constructs the listeners. EngMonTest adds a port-B unit
 * list and a personal-mixer stub for the engineer's monitor cases. Most tests write parameters,
 * tick the periodical service so the notifiers deliver, and read back system, live or HR-90
 * values.
 */
#include "console/surface/CSysPrmListeners.h"

#include "SurfaceTestSupport.h"
#include "console/kp9/CZKT09EngMonPrmManager.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CUITransport.h"
#include "console/params/CPrmNotifier.h"
#include "console/params/CPrmSoloManager.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The every-unit HR-90 store: any address holds a value; a write marks the
// HR-90 notifier.
class CZKT90Store : public CPrmRW {
public:
    explicit CZKT90Store(CPrmNotifier& notifier) : m_notifier(notifier) {}
    // Reading an unwritten address inserts and returns 0 through std::map's operator[].
    std::int32_t Get(prm::Address address) override { return values[address]; }
    // Stores the value as given and always reports success. It marks the address changed even when
    // the value is unchanged, and the HR-90 cases reach the listeners through that mark.
    bool SetClamped(prm::Address address, std::int32_t value) override
    {
        values[address] = value;
        m_notifier.MarkChanged(address);
        return true;
    }
    std::map<prm::Address, std::int32_t> values;

private:
    CPrmNotifier& m_notifier;
};

// Port B's units with their device ids, in list order.
class CUnitList : public CEngMonUnitList {
public:
    std::vector<std::pair<int, std::uint32_t>> units;
    int GetCount() const override { return static_cast<int>(units.size()); }
    // Out-of-range positions give -1, which also makes NextId after the last unit and PrevId
    // before the first return -1.
    int GetIdAt(int n) const override
    {
        return n >= 0 && n < GetCount() ? units[static_cast<std::size_t>(n)].first : -1;
    }
    int IndexOfId(int unit) const override
    {
        for (int n = 0; n < GetCount(); ++n)
            if (GetIdAt(n) == unit) return n;
        return -1;
    }
    int NextId(int unit) const override
    {
        const int n = IndexOfId(unit);
        return n < 0 ? -1 : GetIdAt(n + 1);
    }
    int PrevId(int unit) const override
    {
        const int n = IndexOfId(unit);
        return n < 0 ? -1 : GetIdAt(n - 1);
    }
    // Returns false for a unit not in the list, leaving id untouched.
    bool GetDeviceId(int unit, std::uint32_t& id) const override
    {
        const int n = IndexOfId(unit);
        if (n < 0) return false;
        id = units[static_cast<std::size_t>(n)].second;
        return true;
    }
    std::array<std::uint8_t, 3> GetVendorPrefix() const override { return {0x00, 0xA0, 0xDE}; }
};

class CMixers : public CEngMonPersonalMixers {
public:
    int port = 1;
    int unit = -1;
    std::map<int, int> versions;
    int GetSelectedPort() const override { return port; }
    int GetSelectedUnit() const override { return unit; }
    void SelectUnit(int u) override { unit = u; }
    // Only port 1 reports image versions; an unlisted unit or any other port gives -1.
    int GetImageVersion(int p, int u) const override
    {
        const auto it = versions.find(u);
        return p == 1 && it != versions.end() ? it->second : -1;
    }
};

// Counts the refreshes of an HR-90 transport.
class CCountingTransport : public CUITransport {
public:
    int GetState() const override { return kStopped; }
    void Refresh() override { ++asked; }
    bool GetName(char*, std::size_t) const override { return false; }
    int asked = 0;
};

// Globals, so the captureless lambdas handed over in the fixture can read and record them.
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
        // The destructor body runs before members are destroyed, so the store and hooks are
        // unhooked while they still exist.
        SetZKT90PrmStore(nullptr, nullptr);
        SetZKT90OfflineHandler(nullptr);
        SetOnlineStateQuery(nullptr);
    }

    // System-block address with sub in the third field; for example, Sys(48, b) is identity byte
    // b.
    static prm::Address Sys(int param, int sub = 0) { return prm::MakeAddress(prm::kBlockSys, 0, sub, param); }

    CPrmNotifier32 hr90Notifier{&service};
    CZKT90Store hr90{hr90Notifier};
    // The HR-90 store is installed before the listeners bind.
    bool storeSet = [this] {
        SetZKT90PrmStore(&hr90, &hr90Notifier);
        return true;
    }();
    // Members initialise in declaration order, so storeSet has already installed the HR-90 store
    // when listeners is built; declaring it after listeners would break that.
    CSysPrmListeners listeners;
};

TEST_F(SysPrmListenersTest, SendsOnFaderSolosTheBusOnlyWhileOffline)
{
    const prm::Address aux4Solo = prm::MakeAddress(prm::kBlockAux, 3, 0, 7);
    PutLive(prm::MakeAddress(prm::kBlockMonitor, 0, 0, 7), 1);
    // While online, writing 3 to system parameter 54 leaves aux4Solo at 0.
    g_onlineState = 1;
    PutSysAddress(Sys(54), 3);
    service.Tick();
    EXPECT_EQ(live.Get(aux4Solo), 0);
    // Offline, parameter 54 goes to 2 and then back to 3, and only this time is the solo set.
    g_onlineState = 0;
    PutSysAddress(Sys(54), 2);
    service.Tick();
    PutSysAddress(Sys(54), 3);
    service.Tick();
    EXPECT_EQ(live.Get(aux4Solo), 1);
}

TEST_F(SysPrmListenersTest, ForgettingTheEngineersMonitorClearsItsIdentity)
{
    // -2 forgets the monitor: every identity byte becomes 255, and parameter 60 keeps -2.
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

class EngMonTest : public SysPrmListenersTest {
protected:
    EngMonTest()
    {
        // Port B order is 5, 2, 9, and the second value is each unit's device id.
        list.units = {{5, 0x010203}, {2, 0x123456}, {9, 0xABCDEF}};
        SetEngMonUnitList(&list);
        SetEngMonPersonalMixers(&mixers);
    }
    ~EngMonTest() override
    {
        SetEngMonPersonalMixers(nullptr);
        SetEngMonUnitList(nullptr);
    }
    [[nodiscard]] std::vector<int> Identity()
    {
        std::vector<int> bytes;
        for (int b = 0; b < CSysPrmEngMonDevID::kIdentityBytes; ++b) bytes.push_back(sys.Get(Sys(48, b)) & 0xFF);
        return bytes;
    }
    void PutIdentity(const std::vector<int>& bytes)
    {
        for (int b = 0; b < CSysPrmEngMonDevID::kIdentityBytes; ++b)
            PutSysAddress(Sys(48, b), bytes[static_cast<std::size_t>(b)]);
    }
    CUnitList list;
    CMixers mixers;
};

// Choosing a unit writes its identity and moves a personal-mixer selection
// off it: to the unit after it, or before it at the end of the list.
TEST_F(EngMonTest, ChoosingAUnitWritesItsIdentityAndMovesTheMixerSelection)
{
    // The mixer is on unit 2 when 2 becomes the monitor, so it moves to the next unit in the list,
    // 9.
    mixers.unit = 2;
    PutSysAddress(Sys(60), 2);
    service.Tick(3);
    // The identity is the three vendor-prefix bytes followed by device id 0x123456, high byte
    // first.
    EXPECT_EQ(Identity(), (std::vector<int>{0x00, 0xA0, 0xDE, 0x12, 0x34, 0x56}));
    EXPECT_EQ(sys.Get(Sys(60)), 2); // its own writes are no identity change
    EXPECT_EQ(mixers.unit, 9);

    // Unit 9 is last in the list, so a mixer on it moves back to the unit before it, 2.
    PutSysAddress(Sys(60), 9);
    service.Tick(3);
    EXPECT_EQ(mixers.unit, 2);
    // A selection on port A is left alone.
    mixers.port = 0;
    PutSysAddress(Sys(60), 2);
    service.Tick(3);
    EXPECT_EQ(mixers.unit, 2);
}

// Another writer's identity starts a search: the matching unit becomes the
// monitor when its image is newer than version 4098.
TEST_F(EngMonTest, TheSearchFindsTheUnitOfTheStoredIdentity)
{
    // Unit 9's version 4099 passes, while unit 5's 4098 does not.
    mixers.versions = {{9, 4099}, {5, 4098}};
    PutIdentity({0x00, 0xA0, 0xDE, 0xAB, 0xCD, 0xEF});
    service.Tick(3);
    EXPECT_EQ(sys.Get(Sys(60)), 9);

    PutIdentity({0x00, 0xA0, 0xDE, 0x01, 0x02, 0x03}); // unit 5, too old
    service.Tick(3);
    EXPECT_EQ(sys.Get(Sys(60)), -1);

    // A unit gone from port B is forgotten on the next port-B report only.
    PutSysAddress(Sys(60), 9);
    service.Tick(3);
    // Unit 9 is dropped from the list, yet a port 0 report leaves parameter 60 at 9; only the port
    // 1 report clears it.
    list.units.pop_back();
    listeners.engMonDevId.OnZiraPortChanged(0);
    EXPECT_EQ(sys.Get(Sys(60)), 9);
    listeners.engMonDevId.OnZiraPortChanged(1);
    EXPECT_EQ(sys.Get(Sys(60)), -1);
}

TEST_F(EngMonTest, WithoutUnitsOnPortBThereIsNoMonitor)
{
    // With the list empty, the port-B report sets the monitor to -1.
    PutSysAddress(Sys(60), 5);
    service.Tick(3);
    list.units.clear();
    listeners.engMonDevId.OnZiraPortChanged(1);
    EXPECT_EQ(sys.Get(Sys(60)), -1);
}

TEST_F(SysPrmListenersTest, StripLedSettingsRefreshTheLedsOnlyWhileTheyApply)
{
    // A write to parameter 47 refreshes only once parameters 61 and 46 are both 1. The writes to
    // 61 (with 46 still 0) and to 46 (with 61 at 1) each refresh too, giving before + 3 at the
    // end.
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
    // Transport states 0 to 4 map to 3, 2, 2, 1, 0 on sub 2 of parameter 81.
    for (const SCase c : {SCase{0, 3}, SCase{1, 2}, SCase{2, 2}, SCase{3, 1}, SCase{4, 0}}) {
        SCOPED_TRACE(c.state);
        CSysPrmMidiTransport::OnTransportState(2, c.state);
        EXPECT_EQ(sys.Get(Sys(81, 2)), c.expected);
    }
    // State 5 leaves the previous value, 0 from state 4, in place.
    CSysPrmMidiTransport::OnTransportState(2, 5); // ignored
    EXPECT_EQ(sys.Get(Sys(81, 2)), 0);
}

// The HR-90 units' transport parameters reach system parameter 81 through
// the HR-90 notifier; a record-state change refreshes the unit's transport.
TEST_F(SysPrmListenersTest, Hr90UnitParametersAreWatchedInTheHr90Store)
{
    // HR-90 addresses carry the unit number from bit 28, so unit 2's transport state reaches sub 2
    // of parameter 81, and state 4 maps to 0 as in the table test.
    ASSERT_TRUE(hr90.SetClamped(2u << 28 | CSysPrmMidiTransport::kUnitTransport, 4));
    service.Tick(2);
    EXPECT_EQ(sys.Get(Sys(81, 2)), 0);
    // Both writes come before one tick; the final state 1 gives 2.
    ASSERT_TRUE(hr90.SetClamped(3u << 28 | CSysPrmMidiTransport::kUnitTransport, 0));
    ASSERT_TRUE(hr90.SetClamped(3u << 28 | CSysPrmMidiTransport::kUnitTransport, 1));
    service.Tick(2);
    EXPECT_EQ(sys.Get(Sys(81, 3)), 2);

    CCountingTransport transport;
    SetZKT90Transport(2, &transport);
    // A record-state change on unit 2 refreshes its attached transport once.
    ASSERT_TRUE(hr90.SetClamped(2u << 28 | CSysPrmMidiTransport::kUnitRecord, 1));
    service.Tick(2);
    EXPECT_EQ(transport.asked, 1);
    // Detached before transport goes out of scope.
    SetZKT90Transport(2, nullptr);
}

TEST_F(SysPrmListenersTest, SettingAUnitOffLineWritesItsSwitchOnlyWhenItWasOn)
{
    const prm::Address unit1On = 1u << 28 | CZKT90PrmInfoManager::kUnitOn;
    // Switching off a unit that is already off neither writes nor calls the offline handler.
    CZKT90PrmInfoManager::SetUnitOnline(1, false); // already off
    EXPECT_TRUE(g_offlineUnits.empty());
    CZKT90PrmInfoManager::SetUnitOnline(1, true);
    EXPECT_EQ(hr90.values[unit1On], 1);
    EXPECT_TRUE(g_offlineUnits.empty());
    // Only the on-to-off change writes 0 and reports unit 1 to the offline handler.
    CZKT90PrmInfoManager::SetUnitOnline(1, false);
    EXPECT_EQ(hr90.values[unit1On], 0);
    EXPECT_EQ(g_offlineUnits, std::vector<int>{1});
}

TEST_F(SysPrmListenersTest, SysExTransmitOffTakesHr90Unit0OffLine)
{
    hr90.values[CZKT90PrmInfoManager::kUnitOn] = 1;
    // Unit 0 starts on. Writing 1 to sub 2 of parameter 25 leaves it alone, and writing 0 reports
    // unit 0 offline.
    PutSysAddress(prm::MakeAddress(prm::kBlockSys, 0, 2, 25), 1);
    service.Tick();
    EXPECT_TRUE(g_offlineUnits.empty());
    PutSysAddress(prm::MakeAddress(prm::kBlockSys, 0, 2, 25), 0);
    service.Tick();
    EXPECT_EQ(g_offlineUnits, std::vector<int>{0});
}

TEST_F(SysPrmListenersTest, ReleasingMainCCopiesTheFaderLevelsToTheTouchLevels)
{
    // With live 0x13000061 at 1, writing 1 and then 0 to parameter 55 copies 0x08000008 into
    // 0x08000062 and 0x13000008 into 0x13000062.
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
    // The fixture's listeners were built with no model running and have no mirroring.
    EXPECT_EQ(listeners.engMonDevId.GetMirroring(), nullptr);
    CZiraSplitDevInfoMemory memory;
    memory.ResetTables(CZiraSplitDevInfoMemory::kBothPorts);
    CZiraSplitDevInfoManager portA(0, memory);
    CZiraSplitDevInfoManager portB(1, memory);
    StartZKT09Model(&service, nullptr, {&portA, &portB});
    {
        // The inner scope destroys withModel before StopZKT09Model runs.
        CSysPrmListeners withModel;
        ASSERT_NE(withModel.engMonDevId.GetMirroring(), nullptr);
        // Listeners built after StartZKT09Model get a mirroring with 1017 pairs.
        EXPECT_EQ(withModel.engMonDevId.GetMirroring()->GetPairCount(), 1017);
    }
    StopZKT09Model();
}

} // namespace
