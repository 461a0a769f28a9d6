#pragma once

// One instance at a time reads a file of the user's again and replaces it:
// two programs quitting together would otherwise each write their own
// reading, and one's change would be lost. The lock is an advisory one
// (flock) on a file beside the saved one, its name with ".lock", made 0600
// in the folder the save walk reached, never through a link, and left there
// between runs.
//
// Every instance of the user's must pick the same file, whatever the modes
// of the user's files there, which another program may change at any time:
// so the choice rests on what no program of the user's can change of a file
// (its type and its owner). A regular file of the user's own at the name is
// used whatever its mode, and put back to 0600 through the descriptor it was
// opened by where it has no other name (a file with other names keeps its
// mode: it may be the user's file elsewhere). Only the user's own programs
// may hold the save up: where that name holds anything else (another user's
// file, a link, a folder), or a file of the user's that another user's
// program holds a lock on (it was open to others once), the name with
// ".lock-UID" (the user's id) serves in its place, made, checked and used
// the same way; only where neither can be had does the save go on without a
// lock. A lock on the folder itself could be held by anyone who may read the
// folder, and a folder the user may write and enter but not read could not
// be locked at all.
//
// A lock is held on a file, not on a name: a lock file deleted or replaced
// meanwhile would let another program take a lock of its own on whatever
// then stands at the name. So the lock counts only while the file locked is
// still the one at its name (device and inode), and its name the one to use;
// where it is not, it is taken again on the file now there. Every take,
// first or again, ends at one bound a few seconds after the lock was made,
// so a quit never hangs on another program that holds the lock, nor on a
// lock file that keeps changing.

#include "platform/FdGuard.h"

#include <chrono>
#include <string>

namespace platform {

class SaveLock {
public:
    // The lock for the file of that name in the folder (a descriptor that
    // outlives the lock); every take ends a few seconds after this.
    SaveLock(int folder, const std::string& file);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    enum class TakeResult {
        Taken,    // held, or no lock to take: neither name can be had, or the file system has none
        Busy,     // another program of the user's still holds it at the bound
        Unsteady, // the lock file kept being deleted or replaced until the bound
    };
    // Takes the lock, or takes it again where it no longer counts.
    [[nodiscard]] TakeResult Take();
    // Whether the lock taken still counts: the file locked is still the one
    // at its name, and that name is still the one to use. True without a lock.
    [[nodiscard]] bool IsHeld() const;

private:
    enum class State { None, Locked, Unlocked };

    // Opens the lock file of the first name that can be had and waits for
    // its lock until the bound.
    [[nodiscard]] TakeResult Wait();
    // Opens the lock file of the first name that can be had: Taken with it
    // open, or with no lock where neither name can be had; Unsteady where the
    // names kept changing while they were looked at, until the bound.
    [[nodiscard]] TakeResult OpenLockFile();
    [[nodiscard]] bool IsAtItsName() const;
    [[nodiscard]] bool IsPastTheBound() const;
    // Lets go of the lock file, if any.
    void Release();

    int m_folder;
    std::string m_first;  // the file's name with ".lock"
    std::string m_second; // with ".lock-UID", where the first cannot be had
    std::chrono::steady_clock::time_point m_deadline;
    State m_state = State::None;
    // The lock file open, and its name, while Locked.
    FdGuard m_fd;
    const std::string* m_name = nullptr;
};

} // namespace platform
