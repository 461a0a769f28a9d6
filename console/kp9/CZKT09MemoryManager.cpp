/*
 * Handles store, recall, clear and rename of unit memories, and caches the names of one unit at a
 * time. Store, recall and clear each reach one unit, or every listed unit of the port for a
 * negative unit, and end in a unit command sent through the installed link; nothing is sent when
 * no link is installed. The name cache is created by the first RequestMemoryName and dropped for a
 * negative port or unit; replies fill it only for the unit it holds. A rename keeps one self-owned
 * command and a timeout watch until the matching reply or the watch's second expiry, and any new
 * rename first ends the one before it.
 */
#include "console/kp9/CZKT09MemoryManager.h"

#include "console/kp9/CZKT09LinkSends.h"
#include "console/kp9/CZKT09Model.h"
#include "console/kp9/CZiraSplitUnitInfoZKT09.h"
#include "console/kp9/ZKT09Image.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/lcd/MessageWindowRequest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace zkt09;

namespace {

enum EUnitCommand : int {
    kCommandClear = 1,
    kCommandRecall = 2,
    kCommandStore = 3,
};
constexpr prm::Address kMemorySafe = 0x50000004;

bool IsMemory(int memory) noexcept { return memory >= 0 && memory < CZKT09MemoryManager::kMemoryCount; }

// The value sent is the memory index; the command selects the address.
void SendCommand(int port, int unit, int command, int memory)
{
    if (CZKT09LinkSends* sends = GetZKT09LinkSends()) sends->SendValue(CommandAddress(port, unit, command), memory);
}

// The units an operation reaches: the one named, or every listed unit for a negative unit.
template <class Fn>
void ForUnits(int port, int unit, Fn&& fn)
{
    // Units from the target list are taken in row order.
    if (unit >= 0) {
        fn(unit);
        return;
    }
    const CTargetZKT09List list(port);
    const int count = list.GetCount();
    for (int row = 0; row < count; ++row) fn(list.GetUnitAt(row));
}

// The LCD's error box.
class CLCDMessageView : public CZKT09MessageView {
public:
    void ShowMessage(std::uint32_t kind, const char* text, const char* title, const char* button) override
    {
        // Only the error kind opens a box; any other kind is dropped.
        if (kind != kMsgWinError) return;
        CUIMsgWinReqError request(text);
        request.title = title;
        request.buttonLabel = button;
        (void)request.Open();
    }
};

CLCDMessageView& LCDMessageView()
{
    // A single function-local instance is shared by every manager that has no view of its own.
    static CLCDMessageView view;
    return view;
}

} // namespace

// ---- listeners and the name cache -----------------------------------------------------------

CZKT09MemoryNameListener::CZKT09MemoryNameListener(CZKT09MemoryManager* manager) noexcept : m_manager(manager)
{
    // A null manager means the listener is never registered, and so it receives no notifications.
    if (m_manager != nullptr) m_manager->Listeners().Append(this);
}

CZKT09MemoryNameListener::~CZKT09MemoryNameListener()
{
    if (m_manager != nullptr) (void)m_manager->Listeners().Remove(this);
}

void CZKT09MemoryList::SwitchTo(int port, int unit) noexcept
{
    m_port = static_cast<std::int8_t>(port);
    m_unit = static_cast<std::int16_t>(unit);
    // Every entry becomes unknown, so stale names of the previous unit are never shown.
    m_entries.fill(SEntry{});
}

void CZKT09MemoryList::SetName(int memory, const char* name16) noexcept
{
    SEntry& entry = m_entries[static_cast<std::size_t>(memory)];
    // Exactly 16 bytes are copied with no terminator; callers check the memory range before
    // calling.
    std::memcpy(entry.name.data(), name16, kNameLength);
    entry.known = 1;
}

// ---- the manager ------------------------------------------------------------------------------

CZKT09MemoryManager::CZKT09MemoryManager(CPeriodicalService* service, CZKT09MessageView* view)
    : m_service(service), m_view(view != nullptr ? view : &LCDMessageView())
{
}

