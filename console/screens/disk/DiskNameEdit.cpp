/*
 * Provides the name-edit popups of the file screens: renaming the selected entry with its full
 * name or with its extension kept, and MAKE FOLDER. Soft-key callbacks open popup layouts that
 * GetDiskNameLayouts builds once. Each editor takes its preset from the selected entry of the file
 * list in the popup's opener. The OK keys start a rename or make-folder command in a progress
 * window, and on success it updates that list through RenameEntry or UpdateEntry. The make-folder
 * editor registers itself globally, so its background name scan and the make-folder command can
 * find it and check that it still exists.
 */
#include "console/screens/disk/DiskNameEdit.h"

#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskPanes.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Set by each make-folder editor's constructor. It is cleared only by the destructor of the editor
// it still points at. Commands test it before touching the editor or its popup.
CLCDCrsMakeFolderNameEdit* g_makeFolderEdit = nullptr;

constexpr const char* kFolderPrefix = "Folder";

CHMIWindow* WindowOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetWindow() : nullptr; }

CFileInfo* SelectedOf(CLCDCrsFileList* list) { return list != nullptr ? list->GetSelectedEntry() : nullptr; }

std::int32_t StreamArgument(const CHMILayout& layout)
{
    // The returned registry index is the integer argument that OpenNameEdit turns back into the
    // layout through HMIRefOfArgument.
    return static_cast<std::int32_t>(GetHMIRefRegistry().Add(&layout));
}

// The editor of a soft key's window as the kind the popup holds.
template <class T>
T* EditorOf(CHMIFKeyCmdr* commander)
{
    return commander != nullptr ? dynamic_cast<T*>(FindNameEditPane(*commander)) : nullptr;
}

// The rename of the opener's selected entry with the popup's text.
bool StartRename(CHMIFKeyCmdr* commander, bool keepExtension)
{
    CHMIWindow* popup = WindowOf(commander);
    CLCDCrsFileList* list = popup != nullptr ? FindFileList(popup->GetOpener()) : nullptr;
    auto* editor = EditorOf<CLCDCrsDosNameEdit>(commander);
    const CFileInfo* entry = SelectedOf(list);
    // A name left as it was shown renames nothing: the editor shows at most
    // its length of a longer name, which is no new name.
    if (entry != nullptr && editor != nullptr && !editor->IsUnchanged()) {
        // Points into the entry's name, after its last dot. Example: "take.wav" gives "wav". A
        // name without a dot gives null.
        const char* extension = keepExtension ? ExtensionOf(entry->GetName().c_str()) : nullptr;
        const std::string text = editor->GetTrimmedText();
        // The progress window is opened on the popup before the command is started.
        auto* command = CCmdHandler::New<CDiskCmdFileRename>(*list, *entry, text.c_str(), extension);
        (void)OpenCmdProgressWindowTitled("RENAME", command, popup);
        command->Start(0);
    }
    // The popup is closed whether or not a rename was started.
    return CloseWindowFKeyCallback(0, commander);
}

bool OpenNameEdit(std::intptr_t filePopup, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    CLCDCrsFileList* list = FindFileList(window);
    if (list == nullptr) {
        return false;
    }
    const CFileInfo* entry = list->GetSelectedEntry();
    // With no selection, or on "..", the key counts as handled and nothing opens.
    if (entry == nullptr || entry->GetName() == "..") {
        return true;
    }
    const CHMILayout* layout = HMIRefOfArgument<const CHMILayout>(filePopup);
    // System folders are refused with a caution. Any other folder always gets the full-name
    // layout.
    if (entry->IsFolder()) {
        CPath path(*list->GetFolder());
        (void)path.SetLeaf(entry->GetName().c_str());
        if (IsSystemFolder(path.GetTextBelowRoot())) {
            CUIMsgWinReqCautionOK caution("This is system directory.", "You can not rename it.");
            (void)caution.Open(window);
            return true;
        }
        layout = nullptr;
    }
    // A null layout argument also falls back to the full-name popup.
    if (layout == nullptr) {
        layout = &GetDiskNameLayouts().fullName;
    }
    return OpenWindow(layout, window) != nullptr;
}

void WriteLabelScript(CHMIDrawScriptData& script)
{
    CHMIDrawScriptBuilder b;
    b.LCDTextStyle().Colors(kLCDColorText, kLCDColorBackground).TextAt(316, 41, "FILE").TextAt(350, 41, "NAME").End();
    b.BuildInto(script);
}

