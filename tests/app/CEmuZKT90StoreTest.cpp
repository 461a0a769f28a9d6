/*
 * Checks how HR-90 unit parameters and system parameters pass between each other in the running
 * system. A unit's transport state shows in system parameter 81 after a tick. Turning SysEx
 * transmit off puts unit 0 off line and returns its image to defaults. The HR-90 notifier exists
 * only while the system does.
 */
#include "tests/app/EmuSystemTestSupport.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/surface/CPrmListenerZKT90.h"
#include "console/surface/CSysPrmListeners.h"

namespace {

// The running application's HR-90 store: the system listeners of the HMI task watch it.
using EmuZKT90StoreTest = test::EmuSystemFixture;

TEST_F(EmuZKT90StoreTest, AnHR90UnitsTransportStateReachesSystemParameter81)
{
    system->Start();
    // Unit 2's state address holds the unit number shifted into the top bits, while the parameter
    // 81 address holds it at bit 8 and up.
    constexpr prm::Address kUnit2State = 2u << 28 | CSysPrmMidiTransport::kUnitTransport;
    constexpr prm::Address kParameter81Unit2 = CSysPrmMidiTransport::kTransportState | 2u << 8;
    CPrmRW& sys = system->GetSysStores().Ui();
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(kUnit2State, 1));
    system->Tick();
    // State 1 reads back as 2 and state 4 as 0, so the value is translated rather than copied.
    EXPECT_EQ(sys.Get(kParameter81Unit2), 2);
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(kUnit2State, 4));
    system->Tick();
    EXPECT_EQ(sys.Get(kParameter81Unit2), 0);
}

TEST_F(EmuZKT90StoreTest, SysExTransmitOffTakesUnit0OffLineAndResetsItsImage)
{
    system->Start();
    constexpr prm::Address kUnit0Status = CSysPrmMidiTransport::kUnitRecord;
    constexpr prm::Address kSysExTransmitMidi = 0x17000219;
    CPrmRW& sys = system->GetSysStores().Ui();
    ASSERT_TRUE(sys.SetClamped(kSysExTransmitMidi, 1));
    ASSERT_TRUE(GetZKT90PrmRW().SetClamped(kUnit0Status, 2));
    system->Tick();
    EXPECT_EQ(GetZKT90PrmRW().Get(kUnit0Status), 2);
    // Unit 0 reads on line with status 2 until transmit is switched off and a tick runs.
    ASSERT_TRUE(sys.SetClamped(kSysExTransmitMidi, 0));
    system->Tick();
    // Off line, the unit's image is back to its defaults, the on-line flag included.
    EXPECT_EQ(GetZKT90PrmRW().Get(kUnit0Status), -1);
    EXPECT_EQ(GetZKT90PrmRW().Get(CZKT90PrmInfoManager::kUnitOn), 1);
}

TEST_F(EmuZKT90StoreTest, TheStoreLivesWithTheSystem)
{
    EXPECT_NE(GetZKT90PrmNotifier(), nullptr);
    // Replaces the destroyed system so the fixture holds one again after the check.
    system.reset();
    EXPECT_EQ(GetZKT90PrmNotifier(), nullptr);
    system = std::make_unique<CEmuConsoleSystem>();
}

} // namespace