// Ends any rename still waiting, so its command is finished before the manager goes.
CZKT09MemoryManager::~CZKT09MemoryManager() { EndRename(); }

void CZKT09MemoryManager::SetMessageView(CZKT09MessageView* view) noexcept
{
    m_view = view != nullptr ? view : &LCDMessageView();
}

void CZKT09MemoryManager::MakeDefaultMemoryName(int memory, char* out, bool terminate)
{
    char text[kNameLength + 8];
    const int number = memory + 1;
    // The index is 0-based: memory 0 gives "MEMORY 01" (9 characters), which is then padded with 7
    // blanks to 16. From number 100 the format switches to three digits.
    std::snprintf(text, sizeof text, number >= 100 ? "%s %03d" : "%s %02d", "MEMORY", number);
    std::memset(out, ' ', kNameLength);
    std::memcpy(out, text, std::min<std::size_t>(std::strlen(text), kNameLength));
    if (terminate) out[kNameLength] = '\0';
}

void CZKT09MemoryManager::NotifyNameChanged(int memory)
{
    m_listeners.ForEach([memory](CZKT09MemoryNameListener& l) { l.OnMemoryNameChanged(memory); });
}

bool CZKT09MemoryManager::IsSafe(int port, int unit) const
{
    return GetCurZKT09PrmRW().Get(kMemorySafe | UnitOffset(port, unit)) != 0;
}

void CZKT09MemoryManager::RequestMemoryName(int port, int unit, int memory)
{
    // A negative port or unit drops the cache and requests nothing.
    if (port < 0 || unit < 0) {
        m_list.reset();
        return;
    }
    if (m_list == nullptr) m_list = std::make_unique<CZKT09MemoryList>();
    if (!m_list->Holds(port, unit)) m_list->SwitchTo(port, unit);
    if (CZKT09LinkSends* sends = GetZKT09LinkSends()) {
        // Entry 0 is the mix-part name, so memory n is requested as entry n+1.
        sends->RequestBulk(port, unit, CZKT09LinkSends::kBulkMemoryName, memory + 1);
    }
}

void CZKT09MemoryManager::OnMemoryNameReceived(int port, int unit, int memory, const char* name16)
{
    // Names for another unit, an out-of-range memory or a null pointer are ignored.
    if (m_list == nullptr || !m_list->Holds(port, unit) || !IsMemory(memory) || name16 == nullptr) return;
    m_list->SetName(memory, name16);
    NotifyNameChanged(memory);
}

bool CZKT09MemoryManager::GetMemoryName(int port, int unit, int memory, char* out, bool trim) const
{
    if (m_list == nullptr || !m_list->Holds(port, unit) || !IsMemory(memory)) return false;
    const CZKT09MemoryList::SEntry& entry = m_list->At(memory);
    if (entry.known == 0) return false;
    std::memcpy(out, entry.name.data(), kNameLength);
    if (trim) {
        out[kNameLength] = '\0';
        // Trailing blanks and zero bytes are cut back from index 15. For example, "MEMORY 01"
        // followed by 7 blanks becomes "MEMORY 01".
        for (int i = kNameLength - 1; i >= 0 && (out[i] == ' ' || out[i] == '\0'); --i) out[i] = '\0';
    }
    return true;
}

void CZKT09MemoryManager::ClearOnUnit(int port, int unit, int memory)
{
    // The cached name resets to the default only when the unit's memories are not marked safe.
    if (m_list != nullptr && m_list->Holds(port, unit) && !IsSafe(port, unit)) {
        char name[kNameLength + 1];
        MakeDefaultMemoryName(memory, name, true);
        m_list->SetName(memory, name);
    }
    SendCommand(port, unit, kCommandClear, memory);
}

