#pragma once

// The host file system under the console's USB memory. The console composes
// paths in its own notation ("D:", backslashes) and hands them over whole;
// the host answers 0, a count or a handle on success and a negative cause
// on failure, which the console turns into its file-system code r - 5000.
// While no host is installed every call fails with -1, as a host without a
// file system would.

#include <cstdint>
#include <span>
#include <string>

enum class EDiskOpenMode : std::uint8_t { kRead, kWrite, kAppend };

enum : std::uint16_t {
    kDiskAttrHidden = 0x02,
    kDiskAttrFolder = 0x10,
};

// One entry of a folder search or a status query.
struct SDiskFindRecord {
    std::string name;
    std::uint32_t size = 0;
    std::uint16_t attributes = 0;
    std::int64_t time = 0; // seconds since the epoch
};

// What the drive reports of its medium.
struct SMediaInfo {
    std::int32_t status = 0;
    std::int32_t fileSystem = 0;
    std::uint64_t volumeSize = 0;
    std::uint64_t freeSize = 0;
};

class CDiskHost {
public:
    CDiskHost() noexcept = default;
    CDiskHost(const CDiskHost&) = delete;
    CDiskHost& operator=(const CDiskHost&) = delete;
    virtual ~CDiskHost() = default;

    [[nodiscard]] virtual std::int32_t Open(const char* path, EDiskOpenMode mode) = 0;
    [[nodiscard]] virtual std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t n) = 0;
    [[nodiscard]] virtual std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t n) = 0;
    // The new position, or a cause; relative moves from the current position.
    [[nodiscard]] virtual std::int64_t Seek(std::int32_t handle, std::int64_t offset, bool relative) = 0;
    [[nodiscard]] virtual std::int64_t GetSize(std::int32_t handle) = 0;
    // Data on the medium; a cause when it could not be written.
    [[nodiscard]] virtual std::int32_t Close(std::int32_t handle) = 0;

    [[nodiscard]] virtual std::int32_t Remove(const char* path) = 0;
    // Never replaces an existing target.
    [[nodiscard]] virtual std::int32_t Rename(const char* from, const char* to) = 0;
    [[nodiscard]] virtual std::int32_t MakeFolder(const char* path) = 0;
    // The whole file at once: a failure leaves an existing file as it was;
    // without replace an existing file is kept (a cause).
    [[nodiscard]] virtual std::int32_t WriteAtomically(const char* path, const void* bytes, std::int64_t size,
                                                       bool replace) = 0;
    [[nodiscard]] virtual std::int32_t GetStatus(const char* path, SDiskFindRecord& record) = 0;
    [[nodiscard]] virtual std::int32_t Copy(const char* from, const char* to) = 0;
    // A search handle with the first entry of the pattern (a folder with the
    // leaf "*", or one entry), or a cause.
    [[nodiscard]] virtual std::int32_t FindFirst(const char* pattern, SDiskFindRecord& record) = 0;
    [[nodiscard]] virtual std::int32_t FindNext(std::int32_t handle, SDiskFindRecord& record) = 0;
    virtual void FindClose(std::int32_t handle) = 0;
    // Removes the named entries of the drive's root (a folder with all it
    // holds) and nothing else.
    [[nodiscard]] virtual std::int32_t Format(std::span<const char* const> entries) = 0;
    [[nodiscard]] virtual std::int32_t QueryMedia(SMediaInfo& info) = 0;
};

// Installs the host (null takes it back). Never owned.
void SetDiskHost(CDiskHost* host) noexcept;
// The installed host, or the one that fails every call.
[[nodiscard]] CDiskHost& DiskHost() noexcept;

// The file-system code of a host answer: r - 5000 for a negative r, else 0.
[[nodiscard]] constexpr std::int32_t DiskCode(std::int64_t r) noexcept
{
    return r < 0 ? static_cast<std::int32_t>(r) - 5000 : 0;
}