void WritePopup(CHMILayout& layout, const char* title, std::int16_t height, const CHMILayout* body,
                const std::function<void(CHMILayoutBuilder&)>& inline_body)
{
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupDiskEdit>(std::int16_t{-1}, std::int16_t{-1}, std::int16_t{-1}, height, title,
                                static_cast<const SHMIDrawScript*>(nullptr));
    // A prebuilt body takes precedence; the inline writer is called only when body is null.
    if (body != nullptr) {
        b.Include(body);
    } else {
        inline_body(b);
    }
    b.End();
    b.BuildInto(layout);
}

} // namespace

CLCDCrsFileList* FindOpenerFileList(CHMIPane* pane)
{
    auto* window = pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
    // Falls back to GetWindowOpeningArgument when the root is not a window or has no opener.
    CHMIWindow* opener = window != nullptr && window->GetOpener() != nullptr ? window->GetOpener()
                                                                              : GetWindowOpeningArgument();
    return FindFileList(opener);
}

// ---- the editors -----------------------------------------------------------------------

void CLCDCrsDosNameEdit::LoadText(char* buffer, int length)
{
    // Copies at most length bytes and writes no terminator. Bytes past the preset are left as they
    // were.
    const std::size_t n = std::min(m_preset.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, m_preset.data(), n);
}

void CLCDCrsDosNameEdit::SetText(const std::string& text)
{
    // Stores the text as the preset, then reloads, commits and redraws the editor.
    m_preset = text;
    Load();
    Commit();
    RequestRedraw();
}

std::string CLCDCrsDosNameEdit::GetTrimmedText() const { return TrimTrailingBlanks(GetBuffer()); }

bool CLCDCrsDosNameEdit::IsUnchanged() const
{
    // Trailing blanks are ignored on both sides of the comparison.
    return GetTrimmedText() == TrimTrailingBlanks(m_shown.c_str());
}

std::string NameWithoutExtension(const std::string& name, std::size_t length)
{
    std::string copy = name.substr(0, length);
    const std::size_t full = name.rfind('.');
    const std::size_t cut = copy.rfind('.');
    // The dot is cut only if the truncated copy's last dot is the name's last dot. Example:
    // "take01.wav" with length 8 gives "take01.w", both dots at 6, result "take01". "my.song.wav"
    // with length 4 stays "my.s", because the dot at 2 is not the extension's.
    if (full != std::string::npos && full == cut) {
        copy.resize(cut);
    }
    return copy;
}

const char* ExtensionOf(const char* name)
{
    const char* dot = name != nullptr ? std::strrchr(name, '.') : nullptr;
    return dot != nullptr ? dot + 1 : nullptr;
}

CLCDCrsFileNameEdit::CLCDCrsFileNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDosNameEdit(stream, parent, kLength)
{
    // The preset is the selected name cut to kLength. With no list or selection the editor keeps
    // its default.
    if (const CFileInfo* entry = SelectedOf(FindOpenerFileList(parent))) {
        SetPreset(entry->GetName().substr(0, kLength));
    }
}

CLCDCrsFileNameEditWithoutExt::CLCDCrsFileNameEditWithoutExt(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDosNameEdit(stream, parent, kLength)
{
    if (const CFileInfo* entry = SelectedOf(FindOpenerFileList(parent))) {
        SetPreset(NameWithoutExtension(entry->GetName(), kLength));
    }
}

CLCDCrsMakeFolderNameEdit::CLCDCrsMakeFolderNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDosNameEdit(stream, parent, kLength)
{
    g_makeFolderEdit = this;
}

CLCDCrsMakeFolderNameEdit::~CLCDCrsMakeFolderNameEdit()
{
    if (g_makeFolderEdit == this) {
        g_makeFolderEdit = nullptr;
    }
}

CLCDCrsMakeFolderNameEdit* CLCDCrsMakeFolderNameEdit::GetCurrent() noexcept { return g_makeFolderEdit; }

void CLCDCrsMakeFolderNameEdit::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsDosNameEdit::ReadProperties(stream);
    CLCDCrsFileList* list = FindOpenerFileList(this);
    if (list == nullptr || list->GetFolder() == nullptr) {
        return;
    }
    // Searches the list's folder for a free name with the "Folder" prefix, with a progress window
    // on this editor's window.
    auto* scan = CCmdHandler::New<CDiskCmdMakeFolderNameScan>(*list->GetFolder());
    (void)OpenCmdProgressWindowDefault(scan, dynamic_cast<CHMIWindow*>(GetRoot()));
    scan->Start(0);
}

