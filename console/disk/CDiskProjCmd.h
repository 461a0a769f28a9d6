#pragma once

// Loading a project from the USB memory and saving the console into one.
// The reader and writer are the project files' own; the console state they
// work on comes through the project host that the start-up installs.

#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskDir.h"
#include "console/files/CDataReadWrite.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/project/CDataProj.h"
#include "console/runtime/CDataBitMap.h"

#include <cstdint>
#include <memory>
#include <string>

class CDiskFile;

// The console's project host (null takes it back). Never owned.
void SetDiskProjectHost(project::CProjectHost* host) noexcept;
[[nodiscard]] project::CProjectHost* GetDiskProjectHost() noexcept;

// Every load, from the desktop or the USB memory: the ZIRA ports' pending
// records are cleared first and applied, A then B, after a successful read.
[[nodiscard]] std::int32_t ReadProjectApplyingPorts(project::CDataReadProj& reader);

// A file command's steps counted under the disk command that runs it.
class CDiskCmdProgress : public CDataProgress, public CCmdHolder {
public:
    // Opens the file for reading and, when it opened, counts its one step
    // under the command; false (the file's code recorded) when it did not.
    [[nodiscard]] bool OpenRead(CDiskFile& file, CCmdHandler& command);
    void BeginSteps(std::int32_t count) override { CCmdHolder::BeginSteps(count); }
    void Step() override { CCmdHolder::Step(); }
    void EndSteps() override { CCmdHolder::EndSteps(); }
};

class CDiskCmdProjLoad : public CDiskCmdHandler {
public:
    static constexpr std::uint32_t kCacheSize = 1u << 20;

    // Locks the libraries for the system while the command exists.
    CDiskCmdProjLoad(const CPath& folder, const char* name);
    ~CDiskCmdProjLoad() override;

    // Start value: the section mask, bit i set loads section i.
    [[nodiscard]] std::int32_t Execute(std::intptr_t mask) override;
    void Finish(std::int32_t result) override;

    [[nodiscard]] const CDataBitMap& GetSkipMap() const noexcept { return m_skip; }
    [[nodiscard]] const CDataBitMap& GetFailedMap() const noexcept { return m_failed; }

private:
    CPath m_path;
    CDataBitMap m_skip{project::kSectionCount, nullptr};
    CDataBitMap m_failed{project::kSectionCount, nullptr};
};

// Saves a file written whole into memory first and then onto the medium
// at once, so that an old file stays byte for byte until the new one is
// complete. The base writes the project; kinds write their own content.
class CDiskCmdProjSaveGen : public CDiskCmdEdit {
public:
    // What a replace prompt keeps of the path to save again.
    class CPathInfo {
    public:
        explicit CPathInfo(const CPath& path);
        virtual ~CPathInfo() = default;
        // The command that saves the file again; a screen that lists the
        // folder answers one that tells its list.
        [[nodiscard]] virtual CDiskCmdProjSaveGen* NewCommand() const;
        CPath folder;
        std::string baseName;
        std::string extension;
        bool hasExtension = false;
    };

    // Start value 1 replaces an existing file; any other keeps it. Without a
    // name the first free prefix + two digits is taken.
    CDiskCmdProjSaveGen(const CPath& folder, const char* name = nullptr, const char* extension = nullptr,
                        const char* prefix = nullptr);

    [[nodiscard]] std::int32_t Execute(std::intptr_t start) override;
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;
    void Finish(std::int32_t result) override;
    // After a successful save, with the file's name; nothing here.
    virtual void OnSaved(const char* /*name*/) {}

    [[nodiscard]] const CPath& GetPath() const noexcept { return m_scan; }
    // What a replace prompt keeps to save this file again.
    [[nodiscard]] virtual std::unique_ptr<CPathInfo> MakePathInfo() const
    {
        return std::make_unique<CPathInfo>(m_scan);
    }

protected:
    [[nodiscard]] bool TellsDriveChanged() const override { return false; }
    // The progress line while saving.
    [[nodiscard]] virtual const char* GetProgressText() const { return "Saving project file..."; }
    // The file's content into the stream; 0 or a negative code.
    [[nodiscard]] virtual std::int32_t WriteContent(CDataStreamRW& stream, CDataProgress& progress);

private:
    CDiskScanUniqueName m_scan;
    std::string m_name;
    bool m_hasName = false;
};

// The REPLACE answer of the replace prompt: saves again with replace.
bool ReplaceProjectFile(std::intptr_t argument, CHMIFKeyCmdr* commander);
