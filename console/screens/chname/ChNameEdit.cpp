/*
 * Implements the NAME EDIT panes, which all work on one shared target server held in g_target.
 * OpenChNameEdit stores the server before it opens the window, because the info pane and the
 * editor pass it to their listener bases while they are being built. The editor loads the
 * channel's strip name and stores it one character at a time. m_storing keeps the name listener
 * from reloading the editor while the editor's own store is running. The CATEGORY list owns the
 * template tree. The NAME list listens to the CATEGORY list's scroll list. ENTER on either list,
 * or Recall Template, passes the NAME list's selection to PutName on the current editor.
 */
#include "console/screens/chname/ChNameEdit.h"

#include "console/hmi/CHMIFKeyManager.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CUINameEditHistory.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <array>
#include <cstring>

namespace {

// Panes read this when they are constructed, so it must be set before their window is built;
// nothing here clears it.
constinit CTargetChServer* g_target = nullptr;

// Palette entries for colour-label values 0 to 7, indexed by ChNameLabelColour.
constexpr std::array<int, 8> kLabelColours = {kLCDColorChannelLabel1, kLCDColorChannelLabel2, kLCDColorChannelLabel3,
    kLCDColorChannelLabel4, kLCDColorChannelLabel5, kLCDColorChannelLabel6, kLCDColorChannelLabel7,
    kLCDColorChannelLabel8};
constexpr int kHistoryCount = 8;
// Written in place of a NUL, so a short name is stored padded with spaces.
constexpr std::int32_t kBlank = ' ';

// Falls back to a default-constructed target while none is set, so callers can ask for validity,
// kind and index without a null check.
const CTargetCh& TargetOrNone()
{
    static const CTargetCh none;
    return g_target != nullptr ? static_cast<const CTargetCh&>(*g_target) : none;
}

CChNameCrsNameEdit* CurrentChNameEdit()
{
    // Null when there is no current name edit or when it is not this screen's editor.
    return dynamic_cast<CChNameCrsNameEdit*>(GetCurrentNameEdit());
}

// Depth-first search: the pane itself, then each child subtree in order; once a match is found,
// the guard stops any further recursion, so the first match wins.
template <class T>
T* FindIn(CHMIPane& pane)
{
    if (auto* found = dynamic_cast<T*>(&pane); found != nullptr) {
        return found;
    }
    T* found = nullptr;
    pane.GetChildren().ForEach([&found](CHMIPane& child) {
        if (found == nullptr) found = FindIn<T>(child);
    });
    return found;
}

// The list of a kind in the window a pane belongs to.
template <class T>
T* InWindowOf(CHMIPane* within)
{
    // Climbs to the root so the search covers the whole window, not only the pane's subtree; a
    // null pane yields null.
    CHMIPane* root = within != nullptr ? within->GetRoot() : nullptr;
    return root != nullptr ? FindIn<T>(*root) : nullptr;
}

// False when there is no editor, no list or no selection, or when PutName refuses.
bool RecallFrom(CChNameCrsTemplateN* list)
{
    CChNameCrsNameEdit* edit = CurrentChNameEdit();
    const char* name = list != nullptr ? list->GetSelectedName() : nullptr;
    return edit != nullptr && name != nullptr && edit->PutName(name);
}

} // namespace

// Returns a reference, so callers can read or replace the target directly.
CTargetChServer*& ChNameEditTarget() noexcept { return g_target; }

int ChNameLabelColour(std::int32_t value) noexcept
{
    // Negative values and values from 8 upward take the first entry; for example 3 gives
    // kLCDColorChannelLabel4 and 9 gives kLCDColorChannelLabel1.
    return value >= 0 && value < static_cast<std::int32_t>(kLabelColours.size())
               ? kLabelColours[static_cast<std::size_t>(value)]
               : kLabelColours[0];
}

CUINameEditHistory& ChNameEditHistory()
{
    // Built on first use and shared by every editor instance, so its entries outlive each window.
    static CUINameEditHistory history(ch_name::kLength, kHistoryCount);
    return history;
}

