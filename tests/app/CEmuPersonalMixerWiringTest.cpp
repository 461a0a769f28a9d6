/*
 * Tests how a started CEmuConsoleSystem wires the personal mixers on port B. Units are reported to
 * port B's split-device manager. The tests check the engineer's-monitor identity bytes in the
 * system UI store, the KP-9 server's selection, the user-button targets, and link reads of unit
 * images. They also check that destroying the system withdraws those global views. The destructor
 * removes the reported units before resetting the system, because the port tables outlive the
 * system.
 */
#include "app/CEmuConsoleSystem.h"

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/link/CMidiDevInfo.h"
#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/stage/CZiraSplitDevInfoManager.h"
#include "console/surface/CUIUserBtnServices.h"
#include "console/surface/EngMonServices.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr prm::Address kEngMonUnit = 0x1700003C;
constexpr prm::Address kEngMonIdentity = 0x17000030;
// Index used both for GetZiraSplitDevManager and for the KP-9 server's port.
constexpr int kPortB = 1;

// The running application's personal mixers: the stage network's port B,
// the KP-9 model and the surface that reads them.
class EmuPersonalMixerWiringTest : public ::testing::Test {
protected:
    EmuPersonalMixerWiringTest() { system->Start(); }
    ~EmuPersonalMixerWiringTest() override
    {
        // The stage network's tables outlive the system: port B is left empty.
        CZiraSplitDevInfoManager::PostRemoveKind(PortB(), CZiraSplitDevInfoManager::kPersonalMixerKind);
        system.reset();
    }

    static CZiraSplitDevInfoManager& PortB() { return GetZiraSplitDevManager(kPortB); }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) system->Tick();
    }
    // Units (id, serial) that the console reports on port B.
    static void Report(std::initializer_list<std::pair<int, std::uint32_t>> units)
    {
        // Posts every unit as a personal mixer and then rebuilds the unit list once, so all units
        // appear together.
        for (const auto& [id, serial] : units) {
            SZiraSplitDevInfo entry;
            entry.serial = serial;
            entry.id = static_cast<std::int16_t>(id);
            entry.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
            CZiraSplitDevInfoManager::PostAddUnit(PortB(), entry, false);
        }
        PortB().GetUnitList().Rebuild(false);
    }
    [[nodiscard]] std::vector<int> Identity() const
    {
        CPrmRW& sys = system->GetSysStores().Ui();
        std::vector<int> bytes;
        // Reads elements 0 to 5 of the identity parameter, with the element in bits 8 and up,
        // keeping only the low byte of each.
        for (prm::Address b = 0; b < 6; ++b) bytes.push_back(sys.Get(kEngMonIdentity | b << 8) & 0xFF);
        return bytes;
    }

    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

TEST_F(EmuPersonalMixerWiringTest, TheEngineersMonitorReadsPortBAndTheKP9Selection)
{
    Report({{20, 0x010203}, {21, 0xABCDEF}});
    ASSERT_TRUE(GetTargetZKT09Server()->SetPortAndUnit(kPortB, 21));
    ASSERT_TRUE(SetPrmWithFlags(system->GetSysStores().Ui(), kEngMonUnit, 21, kPrmFlagClamp));
    // Both the KP-9 and the monitor point at unit 21. Three ticks let the system process that
    // before the identity is read.
    Ticks(3);
    // The last three bytes hold unit 21's serial 0xABCDEF.
    EXPECT_EQ(Identity(), (std::vector<int>{0x00, 0xA0, 0xDE, 0xAB, 0xCD, 0xEF}));
    // The selection moved off the monitor to the unit before it.
    EXPECT_EQ(GetTargetZKT09Server()->GetUnit(), 20);
}

TEST_F(EmuPersonalMixerWiringTest, UserButtonsSelectTheKP9UnitOfARow)
{
    Report({{20, 0x010203}, {21, 0xABCDEF}});
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    ASSERT_NE(targets, nullptr);
    // Finds unit 20's row, which is 0 or 1 depending on whether another unit leads the list.
    const int row = targets->GetUnitAt(kPortB, 0) == 20 ? 0 : 1; // a virtual unit may lead the list
    ASSERT_EQ(targets->GetUnitAt(kPortB, row), 20);
    EXPECT_TRUE(targets->Select(kPortB, 20));
    EXPECT_EQ(GetTargetZKT09Server()->GetUnit(), 20);
    EXPECT_EQ(targets->GetSelectedUnitRow(), row);
}

TEST_F(EmuPersonalMixerWiringTest, TheLinkReadsKP9ValuesFromTheUnitImages)
{
    // The level parameter shifted by UnitOffset into port B unit 3's image.
    const prm::Address level = 0x0800000F | zkt09::UnitOffset(kPortB, 3);
    ASSERT_TRUE(GetRemoteZKT09PrmRW().SetClamped(level, 5));
    EXPECT_EQ(CZKT09MidiDevInfo(kPortB, 3).ReadParam(level), 5);
}

TEST_F(EmuPersonalMixerWiringTest, TheEndOfTheSystemTakesTheViewsOut)
{
    EXPECT_NE(GetEngMonUnitList(), nullptr);
    EXPECT_NE(GetEngMonPersonalMixers(), nullptr);
    system.reset();
    EXPECT_EQ(GetEngMonUnitList(), nullptr);
    EXPECT_EQ(GetEngMonPersonalMixers(), nullptr);
    EXPECT_EQ(UserBtnServices().zkt09, nullptr);
    // With the system gone, a link read of a unit value gives 0.
    EXPECT_EQ(CZKT09MidiDevInfo(kPortB, 3).ReadParam(0x0800000F), 0);
    // A fresh system, so the fixture's destructor has a live one to tear down.
    system = std::make_unique<CEmuConsoleSystem>();
}

} // namespace
