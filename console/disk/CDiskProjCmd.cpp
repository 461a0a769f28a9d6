/*
 * Runs project loads and saves on the USB memory as disk commands. A load turns the start mask
 * into a skip map and reads through the project reader with the port records staged. It reports
 * any section that failed, and maps damaged or unknown files to one code. A save picks either the
 * given name or a free one, creates the folder, and writes the whole content into memory first. It
 * then stores it atomically. An existing file ends the save with a code whose Finish opens a
 * REPLACE prompt. The prompt keeps the path in PendingReplace, and ReplaceProjectFile starts a new
 * save with start value 1 from it.
 */
#include "console/disk/CDiskProjCmd.h"

#include "console/disk/CDiskFile.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibManager.h"
#include "console/runtime/CDataStreamBuffer.h"
#include "console/stage/CZiraInfoPrms.h"

namespace {

constexpr const char* kDefaultExtension = "Q5PJ";
constexpr const char* kDefaultPrefix = "PROJ";
constexpr std::size_t kPromptNameLength = 32;

project::CProjectHost* g_projectHost = nullptr;

// The path of the save that waits for the REPLACE answer; a new prompt
// replaces it, so nothing is left when the prompt is cancelled.
std::unique_ptr<CDiskCmdProjSaveGen::CPathInfo>& PendingReplace()
{
    // Holds at most one path. Each prompt overwrites the last one, and ReplaceProjectFile moves it
    // out.
    static std::unique_ptr<CDiskCmdProjSaveGen::CPathInfo> s_pending;
    return s_pending;
}

// The window from which the command's progress window was opened.
CHMIWindow* ProgressOpener(const CCmdHandler& command)
{
    CHMIPaneCmdInfo* pane = command.GetProgressPane();
    // This is null when the command has no progress pane or the pane's root is not a CHMIWindow.
    auto* window = pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
    return window != nullptr ? window->GetOpener() : nullptr;
}

} // namespace

void SetDiskProjectHost(project::CProjectHost* host) noexcept
{
    g_projectHost = host;
}

project::CProjectHost* GetDiskProjectHost() noexcept
{
    return g_projectHost;
}

bool CDiskCmdProgress::OpenRead(CDiskFile& file, CCmdHandler& command)
{
    if (!file.OpenRead()) {
        return false;
    }
    command.SetCount(1);
    AttachStreamToDiskCmd(*this, command);
    return true;
}

std::int32_t ReadProjectApplyingPorts(project::CDataReadProj& reader)
{
    // Clearing both ports first means no leftover pending record from an earlier read can be
    // applied by this one.
    GetZiraInfo(CZiraInfo::kPortA).ClearPending();
    GetZiraInfo(CZiraInfo::kPortB).ClearPending();
    const std::int32_t result = reader.Execute();
    if (result == 0) {
        // Runs only when the whole read returned 0. A failed read leaves the pending records
        // staged but unapplied.
        GetZiraInfo(CZiraInfo::kPortA).ApplyPending();
        GetZiraInfo(CZiraInfo::kPortB).ApplyPending();
    }
    return result;
}

CDiskCmdProjLoad::CDiskCmdProjLoad(const CPath& folder, const char* name) : m_path(folder)
{
    (void)m_path.SetLeaf(name);
    // The destructor releases the lock, so it is held for exactly as long as the command object
    // lives.
    SetLibSystemLock(true);
}

CDiskCmdProjLoad::~CDiskCmdProjLoad()
{
    SetLibSystemLock(false);
}

