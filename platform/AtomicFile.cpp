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

constexpr mode_t kFileMode = 0644;
constexpr int kNameTries = 100;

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
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kFileMode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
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
    bool written = ::fchmod(fd, kFileMode) == 0 && WriteAll(fd, bytes, size) && ::fsync(fd) == 0 &&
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

bool WriteFileAtomically(const std::string& path, const void* bytes, std::int64_t size, bool replace)
{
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
