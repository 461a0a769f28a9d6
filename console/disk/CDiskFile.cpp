/*
 * Carries the console's byte streams over the host's file handles and adds the helpers the file
 * lists use. CDiskFile maps each host call to a stream result, turning a negative answer r into
 * code r - 5000 and keeping the first failure. CDiskFileWithCache keeps one window of the file in
 * memory, starting at offset m_start with m_fill valid bytes. It moves the host only when a read
 * leaves the window or a write fills it, and Close writes out what remains. The free functions
 * pack and print dates and sizes, test extensions and empty the drive of the console's own
 * entries.
 */
#include "console/disk/CDiskFile.h"

#include "console/hmi/CHMIGraphPort.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Indexed by -5000 - code, so index 0 is success and index 20 is -5020.
constexpr std::array<const char*, 21> kFileSystemTexts{
    "Success.",
    "Not enough memory.",
    "Parameter is invalid.",
    "Media is abnormal.",
    "Alredy mounted.",
    "Access is rejected.",
    "Invalid file system ID.",
    "Volume not mounted.",
    "Path none or same name file exist.",
    "File/Path is already exist.",
    "Path too long.",
    "Value range over.",
    "Media not formatted.",
    "Media is full.",
    "No file/path entry.",
    "Target is dirctory.",
    "Not share.",
    "Same open file number is over.",
    "Invalid file descriptor.",
    "Pointer is end of file.",
    "Directory is not empty.",
};

constexpr std::array<const char*, 3> kSystemFolders{"\\OXA\\KQ-64\\SONGS", "\\OXA\\KQ-52\\USERS", "\\OXA\\KQ-52\\PROJ"};
constexpr std::array<const char*, 6> kSizeUnits{"KB", "MB", "GB", "TB", "PB", "EB"};
// DiskCode turns it into -5018, whose text is the entry at index 18.
constexpr std::int32_t kHostInvalidHandle = -18;
// The folder the console keeps its own files under, in the drive's root.
constexpr const char* kConsoleFolder = "OXA";
constexpr std::array<const char*, 2> kConsoleDriveEntries{kConsoleFolder, kSpeedTestFileName};

DateFormatReader g_dateFormatReader = nullptr;

// 0 when FORMAT may empty the drive: it is empty, or the console has made its
// folder there. Anything else is a folder of the computer's that is named as
// the drive, and the console does not empty it (-5005).
std::int32_t CheckFormatTarget()
{
    const std::string pattern = std::string(CPath(GetCurrentDrive()).GetText()) + "*";
    SDiskFindRecord record;
    const std::int32_t search = DiskHost().FindFirst(pattern.c_str(), record);
    if (search < 0) {
        // No entry at all means an empty drive, which may be formatted; other failures pass their
        // code on.
        return DiskCode(search) == kFsNoEntry ? 0 : DiskCode(search);
    }
    bool console = false;
    do {
        // Only a folder whose name matches exactly, case included, ends the loop early.
        console = (record.attributes & kDiskAttrFolder) != 0 && record.name == kConsoleFolder;
    } while (!console && DiskHost().FindNext(search, record) == 0);
    DiskHost().FindClose(search);
    return console ? 0 : kFsRejected;
}

} // namespace

const char* FileSystemErrorText(std::int32_t code) noexcept
{
    if (code == 0) {
        return kFileSystemTexts[0];
    }
    // Example: -5002 gives index 2, Parameter is invalid; -5000, positive codes and codes below
    // -5020 give null.
    const std::int32_t index = -5000 - code;
    return index >= 1 && index < static_cast<std::int32_t>(kFileSystemTexts.size()) ? kFileSystemTexts[index]
                                                                                      : nullptr;
}

CDiskFile::CDiskFile(const CPath& path) : m_path(path) {}

CDiskFile::~CDiskFile()
{
    CloseHost();
}

bool CDiskFile::RecordHost(std::int64_t answer)
{
    // Only a negative answer is recorded, and the answer is the stream's state, so an earlier
    // failure still reads as false.
    if (answer < 0) {
        (void)SetResult(DiskCode(answer));
    }
    return IsSuccess();
}