std::int32_t CDiskCmdProjLoad::Execute(std::intptr_t mask)
{
    for (std::int32_t i = 0; i < project::kSectionCount; ++i) {
        // A clear bit marks its section to skip. With mask 0b101, section 1 is skipped and
        // sections 0 and 2 load.
        if ((static_cast<std::uint64_t>(mask) >> i & 1u) == 0) {
            (void)m_skip.Set(i);
        }
    }
    PostProgressText("Loading project file...");
    project::CProjectHost* host = GetDiskProjectHost();
    // Checked before the file is opened, so a missing host fails without touching the medium.
    if (host == nullptr) {
        return kResultReadError;
    }
    CDiskFileWithCache file(m_path, kCacheSize);
    CDiskCmdProgress progress;
    if (!progress.OpenRead(file, *this)) {
        return file.GetResult();
    }
    std::int32_t result = 0;
    {
        // The reader lives in this inner scope, so it is destroyed before file.Close() runs.
        project::CDataReadProj reader(file, *host, &progress);
        reader.GetSkipMap().CopyFrom(m_skip);
        result = ReadProjectApplyingPorts(reader);
        // Copied whatever the result, so Finish can report failed sections even after an error.
        m_failed.CopyFrom(reader.GetFailedMap());
    }
    file.Close();
    // A file whose framing contradicts itself, or that is no project or has
    // no readable information block, is no project the console knows; it was
    // refused whole, and says so.
    return result == CExceptionResult::kResultDamaged || result > 0 ? kResultUnknownFormat : result;
}

void CDiskCmdProjLoad::Finish(std::int32_t result)
{
    // Finish opens the error window for any failed section before the base Finish runs.
    if (!m_failed.IsNoneSet()) {
        CUIMsgWinReqError request("Cannot load some sections.");
        (void)request.Open(nullptr);
    }
    CDiskCmdHandler::Finish(result);
}

CDiskCmdProjSaveGen::CPathInfo::CPathInfo(const CPath& path) : folder(path)
{
    (void)folder.SetLeaf(nullptr);
    const char* leaf = path.GetLeaf();
    baseName = leaf != nullptr ? leaf : "";
    const std::size_t dot = baseName.rfind('.');
    if (dot != std::string::npos) {
        extension = baseName.substr(dot + 1);
        hasExtension = true;
        baseName.resize(dot);
    }
}

CDiskCmdProjSaveGen* CDiskCmdProjSaveGen::CPathInfo::NewCommand() const
{
    // Without an extension, null is passed, and the constructor falls back to the default
    // extension.
    return CCmdHandler::New<CDiskCmdProjSaveGen>(folder, baseName.c_str(),
                                                 hasExtension ? extension.c_str() : nullptr);
}

CDiskCmdProjSaveGen::CDiskCmdProjSaveGen(const CPath& folder, const char* name, const char* extension,
                                         const char* prefix)
    : m_scan(folder, prefix != nullptr ? prefix : kDefaultPrefix, extension != nullptr ? extension : kDefaultExtension,
             0),
      m_hasName(name != nullptr)
{
    if (name != nullptr) {
        // The first character stays even when it is a blank.
        m_name = TrimTrailingBlanks(name);
        // A name of only blanks trims to nothing and keeps its first character: "   " becomes " ",
        // then " .Q5PJ".
        if (m_name.empty() && *name != '\0') {
            m_name = name[0];
        }
        m_name += ".";
        m_name += extension != nullptr ? extension : kDefaultExtension;
    }
}

