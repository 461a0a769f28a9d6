/*
 * Keeps the USB player's song list: the playable WAV files of one folder, each with the format,
 * data size and whole-second length read from its header. A rebuild scans the folder. OnScanBegin
 * empties the list and OnEntry reads each accepted WAV file, and AddSong hands it to the HMI task,
 * which numbers it and puts it into a name-sorted container. Single-file add, remove and rename go
 * through the file-list task and then the HMI task in the same way. Every change of the list calls
 * the one registered SongListChanged callback. Readers get copies of entries, never the entries
 * themselves.
 */
#include "console/disk/CDiskPlaylist.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDriveInfo.h"
#include "console/lcd/CHMITask.h"
#include "console/runtime/TaskMsgBase.h"

#include <cstring>
#include <string>

namespace {

constexpr const char* kSongsFolder = "\\OXA\\KQ-64\\SONGS";
constexpr std::uint32_t kRateCd = 44100;
constexpr std::uint32_t kRateDvd = 48000;

// Installed by SetSongListChanged; while null, changes of the list are made but nobody hears of
// them.
SongListChanged g_songListChanged = nullptr;

void TellSongListChanged()
{
    if (g_songListChanged != nullptr) {
        g_songListChanged();
    }
}

CRtmTask* FileListTask()
{
    return FindRtmTask(kRtmTaskFileList);
}

// Rounds up instead of down. For a=10, b=4: 10/4 is 2 and the remainder 2 adds 1, giving 3. b must
// not be 0.
std::uint32_t CeilDiv(std::uint32_t a, std::uint32_t b)
{
    return a / b + (a % b != 0 ? 1 : 0);
}

bool IsPlayable(const SWavFormat& format)
{
    // The byteRate >= sampleRate test keeps ReadWavInfo's byteRate/sampleRate at 1 or more, so
    // that value is never a zero divisor.
    return format.tag == 1 && format.channels >= 1 && format.channels <= 2 && format.bitsPerSample <= 16 &&
           (format.sampleRate == kRateCd || format.sampleRate == kRateDvd) && format.byteRate >= format.sampleRate;
}

} // namespace

bool ReadWavInfo(CFileInfoWav& song, const CPath& folder, const char* name)
{
    CPath path(folder);
    if (name == nullptr || !path.SetLeaf(name)) {
        return false;
    }
    CDiskFile file(path);
    if (!file.OpenRead()) {
        return false;
    }
    CFileReadWav reader(file);
    // The header is read and judged before the file is closed. The file is closed on both
    // outcomes, and song is written only when the file was accepted.
    const bool accepted = reader.ReadHeader() == 0 && IsPlayable(reader.GetFormat());
    file.Close();
    if (!accepted) {
        return false;
    }
    song.m_format = reader.GetFormat();
    song.m_dataSize = reader.GetDataSize();
    // A partial frame still sounds, and so does a partial second.
    const std::uint32_t bytesPerFrame = song.m_format.byteRate / song.m_format.sampleRate;
    const std::uint32_t frames = CeilDiv(song.m_dataSize, bytesPerFrame);
    // At 44100 Hz, 88201 frames round up to 3 seconds, not 2.
    song.m_duration = CeilDiv(frames, song.m_format.sampleRate);
    return true;
}

bool CFileInfoWav::SetFromRecord(const CPath& folder, const SDiskFindRecord& record, std::int32_t number)
{
    // The base call must run first: it sets the name that GetName() hands to ReadWavInfo. When it
    // fails, short-circuiting means the header is never read.
    return CFileInfo::SetFromRecord(folder, record, number) && ReadWavInfo(*this, folder, GetName().c_str());
}

bool CFileInfoWav::SetFromFolder(const CPath& folder, const char* name, std::int32_t number)
{
    return CFileInfo::SetFromFolder(folder, name, number) && ReadWavInfo(*this, folder, GetName().c_str());
}

void CFileInfoWav::CopyFrom(const CFileInfoWav& other)
{
    // Copies the base fields and then the WAV fields. CopyFileFields leaves the list links
    // untouched, so the copy stays out of any container.
    CopyFileFields(other);
    m_format = other.m_format;
    m_dataSize = other.m_dataSize;
    m_duration = other.m_duration;
}

CDiskPlaylist::CDiskPlaylist(const CPath& folder) : CDiskScan(folder) {}

bool CDiskPlaylist::IsAborted() const
{
    const CDiskTask* task = GetDiskTask();
    // Without a disk task only the base scan's abort counts. With a task, losing the mount aborts
    // the scan too.
    return (task != nullptr && !task->IsDriveMounted()) || CDiskScan::IsAborted();
}

std::int32_t CDiskPlaylist::Rebuild()
{
    return Scan();
}

void CDiskPlaylist::OnScanBegin()
{
    // Runs before the first entry, so a rebuild starts from an empty list numbered from 0.
    Clear();
}

bool CDiskPlaylist::OnEntry(const SDiskFindRecord& record, std::int32_t /*index*/)
{
    // At kMaxSongs (1000) this is the only path that answers false. m_nextNumber is a uint16_t and
    // never passes that cap through scanning.
    if (m_nextNumber >= kMaxSongs) {
        return false;
    }
    // Hidden entries, folders, "." and names without the WAV extension are passed over, and the
    // scan goes on.
    if ((record.attributes & (kDiskAttrHidden | kDiskAttrFolder)) != 0 || record.name == "." ||
        !HasExtension(record.name.c_str(), "WAV")) {
        return true;
    }
    auto song = std::make_unique<CFileInfoWav>();
    // The number passed here is provisional. AddSong sets the final one on the HMI task, because
    // m_nextNumber may move before that call runs.
    if (song->SetFromRecord(*this, record, m_nextNumber)) {
        AddSong(std::move(song));
    }
    return true;
}

