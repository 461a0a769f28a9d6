#pragma once

// One host folder standing in for a removable drive. Paths arrive in the
// console's notation ("D:\OXA\SONG.WAV"); the folder strips the root, turns
// the backslashes into '/' and resolves the rest strictly beneath itself:
// no "." or ".." component, no other root and no symlink leading out are
// ever followed. Every operation answers 0 (or a count or handle) on success
// and a negative cause on failure (the enum below); the console adds its
// offset to turn a cause into its own file-system code.

#include <cstdint>
#include <ctime>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum DriveCause : std::int32_t {
    kDriveFailed = -1,
    kDriveInvalid = -2,
    kDriveRejected = -5,
    kDriveExists = -9,
    kDriveTooLong = -10,
    kDriveFull = -13,
    kDriveMissing = -14,
    kDriveIsFolder = -15,
    kDriveNotEmpty = -20,
};

enum class DriveOpenMode : std::uint8_t { kRead, kWrite, kAppend };

struct DriveEntry {
    std::string name;
    std::uint64_t size = 0;
    bool folder = false;
    std::time_t modified = 0;
};

struct DriveSpace {
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};

class DriveFolder {
public:
    // The folder is made (with its parents) on first use.
    DriveFolder(std::string folder, std::string root);
    DriveFolder(const DriveFolder&) = delete;
    DriveFolder& operator=(const DriveFolder&) = delete;
    ~DriveFolder();

    [[nodiscard]] const std::string& GetFolder() const noexcept { return m_folder; }

    // A descriptor (>= 0) of a regular file, or a cause; opening never
    // waits, and a pipe, socket or device is refused (kDriveRejected).
    [[nodiscard]] std::int32_t Open(const char* path, DriveOpenMode mode);
    [[nodiscard]] std::int32_t Remove(const char* path);
    // Never replaces an existing target (kDriveExists).
    [[nodiscard]] std::int32_t Rename(const char* from, const char* to);
    [[nodiscard]] std::int32_t MakeFolder(const char* path);
    // The whole file at once, atomically; without replace an existing name
    // (a link too) stays and the answer is kDriveExists. With replace the
    // entry at the name is replaced, as the console replaces it: a symlink
    // gives way to the new file (a new file's mode; what the link names is
    // untouched), and a read-only file is replaced and keeps its mode. A
    // folder (kDriveIsFolder), a pipe, a device or a socket (kDriveRejected)
    // stays what it is.
    [[nodiscard]] std::int32_t WriteAtomically(const char* path, const void* bytes, std::int64_t size, bool replace);
    [[nodiscard]] std::int32_t Status(const char* path, DriveEntry& entry);
    // Copies the bytes under a temporary name, then moves them into place
    // without replacing anything.
    [[nodiscard]] std::int32_t Copy(const char* from, const char* to);
    // A search handle (>= 0) with its first entry, or a cause. A leaf "*"
    // lists the folder ("." and ".." first except in the root, then the
    // entries in name order, leaving out names the console cannot address
    // and files that are neither regular files, folders nor symlinks);
    // any other leaf gives that one entry.
    [[nodiscard]] std::int32_t FindFirst(const char* pattern, DriveEntry& entry);
    [[nodiscard]] std::int32_t FindNext(std::int32_t handle, DriveEntry& entry);
    void FindClose(std::int32_t handle);
    // Removes the named entries of the folder's root, a folder with all it
    // holds, and nothing else: the folder may be one of the user's own that
    // holds more than the drive's files. Never follows a symlink, never enters
    // a mount point (another file system, or a bind mount of this one) nor a
    // protected folder (below); such a folder stays, with the folders that
    // lead to it, and the answer is kDriveRejected. However deep the folders,
    // it holds a few descriptors and no stack frame a level. Refuses a
    // relative folder and a folder that, as it was opened, is a protected one
    // (kDriveRejected).
    [[nodiscard]] std::int32_t Format(std::span<const char* const> entries);
    [[nodiscard]] std::int32_t QuerySpace(DriveSpace& space);

    // The relative host path of a console path ("" for the root), or a cause.
    [[nodiscard]] std::int32_t MapPath(const char* path, std::string& relative) const;

private:
    [[nodiscard]] std::int32_t OpenRoot();
    // A descriptor of the folder holding the path's last component, which
    // goes to leaf; or a cause.
    [[nodiscard]] std::int32_t OpenParent(const char* path, std::string& leaf);
    [[nodiscard]] std::int32_t OpenBeneath(const std::string& relative, int flags, int mode = 0);

    std::string m_folder;
    std::string m_root;
    int m_rootFd = -1;
    std::int32_t m_nextSearch = 0;
    std::map<std::int32_t, std::pair<std::vector<DriveEntry>, std::size_t>> m_searches;
};

// The cause of an errno value.
[[nodiscard]] std::int32_t DriveCauseOf(int error) noexcept;

// A folder of the computer by its device and inode, whatever name reaches it.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

// The user's home folders: $HOME when it is set, and the account's home from
// the password database, which an unset or changed HOME does not hide.
[[nodiscard]] std::vector<std::string> HomeFolders();
// The one home folder to keep the user's files under: $HOME when it is an
// absolute name, else the account's home (a relative HOME would follow the
// working folder); empty when neither is known.
[[nodiscard]] std::string HomeFolder();
// A base folder of the user's files: the variable's value when it is an
// absolute name, else the folder of that name under HomeFolder(). A relative
// value is invalid there and is ignored: it would follow the working folder.
// Without a trailing slash (the root is the empty name), so that a name
// appended after a slash reads as one path.
[[nodiscard]] std::string UserBaseFolder(const char* variable, std::string_view underHome);
// The folders FORMAT never empties nor enters: "/", each home folder and
// every folder above one.
[[nodiscard]] std::vector<FolderId> ProtectedFolders();
// A folder with the mount it is reached through.
struct FolderMount {
    FolderId folder;
    // The mount's id; 0 where the system does not tell it.
    std::uint64_t mount = 0;
    // Where a file system or a bind mount is attached.
    bool mountRoot = false;
};

// Whether FORMAT may go into a folder met inside the drive: only one reached
// through the drive's own mount (a mount inside the drive is left alone, even
// a bind mount of the drive's own file system, which shows its device) that is
// neither the drive's folder itself nor one of the protected folders (a bind
// mount of the home folder is one).
[[nodiscard]] bool MayFormatInto(
    const FolderMount& folder, const FolderMount& drive, std::span<const FolderId> protectedFolders) noexcept;

} // namespace platform
