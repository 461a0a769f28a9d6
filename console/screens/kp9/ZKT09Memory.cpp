/*
 * Implements the KP-9 MEMORY screens: the SELECTED UNIT and ALL UNITS scroll lists over a shared
 * base, the memory-name entry with its caption, and the soft-key actions that recall, store, clear
 * and rename memories. Both lists read port and unit from the target ZKT09 server. The SELECTED
 * UNIT list asks the memory manager for names one row at a time and records arrivals in a bit
 * mask. Each action takes its target from the memory list of the key's window, stops with a
 * message when the unit's MEMORY SAFE is on, and asks for confirmation with the target packed into
 * one argument. On OK it calls the memory manager, then closes the windows back through the MEMORY
 * tab. List position survives in one function-static record that every list restores when built
 * and saves when destroyed.
 */
#include "console/screens/kp9/ZKT09Memory.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CStringMsgCreater.h"
#include "console/lcd/CUIMsgWinRequest.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Three-digit numbers start 4 pixels further left than two-digit ones, for both the named and the
// numbers-only layouts.
constexpr int kMemNumberX = 22;
constexpr int kMemNumberX3 = 18;
constexpr int kMemAllNumberX = 104;
constexpr int kMemAllNumberX3 = 100;
constexpr int kMemNameX = 71;
constexpr int kMemTextY = 4;
constexpr int kMemNameDivider = 61;

// Yields nullptr without a model. Every caller checks for that before use.
CZKT09MemoryManager* MemoryManager()
{
    CZKT09Model* model = GetZKT09Model();
    return model != nullptr ? &model->Memories() : nullptr;
}

void MemoryRowLine(CHMIGraphPort& port, int x, int top, int bottom) { port.FillRectXY(x, top, x + 1, bottom); }

// The offset is chosen by the shown number memory + 1. Memory 98 shows 99 and uses x2, while
// memory 99 shows 100 and uses x3.
void DrawMemoryNumber(CHMIGraphPort& port, const SRect16& rect, int memory, int x2, int x3)
{
    port.MoveTo(rect.left + (memory + 1 < 100 ? x2 : x3), rect.top + kMemTextY);
    port.DrawString(ZKT09ListNumberText(memory).c_str());
}

} // namespace

// A single function-static record is shared by both tabs and outlives each list. It starts at
// first 0, selected 0.
SZKT09MemoryListPosition& ZKT09MemoryListPosition() noexcept
{
    static SZKT09MemoryListPosition position;
    return position;
}

// Memory 4 gives "MEMORY 05" and memory 99 gives "MEMORY 100". The 24-byte buffer holds these
// forms with room to spare.
std::string ZKT09MemoryNumberText(int memory)
{
    std::array<char, 24> text{};
    (void)std::snprintf(text.data(), text.size(), memory + 1 >= 100 ? "%s %03d" : "%s %02d", "MEMORY", memory + 1);
    return text.data();
}

// ---- the list both tabs share ------------------------------------------------------------------

CLCDCrsZKT09MemoryListBase::CLCDCrsZKT09MemoryListBase(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsScrollListV(stream, parent), CTargetZKT09Listener(GetTargetZKT09Server()),
      CZKT09MemoryNameListener(MemoryManager())
{
    SetRowPitch(kp9::kMemoryRowHeight, 0);
}

CLCDCrsZKT09MemoryListBase::~CLCDCrsZKT09MemoryListBase()
{
    // The scroll state is saved on destruction so the next list built, in either tab, reopens at
    // the same rows.
    ZKT09MemoryListPosition() = {GetScrollList().GetFirst(), GetScrollList().GetSelected()};
}

void CLCDCrsZKT09MemoryListBase::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsScrollListV::ReadProperties(stream);
    const SZKT09MemoryListPosition position = ZKT09MemoryListPosition();
    // The count is set before the restored position is applied. The selection is clamped into
    // 0..kMemoryCount - 1, while the first row is passed as stored.
    GetScrollList().SetCount(kp9::kMemoryCount);
    (void)GetScrollList().SetFirst(position.first);
    (void)GetScrollList().Select(std::clamp(position.selected, 0, kp9::kMemoryCount - 1));
    RefreshEnabled();
}

