#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// A new file's mode before the umask, as any program's new file.
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kPermissionBits = 0777;
constexpr int kNameTries = 100;
// As the kernel's own bound on links followed in one path.
constexpr int kMaxLinkHops = 40;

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

// The file that will be replaced keeps its permission bits and, where the
// user may give it, its group (its owner too when the saver is root).
// Done before any byte is written, so a private file's contents are never
// readable by others, not even in the temporary. A new file keeps the mode
// it was created with: 0666 less the umask.
bool TakeOverAttributes(int fd, int folder, const std::string& leaf)
{
    struct stat old{};
    if (::fstatat(folder, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode)) {
        return true;
    }
    const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
    (void)::fchown(fd, owner, old.st_gid);
    return ::fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

// The path a save through a symlink writes: the link's final target, so the
// link stays and the file it names gets the new contents. A path that is no
// link is its own answer; a dangling link names the file to create.
bool ResolveLinks(std::string& path)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return true;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.find_last_of('/');
        path = target.front() == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    errno = ELOOP;
    return false;
}

} // namespace

bool WriteFileAtomicallyAt(int folder, const std::string& leaf, const void* bytes, std::int64_t size, bool replace,
                           int& error)
{
    error = 0;
    std::string temporary;
    const int fd = CreateTemporary(folder, temporary);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat st{};
    bool written = TakeOverAttributes(fd, folder, leaf) && WriteAll(fd, bytes, size) && ::fsync(fd) == 0 &&
                   ::fstat(fd, &st) == 0 && st.st_size == size;
    if (!written) {
        error = errno != 0 ? errno : EIO;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::syscall(SYS_renameat2, folder, temporary.c_str(), folder, leaf.c_str(),
                             replace ? 0 : RENAME_NOREPLACE) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        (void)::unlinkat(folder, temporary.c_str(), 0);
    }
    return written;
}

void LetWritesFailAtTheFileSizeLimit() noexcept
{
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    (void)::sigaction(SIGXFSZ, &ignore, nullptr);
}

bool WriteFileAtomically(const std::string& given, const void* bytes, std::int64_t size, bool replace)
{
    std::string path = given;
    if (!ResolveLinks(path)) {
        return false;
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    const int dir = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return false;
    }
    int error = 0;
    const bool saved = WriteFileAtomicallyAt(dir, leaf, bytes, size, replace, error);
    ::close(dir);
    return saved;
}

} // namespace platform
