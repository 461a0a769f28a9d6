/*
 * Loads and saves NB-70M configuration files for the merge unit on the target port. The file list
 * registers itself as the current list; the save-name editor, the load question and the save start
 * all find it that way and do nothing without it. A load goes from the question to
 * StartZKT70FileLoad and then a load command. That command's Execute reads the file into its
 * image, and Finish applies the image only when the result is 0. A save writes the unit's image
 * starting at kConfigFirst, and the replace prompt's path info keeps the port so a repeated save
 * goes to the same unit.
 */
#include "console/screens/mergeunit/ZKT70LoadSave.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDriveInfo.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDCrsNameEdit.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/screens/zira/CUICtrlPrmSelZKT70.h"
#include "console/stage/CPrmZKT70RW.h"
#include "console/stage/CTargetZira.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Holds the most recently constructed list, and only that list's destructor clears it.
CZKT70CrsFileList* g_zkt70List = nullptr;

// Split Merged Inputs' byte in the unit record.
constexpr std::size_t kSplitInUnitRecord = 20;

CHMIWindow* KeyWindow(CHMIFKeyCmdr* commander) { return commander != nullptr ? commander->GetWindow() : nullptr; }

// Read when a command is made, so a command keeps its unit even if the target later changes.
std::int8_t TargetPort() { return static_cast<std::int8_t>(GetTargetZiraServer().GetPort()); }

bool HasConfigExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    // The part after the last dot must have exactly kExtension's length, so a name with no dot, or
    // with a longer or shorter extension, is rejected.
    if (dot == std::string::npos || name.size() - dot - 1 != std::strlen(zkt70_file::kExtension)) {
        return false;
    }
    for (std::size_t i = dot + 1; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Each character is upper-cased before comparison, which makes the match case-insensitive
        // against an upper-case kExtension.
        if (std::toupper(c) != zkt70_file::kExtension[i - dot - 1]) {
            return false;
        }
    }
    return true;
}

// The signed byte of the image at an offset.
std::int32_t SignedAt(std::span<const std::uint8_t, zkt70cfg::kImageSize> image, std::size_t offset)
{
    // Read as signed, so a byte above 127 becomes negative; for example, 0xFF becomes -1.
    return static_cast<std::int8_t>(image[offset]);
}

// The replace prompt's save again, for the unit it was asked for.
class CZKT70PathInfo : public CDiskCmdProjSaveGen::CPathInfo {
public:
    // The port is captured when the save starts and reused if the user agrees to replace.
    CZKT70PathInfo(const CPath& path, std::int8_t port) : CPathInfo(path), m_port(port) {}
    [[nodiscard]] CDiskCmdProjSaveGen* NewCommand() const override
    {
        return CCmdHandler::New<CDiskCmdZKT70FileSave>(folder, m_port, baseName.c_str());
    }

private:
    std::int8_t m_port;
};

} // namespace

CPath& ZKT70Folder()
{
    // Built on first use and shared by every later caller.
    static CPath folder(zkt70_file::kFolder, false, 0);
    return folder;
}

bool IsZKT70ListEntry(const SDiskFindRecord& record)
{
    // Folders always pass so the list can be navigated; files pass only with the configuration
    // extension.
    return (record.attributes & kDiskAttrFolder) != 0 || HasConfigExtension(record.name);
}

// ---- the list and the save name ---------------------------------------------------------

CZKT70CrsFileList::CZKT70CrsFileList(CDataStream& stream, CHMIPane* parent) : CLCDCrsFileList(stream, parent)
{
    SetFolderMode(disk_list::kMakeFolder);
    SetFilter(&IsZKT70ListEntry);
    g_zkt70List = this;
}

CZKT70CrsFileList::~CZKT70CrsFileList()
{
    // The pointer is cleared only while it still points here, so destroying an older list does not
    // drop a newer one.
    if (g_zkt70List == this) {
        g_zkt70List = nullptr;
    }
}

CZKT70CrsFileList* CZKT70CrsFileList::GetCurrent() noexcept { return g_zkt70List; }

CZKT70CrsFileSaveNameEdit::CZKT70CrsFileSaveNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsDosNameEdit(stream, parent, kLength)
{
}