std::int32_t CDiskCmdProjSaveGen::Execute(std::intptr_t start)
{
    PostProgressText(GetProgressText());
    AttachStreamToDiskCmd(m_scan, *this);
    {
        // The folder is created when missing, and its result is ignored. Failures surface later at
        // SetLeaf, Find or the write.
        CDiskPath folder(m_scan);
        const std::string relative = folder.GetRelativeFolder();
        (void)folder.MakeFolder(relative.c_str(), true);
    }
    if (m_hasName) {
        // With a given name, a leaf that does not fit gives kFsTooLong. Without one, Find picks
        // the free prefix-plus-digits name and any nonzero code is returned.
        if (!m_scan.SetLeaf(m_name.c_str())) {
            return kFsTooLong;
        }
    } else if (const std::int32_t found = m_scan.Find(); found != 0) {
        return found;
    }
    const bool replace = start == 1;
    // Only start value 1 skips this check. Any other value stops on an existing file, before
    // anything is written.
    if (!replace && CDiskPath(m_scan).FileExists()) {
        return kFsPathOrNameExists;
    }
    SetCount(1);
    CDiskCmdProgress progress;
    AttachStreamToDiskCmd(progress, *this);
    CDataStreamBuffer image;
    if (!image.BeginWrite()) {
        return kResultWriteError;
    }
    // The content goes into the memory buffer first, so a write failure returns before the medium
    // is touched.
    if (const std::int32_t written = WriteContent(image, progress); written != 0) {
        return written;
    }
    // Written whole or not at all: an old file stays byte for byte on failure.
    const std::int32_t saved =
        DiskCode(DiskHost().WriteAtomically(m_scan.GetText(), image.GetData(), image.GetLength(), replace));
    // A file that appears after the earlier check also maps to kFsPathOrNameExists, so Finish
    // offers the same replace prompt.
    return saved == kFsAlreadyExists && !replace ? kFsPathOrNameExists : saved;
}

std::int32_t CDiskCmdProjSaveGen::WriteContent(CDataStreamRW& stream, CDataProgress& progress)
{
    project::CProjectHost* host = GetDiskProjectHost();
    if (host == nullptr) {
        return kResultWriteError;
    }
    project::CDataWriteProj writer(stream, *host, &progress);
    return writer.Execute();
}

std::int32_t CDiskCmdProjSaveGen::AfterSuccess(std::intptr_t /*start*/)
{
    // Copied into a string so OnSaved always gets a valid pointer; a null leaf becomes "".
    const std::string leaf = m_scan.GetLeaf() != nullptr ? m_scan.GetLeaf() : "";
    OnSaved(leaf.c_str());
    return 0;
}

void CDiskCmdProjSaveGen::Finish(std::int32_t result)
{
    // kFsIsFolder goes straight to CCmdHandler::Finish. This skips both closing the opener and
    // CDiskCmdEdit's Finish.
    if (result == kFsIsFolder) {
        CCmdHandler::Finish(result);
        return;
    }
    if (result == kFsPathOrNameExists) {
        std::unique_ptr<CPathInfo> info = MakePathInfo();
        std::string name = info->baseName + (info->hasExtension ? "." + info->extension : std::string());
        // Only the name is cut to 32 characters; the stored path keeps it whole.
        if (name.size() > kPromptNameLength) {
            name.resize(kPromptNameLength);
        }
        const std::string line = name + " already exists.";
        PendingReplace() = std::move(info);
        CUIMsgWinReqCaution request(line.c_str(), "Do you want to replace it?");
        request.buttonLabel = "REPLACE";
        request.onOK = &ReplaceProjectFile;
        (void)request.Open(ProgressOpener(*this));
        // The opener stays open here, because the prompt was opened over it.
        CCmdHandler::Finish(result);
        return;
    }
    if (CHMIWindow* opener = ProgressOpener(*this)) {
        (void)opener->RequestClose();
    }
    CDiskCmdEdit::Finish(result);
}

bool ReplaceProjectFile(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // Moving the path out empties PendingReplace, so a second press finds null and starts nothing.
    std::unique_ptr<CDiskCmdProjSaveGen::CPathInfo> info = std::move(PendingReplace());
    CHMIWindow* caution = commander != nullptr ? commander->GetWindow() : nullptr;
    // The opener is read before the caution is asked to close, while the caution can still be
    // asked for it.
    CHMIWindow* opener = caution != nullptr ? caution->GetOpener() : nullptr;
    // The caution goes first: the save closes its opener, and the windows
    // that opener opened go with it.
    if (caution != nullptr) {
        (void)caution->RequestClose();
    }
    if (info != nullptr) {
        CDiskCmdProjSaveGen* command = info->NewCommand();
        (void)OpenCmdProgressWindowTitled("SAVE", command, opener);
        // Start value 1 makes Execute skip the existence check and write with replace.
        command->Start(1);
    }
    return true;
}
