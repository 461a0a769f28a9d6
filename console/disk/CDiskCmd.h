#pragma once

// Commands on the USB memory. Each runs inside Start (posts run at once),
// reports a failure by its text in an ERROR message and deletes itself.
// Commands that change the drive's contents take a follow-up step on the
// file-list task after success and tell the drive listeners.

#include "console/disk/CPath.h"
#include "console/lcd/CCmdHandler.h"

#include <cstdint>
#include <string>

// The text a disk command shows for a result, or null for none.
[[nodiscard]] const char* DiskCmdResultText(std::int32_t result) noexcept;

class CDiskCmdHandler : public CCmdHandler {
public:
    static constexpr std::int32_t kResultUnknownFormat = -100;
    static constexpr std::int32_t kResultNoLibrary = -99;
    static constexpr std::int32_t kResultWriteError = -2;
    static constexpr std::int32_t kResultReadError = -1;

    void Finish(std::int32_t result) override;
};

class CDiskCmdEdit : public CDiskCmdHandler {
public:
    void Finish(std::int32_t result) override;
    void RunOnCommandTask(ViaTaskParam* param) override;
    // The step after a successful Execute (the base answers the start value).
    [[nodiscard]] virtual std::int32_t AfterSuccess(std::intptr_t start) { return static_cast<std::int32_t>(start); }
    void RunAfterSuccess(ViaTaskParam* param);

protected:
    // Whether the command sends the drive-changed notice on success.
    [[nodiscard]] virtual bool TellsDriveChanged() const { return true; }
};

class CDiskCmdFileDeleteGen : public CDiskCmdEdit {
public:
    explicit CDiskCmdFileDeleteGen(const CPath& path, const char* leaf = nullptr);

    [[nodiscard]] std::int32_t Execute(std::intptr_t start) override;
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;

private:
    CDiskPath m_path;
};

class CDiskCmdFileRenameGen : public CDiskCmdEdit {
public:
    // Trailing blanks of the new name go; a given extension follows a ".".
    // A name that is not a valid entry name is refused (-5002).
    CDiskCmdFileRenameGen(const CPath& path, const char* leaf, const char* newName, const char* extension = nullptr);

    [[nodiscard]] std::int32_t Execute(std::intptr_t start) override;
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;
    [[nodiscard]] const std::string& GetNewName() const noexcept { return m_newName; }

private:
    CDiskPath m_path;
    std::string m_newName;
    bool m_valid = false;
};

// Mounts the drive, then FormatDrive.
class CDiskCmdFormat : public CDiskCmdHandler {
public:
    [[nodiscard]] std::int32_t Execute(std::intptr_t start) override;
    void Finish(std::int32_t result) override;
};

// The name with its trailing blanks removed.
[[nodiscard]] std::string TrimTrailingBlanks(const char* name);
// Whether a new name names one entry of the folder it is made in: not empty
// or blank, and without "\\", "/", ":", "*" or "?", which would reach another
// folder or drive or stand for other names.
[[nodiscard]] bool IsValidEntryName(const std::string& name);
// True when the path's folder is the song list's folder.
[[nodiscard]] bool IsInSongsFolder(const CPath& path);
