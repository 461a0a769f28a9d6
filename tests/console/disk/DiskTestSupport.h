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

class DriveFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_base = MakeTempFolder("kq-disk");
        ASSERT_FALSE(m_base.empty());
        m_drive = m_base / "drive";
        m_host = std::make_unique<CUsbMemory>(m_drive.string());
        SetDiskHost(m_host.get());
    }
    void TearDown() override
    {
        SetDiskHost(nullptr);
        m_host.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_base, ignored);
    }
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

    std::filesystem::path m_base;
    std::filesystem::path m_drive;
    std::unique_ptr<CUsbMemory> m_host;
};

} // namespace test
