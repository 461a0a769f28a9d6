#pragma once

// A file of the USB memory as a console byte stream, with an optional cache
// in front for the project files; the file-system codes and their texts;
// the packed file date, the size text and the extension tests.

#include "console/disk/CPath.h"
#include "console/runtime/CDataStream.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CHMIGraphPort;

// File-system result codes: a negative host answer r is recorded as r - 5000.
enum : std::int32_t {
    kFsNotEnoughMemory = -5001,
    kFsInvalidParameter = -5002,
    kFsRejected = -5005,
    kFsPathOrNameExists = -5008,
    kFsAlreadyExists = -5009,
    kFsTooLong = -5010,
    kFsMediaFull = -5013,
    kFsNoEntry = -5014,
    kFsIsFolder = -5015,
    kFsNotEmpty = -5020,
};

// The text of a code from 0 to -5020, or null.
[[nodiscard]] const char* FileSystemErrorText(std::int32_t code) noexcept;

class CDiskFile : public CDataStreamRW {
public:
    explicit CDiskFile(const CPath& path);
    ~CDiskFile() override;

    // Each closes first; a failed open records the host's code.
    [[nodiscard]] bool OpenRead() override;
    [[nodiscard]] bool OpenWrite();
    [[nodiscard]] bool OpenAppend();
    void Close() override;
    [[nodiscard]] std::uint32_t GetSize() override;
    // The open file's size as the host answers it; -1 when it cannot be taken.
    [[nodiscard]] std::int64_t GetHostSize();
    // What is left to read behind the position (-1 unless open for reading),
    // so that a chunk announcing more than the file holds is seen as damage.
    [[nodiscard]] std::int64_t GetRemaining() override;
    std::int32_t Read(void* buffer, std::int32_t n) override;
    // A short write records its code (-5013 when nothing more fits).
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;

    [[nodiscard]] bool IsOpen() const noexcept { return m_handle >= 0; }
    [[nodiscard]] EDiskOpenMode GetMode() const noexcept { return m_mode; }
    [[nodiscard]] const CPath& GetPath() const noexcept { return m_path; }

protected:
    // The plain transfers, which the cached kind builds on.
    std::int32_t HostRead(void* buffer, std::int32_t n);
    std::int32_t HostWrite(const void* buffer, std::int32_t n);
    bool HostSeek(std::int64_t offset, bool relative);
    // Records the code of a negative host answer; answers the stream's state.
    bool RecordHost(std::int64_t answer);

private:
    bool OpenWith(EDiskOpenMode mode);
    void CloseHost();

    CPath m_path;
    std::int32_t m_handle = -1;
    EDiskOpenMode m_mode = EDiskOpenMode::kRead;
};

class CDiskFileWithCache : public CDiskFile {
public:
    CDiskFileWithCache(const CPath& path, std::uint32_t cacheSize);
    ~CDiskFileWithCache() override;

    // Writes out what the cache holds; a failure stays recorded.
    void Close() override;
    std::int32_t Read(void* buffer, std::int32_t n) override;
    std::int32_t Write(const void* buffer, std::int32_t n) override;
    bool SeekTo(std::uint32_t position) override;
    bool Skip(std::int32_t delta) override;
    [[nodiscard]] std::int64_t GetRemaining() override;

    [[nodiscard]] std::uint32_t GetPosition() const noexcept { return m_position; }

private:
    [[nodiscard]] bool Writing() const noexcept { return IsOpen() && GetMode() != EDiskOpenMode::kRead; }
    bool FlushCache();

    std::vector<std::uint8_t> m_cache;
    std::uint32_t m_start = 0;
    std::uint32_t m_fill = 0;
    std::uint32_t m_position = 0;
};

// The packed FAT date of a host time, in local time.
[[nodiscard]] std::uint32_t PackFileDate(std::int64_t time);
// Format 0 month/day/year, 1 day/month/year, 2 year/month/day, each with
// hour and minute; below 0 the console's setting; other formats give "".
[[nodiscard]] std::string FormatFileDate(std::uint32_t packed, std::int32_t format);
// The console's date-format setting, installed by its owner (0 while none).
using DateFormatReader = std::int32_t (*)();
void SetDateFormatReader(DateFormatReader reader) noexcept;
// The size as the file lists show it: "   1KB", "  10MB".
[[nodiscard]] std::string FormatFileSize(std::uint64_t bytes);
// The date's text at the pen position.
void DrawFileDate(CHMIGraphPort& port, std::uint32_t packed, std::int32_t format);
// The size's text, ending at the pen position.
void DrawFileSize(CHMIGraphPort& port, std::uint64_t bytes);
// The text after the last "."; without the flag a leading dot does not count.
[[nodiscard]] const char* FindExtension(const char* name, bool leadingDot);
[[nodiscard]] bool HasExtension(const char* name, const char* extension);
// Makes the console's three system folders; the first failure ends it.
[[nodiscard]] std::int32_t CreateSystemFolders();
// The speed test's file in the drive's root, there only while a test runs.
inline constexpr const char* kSpeedTestFileName = "_SPEEDTEST.DAT";
// What the console itself keeps in the drive's root: its folder \OXA and the
// speed test's file. FORMAT removes these and nothing else.
[[nodiscard]] std::span<const char* const> ConsoleDriveEntries() noexcept;
// Removes the console's own entries from the drive and makes the system
// folders; every other file stays, since the drive may be a folder of the
// computer's holding the user's own files. A drive that holds anything but no
// \OXA folder is not touched (-5005): it is not plainly one the console has
// used.
[[nodiscard]] std::int32_t FormatDrive();