// The base reads the server on every call and yields -1 without one. SELECTED UNIT overrides this
// with its cached values.
int CLCDCrsZKT09MemoryListBase::GetPort() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetPort() : -1;
}

int CLCDCrsZKT09MemoryListBase::GetUnit() const
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    return server != nullptr ? server->GetUnit() : -1;
}

// The row is filled in its background colour. Grid rules are then drawn at the left edge, at the
// name divider for named rows, at the right edge and along the bottom. The final pen left set is
// the one DrawRow writes with.
void CLCDCrsZKT09MemoryListBase::DrawRowBackground(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    SetLCDPaneTextStyle(port);
    const bool selected = row == GetScrollList().GetSelected();
    const auto back = static_cast<std::uint8_t>(selected ? GetSelectedBack() : kLCDColorListBack);
    port.SetColors(back, back);
    port.FillRect(rect);
    port.SetColors(kLCDColorGrid, kLCDColorListBack);
    MemoryRowLine(port, rect.left, rect.top, rect.bottom);
    if (HasNameColumn()) MemoryRowLine(port, rect.left + kMemNameDivider, rect.top, rect.bottom);
    MemoryRowLine(port, rect.right - 1, rect.top, rect.bottom);
    port.FillRectXY(rect.left, rect.bottom - 1, rect.right, rect.bottom);
    port.SetColors(selected ? lcd_list::kSelectedPen : kLCDColorText, back);
}

bool CLCDCrsZKT09MemoryListBase::OnCursorKey(std::int32_t key)
{
    // The kit's list stepping gets the key first; the scroll list's own handling runs only if it
    // declines.
    return StepZKT09ListKey(GetScrollList(), key) || CLCDCrsScrollListV::OnCursorKey(key);
}

// ---- SELECTED UNIT -----------------------------------------------------------------------------

