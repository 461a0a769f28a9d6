#pragma once

// The console's USB memory as a folder of the computer: drive "D:" maps to
// one host folder, every path resolved strictly beneath it.

#include "console/disk/CDiskHost.h"
#include "platform/DriveFolder.h"

#include <set>
#include <span>
#include <string>

class CUsbMemory final : public CDiskHost {
public:
    explicit CUsbMemory(std::string folder);

    // $XDG_DATA_HOME/kq52-editor/usb-memory, or under ~/.local/share of the
    // home folder (platform::HomeFolder: never a relative one).
    [[nodiscard]] static std::string DefaultFolder();
    // The folder a configured name stands for: an absolute name as it is,
    // nothing the default. A relative name would follow the working folder
    // (FORMAT would empty wherever the program was started), and a name that
    // is no UTF-8 text cannot be shown to the user in any message or list,
    // so either gives the default and the reason, to be shown, in refusal.
    [[nodiscard]] static std::string ChooseFolder(const std::string& configured, std::string& refusal);

    [[nodiscard]] const std::string& GetFolder() const noexcept { return m_folder.GetFolder(); }

    std::int32_t Open(const char* path, EDiskOpenMode mode) override;
    std::int32_t Read(std::int32_t handle, void* buffer, std::int32_t n) override;
    std::int32_t Write(std::int32_t handle, const void* buffer, std::int32_t n) override;
    std::int64_t Seek(std::int32_t handle, std::int64_t offset, bool relative) override;
    std::int64_t GetSize(std::int32_t handle) override;
    std::int32_t Close(std::int32_t handle) override;
    std::int32_t Remove(const char* path) override;
    std::int32_t Rename(const char* from, const char* to) override;
    std::int32_t MakeFolder(const char* path) override;
    std::int32_t WriteAtomically(const char* path, const void* bytes, std::int64_t size, bool replace) override;
    std::int32_t GetStatus(const char* path, SDiskFindRecord& record) override;
    std::int32_t Copy(const char* from, const char* to) override;
    std::int32_t FindFirst(const char* pattern, SDiskFindRecord& record) override;
    std::int32_t FindNext(std::int32_t handle, SDiskFindRecord& record) override;
    void FindClose(std::int32_t handle) override;
    std::int32_t Format(std::span<const char* const> entries) override;
    std::int32_t QueryMedia(SMediaInfo& info) override;

private:
    platform::DriveFolder m_folder;
    // Handles open for writing: only these are synced at their close.
    std::set<std::int32_t> m_writing;
};
