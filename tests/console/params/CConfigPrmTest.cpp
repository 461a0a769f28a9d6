/*
 * Tests the persistent parameter stores against in-memory fakes. CConfigPrm keeps a 148-byte
 * calibration record in block 2 of a fake NOR flash, rebuilding it when either "CONF" mark is
 * wrong and handing the records to a recording target. CSysUserPrm keeps three 504-byte user slots
 * between "USER" marks in a 1520-byte record, saved through a memory log. Further tests cover
 * range checks that repair user images, startup user selection from system settings, and CProjPrm
 * rebinding the system store to whichever console image is current.
 */
#include "console/params/CConfigPrm.h"

#include "console/params/CProjPrm.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <cstring>
#include <vector>

namespace {

using namespace prm;

// A small NOR flash: writes AND, erases set whole blocks to ones.
class CFakeFlash : public CFlashBlockDevice {
public:
    static constexpr int kBlocks = 4;
    static constexpr std::size_t kBlockSize = 512;

    // Starts fully erased, as every byte 0xFF.
    CFakeFlash() : m_bytes(kBlocks * kBlockSize, 0xFF) {}

    int GetBlockCount() const override { return kBlocks; }
    std::uint8_t* GetBlockAddress(int n) const override
    {
        // Out-of-range blocks give null; the const_cast returns a writable pointer into the fake's
        // own bytes.
        return n < 0 || n >= kBlocks ? nullptr : const_cast<std::uint8_t*>(m_bytes.data()) + n * kBlockSize;
    }
    bool Program(const void* source, std::uint8_t* destination, std::size_t n) override
    {
        const auto* src = static_cast<const std::uint8_t*>(source);
        for (std::size_t i = 0; i < n; ++i) {
            // AND-ing models NOR programming, which can only clear bits, so an area must be erased
            // before new data is written.
            destination[i] &= src[i];
        }
        ++programs;
        return true;
    }
    bool Erase(std::uint8_t* address, std::size_t n) override
    {
        // Every block the range touches is erased whole; Erase(block 2, 1) refills bytes 1024 to
        // 1535.
        const std::size_t first = static_cast<std::size_t>(address - m_bytes.data()) / kBlockSize;
        const std::size_t last = (static_cast<std::size_t>(address - m_bytes.data()) + n - 1) / kBlockSize;
        std::fill(m_bytes.begin() + static_cast<std::ptrdiff_t>(first * kBlockSize),
                  m_bytes.begin() + static_cast<std::ptrdiff_t>((last + 1) * kBlockSize), 0xFF);
        ++erases;
        return true;
    }

