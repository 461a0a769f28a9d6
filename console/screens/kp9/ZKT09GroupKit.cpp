/*
 * Implements the group panes of the KP-9 unit screens. Each one reads the selected port, unit and
 * group from the shared target server, and every caller copes with that server being absent. The
 * focusable name pane and the SOLO-style panes set the selected group on the server. NAME EDIT's
 * entry, its info line and OK then read that group back, which is why a group is selected before
 * the popup opens. The all-groups soft key keeps one listener per group so it can redraw when any
 * of them changes. The sub-display name is built from the bits of the control's address.
 */
#include "console/screens/kp9/ZKT09GroupKit.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMICtrlHolder.h"
#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIKeyManager.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIUniWindow.h"
#include "console/hmi/CHMIWindow.h"
#include "console/kp9/CZKT09Model.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/LCDFKeyTables.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// KP-9 areas whose index bits number a source or a group.
constexpr std::array<int, 3> kIndexedAreas{1, 6, 7};

// May be null; every caller checks before use.
CTargetZKT09Server* GroupServer() { return GetTargetZKT09Server(); }

// Gives -1 without a server, so the info line then reads "GROUP0 NAME".
int SelectedGroup()
{
    const CTargetZKT09Server* server = GroupServer();
    return server != nullptr ? server->GetGroup() : -1;
}

} // namespace

// ---- group names ------------------------------------------------------------------------------

CLCDPaneZKT09GrpName::CLCDPaneZKT09GrpName(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetZKT09Listener(GroupServer()), m_group(HMIReadU8(stream))
{
    // Called once here so the pane binds to its name at creation, not only after the first target
    // change.
    OnTargetChanged();
}

void CLCDPaneZKT09GrpName::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                        std::int16_t width, std::int16_t height, std::uint8_t group)
{
    // The base record comes first and the group byte last, matching the constructor, which reads
    // the byte after the base fields.
    CHMIPaneRect::WriteRecord(builder, x, y, width, height);
    builder.U8(group);
}

// Binds to field 0 of index 0 of this group on the selected unit. With no server or a negative
// unit it unbinds instead, and it redraws in both cases.
void CLCDPaneZKT09GrpName::OnTargetChanged()
{
    const CTargetZKT09Server* server = GroupServer();
    if (server != nullptr && server->GetUnit() >= 0) {
        (void)m_name.BindAddress(server->MakeGroupPrmAddress(m_group, 0, 0));
    } else {
        m_name.Unbind();
    }
    RequestRedraw();
}

std::string CLCDPaneZKT09GrpName::GetName() const
{
    // Zero-filled with one byte over the name length, so the string ends even when all six
    // characters are filled.
    std::array<char, kp9::kGroupNameLength + 1> name{};
    m_name.GetName(name.data());
    return name.data();
}

void CLCDPaneZKT09GrpName::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorTextOnLight, kLCDColorText);
    port.EraseRect(GetSizeRect());
    // The text is anchored 5 pixels above the vertical centre.
    port.MoveTo(Width() / 2, Height() / 2 - 5);
    port.DrawStringCentered(GetName().c_str());
}

CLCDCrsZKT09GrpName::CLCDCrsZKT09GrpName(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneZKT09GrpName(stream, parent), CLCDMouseCommander(this), CLCDCursorFrame(this, nullptr)
{
}

void CLCDCrsZKT09GrpName::OnStateChanged()
{
    // The base handles the state first; only gaining focus selects this pane's group.
    CLCDCursorFrame::OnStateChanged();
    if (GetHighlightState() != kFocused) return;
    if (CTargetZKT09Server* server = GroupServer()) (void)server->SetGroup(CLCDPaneZKT09GrpName::GetGroup());
}

bool CLCDCrsZKT09GrpName::OpenEditor()
{
    // The group is selected before opening, so the popup's entry and info line show this group.
    if (CTargetZKT09Server* server = GroupServer()) (void)server->SetGroup(CLCDPaneZKT09GrpName::GetGroup());
    return CZKT09GroupNameEdit::Open(dynamic_cast<CHMIWindow*>(CLCDPaneZKT09GrpName::GetRoot()));
}

bool CLCDCrsZKT09GrpName::OnKeyDown(std::int32_t key)
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    // Only ENTER opens the editor; other keys go to the cursor frame.
    if (keys != nullptr && keys->IsEnterKey(key)) return OpenEditor();
    return CLCDCursorFrame::OnKeyDown(key);
}

