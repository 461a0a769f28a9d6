/*
 * Handles the soft keys and disk commands of the USB MEMORY and project LOAD/SAVE screens. Keys
 * that change the disk check the drive and the selected entry, then open a confirmation whose OK
 * callback, Answered<Act>, closes that popup, finds the file list of the window that asked and
 * runs Act. Acts that need the disk create a command, open a progress window for it and then start
 * it. On success the commands update their list: copy adds the entry, delete removes it, and
 * format and the device descriptor refresh it. Loading passes through a locked-data check that may
 * add a caution before StartProjectLoad. Saving presets its name editor with a name scan whose
 * Finish writes the found name into the editor or closes the popup.
 */
#include "console/screens/disk/DiskScreens.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CDriveInfo.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/runtime/CRtmTaskKinds.h"
#include "console/screens/library/LibHousekeeping.h"
#include "console/screens/scene/CSceneManager.h"
#include "console/screens/disk/CDiskCmdSpeedTest.h"
#include "console/screens/disk/CLCDCrsFileList.h"
#include "console/screens/disk/DiskPanes.h"
#include "console/screens/system/SystemUpdateCmd.h"

#include <cstring>
#include <string>

namespace {

// A null commander gives a null window, which the callers pass on as the opener.
CHMIWindow* WindowOf(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetWindow() : nullptr; }

// With no disk task, the drive counts as present. Only a task that reports no drive makes
// FormatKey show the not-found error.
bool IsDrivePresent()
{
    const CDiskTask* task = GetDiskTask();
    return task == nullptr || task->IsDrivePresent();
}

bool ShowNotFound(CHMIWindow* opener)
{
    CUIMsgWinReqError error(disk_screens::kNotFound);
    (void)error.Open(opener);
    return true;
}

// A confirmation "Are you sure you want to <verb> <name>?" over the window.
void Confirm(CHMIWindow* opener, const char* verb, const char* name, const char* button,
             CUIMsgWinRequest::Callback answer, std::intptr_t argument = 0, const CHMILayout* window = nullptr)
{
    // The window layout is replaced only when one is given; otherwise the request keeps its own.
    CConfirmMsgCreater question(verb, name, true);
    CUIMsgWinReqConfirm request(question.Build());
    request.buttonLabel = button;
    request.onOK = answer;
    request.argument = argument;
    if (window != nullptr) {
        request.windowStream = window;
    }
    (void)request.Open(opener);
}

// Closes the answered confirmation and finds the file list of the window
// that asked; false when the confirmation did not close.
bool CloseAnswered(CHMIFKeyCmdr* commander, CHMIWindow*& opener, CLCDCrsFileList*& list)
{
    // The opener is read from the popup before the popup is closed. It is set even when the close
    // fails, but the list is looked up only after a successful close.
    CHMIWindow* popup = WindowOf(commander);
    opener = popup != nullptr ? popup->GetOpener() : nullptr;
    if (!CloseWindowFKeyCallback(0, commander)) {
        return false;
    }
    list = FindFileList(opener);
    return true;
}

template <class TCommand, class... A>
void RunWithProgress(const char* title, CHMIWindow* opener, std::intptr_t start, A&&... args)
{
    // The command is started only after its progress window has been opened. The result of the
    // open is ignored, so the command starts even if no window opened.
    auto* command = CCmdHandler::New<TCommand>(std::forward<A>(args)...);
    (void)OpenCmdProgressWindowTitled(title, command, opener);
    command->Start(start);
}

// The answers of the confirmations: each acts on the asking list.
using ListAnswer = void (*)(CHMIWindow* opener, CLCDCrsFileList* list);

// Each Act gets its own instance, a plain function that fits the confirmation's callback type.
// When the popup does not close, the result is false and Act never runs.
template <ListAnswer Act>
bool Answered(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* opener = nullptr;
    CLCDCrsFileList* list = nullptr;
    if (!CloseAnswered(commander, opener, list)) {
        return false;
    }
    Act(opener, list);
    return true;
}

const CFileInfo* SelectedOf(CLCDCrsFileList* list) { return list != nullptr ? list->GetSelectedEntry() : nullptr; }

// Copy does no disk work: it only records the entry in the list's clipboard, and a later paste
// copies it into the folder shown then.
void CopySelected(CHMIWindow* /*opener*/, CLCDCrsFileList* list)
{
    if (const CFileInfo* entry = SelectedOf(list)) {
        list->SetClipboard(*entry);
    }
}

void PasteClipboard(CHMIWindow* opener, CLCDCrsFileList* list)
{
    // The clipboard is checked again at answer time; if it is empty, nothing is started.
    if (list != nullptr && list->HasClipboard()) {
        RunWithProgress<CDiskCmdFileCopy>("PASTE", opener, 0, *list);
    }
}

void DeleteSelected(CHMIWindow* opener, CLCDCrsFileList* list)
{
    if (const CFileInfo* entry = SelectedOf(list)) {
        RunWithProgress<CDiskCmdFileDelete>("DELETE", opener, 0, *list, entry->GetName().c_str());
    }
}

void FormatMedium(CHMIWindow* opener, CLCDCrsFileList* list)
{
    // The list may be null. The format still runs, and its Finish refreshes only a list that is
    // not null.
    RunWithProgress<CDiskCmdMediaFormat>("FORMAT", opener, 0, list);
}

const CHMILayout* DiskMessageLayout()
{
    const CDiskScreens* screens = CDiskScreens::Get();
    return screens != nullptr ? screens->GetDiskMessageLayout() : nullptr;
}

// The user library manager of each project library section, in the order
// the locked check asks them.
struct SLibSection {
    int section;
    std::int32_t library;
};
// Each pair is a selection bit and a user library number; for example, bit 12 makes the check ask
// library 8.
constexpr SLibSection kLibSections[] = {{12, 8}, {13, 9}, {8, 10}, {9, 11}, {3, 3}, {4, 4},
                                        {5, 7},  {6, 5}, {7, 6},  {10, 1}, {14, 12}};

} // namespace