void CDiskPlaylist::AddSong(std::unique_ptr<CFileInfoWav> song)
{
    (void)RunCallForTask(GetHMITask(), [this, &song] {
        // A name already in the list is dropped, so a file seen both by a scan and by AddFile
        // appears once. The unused song is then freed with its unique_ptr.
        if (Contains(song->GetName().c_str())) {
            return;
        }
        // Numbers come only from this increment and from Clear's reset. Within one build they rise
        // in order of arrival, while the container keeps them in name order.
        song->SetNumber(m_nextNumber++);
        m_songs.Add(std::move(song));
        TellSongListChanged();
    });
}

void CDiskPlaylist::Clear()
{
    (void)RunCallForTask(GetHMITask(), [this] {
        m_songs.Clear();
        m_nextNumber = 0;
        TellSongListChanged();
    });
}

bool CDiskPlaylist::CopyOut(CFileInfoWav& out, const CFileInfo* song)
{
    if (song == nullptr) {
        return false;
    }
    // Entries of m_songs come only through AddSong, which adds CFileInfoWav objects, so this
    // downcast matches the real type.
    out.CopyFrom(static_cast<const CFileInfoWav&>(*song));
    return true;
}

bool CDiskPlaylist::GetAt(CFileInfoWav& out, std::int32_t position)
{
    return CopyOut(out, m_songs.GetAt(position));
}

bool CDiskPlaylist::GetByNumber(CFileInfoWav& out, std::int32_t number)
{
    return CopyOut(out, m_songs.FindByNumber(number));
}

bool CDiskPlaylist::Step(CFileInfoWav& out, std::int32_t number, std::int32_t offset, bool stop)
{
    CFileInfo* song = m_songs.FindByNumber(number);
    if (song == nullptr) {
        return false;
    }
    std::int32_t moved = 0;
    // Each pass moves one step toward the end named by offset's sign and brings offset one step
    // closer to 0.
    for (; offset != 0; offset += offset > 0 ? -1 : 1) {
        CFileInfo* next = offset > 0 ? song->GetNext() : song->GetPrev();
        // Example: two songs before the tail, offset 5. With stop, the walk moves 2, then breaks
        // and copies the tail. Without stop, it keeps trying the remaining steps and also ends on
        // the tail. Already at the tail with stop, it answers false; without stop, it copies the
        // tail itself.
        if (next == nullptr) {
            if (stop) {
                if (moved == 0) {
                    return false;
                }
                break;
            }
            continue;
        }
        song = next;
        ++moved;
    }
    return CopyOut(out, song);
}

std::int32_t CDiskPlaylist::IndexOfNumber(std::int32_t number)
{
    std::int32_t position = 0;
    // Walks from the head. It answers the 0-based position in name order, or -1 when no entry has
    // that number.
    for (CFileInfo* it = m_songs.GetHead(); it != nullptr; it = it->GetNext(), ++position) {
        if (it->GetNumber() == number) {
            return position;
        }
    }
    return -1;
}

bool CDiskPlaylist::Contains(const char* name)
{
    return m_songs.FindByName(name) != nullptr;
}

bool CDiskPlaylist::GetFirst(CFileInfoWav& out)
{
    return CopyOut(out, m_songs.GetHead());
}

bool CDiskPlaylist::GetLast(CFileInfoWav& out)
{
    return CopyOut(out, m_songs.GetTail());
}

void CDiskPlaylist::AddFile(const char* name, bool /*first*/, bool /*second*/)
{
    // The name is copied into a string that the call captures by value. The caller's pointer is no
    // longer needed, and null becomes an empty name.
    const std::string copy = name != nullptr ? name : "";
    (void)RunCallForTask(FileListTask(), [this, copy] {
        auto song = std::make_unique<CFileInfoWav>();
        // The header is read on the file-list task. Only the list change itself goes to the HMI
        // task through AddSong.
        if (song->SetFromFolder(*this, copy.c_str(), m_nextNumber)) {
            AddSong(std::move(song));
        }
    });
}

void CDiskPlaylist::RemoveFile(const char* name)
{
    const std::string copy = name != nullptr ? name : "";
    (void)RunCallForTask(FileListTask(), [this, copy] {
        (void)RunCallForTask(GetHMITask(), [this, copy] {
            // Remove of a null lookup returns null, so an unknown name changes nothing and nobody
            // is notified.
            std::unique_ptr<CFileInfo> gone = m_songs.Remove(m_songs.FindByName(copy.c_str()));
            if (gone == nullptr) {
                return;
            }
            // When a song really leaves the list, the disk task's kMountedBit event flag is set
            // again.
            if (CDiskTask* task = GetDiskTask()) {
                (void)task->GetEvFlag().SetFlag(CDiskTask::kMountedBit);
            }
            TellSongListChanged();
        });
    });
}

void CDiskPlaylist::RenameFile(const char* oldName, const char* newName)
{
    const std::string from = oldName != nullptr ? oldName : "";
    const std::string to = newName != nullptr ? newName : "";
    (void)RunCallForTask(FileListTask(), [this, from, to] {
        (void)RunCallForTask(GetHMITask(), [this, from, to] {
            // Rename on the name-sorted container moves the entry to its new sorted place. The
            // callback runs only when oldName was found.
            if (m_songs.Rename(from.c_str(), to.c_str())) {
                TellSongListChanged();
            }
        });
    });
}

CDiskPlaylist& GetDiskPlaylist()
{
    // Built on the first call and shared afterwards.
    static CDiskPlaylist s_playlist(CPath(kSongsFolder, false, 0));
    return s_playlist;
}

void SetSongListChanged(SongListChanged notify) noexcept
{
    g_songListChanged = notify;
}