CLCDCrsMakeFolderNameEdit::CDiskCmdMakeFolderNameScan::CDiskCmdMakeFolderNameScan(const CPath& folder)
    : m_scan(folder, kFolderPrefix, nullptr, 0)
{
}

std::int32_t CLCDCrsMakeFolderNameEdit::CDiskCmdMakeFolderNameScan::Execute(std::intptr_t /*argument*/)
{
    return m_scan.Find();
}

void CLCDCrsMakeFolderNameEdit::CDiskCmdMakeFolderNameScan::Finish(std::int32_t result)
{
    // Acts only while an editor is current. A failed search closes its window; a successful one
    // fills it with the free name. The base Finish always runs.
    if (CLCDCrsMakeFolderNameEdit* editor = GetCurrent()) {
        if (result != 0) {
            if (auto* window = dynamic_cast<CHMIWindow*>(editor->GetRoot())) {
                (void)window->RequestClose();
            }
        } else {
            editor->SetText(m_scan.GetLeaf());
        }
    }
    CDiskCmdHandler::Finish(result);
}

// ---- the commands ----------------------------------------------------------------------

CDiskCmdFileRename::CDiskCmdFileRename(CLCDCrsFileList& list, const CFileInfo& entry, const char* newName,
                                       const char* extension)
    : CDiskCmdFileRenameGen(*list.GetFolder(), entry.GetName().c_str(), newName, extension), m_list(&list),
      m_oldName(entry.GetName())
{
}

std::int32_t CDiskCmdFileRename::AfterSuccess(std::intptr_t start)
{
    const std::int32_t result = CDiskCmdFileRenameGen::AfterSuccess(start);
    // The list entry is renamed only after the base success step has run.
    m_list->RenameEntry(m_oldName.c_str(), GetNewName().c_str());
    return result;
}

CDiskCmdMakeFoler::CDiskCmdMakeFoler(CLCDCrsFileList& list, const char* name, Completion completion,
                                     CHMIWindow* popup)
    : m_list(&list), m_scan(*list.GetFolder(), kFolderPrefix, nullptr, 0), m_completion(completion), m_popup(popup)
{
    if (name != nullptr) {
        std::string trimmed = TrimTrailingBlanks(name);
        // An all-blank name keeps its first character, so it still counts as a given name.
        // Example: "   " becomes " ". A null name leaves m_name null, and Execute then searches
        // for a free name.
        if (trimmed.empty() && name[0] != '\0') {
            trimmed.assign(1, name[0]);
        }
        m_name = std::make_unique<std::string>(std::move(trimmed));
    }
}

std::int32_t CDiskCmdMakeFoler::Execute(std::intptr_t /*argument*/)
{
    if (m_name != nullptr && !IsValidEntryName(*m_name)) {
        return kFsInvalidParameter;
    }
    if (m_name != nullptr) {
        (void)m_scan.SetLeaf(m_name->c_str());
    } else if (const std::int32_t found = m_scan.Find(); found != 0) {
        return found;
    }
    CDiskPath folder(m_scan);
    // Created from the path below the root, without parents.
    return folder.MakeFolder(m_scan.GetTextBelowRoot(), false);
}

std::int32_t CDiskCmdMakeFoler::AfterSuccess(std::intptr_t /*start*/)
{
    // The new folder is added to the list and selected.
    m_list->UpdateEntry(std::string(m_scan.GetLeaf()).c_str(), true);
    return 0;
}

void CDiskCmdMakeFoler::Finish(std::int32_t result)
{
    // A name-taken result leaves the popup open so the name can be changed; any other result
    // closes it. The opener is read before the close request.
    const bool nameTaken = result == kFsIsFolder || result == kFsAlreadyExists || result == kFsPathOrNameExists;
    // The popup is touched only while its editor still exists.
    const bool popupOpen = CLCDCrsMakeFolderNameEdit::GetCurrent() != nullptr && m_popup != nullptr;
    CHMIWindow* opener = popupOpen ? m_popup->GetOpener() : nullptr;
    if (!nameTaken && popupOpen) {
        (void)m_popup->RequestClose();
    }
    if (m_completion != nullptr) {
        m_completion(result, m_scan.GetTextBelowRoot(), opener);
    }
    CDiskCmdEdit::Finish(result);
}

// ---- the soft keys ---------------------------------------------------------------------

bool NameEditKey(std::intptr_t stream, CHMIFKeyCmdr* commander) { return OpenNameEdit(stream, commander); }

bool NameEditKeyWithoutExt(std::intptr_t /*stream*/, CHMIFKeyCmdr* commander)
{
    return OpenNameEdit(StreamArgument(GetDiskNameLayouts().withoutExt), commander);
}