CPath& UsbMemoryFolder()
{
    // These function-local statics are built on the first call and shared by every caller
    // afterwards.
    static CPath folder(0);
    return folder;
}

CPath& ProjectFolder()
{
    static CPath folder(disk_screens::kProjectFolder, false, 0);
    return folder;
}

std::uint32_t& ProjectSectionSelection()
{
    // The selection starts as scene memory only and keeps any change across calls.
    static std::uint32_t selection = disk_screens::kSceneMemoryOnly;
    return selection;
}

// ---- USB MEMORY keys -------------------------------------------------------------------

bool FormatKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    // Format asks only whether a drive is present, while load, save and speed test require a
    // mounted drive, so an unmounted drive can still be formatted.
    if (!IsDrivePresent()) {
        return ShowNotFound(window);
    }
    Confirm(window, "format", nullptr, "FORMAT", &Answered<&FormatMedium>);
    return true;
}

bool CopyKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    CLCDCrsFileList* list = FindFileList(window);
    const CFileInfo* entry = list != nullptr ? list->GetSelectedEntry() : nullptr;
    // With no selection, the key is consumed and nothing happens.
    if (entry == nullptr) {
        return true;
    }
    // Folders cannot be copied; the error line names the folder.
    if (entry->IsFolder()) {
        CStringMsgCreater line("is directry.", entry->GetName().c_str(), true);
        CUIMsgWinReqError error(line.Build());
        (void)error.Open(window);
        return true;
    }
    Confirm(window, "copy", entry->GetName().c_str(), "COPY", &Answered<&CopySelected>);
    return true;
}

bool PasteKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    CLCDCrsFileList* list = FindFileList(window);
    if (list == nullptr) {
        return false;
    }
    if (!list->HasClipboard()) {
        return true;
    }
    const std::string leaf = list->GetClipboard().GetLeaf();
    Confirm(window, "paste", leaf.c_str(), "PASTE", &Answered<&PasteClipboard>);
    return true;
}

bool DeleteKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    CLCDCrsFileList* list = FindFileList(window);
    if (list == nullptr) {
        return false;
    }
    const CFileInfo* entry = list->GetSelectedEntry();
    if (entry == nullptr) {
        return true;
    }
    // The ".." entry returns false, unlike the no-selection case, which returns true.
    if (entry->GetName() == "..") {
        return false;
    }
    Confirm(window, "delete", entry->GetName().c_str(), "DELETE", &Answered<&DeleteSelected>);
    return true;
}

bool SpeedTestKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    if (!IsDriveMounted()) {
        return ShowNotFound(window);
    }
    RunWithProgress<CDiskCmdSpeedTest>("SPEED TEST", window, 0, speed_test::kPasses);
    return true;
}