CLCDCrsZKT09MemoryList::CLCDCrsZKT09MemoryList(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsZKT09MemoryListBase(stream, parent), CHMIPeriodical(true)
{
    // Arms the periodic retry of missing names, every kNameRetryMs (5 s).
    SetPeriodAndArm(kp9::kNameRetryMs);
}

CLCDCrsZKT09MemoryList::~CLCDCrsZKT09MemoryList()
{
    // The names are cached only while a list shows them.
    if (CZKT09MemoryManager* memories = MemoryManager()) memories->RequestMemoryName(-1, -1, 0);
}

void CLCDCrsZKT09MemoryList::ReadProperties(CHMIPaneStream& stream)
{
    CLCDCrsZKT09MemoryListBase::ReadProperties(stream);
    // Recording the restored first row prevents the first OnUpdate from treating it as a scroll.
    m_lastFirst = GetScrollList().GetFirst();
    OnTargetChanged();
}

bool CLCDCrsZKT09MemoryList::IsReceived(int memory) const noexcept
{
    // Bit n of m_received marks memory n. For example, m_received 0b101 means memories 0 and 2
    // have arrived. Out-of-range numbers count as not received.
    return memory >= 0 && memory < kp9::kMemoryCount && (m_received >> memory & 1U) != 0;
}

void CLCDCrsZKT09MemoryList::Request(int memory)
{
    // Nothing is asked without a selected unit (m_unit < 0).
    if (CZKT09MemoryManager* memories = MemoryManager(); memories != nullptr && m_unit >= 0) {
        memories->RequestMemoryName(m_port, m_unit, memory);
    }
}

// Only the first missing visible row is requested. For example, with first 4, eight visible rows
// and 4..5 received, memory 6 is asked for. The range end is capped at kMemoryCount.
void CLCDCrsZKT09MemoryList::RequestMissing()
{
    const int first = GetScrollList().GetFirst();
    const int last = std::min(first + GetScrollList().GetVisibleRows(), kp9::kMemoryCount);
    for (int memory = first; memory < last; ++memory) {
        if (!IsReceived(memory)) {
            Request(memory);
            return;
        }
    }
}

// Port and unit are cached here so later arrivals can be matched against them. The current-memory
// parameter is bound only when both are valid.
void CLCDCrsZKT09MemoryList::OnTargetChanged()
{
    const CTargetZKT09Server* server = GetTargetZKT09Server();
    m_port = server != nullptr ? server->GetPort() : -1;
    m_unit = server != nullptr ? server->GetUnit() : -1;
    if (m_port >= 0 && m_unit >= 0) {
        (void)m_current.BindAddress(ZKT09OnUnit(kp9::kCurrentMemory, m_port, m_unit));
    } else {
        m_current.Unbind();
    }
    // The arrival mask is cleared because it described the previous unit. Requesting the first
    // visible row then starts the chain that OnMemoryNameChanged continues.
    m_received = 0;
    Request(GetScrollList().GetFirst());
    RequestRedraw();
}

void CLCDCrsZKT09MemoryList::OnMemoryNameChanged(int memory)
{
    const CZKT09MemoryManager* memories = MemoryManager();
    const CZKT09MemoryList* cache = memories != nullptr ? memories->GetList() : nullptr;
    // Arrivals are dropped when the cache holds a different port/unit, as after a target change,
    // and when the memory is out of range.
    if (cache == nullptr || !cache->Holds(m_port, m_unit) || memory < 0 || memory >= kp9::kMemoryCount) return;
    m_received |= 1U << memory;
    // This continues the chain within the visible rows. With first 0 and eight visible rows,
    // arrival 3 asks for 4, while arrival 7 stops because 8 is not below 8.
    const int next = memory + 1;
    const int last = GetScrollList().GetFirst() + GetScrollList().GetVisibleRows();
    if (next < std::min(last, kp9::kMemoryCount) && next >= GetScrollList().GetFirst() && !IsReceived(next)) {
        Request(next);
    }
    RequestRedraw();
}

void CLCDCrsZKT09MemoryList::OnPeriodic(std::int32_t /*ticks*/) { RequestMissing(); }

// A scroll is detected by a changed first row, which then asks for the first missing row of the
// new window.
void CLCDCrsZKT09MemoryList::OnUpdate()
{
    CLCDCrsZKT09MemoryListBase::OnUpdate();
    if (GetScrollList().GetFirst() != m_lastFirst) {
        m_lastFirst = GetScrollList().GetFirst();
        RequestMissing();
    }
}

void CLCDCrsZKT09MemoryList::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    const bool selected = row == GetScrollList().GetSelected();
    // Only unselected rows get the current-memory pen. The selected row keeps the selection pen
    // set in DrawRowBackground.
    if (!selected && m_unit >= 0 && m_current.Read() == row) {
        port.SetColors(kLCDColorCurrentText, kLCDColorListBack);
    }
    DrawMemoryNumber(port, rect, row, kMemNumberX, kMemNumberX3);
    std::array<char, kp9::kMemoryNameLength + 1> name{};
    const CZKT09MemoryManager* memories = MemoryManager();
    // The zero-filled buffer keeps the name terminated. Nothing is drawn when the manager has no
    // name for the row.
    if (memories != nullptr && memories->GetMemoryName(m_port, m_unit, row, name.data(), true)) {
        port.MoveTo(rect.left + kMemNameX, rect.top + kMemTextY);
        port.DrawString(name.data());
    }
}

// ---- ALL UNITS ---------------------------------------------------------------------------------

