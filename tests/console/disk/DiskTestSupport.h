#pragma once

// A temporary folder standing in for the USB memory, installed as the disk
// host for the life of the fixture.

#include "app/devices/CUsbMemory.h"
#include "console/disk/CDiskHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace test {

inline std::filesystem::path MakeTempFolder(const char* stem)
{
    const char* env = std::getenv("KQ_TEST_TMP");
    std::filesystem::path base = env != nullptr ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base);
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

// A temporary drive folder installed as the disk host while it lives.
class TempDrive {
public:
    TempDrive() : m_base(MakeTempFolder("kq-disk")), m_drive(m_base / "drive"), m_host(m_drive.string())
    {
        SetDiskHost(&m_host);
    }
    ~TempDrive()
    {
        SetDiskHost(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_drive; }
    [[nodiscard]] CUsbMemory& Host() noexcept { return m_host; }

private:
    std::filesystem::path m_base;
    std::filesystem::path m_drive;
    CUsbMemory m_host;
};

class DriveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<TempDrive>();
        m_drive = m_temp->Folder();
        ASSERT_FALSE(m_drive.empty());
    }
    void TearDown() override { m_temp.reset(); }
    // A file of the drive by its host path below the drive folder.
    void WriteHostFile(const std::string& relative, const std::string& bytes)
    {
        const auto path = m_drive / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    [[nodiscard]] std::string ReadHostFile(const std::string& relative) const
    {
        std::ifstream in(m_drive / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::unique_ptr<TempDrive> m_temp;
    std::filesystem::path m_drive;
};

} // namespace test
