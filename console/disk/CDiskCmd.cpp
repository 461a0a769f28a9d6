/*
 * Carries out the USB-memory commands and sends their results back to the HMI task. An editing
 * command runs Execute on the command task; a nonzero result is posted straight to the HMI task's
 * OnDone, while zero passes the same start value to AfterSuccess on the file-list task, whose
 * result is then posted the same way. Finish shows an ERROR message for any result that has a
 * text. Delete and rename keep the song list in step when their entry lies in its folder.
 */
#include "console/disk/CDiskCmd.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDiskPlaylist.h"
#include "console/disk/CDriveInfo.h"
#include "console/lcd/CHMITask.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/runtime/TaskMsgBase.h"

#include <cstring>

namespace {

// The result travels in the first word of the packet's parameter.
void PostResultToHMI(CCmdHandler* command, std::int32_t result)
{
    ViaTaskParam param;
    param.word[0] = result;
    ViaTaskPacket<CCmdHandler, void> packet(command, &CCmdHandler::OnDone, param);
    (void)RunForTask(GetHMITask(), packet);
}

} // namespace

const char* DiskCmdResultText(std::int32_t result) noexcept
{
    // Negative results take the file system's own text first, so the four command codes below
    // apply only when it has none.
    if (result < 0) {
        if (const char* text = FileSystemErrorText(result)) {
            return text;
        }
    }
    switch (result) {
    case CDiskCmdHandler::kResultUnknownFormat:
        return "Unknown format.";
    case CDiskCmdHandler::kResultNoLibrary:
        return "Library not exist.";
    case CDiskCmdHandler::kResultWriteError:
        return "Write error.";
    case CDiskCmdHandler::kResultReadError:
        return "Read error.";
    default:
        return nullptr;
    }
}

void CDiskCmdHandler::Finish(std::int32_t result)
{
    // Zero or an unlisted code opens no message; the base Finish runs either way.
    if (const char* text = DiskCmdResultText(result)) {
        CUIMsgWinReqError request(text);
        (void)request.Open(nullptr);
    }
    CCmdHandler::Finish(result);
}

void CDiskCmdEdit::RunOnCommandTask(ViaTaskParam* param)
{
    // A null parameter counts as start 0.
    const std::intptr_t start = param != nullptr ? param->word[0] : 0;
    const std::int32_t result = Execute(start);
    if (result != 0) {
        PostResultToHMI(this, result);
        return;
    }
    // The start value is passed on so that AfterSuccess sees the same one Execute did.
    ViaTaskParam next;
    next.word[0] = start;
    ViaTaskPacket<CDiskCmdEdit, void> packet(this, &CDiskCmdEdit::RunAfterSuccess, next);
    (void)RunForTask(FindRtmTask(kRtmTaskFileList), packet);
}

void CDiskCmdEdit::RunAfterSuccess(ViaTaskParam* param)
{
    PostResultToHMI(this, AfterSuccess(param != nullptr ? param->word[0] : 0));
}

void CDiskCmdEdit::Finish(std::int32_t result)
{
    // The drive-changed notice goes out only on a zero result, and before any error text is shown.
    if (result == 0 && TellsDriveChanged()) {
        PostDriveChanged();
    }
    CDiskCmdHandler::Finish(result);
}

std::string TrimTrailingBlanks(const char* name)
{
    std::string text = name != nullptr ? name : "";
    // Only spaces are trimmed: "A B  " becomes "A B", and a null name becomes "".
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

bool IsValidEntryName(const std::string& name)
{
    // "   " fails (nothing but blanks), "a/b" fails, "song.wav" passes.
    return name.find_first_not_of(' ') != std::string::npos && name.find_first_of("\\/:*?") == std::string::npos;
}

bool IsInSongsFolder(const CPath& path)
{
    const char* songs = GetDiskPlaylist().GetFolderText();
    // A null folder text means there is no song folder, so the answer is false; the comparison is
    // exact and case-sensitive.
    return songs != nullptr && std::strcmp(std::string(path.GetRelativeFolder()).c_str(), std::string(songs).c_str()) == 0;
}

CDiskCmdFileDeleteGen::CDiskCmdFileDeleteGen(const CPath& path, const char* leaf) : m_path(path)
{
    if (leaf != nullptr) {
        (void)m_path.SetLeaf(leaf);
    }
}

std::int32_t CDiskCmdFileDeleteGen::Execute(std::intptr_t /*start*/)
{
    return m_path.Remove();
}

std::int32_t CDiskCmdFileDeleteGen::AfterSuccess(std::intptr_t start)
{
    // Only start 0 with a named leaf touches the playlist; a path to the folder alone leaves it as
    // it is.
    if (start == 0 && IsInSongsFolder(m_path) && m_path.HasLeaf()) {
        GetDiskPlaylist().RemoveFile(std::string(m_path.GetLeaf()).c_str());
    }
    return 0;
}

CDiskCmdFileRenameGen::CDiskCmdFileRenameGen(const CPath& path, const char* leaf, const char* newName,
                                             const char* extension)
    : m_path(path), m_newName(TrimTrailingBlanks(newName))
{
    if (leaf != nullptr) {
        (void)m_path.SetLeaf(leaf);
    }
    // The name before a given extension must name something of its own.
    m_valid = IsValidEntryName(m_newName);
    // With extension "wav", "Take 1  " becomes "Take 1.wav"; both the bare name and the full name
    // must pass.
    if (extension != nullptr) {
        m_newName += ".";
        m_newName += extension;
    }
    m_valid = m_valid && IsValidEntryName(m_newName);
}

std::int32_t CDiskCmdFileRenameGen::Execute(std::intptr_t /*start*/)
{
    // An invalid name is refused before the drive is touched.
    if (!m_valid) {
        return kFsInvalidParameter;
    }
    return m_path.Rename(m_newName.c_str());
}

std::int32_t CDiskCmdFileRenameGen::AfterSuccess(std::intptr_t start)
{
    if (start == 0 && IsInSongsFolder(m_path) && m_path.HasLeaf()) {
        GetDiskPlaylist().RenameFile(std::string(m_path.GetLeaf()).c_str(), m_newName.c_str());
    }
    return 0;
}

std::int32_t CDiskCmdFormat::Execute(std::intptr_t /*start*/)
{
    SMediaInfo media;
    // A failed media query is turned into a command result by DiskCode, and the drive is not
    // formatted.
    if (const std::int32_t mounted = DiskHost().QueryMedia(media); mounted < 0) {
        return DiskCode(mounted);
    }
    return FormatDrive();
}

void CDiskCmdFormat::Finish(std::int32_t result)
{
    // On success the drive is mounted again before the completion message; a zero result has no
    // text, so the base Finish adds no error.
    if (result == 0) {
        (void)PostDriveMount();
        CUIMsgWinReqMessage request("Completed.");
        request.title = "FORMAT";
        request.buttonLabel = "CLOSE";
        (void)request.Open(nullptr);
    }
    CDiskCmdHandler::Finish(result);
}
