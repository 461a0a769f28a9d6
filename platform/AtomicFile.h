#pragma once

// Whole-file saves that never leave a half-written file: the bytes go to a
// temporary file beside the target, are synced and checked, and only then
// take the target's name. Any failure removes the temporary file and leaves
// an existing target byte for byte as it was. Only a regular file the saver
// may write is replaced: a folder, a FIFO, a device or a symlink at the name
// stays what it was and fails the save. A file saved over keeps its
// permission bits (and its group where it can); a new file gets 0644 less
// the umask.

#include <cstdint>
#include <string>

namespace platform {

struct SaveOptions {
    // Without replace an existing name is kept and the save fails with EEXIST.
    bool replace = true;
    // A new file's exact permission bits; negative: 0644 less the umask.
    int newFileMode = -1;
};

// In the folder of the descriptor, following no link. error: the errno of a
// failure (ENXIO for a name that is no regular file, folder or link).
[[nodiscard]] bool WriteFileAtomicallyAt(int folder, const std::string& leaf, const void* bytes, std::int64_t size,
                                         const SaveOptions& options, int& error);

// A path of the computer. A path that is a symlink writes the file the link
// names, replaced in that file's own folder, and the link stays; links are
// followed as Linux follows them with its protected-symlinks rule on (see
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
