/*
 * Synchronizes the console's scene memory and libraries from received data. Entries arrive through
 * CPrmSyncManager into the pending CCmdPrmSynchronizer, which buffers them in one CLibSynchronizer
 * per slot and marks each slot it hears from. When Run starts the command, Execute clears and
 * rewrites each marked library in slot order, carrying one list of already-cleared data kinds
 * across all slots. Finish then loads the received scene image and applies the scene number. The
 * manager drops its command pointer when the command starts or is destroyed, so later receive
 * calls are ignored.
 */
#include "console/library/CPrmSyncManager.h"

#include "console/lcd/CHMIPaneCmdInfo.h"
#include "console/lcd/MessageWindowRequest.h"
#include "console/library/CLibDataMemory.h"
#include "console/library/CLibManager.h"
#include "console/library/CLibManagers.h"
#include "console/library/LibResultCaution.h"
#include "console/library/LibTarget.h"
#include "console/params/CSceneRW.h"

#include <algorithm>

namespace {

// Set by SetPrmSyncManager; the destructor resets it only while it still points at the dying
// manager.
CPrmSyncManager* g_syncManager = nullptr;

// Pairs a slot's library id with the progress text posted while that slot is written.
struct SSyncSlot {
    int libraryId;
    const char* text;
};
// The slot index is the array position, which is also Execute's write order: scenes first, then
// the libraries.
constexpr std::array<SSyncSlot, lib::kSyncSlotCount> kSlots{{
    {lib::kLibScene, "SCENE MEMORY"},
    {lib::kLibFx, "FX LIBRARY"},
    {lib::kLibGeq, "GEQ LIBRARY"},
    {lib::kLibGate, "GATE LIBRARY"},
    {lib::kLibComp, "COMP LIBRARY"},
    {lib::kLibEq, "4-BAND EQ LIBRARY"},
    {lib::kLibOutEq, "8-BAND EQ LIBRARY"},
    {lib::kLibLmt, "LIMITER LIBRARY"},
    {lib::kLibInPb, "IN PATCH LIBRARY"},
    {lib::kLibOutPb, "OUT PATCH LIBRARY"},
    {lib::kLibCh, "CHANNEL LIBRARY"},
    {lib::kLibOutCh, "AUX/MTX/MAIN LIBRARY"},
    {lib::kLibZKT09, "KP-9 LIBRARY"},
}};

constexpr std::uint16_t kSyncPath = 0x200;
constexpr std::int32_t kResultDone = 0;

// Guards every lookup into kSlots, m_sync and m_received by slot.
[[nodiscard]] bool ValidSlot(int slot) noexcept { return slot >= 0 && slot < lib::kSyncSlotCount; }

} // namespace

// kLibFxGeq has no entry of its own in kSlots and answers slot 1, the slot of kLibFx. Every other
// id answers its first position in kSlots, or -1 when it is absent.
int lib::SyncSlotOfLibrary(int libraryId) noexcept
{
    if (libraryId == kLibFxGeq) {
        return 1;
    }
    for (int slot = 0; slot < kSyncSlotCount; ++slot) {
        if (kSlots[static_cast<std::size_t>(slot)].libraryId == libraryId) {
            return slot;
        }
    }
    return -1;
}

// An invalid slot answers -1, and CLibManager::Find is then asked for id -1.
int lib::SyncSlotLibrary(int slot) noexcept { return ValidSlot(slot) ? kSlots[static_cast<std::size_t>(slot)].libraryId : -1; }

// An invalid slot answers an empty string rather than null, so the text can be posted without a
// check.
const char* lib::SyncSlotText(int slot) noexcept { return ValidSlot(slot) ? kSlots[static_cast<std::size_t>(slot)].text : ""; }

// ---------------------------------------------------------------- CLibSynchronizer

CLibSynchronizer::CLibSynchronizer(CLibManager& manager, int party)
    : m_manager(manager), m_party(party), m_buffer(static_cast<std::size_t>(manager.GetData().Count()))
{
}

