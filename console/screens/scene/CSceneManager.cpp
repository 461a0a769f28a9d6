/*
 * Manages the scene library: the current scene (number, name, info and modified mark), the list
 * cursor, a one-step undo of a recall, and the user's store, recall, clear, lock and undo
 * requests. A user request checks the library lock and user rights, may ask for confirmation
 * through the scene messenger, and then runs or queues a library command. OnCommandQueued and
 * OnCommandDone update the current scene, its name and info, and the KP-9 memories around that
 * command. Changes reach each registered CTargetSceneListener through the server's notify methods.
 * The first CSceneManager built becomes the global one, and a listener built without a server
 * attaches to it.
 */
#include "console/screens/scene/CSceneManager.h"

#include "console/lcd/CStringMsgCreater.h"
#include "console/library/CCmdLibHandler.h"
#include "console/library/CLibDataScene.h"
#include "console/library/LibTarget.h"
#include "console/params/CPrmRW.h"
#include "console/params/CPrmSoloManager.h"
#include "console/params/PrmImageDefaults.h"
#include "console/params/UserRights.h"
#include "console/scene/CSceneFade.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Set to the first CSceneManager constructed and cleared when that one is destroyed.
CSceneManager* g_sceneManager = nullptr;
// Set from outside; while it is null, GetSceneMessenger answers its built-in default.
CSceneMessenger* g_messenger = nullptr;
// While null, scenes neither store nor recall KP-9 memories.
CSceneKP9Memories* g_kp9 = nullptr;

constexpr std::uint8_t kInfoKP9Link = 0x04;
constexpr std::uint8_t kInfoLcr = 0x80;
constexpr std::uint32_t kUndoFlags = 13;
// The kind passed to library calls for scene entries.
constexpr int kSceneKind = 0;
using Popup = CSceneMessenger::EPopup;

// True when the user right at this address is not granted.
[[nodiscard]] bool Refuses(prm::Address right) { return !user_rights::IsAllowed(right); }

// Example: ("Store to", 5) gives "Store to SCENE #005?". snprintf cuts anything longer than the
// 48-byte buffer.
[[nodiscard]] std::string SceneQuestion(const char* verb, int number)
{
    char text[48];
    std::snprintf(text, sizeof text, "%s %s #%03d?", verb, "SCENE", number);
    return text;
}

} // namespace

void SetSceneMessenger(CSceneMessenger* messenger) noexcept { g_messenger = messenger; }

CSceneMessenger& GetSceneMessenger() noexcept
{
    // Used while no messenger is set, so callers always get one.
    static CSceneMessenger boxes;
    return g_messenger != nullptr ? *g_messenger : boxes;
}

void SetSceneKP9Memories(CSceneKP9Memories* memories) noexcept { g_kp9 = memories; }

// ---------------------------------------------------------------- listeners

CTargetSceneListener::CTargetSceneListener(CTargetSceneServer* server)
    : m_server(server != nullptr ? server : GetSceneManager())
{
    // A null server falls back to the global manager. If that is null too, the listener stays
    // unattached and is never notified.
    if (m_server != nullptr) {
        m_server->Listeners().Append(this);
    }
}

// Detaching stops the server from calling a destroyed listener.
CTargetSceneListener::~CTargetSceneListener() { Unlink(); }

// Clearing m_server makes a second call do nothing, for example the destructor running after the
// server's destructor has already unlinked it.
void CTargetSceneListener::Unlink() noexcept
{
    if (m_server != nullptr) {
        (void)m_server->Listeners().Remove(this);
        m_server = nullptr;
    }
}

// ---------------------------------------------------------------- CTargetScene

CTargetScene::CTargetScene(CLibData& scenes) : CLibManager(scenes, nullptr, 0) {}

CTargetScene::~CTargetScene() = default;

bool CTargetScene::IsOnline() const { return GetOnlineState() == kOnlineStateOnline; }

// The undo is the live mix image (left empty if there is no current scene store) together with the
// current-scene record.
void CTargetScene::TakeLiveInto(SUndo& undo) const
{
    undo.image.clear();
    if (CSceneRW* live = lib::CurrentSceneStore(); live != nullptr) {
        const prm::MixSceneSpan image = live->GetImage();
        undo.image.assign(image.begin(), image.end());
    }
    undo.current = m_current;
}