    int programs = 0;
    int erases = 0;

private:
    std::vector<std::uint8_t> m_bytes;
};

class CRecordingCal : public CFaderCalTarget {
public:
    void SetCalibration(const SFaderCal* records, bool immediately) override
    {
        // Copies kFaderCalCount records, 17 in these tests.
        received.assign(records, records + kFaderCalCount);
        wasImmediate = immediately;
    }
    std::vector<SFaderCal> received;
    bool wasImmediate = false;
};

TEST(ConfigPrm, EmptyFlashIsRebuiltSavedAndHandedOn)
{
    CFakeFlash flash;
    CRecordingCal cal;
    CConfigPrm config(flash, &cal);
    // Check is false when the record had to be rebuilt, here from blank flash.
    EXPECT_FALSE(config.Check());
    EXPECT_EQ(config.GetFlashAddress(), flash.GetBlockAddress(2));
    const std::uint8_t* stored = flash.GetBlockAddress(2);
    EXPECT_EQ(0, std::memcmp(stored, "CONF", 4));
    // Layout: "CONF", four header bytes, 17 records of 8 bytes from offset 8, then the trailer
    // "CONF" at 144, for 148 bytes in all.
    EXPECT_EQ(0, std::memcmp(stored + 144, "CONF", 4));
    EXPECT_EQ(stored[4], 0);
    EXPECT_EQ(stored[7], 0);
    // Byte 148 is still erased, so nothing is written past the record.
    EXPECT_EQ(stored[148], 0xFF);
    std::int16_t b1 = 0;
    // The second int16 of record 16 sits at 8 + 16 × 8 + 2 = 138.
    std::memcpy(&b1, stored + 8 + 16 * 8 + 2, 2);
    EXPECT_EQ(b1, 408);
    ASSERT_EQ(cal.received.size(), 17u);
    EXPECT_TRUE(cal.wasImmediate);
    EXPECT_EQ(cal.received[16].b, FaderCalDefaults.b);

    // A second start finds the record intact.
    CConfigPrm again(flash, &cal);
    // Check is true only when both marks are intact, here on the record just written.
    EXPECT_TRUE(again.Check());
}

TEST(ConfigPrm, DamagedTrailerRebuildsTheWholeRecord)
{
    CFakeFlash flash;
    CRecordingCal cal;
    {
        CConfigPrm config(flash, nullptr);
        // Rebuilding with no calibration target still writes the record.
        ASSERT_TRUE(config.Rebuild());
    }
    std::uint8_t* block = flash.GetBlockAddress(2);
    const std::uint8_t custom[8] = {0, 0, 0x90, 0x01, 0x20, 0x03, 0xE8, 0x03};  // 0, 400, 800, 1000
    // Erasing is needed first, because Program can only clear bits.
    ASSERT_TRUE(flash.Erase(block, 1));
    std::vector<std::uint8_t> damaged(148, 0);
    std::memcpy(damaged.data(), "CONF", 4);
    std::memcpy(damaged.data() + 8, custom, 8);
    std::memcpy(damaged.data() + 144, "CONX", 4);
    ASSERT_TRUE(flash.Program(damaged.data(), block, damaged.size()));

    CConfigPrm config(flash, &cal);
    // One bad mark ("CONX") is enough to discard the whole record, including the custom record 0.
    EXPECT_FALSE(config.Check());
    EXPECT_EQ(0, std::memcmp(block + 144, "CONF", 4));
    EXPECT_EQ(config.GetCalibration(0).b, FaderCalDefaults.b);
    EXPECT_EQ(cal.received[0].b, FaderCalDefaults.b);
}

TEST(ConfigPrm, IntactRecordKeepsItsCalibration)
{
    CFakeFlash flash;
    std::vector<std::uint8_t> record(148, 0);
    std::memcpy(record.data(), "CONF", 4);
    std::memcpy(record.data() + 144, "CONF", 4);
    const std::int16_t b[4] = {0, 400, 800, 1000};
    // Custom values go into record 5, at 8 + 5 × 8.
    std::memcpy(record.data() + 8 + 5 * 8, b, 8);
    ASSERT_TRUE(flash.Program(record.data(), flash.GetBlockAddress(2), record.size()));
    CRecordingCal cal;
    CConfigPrm config(flash, &cal);
    EXPECT_TRUE(config.Check());
    EXPECT_EQ(cal.received[5].b[3], 1000);
    // An intact record is read as it is, without erasing the flash.
    EXPECT_EQ(flash.erases, 0);
}

// A record log in memory.
class CMemoryLog : public CFlashRecordLog {
public:
    // Formatting drops every record and counts itself.
    bool FormatLog() override
    {
        records.clear();
        ++formats;
        return true;
    }
    bool AppendRecord(const void* data, std::size_t n) override
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        records.emplace_back(p, p + n);
        return true;
    }
    const std::uint8_t* GetLatestPayload(std::size_t& length) const override
    {
        // An empty log yields null and a length of 0; otherwise the newest record is returned.
        length = records.empty() ? 0 : records.back().size();
        return records.empty() ? nullptr : records.back().data();
    }
    std::vector<std::vector<std::uint8_t>> records;
    int formats = 0;
};

std::string NameOf(const std::uint8_t* image)
{
    // Reads exactly 8 bytes, because names are space-padded rather than terminated.
    return std::string(reinterpret_cast<const char*>(image), 8);
}

// The record's bytes slot by slot: header at 4 + 504 s, the image at
// 8 + 504 s, 228 zero bytes after it, "USER" at both ends.
TEST(SysUserPrm, RecordBytesFollowTheSlotTable)
{
    CSysUserPrm users(nullptr);
    // false keeps the reset from writing to the log, which is null here.
    users.ResetUserRecord(false);
    std::vector<std::uint8_t> image(272, 0x41);
    (void)users.StoreUser(2, image.data(), false);
    const auto& record = users.GetRecord();
    constexpr std::array<const char*, 3> kNames = {"ADMIN   ", "GUEST   ", "AAAAAAAA"};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const std::size_t base = static_cast<std::size_t>(504 * s);
        EXPECT_EQ(record[base + 4], 3);
        // Byte 5 of a slot's header becomes 1 once a user is stored there, which only slot 2 is
        // here.
        EXPECT_EQ(record[base + 5], s == 2 ? 1 : 0);
        EXPECT_EQ(record[base + 6], 0);
        EXPECT_EQ(record[base + 7], 0);
        EXPECT_EQ(users.GetUserSlot(s), record.data() + base + 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + base + 8), 8), kNames[static_cast<std::size_t>(s)]);
        // Each 272-byte image, from base + 8, is followed by zero bytes up to base + 508.
        for (std::size_t i = base + 280; i < base + 508; ++i) {
            ASSERT_EQ(record[i], 0) << i;
        }
    }
    // Byte 16 of the image is 1 for ADMIN and 0 for GUEST.
    EXPECT_EQ(record[8 + 16], 1);
    EXPECT_EQ(record[8 + 504 + 16], 0);
    EXPECT_EQ(0, std::memcmp(record.data() + 1516, "USER", 4));
}