// Stores a copy of the form, so the caller's buffer may be freed after the call. A repeated entry
// replaces the earlier form. A nonzero size marks the entry as received for WriteAll.
bool CLibSynchronizer::SetReceived(int entry, const void* form, std::size_t size, bool locked)
{
    if (entry < 0 || entry >= Count() || form == nullptr || size < lib::kHeaderSize) {
        return false;
    }
    SInfo& info = m_buffer[static_cast<std::size_t>(entry)];
    const auto* bytes = static_cast<const std::uint8_t*>(form);
    info.form.assign(bytes, bytes + size);
    info.size = static_cast<std::int32_t>(size);
    info.locked = locked ? 1 : 0;
    return true;
}

// A negative party gives kOriginLocal combined with kSyncPath. Otherwise the low four bits of the
// party go into bits 12-15. For example, party 3 gives 0x3000 | 0x200 = 0x3200, and party 0x13
// gives the same value.
std::uint16_t CLibSynchronizer::Origin() const noexcept
{
    return static_cast<std::uint16_t>(m_party < 0 ? (lib::kOriginLocal | kSyncPath) : ((m_party & 0xF) << 12) | kSyncPath);
}

// The library is cleared even when none of its entries was received. Such a slot therefore ends up
// empty.
int CLibSynchronizer::WriteAll(CProgressCount* progress, std::vector<const CLibDataInfo*>& clearedKinds)
{
    const auto received = static_cast<std::int32_t>(
        std::count_if(m_buffer.begin(), m_buffer.end(), [](const SInfo& info) { return info.size != 0; }));
    // The effect and GEQ libraries share one flash kind: clearing it again
    // would erase what the other slot has just written.
    const CLibDataInfo* kind = &m_manager.GetData().GetIndex();
    // A kind that is already in the list is not cleared again, and the list grows only after a
    // clear succeeds.
    if (std::find(clearedKinds.begin(), clearedKinds.end(), kind) == clearedKinds.end()) {
        if (m_manager.ClearAllEntries(true) != lib::kResultOK) {
            return lib::kResultWriteError;
        }
        clearedKinds.push_back(kind);
    }
    // Every entry gets PrepareEntry, including entries not received.
    for (int i = 0; i < Count(); ++i) {
        PrepareEntry(i, 4);
    }
    CProgressCount steps(progress);
    // The step count is at least 1, so a library with nothing received still has a valid range.
    steps.SetCount(std::max(received, 1));
    int result = lib::kResultOK;
    int written = 0;
    for (int i = 0; i < Count(); ++i) {
        const SInfo& info = m_buffer[static_cast<std::size_t>(i)];
        if (info.size == 0) {
            continue;
        }
        // The write uses the full copied form, not info.size.
        const int wrote = m_manager.SetRaw(i, info.form.data(), info.form.size(), Origin());
        // Only the first failing result is kept. Later entries are still written, and a failed
        // entry is neither counted nor locked.
        if (wrote != lib::kResultOK) {
            result = result == lib::kResultOK ? wrote : result;
            continue;
        }
        steps.SetPosition(++written);
        OnEntryWritten(i);
        if (info.locked != 0) {
            (void)m_manager.Lock(i, true, Origin());
        }
    }
    // Sent once after the loop for all entries rather than once per written entry.
    m_manager.OnEntryChanged(CLibManager::kAllEntries);
    return result;
}

// ---------------------------------------------------------------- CCmdPrmSynchronizer

CCmdPrmSynchronizer::CCmdPrmSynchronizer(CPrmSyncManager& manager, int party) : m_manager(manager), m_party(party)
{
    // A slot whose library has no manager keeps a null synchronizer. It can still be marked
    // received, but nothing is written for it.
    for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
        if (CLibManager* library = CLibManager::Find(lib::SyncSlotLibrary(slot)); library != nullptr) {
            m_sync[static_cast<std::size_t>(slot)] = std::make_unique<CLibSynchronizer>(*library, party);
        }
    }
}