bool UsbMemoryKeyHook(CHMIWindow* window, std::int32_t key)
{
    // Only Shift+F7 is taken; any other key returns false and is left to other handling.
    if (key != disk_screens::kShiftF7) {
        return false;
    }
    // The list may be null here, and the descriptor's Finish refreshes it only when it is not.
    auto* command = CCmdHandler::New<CDiskCmdUsbDeviceDescriptor>(FindFileList(window));
    (void)OpenCmdProgressWindowDefault(command, window);
    command->Start(0);
    return true;
}

// ---- USB MEMORY commands ---------------------------------------------------------------

CDiskCmdFileCopy::CDiskCmdFileCopy(CLCDCrsFileList& list)
    : m_list(&list), m_destination(*list.GetFolder()), m_source(list.GetClipboard())
{
}

// The destination takes the source's leaf, so the copy keeps the file's name and lands in the
// folder the list showed when the command was built.
std::int32_t CDiskCmdFileCopy::Execute(std::intptr_t /*argument*/)
{
    (void)m_destination.SetLeaf(std::string(m_source.GetLeaf()).c_str());
    return m_destination.CopyFrom(m_source);
}

std::int32_t CDiskCmdFileCopy::AfterSuccess(std::intptr_t /*start*/)
{
    const std::string leaf = m_destination.GetLeaf();
    // A file copied into the songs folder is also added to the disk playlist before the list entry
    // is updated.
    if (IsInSongsFolder(m_destination)) {
        GetDiskPlaylist().AddFile(leaf.c_str(), false, false);
    }
    m_list->UpdateEntry(leaf.c_str(), true);
    return 0;
}

CDiskCmdFileDelete::CDiskCmdFileDelete(CLCDCrsFileList& list, const char* name)
    : CDiskCmdFileDeleteGen(*list.GetFolder(), name), m_list(&list), m_name(name)
{
}

std::int32_t CDiskCmdFileDelete::AfterSuccess(std::intptr_t start)
{
    // The base step runs first. The entry is removed from the list whatever that step returned,
    // and its result is passed on.
    const std::int32_t result = CDiskCmdFileDeleteGen::AfterSuccess(start);
    m_list->RemoveEntry(m_name.c_str());
    return result;
}

void CDiskCmdMediaFormat::Finish(std::int32_t result)
{
    // The list pointer is copied before the base Finish runs, and only that copy is used
    // afterwards; the refresh happens only after a successful format.
    CLCDCrsFileList* list = m_list;
    CDiskCmdFormat::Finish(result);
    if (result == 0 && list != nullptr) {
        list->Refresh();
    }
}

void CDiskCmdUsbDeviceDescriptor::Finish(std::int32_t result)
{
    // Here the refresh comes before the base Finish, and only on success.
    if (result == 0 && m_list != nullptr) {
        m_list->Refresh();
    }
    CDiskCmdHandler::Finish(result);
}

// ---- LOAD/SAVE keys --------------------------------------------------------------------

void FindLockedData(std::uint32_t selection, bool& scenes, bool& libraries)
{
    // Bit 2 stands for scenes: scenes becomes true only when that bit is set and a scene manager
    // exists that has a locked entry.
    scenes = (selection & (1u << 2)) != 0 && GetSceneManager() != nullptr && GetSceneManager()->HasLockedEntry();
    libraries = false;
    for (const SLibSection& s : kLibSections) {
        if ((selection & (1u << s.section)) == 0) {
            continue;
        }
        CLibManager* manager = GetUserLibManager(s.library);
        // The first library with a locked entry ends the search; scenes has already been decided
        // above.
        if (manager != nullptr && manager->HasLockedEntry()) {
            libraries = true;
            return;
        }
    }
}

bool LoadKey(std::intptr_t selection, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    if (!IsDriveMounted()) {
        return ShowNotFound(window);
    }
    // The argument may refer to a selection word. Without one, the shared selection is used, and a
    // mask of 0 stops with a caution.
    const auto* bits = HMIRefOfArgument<std::uint32_t>(selection);
    const std::uint32_t mask = bits != nullptr ? *bits : ProjectSectionSelection();
    if (mask == 0) {
        CUIMsgWinReqCautionOK caution("No Section/Library selected.");
        (void)caution.Open(window);
        return true;
    }
    CLCDCrsLoadSaveFileList* list = CLCDCrsLoadSaveFileList::GetCurrent();
    const CFileInfo* entry = list != nullptr ? list->GetSelectedEntry() : nullptr;
    // Only a plain file is loaded; folders, "." and ".." are ignored.
    if (entry == nullptr || entry->IsFolder() || entry->GetName() == "." || entry->GetName() == "..") {
        return true;
    }
    // The mask travels as the confirmation's argument and reaches LockedDataCheck as its
    // selection.
    Confirm(window, "load project file", nullptr, "LOAD", &LockedDataCheck, static_cast<std::intptr_t>(mask),
            DiskMessageLayout());
    return true;
}