// Publishes 1 when the undo holds a scene number. It is written through the flag-aware writer when
// the system store is one; otherwise a clamped set is used.
void CTargetScene::WriteUndoAvailable() const
{
    const std::int32_t available = m_undo.current.number >= 0 ? 1 : 0;
    if (auto* store = dynamic_cast<CPrmFlagRW*>(&GetSysPrmRW()); store != nullptr) {
        (void)SetPrmWithFlags(*store, scene::kUndoAvailable, available, kUndoFlags);
    } else {
        (void)GetSysPrmRW().SetClamped(scene::kUndoAvailable, available);
    }
}

bool CTargetScene::ApplyEntry(std::span<const std::uint8_t> record, int kind, int index, const CLibRecallFilter* filter)
{
    // A negative index does not touch the undo.
    if (index < 0) {
        return CLibManager::ApplyEntry(record, kind, index, filter);
    }
    // The mix about to be replaced becomes the undo; a recall that fails
    // keeps the undo it had.
    SUndo previous = m_undo;
    // The undo must be taken before the entry is applied, because applying overwrites the live
    // mix. Example: the undo holds scene 3 and a recall of 8 fails, so the undo goes back to 3.
    TakeLiveInto(m_undo);
    WriteUndoAvailable();
    if (CLibManager::ApplyEntry(record, kind, index, filter)) {
        return true;
    }
    m_undo = std::move(previous);
    WriteUndoAvailable();
    return false;
}

// Only queued stores matter here. The current scene switches to the stored entry as soon as the
// command is queued, and m_beforeStore keeps the old record for OnCommandDone.
void CTargetScene::OnCommandQueued(int command, int entry, const SLibCommandData* /*data*/, std::uint16_t /*origin*/)
{
    if (command != lib::kCmdStore) {
        return;
    }
    // The stored scene is current at once; what was current comes back if
    // the store fails.
    m_beforeStore = m_current;
    // keepCursor is true, so the list cursor does not move on a store.
    PostSetCurrentScene(entry, true, true);
}

bool CTargetScene::ExecuteOtherCommand(int command, int entry, SLibCommandData* data)
{
    // Only the two set-info commands with at least kInfoSize bytes are handled; anything else
    // answers false.
    if ((command != scene::kCmdSetInfo && command != scene::kCmdSetInfoFromConsole) || data == nullptr ||
        data->bytes.size() < scene::kInfoSize) {
        return false;
    }
    std::array<std::uint8_t, scene::kInfoSize> old{};
    // An entry whose info cannot be read is left unchanged.
    if (!GetData().GetInfo(entry, old)) {
        return false;
    }
    std::array<std::uint8_t, scene::kInfoSize> info{};
    std::copy_n(data->bytes.begin(), info.size(), info.begin());
    // The LCR flag stays as the scene was stored.
    info[0] = static_cast<std::uint8_t>((info[0] & ~kInfoLcr) | (old[0] & kInfoLcr));
    return GetData().SetInfo(entry, info);
}

void CTargetScene::SendEditToConsole(int command, int entry, int result, std::uint16_t origin)
{
    CLibManager::SendEditToConsole(command, entry, result, origin);
    // After a successful info change, the new info is sent too, in addition to the base class's
    // report.
    if (result == lib::kResultOK && (command == scene::kCmdSetInfo || command == scene::kCmdSetInfoFromConsole)) {
        if (CLibEditSender* sender = GetLibEditSender(); sender != nullptr) {
            sender->SendSceneInfo(entry);
        }
    }
}

void CTargetScene::OnCommandDone(int command, int entry, int result, std::uint16_t origin)
{
    CLibManager::OnCommandDone(command, entry, result, origin);
    // PostSetCurrentScene first announces the old number and clears modified. The full saved
    // record then returns, including its modified mark and name.
    if (command == lib::kCmdStore && result != lib::kResultOK) {
        // The entry does not hold the mix: the scene in use is what it was.
        const scene::SCurrentScene before = m_beforeStore;
        PostSetCurrentScene(before.number, true, true);
        m_current = before;
        NotifyModified();
        return;
    }
    if (result != lib::kResultOK) {
        return;
    }
    switch (command) {
    case lib::kCmdRecall:
        OnRecalled(entry, origin);
        break;
    case lib::kCmdStore:
        OnStored(entry);
        break;
    case lib::kCmdClear:
        // Clearing the current entry drops its modified mark.
        if (entry == m_current.number && m_current.modified != 0) {
            m_current.modified = 0;
            NotifyModified();
        }
        break;
    case lib::kCmdRename:
        // LoadCurrentName ignores the rename unless the renamed entry is the current one.
        LoadCurrentName(entry, nullptr);
        break;
    case lib::kCmdDelete:
    case lib::kCmdInsert:
        AdjustAfterInsertOrDelete(command, entry);
        break;
    default:
        break;
    }
}

