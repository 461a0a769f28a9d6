#include "platform/DriveFolder.h"

#include "platform/AtomicFile.h"
#include "platform/FdGuard.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kNameMax = 255;
constexpr std::size_t kPathMax = 4000;

bool IsAddressable(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '\\' || c == '/' || u < 0x20 || u == 0x7f;
    });
}

std::int32_t CheckComponent(const std::string& part)
{
    if (part == "." || part == "..") {
        return kDriveRejected;
    }
    if (!IsAddressable(part)) {
        // A backslash cannot reach here: it separates components.
        return kDriveInvalid;
    }
    return part.size() > kNameMax ? kDriveTooLong : 0;
}

// Only folders, regular files and the links that may lead to one are
// entries of the drive: a pipe, socket or device would block or never end.
bool IsDriveEntryKind(const struct stat& st)
{
    return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode);
}

DriveEntry EntryOf(const std::string& name, const struct stat& st)
{
    DriveEntry entry;
    entry.name = name;
    entry.folder = S_ISDIR(st.st_mode);
    entry.size = entry.folder ? 0 : static_cast<std::uint64_t>(st.st_size);
    entry.modified = st.st_mtime;
    return entry;
}

bool MakeFolders(const std::string& folder)
{
    std::string made;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        made = folder.substr(0, at);
        if (!made.empty() && ::mkdir(made.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

std::string RealPath(const char* path)
{
    if (path == nullptr) {
        return {};
    }
    std::array<char, PATH_MAX> buffer{};
    return ::realpath(path, buffer.data()) != nullptr ? std::string(buffer.data()) : std::string();
}

FolderId FolderIdOf(const struct stat& st) noexcept
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The folder an open descriptor stands for, with its mount; false (errno
// set) when it cannot be read.
bool ReadFolderMount(int fd, FolderMount& place)
{
    struct statx sx {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_MNT_ID, &sx) != 0) {
        return false;
    }
    place.folder = {static_cast<std::uint64_t>(makedev(sx.stx_dev_major, sx.stx_dev_minor)), sx.stx_ino};
    place.mount = (sx.stx_mask & STATX_MNT_ID) != 0 ? sx.stx_mnt_id : 0;
    place.mountRoot = (sx.stx_attributes_mask & sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    return true;
}

// What bounds FORMAT's walk: the drive's folder and mount, and the folders
// it never enters.
struct FormatBounds {
    FolderMount drive;
    std::vector<FolderId> protectedFolders;
};

// The names in a folder opened for reading and not yet read, but "." and
// "..". The records are read into the caller's buffer, which serves every
// folder of a walk: a stream of its own for each would cost more than the
// folder's names.
std::int32_t ListFolder(int dirFd, std::vector<char>& buffer, std::vector<std::string>& names)
{
    for (;;) {
        const ssize_t got = ::getdents64(dirFd, buffer.data(), buffer.size());
        if (got <= 0) {
            return got == 0 ? 0 : DriveCauseOf(errno);
        }
        std::uint16_t length = 0;
        for (ssize_t at = 0; at < got; at += length) {
            const char* record = buffer.data() + at;
            std::memcpy(&length, record + offsetof(dirent64, d_reclen), sizeof length);
            if (length == 0) {
                return kDriveFailed;
            }
            const std::string name = record + offsetof(dirent64, d_name);
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
    }
}

// FORMAT's removal of folders with all they hold, however deep: the walk
// holds only the folder it is in, knows the ones above by their identity and
// climbs back through ".." only to the folder it came down from, so that a
// folder moved elsewhere meanwhile ends the walk instead of leading it there.
// What cannot go stays, with the folders that lead to it; the last cause is
// the answer.
class FormatWalk {
public:
    FormatWalk(const FormatBounds& bounds, int driveFd) : m_bounds(bounds), m_current(driveFd) {}

    // Removes the named entries of the drive's folder.
    [[nodiscard]] std::int32_t Run(std::vector<std::string> names)
    {
        m_levels.push_back({m_bounds.drive.folder, {}, std::move(names)});
        while (m_levels.size() > 1 || m_levels.back().next < m_levels.back().names.size()) {
            WalkLevel& level = m_levels.back();
            if (level.next == level.names.size()) {
                if (const std::int32_t climbed = ClimbUp(); climbed != 0) {
                    return climbed;
                }
                continue;
            }
            // A copy: going down adds a level, which may move the others.
            const std::string name = level.names[level.next++];
            if (const std::int32_t visited = Visit(name); visited != 0) {
                m_levels.back().result = visited;
            }
        }
        return m_levels.back().result;
    }

private:
    // One folder on the way down.
    struct WalkLevel {
        FolderId folder;
        std::string name; // in the folder above
        std::vector<std::string> names;
        std::size_t next = 0;
        std::int32_t result = 0;
    };

    // Removes a file or a symlink itself; goes down into a folder FORMAT may
    // enter. An entry already gone is no failure.
    std::int32_t Visit(const std::string& name)
    {
        struct stat st {};
        if (::fstatat(m_current.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? 0 : DriveCauseOf(errno);
        }
        if (!S_ISDIR(st.st_mode)) {
            return ::unlinkat(m_current.Get(), name.c_str(), 0) == 0 ? 0 : DriveCauseOf(errno);
        }
        // The folder judged is the one opened: a name swapped for a symlink in
        // the meantime does not open, and a mount point shows its own mount.
        FdGuard sub(::openat(m_current.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        FolderMount place;
        if (sub.Get() < 0 || !ReadFolderMount(sub.Get(), place)) {
            return DriveCauseOf(errno);
        }
        if (!MayFormatInto(place, m_bounds.drive, m_bounds.protectedFolders)) {
            return kDriveRejected;
        }
        std::vector<std::string> names;
        if (const std::int32_t listed = ListFolder(sub.Get(), m_listing, names); listed != 0) {
            return listed;
        }
        m_levels.push_back({place.folder, name, std::move(names)});
        m_current.Reset(sub.Release());
        return 0;
    }

    // Leaves a folder whose entries have all been visited and removes it
    // when they all went; 0, or the cause that ends the walk.
    std::int32_t ClimbUp()
    {
        const WalkLevel done = std::move(m_levels.back());
        m_levels.pop_back();
        FdGuard up(::openat(m_current.Get(), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        FolderMount place;
        if (up.Get() < 0 || !ReadFolderMount(up.Get(), place)) {
            return DriveCauseOf(errno);
        }
        if (place.folder != m_levels.back().folder) {
            return kDriveRejected;
        }
        m_current.Reset(up.Release());
        std::int32_t result = done.result;
        if (result == 0 && ::unlinkat(m_current.Get(), done.name.c_str(), AT_REMOVEDIR) != 0) {
            result = DriveCauseOf(errno);
        }
        if (result != 0) {
            m_levels.back().result = result;
        }
        return 0;
    }

    static constexpr std::size_t kListingSize = 32768;

    const FormatBounds& m_bounds;
    FdGuard m_current;
    std::vector<WalkLevel> m_levels;
    std::vector<char> m_listing = std::vector<char>(kListingSize);
};

std::string AccountHomeFolder()
{
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return error == 0 && found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir) : std::string();
}

} // namespace

std::int32_t DriveCauseOf(int error) noexcept
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return kDriveMissing;
    case EEXIST:
        return kDriveExists;
    case EISDIR:
        return kDriveIsFolder;
    case ENOTEMPTY:
        return kDriveNotEmpty;
    case EACCES:
    case EPERM:
    case ENXIO:
    case EXDEV:
    case ELOOP:
    case EROFS:
        return kDriveRejected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return kDriveFull;
    case ENAMETOOLONG:
        return kDriveTooLong;
    default:
        return kDriveFailed;
    }
}

std::vector<std::string> HomeFolders()
{
    std::vector<std::string> homes;
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        homes.emplace_back(home);
    }
    if (std::string account = AccountHomeFolder(); !account.empty()) {
        homes.push_back(std::move(account));
    }
    return homes;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return home;
    }
    return AccountHomeFolder();
}

std::string UserBaseFolder(const char* variable, std::string_view underHome)
{
    // A name appended after a slash must make one path, not one with "//".
    const auto withoutTrailingSlashes = [](std::string folder) {
        while (folder.ends_with('/')) folder.pop_back();
        return folder;
    };
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
        return withoutTrailingSlashes(value);
    }
    return withoutTrailingSlashes(withoutTrailingSlashes(HomeFolder()) + "/" + std::string(underHome));
}

std::vector<FolderId> ProtectedFolders()
{
    std::vector<FolderId> folders;
    const auto add = [&folders](const std::string& path) {
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0) {
            folders.push_back(FolderIdOf(st));
        }
    };
    add("/");
    for (const std::string& home : HomeFolders()) {
        // The real name, so that the folders above are the real ones too.
        std::string folder = RealPath(home.c_str());
        while (folder.size() > 1) {
            add(folder);
            folder.resize(std::max<std::size_t>(folder.rfind('/'), 1));
        }
    }
    return folders;
}

bool MayFormatInto(
    const FolderMount& folder, const FolderMount& drive, std::span<const FolderId> protectedFolders) noexcept
{
    // The device alone does not tell a bind mount of the drive's own file
    // system: the mount does, and the drive's folder met again is one.
    return folder.folder.device == drive.folder.device && folder.mount == drive.mount && !folder.mountRoot
        && folder.folder != drive.folder
        && std::find(protectedFolders.begin(), protectedFolders.end(), folder.folder) == protectedFolders.end();
}

DriveFolder::DriveFolder(std::string folder, std::string root) : m_folder(std::move(folder)), m_root(std::move(root))
{
}

DriveFolder::~DriveFolder()
{
    if (m_rootFd >= 0) {
        ::close(m_rootFd);
    }
}

std::int32_t DriveFolder::OpenRoot()
{
    if (m_rootFd >= 0) {
        return 0;
    }
    if (m_folder.empty() || !MakeFolders(m_folder)) {
        return kDriveFailed;
    }
    m_rootFd = ::open(m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return m_rootFd >= 0 ? 0 : DriveCauseOf(errno);
}

std::int32_t DriveFolder::MapPath(const char* path, std::string& relative) const
{
    relative.clear();
    if (path == nullptr) {
        return kDriveInvalid;
    }
    const std::string text = path;
    if (text.compare(0, m_root.size(), m_root) != 0 ||
        (text.size() > m_root.size() && text[m_root.size()] != '\\')) {
        return kDriveRejected;
    }
    std::size_t at = m_root.size();
    while (at < text.size()) {
        const std::size_t next = std::min(text.find('\\', at + 1), text.size());
        const std::string part = text.substr(at + 1, next - at - 1);
        at = next;
        if (part.empty()) {
            continue;
        }
        if (const std::int32_t bad = CheckComponent(part); bad != 0) {
            return bad;
        }
        relative += relative.empty() ? part : "/" + part;
    }
    return relative.size() > kPathMax ? kDriveTooLong : 0;
}

std::int32_t DriveFolder::OpenBeneath(const std::string& relative, int flags, int mode)
{
    if (const std::int32_t r = OpenRoot(); r != 0) {
        return r;
    }
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) != 0 ? static_cast<std::uint64_t>(mode) : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* name = relative.empty() ? "." : relative.c_str();
    const long fd = ::syscall(SYS_openat2, m_rootFd, name, &how, sizeof how);
    return fd >= 0 ? static_cast<std::int32_t>(fd) : DriveCauseOf(errno);
}

std::int32_t DriveFolder::OpenParent(const char* path, std::string& leaf)
{
    std::string relative;
    if (const std::int32_t r = MapPath(path, relative); r != 0) {
        return r;
    }
    if (relative.empty()) {
        // The root itself has no parent inside the drive.
        return kDriveRejected;
    }
    const std::size_t slash = relative.rfind('/');
    leaf = slash == std::string::npos ? relative : relative.substr(slash + 1);
    return OpenBeneath(slash == std::string::npos ? std::string() : relative.substr(0, slash),
                       O_PATH | O_DIRECTORY);
}

std::int32_t DriveFolder::Open(const char* path, DriveOpenMode mode)
{
    std::string relative;
    if (const std::int32_t r = MapPath(path, relative); r != 0) {
        return r;
    }
    if (relative.empty()) {
        return kDriveIsFolder;
    }
    // Never waits: a pipe opens at once (or fails) and is then refused, as
    // is every other file that is not a regular one.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
    if (mode == DriveOpenMode::kWrite) {
        flags = O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY;
    } else if (mode == DriveOpenMode::kAppend) {
        flags = O_RDWR | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY;
    }
    FdGuard fd(OpenBeneath(relative, flags, 0644));
    if (fd.Get() < 0) {
        return fd.Release();
    }
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0) {
        return DriveCauseOf(errno);
    }
    if (S_ISDIR(st.st_mode)) {
        return kDriveIsFolder;
    }
    if (!S_ISREG(st.st_mode)) {
        return kDriveRejected;
    }
    const int status = ::fcntl(fd.Get(), F_GETFL);
    if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
        return DriveCauseOf(errno);
    }
    return fd.Release();
}

