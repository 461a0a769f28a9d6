#pragma once

// Where a save through a path of the computer writes: the folder that holds
// the file the path names, its symlinks followed, and the file's name in it.
// The path is walked one name at a time as the kernel walks it, but every
// symlink met is followed only where Linux's protected-symlinks rule lets
// the saver follow it, whatever this machine's own setting: a link that lies
// in a sticky folder anyone may write is followed only when the saver or the
// folder's owner owns it. Linux applies that rule only to a path's last
// link; the walk applies it to every link on the way, a link to a folder
// too. So a link another user planted in such a folder never leads a save,
// least of all root's, into a file of the planter's choosing.

#include "platform/FdGuard.h"

#include <string>

namespace platform {

struct SaveTarget {
    FdGuard folder;   // the target's folder, opened for lookups only
    std::string leaf; // the target's name in it: no symlink, may not exist yet
};

// followLast: whether a symlink as the path's last name is followed (a save
// writes the file a link names) or is itself the target (a name of its own
// beside the path). False with the errno in error: EACCES for a link the
// rule refuses, ELOOP past 40 links (the kernel's own bound: the 40th is
// followed), EISDIR for a path that ends in a folder, and the system's
// answer for a folder that is missing or may not be searched.
// makeFolderMode: a missing folder on the way is made, with these permission
// bits (less the umask), in the folder the walk has reached, so never
// through a link the rule refuses; negative: none is made (ENOENT).
[[nodiscard]] bool FindSaveTarget(const std::string& path, bool followLast, SaveTarget& target, int& error,
                                  int makeFolderMode = -1);

// The path of the link at which the walk of FindSaveTarget (without making
// folders) stops because the rule refuses it, as the walk reached it: the
// folders it passed, links followed, and the link's name. Empty where the
// walk stops for any other reason, or does not stop.
[[nodiscard]] std::string FindRefusedLink(const std::string& path, bool followLast);

// Whether the name in the folder is a symlink that the rule above does not
// let the saver follow.
[[nodiscard]] bool IsRefusedLink(int folder, const std::string& name);

} // namespace platform
