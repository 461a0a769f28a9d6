#pragma once

// Whole-file saves that never leave a half-written file: the bytes go to a
// temporary file beside the target, are synced and checked, and only then
// take the target's name. Any failure removes the temporary file and leaves
// an existing target byte for byte as it was. Only a regular file the saver
// may write is replaced: a folder, a FIFO, a device or a symlink at the name
// stays what it was and fails the save. A save that replaces the name as a
// folder entry (as a drive's save does) also replaces a symlink itself,
// leaving what it names untouched, and a file the saver may not write where
// its folder allows. A file saved over keeps its permission bits (and its
// group where it can); a new file, and one that takes a link's place, gets
// 0644 less the umask.

#include <cstdint>
#include <string>

namespace platform {

struct SaveOptions {
    // Without replace an existing name is kept and the save fails with EEXIST.
    bool replace = true;
    // A new file's exact permission bits; negative: 0644 less the umask.
    int newFileMode = -1;
    // Replaces the name as a folder entry, as a drive's save does: a symlink
    // there gives way to the new file (the link's target stays as it was),
    // and a file the saver may not write is replaced when its folder allows.
    // Off, such a name fails the save (ELOOP, EACCES): on the computer a link
    // is the user's way to a file elsewhere, and a read-only file a lock.
    bool replaceEntry = false;
};

// In the folder of the descriptor, following no link. error: the errno of a
// failure (ENXIO for a name that is no regular file, folder or link).
[[nodiscard]] bool WriteFileAtomicallyAt(int folder, const std::string& leaf, const void* bytes, std::int64_t size,
                                         const SaveOptions& options, int& error);

// A path of the computer. A path that is a symlink writes the file the link
// names, replaced in that file's own folder, and the link stays; every link
// on the way is followed only where the rule of Linux's protected symlinks
// allows it, which Linux itself applies only to a path's last link (see
// SaveTarget.h). False with errno set.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const void* bytes, std::int64_t size,
                                       const SaveOptions& options = {});

// Why a save failed, for the user: the system's text, or ours where the
// errno is one a save sets itself.
[[nodiscard]] std::string DescribeSaveError(int error);

// Once at start: a write beyond the file-size limit (ulimit -f) then fails
// with EFBIG, which every save reports and cleans up after, instead of the
// limit's signal ending the program in the middle of a save.
void LetWritesFailAtTheFileSizeLimit() noexcept;

} // namespace platform