bool OpenChNameEdit(CTargetChServer* server, CHMIWindow* opener)
{
    const CChNameScreens* screens = CChNameScreens::Get();
    // Fails without touching the current target.
    if (server == nullptr || screens == nullptr) {
        return false;
    }
    // Must come before OpenWindow, whose panes register with the target while they are
    // constructed.
    g_target = server;
    return OpenWindow(screens->GetLayout(), opener) != nullptr;
}

// ---- info ------------------------------------------------------------------------------------

CChNamePaneChInfo::CChNamePaneChInfo(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneRect(stream, parent), CTargetChListener(g_target)
{
}

std::string CChNamePaneChInfo::GetText() const
{
    const CTargetCh& target = TargetOrNone();
    // Empty while the target is invalid.
    return target.IsValid() ? target.GetName() : std::string();
}

void CChNamePaneChInfo::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorBrightText, GetBackColor());
    // Clears the old text first, because the string is drawn over whatever was there.
    port.EraseRect(GetSizeRect());
    const CLCDDrawObjects* objects = GetLCDDrawObjects();
    if (objects == nullptr) {
        return;
    }
    port.SetFont(objects->fonts.font14pl);
    // The pen starts at the right edge so that DrawStringRight ends the text there.
    port.MoveTo(Width(), 0);
    const std::string text = GetText();
    port.DrawStringRight(text.c_str());
}

// ---- the editor ----------------------------------------------------------------------------------

