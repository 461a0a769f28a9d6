#include "platform/SaveLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace platform {

namespace {

// The lock file beside the saved file: the user's alone.
constexpr mode_t kLockFileMode = 0600;
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

bool IsPrivate(const struct stat& st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The user's private file at the name, opened, and made where missing when
// make is set; -1 where the name holds anything else (errno EEXIST) or the
// file cannot be opened (errno ENOENT: it is missing). What stands there is
// looked at before it is opened, so that no device or pipe is opened, and
// again after, in case the name changed between.
int OpenPrivateFile(int folder, const std::string& name, bool make)
{
    struct stat st{};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !IsPrivate(st)) {
        errno = EEXIST;
        return -1;
    }
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (make ? O_CREAT : 0);
    FdGuard fd(::openat(folder, name.c_str(), flags, kLockFileMode));
    if (fd.Get() < 0) return -1;
    if (::fstat(fd.Get(), &st) != 0 || !IsPrivate(st)) {
        errno = EEXIST;
        return -1;
    }
    return fd.Release();
}

} // namespace

SaveLock::SaveLock(int folder, const std::string& file)
    : m_folder(folder),
      m_first(file + ".lock"),
      m_second(m_first + "-" + std::to_string(::geteuid())),
      m_deadline(std::chrono::steady_clock::now() + kLockWait)
{
}

bool SaveLock::Take()
{
    while (m_name == nullptr || !IsHeld()) {
        if (!OpenLockFile()) return true;
        // The wait stays on the file opened, even should it leave its name
        // meanwhile: whoever holds it is saving now, and goes first.
        while (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks has none to wait for.
            const bool noLocks = errno != EWOULDBLOCK && errno != EINTR;
            if (noLocks || std::chrono::steady_clock::now() >= m_deadline) {
                Release();
                return noLocks;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
        if (std::chrono::steady_clock::now() >= m_deadline && !IsHeld()) {
            Release();
            return false;
        }
    }
    return true;
}

void SaveLock::Release()
{
    m_fd.Reset(-1);
    m_name = nullptr;
}

bool SaveLock::IsHeld() const
{
    if (m_name == nullptr) return true;
    if (!IsAtItsName()) return false;
    if (m_name == &m_first) return true;
    // The second name stands in only while the first cannot be had.
    const int first = OpenPrivateFile(m_folder, m_first, false);
    if (first >= 0) {
        ::close(first);
        return false;
    }
    return errno != ENOENT;
}

bool SaveLock::OpenLockFile()
{
    Release();
    for (const std::string* name : {&m_first, &m_second}) {
        m_fd.Reset(OpenPrivateFile(m_folder, *name, true));
        if (m_fd.Get() >= 0) {
            m_name = name;
            return true;
        }
    }
    return false;
}

bool SaveLock::IsAtItsName() const
{
    struct stat locked{};
    struct stat named{};
    return ::fstat(m_fd.Get(), &locked) == 0 &&
           ::fstatat(m_folder, m_name->c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

} // namespace platform
