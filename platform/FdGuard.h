#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

// A descriptor closed at the end of its scope.
class FdGuard {
public:
    explicit FdGuard(int fd = -1) noexcept : m_fd(fd) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    FdGuard(FdGuard&& other) noexcept : m_fd(other.Release()) {}
    FdGuard& operator=(FdGuard&& other) noexcept
    {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~FdGuard() { Reset(-1); }
    [[nodiscard]] int Get() const noexcept { return m_fd; }
    int Release() noexcept { return std::exchange(m_fd, -1); }
    // Closes the descriptor held and holds the one given.
    void Reset(int fd) noexcept
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

} // namespace platform
