#pragma once

// The USB player's songs: the WAV files of one folder, in name order. Each
// song carries the format read from its header and its length in seconds.

#include "console/disk/CDiskDir.h"
#include "console/disk/CFileInfo.h"
#include "console/disk/CFileReadWav.h"

#include <cstdint>

class CFileInfoWav : public CFileInfo {
public:
    bool SetFromRecord(const CPath& folder, const SDiskFindRecord& record, std::int32_t number) override;
    bool SetFromFolder(const CPath& folder, const char* name, std::int32_t number) override;
    void CopyFrom(const CFileInfoWav& other);

    [[nodiscard]] const SWavFormat& GetFormat() const noexcept { return m_format; }
    [[nodiscard]] std::uint32_t GetDataSize() const noexcept { return m_dataSize; }
    [[nodiscard]] std::uint32_t GetDuration() const noexcept { return m_duration; }

private:
    friend bool ReadWavInfo(CFileInfoWav& song, const CPath& folder, const char* name);

    SWavFormat m_format;
    std::uint32_t m_dataSize = 0;
    std::uint32_t m_duration = 0;
};

// Reads the file's header; true only for PCM of 1 or 2 channels, at most
// 16 bits, 44.1 or 48 kHz, with a byte rate of at least the sample rate.
bool ReadWavInfo(CFileInfoWav& song, const CPath& folder, const char* name);

class CPlaylist {
public:
    CPlaylist() = default;
    CPlaylist(const CPlaylist&) = delete;
    CPlaylist& operator=(const CPlaylist&) = delete;
    virtual ~CPlaylist() = default;

    virtual std::int32_t Rebuild() { return 0; }
    virtual void Clear() {}
    virtual bool GetAt(CFileInfoWav& /*out*/, std::int32_t /*position*/) { return false; }
    virtual bool GetByNumber(CFileInfoWav& /*out*/, std::int32_t /*number*/) { return false; }
    virtual bool Step(CFileInfoWav& /*out*/, std::int32_t /*number*/, std::int32_t /*offset*/, bool /*stop*/)
    {
        return false;
    }
    virtual std::int32_t IndexOfNumber(std::int32_t /*number*/) { return 0; }
    virtual bool Contains(const char* /*name*/) { return false; }
    virtual bool GetFirst(CFileInfoWav& /*out*/) { return false; }
    virtual bool GetLast(CFileInfoWav& /*out*/) { return false; }
    virtual void AddFile(const char* /*name*/, bool /*first*/, bool /*second*/) {}
    virtual void RemoveFile(const char* /*name*/) {}
    virtual void RenameFile(const char* /*oldName*/, const char* /*newName*/) {}
    virtual std::int32_t GetCount() { return 0; }
    virtual const char* GetFolderText() { return nullptr; }
};

class CDiskPlaylist : public CPlaylist, public CDiskScan {
public:
    static constexpr std::int32_t kMaxSongs = 1000;
    static constexpr std::int32_t kBuckets = 100;

    explicit CDiskPlaylist(const CPath& folder);

    std::int32_t Rebuild() override;
    void Clear() override;
    bool GetAt(CFileInfoWav& out, std::int32_t position) override;
    bool GetByNumber(CFileInfoWav& out, std::int32_t number) override;
    bool Step(CFileInfoWav& out, std::int32_t number, std::int32_t offset, bool stop) override;
    std::int32_t IndexOfNumber(std::int32_t number) override;
    bool Contains(const char* name) override;
    bool GetFirst(CFileInfoWav& out) override;
    bool GetLast(CFileInfoWav& out) override;
    void AddFile(const char* name, bool first, bool second) override;
    void RemoveFile(const char* name) override;
    void RenameFile(const char* oldName, const char* newName) override;
    std::int32_t GetCount() override { return m_songs.GetCount(); }
    const char* GetFolderText() override { return GetRelativeFolder(); }

    // Cancelled whenever the drive is not mounted.
    [[nodiscard]] bool IsAborted() const override;

protected:
    void OnScanBegin() override;
    bool OnEntry(const SDiskFindRecord& record, std::int32_t index) override;

private:
    void AddSong(std::unique_ptr<CFileInfoWav> song);
    static bool CopyOut(CFileInfoWav& out, const CFileInfo* song);

    CFileInfoContainerNameSort m_songs{kBuckets, kBuckets};
    std::uint16_t m_nextNumber = 0;
};

// The songs folder "\OXA\KQ-64\SONGS" of drive 0 and its one list.
[[nodiscard]] CDiskPlaylist& GetDiskPlaylist();

// Who is told that the song list changed (the player's transport).
using SongListChanged = void (*)();
void SetSongListChanged(SongListChanged notify) noexcept;