void CTargetScene::AdjustAfterInsertOrDelete(int command, int number)
{
    int current = m_current.number;
    if (current < 0) {
        return;
    }
    // Delete: removing the current entry leaves no current scene, and a later current entry moves
    // down (current 10, delete 4 gives 9; delete 10 gives -1). Insert at or before the current
    // entry moves it up (current 10, insert at 4 gives 11).
    if (command == lib::kCmdDelete) {
        current = current == number ? -1 : (current > number ? current - 1 : current);
    } else if (current >= number) {
        // A current last entry moved past the memory is no scene any more.
        current = current + 1 < GetData().Count() ? current + 1 : -1;
    }
    m_current.number = static_cast<std::int16_t>(current);
}

void CTargetScene::OnRecalled(int number, std::uint16_t origin)
{
    CLibEditSender* sender = GetLibEditSender();
    // While online, only a recall whose origin is at least kOriginLocal is reported as a library
    // control.
    if (IsOnline() && origin >= lib::kOriginLocal && sender != nullptr) {
        sender->SendLibControl(kSceneKind, number, -1, -1);
    }
    // A recall moves the cursor to the recalled scene and sends the number to the console.
    PostSetCurrentScene(number, true, false);
    std::array<std::uint8_t, scene::kInfoSize> info{};
    // An entry whose info cannot be read keeps the previous name and info.
    if (!ReadInfo(number, info)) {
        return;
    }
    // -1 loads into the current scene without the number check; PostSetCurrentScene has already
    // made number current.
    LoadCurrentInfo(-1, info.data());
    LoadCurrentName(-1, nullptr);
    FollowKP9(number, false);
}

void CTargetScene::OnStored(int number)
{
    std::array<std::uint8_t, scene::kInfoSize> info{};
    if (ReadInfo(number, info)) {
        LoadCurrentInfo(number, info.data());
        LoadCurrentName(number, nullptr);
        FollowKP9(number, true);
    }
    if (CSceneFadeManager* fades = GetSceneFadeManager(); fades != nullptr && fades->IsAnyRunning()) {
        // A store while any scene fade runs marks the scene modified at once. The mark is forced,
        // so no address is excluded.
        MarkModified(prm::kNoAddress, true);
    }
}

void CTargetScene::FollowKP9(int number, bool store)
{
    std::array<std::uint8_t, scene::kInfoSize> info{};
    // Returns without KP-9 memories, without the link flag, or with memory 0. info[1] counts from
    // 1, so memory 1 is slot 0.
    if (g_kp9 == nullptr || !ReadInfo(number, info) || (info[0] & kInfoKP9Link) == 0 || info[1] == 0) {
        return;
    }
    if (store) {
        // The name array may have no terminator, so its full length is copied into a string first.
        const std::string name(m_current.name.data(), m_current.name.size());
        g_kp9->StoreMemory(info[1] - 1, name.c_str());
    } else {
        g_kp9->RecallMemory(info[1] - 1);
    }
}

bool CTargetScene::ReadInfo(int number, std::array<std::uint8_t, scene::kInfoSize>& info)
{
    return IsValidEntry(number) && GetData().GetInfo(number, info);
}

// ---------------------------------------------------------------- current scene and cursor

void CTargetScene::PostSetCurrentScene(int number, bool sendToConsole, bool keepCursor)
{
    // The new current scene starts unmodified. A number IsValidEntry refuses becomes -1, which is
    // still announced to listeners and the console.
    m_current.modified = 0;
    m_current.number = static_cast<std::int16_t>(IsValidEntry(number) ? number : -1);
    OnEntryChanged(m_current.number);
    // With keepCursor false the list cursor follows the new current scene; SetCursor leaves it
    // where it is if the number is refused.
    if (!keepCursor) {
        (void)SetCursor(m_current.number, false);
    }
    if (sendToConsole) {
        if (CLibEditSender* sender = GetLibEditSender(); sender != nullptr) {
            sender->SendCurrentSceneNumber(m_current.number);
        }
    }
}