bool CLCDCrsZKT09GrpName::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    FocusOwnerPane();
    (void)OpenEditor();
    // Always reports the click as handled, even when the popup did not open.
    return true;
}

// ---- NAME EDIT ----------------------------------------------------------------------------------

void CLCDCrsZKT09GrpNameEdit::LoadText(char* buffer, int length)
{
    // Stays all zeros when there is no server or no selected group, so the entry then loads as all
    // blanks.
    std::array<char, kp9::kGroupNameLength + 1> name{};
    const CTargetZKT09Server* server = GroupServer();
    if (server != nullptr && server->GetGroup() >= 0) server->GetGroupName(server->GetGroup(), name.data());
    for (int i = 0; i < length; ++i) {
        // Positions past the name length and NUL characters become blanks. Example: name "MIX"
        // with length 8 gives "MIX" followed by five blanks.
        const char c = i < kp9::kGroupNameLength ? name[static_cast<std::size_t>(i)] : '\0';
        buffer[i] = c == '\0' ? ' ' : c;
    }
}

std::string CLCDPaneZKT09GrpNameEditInfo::Text()
{
    // snprintf cuts the text to fit the 24 bytes. Example: selected group 2 gives "GROUP3 NAME".
    std::array<char, 24> text{};
    (void)std::snprintf(text.data(), text.size(), "%s%d %s", "GROUP", SelectedGroup() + 1, "NAME");
    return text.data();
}

void CLCDPaneZKT09GrpNameEditInfo::DrawSelf(CHMIGraphPort& port)
{
    SetLCDPaneTextStyle(port);
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.EraseRect(GetSizeRect());
    port.MoveTo(kWidth / 2, 0);
    port.DrawStringCentered(Text().c_str());
}

bool StoreZKT09GroupName(std::intptr_t argument, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    auto* entry = window != nullptr ? dynamic_cast<CLCDCrsZKT09GrpNameEdit*>(FindNameEditPane(window)) : nullptr;
    const CTargetZKT09Server* server = GroupServer();
    bool written = false;
    // Nothing is written unless the entry, server, unit and group are all present. The popup
    // closes in every case.
    if (entry != nullptr && server != nullptr && server->GetUnit() >= 0 && server->GetGroup() >= 0) {
        std::array<char, kp9::kGroupNameLength + 1> text{};
        entry->GetText(text.data(), static_cast<int>(text.size()));
        for (int i = 0; i < kp9::kGroupNameLength; ++i) {
            // NULs are sent as blanks, so a shorter entry pads the name. Character i goes to field
            // i of the group's index 0.
            const char c = text[static_cast<std::size_t>(i)] == '\0' ? ' ' : text[static_cast<std::size_t>(i)];
            // "|| written" comes after the call so every character is still sent once one write
            // has succeeded.
            written = GetCurZKT09PrmRW().SetClamped(server->MakeGroupPrmAddress(server->GetGroup(), 0, i), c) || written;
        }
    }
    (void)CloseWindowFKeyCallback(argument, commander);
    // True when at least one character write succeeded.
    return written;
}

CZKT09GroupNameEdit::CZKT09GroupNameEdit() : CurrentInstance(this)
{
    using S = std::int16_t;
    // Built once per instance: the popup holds a blue frame, the info line and the name frame with
    // its entry. After them come the name-edit soft keys, then OK on key 7 with argument 0, then a
    // latch.
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{170}, "NAME EDIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr));
    b.Add<CLCDPaneZKT09GrpNameEditInfo>(S{265}, S{41});
    b.Add<CLCDPaneNameEditFrame>(S{265}, S{61}, S{169}, S{28}).Children();
    b.Add<CLCDCrsZKT09GrpNameEdit>(S{46}, S{8});
    b.End();
    WriteFKeyRecords(b, NameEditFKeyTable());
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "OK", &StoreZKT09GroupName, 0);
    b.Add<LatchFKeyCmdrCmd>();
    b.End().End();
    b.BuildInto(m_layout);
}

CZKT09GroupNameEdit::~CZKT09GroupNameEdit() = default;

bool CZKT09GroupNameEdit::Open(CHMIWindow* opener)
{
    const CZKT09GroupNameEdit* edit = Get();
    // Without a current instance there is no layout to open.
    if (edit == nullptr) return false;
    CHMIUniWindow window(edit->GetLayout());
    return window.Open(opener, 0);
}

// ---- every group --------------------------------------------------------------------------------

