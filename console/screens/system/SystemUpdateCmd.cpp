/*
 * Runs the program update and the parameter erase, together with the keys that start them.
 * SystemUpdateKey asks for confirmation, and StartSystemUpdate then creates a CCmdUpdateSystem
 * under the progress window. That command's Execute reads the model's program file piece by piece
 * and then walks the sections that the update type selects, reporting through nested progress
 * counters. The constructor clears the shared result and sets the library lock. Finish passes the
 * result to ShowUpdateEnd, which picks the end window, records a code for the failure text and
 * lifts the lock only when the failure window has a CLOSE key.
 */
#include "console/screens/system/SystemUpdateCmd.h"

#include "console/disk/CDiskFile.h"
#include "console/disk/CDriveInfo.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIModelInfo.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/library/CLibManager.h"
#include "console/screens/system/SystemScreen.h"
#include "console/screens/system/SystemUpdateScreens.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <limits>

namespace {

using namespace system_update;

// Index into kModelFiles used when no model info exists; FilesOf also maps every code other than 0
// and 1 onto it.
constexpr int kDefaultModel = 2;

struct SModelFiles {
    const char* name;
    const char* codeName;
};
// Model codes 0, 1 and every other.
constexpr SModelFiles kModelFiles[] = {{"KQ-64.PRG", "ZKT64.PRG"}, {"KQ-58.PRG", "ZKT58.PRG"}, {"KQ-52.PRG", "ZKT52.PRG"}};

// Any out-of-range code falls to the last entry: code 5 or -1 reads index 2, so the table is never
// indexed out of bounds.
const SModelFiles& FilesOf(int modelCode) { return kModelFiles[modelCode == 0 || modelCode == 1 ? modelCode : 2]; }

int CurrentModelCode()
{
    const CUIModelInfo* info = GetUIModelInfo();
    // A missing model info is treated as model 2, the case with no fader sections in
    // ApplyModelSections.
    return info != nullptr ? info->GetModelCode() : kDefaultModel;
}


// The window after an update, with its result code and the library lock.
void ShowUpdateEnd(std::int32_t result)
{
    // Screens may not exist yet, so each layout lookup tolerates null and leaves window null, in
    // which case nothing opens.
    const CSystemUpdateScreens* screens = CSystemUpdateScreens::Get();
    const CHMILayout* window = nullptr;
    std::int32_t code = 0;
    switch (result) {
    // Success opens the completed popup and keeps the library lock, since that window takes every
    // key.
    case 0: window = screens != nullptr ? screens->GetCompletedLayout() : nullptr; break;
    case 1:
    // Result 1 and a missing file share code 5; for example, kResultNoFile (2) shows "System
    // program is not found.".
    case kResultNoFile: code = 5; break;
    case kResultReadError: code = 6; break;
    case 5: code = 7; break;
    // Any other nonzero result, such as 4 or the code 1 path from Write, gets the locked failure
    // window and keeps the lock.
    default: window = screens != nullptr ? screens->GetFailedLockedLayout() : nullptr; break;
    }
    // Only the mapped failures store a code, unlock the library and show the closable failure
    // window, whose pane draws that code's text.
    if (code != 0) {
        UpdateResult().code = code;
        SetLibSystemLock(false);
        window = screens != nullptr ? screens->GetFailedLayout() : nullptr;
    }
    if (window != nullptr) {
        (void)OpenWindow(window, nullptr);
    }
}

} // namespace

SUpdateResult& UpdateResult() noexcept
{
    // One process-wide value, shared by the command, ShowUpdateEnd and the drawing callback; it is
    // zero-initialised on first use.
    static SUpdateResult result;
    return result;
}

std::string UpdateResultText(std::int32_t code, std::int32_t detail)
{
    // Indexed by code - 2, so this array only covers codes 2 to 4.
    static constexpr const char* kSections[] = {"Panel", "Fader 1", "Fader 2"};
    switch (code) {
    case 1: return "System program.";
    case 2:
    case 3:
    case 4: {
        char text[64];
        (void)std::snprintf(text, sizeof text, "%s program (CODE:%d)", kSections[code - 2], static_cast<int>(detail));
        return text;
    }
    case 5: return "System program is not found.";
    case 6: return "System program is abnormal.";
    case 7: return "Unsupported system program.";
    default: return {};
    }
}

void DrawUpdateResultText(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t /*data*/)
{
    const std::string text = UpdateResultText(UpdateResult().code, UpdateResult().detail);
    // An empty text, for code 0 or an unknown code, draws nothing at all, not even the colours.
    if (text.empty()) {
        return;
    }
    if (const CLCDDrawObjects* objects = GetLCDDrawObjects(); objects != nullptr) {
        // Without draw objects the port keeps whatever font it already had.
        port.SetFont(objects->fonts.font20pl);
    }
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.MoveTo(0, 0);
    port.DrawStringCentered(text.c_str());
}

