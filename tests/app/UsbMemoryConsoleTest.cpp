// The console side built with a USB memory folder: the drive, the song list
// and the project commands over the console's own project host.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/params/CPrmRW.h"
#include "console/stage/CZiraInfoPrms.h"
#include "framework/LVariData.h"
#include "tests/support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class UsbMemoryConsoleTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        m_drive = m_folder / "usb";
        SEmuConsoleHost host;
        host.usbMemoryFolder = m_drive.string();
        m_system = std::make_unique<CEmuConsoleSystem>(host);
        m_system->Start();
    }
    void TearDown() override
    {
        m_system.reset();
        TempFolderTest::TearDown();
    }
    [[nodiscard]] std::string DesktopSave() const
    {
        LVariData bytes;
        EXPECT_TRUE(EmuSaveProjectToMemory(bytes));
        return {reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetLength()};
    }
    static bool SameBlock(const SZiraPortBlock& a, const SZiraPortBlock& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    fs::path m_drive;
    std::unique_ptr<CEmuConsoleSystem> m_system;
    CPath m_projects{"\\OXA\\KQ-52\\PROJ", false, 0};
};

TEST_F(UsbMemoryConsoleTest, AConsoleSaveIsTheDesktopSave)
{
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "LIVE  ")->Start(0);
    EXPECT_EQ(ReadText((m_drive / "OXA/KQ-52/PROJ/LIVE.Q5PJ").string()), DesktopSave());
}

TEST_F(UsbMemoryConsoleTest, ConsoleAndDesktopLoadsLeaveTheSameZiraPorts)
{
    GetZiraInfo(CZiraInfo::kPortA).SetUnitModel(3);
    GetZiraInfo(CZiraInfo::kPortB).SetUnitModel(5);
    const SZiraPortBlock savedA = GetZiraInfo(CZiraInfo::kPortA).Block();
    const SZiraPortBlock savedB = GetZiraInfo(CZiraInfo::kPortB).Block();
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "PORTS")->Start(0);
    const std::string bytes = ReadText((m_drive / "OXA/KQ-52/PROJ/PORTS.Q5PJ").string());
    ASSERT_FALSE(bytes.empty());

    GetZiraInfo(CZiraInfo::kPortA).Reset(-1);
    GetZiraInfo(CZiraInfo::kPortB).Reset(-1);
    ASSERT_FALSE(SameBlock(GetZiraInfo(CZiraInfo::kPortA).Block(), savedA));
    CCmdHandler::New<CDiskCmdProjLoad>(m_projects, "PORTS.Q5PJ")->Start(0x7FFFF);
    const SZiraPortBlock consoleA = GetZiraInfo(CZiraInfo::kPortA).Block();
    const SZiraPortBlock consoleB = GetZiraInfo(CZiraInfo::kPortB).Block();

    GetZiraInfo(CZiraInfo::kPortA).Reset(-1);
    GetZiraInfo(CZiraInfo::kPortB).Reset(-1);
    LVariData data;
    data.Append(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(EmuLoadProjectFromMemory(data));
    EXPECT_TRUE(SameBlock(GetZiraInfo(CZiraInfo::kPortA).Block(), consoleA));
    EXPECT_TRUE(SameBlock(GetZiraInfo(CZiraInfo::kPortB).Block(), consoleB));
    EXPECT_TRUE(SameBlock(consoleA, savedA));
    EXPECT_TRUE(SameBlock(consoleB, savedB));
}

TEST_F(UsbMemoryConsoleTest, FormatMakesTheSystemFoldersAndTheDriveGoesWithTheConsole)
{
    EXPECT_EQ(EmuDriveReady(), 0);
    std::ofstream(m_drive / "STRAY.DAT") << "x";
    EXPECT_EQ(EmuDriveFormat(), 0);
    EXPECT_FALSE(fs::exists(m_drive / "STRAY.DAT"));
    for (const char* folder : {"OXA/KQ-64/SONGS", "OXA/KQ-52/USERS", "OXA/KQ-52/PROJ"}) {
        EXPECT_TRUE(fs::is_directory(m_drive / folder)) << folder;
    }
    EXPECT_NE(GetDiskProjectHost(), nullptr);
    m_system.reset();
    EXPECT_EQ(GetDiskProjectHost(), nullptr);
    EXPECT_EQ(EmuDriveReady(), -5001);
}

TEST_F(UsbMemoryConsoleTest, FileDatesFollowTheConsolesDateFormat)
{
    // 5 March 2010, 14:07 packed.
    const std::uint32_t packed = (30u << 25 | 3u << 21 | 5u << 16) | (14u << 11 | 7u << 5);
    ASSERT_NE(EmuGetConsole().systemStore, nullptr);
    const struct {
        std::int32_t format;
        const char* text;
    } cases[] = {{2, "2010/03/05 14:07"}, {1, "05/03/2010 14:07"}, {0, "03/05/2010 14:07"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SetPrmWithFlags(*EmuGetConsole().systemStore, 0x17000022, c.format, 13));
        EXPECT_EQ(FormatFileDate(packed, -1), c.text);
    }
}

} // namespace
