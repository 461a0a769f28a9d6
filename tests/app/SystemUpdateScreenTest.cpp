// The program update used as a person uses it: the SYSTEM key, F7 and its
// confirmation, SHIFT+F7 and SELECT UPDATE SECTION, all through the bridge,
// over a drive folder of the test's own.

#include "app/CEmuConsoleSystem.h"
#include "app/bridge/EmuBridge.h"
#include "console/disk/CDriveInfo.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CHMIToolkit.h"
#include "console/lcd/CLCDGraphDevice.h"
#include "console/lcd/CLCDPalette.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibManager.h"
#include "console/params/CPrmRW.h"
#include "console/params/UserRights.h"
#include "console/runtime/CRtmTaskKinds.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/system/SystemUpdateCmd.h"
#include "console/screens/system/SystemUpdateScreens.h"
#include "platform/HeadlessWindowSystem.h"
#include "tests/app/DiskHostDecorator.h"
#include "tests/app/EmuSystemTestSupport.h"
#include "tests/support/PaneSearch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kSystemKey = 0x0C08;
constexpr std::int32_t SoftKey(int n) { return 0x0300 + n; }

// Records what the update does with the drive; a size may be refused.
class CWatchedDrive : public test::CDriveDecorator {
public:
    using CDriveDecorator::CDriveDecorator;
    std::int32_t Open(const char* path, EDiskOpenMode mode) override
    {
        const std::int32_t handle = m_inner.Open(path, mode);
        if (handle >= 0 && mode == EDiskOpenMode::kRead) {
            opened.emplace_back(path);
        }
        return handle;
    }
    std::int32_t Read(std::int32_t h, void* b, std::int32_t n) override
    {
        reads.push_back(n);
        if (onRead) {
            onRead();
        }
        return m_inner.Read(h, b, n);
    }
    std::int64_t GetSize(std::int32_t h) override { return refuseSize ? -1 : m_inner.GetSize(h); }

    std::vector<std::string> opened;
    std::vector<std::int32_t> reads;
    std::function<void()> onRead;
    bool refuseSize = false;
};

