/*
 * Presents one host folder as the console's USB drive "D:". Path-based work (open, remove, rename,
 * copy, status, search, format, space) goes through the DriveFolder member. Reads, writes, seeks,
 * sizes and closes act directly on the descriptor numbers that its Open returns. Open records
 * every handle opened for writing or appending in m_writing, and Close uses that set to decide
 * which handles to fsync before closing. Directory entries and space figures are converted into
 * the console's find-record and media structures on the way out. ChooseFolder and DefaultFolder
 * pick the host folder before construction.
 */
#include "app/devices/CUsbMemory.h"

#include "platform/TextEncoding.h"

#include <cerrno>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The status QueryMedia stores once the folder's space could be read.
constexpr std::int32_t kMediaPresent = 3;

SDiskFindRecord RecordOf(const platform::DriveEntry& entry)
{
    SDiskFindRecord record;
    record.name = entry.name;
    // Sizes that do not fit 32 bits are clamped rather than wrapped: a 5368709120-byte file
    // reports 4294967295, not the truncated 1073741824.
    record.size = entry.size > std::numeric_limits<std::uint32_t>::max()
                      ? std::numeric_limits<std::uint32_t>::max()
                      : static_cast<std::uint32_t>(entry.size);
    // Only the folder bit is carried; every other attribute bit is zero.
    record.attributes = entry.folder ? kDiskAttrFolder : 0;
    record.time = entry.modified;
    return record;
}

platform::DriveOpenMode ModeOf(EDiskOpenMode mode)
{
    switch (mode) {
    case EDiskOpenMode::kWrite:
        return platform::DriveOpenMode::kWrite;
    case EDiskOpenMode::kAppend:
        return platform::DriveOpenMode::kAppend;
    // Any mode other than write or append, including values outside the enum, opens for reading.
    default:
        return platform::DriveOpenMode::kRead;
    }
}

} // namespace

CUsbMemory::CUsbMemory(std::string folder) : m_folder(std::move(folder), "D:") {}

std::string CUsbMemory::DefaultFolder()
{
    return platform::UserBaseFolder("XDG_DATA_HOME", ".local/share") + "/kq52-editor/usb-memory";
}

std::string CUsbMemory::ChooseFolder(const std::string& configured, std::string& refusal)
{
    // Cleared first so an empty refusal after the call always means the configured name was used
    // or none was given.
    refusal.clear();
    const bool text = platform::IsUtf8(configured);
    // Only UTF-8 text starting with '/' is taken as it is; "usb" or "./usb" falls through to the
    // default.
    if (text && !configured.empty() && configured.front() == '/') {
        return configured;
    }
    const std::string folder = DefaultFolder();
    // An empty setting quietly gives the default with no message. Non-UTF-8 text is reported as
    // such even when it is also relative, since the text check comes first.
    if (!configured.empty()) {
        refusal = "The USB memory folder \"" + platform::ShowableText(configured) + "\" is "
            + (text ? "not an absolute path" : "not UTF-8 text") + "; using \"" + folder + "\" instead.";
    }
    return folder;
}

std::int32_t CUsbMemory::Open(const char* path, EDiskOpenMode mode)
{
    const std::int32_t handle = m_folder.Open(path, ModeOf(mode));
    // Failed opens (negative codes) and read-only handles never enter the set, so Close does not
    // fsync them.
    if (handle >= 0 && mode != EDiskOpenMode::kRead) {
        m_writing.insert(handle);
    }
    return handle;
}