bool CTargetScene::SetCursor(int number, bool silent)
{
    // A number IsValidEntry refuses leaves the cursor alone and answers false.
    if (!IsValidEntry(number)) {
        return false;
    }
    m_cursor = static_cast<std::int16_t>(number);
    if (!silent) {
        // silent skips NotifyListChanged, so listeners do not get OnSceneListChanged.
        NotifyListChanged();
    }
    return true;
}

void CTargetScene::CursorNext()
{
    // A step past either end fails in SetCursor and the cursor stays put.
    if (!IsLibSystemLocked()) {
        (void)SetCursor(m_cursor + 1, false);
    }
}

void CTargetScene::CursorPrev()
{
    if (!IsLibSystemLocked()) {
        (void)SetCursor(m_cursor - 1, false);
    }
}

void CTargetScene::LoadCurrentName(int number, const char* name)
{
    // -1 means the current scene. Any other number must be the current one, or the call does
    // nothing.
    if (number != -1 && number != m_current.number) {
        return;
    }
    std::array<char, scene::kNameLength + 1> text{};
    if (name != nullptr) {
        // A given name is padded with spaces and cut at kNameLength characters; the last array
        // slot stays zero.
        std::fill_n(text.begin(), scene::kNameLength, ' ');
        std::memcpy(text.data(), name, ::strnlen(name, scene::kNameLength));
    } else if (!IsValidEntry(m_current.number) || !GetData().ReadName(m_current.number, text, false)) {
        // A failed read keeps the old name.
        return;
    }
    // Only kNameLength characters are stored, without the terminator.
    std::copy_n(text.begin(), scene::kNameLength, m_current.name.begin());
}

void CTargetScene::LoadCurrentInfo(int number, const std::uint8_t* info)
{
    // Same number rule as LoadCurrentName.
    if (number != -1 && number != m_current.number) {
        return;
    }
    std::array<std::uint8_t, scene::kInfoSize> read{};
    if (info != nullptr) {
        std::copy_n(info, read.size(), read.begin());
    } else if (!ReadInfo(m_current.number, read)) {
        // Info that cannot be read becomes all zeros, unlike the name, which keeps its old value.
        read.fill(0);
    }
    m_current.info = read;
}

std::array<std::uint8_t, CLibData::kSceneExtraSize> CTargetScene::BuildStoreRecord(const char* name,
                                                                                  scene::SKP9StoreOption option)
{
    // Layout: the space-padded name at the start and the info block at kSceneInfoOffset.
    std::array<std::uint8_t, CLibData::kSceneExtraSize> record{};
    std::fill_n(record.begin(), scene::kNameLength, ' ');
    if (name != nullptr) {
        std::memcpy(record.data(), name, ::strnlen(name, scene::kNameLength));
    }
    // The fade and filter settings of the scene in use carry over.
    std::array<std::uint8_t, scene::kInfoSize> info = m_current.info;
    std::array<std::uint8_t, scene::kInfoSize> stored{};
    // The current entry's stored info wins over the in-memory copy whenever it can be read.
    if (ReadInfo(m_current.number, stored)) {
        info = stored;
    }
    // Only the KP-9 link flag and the memory number come from the option. Example: storing with
    // memory 3 sets the flag and info[1] = 3.
    info[0] = static_cast<std::uint8_t>(option.store ? (info[0] | kInfoKP9Link) : (info[0] & ~kInfoKP9Link));
    info[1] = option.memory;
    std::copy(info.begin(), info.end(), record.begin() + CLibData::kSceneInfoOffset);
    return record;
}

// ---------------------------------------------------------------- modified mark

void CTargetScene::MarkModified(prm::Address address, bool force)
{
    // Only the first change marks and notifies; later calls return at once. force skips the
    // exclusion list.
    if ((!force && scene::IsExcludedFromModifiedMark(address)) || m_current.modified != 0) {
        return;
    }
    m_current.modified = 1;
    NotifyModified();
}

