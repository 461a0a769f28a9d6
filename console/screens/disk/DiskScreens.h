#pragma once

// The USB MEMORY file screen and the project LOAD/SAVE screen, both popups
// opened from the SYSTEM screen, with their keys and commands.

#include "common/CurrentInstance.h"
#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskDir.h"
#include "console/disk/CDiskProjCmd.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/screens/disk/DiskNameEdit.h"
#include "console/screens/system/InitializeScreens.h"
#include "console/screens/system/SystemUpdateScreens.h"

#include <cstdint>
#include <memory>

class CHMIWindow;
class CLCDCrsFileList;
class CLCDDrawObjects;

namespace disk_screens {
inline constexpr std::int32_t kShiftF7 = 0x1006;
inline constexpr std::uint32_t kSceneMemoryOnly = 1u << 2;
inline constexpr const char* kNotFound = "The USB Memory is not found.";
inline constexpr const char* kProjectFolder = "\\OXA\\KQ-52\\PROJ";
} // namespace disk_screens

// The folder USB MEMORY shows, the project folder and the section
// selection of LOAD/SAVE: one each for the whole run.
[[nodiscard]] CPath& UsbMemoryFolder();
[[nodiscard]] CPath& ProjectFolder();
[[nodiscard]] std::uint32_t& ProjectSectionSelection();

// ---- USB MEMORY ----------------------------------------------------------------------------
bool FormatKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool CopyKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool PasteKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool DeleteKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool SpeedTestKey(std::intptr_t argument, CHMIFKeyCmdr* commander);
// SHIFT+F7 refreshes the list instead of testing.
bool UsbMemoryKeyHook(CHMIWindow* window, std::int32_t key);

class CDiskCmdFileCopy : public CDiskCmdEdit {
public:
    explicit CDiskCmdFileCopy(CLCDCrsFileList& list);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;

private:
    CLCDCrsFileList* m_list;
    CDiskPath m_destination;
    CPath m_source;
};

class CDiskCmdFileDelete : public CDiskCmdFileDeleteGen {
public:
    CDiskCmdFileDelete(CLCDCrsFileList& list, const char* name);
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;

private:
    CLCDCrsFileList* m_list;
    std::string m_name;
};

class CDiskCmdMediaFormat : public CDiskCmdFormat {
public:
    explicit CDiskCmdMediaFormat(CLCDCrsFileList* list) noexcept : m_list(list) {}
    void Finish(std::int32_t result) override;

private:
    CLCDCrsFileList* m_list;
};

class CDiskCmdUsbDeviceDescriptor : public CDiskCmdHandler {
public:
    explicit CDiskCmdUsbDeviceDescriptor(CLCDCrsFileList* list) noexcept : m_list(list) {}
    [[nodiscard]] std::int32_t Execute(std::intptr_t /*argument*/) override { return 0; }
    void Finish(std::int32_t result) override;

private:
    CLCDCrsFileList* m_list;
};

// ---- LOAD/SAVE -----------------------------------------------------------------------------
bool LoadKey(std::intptr_t selection, CHMIFKeyCmdr* commander);
bool SaveKey(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool LockedDataCheck(std::intptr_t selection, CHMIFKeyCmdr* commander);
bool StartProjectLoad(std::intptr_t selection, CHMIFKeyCmdr* commander);
bool ProjectSaveOk(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Screen keys, panel keys and the transport keys wait for the load.
bool LoadProgressKeyHook(CHMIWindow* window, std::int32_t key);

// The LOAD progress window: the keys the load waits for (those a program
// update waits for) are swallowed before a progress window leaves its other
// keys to the windows behind.
using CLCDLoadProgressWindow = CLCDUpdateProgressWindow;
// Whether the selection's scenes or libraries hold locked entries.
void FindLockedData(std::uint32_t selection, bool& scenes, bool& libraries);

// Finds the first free prefix + two digits + "." + extension of a folder
// (made first, with its parents, when asked) and presets it without its
// extension in the name editor of the window that opened the scan's
// progress window; a failure closes that window instead.
class CDiskCmdSaveNameScan : public CDiskCmdHandler {
public:
    CDiskCmdSaveNameScan(const CPath& folder, const char* prefix, const char* extension, bool makeFolder);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;

private:
    CDiskScanUniqueName m_scan;
    bool m_makeFolder;
};

class CLCDCrsProjSaveNameEdit : public CLCDCrsDosNameEdit {
public:
    static constexpr int kLength = 12;
    CLCDCrsProjSaveNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsProjSaveNameEdit>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;

    // Finds the first free PROJnn.Q5PJ of the list's folder.
    class CDiskCmdProjSaveNameScan : public CDiskCmdSaveNameScan {
    public:
        explicit CDiskCmdProjSaveNameScan(const CPath& folder);
    };
};

// Saves into the LOAD/SAVE list's folder and tells the list of the saved
// file, also when the file is saved again after the replace prompt.
class CDiskCmdProjSave : public CDiskCmdProjSaveGen {
public:
    CDiskCmdProjSave(CLCDCrsFileList& list, const char* name, const char* extension = nullptr);
    void OnSaved(const char* name) override;
    [[nodiscard]] std::unique_ptr<CPathInfo> MakePathInfo() const override;

private:
    CLCDCrsFileList* m_list;
};

// The list area of the file screens at a point of its parent: the scroll
// bar, the list frame under the column header, the path and the list of
// `rows` rows showing the folder.
void WriteFileArea(CHMILayoutBuilder& b, SPoint16 at, std::int16_t listHeight, std::uint8_t rows,
                   HMIElementFn list, CPath* folder);
// "FILE", "NAME", "TIME" and "SIZE" over the list columns.
[[nodiscard]] const SHMIDrawScript* FileListHeaderScript();

// The streams of both screens, built once by the console's start-up after
// the LCD drawing objects; they become the SYSTEM screen's F6 and F3 pages
// while they live.
class CDiskScreens : public common::CurrentInstance<CDiskScreens> {
public:
    explicit CDiskScreens(const CLCDDrawObjects& objects);
    ~CDiskScreens();
    CDiskScreens(const CDiskScreens&) = delete;
    CDiskScreens& operator=(const CDiskScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetUsbMemoryLayout() const noexcept { return &m_usbMemory; }
    [[nodiscard]] const CHMILayout* GetLoadSaveLayout() const noexcept { return &m_loadSave; }
    [[nodiscard]] const CHMILayout* GetProjectSaveLayout() const noexcept { return &m_projectSave; }
    [[nodiscard]] const CHMILayout* GetLoadProgressLayout() const noexcept { return &m_loadProgress; }
    [[nodiscard]] const CHMILayout* GetDiskMessageLayout() const noexcept { return &m_diskMessage; }

private:
    void WriteScripts(const CLCDDrawObjects& objects);
    void WriteUsbMemory();
    void WriteLoadSave();
    void WriteProjectSave();
    void WriteLoadProgress();

    CHMIDrawScriptData m_information;
    CHMIDrawScriptData m_informationOnFrame;
    CHMILayout m_usbMemory;
    CHMILayout m_loadSave;
    CHMILayout m_projectSave;
    CHMILayout m_loadProgress;
    CHMILayout m_diskMessage;
};
