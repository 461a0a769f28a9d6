/*
 * Tests the console's records on the emulated flash. The configuration record lives at block 126
 * and feeds the fader calibrator. The system and user record is written through a variable-data
 * store that starts at block 124. CEmuFlashStores mounts its stores at fixed blocks. A start from
 * empty flash leaves defaults in every record and in the parameter stores over them. Each test
 * makes a new, empty emulated flash.
 */
#include "app/devices/CEmuFlashStores.h"
#include "app/devices/CFaderCalibrator.h"
#include "app/devices/CFlashDataMemory.h"

#include "console/params/CConfigPrm.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CSysUserPrm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace {

// The console's records in the emulated flash, as the start-up uses them.
class FlashRecordsTest : public ::testing::Test {
protected:
    // Declared before flash because flash refers to it, and members are built in the order they
    // are declared.
    std::unique_ptr<CEmuFlashMemory> emu = std::make_unique<CEmuFlashMemory>();
    CFlashMemory flash{*emu};
};

TEST_F(FlashRecordsTest, ConfigurationRecordLivesInBlock126AndFeedsTheCalibrator)
{
    CFaderCalibrator calibrator;
    CConfigPrm config(flash, &calibrator);
    // Besides returning false, the check writes a default record: "CONF" at offset 0 and again at
    // 144 as the trailing mark.
    EXPECT_FALSE(config.Check());  // the flash starts empty
    const std::uint8_t* block = flash.GetBlockAddress(126);
    EXPECT_EQ(config.GetFlashAddress(), block);
    EXPECT_EQ(0, std::memcmp(block, "CONF", 4));
    EXPECT_EQ(0, std::memcmp(block + 144, "CONF", 4));
    // The default calibration reads a position as itself, so 776 gives 776.
    EXPECT_EQ(calibrator.PositionToReading(7, 776), 776);

    // Damage the trailing mark: the next check rebuilds and answers false.
    const std::uint8_t zero = 0;
    // GetBlockAddress gives a const pointer, so it is cast for Program; offset 146 lies inside the
    // trailing mark at 144.
    ASSERT_TRUE(flash.Program(&zero, const_cast<std::uint8_t*>(block) + 146, 1));
    CConfigPrm again(flash, &calibrator);
    // This check finds the damaged mark, writes the record again and returns false; the next check
    // finds it whole and returns true.
    EXPECT_FALSE(again.Check());
    EXPECT_EQ(0, std::memcmp(block + 144, "CONF", 4));
    CConfigPrm third(flash, &calibrator);
    EXPECT_TRUE(third.Check());
}

TEST_F(FlashRecordsTest, UserRecordGoesToTheSystemAndUserStore)
{
    CFlashVariDataMemory store(*emu, -4, 2);
    store.Mount();
    CSysUserPrm users(&store);
    // Writes one 1520-byte record, which becomes the store's latest payload.
    users.ResetUserRecord(true);
    std::size_t length = 0;
    const std::uint8_t* payload = store.GetLatestPayload(length);
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(length, 1520u);
    EXPECT_EQ(0, std::memcmp(payload, users.GetRecord().data(), 1520));
    // The payload starts 4 bytes into block 124.
    EXPECT_EQ(payload - flash.GetBlockAddress(124), 4);

    std::uint8_t image[272];
    std::memcpy(image, users.GetUserSlot(2), sizeof image);
    image[0] = 'Z';
    EXPECT_TRUE(users.StoreUser(2, image, true));
    payload = store.GetLatestPayload(length);
    // Storing user slot 2 writes a new record, and the slot's first byte is at payload offset 1016
    // (8 + 1008).
    EXPECT_EQ(payload[8 + 1008], 'Z');
}

} // namespace

namespace {

TEST(EmuFlashStores, MountInListOrderAtTheirBlocks)
{
    auto stores = std::make_unique<CEmuFlashStores>();
    // The stores must exist before MountAll, which then mounts them.
    CFlashDataMemory::MountAll();
    EXPECT_EQ(stores->Library().FirstBlock().index, 32);
    EXPECT_EQ(stores->Library().GetBlockCount(), 64);
    // 65536 pages over 64 blocks is 1024 pages per block.
    EXPECT_EQ(stores->Library().GetTotalPages(), 65536);
    EXPECT_EQ(stores->LibraryIndex().FirstBlock().index, 122);
    EXPECT_EQ(stores->SysUser().FirstBlock().index, 124);
    // Every start finds the flash empty.
    std::size_t length = 0;
    EXPECT_EQ(stores->SysUser().GetLatestPayload(length), nullptr);
    EXPECT_EQ(stores->Library().GetPageRecord(0), nullptr);
}

TEST(FaderCalibratorDeferred, ReplacementThroughTheUiTaskArrivesAtOnce)
{
    std::array<SFaderCal, kFaderCalCount> records{};
    for (SFaderCal& r : records) {
        // The defaults go into every record first, so only fader 2 gets the custom points below.
        SetFaderCalDefaults(r);
    }
    records[2].b = {0, 400, 800, 1000};
    CFaderCalibrator calibrator;
    // With false the new table is in effect at once, as the very next reading shows.
    calibrator.SetCalibration(records.data(), false);
    EXPECT_EQ(calibrator.PositionToReading(2, 408), 400);
    // Fader 2 maps position 408 to reading 400 and reading 1000 to position 1020; fader 3 keeps
    // the identity mapping.
    EXPECT_EQ(calibrator.ReadingToPosition(2, 1000), 1020);
    EXPECT_EQ(calibrator.PositionToReading(3, 408), 408);
}

} // namespace

namespace {

TEST(ConsoleRecordsStartup, EmptyFlashGivesDefaultsEverywhere)
{
    auto stores = std::make_unique<CEmuFlashStores>();
    CFlashDataMemory::MountAll();
    CFlashMemory flash(stores->Flash());
    CFaderCalibrator calibrator;
    CConsoleRecords records(flash, &stores->SysUser(), &calibrator);
    // Built before Start, so the stores see the image that Start fills.
    CSysPrmStores prmStores(records);
    records.Start();

    std::uint8_t* image = records.Proj().GetConsoleImage();
    EXPECT_EQ(image, records.Proj().GetDefaultImage());
    EXPECT_EQ(0, std::memcmp(image, "PROJ", 4));
    EXPECT_EQ(0, std::memcmp(flash.GetBlockAddress(126), "CONF", 4));
    std::size_t length = 0;
    ASSERT_NE(stores->SysUser().GetLatestPayload(length), nullptr);
    EXPECT_EQ(length, 1520u);
    EXPECT_EQ(0, std::memcmp(records.CurrentUser().GetImage(), "ADMIN   ", 8));
    // The stores read the default image.
    EXPECT_EQ(prmStores.Ui().Get(SysPrmAddress(38)), 7);
    // The stores read values from the default image.
    EXPECT_EQ(prmStores.Remote(3).Get(SysPrmAddress(77)), 160);
    EXPECT_EQ(prmStores.CurrentUser().Get(prm::MakeAddress(prm::kBlockUser, 0, 0, 2)), 1);
    // A value set through the Ui store is read back through FromConsole, so the stores share one
    // image.
    EXPECT_TRUE(prmStores.Ui().SetClamped(SysPrmAddress(38), 3));
    EXPECT_EQ(prmStores.FromConsole().Get(SysPrmAddress(38)), 3);
}

} // namespace