// Clears the manager's pointer so it never refers to a destroyed command.
CCmdPrmSynchronizer::~CCmdPrmSynchronizer() { m_manager.OnCommandGone(this); }

void CCmdPrmSynchronizer::Receive(int slot, int entry, const void* form, std::size_t size, bool locked)
{
    if (!ValidSlot(slot)) {
        return;
    }
    // The slot is marked even if the entry itself is rejected by SetReceived or has no
    // synchronizer.
    m_received.set(static_cast<std::size_t>(slot));
    if (CLibSynchronizer* sync = Synchronizer(slot); sync != nullptr) {
        (void)sync->SetReceived(entry, form, size, locked);
    }
}

// Marks a slot with no entries, so Execute still clears that library.
void CCmdPrmSynchronizer::MarkReceived(int slot)
{
    if (ValidSlot(slot)) {
        m_received.set(static_cast<std::size_t>(slot));
    }
}

void CCmdPrmSynchronizer::ReceiveImage(const std::uint8_t* record, std::size_t size)
{
    // Only a whole record carries a whole image.
    if (record != nullptr && size >= kImageSize) {
        // Exactly kImageSize bytes are kept and any extra bytes are dropped. A later whole record
        // replaces the earlier one.
        m_image.assign(record, record + kImageSize);
    }
}

std::int32_t CCmdPrmSynchronizer::Execute(std::intptr_t /*argument*/)
{
    // Refused before anything is cleared: under the system lock no write
    // could take the console's entries.
    if (IsLibSystemLocked()) {
        // Returns before SetCount, so the progress window never gets a range.
        return lib::kResultSystemLocked;
    }
    // One step per marked slot, counted whether or not the slot has a synchronizer.
    SetCount(static_cast<std::int32_t>(m_received.count()));
    std::vector<const CLibDataInfo*> clearedKinds;
    std::int32_t result = kResultDone;
    std::int32_t done = 0;
    for (int slot = 0; slot < lib::kSyncSlotCount; ++slot) {
        if (!IsReceived(slot)) {
            continue;
        }
        PostProgressText(lib::SyncSlotText(slot));
        if (CLibSynchronizer* sync = Synchronizer(slot); sync != nullptr) {
            // The command itself is passed as the progress object, so each library's entry steps
            // show within the slot step.
            const int wrote = sync->WriteAll(this, clearedKinds);
            // The first negative library result is returned, but later slots are still written.
            if (wrote < 0 && result == kResultDone) {
                result = wrote;
            }
        }
        SetPosition(++done);
        UpdateProgress();
    }
    return result;
}

void CCmdPrmSynchronizer::ShowText(ViaTaskParam* param)
{
    if (param != nullptr) {
        // word[0] carries a pointer to the text. It is recorded before the base class shows it,
        // which fills the manager's ShownTexts list.
        m_manager.OnProgressText(reinterpret_cast<const char*>(param->word[0]));
    }
    CCmdHandler::ShowText(param);
}

void CCmdPrmSynchronizer::Finish(std::int32_t result)
{
    if (result == kResultDone) {
        // Applied only after full success. The image is loaded only if one was received and a
        // remote live store exists.
        if (CDspSceneRW* remote = lib::FindLiveStore(ESceneStoreKind::kRemote, 1); remote != nullptr && !m_image.empty()) {
            remote->LoadImage(prm::MixSceneSpan(m_image.data(), prm::kMixSceneSize));
        }
        // m_scene stays -1 unless SetCurrentScene was called while this command was pending.
        if (m_scene >= 0 && m_manager.GetSceneTarget() != nullptr) {
            m_manager.GetSceneTarget()->MakeSceneCurrent(m_scene);
        }
    } else if (result < 0) {
        (void)lib::ShowLibResultCaution(result);
    }
    CCmdHandler::Finish(result);
}

// ---------------------------------------------------------------- CPrmSyncManager