bool CZKT09MemoryManager::ClearMemory(int port, int unit, int memory)
{
    if (!IsMemory(memory)) return false;
    ForUnits(port, unit, [&](int each) {
        // Every unit at once spares the units whose memories are safe.
        if (unit >= 0 || !IsSafe(port, each)) ClearOnUnit(port, each, memory);
    });
    // Listeners are told once, after all units are done.
    NotifyNameChanged(memory);
    return true;
}

void CZKT09MemoryManager::StoreOnUnit(int port, int unit, int memory, const char* name)
{
    CZKT09Model* model = GetZKT09Model();
    std::uint8_t* image = model != nullptr ? model->Current().GetUnitImage(port, unit) : nullptr;
    // Without a model or a unit image, nothing is stored and no command is sent.
    if (image == nullptr) return;
    // A null name keeps the name already in the image.
    if (name != nullptr) {
        // Straight into the image: the name travels with the store command.
        std::memset(image + kMemoryName, ' ', kMemoryNameLength);
        std::memcpy(image + kMemoryName, name, std::min<std::size_t>(std::strlen(name), kMemoryNameLength));
    }
    const char* stored = reinterpret_cast<const char*>(image + kMemoryName);
    if (m_list != nullptr && m_list->Holds(port, unit) && !IsSafe(port, unit)) m_list->SetName(memory, stored);
    // The name goes as entry 0, just before the store command.
    if (CZKT09LinkSends* sends = GetZKT09LinkSends()) sends->SendMemoryName(port, unit, 0, stored, -1);
    SendCommand(port, unit, kCommandStore, memory);
}

bool CZKT09MemoryManager::StoreMemory(int port, int unit, int memory, const char* name)
{
    if (!IsMemory(memory)) return false;
    ForUnits(port, unit, [&](int each) { StoreOnUnit(port, each, memory, name); });
    NotifyNameChanged(memory);
    return true;
}

bool CZKT09MemoryManager::RecallMemory(int port, int unit, int memory)
{
    if (!IsMemory(memory)) return false;
    ForUnits(port, unit, [&](int each) { SendCommand(port, each, kCommandRecall, memory); });
    return true;
}

void CZKT09MemoryManager::EndRename()
{
    m_watcher.reset();
    if (m_rename != nullptr) {
        CCmdRenameHandler* command = m_rename;
        // The pointer is cleared before OnDone, so IsRenaming is false during that call and a
        // nested EndRename finds nothing to end.
        m_rename = nullptr;
        ViaTaskParam done;
        command->OnDone(&done);
    }
}

// The name sent is the one given: the cache may hold another unit's names.
bool CZKT09MemoryManager::RenameMemory(int port, int unit, int memory, const char* name16)
{
    // A rename needs an existing name cache; without one it returns false.
    if (m_list == nullptr || !IsMemory(memory) || name16 == nullptr) return false;
    if (m_list->Holds(port, unit)) m_list->SetName(memory, name16);
    // Any earlier rename ends here: its command is done and its watch is dropped.
    EndRename();
    m_rename = CCmdHandler::New<CCmdRenameHandler>(port, unit, memory + 1);
    m_rename->Start(0);
    m_watcher = std::make_unique<CRenameTimeoutWatcher>(*this, m_service);
    m_watcher->ArmWatch();
    // The name is sent as entry memory+1, the number OnRenameReply must match.
    if (CZKT09LinkSends* sends = GetZKT09LinkSends()) sends->SendMemoryName(port, unit, memory + 1, name16, -1);
    return true;
}

void CZKT09MemoryManager::OnRenameReply(int port, int unit, int number)
{
    if (m_rename != nullptr && m_rename->Matches(port, unit, number)) EndRename();
}

void CZKT09MemoryManager::OnRenameTimeout(std::int32_t count)
{
    // The first expiry only re-arms the watch.
    if (count == 0) {
        if (m_watcher != nullptr) m_watcher->ArmWatch();
        return;
    }
    // The watch must not die inside its own call: it goes once the message is up.
    m_view->ShowMessage(kMsgWinError, "Communication timeout error.", "NAME EDIT", "CLOSE");
    EndRename();
}
