#pragma once

// One instance at a time reads a file of the user's again and replaces it:
// two programs quitting together would otherwise each write their own
// reading, and one's change would be lost. The lock is an advisory one
// (flock) on a file beside the saved one, its name with ".lock", made 0600
// in the folder the save walk reached, never through a link, and left there
// between runs. Only the user's own programs may hold it up: it is used only
// while it is a regular file of the user's that nobody else may open. Where
// that name holds anything else (another user's file, a link, a folder, the
// user's own file that others may open), the name with ".lock-UID" (the
// user's id) serves in its place, made and checked the same way; only where
// neither can be had does the save go on without a lock. A lock on the folder
// itself could be held by anyone who may read the folder, and a folder the
// user may write and enter but not read could not be locked at all.
//
// A lock is held on a file, not on a name: a lock file deleted or replaced
// meanwhile would let another program take a lock of its own on whatever
// then stands at the name. So the lock counts only while the file locked is
// still the one at its name (device and inode), and its name the one to use;
// where it is not, it is taken again on the file now there. The wait is
// bounded, so a quit never hangs on another program that holds the lock.

#include "platform/FdGuard.h"

#include <chrono>
#include <string>

namespace platform {

class SaveLock {
public:
    // The lock for the file of that name in the folder (a descriptor that
    // outlives the lock); every take waits until a few seconds after this.
    SaveLock(int folder, const std::string& file);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock, or takes it again where it no longer counts; false only
    // when another program still holds it at the bound. True without a lock
    // where neither name can be had, or the file system has no locks.
    [[nodiscard]] bool Take();
    // Whether the lock taken still counts: the file locked is still the one
    // at its name, and that name is still the one to use. True without a lock.
    [[nodiscard]] bool IsHeld() const;

private:
    // Opens the first name that can be had, made where missing; false when
    // neither can be.
    [[nodiscard]] bool OpenLockFile();
    [[nodiscard]] bool IsAtItsName() const;
    // Lets go of the lock file, if any.
    void Release();

    int m_folder;
    std::string m_first;  // the file's name with ".lock"
    std::string m_second; // with ".lock-UID", where the first cannot be had
    std::chrono::steady_clock::time_point m_deadline;
    // The lock file open, and its name; none: no lock is used.
    FdGuard m_fd;
    const std::string* m_name = nullptr;
};

} // namespace platform