void CLCDCrsZKT09MemoryListAll::DrawRow(CHMIGraphPort& port, std::int32_t row, const SRect16& rect)
{
    // With no name column, the number is drawn at the wider offsets 104/100.
    DrawMemoryNumber(port, rect, row, kMemAllNumberX, kMemAllNumberX3);
}

// ---- the name entry and its caption -------------------------------------------------------------

namespace {

CHMIWindow* OpenerOf(CHMIPane* pane)
{
    auto* window = pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
    // While the window is being built its opener is the opening argument.
    return window != nullptr ? window->GetOpener() : GetWindowOpeningArgument();
}

// The list is found by the scroll-list id. The cast yields nullptr when that pane is not a memory
// list, which CloseUpToMemory uses to recognise the MEMORY tab.
CLCDCrsZKT09MemoryListBase* MemoryListOf(CHMIWindow* window)
{
    return window != nullptr
               ? dynamic_cast<CLCDCrsZKT09MemoryListBase*>(window->FindDescendantById(CLCDPaneScrollListV::kId))
               : nullptr;
}

} // namespace

CLCDCrsZKT09MemoryNameEdit::CLCDCrsZKT09MemoryNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsNameEditGen(stream, parent, kp9::kMemoryNameLength)
{
    // Port, unit and memory are copied once at construction, so the target stays fixed while the
    // entry is open. A selection below 0 becomes memory 0. Without a list, the defaults -1, -1 and
    // 0 remain.
    if (CLCDCrsZKT09MemoryListBase* list = MemoryListOf(OpenerOf(parent)); list != nullptr) {
        m_port = list->GetPort();
        m_unit = list->GetUnit();
        m_memory = std::max(list->GetMemory(), 0);
    }
}

void CLCDCrsZKT09MemoryNameEdit::LoadText(char* buffer, int length)
{
    std::array<char, kp9::kMemoryNameLength + 1> name{};
    const CZKT09MemoryManager* memories = MemoryManager();
    // The default name is used for ALL UNITS (unit -1) and whenever the cache has no name for the
    // memory.
    if (m_unit < 0 || memories == nullptr || !memories->GetMemoryName(m_port, m_unit, m_memory, name.data(), false)) {
        CZKT09MemoryManager::MakeDefaultMemoryName(m_memory, name.data(), true);
    }
    // Characters the cache does not hold are blanks.
    for (int i = 0; i < length; ++i) {
        // Positions beyond kMemoryNameLength also become blanks, so the whole buffer of the given
        // length is filled.
        const char c = i < kp9::kMemoryNameLength ? name[static_cast<std::size_t>(i)] : '\0';
        buffer[i] = c == '\0' ? ' ' : c;
    }
}

std::string CLCDCrsZKT09MemoryNameEdit::GetEditedText()
{
    std::array<char, kp9::kMemoryNameLength + 1> text{};
    // The buffer includes room for the terminator, so GetText can return at most kMemoryNameLength
    // characters.
    GetText(text.data(), static_cast<int>(text.size()));
    std::string name(text.data());
    // Shorter input is padded with spaces to exactly kMemoryNameLength characters. For example,
    // "LIVE" gets trailing blanks.
    name.resize(kp9::kMemoryNameLength, ' ');
    return name;
}

CLCDPaneZKT09MemoryNameInfo::CLCDPaneZKT09MemoryNameInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent)
{
    // The pane is 124 x 12 pixels (2 x 62 by 12), so drawing at kHalfWidth centres the text.
    SetSize(2 * kHalfWidth, kHeight);
    if (CLCDCrsZKT09MemoryListBase* list = MemoryListOf(OpenerOf(parent)); list != nullptr) {
        m_memory = std::max(list->GetMemory(), 0);
    }
}

void CLCDPaneZKT09MemoryNameInfo::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    port.MoveTo(kHalfWidth, 0);
    // Memory 4 gives "MEMORY 05 NAME".
    port.DrawStringCentered((ZKT09MemoryNumberText(m_memory) + " NAME").c_str());
}