bool CDiskFile::OpenWith(EDiskOpenMode mode)
{
    // Close is virtual, so a cached file writes out its cache before the handle is replaced;
    // m_mode takes the new mode even when the open fails.
    Close();
    (void)ClearResult();
    m_mode = mode;
    const std::int32_t handle = DiskHost().Open(m_path.GetText(), mode);
    if (handle < 0) {
        (void)RecordHost(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

bool CDiskFile::OpenRead()
{
    return OpenWith(EDiskOpenMode::kRead);
}

bool CDiskFile::OpenWrite()
{
    return OpenWith(EDiskOpenMode::kWrite);
}

bool CDiskFile::OpenAppend()
{
    return OpenWith(EDiskOpenMode::kAppend);
}

void CDiskFile::CloseHost()
{
    if (m_handle < 0) {
        return;
    }
    const std::int32_t r = DiskHost().Close(m_handle);
    m_handle = -1;
    // Keeps an earlier failure rather than overwriting it with the close's own cause.
    if (r < 0 && IsSuccess()) {
        (void)RecordHost(r);
    }
}

void CDiskFile::Close()
{
    CloseHost();
}

std::uint32_t CDiskFile::GetSize()
{
    // An open file asks its handle and a closed one the path's status; a failure or a negative
    // size gives 0.
    std::int64_t size = -1;
    if (IsOpen()) {
        size = DiskHost().GetSize(m_handle);
    } else {
        SDiskFindRecord record;
        if (DiskHost().GetStatus(m_path.GetText(), record) == 0) {
            size = record.size;
        }
    }
    return size < 0 ? 0 : static_cast<std::uint32_t>(size);
}

std::int64_t CDiskFile::GetHostSize()
{
    const std::int64_t size = IsOpen() ? DiskHost().GetSize(m_handle) : -1;
    return size < 0 ? -1 : size;
}

std::int64_t CDiskFile::GetRemaining()
{
    if (!IsOpen() || m_mode != EDiskOpenMode::kRead) {
        return -1;
    }
    const std::int64_t size = GetHostSize();
    // A relative seek by 0 only answers the current position.
    const std::int64_t position = DiskHost().Seek(m_handle, 0, true);
    return size < 0 || position < 0 ? -1 : std::max<std::int64_t>(size - position, 0);
}

std::int32_t CDiskFile::HostRead(void* buffer, std::int32_t n)
{
    const std::int32_t got = IsOpen() ? DiskHost().Read(m_handle, buffer, n) : kHostInvalidHandle;
    // A negative answer is recorded and read as 0 bytes.
    return RecordHost(got) && got > 0 ? got : std::max(got, 0);
}

std::int32_t CDiskFile::HostWrite(const void* buffer, std::int32_t n)
{
    // Without a handle the answer is the invalid-handle cause, recorded as -5018.
    const std::int32_t put = IsOpen() ? DiskHost().Write(m_handle, buffer, n) : kHostInvalidHandle;
    if (put < 0) {
        (void)RecordHost(put);
        return 0;
    }
    if (put < n) {
        // The host writes everything it can: what is missing did not fit.
        (void)SetResult(kFsMediaFull);
    }
    return put;
}

bool CDiskFile::HostSeek(std::int64_t offset, bool relative)
{
    const std::int64_t r = IsOpen() ? DiskHost().Seek(m_handle, offset, relative) : kHostInvalidHandle;
    if (r < 0) {
        (void)SetResult(DiskCode(r));
        return false;
    }
    return true;
}

std::int32_t CDiskFile::Read(void* buffer, std::int32_t n)
{
    return HostRead(buffer, n);
}

std::int32_t CDiskFile::Write(const void* buffer, std::int32_t n)
{
    return HostWrite(buffer, n);
}

bool CDiskFile::SeekTo(std::uint32_t position)
{
    return HostSeek(position, false);
}

bool CDiskFile::Skip(std::int32_t delta)
{
    return HostSeek(delta, true);
}

// The cache holds at least one byte; with none, Write would loop without making progress.
CDiskFileWithCache::CDiskFileWithCache(const CPath& path, std::uint32_t cacheSize)
    : CDiskFile(path), m_cache(std::max<std::uint32_t>(cacheSize, 1))
{
}

CDiskFileWithCache::~CDiskFileWithCache()
{
    // Qualified so the cache's flush runs here; the base destructor only closes the handle.
    CDiskFileWithCache::Close();
}

bool CDiskFileWithCache::FlushCache()
{
    if (m_fill == 0) {
        return true;
    }
    if (!HostSeek(m_start, false)) {
        return false;
    }
    const auto fill = static_cast<std::int32_t>(m_fill);
    return HostWrite(m_cache.data(), fill) == fill;
}

void CDiskFileWithCache::Close()
{
    if (Writing()) {
        (void)FlushCache();
    }
    m_position = 0;
    m_start = 0;
    m_fill = 0;
    CDiskFile::Close();
}

std::int32_t CDiskFileWithCache::Read(void* buffer, std::int32_t n)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t left = n > 0 ? static_cast<std::uint32_t>(n) : 0;
    if (left == 0) {
        return 0;
    }
    while (left > 0) {
        // A miss is any position outside the window, which includes the first read after open,
        // when m_fill is 0.
        if (m_position < m_start || m_position >= m_start + m_fill) {
            const std::int64_t remaining = std::int64_t{GetSize()} - m_position;
            if (remaining <= 0 || !HostSeek(m_position, false)) {
                return 0;
            }
            // Example: a cache of 4 bytes, a size of 10 and position 8 load only the 2 bytes left.
            const auto k = static_cast<std::int32_t>(std::min<std::int64_t>(remaining, m_cache.size()));
            const std::int32_t got = HostRead(m_cache.data(), k);
            if (got < k) {
                return got;
            }
            m_fill = static_cast<std::uint32_t>(k);
            m_start = m_position;
        }
        // Takes what the window holds from the position onward, at most what is still wanted.
        const std::uint32_t take = std::min(left, m_start + m_fill - m_position);
        std::memcpy(out, m_cache.data() + (m_position - m_start), take);
        out += take;
        m_position += take;
        left -= take;
    }
    return n;
}

std::int32_t CDiskFileWithCache::Write(const void* buffer, std::int32_t n)
{
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::uint32_t left = n > 0 ? static_cast<std::uint32_t>(n) : 0;
    const auto size = static_cast<std::uint32_t>(m_cache.size());
    while (left > 0) {
        // In writing mode SeekTo keeps the position within the window or at its end, so the offset
        // lands inside the cache.
        const std::uint32_t offset = m_position - m_start;
        const std::uint32_t k = std::min(size - offset, left);
        std::memcpy(m_cache.data() + offset, in, k);
        in += k;
        left -= k;
        m_position += k;
        m_fill = std::max(m_fill, offset + k);
        // Example: a cache of 4 and six bytes from offset 0 flush 4 at offset 0 and leave 2 cached
        // at offset 4 for the next flush or Close.
        if (m_fill == size) {
            if (!FlushCache()) {
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(n) - left - k);
            }
            m_fill = 0;
            m_start = m_position;
        }
    }
    return n;
}

bool CDiskFileWithCache::SeekTo(std::uint32_t position)
{
    m_position = position;
    // A position inside the window or at its end only moves m_position; no host call is needed.
    if (position >= m_start && position <= m_start + m_fill) {
        return true;
    }
    // Writing flushes and opens an empty window at the new position, so later writes go there.
    if (Writing()) {
        if (!FlushCache()) {
            return false;
        }
        m_fill = 0;
        m_start = position;
        return HostSeek(position, false);
    }
    // Reading refuses positions at or beyond the size; the next Read refills from m_position.
    if (position >= GetSize()) {
        return false;
    }
    return HostSeek(position, false);
}

std::int64_t CDiskFileWithCache::GetRemaining()
{
    if (!IsOpen() || Writing()) {
        return -1;
    }
    const std::int64_t size = GetHostSize();
    // Counts from m_position, since the host position stands at the end of the last loaded window.
    return size < 0 ? -1 : std::max<std::int64_t>(size - m_position, 0);
}

bool CDiskFileWithCache::Skip(std::int32_t delta)
{
    if (!IsOpen()) {
        // Without a handle the host seek records -5018 and fails.
        return HostSeek(delta, true);
    }
    const std::int64_t target = std::int64_t{m_position} + delta;
    if (target >= 0) {
        return SeekTo(static_cast<std::uint32_t>(target));
    }
    // Before the start of the file: stop at 0 and say the move failed.
    (void)SeekTo(0);
    return false;
}

std::uint32_t PackFileDate(std::int64_t time)
{
    const auto t = static_cast<std::time_t>(time);
    std::tm local{};
    // Times before 1980 (tm_year below 80) cannot be packed and give 0.
    if (localtime_r(&t, &local) == nullptr || local.tm_year < 80) {
        return 0;
    }
    // Date in the high half, time in the low half with seconds halved. Example: 2000-01-01
    // 12:30:10 gives date 20*512+32+1 = 10273 and time 24576+960+5 = 25541.
    const auto date = static_cast<std::uint32_t>((local.tm_year - 80) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
    const auto clock = static_cast<std::uint32_t>(local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    return date << 16 | clock;
}

void SetDateFormatReader(DateFormatReader reader) noexcept
{
    g_dateFormatReader = reader;
}

std::string FormatFileDate(std::uint32_t packed, std::int32_t format)
{
    if (format < 0) {
        // A negative format asks the installed reader, or takes 0 when none is installed.
        format = g_dateFormatReader != nullptr ? g_dateFormatReader() : 0;
    }
    const int year = static_cast<int>(packed >> 25) + 1980;
    const int month = static_cast<int>(packed >> 21 & 0xF);
    const int day = static_cast<int>(packed >> 16 & 0x1F);
    const int hour = static_cast<int>(packed >> 11 & 0x1F);
    const int minute = static_cast<int>(packed >> 5 & 0x3F);
    std::array<char, 64> text{};
    switch (format) {
    case 0:
        std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d", month, day, year, hour, minute);
        break;
    case 1:
        std::snprintf(text.data(), text.size(), "%02d/%02d/%04d %02d:%02d", day, month, year, hour, minute);
        break;
    case 2:
        std::snprintf(text.data(), text.size(), "%04d/%02d/%02d %02d:%02d", year, month, day, hour, minute);
        break;
    // Unknown formats leave the zeroed buffer, so the answer is empty.
    default:
        break;
    }
    return text.data();
}

std::string FormatFileSize(std::uint64_t bytes)
{
    // Divides by 1024 while more than four digits remain, up to EB, and rounds up when the last
    // division left a remainder. Example: 1500 bytes give 1 KB with 476 left, shown as 2KB.
    std::uint64_t quotient = bytes / 1024;
    std::uint64_t dropped = bytes % 1024;
    std::size_t unit = 0;
    while (quotient > 9999 && unit + 1 < kSizeUnits.size()) {
        dropped = quotient % 1024;
        quotient /= 1024;
        ++unit;
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%4llu%s",
                  static_cast<unsigned long long>(quotient + (dropped != 0 ? 1 : 0)), kSizeUnits[unit]);
    return text.data();
}

void DrawFileDate(CHMIGraphPort& port, std::uint32_t packed, std::int32_t format)
{
    port.DrawString(FormatFileDate(packed, format).c_str());
}

void DrawFileSize(CHMIGraphPort& port, std::uint64_t bytes)
{
    // The places the number does not use stay empty: the text ends at the pen.
    const std::string text = FormatFileSize(bytes);
    // %4llu always prints a digit, so find_first_not_of finds one and the leading padding is cut.
    port.DrawStringRight(text.c_str() + text.find_first_not_of(' '));
}

const char* FindExtension(const char* name, bool leadingDot)
{
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    const char* dot = std::strrchr(name, '.');
    // Example: a.b.c gives c; .cfg gives null without leadingDot; file. gives the empty text after
    // the dot.
    if (dot == nullptr || (dot == name && !leadingDot)) {
        return nullptr;
    }
    return dot + 1;
}

bool HasExtension(const char* name, const char* extension)
{
    if (name == nullptr || extension == nullptr) {
        return false;
    }
    const std::size_t n = std::strlen(name);
    const std::size_t e = std::strlen(extension);
    // The extension must follow a dot and match case-insensitively: SONG.wav has WAV, and .wav
    // alone also passes.
    if (n < e + 1 || name[n - e - 1] != '.') {
        return false;
    }
    for (std::size_t i = 0; i < e; ++i) {
        if (std::toupper(static_cast<unsigned char>(name[n - e + i])) !=
            std::toupper(static_cast<unsigned char>(extension[i]))) {
            return false;
        }
    }
    return true;
}

std::int32_t CreateSystemFolders()
{
    for (const char* folder : kSystemFolders) {
        CDiskPath path(0);
        (void)path.Normalize(folder);
        const std::string relative = path.GetRelativeFolder();
        if (const std::int32_t r = path.MakeFolder(relative.c_str(), true); r != 0) {
            return r;
        }
    }
    return 0;
}

std::span<const char* const> ConsoleDriveEntries() noexcept
{
    return kConsoleDriveEntries;
}

std::int32_t FormatDrive()
{
    if (const std::int32_t target = CheckFormatTarget(); target != 0) {
        return target;
    }
    if (const std::int32_t formatted = DiskHost().Format(ConsoleDriveEntries()); formatted != 0) {
        // A nonzero answer of the host becomes its file-system code.
        return DiskCode(formatted);
    }
    return CreateSystemFolders();
}