bool CTargetScene::RecheckModified()
{
    CSceneRW* live = lib::CurrentSceneStore();
    // With no current scene, an empty entry or no live store there is nothing to compare, so the
    // mark is cleared.
    if (!IsValidEntry(m_current.number) || !GetData().Exists(m_current.number) || live == nullptr) {
        m_current.modified = 0;
        NotifyModified();
        return false;
    }
    SLibScenePrm scratch;
    const prm::MixSceneSpan liveImage = live->GetImage();
    // The scratch starts as the live image, and the stored entry is then read over it.
    std::copy(liveImage.begin(), liveImage.end(), scratch.bytes.begin());
    if (ReadEntry(m_current.number, scratch.bytes) != lib::kResultOK) {
        // A failed read keeps the mark as it was.
        return m_current.modified != 0;
    }
    // What never marks the scene cannot make it differ.
    CSceneRW image(prm::MixSceneSpan(scratch.bytes.data(), prm::kMixSceneSize), nullptr);
    // Each excluded address is copied from the live mix into the stored image, so only addresses
    // that count can differ.
    scene::ForEachExcludedAddress(*live, [&](prm::Address address) {
        (void)image.SetClamped(address, live->Get(address));
    });
    // CompareMixImages answers true for equal images.
    const bool differs = !prm::CompareMixImages(scratch.bytes.data(), liveImage.data());
    m_current.modified = differs ? 1 : 0;
    NotifyModified();
    return differs;
}

// ---------------------------------------------------------------- user operations

void CTargetScene::OpenStore(int number, CHMIWindow* opener)
{
    // A locked library system ignores the request without a message.
    if (IsLibSystemLocked()) {
        return;
    }
    CSceneMessenger& messages = GetSceneMessenger();
    // The store right is checked first, then the entry lock. The store window opens only when both
    // pass.
    if (Refuses(scene::kStoreRight)) {
        messages.SceneCaution(Popup::kPlain, scene::kNotAllowed);
    } else if (IsValidEntry(number) && GetData().IsLocked(number)) {
        messages.SceneError(Popup::kStore, scene::kDataLocked);
    } else {
        messages.OpenStoreWindow(number, opener);
    }
}

void CTargetScene::RequestStore(int number, const char* name, scene::SKP9StoreOption option, CHMIWindow* opener)
{
    CSceneMessenger& messages = GetSceneMessenger();
    if (Refuses(scene::kStoreRight)) {
        messages.SceneCaution(Popup::kStore, scene::kNotAllowed);
        return;
    }
    if (IsValidEntry(number) && GetData().IsLocked(number)) {
        messages.SceneError(Popup::kStore, scene::kDataLocked);
        return;
    }
    const auto record = BuildStoreRecord(name, option);
    // With confirm-store off the store runs at once. Otherwise the record is built now and
    // captured by value in the confirm action, so later changes to the current scene do not alter
    // it.
    if (user_rights::Read(scene::kConfirmStore) == 0) {
        StoreNow(number, record, opener);
        return;
    }
    messages.SceneConfirm(Popup::kStore, number, SceneQuestion("Store to", number).c_str(), nullptr, "STORE",
                     [this, number, record, opener] { StoreNow(number, record, opener); });
}

void CTargetScene::StoreNow(int number, const std::array<std::uint8_t, CLibData::kSceneExtraSize>& record,
                            CHMIWindow* opener)
{
    // The built name-and-info record is handed to Store as its extra data.
    const int result = Store(number, kSceneKind, 0, reinterpret_cast<const char*>(record.data()));
    GetSceneMessenger().ShowResult(result);
    if (result == lib::kResultOK) {
        // The window chain from the opener closes only after a successful store.
        GetSceneMessenger().CloseWindowChain(opener);
    }
}

