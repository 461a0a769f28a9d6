#include "platform/FilledMemory.h"

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

FilledMemory::FilledMemory(size_t partSize, size_t partCount, uint8_t fill)
    : m_partSize(partSize), m_partCount(partCount), m_fill(fill)
{
    if (Map()) {
        m_mapped = true;
        return;
    }
    m_heap = std::make_unique_for_overwrite<uint8_t[]>(Size());
    m_data = m_heap.get();
    std::memset(m_data, m_fill, Size());
}

FilledMemory::~FilledMemory()
{
    if (m_mapped) {
        (void)munmap(m_data, Size());
    }
}

// One part's worth of the fill lives in a memory file; every part is a
// private (copy-on-write) mapping of it, laid side by side in one reserved
// range so the parts stay contiguous.
bool FilledMemory::Map() noexcept
{
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0 || m_partSize == 0 || m_partCount == 0 || m_partSize % static_cast<size_t>(page) != 0) {
        return false;
    }
    const int fd = memfd_create("kq-filled-memory", MFD_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = ftruncate(fd, static_cast<off_t>(m_partSize)) == 0;
    if (ok) {
        void* image = mmap(nullptr, m_partSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ok = image != MAP_FAILED;
        if (ok) {
            std::memset(image, m_fill, m_partSize);
            (void)munmap(image, m_partSize);
        }
    }
    void* range = ok ? mmap(nullptr, Size(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
                     : MAP_FAILED;
    ok = range != MAP_FAILED;
    for (size_t i = 0; ok && i < m_partCount; ++i) {
        void* at = static_cast<uint8_t*>(range) + i * m_partSize;
        ok = mmap(at, m_partSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == at;
    }
    // The mappings keep the file alive.
    (void)close(fd);
    if (!ok) {
        if (range != MAP_FAILED) {
            (void)munmap(range, Size());
        }
        return false;
    }
    m_data = static_cast<uint8_t*>(range);
    return true;
}

void FilledMemory::Materialise(size_t part) noexcept
{
    if (!m_mapped || part >= m_partCount) {
        return;
    }
    void* at = m_data + part * m_partSize;
    // Where the system refuses, the part stays mapped and its pages are
    // copied as they are written.
    if (mmap(at, m_partSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == at) {
        std::memset(at, m_fill, m_partSize);
    }
}

} // namespace platform
