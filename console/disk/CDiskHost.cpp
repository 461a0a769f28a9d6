/*
 * Holds the installed host behind a plain pointer and falls back, while none is installed, to a
 * host whose every call fails.
 */
#include "console/disk/CDiskHost.h"

namespace {

// DiskCode turns -1 into -5001, the code whose text is Not enough memory.
constexpr std::int32_t kNoHost = -1;

// The host of a console without a file system: every call fails.
class CDiskHostNone final : public CDiskHost {
public:
    std::int32_t Open(const char*, EDiskOpenMode) override { return kNoHost; }
    std::int32_t Read(std::int32_t, void*, std::int32_t) override { return kNoHost; }
    std::int32_t Write(std::int32_t, const void*, std::int32_t) override { return kNoHost; }
    std::int64_t Seek(std::int32_t, std::int64_t, bool) override { return kNoHost; }
    std::int64_t GetSize(std::int32_t) override { return kNoHost; }
    std::int32_t Close(std::int32_t) override { return kNoHost; }
    std::int32_t Remove(const char*) override { return kNoHost; }
    std::int32_t Rename(const char*, const char*) override { return kNoHost; }
    std::int32_t MakeFolder(const char*) override { return kNoHost; }
    std::int32_t WriteAtomically(const char*, const void*, std::int64_t, bool) override { return kNoHost; }
    std::int32_t GetStatus(const char*, SDiskFindRecord&) override { return kNoHost; }
    std::int32_t Copy(const char*, const char*) override { return kNoHost; }
    std::int32_t FindFirst(const char*, SDiskFindRecord&) override { return kNoHost; }
    std::int32_t FindNext(std::int32_t, SDiskFindRecord&) override { return kNoHost; }
    // A failed FindFirst never hands out a handle, so there is nothing to release.
    void FindClose(std::int32_t) override {}
    std::int32_t Format(std::span<const char* const>) override { return kNoHost; }
    std::int32_t QueryMedia(SMediaInfo&) override { return kNoHost; }
};

CDiskHost* g_diskHost = nullptr;

} // namespace

void SetDiskHost(CDiskHost* host) noexcept
{
    // The pointer is not owned: the caller keeps the host alive until it installs another or null.
    g_diskHost = host;
}

CDiskHost& DiskHost() noexcept
{
    // Built on the first call and kept to the end of the program, so the reference stays valid.
    static CDiskHostNone s_none;
    return g_diskHost != nullptr ? *g_diskHost : s_none;
}