bool RenameOk(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander) { return StartRename(commander, false); }

bool RenameKeepExtensionOk(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return StartRename(commander, true);
}

bool MakeFolderOk(std::intptr_t completion, CHMIFKeyCmdr* commander)
{
    CHMIWindow* popup = WindowOf(commander);
    CLCDCrsFileList* list = popup != nullptr ? FindFileList(popup->GetOpener()) : nullptr;
    CLCDCrsMakeFolderNameEdit* editor = CLCDCrsMakeFolderNameEdit::GetCurrent();
    if (list == nullptr || editor == nullptr) {
        return true;
    }
    // The soft key's integer argument carries the completion callback.
    auto callback = reinterpret_cast<CDiskCmdMakeFoler::Completion>(completion);
    // The raw buffer is passed; the command's constructor trims it.
    auto* command = CCmdHandler::New<CDiskCmdMakeFoler>(*list, editor->GetBuffer(), callback, popup);
    (void)OpenCmdProgressWindowTitled("MAKE FOLDER", command, popup);
    command->Start(0);
    // Returns true even when no command was started.
    return true;
}

bool IsSystemFolder(const char* textBelowRoot)
{
    std::string folder = "\\OXA\\KQ-64\\SONGS";
    const std::string text = textBelowRoot != nullptr ? textBelowRoot : "";
    // The folder and each of its ancestors count as system folders, compared by exact equality.
    // Each pass cuts the text at its last backslash: three levels, then a single leading backslash
    // cut at 0 empties the string and ends the loop. A path below the deepest level does not
    // match.
    while (!folder.empty()) {
        if (text == folder) {
            return true;
        }
        folder.resize(folder.rfind('\\'));
    }
    return false;
}

// ---- the streams -----------------------------------------------------------------------

void WriteNameBody(CHMILayoutBuilder& b, HMIElementFn editor, const SHMIDrawScript* labels, SPoint16 frame,
                   std::int16_t width, const char* okLabel, CHMIFKeyCmdr::Callback ok)
{
    b.Add<CLCDPaneFrameBlueB>(std::int16_t{0}, std::int16_t{0}, std::int16_t{-1}, std::int16_t{-1}, labels);
    // The editor element and the name-edit record are children of the edit frame, closed by End.
    // The soft-key table, OK on key 7, and the latch follow.
    b.Add<CLCDPaneNameEditFrame>(frame.x, frame.y, width, std::int16_t{28}).Children();
    b.Element(editor);
    CLCDCrsNameEdit::WriteRecord(b, 13, 8);
    b.End();
    WriteFKeyRecords(b, NameEditFKeyTable());
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, okLabel, ok, 0);
    b.Add<LatchFKeyCmdrCmd>();
}

const SHMIDrawScript* FileNameLabelScript()
{
    static CHMIDrawScriptData script;
    // The label script is built on first use only.
    if (script.Bytes().empty()) {
        WriteLabelScript(script);
    }
    return script.Script();
}

const SDiskNameLayouts& GetDiskNameLayouts()
{
    // Built once, on the first call, by the function-local static's initialization.
    static const auto layouts = [] {
        auto built = std::make_unique<SDiskNameLayouts>();
        WritePopup(built->fullName, "NAME EDIT", 150, nullptr, [](CHMILayoutBuilder& b) {
            WriteNameBody(b, &CLCDCrsFileNameEdit::Create, nullptr, SPoint16{247, 41}, 205, "OK", &RenameOk);
        });
        WritePopup(built->withoutExt, "NAME EDIT", 170, nullptr, [](CHMILayoutBuilder& b) {
            WriteNameBody(b, &CLCDCrsFileNameEditWithoutExt::Create, FileNameLabelScript(), SPoint16{283, 61}, 133,
                          "OK", &RenameKeepExtensionOk);
        });
        {
            CHMILayoutBuilder b;
            // Built before the MAKE FOLDER popup that includes it. It lives in the same object, so
            // the included layout outlives the popup's use of it.
            WriteNameBody(b, &CLCDCrsMakeFolderNameEdit::Create, nullptr, SPoint16{265, 41}, 169, "OK", &MakeFolderOk);
            b.End();
            b.BuildInto(built->makeFolderBody);
        }
        // The empty function is never called, because a body layout is given.
        WritePopup(built->makeFolder, "MAKE FOLDER", 150, &built->makeFolderBody, {});
        return built;
    }();
    return *layouts;
}
