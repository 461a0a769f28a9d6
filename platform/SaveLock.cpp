#include "platform/SaveLock.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>

namespace platform {

namespace {

// The lock file beside the saved file: the user's alone.
constexpr mode_t kLockFileMode = 0600;
constexpr auto kLockWait = std::chrono::seconds(3);
constexpr auto kLockPoll = std::chrono::milliseconds(10);

bool IsUsersOwnFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

bool IsSameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The effective user of the process, where it can be told.
bool UserOfProcess(long pid, uid_t& user)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Uid:")) continue;
        std::istringstream uids(line.substr(4));
        unsigned long real = 0;
        unsigned long effective = 0;
        if (!(uids >> real >> effective)) return false;
        user = static_cast<uid_t>(effective);
        return true;
    }
    return false;
}

// Whether a program of another user holds a lock on the file: it could hold
// up the user's saves as long as it liked, so the file is not the one to
// use. The kernel's list of locks names each holder; one that cannot be told
// (gone, hidden, or a lock of no process) counts as the user's own.
bool HeldByAnotherUser(const struct stat& file)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's line has "->" and holds nothing.
        std::istringstream fields(line);
        std::string number, kind, advisory, access, where;
        long pid = 0;
        if (!(fields >> number >> kind >> advisory >> access >> pid >> where) || kind != "FLOCK") continue;
        unsigned devMajor = 0;
        unsigned devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &devMajor, &devMinor, &inode) != 3) continue;
        if (devMajor != major(file.st_dev) || devMinor != minor(file.st_dev) || inode != file.st_ino) continue;
        uid_t user = 0;
        if (pid > 0 && UserOfProcess(pid, user) && user != ::geteuid()) return true;
    }
    return false;
}

// The mode put back to the user's alone, through the descriptor: a file of
// the user's own with a single name only, so that no file elsewhere that a
// second name leads to changes. A descriptor opened for its path alone takes
// no fchmod; its entry in /proc does.
void PutBackTheMode(int path, const struct stat& st)
{
    if ((st.st_mode & 07777) == kLockFileMode || st.st_nlink != 1) return;
    (void)::chmod(("/proc/self/fd/" + std::to_string(path)).c_str(), kLockFileMode);
}

// What a lock name holds, as every instance of the user's looks at it.
struct LockEntry {
    // The user's own regular file at the name, open for reading; none where
    // the name holds anything else, a file another user's program holds a
    // lock on, or nothing that can be made.
    FdGuard fd;
    // The name changed while it was looked at: it is to be looked at again.
    bool changed = false;
};

// The entry at the name, made 0600 where missing. It is looked at through a
// descriptor of its path alone, so that no link is followed and no device or
// pipe is opened, and opened for reading only once it is the user's own
// regular file.
LockEntry OpenUsableFile(int folder, const std::string& name)
{
    LockEntry found;
    FdGuard path(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (path.Get() < 0) {
        if (errno != ENOENT) return found;
        found.fd.Reset(::openat(folder, name.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                kLockFileMode));
        found.changed = found.fd.Get() < 0 && errno == EEXIST;
        return found;
    }
    struct stat entry{};
    if (::fstat(path.Get(), &entry) != 0 || !IsUsersOwnFile(entry)) return found;
    PutBackTheMode(path.Get(), entry);
    FdGuard fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened{};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0) {
        found.changed = errno == ENOENT || errno == ELOOP;
        return found;
    }
    if (!IsSameFile(entry, opened)) {
        found.changed = true;
    } else if (!HeldByAnotherUser(opened)) {
        found.fd = std::move(fd);
    }
    return found;
}

} // namespace

SaveLock::SaveLock(int folder, const std::string& file)
    : m_folder(folder),
      m_first(file + ".lock"),
      m_second(m_first + "-" + std::to_string(::geteuid())),
      m_deadline(std::chrono::steady_clock::now() + kLockWait)
{
}

SaveLock::TakeResult SaveLock::Take()
{
    for (bool again = m_state != State::None; !IsHeld(); again = true) {
        if (again) {
            // A lock file deleted or replaced over and over is not spun on.
            if (IsPastTheBound()) {
                Release();
                return TakeResult::Unsteady;
            }
            std::this_thread::sleep_for(kLockPoll);
        }
        if (const TakeResult waited = Wait(); waited != TakeResult::Taken) return waited;
    }
    return TakeResult::Taken;
}

SaveLock::TakeResult SaveLock::Wait()
{
    TakeResult opened = OpenLockFile();
    // The wait stays on the file opened, even should it leave its name
    // meanwhile: whoever holds it is saving now, and goes first.
    while (opened == TakeResult::Taken && m_state == State::None) {
        if (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            m_state = State::Locked;
            break;
        }
        // A file system without locks has none to wait for.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            Release();
            m_state = State::Unlocked;
            break;
        }
        // A program of another user's that took hold of the file meanwhile
        // makes its name one that cannot be had.
        struct stat locked{};
        if (::fstat(m_fd.Get(), &locked) == 0 && HeldByAnotherUser(locked)) {
            opened = OpenLockFile();
            continue;
        }
        if (IsPastTheBound()) {
            Release();
            return TakeResult::Busy;
        }
        std::this_thread::sleep_for(kLockPoll);
    }
    return opened;
}

void SaveLock::Release()
{
    m_fd.Reset(-1);
    m_name = nullptr;
    m_state = State::None;
}

bool SaveLock::IsPastTheBound() const { return std::chrono::steady_clock::now() >= m_deadline; }

bool SaveLock::IsHeld() const
{
    if (m_state != State::Locked) return m_state == State::Unlocked;
    if (!IsAtItsName()) return false;
    if (m_name == &m_first) return true;
    // The second name stands in only while the first cannot be had, looked
    // at as a newcomer looks at it (and so made where missing).
    const LockEntry first = OpenUsableFile(m_folder, m_first);
    return first.fd.Get() < 0 && !first.changed;
}

SaveLock::TakeResult SaveLock::OpenLockFile()
{
    Release();
    for (;;) {
        bool changed = false;
        for (const std::string* name : {&m_first, &m_second}) {
            LockEntry entry = OpenUsableFile(m_folder, *name);
            if (entry.fd.Get() >= 0) {
                m_fd = std::move(entry.fd);
                m_name = name;
                return TakeResult::Taken;
            }
            changed = entry.changed;
            if (changed) break;
        }
        if (!changed) {
            m_state = State::Unlocked;
            return TakeResult::Taken;
        }
        if (IsPastTheBound()) return TakeResult::Unsteady;
    }
}

bool SaveLock::IsAtItsName() const
{
    struct stat locked{};
    struct stat named{};
    return ::fstat(m_fd.Get(), &locked) == 0 &&
           ::fstatat(m_folder, m_name->c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(locked, named);
}

} // namespace platform