std::int32_t DriveFolder::Remove(const char* path)
{
    std::string leaf;
    FdGuard parent(OpenParent(path, leaf));
    if (parent.Get() < 0) {
        return parent.Release();
    }
    struct stat st{};
    if (::fstatat(parent.Get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return DriveCauseOf(errno);
    }
    const int flags = S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0;
    return ::unlinkat(parent.Get(), leaf.c_str(), flags) == 0 ? 0 : DriveCauseOf(errno);
}

std::int32_t DriveFolder::Rename(const char* from, const char* to)
{
    std::string fromLeaf;
    std::string toLeaf;
    FdGuard fromParent(OpenParent(from, fromLeaf));
    if (fromParent.Get() < 0) {
        return fromParent.Release();
    }
    FdGuard toParent(OpenParent(to, toLeaf));
    if (toParent.Get() < 0) {
        return toParent.Release();
    }
    const long r = ::syscall(SYS_renameat2, fromParent.Get(), fromLeaf.c_str(), toParent.Get(), toLeaf.c_str(),
                             RENAME_NOREPLACE);
    return r == 0 ? 0 : DriveCauseOf(errno);
}

std::int32_t DriveFolder::MakeFolder(const char* path)
{
    std::string leaf;
    FdGuard parent(OpenParent(path, leaf));
    if (parent.Get() < 0) {
        return parent.Release();
    }
    return ::mkdirat(parent.Get(), leaf.c_str(), 0755) == 0 ? 0 : DriveCauseOf(errno);
}

std::int32_t DriveFolder::WriteAtomically(const char* path, const void* bytes, std::int64_t size, bool replace)
{
    std::string leaf;
    FdGuard parent(OpenParent(path, leaf));
    if (parent.Get() < 0) {
        return parent.Release();
    }
    // The console's save with replace removes the entry at the name and makes
    // the file anew: the same for a link or a read-only file there.
    const SaveOptions options{.replace = replace, .replaceEntry = true};
    int error = 0;
    return WriteFileAtomicallyAt(parent.Get(), leaf, bytes, size, options, error) ? 0 : DriveCauseOf(error);
}

std::int32_t DriveFolder::Status(const char* path, DriveEntry& entry)
{
    std::string relative;
    if (const std::int32_t r = MapPath(path, relative); r != 0) {
        return r;
    }
    FdGuard fd(OpenBeneath(relative, O_PATH));
    if (fd.Get() < 0) {
        return fd.Release();
    }
    struct stat st{};
    if (::fstat(fd.Get(), &st) != 0) {
        return DriveCauseOf(errno);
    }
    const std::size_t slash = relative.rfind('/');
    entry = EntryOf(slash == std::string::npos ? relative : relative.substr(slash + 1), st);
    return 0;
}

std::int32_t DriveFolder::Copy(const char* from, const char* to)
{
    FdGuard source(Open(from, DriveOpenMode::kRead));
    if (source.Get() < 0) {
        return source.Release();
    }
    std::string leaf;
    FdGuard parent(OpenParent(to, leaf));
    if (parent.Get() < 0) {
        return parent.Release();
    }
    if (::faccessat(parent.Get(), leaf.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        return kDriveExists;
    }
    const std::string temporary = ".~" + leaf.substr(0, kNameMax - 8) + ".copy";
    FdGuard target(::openat(parent.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (target.Get() < 0) {
        return DriveCauseOf(errno);
    }
    std::array<char, 65536> buffer{};
    std::int32_t result = 0;
    for (;;) {
        const ssize_t got = ::read(source.Get(), buffer.data(), buffer.size());
        if (got <= 0) {
            result = got < 0 ? DriveCauseOf(errno) : 0;
            break;
        }
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(target.Get(), buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put <= 0) {
                result = put < 0 ? DriveCauseOf(errno) : kDriveFull;
                break;
            }
            done += put;
        }
        if (result != 0) {
            break;
        }
    }
    if (result == 0 && ::fsync(target.Get()) != 0) {
        result = DriveCauseOf(errno);
    }
    if (::close(target.Release()) != 0 && result == 0) {
        result = DriveCauseOf(errno);
    }
    if (result == 0 && ::syscall(SYS_renameat2, parent.Get(), temporary.c_str(), parent.Get(), leaf.c_str(),
                                 RENAME_NOREPLACE) != 0) {
        result = DriveCauseOf(errno);
    }
    if (result != 0) {
        ::unlinkat(parent.Get(), temporary.c_str(), 0);
    }
    return result;
}

std::int32_t DriveFolder::FindFirst(const char* pattern, DriveEntry& entry)
{
    std::string relative;
    const std::string text = pattern != nullptr ? pattern : "";
    const bool all = text.size() >= 2 && text.compare(text.size() - 2, 2, "\\*") == 0;
    const std::string folderText = all ? text.substr(0, text.size() - 2) : text;
    if (const std::int32_t r = MapPath(folderText.c_str(), relative); r != 0) {
        return r;
    }
    std::vector<DriveEntry> entries;
    if (!all) {
        DriveEntry one;
        if (const std::int32_t r = Status(folderText.c_str(), one); r != 0) {
            return r;
        }
        entries.push_back(one);
    } else {
        const int fd = OpenBeneath(relative, O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return fd;
        }
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return DriveCauseOf(errno);
        }
        while (const dirent* ent = ::readdir(dir)) {
            const std::string name = ent->d_name;
            struct stat st{};
            if (name == "." || name == ".." || !IsAddressable(name) ||
                ::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsDriveEntryKind(st)) {
                continue;
            }
            entries.push_back(EntryOf(name, st));
        }
        ::closedir(dir);
        std::sort(entries.begin(), entries.end(),
                  [](const DriveEntry& a, const DriveEntry& b) { return a.name < b.name; });
        if (!relative.empty()) {
            DriveEntry dot{".", 0, true, 0};
            DriveEntry dotdot{"..", 0, true, 0};
            entries.insert(entries.begin(), {dot, dotdot});
        }
    }
    if (entries.empty()) {
        return kDriveMissing;
    }
    const std::int32_t handle = m_nextSearch++;
    entry = entries.front();
    m_searches[handle] = {std::move(entries), 1};
    return handle;
}

std::int32_t DriveFolder::FindNext(std::int32_t handle, DriveEntry& entry)
{
    const auto found = m_searches.find(handle);
    if (found == m_searches.end()) {
        return kDriveInvalid;
    }
    auto& [entries, next] = found->second;
    if (next >= entries.size()) {
        return kDriveMissing;
    }
    entry = entries[next++];
    return 0;
}

void DriveFolder::FindClose(std::int32_t handle)
{
    m_searches.erase(handle);
}

std::int32_t DriveFolder::Format(std::span<const char* const> entries)
{
    // A folder named relative to wherever the program happens to run is
    // never taken for a drive.
    if (m_folder.empty() || m_folder.front() != '/') {
        return kDriveRejected;
    }
    if (const std::int32_t r = OpenRoot(); r != 0) {
        return r;
    }
    FdGuard dir(::openat(m_rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderMount drive;
    if (dir.Get() < 0 || !ReadFolderMount(dir.Get(), drive)) {
        return DriveCauseOf(errno);
    }
    // The folder judged is the one the drive opened, whatever its name
    // leads to by now.
    const FormatBounds bounds{drive, ProtectedFolders()};
    if (std::find(bounds.protectedFolders.begin(), bounds.protectedFolders.end(), bounds.drive.folder)
        != bounds.protectedFolders.end()) {
        return kDriveRejected;
    }
    std::int32_t refused = 0;
    std::vector<std::string> names;
    for (const char* entry : entries) {
        std::string name = entry != nullptr ? entry : "";
        if (const std::int32_t bad = name.empty() ? kDriveInvalid : CheckComponent(name); bad != 0) {
            refused = bad;
        } else {
            names.push_back(std::move(name));
        }
    }
    FormatWalk walk(bounds, dir.Release());
    const std::int32_t removed = walk.Run(std::move(names));
    return removed != 0 ? removed : refused;
}

std::int32_t DriveFolder::QuerySpace(DriveSpace& space)
{
    if (const std::int32_t r = OpenRoot(); r != 0) {
        return r;
    }
    FdGuard dir(::openat(m_rootFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct statvfs vfs{};
    if (dir.Get() < 0 || ::fstatvfs(dir.Get(), &vfs) != 0) {
        return DriveCauseOf(errno);
    }
    space.total = static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    space.free = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    return 0;
}

} // namespace platform
