/*
 * Tests the console's disk commands against a temporary drive folder: result texts, file delete
 * and rename, format, and project save and load. Each command is made with CCmdHandler::New and
 * run with Start, and its outcome is checked through the files on disk, the song playlist,
 * drive-change listener counts and the popup message at the front of the LCD group. Project bytes
 * come from the test project host, which the fixture installs for the whole test and removes in
 * its destructor. Replacing an existing project is confirmed by pressing an F-key on the popup.
 */
#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/disk/CDriveInfo.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/library/CLibManager.h"

#include "tests/console/disk/DiskTestSupport.h"
#include "tests/console/disk/WavTestSupport.h"
#include "tests/console/lcd/LCDTestSupport.h"
#include "tests/console/project/ProjectTestHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Counts mount and change notifications while it exists, so each test sees only the notifications
// sent after it made one.
class CCountingListener : public CDriveInfoListener {
public:
    void OnDriveMounted() override { ++mounted; }
    void OnDriveChanged() override { ++changed; }
    int mounted = 0;
    int changed = 0;
};

class CDiskCmdTest : public test::CLCDTest {
protected:
    CDiskCmdTest() { SetDiskProjectHost(&m_project); }
    ~CDiskCmdTest() override { SetDiskProjectHost(nullptr); }

    void Write(const std::string& relative, const std::string& bytes)
    {
        // Paths are given with forward slashes relative to the temporary drive, and missing parent
        // folders are created before the write.
        const fs::path path = m_temp.Folder() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string Read(const std::string& relative) const
    {
        std::ifstream in(m_temp.Folder() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Returns nullptr both when no window is open and when the front window is some other kind of
    // popup.
    [[nodiscard]] CLCDWindowPopupMsg* Message() { return dynamic_cast<CLCDWindowPopupMsg*>(Group().GetFront()); }
    bool Press(int n)
    {
        // The strip is rebuilt first so that it reflects the window now in front, then the key at
        // slot n of the first buffer is pressed; an empty slot answers false.
        FKeys().Rebuild();
        CHMIFKeyCmdr* commander = FKeys().GetBuffer(0).At(n);
        return commander != nullptr && commander->Press();
    }
    void ExpectMessage(const char* title, const char* text1, const char* text2 = "")
    {
        CLCDWindowPopupMsg* message = Message();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetTitleText(), title);
        EXPECT_EQ(message->GetText1(), text1);
        EXPECT_EQ(message->GetText2(), text2);
    }
    [[nodiscard]] std::vector<std::string> Entries(const std::string& relative) const
    {
        std::vector<std::string> names;
        // The paths are sorted so that comparisons do not depend on the order in which the host
        // lists directory entries.
        for (const auto& entry : fs::recursive_directory_iterator(m_temp.Folder() / relative)) {
            names.push_back(fs::relative(entry.path(), m_temp.Folder()).string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    CDiskTask m_diskTask;
    test::TempDrive m_temp;
    test::ProjectHost m_project;
    // Console paths use backslashes and start at the drive root; the test writes the same folders
    // with forward slashes.
    CPath m_songs{"\\OXA\\KQ-64\\SONGS", false, 0};
    CPath m_projects{"\\OXA\\KQ-52\\PROJ", false, 0};
};

TEST_F(CDiskCmdTest, ResultsShowTheirTexts)
{
    // Codes paired with nullptr have no text, so callers must handle a null result, for example
    // for 1, 0 and -5021.
    const std::pair<std::int32_t, const char*> cases[] = {
        {-100, "Unknown format."}, {-99, "Library not exist."}, {-2, "Write error."},  {-1, "Read error."},
        {-5004, "Alredy mounted."}, {-5014, "No file/path entry."}, {1, nullptr},     {0, nullptr},
        {-5021, nullptr},
    };
    for (const auto& [result, text] : cases) {
        SCOPED_TRACE(result);
        if (text == nullptr) {
            EXPECT_EQ(DiskCmdResultText(result), nullptr);
        } else {
            EXPECT_STREQ(DiskCmdResultText(result), text);
        }
    }
}

TEST_F(CDiskCmdTest, DeletingAMissingFileShowsItsCause)
{
    CCountingListener listener;
    CCmdHandler::New<CDiskCmdFileDeleteGen>(m_songs, "NONE.WAV")->Start(0);
    ExpectMessage("ERROR", "No file/path entry.");
    // A delete that fails sends no drive-change notification.
    EXPECT_EQ(listener.changed, 0);
}

TEST_F(CDiskCmdTest, DeletingASongTakesItOffTheSongList)
{
    Write("OXA/KQ-64/SONGS/A.WAV", test::Wav());
    Write("OXA/KQ-64/SONGS/B.WAV", test::Wav());
    Write("OTHER/B.WAV", test::Wav());
    ASSERT_EQ(GetDiskPlaylist().Rebuild(), 0);
    ASSERT_EQ(GetDiskPlaylist().GetCount(), 2);
    CCountingListener listener;

    // A file outside the song folder is deleted and the drive reports a change, but the playlist
    // keeps its two songs.
    CCmdHandler::New<CDiskCmdFileDeleteGen>(CPath("\\OTHER", false, 0), "B.WAV")->Start(0);
    EXPECT_EQ(GetDiskPlaylist().GetCount(), 2);
    EXPECT_EQ(listener.changed, 1);

    CCmdHandler::New<CDiskCmdFileDeleteGen>(m_songs, "A.WAV")->Start(0);
    EXPECT_EQ(GetDiskPlaylist().GetCount(), 1);
    EXPECT_FALSE(GetDiskPlaylist().Contains("A.WAV"));
    EXPECT_FALSE(fs::exists(m_temp.Folder() / "OXA/KQ-64/SONGS/A.WAV"));
    EXPECT_EQ(listener.changed, 2);
    EXPECT_EQ(Message(), nullptr);
}

TEST_F(CDiskCmdTest, RenamingTrimsTheNameAndAddsTheExtension)
{
    Write("OXA/KQ-64/SONGS/OLD.WAV", test::Wav());
    ASSERT_EQ(GetDiskPlaylist().Rebuild(), 0);
    // "AB  " loses its trailing spaces and gains ".WAV", so the new name is AB.WAV before the
    // command has run.
    auto* command = CCmdHandler::New<CDiskCmdFileRenameGen>(m_songs, "OLD.WAV", "AB  ", "WAV");
    EXPECT_EQ(command->GetNewName(), "AB.WAV");
    command->Start(0);
    EXPECT_TRUE(fs::exists(m_temp.Folder() / "OXA/KQ-64/SONGS/AB.WAV"));
    EXPECT_TRUE(GetDiskPlaylist().Contains("AB.WAV"));
    EXPECT_FALSE(GetDiskPlaylist().Contains("OLD.WAV"));

    Write("OXA/KQ-64/SONGS/TAKEN.WAV", "t");
    CCmdHandler::New<CDiskCmdFileRenameGen>(m_songs, "AB.WAV", "TAKEN", "WAV")->Start(0);
    // Renaming onto an existing name shows an error, and the content of the existing file, "t", is
    // left as it was.
    ExpectMessage("ERROR", "File/Path is already exist.");
    EXPECT_EQ(Read("OXA/KQ-64/SONGS/TAKEN.WAV"), "t");
}

TEST_F(CDiskCmdTest, FormatLeavesTheSystemFoldersAndWhatIsNotTheConsoles)
{
    Write("OXA/KQ-64/SONGS/A.WAV", test::Wav());
    Write("OXA/NB-70M/P.NB7CFG", "p");
    Write("_SPEEDTEST.DAT", "t");
    Write("X/Y/Z.DAT", "z");
    CCountingListener listener;
    CCmdHandler::New<CDiskCmdFormat>()->Start(0);
    // The expected tree keeps the three system folders under OXA, recreated empty, and keeps
    // X/Y/Z.DAT; OXA/NB-70M and _SPEEDTEST.DAT are gone and so is the song.
    EXPECT_EQ(Entries(""), (std::vector<std::string>{"OXA", "OXA/KQ-52", "OXA/KQ-52/PROJ", "OXA/KQ-52/USERS",
                                                     "OXA/KQ-64", "OXA/KQ-64/SONGS", "X", "X/Y", "X/Y/Z.DAT"}));
    ExpectMessage("FORMAT", "Completed.");
    EXPECT_EQ(Message()->GetButtonLabel(), "CLOSE");
    // A format counts as one mount, and the playlist is left empty afterwards.
    EXPECT_EQ(listener.mounted, 1);
    EXPECT_EQ(GetDiskPlaylist().GetCount(), 0);
}

TEST(CDiskCmdNoHostTest, AFormatWithoutAMediumFails)
{
    // With no disk host installed, the format reports -5001 from Execute and no popup is involved.
    EXPECT_EQ(CDiskCmdFormat().Execute(0), -5001);
}

// Keeps what the load leaves in its maps before the command goes.
class CInspectedLoad : public CDiskCmdProjLoad {
public:
    using CDiskCmdProjLoad::CDiskCmdProjLoad;
    // Records the result, the library lock state and the skip map before the base Finish runs,
    // because the command may be released once the base Finish returns.
    void Finish(std::int32_t result) override
    {
        s_result = result;
        s_locked = IsLibSystemLocked();
        s_skipped.clear();
        for (std::int32_t i = 0; i < project::kSectionCount; ++i) {
            if (GetSkipMap().Test(i)) {
                s_skipped.push_back(i);
            }
        }
        CDiskCmdProjLoad::Finish(result);
    }
    static inline std::int32_t s_result = 0;
    static inline bool s_locked = false;
    static inline std::vector<std::int32_t> s_skipped;
};

TEST_F(CDiskCmdTest, SavingWritesTheDesktopsBytesUnderTheGivenName)
{
    const test::Bytes desktop = m_project.Save();
    // The trailing spaces are trimmed and the project extension Q5PJ is added, giving LIVE.Q5PJ.
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "LIVE  ")->Start(0);
    EXPECT_EQ(Message(), nullptr);
    const std::string saved = Read("OXA/KQ-52/PROJ/LIVE.Q5PJ");
    EXPECT_EQ(saved, std::string(desktop.begin(), desktop.end()));

    // Without a name the first free one is taken.
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects)->Start(0);
    // With PROJ00.Q5PJ not yet present, the unique-name scan starts at 00.
    EXPECT_TRUE(fs::exists(m_temp.Folder() / "OXA/KQ-52/PROJ/PROJ00.Q5PJ"));
}

TEST_F(CDiskCmdTest, SavingAgainAsksBeforeReplacing)
{
    Write("OXA/KQ-52/PROJ/LIVE.Q5PJ", "old");
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "LIVE")->Start(0);
    // The existing file keeps its "old" bytes until the user confirms.
    EXPECT_EQ(Read("OXA/KQ-52/PROJ/LIVE.Q5PJ"), "old");
    ExpectMessage("CAUTION", "LIVE.Q5PJ already exists.", "Do you want to replace it?");
    FKeys().Rebuild();
    // Slot 7 carries the REPLACE key while the caution popup is shown; pressing it writes the
    // desktop bytes and closes the popup.
    EXPECT_EQ(KeyLabel(7), "REPLACE");
    EXPECT_TRUE(Press(7));
    const test::Bytes desktop = m_project.Save();
    EXPECT_EQ(Read("OXA/KQ-52/PROJ/LIVE.Q5PJ"), std::string(desktop.begin(), desktop.end()));
    EXPECT_EQ(Message(), nullptr);
}

TEST_F(CDiskCmdTest, ReplacingAFolderEndsWithoutAMessage)
{
    fs::create_directories(m_temp.Folder() / "OXA/KQ-52/PROJ/DIR.Q5PJ");
    Write("OXA/KQ-52/PROJ/DIR.Q5PJ/KEEP", "k");
    // A folder named like the project file is left alone with its content intact, and no message
    // is shown.
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "DIR")->Start(1);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_EQ(Read("OXA/KQ-52/PROJ/DIR.Q5PJ/KEEP"), "k");
}

TEST_F(CDiskCmdTest, LoadingTakesOnlyTheMaskedSections)
{
    CCmdHandler::New<CDiskCmdProjSaveGen>(m_projects, "LIVE")->Start(0);
    const int applies = m_project.applies;
    // Start's argument is the section mask: 1 sets only bit 0, so every section from 1 to
    // kSectionCount - 1 shows up in the skip map.
    CCmdHandler::New<CInspectedLoad>(m_projects, "LIVE.Q5PJ")->Start(1);
    EXPECT_EQ(CInspectedLoad::s_result, 0);
    // The library system is locked while the load finishes and is unlocked again once the command
    // is done.
    EXPECT_TRUE(CInspectedLoad::s_locked);
    EXPECT_FALSE(IsLibSystemLocked());
    // The project host's apply is called once for the whole load.
    EXPECT_EQ(m_project.applies, applies + 1);
    std::vector<std::int32_t> expected;
    for (std::int32_t i = 1; i < project::kSectionCount; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(CInspectedLoad::s_skipped, expected);
    EXPECT_EQ(Message(), nullptr);
}

TEST_F(CDiskCmdTest, LoadingWhatIsNoProjectShowsWhy)
{
    // 0x7FFFF is the mask used for these failing loads.
    CCmdHandler::New<CInspectedLoad>(m_projects, "NONE.Q5PJ")->Start(0x7FFFF);
    EXPECT_EQ(CInspectedLoad::s_result, kFsNoEntry);
    ExpectMessage("ERROR", "No file/path entry.");
    (void)Group().CloseLayerRange(-1, -1);

    // 64 bytes of 'j' make a file that exists but is not a project, so the load ends with -100 and
    // "Unknown format." rather than a read error.
    Write("OXA/KQ-52/PROJ/JUNK.Q5PJ", std::string(64, 'j'));
    CCmdHandler::New<CInspectedLoad>(m_projects, "JUNK.Q5PJ")->Start(0x7FFFF);
    EXPECT_EQ(CInspectedLoad::s_result, -100);
    ExpectMessage("ERROR", "Unknown format.");
}

} // namespace
