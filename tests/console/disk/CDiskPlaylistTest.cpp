/*
 * Tests the song playlist, which scans a song folder for playable WAV files, keeps them in name
 * order under numbers and stays in step with single-file adds, renames and removes. Each change
 * that alters the list fires the song-list-changed callback, counted in g_changes. The later tests
 * cover the thousand-song limit, a scan cancelled by an unmounted drive, and drive listeners that
 * hear mounts and changes in registration order, including one that leaves during its own call.
 */
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CDriveInfo.h"

#include "tests/console/disk/DiskTestSupport.h"
#include "tests/console/disk/WavTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Counts calls of the song-list-changed callback; SetUp resets it before each test.
int g_changes = 0;

class CDiskPlaylistTest : public test::DriveFolderFixture {
protected:
    void SetUp() override
    {
        DriveFolderFixture::SetUp();
        g_changes = 0;
        // The callback is cleared in TearDown so that it never reaches into a finished test.
        SetSongListChanged([] { ++g_changes; });
    }
    void TearDown() override
    {
        SetSongListChanged(nullptr);
        DriveFolderFixture::TearDown();
    }
    void Song(const std::string& name, std::uint32_t seconds = 1)
    {
        // The WAV data size scales with seconds, and a 3-second song later reports a duration of
        // 3.
        WriteHostFile("SONGS/" + name, test::Wav({.dataSize = seconds * 176400}));
    }
    std::vector<std::string> Songs()
    {
        std::vector<std::string> names;
        CFileInfoWav song;
        // GetAt returns false past the last index, which ends the loop.
        for (std::int32_t i = 0; m_list.GetAt(song, i); ++i) {
            names.push_back(song.GetName());
        }
        return names;
    }

    CDiskPlaylist m_list{CPath("\\SONGS", false, 0)};
};

TEST_F(CDiskPlaylistTest, RebuildListsPlayableWavFilesInNameOrder)
{
    Song("b.wav", 3);
    Song("A.WAV");
    Song("a.wav");
    WriteHostFile("SONGS/notes.txt", "x");
    // Files that are not playable WAV files are left out: a text file, a bare 4-byte RIFF header
    // and a folder named DIR.WAV.
    WriteHostFile("SONGS/broken.wav", "RIFF");
    std::filesystem::create_directories(m_drive / "SONGS" / "DIR.WAV");
    EXPECT_EQ(m_list.Rebuild(), 0);
    // A.WAV and a.wav compare equal when case is ignored and both stay in the list; b.wav, the
    // 3-second song, comes last.
    EXPECT_EQ(Songs(), (std::vector<std::string>{"A.WAV", "a.wav", "b.wav"}));
    EXPECT_EQ(m_list.GetCount(), 3);
    EXPECT_STREQ(m_list.GetFolderText(), "\\SONGS");
    CFileInfoWav last;
    ASSERT_TRUE(m_list.GetLast(last));
    EXPECT_EQ(last.GetDuration(), 3u);
    EXPECT_TRUE(m_list.Contains("a.wav"));
    EXPECT_FALSE(m_list.Contains("notes.txt"));
    EXPECT_GT(g_changes, 0);

    // A second rebuild starts from an empty list.
    EXPECT_EQ(m_list.Rebuild(), 0);
    // The second rebuild does not add the songs again; the count stays at 3.
    EXPECT_EQ(m_list.GetCount(), 3);
}

TEST_F(CDiskPlaylistTest, StepMovesInListOrderAndStopsAtTheEnds)
{
    Song("1.WAV");
    Song("2.WAV");
    Song("3.WAV");
    ASSERT_EQ(m_list.Rebuild(), 0);
    CFileInfoWav first;
    CFileInfoWav last;
    ASSERT_TRUE(m_list.GetFirst(first));
    ASSERT_TRUE(m_list.GetLast(last));
    CFileInfoWav out;
    // Steps are given as a song number plus an offset; from the last song, +2 with false answers
    // the last song again, and with true it fails.
    EXPECT_TRUE(m_list.Step(out, last.GetNumber(), 2, false));
    EXPECT_EQ(out.GetName(), "3.WAV");
    EXPECT_FALSE(m_list.Step(out, last.GetNumber(), 2, true));
    EXPECT_TRUE(m_list.Step(out, first.GetNumber(), 5, true));
    EXPECT_EQ(out.GetName(), "3.WAV");
    EXPECT_TRUE(m_list.Step(out, last.GetNumber(), -1, true));
    EXPECT_EQ(out.GetName(), "2.WAV");
    // A number that is not in the list fails every lookup, and IndexOfNumber answers -1.
    EXPECT_FALSE(m_list.Step(out, 999, 1, false));
    EXPECT_EQ(m_list.IndexOfNumber(last.GetNumber()), 2);
    EXPECT_EQ(m_list.IndexOfNumber(999), -1);
    ASSERT_TRUE(m_list.GetByNumber(out, first.GetNumber()));
    EXPECT_EQ(out.GetName(), "1.WAV");
}