std::int32_t CUsbMemory::Read(std::int32_t handle, void* buffer, std::int32_t n)
{
    std::int32_t done = 0;
    // Short reads are repeated until n bytes arrive or end of file, and EINTR is retried. An error
    // discards any bytes already read and returns only the error code, while end of file returns
    // the shorter count.
    while (done < n) {
        const ssize_t got = ::read(handle, static_cast<char*>(buffer) + done, static_cast<std::size_t>(n - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return platform::DriveCauseOf(errno);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::int32_t>(got);
    }
    return done;
}

std::int32_t CUsbMemory::Write(std::int32_t handle, const void* buffer, std::int32_t n)
{
    std::int32_t done = 0;
    while (done < n) {
        const ssize_t put =
            ::write(handle, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(n - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            // An error after some bytes were written returns that partial count, so the caller
            // sees the progress; the error code is returned only when nothing was written.
            return done > 0 ? done : platform::DriveCauseOf(errno);
        }
        if (put == 0) {
            break;
        }
        done += static_cast<std::int32_t>(put);
    }
    return done;
}

std::int64_t CUsbMemory::Seek(std::int32_t handle, std::int64_t offset, bool relative)
{
    // The offset is taken from the start or from the current position; there is no end-relative
    // form.
    const off_t at = ::lseek(handle, static_cast<off_t>(offset), relative ? SEEK_CUR : SEEK_SET);
    return at < 0 ? platform::DriveCauseOf(errno) : static_cast<std::int64_t>(at);
}

std::int64_t CUsbMemory::GetSize(std::int32_t handle)
{
    struct stat st{};
    return ::fstat(handle, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : platform::DriveCauseOf(errno);
}

std::int32_t CUsbMemory::Close(std::int32_t handle)
{
    // The handle leaves the set before closing, even if close fails. The system reuses descriptor
    // numbers, so a stale entry would make a later read-only handle with the same number be
    // synced.
    const bool writing = m_writing.erase(handle) != 0;
    // EINVAL from fsync, for a descriptor that cannot be synced, counts as success. errno is saved
    // before close, because close may overwrite it.
    const bool synced = !writing || ::fsync(handle) == 0 || errno == EINVAL;
    const int error = errno;
    if (::close(handle) != 0) {
        return platform::DriveCauseOf(errno);
    }
    // A close failure takes precedence; otherwise a sync failure is reported only after the
    // descriptor is already closed.
    return synced ? 0 : platform::DriveCauseOf(error);
}

std::int32_t CUsbMemory::Remove(const char* path)
{
    return m_folder.Remove(path);
}

std::int32_t CUsbMemory::Rename(const char* from, const char* to)
{
    return m_folder.Rename(from, to);
}

std::int32_t CUsbMemory::MakeFolder(const char* path)
{
    return m_folder.MakeFolder(path);
}

std::int32_t CUsbMemory::WriteAtomically(const char* path, const void* bytes, std::int64_t size, bool replace)
{
    return m_folder.WriteAtomically(path, bytes, size, replace);
}

std::int32_t CUsbMemory::GetStatus(const char* path, SDiskFindRecord& record)
{
    platform::DriveEntry entry;
    const std::int32_t r = m_folder.Status(path, entry);
    if (r == 0) {
        // The record is filled only on success and left as it was otherwise; FindFirst and
        // FindNext follow the same rule.
        record = RecordOf(entry);
    }
    return r;
}

std::int32_t CUsbMemory::Copy(const char* from, const char* to)
{
    return m_folder.Copy(from, to);
}

std::int32_t CUsbMemory::FindFirst(const char* pattern, SDiskFindRecord& record)
{
    platform::DriveEntry entry;
    const std::int32_t handle = m_folder.FindFirst(pattern, entry);
    if (handle >= 0) {
        record = RecordOf(entry);
    }
    return handle;
}

std::int32_t CUsbMemory::FindNext(std::int32_t handle, SDiskFindRecord& record)
{
    platform::DriveEntry entry;
    const std::int32_t r = m_folder.FindNext(handle, entry);
    if (r == 0) {
        record = RecordOf(entry);
    }
    return r;
}

void CUsbMemory::FindClose(std::int32_t handle)
{
    m_folder.FindClose(handle);
}

std::int32_t CUsbMemory::Format(std::span<const char* const> entries)
{
    return m_folder.Format(entries);
}

std::int32_t CUsbMemory::QueryMedia(SMediaInfo& info)
{
    platform::DriveSpace space;
    const std::int32_t r = m_folder.QuerySpace(space);
    if (r == 0) {
        // Nothing in info is touched when the space query fails.
        info.status = kMediaPresent;
        info.volumeSize = space.total;
        info.freeSize = space.free;
    }
    return r;
}