// ---- the actions -------------------------------------------------------------------------------

namespace {

// Port, unit (+1, so that every unit packs as 0) and memory in one argument.
struct SMemoryTarget {
    int port = -1;
    int unit = -1;
    int memory = 0;

    // Bit 0 holds the port, so only ports 0 and 1 fit. Bits 1..8 hold unit + 1, and memory fills
    // bits 9 and up. For example, port 1, unit 3, memory 5 packs as 1 | 4<<1 | 5<<9 = 2569, and
    // Unpack gives back 1, 4 - 1 = 3 and 5.
    [[nodiscard]] std::intptr_t Pack() const noexcept { return port | (unit + 1) << 1 | memory << 9; }
    static SMemoryTarget Unpack(std::intptr_t packed) noexcept
    {
        return {static_cast<int>(packed & 1), static_cast<int>((packed >> 1) & 0xFF) - 1,
                static_cast<int>(packed >> 9)};
    }
};

// The safe switch of a single unit; every unit at once spares its safe units itself.
bool IsMemorySafe(const SMemoryTarget& target)
{
    // The unit's own MEMORY SAFE parameter is read through the current parameter reader. Unit -1
    // (every unit) always passes.
    return target.unit >= 0 && GetCurZKT09PrmRW().Get(ZKT09OnUnit(kp9::kMemorySafe, target.port, target.unit)) != 0;
}

// The target of the key's window list; false, after the safe message, when
// the memory may not change.
bool TakeTarget(CHMIFKeyCmdr* commander, SMemoryTarget& target)
{
    CHMIWindow* window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    CLCDCrsZKT09MemoryListBase* list = MemoryListOf(window);
    // No list, no port or no selected memory refuses silently, without a message.
    if (list == nullptr || list->GetPort() < 0 || list->GetMemory() < 0) return false;
    target = {list->GetPort(), list->GetUnit(), list->GetMemory()};
    if (!IsMemorySafe(target)) return true;
    CUIMsgWinReqError request("MEMORY SAFE is ON.");
    (void)request.Open(window);
    return false;
}

// Closes the confirmation, then the windows it was asked over up to and
// including the MEMORY tab.
void CloseUpToMemory(CHMIFKeyCmdr* commander)
{
    CHMIWindow* confirm = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    // Each opener is fetched before its window is asked to close. If no window in the chain holds
    // a memory list, closing continues until the chain ends.
    CHMIWindow* window = confirm != nullptr ? confirm->GetOpener() : nullptr;
    (void)CloseWindowFKeyCallback(0, commander);
    while (window != nullptr) {
        CHMIWindow* opener = window->GetOpener();
        const bool memory = MemoryListOf(window) != nullptr;
        (void)window->RequestClose();
        if (memory) break;
        window = opener;
    }
}

bool Confirm(CHMIFKeyCmdr* commander, const std::string& first, const char* second, const char* button,
             CHMIFKeyCmdr::Callback onOK, std::intptr_t argument)
{
    // OK calls onOK with argument. The result is whether the confirmation opened.
    CUIMsgWinReqConfirm request(first.c_str(), second);
    request.buttonLabel = button;
    request.onOK = onOK;
    request.argument = argument;
    return request.Open(commander->GetOwnerWindow());
}

bool OnRecallConfirmed(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    // The target is the one packed when the key was pressed, not the list's current selection.
    const SMemoryTarget target = SMemoryTarget::Unpack(argument);
    if (CZKT09MemoryManager* memories = MemoryManager()) (void)memories->RecallMemory(target.port, target.unit, target.memory);
    CloseUpToMemory(commander);
    return true;
}

bool OnClearConfirmed(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    const SMemoryTarget target = SMemoryTarget::Unpack(argument);
    if (CZKT09MemoryManager* memories = MemoryManager()) (void)memories->ClearMemory(target.port, target.unit, target.memory);
    CloseUpToMemory(commander);
    return true;
}

CLCDCrsZKT09MemoryNameEdit* EntryOf(CHMIWindow* window)
{
    return window != nullptr ? dynamic_cast<CLCDCrsZKT09MemoryNameEdit*>(FindNameEditPane(window)) : nullptr;
}

bool OnStoreConfirmed(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    // The target and name come from the entry of the window under the confirmation, as they stand
    // when STORE is confirmed. The argument is unused.
    CHMIWindow* confirm = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    CLCDCrsZKT09MemoryNameEdit* entry = EntryOf(confirm != nullptr ? confirm->GetOpener() : nullptr);
    if (CZKT09MemoryManager* memories = MemoryManager(); memories != nullptr && entry != nullptr) {
        (void)memories->StoreMemory(entry->GetPort(), entry->GetUnit(), entry->GetMemory(),
                                    entry->GetEditedText().c_str());
    }
    CloseUpToMemory(commander);
    return true;
}

bool OpenPopup(CHMIFKeyCmdr* commander, const CHMILayout* layout)
{
    // A missing layout opens nothing and returns false.
    return layout != nullptr && OpenWindow(layout, commander->GetOwnerWindow()) != nullptr;
}

} // namespace