CPrmSyncManager::~CPrmSyncManager()
{
    // Cancels a pending command or closes the window before the global pointer is released.
    Stop();
    if (g_syncManager == this) {
        g_syncManager = nullptr;
    }
}

void CPrmSyncManager::Open(int party, int flags)
{
    // The HMI task runs the packet at once.
    OpenNow(party, flags);
}

void CPrmSyncManager::OpenNow(int party, int flags)
{
    // Only one synchronisation at a time, so a second Open is ignored while a command is pending.
    if (m_command != nullptr) {
        return;
    }
    CHMIWindow* window = nullptr;
    const bool layouts = GetCmdProgressLayouts() != nullptr;
    if ((flags & kFlagWithCommand) != 0) {
        // The command is created before the window is opened and stays pending even if no window
        // opens. Earlier progress texts are discarded for the new run.
        m_command = CCmdHandler::New<CCmdPrmSynchronizer>(*this, party);
        m_texts.clear();
        if (layouts) {
            window = OpenCmdProgressWindowCancelable("SYNCHRONIZE", m_command, nullptr);
        }
    } else if (layouts) {
        window = OpenCmdProgressWindowCancelable("SYNCHRONIZE", nullptr, nullptr);
    }
    // Without a window, m_windowOpen and m_party are left as they were.
    if (window == nullptr) {
        return;
    }
    window->SetWindowId(kWindowId);
    m_windowOpen = 1;
    if ((flags | 0x40) != 0x7F) {
        m_party = static_cast<std::uint8_t>(party);
    }
}

void CPrmSyncManager::Run()
{
    // The pointer is cleared before Start, so entries that arrive after the run begins are dropped
    // and Stop no longer cancels the command.
    if (CCmdPrmSynchronizer* command = m_command; command != nullptr) {
        m_command = nullptr;
        command->Start(0);
    }
}

void CPrmSyncManager::Stop()
{
    if (CCmdPrmSynchronizer* command = m_command; command != nullptr) {
        m_command = nullptr;
        // Cancelling a pending command handles its window, so CloseWindowsWithId is only used when
        // there is no command.
        command->Cancel();
    } else if (m_windowOpen != 0) {
        CloseWindowsWithId(kWindowId);
    }
    m_windowOpen = 0;
    // 0xFF is the no-party value, for which GetParty answers -1.
    m_party = 0xFF;
}

void CPrmSyncManager::CloseIfIdle()
{
    // Closes only a window that has no pending command, such as one left after Run.
    if (m_command == nullptr && m_windowOpen != 0) {
        Stop();
    }
}

void CPrmSyncManager::SetCurrentScene(int number)
{
    // With a pending command, the scene is applied only after a successful Finish. Otherwise it
    // applies at once.
    if (m_command != nullptr) {
        m_command->SetSceneNumber(number);
    } else if (m_sceneTarget != nullptr) {
        m_sceneTarget->MakeSceneCurrent(number);
    }
}

// The receive entry points below do nothing unless a command is pending.
void CPrmSyncManager::ReceiveLibraryEntry(int slot, int entry, const void* form, std::size_t size, bool locked)
{
    if (m_command != nullptr) {
        m_command->Receive(slot, entry, form, size, locked);
    }
}

void CPrmSyncManager::ReceiveCurrentScene(const std::uint8_t* record, std::size_t size)
{
    if (m_command != nullptr) {
        m_command->ReceiveImage(record, size);
    }
}

void CPrmSyncManager::MarkLibraryReceived(int slot)
{
    if (m_command != nullptr) {
        m_command->MarkReceived(slot);
    }
}

void CPrmSyncManager::OnCommandGone(CCmdPrmSynchronizer* command) noexcept
{
    // Compares pointers so that an older command cannot clear a newer one.
    if (m_command == command) {
        m_command = nullptr;
    }
}

void SetPrmSyncManager(CPrmSyncManager* manager) noexcept { g_syncManager = manager; }

CPrmSyncManager* GetPrmSyncManager() noexcept { return g_syncManager; }
