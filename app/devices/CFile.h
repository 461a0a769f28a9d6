#pragma once

// A host file by its descriptor: open, read, write, size and close, closed
// at the end of its life. Reads and writes loop until the whole count is
// done, so that a short transfer is an error and never a silent truncation.

#include <cstdint>
#include <string>

class CFile {
public:
    CFile() noexcept = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Closes a descriptor it holds; opens with the POSIX flags and mode 0644.
    bool Open(const char* path, int flags);
    // Takes over a descriptor opened elsewhere.
    void Adopt(int descriptor) noexcept;
    // The count transferred; less than n only at the end of the file or on an error.
    std::int64_t Read(void* buffer, std::int64_t n);
    std::int64_t Write(const void* bytes, std::int64_t n);
    // The file's size, 0 when closed or when it cannot be asked.
    [[nodiscard]] std::int64_t GetSize() const;
    // Data and metadata on the disk; false when the system refused.
    bool Flush();
    // False when the close reported an error (data not written).
    bool Close();
    [[nodiscard]] bool IsOpen() const noexcept { return m_fd >= 0; }

private:
    int m_fd = -1;
};