TEST(SysUserPrm, DefaultRecordHasThreeUsers)
{
    CMemoryLog log;
    CSysUserPrm users(&log);
    // true saves the result: the log is formatted once and receives one 1520-byte record.
    users.ResetUserRecord(true);
    const auto& record = users.GetRecord();
    EXPECT_EQ(0, std::memcmp(record.data(), "USER", 4));
    EXPECT_EQ(0, std::memcmp(record.data() + 1516, "USER", 4));
    EXPECT_EQ(record[4], 3);
    EXPECT_EQ(record[4 + 504], 3);
    EXPECT_EQ(record[4 + 1008 + 1], 0);
    EXPECT_EQ(NameOf(users.GetUserSlot(0)), "ADMIN   ");
    EXPECT_EQ(NameOf(users.GetUserSlot(1)), "GUEST   ");
    EXPECT_EQ(NameOf(users.GetUserSlot(2)), "USER    ");
    EXPECT_EQ(users.GetUserSlot(0)[16], 1);
    EXPECT_EQ(users.GetUserSlot(1)[16], 0);
    EXPECT_EQ(users.GetUserSlot(2)[16], 0);
    std::int32_t date = 0;
    // The field at image offset 20 is read as an int32.
    std::memcpy(&date, users.GetUserSlot(1) + 20, 4);
    EXPECT_EQ(date, kUserDefaultDate);
    // Only slots 0 to 2 exist.
    EXPECT_EQ(users.GetUserSlot(3), nullptr);
    EXPECT_EQ(log.formats, 1);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].size(), 1520u);
}

TEST(SysUserPrm, DefaultUsersPassTheirOwnRangeCheck)
{
    CSysUserPrm users(nullptr);
    users.ResetUserRecord(false);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        std::vector<std::uint8_t> copy(users.GetUserSlot(s), users.GetUserSlot(s) + 272);
        // Check mode returns true and changes nothing in an image that is already within range.
        EXPECT_TRUE(ApplyUserImageMode(copy.data(), kPrmModeCheck, nullptr, 0));
        EXPECT_EQ(0, std::memcmp(copy.data(), users.GetUserSlot(s), 272));
    }
    std::vector<std::uint8_t> named(272);
    (void)ApplyUserImageMode(named.data(), kPrmModeDefault, "LONGERNAME", 0);
    EXPECT_EQ(NameOf(named.data()), "LONGERNA");
    EXPECT_EQ(NameOf(CurrentUserTemplate().data()), "USER    ");
    // Byte 16 of the template reads as -1 when taken as signed.
    EXPECT_EQ(static_cast<std::int8_t>(CurrentUserTemplate()[16]), -1);
}

TEST(SysUserPrm, CheckModeRepairsOutOfRangeValuesAndSaysSo)
{
    std::vector<std::uint8_t> image(272);
    (void)ApplyUserImageMode(image.data(), kPrmModeDefault, "TEST", 0);
    // The layout lookup gives the byte offset of the fourth fader assignment, and a negative
    // result would mean the field was not found.
    const int fader4 = PrmFieldOffset(UserRecordLayout(), 15, 4, 32);
    ASSERT_GE(fader4, 0);
    image[3] = 7;  // a control character in the name
    const std::int16_t tooHigh = 60;
    std::memcpy(image.data() + fader4, &tooHigh, 2);
    // False means a value was repaired: the control character becomes a space, and 60 becomes the
    // field's default.
    EXPECT_FALSE(ApplyUserImageMode(image.data(), kPrmModeCheck, nullptr, 0));
    EXPECT_EQ(image[3], ' ');
    std::int16_t fader = 0;
    std::memcpy(&fader, image.data() + fader4, 2);
    EXPECT_EQ(fader, 4);  // a fader assignment defaults to its own index
    // A second check finds nothing left to repair.
    EXPECT_TRUE(ApplyUserImageMode(image.data(), kPrmModeCheck, nullptr, 0));
}

TEST(SysUserPrm, StoreUserSlotsAndSaving)
{
    CMemoryLog log;
    CSysUserPrm users(&log);
    users.ResetUserRecord(false);
    const auto before = users.GetRecord();
    std::vector<std::uint8_t> image(272, 'x');
    // Slot 3 is refused before anything is written or saved.
    EXPECT_FALSE(users.StoreUser(3, image.data(), true));
    EXPECT_EQ(users.GetRecord(), before);
    EXPECT_TRUE(log.records.empty());
    // Without saving, the result is false even though the image is stored and the slot's header
    // flag set.
    EXPECT_FALSE(users.StoreUser(2, image.data(), false));
    EXPECT_EQ(users.GetUserSlot(2)[0], 'x');
    EXPECT_EQ(users.GetRecord()[4 + 1008 + 1], 1);
    EXPECT_TRUE(log.records.empty());
    // Saving appends the whole record, with slot 1's image at 8 + 504.
    EXPECT_TRUE(users.StoreUser(1, image.data(), true));
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0][8 + 504], 'x');

    CSysUserPrmManager manager(users);
    image[0] = 'y';
    // Each manager store appends a new whole record to the log.
    EXPECT_TRUE(manager.StoreUserAndSave(0, image.data()));
    EXPECT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1][8], 'y');
    EXPECT_FALSE(manager.StoreUserAndSave(5, image.data()));
    EXPECT_EQ(log.records.size(), 2u);
}