void CZKT70CrsFileSaveNameEdit::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsDosNameEdit::ReadProperties(stream);
    CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent();
    // Without a current list or folder, the editor keeps what the base class read and no scan is
    // run.
    if (list == nullptr || list->GetFolder() == nullptr) {
        return;
    }
    // The folder is made first: the list may not have made it yet.
    auto* scan = CCmdHandler::New<CDiskCmdSaveNameScan>(*list->GetFolder(), zkt70_file::kPrefix,
                                                        zkt70_file::kExtension, true);
    (void)OpenCmdProgressWindowDefault(scan, dynamic_cast<CHMIWindow*>(GetRoot()));
    // The scan runs under a progress window whose owner is this pane's root window.
    scan->Start(0);
}

// ---- load ----------------------------------------------------------------------------

void ApplyZKT70Config(int port, std::span<const std::uint8_t, zkt70cfg::kImageSize> image)
{
    CCurZKT70PrmRW& store = GetCurZKT70PrmRW();
    for (int i = 0; i < zkt70::kMergedChannels; ++i) {
        // Two bytes per merged channel: channel 2, for example, uses kMergePatch + 4 and + 5. The
        // second byte goes to field 1 and the first byte to field 0.
        const std::size_t entry = zkt70cfg::kMergePatch + 2 * static_cast<std::size_t>(i);
        (void)store.SetClamped(zkt70::Address(port, zkt70::kBlockMergePatch, i, 0, 1), SignedAt(image, entry + 1));
        (void)store.SetClamped(zkt70::Address(port, zkt70::kBlockMergePatch, i, 0, 0), SignedAt(image, entry));
    }
    for (int p = 0; p < zkt70::kDevicePorts; ++p) {
        for (int c = 0; c < zkt70::kPortChannels; ++c) {
            // Bytes are laid out port by port: port index 1, channel 0 sits at kOutputPatch +
            // kPortChannels.
            const std::size_t at = zkt70cfg::kOutputPatch + zkt70cfg::kPortChannels * static_cast<std::size_t>(p) +
                                   static_cast<std::size_t>(c);
            (void)store.SetClamped(zkt70::Address(port, zkt70::kBlockOutputPatch, p, c, 0), SignedAt(image, at));
        }
    }
    // Every write is clamped by the store, and every result is ignored.
    const std::size_t split = zkt70cfg::kUnitRecord + kSplitInUnitRecord;
    (void)store.SetClamped(zkt70::Address(port, zkt70::kBlockSelfInfo, 0, 0, zkt70::kSelfSplitMerged),
                           SignedAt(image, split));
}

CDiskCmdZKT70FileLoad::CDiskCmdZKT70FileLoad(const CLCDCrsFileList& list, int port)
    : m_path(list.GetFolder() != nullptr ? *list.GetFolder() : ZKT70Folder()), m_port(static_cast<std::int8_t>(port))
{
    if (const CFileInfo* entry = list.GetSelectedEntry()) {
        (void)m_path.SetLeaf(entry->GetName().c_str());
    }
}

std::int32_t CDiskCmdZKT70FileLoad::Execute(std::intptr_t /*argument*/)
{
    PostProgressText("Loading NB-70M configuration file...");
    CDiskFile file(m_path);
    CDiskCmdProgress progress;
    if (!progress.OpenRead(file, *this)) {
        // If the file cannot be opened, the file's own result code is returned and the image is
        // left unread.
        return file.GetResult();
    }
    // The reader fills m_image; the file is closed whatever the result.
    const std::int32_t result = CDataReadZKT70Cfg(file, m_image, &progress).Execute();
    file.Close();
    return result;
}

void CDiskCmdZKT70FileLoad::Finish(std::int32_t result)
{
    // Only a result of 0 applies the image, so a failed read leaves the unit as it was; the base
    // Finish runs in every case.
    if (result == 0) {
        ApplyZKT70Config(m_port, m_image);
    }
    CDiskCmdHandler::Finish(result);
}