bool CTargetScene::RequestRecall(int number, CHMIWindow* opener, bool confirmed, bool askConfirm)
{
    // A locked system, an invalid number or an empty entry answers false with no message.
    if (IsLibSystemLocked() || !IsValidEntry(number) || !GetData().Exists(number)) {
        return false;
    }
    CSceneMessenger& messages = GetSceneMessenger();
    // confirmed skips every check; the LCR warning's action sets it.
    if (!confirmed) {
        if (Refuses(scene::kRecallRight)) {
            messages.SceneCaution(Popup::kPlain, scene::kNotAllowed);
            return false;
        }
        // The confirm action calls back with askConfirm false. The right and LCR checks run again,
        // but the question is not asked twice.
        if (askConfirm && user_rights::Read(scene::kConfirmRecall) != 0) {
            messages.SceneConfirm(Popup::kRecall, number, SceneQuestion("Recall from", number).c_str(), nullptr,
                                  "RECALL",
                             [this, number, opener] { (void)RequestRecall(number, opener, false, false); });
            return false;
        }
        std::array<std::uint8_t, scene::kInfoSize> info{};
        // A scene stored with the LCR flag, recalled while the LCR setting is 0, asks first. The
        // answer's action recalls with confirmed true.
        if (ReadInfo(number, info) && (info[0] & kInfoLcr) != 0 && GetSysPrmRW().Get(scene::kLcrSetting) == 0) {
            CConfirmMsgCreater question("RECALL", nullptr, false);
            messages.SceneConfirm(Popup::kRecall, number, "The Scene is stored with different LCR System settings.",
                                  question.Build(), "RECALL",
                             [this, number, opener] { (void)RequestRecall(number, opener, true, true); });
            return false;
        }
    }
    const int result = Recall(number, kSceneKind, number, nullptr);
    messages.ShowResult(result);
    if (result == lib::kResultOK) {
        // Only a successful recall closes the opener.
        messages.CloseOpener(opener);
    }
    return result == lib::kResultOK;
}

bool CTargetScene::RequestClear(int number, bool confirmed)
{
    if (IsLibSystemLocked() || !IsValidEntry(number) || !GetData().Exists(number)) {
        return false;
    }
    // A confirmed clear is handed to the command queue and answers true without waiting for its
    // result.
    if (confirmed) {
        lib::RunLibCommand(CCmdHandler::New<CCmdLibClear>(*this, number));
        return true;
    }
    CSceneMessenger& messages = GetSceneMessenger();
    // Clearing needs the store right and an unlocked entry, as storing does.
    if (Refuses(scene::kStoreRight)) {
        messages.SceneCaution(Popup::kPlain, scene::kNotAllowed);
        return false;
    }
    if (GetData().IsLocked(number)) {
        messages.SceneError(Popup::kStore, scene::kDataLocked);
        return false;
    }
    char verb[32];
    std::snprintf(verb, sizeof verb, "clear %s #%03d", "SCENE", number);
    CConfirmMsgCreater question(verb, nullptr, false);
    messages.SceneConfirm(Popup::kPlain, number, question.Build(), nullptr, "CLEAR",
                          [this, number] { (void)RequestClear(number, true); });
    return false;
}

void CTargetScene::ToggleLock(int number)
{
    if (IsLibSystemLocked()) {
        return;
    }
    if (Refuses(scene::kStoreRight)) {
        GetSceneMessenger().Caution(scene::kNotAllowed);
        return;
    }
    if (!IsValidEntry(number) || !GetData().Exists(number)) {
        return;
    }
    // The lock is set to the opposite of its present state.
    lib::RunLibCommand(CCmdHandler::New<CCmdLibSetLock>(*this, number, !GetData().IsLocked(number)));
}

bool CTargetScene::IsUndoAvailable() const
{
    // Online, availability comes from the system parameter; offline, from the local undo record.
    return IsOnline() ? GetSysPrmRW().Get(scene::kUndoAvailable) != 0 : m_undo.current.number >= 0;
}

void CTargetScene::RequestUndo(bool confirmed)
{
    if (!IsUndoAvailable()) {
        return;
    }
    CSceneMessenger& messages = GetSceneMessenger();
    if (Refuses(scene::kRecallRight)) {
        messages.Caution(scene::kNotAllowed);
        return;
    }
    if (confirmed) {
        (void)PerformUndo();
        return;
    }
    // The confirm action calls again with confirmed true, which checks availability and the right
    // again.
    messages.SceneConfirm(Popup::kPlain, -1, "Undo last RECALL?", nullptr, "UNDO", [this] { RequestUndo(true); });
}