TEST(SysUserPrm, StartupUserModeMakesGuestCurrent)
{
    std::vector<std::uint8_t> sys(264, 0);
    (void)ApplySysRecordMode(sys.data(), kPrmModeDefault);
    CSysUserPrm users(nullptr);
    users.ResetUserRecord(false);
    // Offsets of two one-byte system fields that pick the startup user.
    const int p50 = PrmFieldOffset(SysRecordLayout(), 50, 0, 1);
    const int p51 = PrmFieldOffset(SysRecordLayout(), 51, 0, 1);
    CUserPrm current;
    // With both fields at their defaults, slot 0 becomes current.
    current.LoadCurrentUser(users, sys.data());
    EXPECT_EQ(NameOf(current.GetImage()), "ADMIN   ");
    // Setting the second field switches the current user to GUEST and also sets the first field to
    // 1.
    sys[static_cast<std::size_t>(p51)] = 1;
    current.LoadCurrentUser(users, sys.data());
    EXPECT_EQ(NameOf(current.GetImage()), "GUEST   ");
    EXPECT_EQ(sys[static_cast<std::size_t>(p50)], 1);
}

TEST(ProjPrm, CurrentImageBindsTheSystemStores)
{
    CProjPrm proj;
    ApplyConsoleImageMode(proj.GetDefaultImage(), kPrmModeDefault);
    CPrmSysPrmRW sys(nullptr, proj.GetSysRecord2());
    // A null image selects the project's own default image.
    proj.SetConsoleImage(static_cast<std::uint8_t*>(nullptr));
    EXPECT_TRUE(proj.IsDefaultImage());
    // The system store then reads inside the current image, at kImageSysOffset.
    EXPECT_EQ(sys.GetRecord(), proj.GetDefaultImage() + kImageSysOffset);
    EXPECT_EQ(sys.Get(SysPrmAddress(37)), 10);
    EXPECT_EQ(sys.Get(SysPrmAddress(78)), 161);

    // A borrowed, zero-filled image rebinds the store, so its reads give 0.
    std::vector<std::uint8_t> elsewhere(kConsoleImageSize, 0);
    proj.SetConsoleImage(elsewhere.data());
    EXPECT_EQ(sys.GetRecord(), elsewhere.data() + kImageSysOffset);
    EXPECT_EQ(sys.Get(SysPrmAddress(37)), 0);

    auto owned = std::make_unique<std::uint8_t[]>(kConsoleImageSize);
    std::uint8_t* raw = owned.get();
    ApplyConsoleImageMode(raw, kPrmModeDefault);
    // The owned image is taken over, and the same pointer is current afterwards.
    proj.SetConsoleImage(std::move(owned));
    EXPECT_EQ(proj.GetConsoleImage(), raw);
    EXPECT_EQ(sys.Get(SysPrmAddress(37)), 10);
    // Going back to the default frees the owned image (the sanitizer watches).
    proj.SetConsoleImage(static_cast<std::uint8_t*>(nullptr));
    EXPECT_EQ(sys.GetRecord(), proj.GetDefaultImage() + kImageSysOffset);
}

} // namespace

namespace {

TEST(SysUserPrm, UiStartCreatesGuestAndAdminFromTheTemplate)
{
    CMemoryLog log;
    CSysUserPrm users(&log);
    users.ResetUserRecord(false);
    // The byte written here is overwritten, because slot 0 is rebuilt from the template.
    users.GetUserSlot(0)[100] = 0x5A;  // anything from before goes
    users.CreateDefaultUsers();
    EXPECT_EQ(NameOf(users.GetUserSlot(1)), "GUEST   ");
    EXPECT_EQ(users.GetUserSlot(1)[16], 0);
    EXPECT_EQ(NameOf(users.GetUserSlot(0)), "ADMIN   ");
    EXPECT_EQ(users.GetUserSlot(0)[16], 1);
    // Apart from the name and flag bytes, bytes 20 to 271 of ADMIN equal the template's.
    EXPECT_EQ(0, std::memcmp(users.GetUserSlot(0) + 20, CurrentUserTemplate().data() + 20, 252));
    // Creating the default users does not save to the log.
    EXPECT_TRUE(log.records.empty());
}

} // namespace