bool AskLoadZKT70File(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    if (!CheckZKT70UserRight()) {
        return true;
    }
    CHMIWindow* window = KeyWindow(commander);
    // Without a mounted drive, an error message is shown instead of the question.
    if (!IsDriveMounted()) {
        CUIMsgWinReqError error(disk_screens::kNotFound);
        (void)error.Open(window);
        return true;
    }
    CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent();
    const CFileInfo* entry = list != nullptr ? list->GetSelectedEntry() : nullptr;
    // Only a plain file can be loaded; a folder or an empty selection shows nothing.
    if (entry == nullptr || !entry->IsPlainFile()) {
        return true;
    }
    CConfirmMsgCreater question("load selected NB-70M setups", nullptr, false);
    CUIMsgWinReqConfirm request(question.Build());
    request.buttonLabel = "LOAD";
    request.onOK = &StartZKT70FileLoad;
    request.argument = argument;
    if (const CDiskScreens* screens = CDiskScreens::Get()) {
        // The disk screens' message layout is used when those screens exist.
        request.windowStream = screens->GetDiskMessageLayout();
    }
    (void)request.Open(window);
    return true;
}

bool StartZKT70FileLoad(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The question is closed first; if closing fails, nothing is loaded.
    if (!CloseWindowFKeyCallback(0, commander)) {
        return false;
    }
    if (CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent()) {
        // The target port is read now and fixed into the command.
        auto* command = CCmdHandler::New<CDiskCmdZKT70FileLoad>(*list, TargetPort());
        (void)OpenCmdProgressWindowTitled("NB-70M LOAD", command, nullptr);
        command->Start(0);
    }
    return false;
}

// ---- save ----------------------------------------------------------------------------

CDiskCmdZKT70FileSave::CDiskCmdZKT70FileSave(const CPath& folder, int port, const char* name)
    : CDiskCmdProjSaveGen(folder, name, zkt70_file::kExtension, zkt70_file::kPrefix),
      m_port(static_cast<std::int8_t>(port))
{
}

std::int32_t CDiskCmdZKT70FileSave::WriteContent(CDataStreamRW& stream, CDataProgress& progress)
{
    SZKT70Image* unit = GetCurZKT70PrmRW().GetUnitImage(m_port);
    // A unit with no image cannot be saved.
    if (unit == nullptr) {
        return kResultWriteError;
    }
    // The saved span is kImageSize bytes from kConfigFirst, the same size that a load reads back.
    const std::span<const std::uint8_t, zkt70cfg::kImageSize> image(unit->data() + zkt70::kConfigFirst,
                                                                    zkt70cfg::kImageSize);
    CDataWriteZKT70Cfg writer(stream, image, &progress);
    return writer.Execute();
}

void CDiskCmdZKT70FileSave::OnSaved(const char* name)
{
    CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent();
    // The list gets the new name only when it shows the folder saved into, compared by path text.
    if (list != nullptr && list->GetFolder() != nullptr &&
        std::strcmp(list->GetFolder()->GetText(), CPathInfo(GetPath()).folder.GetText()) == 0) {
        list->UpdateEntry(name, false);
    }
}

std::unique_ptr<CDiskCmdProjSaveGen::CPathInfo> CDiskCmdZKT70FileSave::MakePathInfo() const
{
    return std::make_unique<CZKT70PathInfo>(GetPath(), m_port);
}

bool StartZKT70FileSave(std::intptr_t start, CHMIWindow* window)
{
    CZKT70CrsFileList* list = CZKT70CrsFileList::GetCurrent();
    // The editor must be the NB-70M save-name editor type; any other, or none, stops the save with
    // false.
    auto* editor = window != nullptr ? dynamic_cast<CZKT70CrsFileSaveNameEdit*>(FindNameEditPane(window)) : nullptr;
    if (list == nullptr || list->GetFolder() == nullptr || editor == nullptr) {
        return false;
    }
    auto* command = CCmdHandler::New<CDiskCmdZKT70FileSave>(*list->GetFolder(), TargetPort(), editor->GetBuffer());
    (void)OpenCmdProgressWindowTitled("SAVE", command, window);
    command->Start(start);
    return true;
}

bool ZKT70FileSaveKey(std::intptr_t start, CHMIFKeyCmdr* commander)
{
    return StartZKT70FileSave(start, KeyWindow(commander));
}