std::string ProgramFileName(int modelCode) { return FilesOf(modelCode).name; }
std::string ProgramFileCodeName(int modelCode) { return FilesOf(modelCode).codeName; }

std::uint8_t UpdateSectionsOfType(std::int32_t type) noexcept
{
    std::uint8_t sections = 0;
    // The type sets give these masks: ALL and SYSTEM key (-1) give 15, MAIN gives 1, PANEL gives
    // 2, FADER gives 12.
    if (type != kTypePanel && type != kTypeFader) {
        sections |= kSectionSystem;
    }
    if (type != kTypeMain && type != kTypeFader) {
        sections |= kSectionPanel;
    }
    if (type != kTypeMain && type != kTypePanel) {
        sections |= kSectionFader1 | kSectionFader2;
    }
    return sections;
}

std::uint8_t ApplyModelSections(std::uint8_t sections, int modelCode) noexcept
{
    // Model 0 keeps every section; model 1 clears fader 1 (15 becomes 11); any other model clears
    // both faders (15 becomes 3).
    if (modelCode == 0) {
        return sections;
    }
    sections &= static_cast<std::uint8_t>(~kSectionFader1);
    if (modelCode != 1) {
        sections &= static_cast<std::uint8_t>(~kSectionFader2);
    }
    return sections;
}

// ---- CCmdUpdateSystem -------------------------------------------------------------------------

CCmdUpdateSystem::CCmdUpdateSystem()
{
    // Resetting the result here means a failure text from an earlier run never shows after this
    // one.
    UpdateResult() = SUpdateResult{};
    SetLibSystemLock(true);
}

std::int32_t CCmdUpdateSystem::Execute(std::intptr_t type)
{
    (void)FindFile();
    // Two outer steps, reading and then writing; nested CProgressCount objects subdivide each
    // step.
    SetCount(2);
    PostProgressText("Reading system program...");
    // A read failure stops the command before any write and returns kResultNoFile or
    // kResultReadError to Finish.
    if (const std::int32_t read = ReadFile(type); read != 0) {
        return read;
    }
    SetPosition(1);
    if (const std::int32_t written = Write(type); written != 0) {
        return written;
    }
    SetPosition(2);
    return 0;
}

std::int32_t CCmdUpdateSystem::FindFile()
{
    PostProgressText("Searching system program...");
    return 0;
}

void CCmdUpdateSystem::ChooseFile(int modelCode)
{
    // The model name is tried first, then the code name; the loop keeps the leaf of the last
    // candidate even when neither opens.
    for (const std::string& name : {ProgramFileName(modelCode), ProgramFileCodeName(modelCode)}) {
        m_name = name;
        (void)m_path.SetLeaf(m_name.c_str());
        CDiskFile probe(m_path);
        // The probe only tests openability; it is closed at once and ReadFile opens the file
        // again.
        if (probe.OpenRead()) {
            probe.Close();
            return;
        }
    }
}

// The content is not examined: a file that can be read completely is
// accepted. It passes through one piece-sized buffer, however large it is.
std::int32_t CCmdUpdateSystem::ReadFile(std::intptr_t /*type*/)
{
    // If no candidate opened, m_path holds the code name and the OpenRead below fails, giving
    // kResultNoFile.
    ChooseFile(CurrentModelCode());
    CDiskFile file(m_path);
    if (!file.OpenRead()) {
        return kResultNoFile;
    }
    const std::int32_t result = ReadPieces(file);
    file.Close();
    return result;
}

std::int32_t CCmdUpdateSystem::ReadPieces(CDiskFile& file)
{
    // A negative host size is treated as a read error before any piece count is derived from it.
    const std::int64_t size = file.GetHostSize();
    if (size < 0) {
        return kResultReadError;
    }
    // Ceiling division: 25000 bytes gives (25000 + 10239) / 10240 = 3 pieces of 10240, 10240 and
    // 4520. An empty file still counts one piece, so the progress completes.
    const std::int64_t pieces = size == 0 ? 1 : (size + kPieceSize - 1) / kPieceSize;
    // Beyond the int32 range the counter could not be set, so the read is refused.
    if (pieces > std::numeric_limits<std::int32_t>::max()) {
        return kResultReadError;
    }
    CProgressCount steps(this);
    steps.SetCount(static_cast<std::int32_t>(pieces));
    std::int64_t remaining = size;
    for (std::int32_t piece = 1; piece <= pieces; ++piece) {
        const auto length = static_cast<std::int32_t>(std::min<std::int64_t>(remaining, kPieceSize));
        // A zero-length piece, which only happens for an empty file, skips the read; a short read
        // fails the whole update.
        if (length > 0 && file.Read(m_piece.data(), length) != length) {
            return kResultReadError;
        }
        remaining -= length;
        // Every piece overwrites the same m_piece buffer, so only progress advances.
        steps.SetPosition(piece);
    }
    return 0;
}

