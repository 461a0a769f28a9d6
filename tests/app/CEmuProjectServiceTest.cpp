#include "app/CEmuConsoleSystem.h"

#include "app/EmuBridge.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmImageDefaults.h"
#include "framework/LVariData.h"
#include "tests/console/files/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr prm::Address kFader = 0x04000008; // channel 1 fader
constexpr prm::Address kAux3Fader = 0x07020008;

std::vector<std::uint8_t> Bytes(const LVariData& data)
{
    const auto* begin = static_cast<const std::uint8_t*>(data.GetBuffer());
    return std::vector<std::uint8_t>(begin, begin + data.GetLength());
}

LVariData Data(const std::vector<std::uint8_t>& bytes)
{
    LVariData data;
    data.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return data;
}

class EmuProjectServiceTest : public ::testing::Test {
protected:
    void SetUp() override { system->Start(); }

    std::vector<std::uint8_t> Save()
    {
        LVariData buffer;
        EXPECT_TRUE(EmuSaveProjectToMemory(buffer));
        return Bytes(buffer);
    }

    std::unique_ptr<CEmuConsoleSystem> system = std::make_unique<CEmuConsoleSystem>();
};

TEST_F(EmuProjectServiceTest, ALoadBringsTheSavedMixBack)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -100, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kAux3Fader, -250, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, 0, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kAux3Fader, 0, kPrmFlagsAll));

    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -100);
    EXPECT_EQ(system->GetCurrentScene().Get(kAux3Fader), -250);
    EXPECT_EQ(Save(), saved);
}

TEST_F(EmuProjectServiceTest, AFreshlyStartedConsoleSavesWhatItLoadedByteForByte)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -300, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    system.reset();
    system = std::make_unique<CEmuConsoleSystem>();
    system->Start();
    ASSERT_NE(Save(), saved);
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(Save(), saved);
}

TEST_F(EmuProjectServiceTest, ADamagedFileChangesNothing)
{
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -100, kPrmFlagsAll));
    std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(system->GetCurrentScene(), kFader, -200, kPrmFlagsAll));
    const std::vector<std::uint8_t> before = Save();
    saved.resize(saved.size() - 100); // the outer sizes now run past the end
    EXPECT_FALSE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(system->GetCurrentScene().Get(kFader), -200);
    EXPECT_EQ(Save(), before);
    EXPECT_FALSE(EmuLoadProjectFromMemory(Data({})));
    EXPECT_EQ(Save(), before);
}

} // namespace

namespace {

// The system parameter element whose value stands at the system image's byte.
prm::Address AddressAt(CSysPrmRW& store, int offset)
{
    for (int param = 11; param <= 24; ++param) {
        for (int element = 0; element < 84; ++element) {
            SPrmResolved resolved;
            const prm::Address address = SysPrmAddress(param, 0, element);
            if (store.Resolve(address, resolved) && resolved.member == store.GetRecord() + offset) {
                return address;
            }
        }
    }
    return prm::kNoAddress;
}

TEST_F(EmuProjectServiceTest, TheGlobalRecallFilterComesBackWithTheSceneMemory)
{
    CSysPrmRW& store = system->GetSysStores().Ui();
    // Input channel 32's flag and the first input-channel filter value.
    const prm::Address channel32 = AddressAt(store, 13 + 31);
    const prm::Address value = AddressAt(store, 13 + 60);
    ASSERT_NE(channel32, prm::kNoAddress);
    ASSERT_NE(value, prm::kNoAddress);
    const std::int32_t flag = store.Get(channel32) == 0 ? 1 : 0;
    const std::int32_t setting = store.Get(value) == 0 ? 1 : 0;
    ASSERT_TRUE(SetPrmWithFlags(store, channel32, flag, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(store, value, setting, kPrmFlagsAll));
    const std::vector<std::uint8_t> saved = Save();
    ASSERT_TRUE(SetPrmWithFlags(store, channel32, 1 - flag, kPrmFlagsAll));
    ASSERT_TRUE(SetPrmWithFlags(store, value, 1 - setting, kPrmFlagsAll));

    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(saved)));
    EXPECT_EQ(store.Get(channel32), flag);
    EXPECT_EQ(store.Get(value), setting);
}

} // namespace

namespace {

// A console file's user block: the current user with the user preference
// record "PREF"/"COM " given.
std::vector<std::uint8_t> WithUserBlock(const std::vector<std::uint8_t>& saved, const test::Bytes& preferences)
{
    using test::Section;
    const test::Bytes block =
        Section("USER", Section("CUR ", Section("USER", Section("PREF", Section("COM ", preferences)))));
    // Behind the last top section, inside the root chunk.
    std::vector<std::uint8_t> file = saved;
    file.insert(file.end(), block.begin(), block.end());
    const auto size = static_cast<std::uint32_t>(file.size() - 8);
    for (int i = 0; i < 4; ++i) {
        file[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    }
    return file;
}

TEST_F(EmuProjectServiceTest, AConsoleFilesCurrentUserGivesItsPreferences)
{
    // User parameter 26 (record byte 263) comes from the preference record's byte 7.
    constexpr prm::Address kPreference26 = 0x1800001A;
    CUsrPrmRW& user = system->GetSysStores().CurrentUser();
    const SPrmDesc* desc = prm::UserParamDescriptor(26, 0);
    ASSERT_NE(desc, nullptr);
    const std::int32_t before = user.Get(kPreference26);
    const std::int32_t wanted = before == desc->maximum ? desc->minimum : desc->maximum;
    const test::Bytes preferences = {0, 0, 0, 1, 0, 0, 0, static_cast<std::uint8_t>(wanted)};
    ASSERT_TRUE(EmuLoadProjectFromMemory(Data(WithUserBlock(Save(), preferences))));
    EXPECT_EQ(user.Get(kPreference26), wanted);
}

} // namespace
