#pragma once

// Whole-file saves that never leave a half-written file: the bytes go to a
// temporary file beside the target, are synced and checked, and only then
// take the target's name. Any failure removes the temporary file and leaves
// an existing target byte for byte as it was. A file saved over keeps its
// permission bits (and its group where it can); a new file gets 0666 less
// the umask.

#include <cstdint>
#include <string>

namespace platform {

// In the folder of the descriptor. Without replace an existing target is
// kept and the save fails with EEXIST. error: the errno of a failure.
[[nodiscard]] bool WriteFileAtomicallyAt(int folder, const std::string& leaf, const void* bytes, std::int64_t size,
                                         bool replace, int& error);

// A path of the computer; replaces an existing file unless told not to. A
// path that is a symlink writes the file the link names, replaced in that
// file's own folder; the link itself stays.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, const void* bytes, std::int64_t size,
                                       bool replace = true);

// Once at start: a write beyond the file-size limit (ulimit -f) then fails
// with EFBIG, which every save reports and cleans up after, instead of the
// limit's signal ending the program in the middle of a save.
void LetWritesFailAtTheFileSizeLimit() noexcept;

} // namespace platform