CLCDFKeyCmdrSelZKT09GrpCtrl::CLCDFKeyCmdrSelZKT09GrpCtrl(CDataStream& stream)
    : CLCDFKeyCmdrZKT09Switch(stream), CTargetZKT09Listener(GroupServer())
{
    // Every group listener reports to m_hub, so a change in any group rebuilds the key.
    for (int group = 0; group < kp9::kGroupCount; ++group) m_groups.push_back(std::make_unique<CPrmListenerZKT09>(&m_hub));
    Bind();
}

prm::Address CLCDFKeyCmdrSelZKT09GrpCtrl::GroupAddress(int group) const
{
    const CTargetZKT09Server* server = GroupServer();
    // The index bits are replaced by the group. The address moves to the selected unit only when
    // both port and unit are non-negative; otherwise the unmoved address is used.
    const prm::Address address = ZKT09OnIndex(GetAddress(), group);
    return server != nullptr && server->GetPort() >= 0 && server->GetUnit() >= 0
               ? ZKT09OnUnit(address, server->GetPort(), server->GetUnit())
               : address;
}

void CLCDFKeyCmdrSelZKT09GrpCtrl::Bind()
{
    for (int group = 0; group < kp9::kGroupCount; ++group) {
        (void)m_groups[static_cast<std::size_t>(group)]->BindAddress(GroupAddress(group));
    }
}

void CLCDFKeyCmdrSelZKT09GrpCtrl::OnTargetChanged()
{
    // Rebinding before rebuilding makes the lit state reflect the new unit.
    Bind();
    Rebuild();
}

bool CLCDFKeyCmdrSelZKT09GrpCtrl::IsOn() const
{
    CPrmRW& store = GetCurZKT09PrmRW();
    for (int group = 0; group < kp9::kGroupCount; ++group) {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        const prm::Address address = GroupAddress(group);
        // Stops at the first group holding its maximum. Groups whose range cannot be read are
        // skipped.
        if (store.GetRange(address, minimum, maximum) && store.Get(address) == maximum) return true;
    }
    return false;
}

bool CLCDFKeyCmdrSelZKT09GrpCtrl::Execute()
{
    // When unavailable, nothing changes and false is returned.
    if (!IsAvailable()) return false;
    CPrmRW& store = GetCurZKT09PrmRW();
    for (int group = 0; group < kp9::kGroupCount; ++group) {
        std::int32_t minimum = 0;
        std::int32_t maximum = 0;
        const prm::Address address = GroupAddress(group);
        // Every group with a readable range goes to its minimum, whatever its current value.
        if (store.GetRange(address, minimum, maximum)) (void)store.SetClamped(address, minimum);
    }
    (void)CLCDFKeyCmdr::Execute();
    Rebuild();
    return true;
}

// ---- the sub display ----------------------------------------------------------------------------

std::string ZKT09SubDispName(const char* caption, prm::Address address, const char* second)
{
    std::string name = "KP-9 ";
    name += caption != nullptr ? caption : "";
    // The area is bits 27-31 and the index bits 13-18, shown one-based. Example: caption "SRC", an
    // area-1 address with index 11 and second caption "LEVEL" give "KP-9 SRC12 LEVEL".
    const int area = static_cast<int>((address >> 27) & 0x1F);
    if (std::find(kIndexedAreas.begin(), kIndexedAreas.end(), area) != kIndexedAreas.end()) {
        name += std::to_string(((address >> 13) & 0x3F) + 1);
    }
    if (second != nullptr) {
        name += ' ';
        name += second;
    }
    return name;
}

// release hands the new drawer to the caller, which then owns it.
CLCDCursorAttachment* CLCDSubDispDrawZKT09Prm::Make() { return std::make_unique<CLCDSubDispDrawZKT09Prm>().release(); }

std::string CLCDSubDispDrawZKT09Prm::GetName() const
{
    CHMICtrlHolder* holder = GetHolder();
    // Without a holder or a parameter control the address is 0, whose area 0 adds no number.
    auto* control = holder != nullptr ? dynamic_cast<CHMICtrlPrm*>(holder->GetControl()) : nullptr;
    return ZKT09SubDispName(GetCaption(), control != nullptr ? control->GetListener().GetAddress() : 0,
                            GetSecondCaption());
}

void CLCDSubDispDrawZKT09Prm::DrawName(CHMIGraphPort& port) { port.DrawString(GetName().c_str()); }