// The panel and fader sections have no write of their own in this system:
// they only advance the progress.
std::int32_t CCmdUpdateSystem::Write(std::intptr_t type)
{
    // The system bit is split off so that it forms its own outer step; the remaining bits form at
    // most one more.
    std::uint8_t sections = UpdateSectionsOfType(static_cast<std::int32_t>(type));
    const bool system = (sections & kSectionSystem) != 0;
    sections &= static_cast<std::uint8_t>(~kSectionSystem);
    CProgressCount outer(this);
    // For ALL on model 1: mask 15, system set, remainder 14, two outer steps; the remainder then
    // narrows to 10, giving two inner steps.
    outer.SetCount((system ? 1 : 0) + (sections != 0 ? 1 : 0));
    std::int32_t result = 0;
    std::int32_t step = 0;
    if (system) {
        PostProgressText("Writing system program...");
        result = WriteSystem();
        if (result != 0) {
            // A failed system write records code 1 but still enters the section branch below,
            // which then only posts text.
            UpdateResult().code = 1;
        } else {
            outer.SetPosition(++step);
        }
    }
    if (sections != 0) {
        // The model rule applies only after the outer count was fixed, so a mask that narrows to 0
        // still keeps its outer step.
        sections = ApplyModelSections(sections, CurrentModelCode());
        CProgressCount inner(&outer);
        // The inner counter gets one step per remaining section bit.
        inner.SetCount(std::popcount(sections));
        PostProgressText("Writing panel program...");
        if (result == 0) {
            std::int32_t done = 0;
            if ((sections & kSectionPanel) != 0) {
                inner.SetPosition(++done);
            }
            PostProgressText("Writing fader program...");
            for (const std::uint8_t fader : {kSectionFader1, kSectionFader2}) {
                if ((sections & fader) != 0) {
                    inner.SetPosition(++done);
                }
            }
        } else {
            PostProgressText("Writing fader program...");
        }
        // The section step is always marked done, even after a failed system write.
        outer.SetPosition(++step);
    }
    return result;
}

void CCmdUpdateSystem::Finish(std::int32_t result)
{
    // The base deletes the command: nothing of it is touched afterwards.
    CCmdHandler::Finish(result);
    // The call uses only the result value, since the command object no longer exists at this
    // point.
    ShowUpdateEnd(result);
}

void CCmdEraseParam::Finish(std::int32_t result)
{
    CCmdHandler::Finish(result);
    // Success shows nothing extra; only a failure opens the error message.
    if (result != 0) {
        CUIMsgWinReqError error(kEraseError);
        (void)error.Open(nullptr);
    }
}

// ---- keys -----------------------------------------------------------------------------------

bool SystemUpdateKey(std::intptr_t /*page*/, CHMIFKeyCmdr* commander)
{
    // When system operations are locked, the key reports itself unhandled and shows nothing.
    if (IsSystemOperationLocked()) {
        return false;
    }
    CHMIWindow* screen = CommanderWindow(commander);
    // Without a mounted drive the update never starts; an error message opens over the key's
    // window instead.
    if (!IsDriveMounted()) {
        CUIMsgWinReqError error(kNoUsbMemory);
        (void)error.Open(screen);
        return true;
    }
    CUIMsgWinReqConfirm confirm(SystemQuestion("update"));
    confirm.buttonLabel = "SYSTEM\rUPDATE";
    // OK starts the update with kTypeSystemKey (-1), which selects the same sections as ALL.
    confirm.onOK = &StartSystemUpdate;
    confirm.argument = kTypeSystemKey;
    (void)confirm.Open(screen);
    return true;
}

bool StartSystemUpdate(std::intptr_t type, CHMIFKeyCmdr* commander)
{
    // Only when the key's window really closed is the command created, so an open window never
    // leaves a command behind.
    if (CloseWindowFKeyCallback(0, commander)) {
        auto* command = CCmdHandler::New<CCmdUpdateSystem>();
        const CSystemUpdateScreens* screens = CSystemUpdateScreens::Get();
        (void)OpenCmdProgressWindow(screens != nullptr ? screens->GetProgressLayout() : nullptr, command, nullptr);
        command->Start(type);
    }
    return true;
}

bool EraseParamKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    if (CloseWindowFKeyCallback(0, commander)) {
        auto* command = CCmdHandler::New<CCmdEraseParam>();
        (void)OpenCmdProgressWindowDefault(command, nullptr);
        command->Start(0);
    }
    return true;
}

bool UpdateProgressKeyHook(CHMIWindow* /*window*/, std::int32_t key)
{
    // Bits 7 to 11 of the key identity give the group; for example, identity 0x180 gives (384 >>
    // 7) & 0x1F = 3, which is swallowed.
    const std::int32_t group = (CHMIKeyManager::KeyIdentity(key) >> 7) & 0x1F;
    return group == 2 || group == 3 || group == 12 || group == 13;
}