bool CTargetScene::PerformUndo()
{
    // With no local undo, a library control is sent while online and false is answered.
    if (m_undo.current.number < 0) {
        if (CLibEditSender* sender = GetLibEditSender(); sender != nullptr && IsOnline()) {
            sender->SendLibControl(64, -1, -1, -1);
        }
        return false;
    }
    // The mix about to be replaced becomes the new undo, so a second undo returns to it. On
    // failure the saved undo comes back.
    SUndo saved = m_undo;
    TakeLiveInto(m_undo);
    WriteUndoAvailable();
    SLibScenePrm record;
    std::copy_n(saved.image.begin(), std::min<std::size_t>(saved.image.size(), SLibScenePrm::kImageSize),
                record.bytes.begin());
    const CFilter whole;
    // An image of the wrong size is not recalled.
    if (saved.image.size() != SLibScenePrm::kImageSize ||
        !RecallFromData(record.bytes, kSceneKind, -1, &whole)) {
        // Nothing was loaded: the undo stays as it was.
        m_undo = std::move(saved);
        WriteUndoAvailable();
        return false;
    }
    // The undone scene record returns. PostSetCurrentScene then clears its modified mark, moves
    // the cursor and sends the number.
    m_current = saved.current;
    PostSetCurrentScene(saved.current.number, true, false);
    return true;
}

int CTargetScene::QueueInfo(int command, int number, std::span<const std::uint8_t, scene::kInfoSize> info,
                            std::uint16_t origin)
{
    // Checks run in this order: range, existence, lock. The first failure is returned and nothing
    // is queued.
    if (!IsValidEntry(number)) {
        return lib::kResultRangeOver;
    }
    if (!GetData().Exists(number)) {
        return lib::kResultNotExist;
    }
    if (GetData().IsLocked(number)) {
        return lib::kResultLocked;
    }
    auto data = std::make_unique<SLibCommandData>();
    data->bytes.assign(info.begin(), info.end());
    // The info is copied into the command data; ExecuteOtherCommand applies it when the command
    // runs.
    return PostCommand(command, number, std::move(data), origin);
}

int CTargetScene::SetInfo(int number, std::span<const std::uint8_t, scene::kInfoSize> info, std::uint16_t origin)
{
    return QueueInfo(scene::kCmdSetInfo, number, info, origin);
}

int CTargetScene::SetInfoFromConsole(int number, std::span<const std::uint8_t, scene::kInfoSize> info,
                                     std::uint16_t origin)
{
    return QueueInfo(scene::kCmdSetInfoFromConsole, number, info, origin);
}

// ---------------------------------------------------------------- server and global manager

CTargetSceneServer::~CTargetSceneServer()
{
    // Each listener detaches before the server goes, so none keeps a pointer to it.
    m_listeners.ForEach([](CTargetSceneListener& listener) { listener.Unlink(); });
}

void CTargetSceneServer::OnEntryChanged(int number)
{
    m_listeners.ForEach([number](CTargetSceneListener& listener) { listener.OnCurrentSceneChanged(number); });
}

void CTargetSceneServer::NotifyListChanged()
{
    m_listeners.ForEach([](CTargetSceneListener& listener) { listener.OnSceneListChanged(); });
}

void CTargetSceneServer::NotifyModified()
{
    m_listeners.ForEach([](CTargetSceneListener& listener) { listener.OnSceneModified(); });
}

CSceneManager::CSceneManager(CLibData& scenes) : CTargetSceneServer(scenes)
{
    // Only the first manager becomes global. A later one is not registered, even after the first
    // is destroyed.
    if (g_sceneManager == nullptr) {
        g_sceneManager = this;
    }
}

CSceneManager::~CSceneManager()
{
    if (g_sceneManager == this) {
        g_sceneManager = nullptr;
    }
}

void CSceneManager::CopyCurSceneText(std::span<std::uint8_t, kNameSize> name,
                                     std::span<std::uint8_t, SLibScenePrm::kInfoSize> info) const
{
    static_assert(kNameSize == scene::kNameLength && SLibScenePrm::kInfoSize == scene::kInfoSize);
    const scene::SCurrentScene& record = GetCurrent();
    std::copy(record.name.begin(), record.name.end(), name.begin());
    std::copy(record.info.begin(), record.info.end(), info.begin());
}

CSceneManager* GetSceneManager() noexcept { return g_sceneManager; }

// -1 when no manager exists.
std::int32_t GetCurrentSceneNumber() { return g_sceneManager != nullptr ? g_sceneManager->GetCurrentNumber() : -1; }