bool LockedDataCheck(std::intptr_t selection, CHMIFKeyCmdr* commander)
{
    bool scenes = false;
    bool libraries = false;
    FindLockedData(static_cast<std::uint32_t>(selection), scenes, libraries);
    // A null line means nothing is locked. The load then starts at once, and StartProjectLoad
    // closes the confirmation.
    const char* line = LockedDataText(scenes, libraries);
    if (line == nullptr) {
        return StartProjectLoad(selection, commander);
    }
    CHMIWindow* opener = nullptr;
    CLCDCrsFileList* list = nullptr;
    // The confirmation is closed here only when a caution has to follow. The caution's OK leads to
    // the same load with the same selection.
    if (!CloseAnswered(commander, opener, list)) {
        return false;
    }
    CUIMsgWinReqCaution caution(line, "Do you want to overwrite locked data?");
    caution.buttonLabel = "LOAD";
    caution.onOK = &StartProjectLoad;
    caution.argument = selection;
    if (const CHMILayout* layout = DiskMessageLayout()) {
        caution.windowStream = layout;
    }
    (void)caution.Open(opener);
    return true;
}

bool StartProjectLoad(std::intptr_t selection, CHMIFKeyCmdr* commander)
{
    CHMIWindow* opener = nullptr;
    CLCDCrsFileList* asking = nullptr;
    // This closes whichever popup answered, the confirmation or the caution.
    if (!CloseAnswered(commander, opener, asking)) {
        return false;
    }
    // The entry is read again from the current list when OK is pressed, not kept from the key
    // press.
    CLCDCrsLoadSaveFileList* list = CLCDCrsLoadSaveFileList::GetCurrent();
    const CFileInfo* entry = SelectedOf(list);
    const CDiskScreens* screens = CDiskScreens::Get();
    if (entry == nullptr || screens == nullptr) {
        return true;
    }
    auto* command = CCmdHandler::New<CDiskCmdProjLoad>(*list->GetFolder(), entry->GetName().c_str());
    (void)OpenCmdProgressWindow(screens->GetLoadProgressLayout(), command, opener);
    // The selection mask is the load command's start argument.
    command->Start(selection);
    return true;
}

// The load waits for the keys that a program update waits for.
bool LoadProgressKeyHook(CHMIWindow* window, std::int32_t key) { return UpdateProgressKeyHook(window, key); }

bool SaveKey(std::intptr_t stream, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = WindowOf(commander);
    if (!IsDriveMounted()) {
        return ShowNotFound(window);
    }
    // The argument refers to the layout of the window to open; the key returns false when no
    // window opens.
    return OpenWindow(HMIRefOfArgument<const CHMILayout>(stream), window) != nullptr;
}

bool ProjectSaveOk(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CLCDCrsLoadSaveFileList* list = CLCDCrsLoadSaveFileList::GetCurrent();
    // Only a project-save name editor found through the commander is accepted; with no list or no
    // such editor, the key does nothing.
    auto* editor = commander != nullptr ? dynamic_cast<CLCDCrsProjSaveNameEdit*>(FindNameEditPane(*commander)) : nullptr;
    if (list == nullptr || editor == nullptr) {
        return true;
    }
    RunWithProgress<CDiskCmdProjSave>("SAVE", WindowOf(commander), 0, *list, editor->GetBuffer());
    return true;
}

// ---- PROJECT SAVE ----------------------------------------------------------------------

CLCDCrsProjSaveNameEdit::CLCDCrsProjSaveNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDosNameEdit(stream, parent, kLength)
{
}

