/*
 * Gives the name windows their field and text panes, all tied to the library list found in the
 * window that opened them. The field takes its length and starting name from that list's current
 * row through the list's core. It listens to the row's library for changes to that entry. When the
 * OK or STORE key runs, it hands the edited, trimmed name back to the core. Without an opener list
 * the parts fall back: the common name length, no name loaded, and keys that skip the library
 * step.
 */
#include "console/screens/library/CLCDCrsLibNameEdit.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/screens/library/CLCDCrsLibList.h"

#include <array>
#include <cstring>

namespace {

constexpr std::int16_t kListId = static_cast<std::int16_t>(0xFF04);

// The field's length: the list's names, or the common length without a list.
int NameLengthOf(const CLCDCrsLibList* list)
{
    const CLibManager* manager = list != nullptr ? list->GetManager() : nullptr;
    // Without a list or a manager, the field takes CLibData::kNameLength.
    return manager != nullptr ? manager->GetData().NameLength() : CLibData::kNameLength;
}

CLibManagerServer* ServerOf(CLibManager& manager) { return dynamic_cast<CLibManagerServer*>(&manager); }

// The library field of a soft key's window.
CLCDCrsLibNameEdit* LibFieldOf(CHMIFKeyCmdr* commander)
{
    // Finds the name field in the window of the key's commander; the result is null when the pane
    // found is not a library field.
    return commander != nullptr ? dynamic_cast<CLCDCrsLibNameEdit*>(FindNameEditPane(*commander)) : nullptr;
}

bool BeginText(CHMIGraphPort& port)
{
    CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return false;
    }
    objects->drawScript.SetLCDTextStyle(port);
    port.MoveTo(0, 0);
    return true;
}

} // namespace

CHMIWindow* FindPaneWindowOpener(CHMIPane* pane)
{
    auto* window = pane != nullptr ? dynamic_cast<CHMIWindow*>(pane->GetRoot()) : nullptr;
    // While the window is being built its opener is the opening argument.
    return window != nullptr ? window->GetOpener() : GetWindowOpeningArgument();
}

CLCDCrsLibList* FindOpenerLibList(CHMIPane* pane)
{
    CHMIWindow* opener = FindPaneWindowOpener(pane);
    // Searches the opener for the pane with the list id; a pane of any other type there gives
    // null.
    return opener != nullptr ? dynamic_cast<CLCDCrsLibList*>(opener->FindDescendantById(kListId)) : nullptr;
}

CLCDCrsLibNameEdit::CLCDCrsLibNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsNameEditGen(stream, parent, NameLengthOf(FindOpenerLibList(parent))), m_list(FindOpenerLibList(parent))
{
    CLibManager* manager = nullptr;
    int number = 0;
    // Only a row whose manager is a CLibManagerServer is listened to, and the subscription follows
    // the row that is current at construction.
    if (GetRow(manager, number)) {
        if (CLibManagerServer* server = ServerOf(*manager); server != nullptr) {
            m_notifier = std::make_unique<CLibStateNotifier>(*server, *this);
        }
    }
}

CLCDCrsLibNameEdit::~CLCDCrsLibNameEdit() = default;

bool CLCDCrsLibNameEdit::GetRow(CLibManager*& manager, int& number) const
{
    const lib::LibListCore* core = m_list != nullptr ? m_list->Core() : nullptr;
    if (core == nullptr) {
        return false;
    }
    // Uses the manager of the core's current row, which can differ from row to row, and the
    // entry's number within that manager.
    manager = &core->RowManager(core->GetCurrent());
    number = core->RowNumber(core->GetCurrent());
    return true;
}

void CLCDCrsLibNameEdit::ReadRowName(std::span<char> buffer)
{
    CLibManager* manager = nullptr;
    int number = 0;
    if (GetRow(manager, number)) {
        (void)manager->GetData().ReadName(number, buffer, true);
    }
}

void CLCDCrsLibNameEdit::LoadText(char* buffer, int length)
{
    // The name is read into a zeroed 64-byte buffer, so it stays terminated, and empty when there
    // is no row.
    std::array<char, 64> name{};
    ReadRowName(name);
    // At most length bytes are copied and no terminator is added: "KICK" into a 16-byte field
    // copies 4 bytes.
    const auto count = std::min(std::strlen(name.data()), static_cast<std::size_t>(length));
    std::memcpy(buffer, name.data(), count);
}

std::string CLCDCrsLibNameEdit::GetEditedName()
{
    std::array<char, 64> text{};
    // Reads at most 64 bytes of the field into a zeroed buffer.
    GetText(text.data(), static_cast<int>(text.size()));
    std::string name = text.data();
    // Trailing blanks are dropped: "KICK    " becomes "KICK", and a field of only blanks gives an
    // empty name.
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

void CLCDCrsLibNameEdit::Reload(int entry)
{
    CLibManager* manager = nullptr;
    int number = 0;
    // Without a list nothing reloads. A negative entry reloads for any change; otherwise only the
    // row's own entry does.
    if (!GetRow(manager, number) || (entry >= 0 && entry != number)) {
        return;
    }
    Load();
    RequestRedraw();
}

void CLCDCrsLibNameEdit::OnLibChanged(int entry) { Reload(entry); }

void CLCDCrsLibNameEdit::OnLibRecalled(int entry) { Reload(entry); }

void CLCDCrsLibStoreNameEdit::ReadRowName(std::span<char> buffer)
{
    CLibManager* manager = nullptr;
    int number = 0;
    // Blanks when nothing is offered: the field fills the rest with them.
    if (GetRow(manager, number) && !manager->GetData().GetStoreName(number, buffer)) {
        buffer[0] = '\0';
    }
}

void DrawLibOpenerTitle(CHMIPane& pane, CHMIGraphPort& port, std::int32_t /*data*/)
{
    CHMIWindow* opener = FindPaneWindowOpener(&pane);
    // Draws nothing without an opener, a title or the text styling.
    if (opener != nullptr && opener->GetTitle() != nullptr && BeginText(port)) {
        port.DrawString(opener->GetTitle());
    }
}

void DrawLibEntryLabel(CHMIPane& pane, CHMIGraphPort& port, std::int32_t /*data*/)
{
    const CLCDCrsLibList* list = FindOpenerLibList(&pane);
    const lib::LibListCore* core = list != nullptr ? list->Core() : nullptr;
    // The label is the core's label for its current row.
    if (core != nullptr && BeginText(port)) {
        port.DrawString(core->NameLabel(core->GetCurrent()).c_str());
    }
}

bool LibNameEditOKFKeyCallback(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CLCDCrsLibNameEdit* field = LibFieldOf(commander);
    lib::LibListCore* core = field != nullptr && field->GetList() != nullptr ? field->GetList()->Core() : nullptr;
    if (core != nullptr) {
        // Renames through the core, then closes the window whether or not a list was found.
        core->RenameCurrent(field->GetEditedName().c_str());
    }
    return CloseWindowFKeyCallback(argument, commander);
}

bool LibStoreNameFKeyCallback(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CLCDCrsLibNameEdit* field = LibFieldOf(commander);
    lib::LibListCore* core = field != nullptr && field->GetList() != nullptr ? field->GetList()->Core() : nullptr;
    // Without a list, the key reports false without storing or closing.
    if (core == nullptr) {
        return false;
    }
    // Stores the current row under the edited name and passes the key's owner window to the core.
    core->StoreCurrent(field->GetEditedName().c_str(), commander->GetOwnerWindow());
    return true;
}
