#pragma once

// NB-70M LOAD/SAVE: the configuration files of the target's merge unit in
// the folder "\OXA\NB-70M" of the USB memory. LOAD writes a file's patches
// and Split Merged Inputs into the unit on the target's port; SAVE writes
// the unit's configuration image under a name that NB-70M SAVE presets
// with the first free NB70Mnn. Files are written whole or not at all, so a
// replaced file stays as it was until its successor is complete.

#include "console/disk/CDiskProjCmd.h"
#include "console/files/CDataZKT70Cfg.h"
#include "console/hmi/CHMIStream.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskNameEdit.h"
#include "console/screens/disk/DiskScreens.h"

#include <array>
#include <cstdint>
#include <span>

class CHMIFKeyCmdr;
class CHMIWindow;

namespace zkt70_file {
inline constexpr const char* kFolder = "\\OXA\\NB-70M";
inline constexpr const char* kExtension = "NB7CFG";
inline constexpr const char* kPrefix = "NB70M";
using SConfigImage = std::array<std::uint8_t, zkt70cfg::kImageSize>;
} // namespace zkt70_file

// The folder the file list shows, kept for the whole run.
[[nodiscard]] CPath& ZKT70Folder();
// Folders, and files ending in ".NB7CFG" in any letter case.
[[nodiscard]] bool IsZKT70ListEntry(const SDiskFindRecord& record);

// The list of NB-70M LOAD/SAVE: made with its parents when missing; the
// screen's current list while it exists.
class CZKT70CrsFileList : public CLCDCrsFileList {
public:
    CZKT70CrsFileList(CDataStream& stream, CHMIPane* parent);
    ~CZKT70CrsFileList() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsFileList>(stream, parent);
    }
    [[nodiscard]] static CZKT70CrsFileList* GetCurrent() noexcept;
};

// The name NB-70M SAVE saves under, at most 12 characters; preset by a
// scan of the list's folder for the first free NB70Mnn.
class CZKT70CrsFileSaveNameEdit : public CLCDCrsDosNameEdit {
public:
    static constexpr int kLength = 12;
    CZKT70CrsFileSaveNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CZKT70CrsFileSaveNameEdit>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
};

// A loaded configuration into the unit on the port, by clamped writes in
// this order: each merged channel's source channel, then its source port;
// the output patch of ports 1 to 4; Split Merged Inputs. Image bytes are
// signed.
void ApplyZKT70Config(int port, std::span<const std::uint8_t, zkt70cfg::kImageSize> image);

// Reads the list's selected file; a read without fault is applied to the
// unit on the port when the command finishes.
class CDiskCmdZKT70FileLoad : public CDiskCmdHandler {
public:
    CDiskCmdZKT70FileLoad(const CLCDCrsFileList& list, int port);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    void Finish(std::int32_t result) override;

private:
    CPath m_path;
    zkt70_file::SConfigImage m_image{};
    std::int8_t m_port;
};

// Saves the configuration image of the unit on the port into the folder;
// the list of NB-70M LOAD/SAVE, while one is shown, hears of the file.
class CDiskCmdZKT70FileSave : public CDiskCmdProjSaveGen {
public:
    CDiskCmdZKT70FileSave(const CPath& folder, int port, const char* name);
    void OnSaved(const char* name) override;
    [[nodiscard]] std::unique_ptr<CPathInfo> MakePathInfo() const override;

protected:
    [[nodiscard]] const char* GetProgressText() const override { return "Saving NB-70M configuration file..."; }
    [[nodiscard]] std::int32_t WriteContent(CDataStreamRW& stream, CDataProgress& progress) override;

private:
    std::int8_t m_port;
};

// LOAD: with the user right, the drive and a plain file selected, asks to
// load it; the answer starts the load.
bool AskLoadZKT70File(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool StartZKT70FileLoad(std::intptr_t argument, CHMIFKeyCmdr* commander);
// Saves under the name of the window's editor; start 1 replaces a file.
bool StartZKT70FileSave(std::intptr_t start, CHMIWindow* window);
// NB-70M SAVE's SAVE key.
bool ZKT70FileSaveKey(std::intptr_t start, CHMIFKeyCmdr* commander);

// The streams of NB-70M LOAD/SAVE and NB-70M SAVE.
class CZKT70LoadSaveScreens {
public:
    CZKT70LoadSaveScreens();
    CZKT70LoadSaveScreens(const CZKT70LoadSaveScreens&) = delete;
    CZKT70LoadSaveScreens& operator=(const CZKT70LoadSaveScreens&) = delete;

    [[nodiscard]] const CHMILayout* GetLoadSave() const noexcept { return &m_loadSave; }
    [[nodiscard]] const CHMILayout* GetSave() const noexcept { return &m_save; }

private:
    CHMILayout m_loadSave;
    CHMILayout m_save;
};