void CLCDCrsProjSaveNameEdit::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsDosNameEdit::ReadProperties(stream);
    CLCDCrsFileList* opener = FindOpenerFileList(this);
    const CFileInfo* entry = opener != nullptr ? opener->GetSelectedEntry() : nullptr;
    // When a file is selected, its name without the extension becomes the preset and no scan runs.
    // The cut length is the full name size, so only the extension goes; for example, "SHOW.Q5PJ"
    // gives "SHOW".
    if (entry != nullptr && !entry->IsFolder()) {
        SetText(NameWithoutExtension(entry->GetName(), entry->GetName().size()));
        return;
    }
    CLCDCrsLoadSaveFileList* list = CLCDCrsLoadSaveFileList::GetCurrent();
    if (list == nullptr || list->GetFolder() == nullptr) {
        return;
    }
    // Otherwise the current folder is scanned for a free name, with the progress window opened
    // over this popup's root window.
    auto* scan = CCmdHandler::New<CDiskCmdProjSaveNameScan>(*list->GetFolder());
    (void)OpenCmdProgressWindowDefault(scan, dynamic_cast<CHMIWindow*>(GetRoot()));
    scan->Start(0);
}

CDiskCmdSaveNameScan::CDiskCmdSaveNameScan(const CPath& folder, const char* prefix, const char* extension,
                                           bool makeFolder)
    : m_scan(folder, prefix, extension, 0), m_makeFolder(makeFolder)
{
}

std::int32_t CDiskCmdSaveNameScan::Execute(std::intptr_t /*argument*/)
{
    // When asked to, the scan first creates the folder and ignores the result, then searches for a
    // free name.
    if (m_makeFolder) {
        AttachStreamToDiskCmd(m_scan, *this);
        CDiskPath folder(m_scan);
        (void)folder.MakeFolder(std::string(folder.GetRelativeFolder()).c_str(), true);
    }
    return m_scan.Find();
}

void CDiskCmdSaveNameScan::Finish(std::int32_t result)
{
    // A cancelled run, or one without a progress pane, writes nothing to the editor and only ends
    // the command.
    CHMIPaneCmdInfo* pane = IsCancelRequested() ? nullptr : GetProgressPane();
    auto* progress = pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
    CHMIWindow* popup = progress != nullptr ? progress->GetOpener() : nullptr;
    // The editor is found by going from the progress pane to its window, to the popup that opened
    // it, and to the name editor in that popup.
    auto* editor = popup != nullptr ? dynamic_cast<CLCDCrsDosNameEdit*>(FindNameEditPane(popup)) : nullptr;
    if (editor != nullptr) {
        // A failed scan closes the name popup; a successful one writes the found leaf without its
        // extension, cut to kMaxLength.
        if (result != 0) {
            (void)popup->RequestClose();
        } else {
            editor->SetText(NameWithoutExtension(m_scan.GetLeaf(), CPath::kMaxLength));
        }
    }
    CDiskCmdHandler::Finish(result);
}

CLCDCrsProjSaveNameEdit::CDiskCmdProjSaveNameScan::CDiskCmdProjSaveNameScan(const CPath& folder)
    : CDiskCmdSaveNameScan(folder, "PROJ", "Q5PJ", false)
{
}

CDiskCmdProjSave::CDiskCmdProjSave(CLCDCrsFileList& list, const char* name, const char* extension)
    : CDiskCmdProjSaveGen(*list.GetFolder(), name, extension), m_list(&list)
{
}

// Each saved file is added to or updated in the list the save started from.
void CDiskCmdProjSave::OnSaved(const char* name) { m_list->UpdateEntry(name, false); }

namespace {
// The replace prompt's save goes to the list still shown, when it shows the
// same folder; else the file is saved without a list to tell.
class CListedPathInfo : public CDiskCmdProjSaveGen::CPathInfo {
public:
    using CPathInfo::CPathInfo;
    [[nodiscard]] CDiskCmdProjSaveGen* NewCommand() const override
    {
        CLCDCrsLoadSaveFileList* list = CLCDCrsLoadSaveFileList::GetCurrent();
        // The replacement command is tied to the current list only when that list shows the same
        // folder text; otherwise the base command is used, without a list.
        if (list == nullptr || list->GetFolder() == nullptr ||
            std::strcmp(list->GetFolder()->GetText(), folder.GetText()) != 0) {
            return CPathInfo::NewCommand();
        }
        return CCmdHandler::New<CDiskCmdProjSave>(*list, baseName.c_str(),
                                                  hasExtension ? extension.c_str() : nullptr);
    }
};
} // namespace

std::unique_ptr<CDiskCmdProjSaveGen::CPathInfo> CDiskCmdProjSave::MakePathInfo() const
{
    // The path info is built from this command's path, so a repeated save targets the same file.
    return std::make_unique<CListedPathInfo>(GetPath());
}
