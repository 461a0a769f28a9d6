#include "app/CEmuConsoleSystem.h"

#include "app/EmuBridge.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmStores.h"
#include "console/params/PrmImageDefaults.h"
#include "framework/LVariData.h"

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