bool kp9_memory::NameEditKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SMemoryTarget target;
    const CZKT09MemoryScreens* screens = CZKT09MemoryScreens::Get();
    // TakeTarget here only gates on the list and the safe switch. The entry reads its own target
    // from the list when it is built.
    if (screens == nullptr || !TakeTarget(commander, target)) return true;
    (void)OpenPopup(commander, screens->GetNameEditLayout());
    return true;
}

bool kp9_memory::StoreKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SMemoryTarget target;
    const CZKT09MemoryScreens* screens = CZKT09MemoryScreens::Get();
    if (screens == nullptr || !TakeTarget(commander, target)) return true;
    (void)OpenPopup(commander, screens->GetStoreLayout());
    return true;
}

bool kp9_memory::RecallKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SMemoryTarget target;
    if (!TakeTarget(commander, target)) return true;
    (void)Confirm(commander, "Recall from " + ZKT09MemoryNumberText(target.memory) + "?", nullptr, "RECALL",
                  &OnRecallConfirmed, target.Pack());
    return true;
}

bool kp9_memory::ClearKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    SMemoryTarget target;
    if (!TakeTarget(commander, target)) return true;
    // The second line of the question is built by the confirm message creator.
    CConfirmMsgCreater question("Clear", nullptr, false);
    (void)Confirm(commander, "This clears the contents of " + ZKT09MemoryNumberText(target.memory) + ".",
                  question.Build(), "CLEAR", &OnClearConfirmed, target.Pack());
    return true;
}

// Renames without asking; the safe switch was checked when the popup was opened. The popup closes
// even when no entry or manager was found.
bool kp9_memory::RenameOKKey(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CLCDCrsZKT09MemoryNameEdit* entry = EntryOf(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
    if (CZKT09MemoryManager* memories = MemoryManager(); memories != nullptr && entry != nullptr) {
        (void)memories->RenameMemory(entry->GetPort(), entry->GetUnit(), entry->GetMemory(),
                                     entry->GetEditedText().c_str());
    }
    return CloseWindowFKeyCallback(argument, commander);
}

bool kp9_memory::StoreOKKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    const CLCDCrsZKT09MemoryNameEdit* entry =
        EntryOf(commander != nullptr ? commander->GetOwnerWindow() : nullptr);
    // A window without an entry does nothing. Otherwise the confirmation passes 0, since
    // OnStoreConfirmed reads the entry itself.
    if (entry == nullptr) return true;
    (void)Confirm(commander, "Store to " + ZKT09MemoryNumberText(entry->GetMemory()) + "?", nullptr, "STORE",
                  &OnStoreConfirmed, 0);
    return true;
}
