#include "platform/AtomicFile.h"

#include "platform/SaveTarget.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// A new file's mode before the umask: the owner writes, others may read.
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
constexpr int kNameTries = 100;
// A save's answer for a name that holds a FIFO, a device or a socket.
constexpr int kNotARegularFile = ENXIO;

std::atomic<unsigned> g_saveCounter{0};

bool WriteAll(int fd, const void* bytes, std::int64_t size)
{
    const auto* p = static_cast<const char*>(bytes);
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd, p + done, static_cast<std::size_t>(size - done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        done += put;
    }
    return true;
}

// A new temporary file in the folder; its name goes to name.
int CreateTemporary(int folder, std::string& name)
{
    for (int i = 0; i < kNameTries; ++i) {
        name = ".kq52-save-" + std::to_string(::getpid()) + "-" + std::to_string(g_saveCounter++);
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kNewFileMode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Whether the name may take the save: free, a regular file the saver may
// write (as the kernel judges it for the saver), or, replacing the entry, a
// symlink or any regular file. old: what the name holds, all zero when it is
// free.
bool MayReplace(int folder, const std::string& leaf, const SaveOptions& options, struct stat& old, int& error)
{
    error = 0;
    if (::fstatat(folder, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        old = {};
        error = errno;
        return error == ENOENT;
    }
    if (!options.replace) {
        error = EEXIST;
    } else if (S_ISDIR(old.st_mode)) {
        error = EISDIR;
    } else if (S_ISLNK(old.st_mode)) {
        error = options.replaceEntry ? 0 : ELOOP;
    } else if (!S_ISREG(old.st_mode)) {
        error = kNotARegularFile;
    } else if (!options.replaceEntry && ::faccessat(folder, leaf.c_str(), W_OK, AT_EACCESS) != 0) {
        error = errno;
    }
    return error == 0;
}

// The file that will be replaced keeps its permission bits and, where the
// user may give it, its group (its owner too when the saver is root).
// Done before any byte is written, so a private file's contents are never
// readable by others, not even in the temporary; the temporary is written
// through its open descriptor, so even bits without write permission do not
// stop the save. A new file, and one taking a link's place (a link's own
// bits and owner say nothing of a file), keeps the mode it was created with,
// or takes the one asked for.
bool TakeOverAttributes(int fd, const struct stat& old, int newFileMode)
{
    if (!S_ISREG(old.st_mode)) {
        return newFileMode < 0 || ::fchmod(fd, static_cast<mode_t>(newFileMode) & kPermissionBits) == 0;
    }
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
    (void)::fchown(fd, owner, old.st_gid);
    return ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

} // namespace

bool WriteFileAtomicallyAt(int folder, const std::string& leaf, const void* bytes, std::int64_t size,
                           const SaveOptions& options, int& error)
{
    struct stat old{};
    if (!MayReplace(folder, leaf, options, old, error)) {
        return false;
    }
    error = 0;
    std::string temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st{};
    bool written = TakeOverAttributes(fd, old, options.newFileMode) && WriteAll(fd, bytes, size) &&
                   ::fsync(fd) == 0 && ::fstat(fd, &st) == 0 && st.st_size == size;
    if (!written) {
        error = errno != 0 ? errno : EIO;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::syscall(SYS_renameat2, folder, temporary.c_str(), folder, leaf.c_str(),
                             options.replace ? 0 : RENAME_NOREPLACE) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        (void)::unlinkat(folder, temporary.c_str(), 0);
    }
    return written;
}

bool WriteFileAtomically(const std::string& path, const void* bytes, std::int64_t size, const SaveOptions& options)
{
    SaveTarget target;
    int error = 0;
    if (!FindSaveTarget(path, true, target, error) ||
        !WriteFileAtomicallyAt(target.folder.Get(), target.leaf, bytes, size, options, error)) {
        errno = error;
        return false;
    }
    return true;
}

std::string DescribeSaveError(int error)
{
    if (error == kNotARegularFile) {
        return "it is no regular file (a pipe, a device or a socket), so it is left as it is";
    }
    return std::strerror(error);
}

void LetWritesFailAtTheFileSizeLimit() noexcept
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

} // namespace platform