CChNameCrsNameEdit::CChNameCrsNameEdit(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsNameEdit(stream, parent, ch_name::kLength, nullptr, &ChNameEditHistory()), CTargetChListener(g_target)
{
    if (CHMIControl* control = GetControl(); control != nullptr) {
        // Shares the lock with the control, so the control and StoreText both check the same lock.
        control->SetLock(&m_lock);
    }
    // Loads the target's name so the first paint already shows it.
    Follow();
}

void CChNameCrsNameEdit::Follow()
{
    // Runs at construction and on every target change: points the channel and the name listener at
    // the target, then reloads and redraws.
    const CTargetCh& target = TargetOrNone();
    (void)m_channel.SetSilent(target.GetKind(), target.GetIndex());
    (void)m_name.SetTarget(target.GetKind(), target.GetIndex());
    Load();
    RequestRedraw();
}

void CChNameCrsNameEdit::CNameListener::OnValueChanged()
{
    CPrmListenerChName::OnValueChanged();
    // m_storing is set only inside StoreText, so reloads happen only for name changes made
    // elsewhere, not halfway through our own writes.
    if (!m_owner.m_storing) {
        m_owner.Load();
        m_owner.RequestRedraw();
    }
}

void CChNameCrsNameEdit::LoadText(char* buffer, int length)
{
    std::string name;
    (void)CTargetCh::ReadStripName(m_channel.GetKind(), m_channel.GetIndex(), name);
    std::strncpy(buffer, name.c_str(), static_cast<std::size_t>(length));
}

void CChNameCrsNameEdit::StoreText(const char* buffer, int length)
{
    // When the channel is invalid or the lock refuses, the text is reloaded, so the buffer shows
    // the stored name again.
    if (!m_channel.IsValid() || m_lock.CheckAndReport()) {
        Load();
        return;
    }
    m_storing = true;
    CPrmRW& store = GetCurrentPrmRW();
    // At most 6 characters are written; for a length of 8, only k = 0 to 5 are stored.
    const int n = std::min(length, ch_name::kLength);
    for (int k = 0; k < n; ++k) {
        // Bytes are read as unsigned so that values above 127 are not negative; "Kick" followed by
        // NULs stores K, i, c, k, space, space.
        const std::int32_t c = buffer[k] != '\0' ? static_cast<unsigned char>(buffer[k]) : kBlank;
        (void)store.SetClamped(m_channel.PrmAddress(prm::kStripName, k), c);
    }
    m_storing = false;
}

bool CChNameCrsNameEdit::PutName(const char* text)
{
    if (text == nullptr || EditLocked()) {
        return false;
    }
    std::string name(text);
    // Cuts or pads to exactly 6 characters: "Gt" becomes "Gt" plus four spaces, and "Pastor" stays
    // as it is.
    name.resize(static_cast<std::size_t>(ch_name::kLength), ' ');
    Buffer().replace(0, name.size(), name);
    // Hands the new text to the base editor's change handling, as for a typed edit.
    OnTextChanged();
    return true;
}

// ---- colour labels ---------------------------------------------------------------------------------

CUICtrlPrmChName::CUICtrlPrmChName(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmTargetCh(holder, g_target, HMIReadU8(stream), 0)
{
}

CHMIControl* CUICtrlPrmChName::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    // The caller takes ownership of the raw pointer.
    return std::make_unique<CUICtrlPrmChName>(stream, holder).release();
}

CChNameCrsColorSel::CChNameCrsColorSel(CDataStream& stream, CHMIPane* parent) : CLCDCrsRadioBlue(stream, parent)
{
    // The channel is set only here; this class is not a target listener, so it keeps this target
    // until it is rebuilt.
    const CTargetCh& target = TargetOrNone();
    (void)m_channel.SetSilent(target.GetKind(), target.GetIndex());
    if (CHMIControl* control = GetControl(); control != nullptr) {
        control->SetLock(&m_lock);
    }
}

// The radio's own value selects the swatch; a radio whose value is 2 shows kLCDColorChannelLabel3.
int CChNameCrsColorSel::GetSwatchColour() { return ChNameLabelColour(GetOwnValue()); }

void CChNameCrsColorSel::DrawSelf(CHMIGraphPort& port)
{
    // The swatch is drawn after the base radio, so it sits on top, and it is filled and then
    // framed with the same rectangle.
    CLCDCrsRadioBlue::DrawSelf(port);
    port.SetPenColor(GetSwatchColour());
    port.FillRectXY(20, -2, 53, 18);
    port.SetPenColor(kLCDColorLine);
    port.FrameRectXY(20, -2, 53, 18);
}

// ---- templates ---------------------------------------------------------------------------------------

CChNameCrsTemplateC::CChNameCrsTemplateC(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsScrollDTree(stream, parent), m_tree(BuildNameTemplateTree())
{
}

void CChNameCrsTemplateC::OnBuilt()
{
    CLCDCrsScrollDTree::OnBuilt();
    // Runs after the base OnBuilt; the tree stays owned by m_tree for the pane's lifetime.
    SetTree(m_tree.get());
}

// Ignores the row and recalls the NAME list's selection in the same window.
bool CChNameCrsTemplateC::ActivateRow(std::int32_t /*row*/) { return RecallFrom(InWindowOf<CChNameCrsTemplateN>(this)); }

CChNameCrsTemplateN::CChNameCrsTemplateN(CDataStream& stream, CHMIPane* parent) : CLCDCrsScrollDTree(stream, parent)
{
    SetScrollBarId(ch_name::kNameBarId);
}

void CChNameCrsTemplateN::OnBuilt()
{
    CLCDCrsScrollDTree::OnBuilt();
    if (auto* categories = InWindowOf<CChNameCrsTemplateC>(this); categories != nullptr) {
        // The NAME list follows the CATEGORY list's scroll list from now on.
        GetMasterListener().Attach(&categories->GetScrollList());
        // The category list chose its first row before this list listened.
        categories->SetTree(categories->GetTree());
    }
}

bool CChNameCrsTemplateN::ActivateRow(std::int32_t /*row*/) { return RecallFrom(this); }

const char* CChNameCrsTemplateN::GetSelectedName() const
{
    const CDataTree* tree = GetTree();
    // const_cast is needed because GetScrollList is called on a non-const object.
    const std::int32_t row = const_cast<CChNameCrsTemplateN*>(this)->GetScrollList().GetSelected();
    // Null for no selection (a negative row) or for a row past the current category's names.
    return tree != nullptr && row >= 0 && row < tree->GetChildCount() ? tree->GetChildText(row) : nullptr;
}

bool RecallNameTemplate(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    CHMIWindow* window = commander != nullptr ? commander->GetOwnerWindow() : nullptr;
    // F1 searches the window that owns the key commander.
    return RecallFrom(window != nullptr ? FindIn<CChNameCrsTemplateN>(*window) : nullptr);
}