class SystemUpdateScreenTest : public test::EmuSystemFixture {
protected:
    // The console over a drive folder of its own, the drive watched, SYSTEM shown.
    SystemUpdateScreenTest()
    {
        std::string pattern = (fs::temp_directory_path() / "kq-update-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_drive = pattern;
        SEmuConsoleHost host;
        host.usbMemoryFolder = m_drive.string();
        system.reset();
        system = std::make_unique<CEmuConsoleSystem>(host);
        system->Start();
        Ticks(2);
        m_plain = &DiskHost();
        m_watched = std::make_unique<CWatchedDrive>(*m_plain);
        SetDiskHost(m_watched.get());
        Press(kSystemKey);
        m_systemScreen = Front();
    }
    ~SystemUpdateScreenTest() override
    {
        SetDiskHost(m_plain);
        // The lock of a completed update lasts for the run; the next test starts anew.
        SetLibSystemLock(false);
        system.reset();
        std::error_code ignored;
        fs::remove_all(m_drive, ignored);
    }

    void SetShift(bool on) { windows.SetModifierFlags(on ? std::uint32_t{platform::kModifierShift} : 0u); }
    void WriteFile(const char* name, std::size_t size)
    {
        std::ofstream out(m_drive / name, std::ios::binary);
        const std::string bytes(size, 'p');
        out << bytes;
    }
    // F7, then SYSTEM UPDATE of the confirmation.
    void UpdateFromF7()
    {
        Press(SoftKey(6));
        ASSERT_EQ(FrontTitle(), "CONFIRMATION");
        EXPECT_EQ(KeyLabel(7), "SYSTEM\rUPDATE");
        Press(SoftKey(7));
    }
    void OpenSelectUpdateSection()
    {
        SetShift(true);
        Press(SoftKey(6));
        SetShift(false);
    }
    [[nodiscard]] static bool LibraryAnswersLocked()
    {
        static const std::uint8_t form[] = {0, 0xFF, 0, 0, 0x7D, 0xA3, 0x3B, 0x85, 0xFF, 0xFF, 0, 0};
        CLibManager* fx = GetUserLibManager(1);
        return fx != nullptr && fx->SetRaw(5, form, sizeof form) == lib::kResultSystemLocked;
    }

    fs::path m_drive;
    std::unique_ptr<CWatchedDrive> m_watched;
    CDiskHost* m_plain = nullptr;
    CHMIWindow* m_systemScreen = nullptr;
};

TEST_F(SystemUpdateScreenTest, TheModelsNameComesBeforeItsCodeName)
{
    WriteFile("KQ-52.PRG", 100);
    WriteFile("ZKT52.PRG", 100);
    UpdateFromF7();
    ASSERT_FALSE(m_watched->opened.empty());
    EXPECT_NE(m_watched->opened.back().find("KQ-52.PRG"), std::string::npos);
    EXPECT_EQ(m_watched->reads, (std::vector<std::int32_t>{100}));

    // Another run of the console, with the code name alone.
    fs::remove(m_drive / "KQ-52.PRG");
    SetLibSystemLock(false);
    m_watched->opened.clear();
    m_watched->reads.clear();
    auto* command = CCmdHandler::New<CCmdUpdateSystem>();
    EXPECT_EQ(command->ReadFile(system_update::kTypeAll), 0);
    EXPECT_EQ(command->GetFileName(), "ZKT52.PRG");
    EXPECT_NE(m_watched->opened.back().find("ZKT52.PRG"), std::string::npos);
    command->Finish(0);
}

// The file passes through one piece-sized buffer: three reads for 25,000
// bytes, each after the progress moved one piece on, under SYSTEM UPDATE.
TEST_F(SystemUpdateScreenTest, TheFileIsReadInPiecesWithOneProgressStepEach)
{
    WriteFile("KQ-52.PRG", 25000);
    std::vector<std::int32_t> positions;
    std::vector<std::int32_t> totals;
    std::vector<std::string> titles;
    m_watched->onRead = [&] {
        titles.push_back(FrontTitle());
        const auto panes = test::PanesOf<CHMIPaneCmdInfo>(Front());
        CCmdHandler* command = panes.empty() ? nullptr : panes.front()->GetCommand();
        ASSERT_NE(command, nullptr);
        positions.push_back(command->GetPosition());
        totals.push_back(command->GetTotal());
    };
    UpdateFromF7();
    EXPECT_EQ(m_watched->reads, (std::vector<std::int32_t>{10240, 10240, 4520}));
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(titles, (std::vector<std::string>(3, "SYSTEM UPDATE")));
    // Two outer steps of three pieces each: 6 in all, one piece per read.
    EXPECT_EQ(totals, (std::vector<std::int32_t>(3, 6)));
    EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST_F(SystemUpdateScreenTest, ACompletedUpdateLocksKeysAndLibrariesUntilTheRestart)
{
    WriteFile("KQ-52.PRG", 0); // an empty file is a whole file
    UpdateFromF7();
    CHMIWindow* done = Front();
    ASSERT_NE(dynamic_cast<CLCDWinPopupUpdateLock*>(done), nullptr);
    EXPECT_EQ(done->GetTitle(), nullptr);
    EXPECT_EQ(CHMIPaneCmdInfo::GetOpenCount(), 0);
    EXPECT_TRUE(LibraryAnswersLocked());
    for (const std::int32_t key : {SoftKey(0), SoftKey(6), kSystemKey, 0x0C00}) {
        Press(key);
        EXPECT_EQ(Front(), done) << key;
    }
    EXPECT_EQ(UpdateResult().code, 0);
}

TEST_F(SystemUpdateScreenTest, NoProgramFileFailsAndMayBeClosed)
{
    UpdateFromF7();
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(dynamic_cast<CLCDWinPopupUpdateLock*>(Front()), nullptr);
    EXPECT_EQ(UpdateResult().code, 5);
    EXPECT_EQ(UpdateResultText(UpdateResult().code, 0), "System program is not found.");
    EXPECT_EQ(KeyLabel(7), "CLOSE");
    EXPECT_FALSE(LibraryAnswersLocked());
    Press(SoftKey(7));
    EXPECT_EQ(Front(), m_systemScreen);
}

// A size the drive cannot give is no whole file: the program is abnormal.
TEST_F(SystemUpdateScreenTest, ASizeThatCannotBeTakenIsAbnormal)
{
    WriteFile("KQ-52.PRG", 300);
    m_watched->refuseSize = true;
    UpdateFromF7();
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(UpdateResult().code, 6);
    EXPECT_TRUE(m_watched->reads.empty());
    EXPECT_FALSE(LibraryAnswersLocked());
}

TEST_F(SystemUpdateScreenTest, WithoutTheUsbMemoryNothingStarts)
{
    ASSERT_NE(GetDiskTask(), nullptr);
    GetDiskTask()->SetDriveMounted(false);
    WriteFile("KQ-52.PRG", 10);
    Press(SoftKey(6));
    EXPECT_EQ(FrontTitle(), "ERROR");
    EXPECT_EQ(FrontText(1), system_update::kNoUsbMemory);
    EXPECT_EQ(Front()->GetOpener(), m_systemScreen);
    EXPECT_TRUE(m_watched->opened.empty());
    GetDiskTask()->SetDriveMounted(true);
}

TEST_F(SystemUpdateScreenTest, WithoutTheSystemRightF7IsRefusedButShiftF7Opens)
{
    ASSERT_TRUE(GetUsrPrmRW().SetClamped(user_rights::kSingleRights, 0));
    Ticks(2);
    Press(SoftKey(6));
    EXPECT_EQ(FrontTitle(), "CAUTION");
    EXPECT_EQ(FrontText(1), "This operation is not allowed.");
    Press(SoftKey(7));
    ASSERT_EQ(Front(), m_systemScreen);

    OpenSelectUpdateSection();
    EXPECT_EQ(FrontTitle(), "SELECT UPDATE SECTION");
    EXPECT_EQ(Front()->GetOpener(), m_systemScreen);
    const char* labels[] = {"ALL", "MAIN", "PANEL", "FADER", "", "", "ERASE\rPARAM", "CLOSE"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(KeyLabel(n), labels[n]) << n;
    }
}

// On a KQ-52 the FADER section writes nothing and still completes.
TEST_F(SystemUpdateScreenTest, EachSectionKeyReadsTheFileAndCompletes)
{
    WriteFile("KQ-52.PRG", 20);
    OpenSelectUpdateSection();
    ASSERT_EQ(FrontTitle(), "SELECT UPDATE SECTION");
    Press(SoftKey(3));
    EXPECT_EQ(m_watched->reads, (std::vector<std::int32_t>{20}));
    EXPECT_NE(dynamic_cast<CLCDWinPopupUpdateLock*>(Front()), nullptr);
}

TEST_F(SystemUpdateScreenTest, EraseParamRunsUnderTheUntitledProgressWindowWithoutAMessage)
{
    OpenSelectUpdateSection();
    ASSERT_EQ(FrontTitle(), "SELECT UPDATE SECTION");
    EmuKeyDown(SoftKey(6));
    EmuKeyUp(SoftKey(6));
    Ticks(3);
    EXPECT_EQ(Front(), m_systemScreen);
    EXPECT_TRUE(m_watched->reads.empty());
    EXPECT_FALSE(LibraryAnswersLocked());
}

// The SYSTEM UPDATE progress window waits: the screen and transport keys
// are swallowed, the soft keys pass.
TEST_F(SystemUpdateScreenTest, TheProgressWindowSwallowsScreenAndTransportKeys)
{
    const CSystemUpdateScreens* screens = CSystemUpdateScreens::Get();
    ASSERT_NE(screens, nullptr);
    CHMIWindow* progress = OpenCmdProgressWindow(screens->GetProgressLayout(), nullptr, nullptr);
    ASSERT_NE(progress, nullptr);
    EXPECT_STREQ(progress->GetTitle(), "SYSTEM UPDATE");
    const struct {
        std::int32_t key;
        bool swallowed;
    } cases[] = {{2 << 7, true}, {(2 << 7) | 5, true}, {12 << 7, true}, {(12 << 7) | 3, true}, {SoftKey(0), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(progress->OnKeyDown(c.key), c.swallowed) << c.key;
    }
    EXPECT_EQ(CancelCmdProgressWindow(progress), 1);
}

} // namespace

namespace {

// An update whose work answers a result of the test's choice.
class CUpdateAnswering : public CCmdUpdateSystem {
public:
    explicit CUpdateAnswering(std::int32_t result) : m_result(result) {}
    std::int32_t Execute(std::intptr_t /*type*/) override { return m_result; }

private:
    std::int32_t m_result;
};

// Each result its code, its window and the library lock.
TEST_F(SystemUpdateScreenTest, TheResultChoosesTheCodeTheWindowAndTheLock)
{
    const struct {
        std::int32_t result;
        std::int32_t code;
        bool closable;
    } cases[] = {{1, 5, true}, {2, 5, true}, {3, 6, true}, {5, 7, true}, {4, 0, false}, {9, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        auto* command = CCmdHandler::New<CUpdateAnswering>(c.result);
        EXPECT_TRUE(LibraryAnswersLocked());
        command->Start(system_update::kTypeAll);
        Ticks(3);
        EXPECT_EQ(UpdateResult().code, c.code);
        EXPECT_EQ(UpdateResultText(c.code, 0).empty(), c.code == 0);
        EXPECT_EQ(FrontTitle(), "ERROR");
        EXPECT_EQ(dynamic_cast<CLCDWinPopupUpdateLock*>(Front()) == nullptr, c.closable);
        EXPECT_EQ(LibraryAnswersLocked(), !c.closable);
        EXPECT_EQ(KeyLabel(7), c.closable ? "CLOSE" : "");
        (void)Front()->RequestClose();
        Ticks(2);
        SetLibSystemLock(false);
    }
}

} // namespace

namespace {

// "Update failed." stands on the first line and the reason under it.
TEST_F(SystemUpdateScreenTest, TheFailedWindowShowsTheReasonUnderItsLine)
{
    UpdateFromF7();
    ASSERT_EQ(FrontTitle(), "ERROR");
    const auto panes = test::PanesOf<CHMIPaneGen>(Front());
    ASSERT_EQ(panes.size(), 1u);
    const SPoint16 at = panes.front()->GetAbsOrigin();
    const SColorARGB pen = LCDIndexColor(34);
    // Pen pixels in a band of 24 rows from y, 150 pixels either side of the reason's centre.
    const auto penPixels = [&](int y) {
        int count = 0;
        for (int row = y; row < y + 24; ++row) {
            for (int x = at.x - 150; x < at.x + 150; ++x) {
                SColorARGB c;
                std::memcpy(&c, system->GetLcdDevice().PixelAddress(x, row), sizeof c);
                count += c == pen ? 1 : 0;
            }
        }
        return count;
    };
    Ticks(2);
    EXPECT_GT(penPixels(at.y), 0);
    const int lineAbove = at.y - 46; // "Update failed." in the window's places
    EXPECT_GT(penPixels(lineAbove), 0);

    UpdateResult().code = 0; // no reason: nothing under the line
    Front()->RequestRedraw();
    Ticks(2);
    EXPECT_EQ(penPixels(at.y), 0);
    EXPECT_GT(penPixels(lineAbove), 0);
}

} // namespace
