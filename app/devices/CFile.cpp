/*
 * Implements CFile over POSIX calls, treating any descriptor below 0 as closed.
 */
#include "app/devices/CFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr mode_t kFileMode = 0644;
}

CFile::~CFile() { (void)Close(); }

bool CFile::Open(const char* path, int flags)
{
    (void)Close();
    if (path == nullptr) return false;
    // O_CLOEXEC keeps the descriptor from passing to programs the process executes; the mode only
    // matters when the flags create the file.
    m_fd = ::open(path, flags | O_CLOEXEC, kFileMode);
    return m_fd >= 0;
}

void CFile::Adopt(int descriptor) noexcept
{
    (void)Close();
    m_fd = descriptor;
}

std::int64_t CFile::Read(void* buffer, std::int64_t n)
{
    if (m_fd < 0) return 0;
    auto* at = static_cast<char*>(buffer);
    std::int64_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(m_fd, at + done, static_cast<size_t>(n - done));
        // An interrupted call is retried; end of file or an error ends the loop with the count so
        // far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += got;
    }
    return done;
}

std::int64_t CFile::Write(const void* bytes, std::int64_t n)
{
    if (m_fd < 0) return 0;
    const auto* at = static_cast<const char*>(bytes);
    std::int64_t done = 0;
    while (done < n) {
        const ssize_t put = ::write(m_fd, at + done, static_cast<size_t>(n - done));
        if (put < 0 && errno == EINTR) continue;
        // A zero-byte write also stops the loop, which could otherwise spin forever.
        if (put <= 0) break;
        done += put;
    }
    return done;
}

std::int64_t CFile::GetSize() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool CFile::Flush() { return m_fd >= 0 && ::fsync(m_fd) == 0; }

bool CFile::Close()
{
    if (m_fd < 0) return true;
    const bool closed = ::close(m_fd) == 0;
    // The descriptor is forgotten even when close fails, so neither a later Close nor the
    // destructor closes a number that may by then belong to another file.
    m_fd = -1;
    return closed;
}
