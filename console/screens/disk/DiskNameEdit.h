#pragma once

// Naming things on the USB memory: the DOS name editors, NAME EDIT (with
// and without the extension) and MAKE FOLDER with their commands, which
// update the opener's file list when they succeed.

#include "console/disk/CDiskCmd.h"
#include "console/disk/CDiskDir.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDCrsNameEdit.h"

#include <cstdint>
#include <memory>
#include <string>

class CHMILayoutBuilder;
class CHMIWindow;
class CLCDCrsFileList;
class CFileInfo;

// The characters a file name may hold, in the order the dial steps through them.
inline constexpr const char* kFileNameCharset =
    " !#$%&'()+,-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{}~";

// The file list of the window that opened the pane's window.
[[nodiscard]] CLCDCrsFileList* FindOpenerFileList(CHMIPane* pane);

class CLCDCrsDosNameEdit : public CLCDCrsNameEditGen {
public:
    CLCDCrsDosNameEdit(CDataStream& stream, CHMIPane* parent, int length)
        : CLCDCrsNameEditGen(stream, parent, length, kFileNameCharset)
    {
    }
    void LoadText(char* buffer, int length) override;
    // The text shown from now on, padded as it is edited.
    void SetText(const std::string& text);
    // The edited text without its padding.
    [[nodiscard]] std::string GetTrimmedText() const;
    // Whether the text is still the one the editor opened with.
    [[nodiscard]] bool IsUnchanged() const;

protected:
    // The text the editor opens with, as shown to the user.
    void SetPreset(std::string text)
    {
        m_shown = text.substr(0, static_cast<std::size_t>(GetLength()));
        m_preset = std::move(text);
    }

private:
    std::string m_preset;
    std::string m_shown;
};

// The full name of the opener list's selected entry, at most 20 characters.
class CLCDCrsFileNameEdit : public CLCDCrsDosNameEdit {
public:
    static constexpr int kLength = 20;
    CLCDCrsFileNameEdit(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFileNameEdit>(stream, parent);
    }
};

// The selected entry's name without its extension, at most 12 characters.
class CLCDCrsFileNameEditWithoutExt : public CLCDCrsDosNameEdit {
public:
    static constexpr int kLength = 12;
    CLCDCrsFileNameEditWithoutExt(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsFileNameEditWithoutExt>(stream, parent);
    }
};

// The new folder's name; preset by a scan for the first free FolderNN.
class CLCDCrsMakeFolderNameEdit : public CLCDCrsDosNameEdit {
public:
    static constexpr int kLength = 16;
    CLCDCrsMakeFolderNameEdit(CDataStream& stream, CHMIPane* parent);
    ~CLCDCrsMakeFolderNameEdit() override;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDCrsMakeFolderNameEdit>(stream, parent);
    }
    void ReadProperties(CHMIPaneStream& stream) override;
    [[nodiscard]] static CLCDCrsMakeFolderNameEdit* GetCurrent() noexcept;

    // Finds the first free "Folder" name of a folder.
    class CDiskCmdMakeFolderNameScan : public CDiskCmdHandler {
    public:
        explicit CDiskCmdMakeFolderNameScan(const CPath& folder);
        [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
        void Finish(std::int32_t result) override;

    private:
        CDiskScanUniqueName m_scan;
    };
};

// The name with its extension cut at the last ".", at most `length` characters first.
[[nodiscard]] std::string NameWithoutExtension(const std::string& name, std::size_t length);
// The extension after the last "." (null without one).
[[nodiscard]] const char* ExtensionOf(const char* name);

class CDiskCmdFileRename : public CDiskCmdFileRenameGen {
public:
    CDiskCmdFileRename(CLCDCrsFileList& list, const CFileInfo& entry, const char* newName, const char* extension);
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;

private:
    CLCDCrsFileList* m_list;
    std::string m_oldName;
};

// The command's class name is spelled so.
class CDiskCmdMakeFoler : public CDiskCmdEdit {
public:
    using Completion = void (*)(std::int32_t result, const char* folder, CHMIWindow* opener);

    CDiskCmdMakeFoler(CLCDCrsFileList& list, const char* name, Completion completion, CHMIWindow* popup);
    [[nodiscard]] std::int32_t Execute(std::intptr_t argument) override;
    [[nodiscard]] std::int32_t AfterSuccess(std::intptr_t start) override;
    void Finish(std::int32_t result) override;

private:
    CLCDCrsFileList* m_list;
    CDiskScanUniqueName m_scan;
    std::unique_ptr<std::string> m_name;
    Completion m_completion;
    CHMIWindow* m_popup;
};

// Soft-key callbacks of the screens and the popups.
bool NameEditKey(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool NameEditKeyWithoutExt(std::intptr_t stream, CHMIFKeyCmdr* commander);
bool RenameOk(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool RenameKeepExtensionOk(std::intptr_t argument, CHMIFKeyCmdr* commander);
bool MakeFolderOk(std::intptr_t completion, CHMIFKeyCmdr* commander);
// True for the system folders that may not be renamed.
[[nodiscard]] bool IsSystemFolder(const char* textBelowRoot);

// The popup streams, written once.
struct SDiskNameLayouts {
    CHMILayout fullName;
    CHMILayout withoutExt;
    CHMILayout makeFolderBody;
    CHMILayout makeFolder;
};
[[nodiscard]] const SDiskNameLayouts& GetDiskNameLayouts();
// A name popup's body: the blue frame (with its labels), the name frame
// holding the editor element, the name-edit keys and the latched OK key.
void WriteNameBody(CHMILayoutBuilder& b, HMIElementFn editor, const SHMIDrawScript* labels, SPoint16 frame,
                   std::int16_t width, const char* okLabel, CHMIFKeyCmdr::Callback ok);
// The label script of the narrow name popups ("FILE" "NAME").
[[nodiscard]] const SHMIDrawScript* FileNameLabelScript();