TEST_F(CDiskPlaylistTest, AddRemoveAndRenameKeepTheListInStep)
{
    Song("B.WAV");
    ASSERT_EQ(m_list.Rebuild(), 0);
    Song("A.WAV");
    // A second add of the same name and an add of a file that does not exist leave the list
    // unchanged.
    m_list.AddFile("A.WAV", false, false);
    m_list.AddFile("A.WAV", false, false);
    m_list.AddFile("NONE.WAV", false, false);
    EXPECT_EQ(Songs(), (std::vector<std::string>{"A.WAV", "B.WAV"}));

    const int before = g_changes;
    // The renamed entry moves to its new sorted place, and the change fires exactly one callback.
    m_list.RenameFile("A.WAV", "C.WAV");
    EXPECT_EQ(Songs(), (std::vector<std::string>{"B.WAV", "C.WAV"}));
    EXPECT_EQ(g_changes, before + 1);
    // Renaming or removing a name that is not in the list fires no callback.
    m_list.RenameFile("NONE.WAV", "D.WAV");
    m_list.RemoveFile("NONE.WAV");
    EXPECT_EQ(g_changes, before + 1);
    m_list.RemoveFile("B.WAV");
    EXPECT_EQ(Songs(), (std::vector<std::string>{"C.WAV"}));
    EXPECT_EQ(g_changes, before + 2);
}

TEST_F(CDiskPlaylistTest, TheListHoldsAtMostAThousandSongs)
{
    const std::string wav = test::Wav();
    // 1005 files are written, five more than the list can hold.
    for (int i = 0; i < 1005; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SONGS/%04d.WAV", i);
        WriteHostFile(name, wav);
    }
    // The scan stops once kMaxSongs entries are in, which Rebuild reports as kScanStopped.
    EXPECT_EQ(m_list.Rebuild(), CDiskScan::kScanStopped);
    EXPECT_EQ(m_list.GetCount(), CDiskPlaylist::kMaxSongs);
}

TEST_F(CDiskPlaylistTest, AnUnmountedDriveCancelsTheScan)
{
    Song("A.WAV");
    CDiskTask task;
    // While the task marks the drive unmounted, Rebuild aborts and leaves the list empty;
    // MountDrive marks it mounted again.
    task.SetDriveMounted(false);
    EXPECT_EQ(m_list.Rebuild(), CDiskScan::kScanAborted);
    EXPECT_EQ(m_list.GetCount(), 0);
    EXPECT_EQ(MountDrive(), 0);
    EXPECT_TRUE(task.IsDriveMounted());
    EXPECT_EQ(m_list.Rebuild(), 0);
    EXPECT_EQ(m_list.GetCount(), 1);
}

// Counts its calls into a shared log; may leave the list in its own call.
class CLoggingListener : public CDriveInfoListener {
public:
    CLoggingListener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnDriveMounted() override { m_log.push_back(m_name + " mounted"); }
    void OnDriveChanged() override
    {
        m_log.push_back(m_name + " changed");
        if (m_leaveOnChange) {
            // Destroys this listener from inside its own OnDriveChanged, while the drive is still
            // calling its listeners.
            m_self.reset();
        }
    }
    void LeaveOnChange(std::unique_ptr<CDriveInfoListener> self)
    {
        m_self = std::move(self);
        m_leaveOnChange = true;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    std::unique_ptr<CDriveInfoListener> m_self;
    bool m_leaveOnChange = false;
};

TEST_F(CDiskPlaylistTest, ListenersHearMountsAndChangesInOrder)
{
    CDiskTask task;
    std::vector<std::string> log;
    CLoggingListener first(log, "first");
    auto owned = std::make_unique<CLoggingListener>(log, "second");
    CLoggingListener* second = owned.get();
    second->LeaveOnChange(std::move(owned));
    CLoggingListener third(log, "third");

    EXPECT_EQ(PostDriveMount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first mounted", "second mounted", "third mounted"}));
    // Posting a mount also leaves the mounted bit pending in the task's event flag.
    EXPECT_NE(task.GetEvFlag().GetPendingBits() & CDiskTask::kMountedBit, 0u);
    log.clear();
    PostDriveChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"first changed", "second changed", "third changed"}));
    log.clear();
    PostDriveChanged();
    // The second listener destroyed itself during the first change, so only the first and third
    // hear the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"first changed", "third changed"}));
}

TEST(MountDriveNoHostTest, WithoutAMediumTheMountFails)
{
    CDiskTask task;
    task.SetDriveMounted(false);
    // With no host the mount fails with -5001 and the drive stays unmounted.
    EXPECT_EQ(MountDrive(), -5001);
    EXPECT_FALSE(task.IsDriveMounted());
}

} // namespace
