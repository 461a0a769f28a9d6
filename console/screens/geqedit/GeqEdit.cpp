/*
 * Runs GEQ EDIT's key action for codes 392..395, its FLAT soft key, the editing popup, the
 * band-fader holder and the pair-link key. Each of the four units has its own cursor record in a
 * file-scope array. The popup points its focus memory at the selected unit's record and moves it
 * when the rack target changes. Band addresses come from the target GEQ server, using group 2 and
 * index band + 2.
 */
#include "console/screens/geqedit/GeqEdit.h"

#include "console/hmi/CHMIControl.h"
#include "console/hmi/CHMIWindow.h"
#include "console/params/CTargetRack.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/surface/CUIPopupChannelKeys.h"


namespace {

// One record per unit, static, so each unit's band cursor is still there after the popup is closed
// and opened again.
std::array<SHMICrsMemory, geq_edit::kUnits> g_cursors{};

[[nodiscard]] int SelectedGeq() { return GetTargetGeqServer().GetTarget(); }

} // namespace

bool GeqEditKey(std::uint16_t code)
{
    CGeqEditScreens* screens = CGeqEditScreens::Get();
    // Codes outside the range, or no current screens instance, give false.
    if (screens == nullptr || code < geq_edit::kFirstKey || code > geq_edit::kLastKey) {
        return false;
    }
    // Code 393 gives unit 1.
    const int unit = code - geq_edit::kFirstKey;
    CLCDUniWindowWithState& opener = screens->Opener();
    // Pressing the key of the unit already being edited while the window is open closes the
    // window.
    if (opener.FindOpen() != nullptr && unit == SelectedGeq()) {
        return opener.Close();
    }
    (void)GetTargetGeqServer().Select(unit, false);
    return opener.Open(nullptr, 0);
}

bool GeqEditFlatKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* commander)
{
    return GeqFlatConfirm(commander, &GeqSourceLock());
}

// ---- CLCDWinPopupEditGeq --------------------------------------------------------------------

CLCDWinPopupEditGeq::CLCDWinPopupEditGeq(CDataStream& stream) : CLCDWinPopupGeqFader(stream)
{
    SetFocusMemory(&CursorMemory(SelectedGeq()));
}

CLCDWinPopupEditGeq::~CLCDWinPopupEditGeq() { SetFocusMemory(nullptr); }

CHMIPane* CLCDWinPopupEditGeq::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupEditGeq>(stream);
    window->Build();
    return window.release();
}

SHMICrsMemory& CLCDWinPopupEditGeq::CursorMemory(int unit) noexcept
{
    // An out-of-range unit such as -1 or 4 falls back to record 0, so the reference is always
    // valid.
    return g_cursors[static_cast<std::size_t>(unit >= 0 && unit < geq_edit::kUnits ? unit : 0)];
}

void CLCDWinPopupEditGeq::OnRackTargetChanged()
{
    // The old GEQ's cursor is remembered in its own record as the focus drops.
    SetFocus(nullptr);
    // The memory is repointed only after the focus has dropped. Repointing it earlier would store
    // the old cursor in the new unit's record.
    SetFocusMemory(&CursorMemory(SelectedGeq()));
    (void)FocusByRect();
}

bool CLCDWinPopupEditGeq::OnKeyDown(std::int32_t key)
{
    // The channel-key close is tried only when the fader base leaves the key unhandled.
    return CLCDWinPopupGeqFader::OnKeyDown(key) || ClosePopupOnChannelKey(this, key);
}

prm::Address CLCDWinPopupEditGeq::BandParamAddress(int band)
{
    // Band 0 is index 2 and band 30 is index 32. This matches the holder below and the layout's
    // bind index.
    return GetTargetGeqServer().GetPrmAddress(2, band + 2);
}

CHMICtrlLock* CLCDWinPopupEditGeq::GetBandLock() { return &GeqSourceLock(); }

prm::Address CGeqEditPaneGeqFaderHolder::BandParamAddress(int band)
{
    return GetTargetGeqServer().GetPrmAddress(2, band + 2);
}

// ---- CGeqEditFKeyGeqLink --------------------------------------------------------------------

CGeqEditFKeyGeqLink::CGeqEditFKeyGeqLink(CDataStream& stream)
    : CGeqLinkFKeyBase(stream, &SelGeqLinkLock(), SelectedGeq())
{
}

// Relabels the key for the newly selected unit's pair.
void CGeqEditFKeyGeqLink::OnRackTargetChanged() { Follow(SelectedGeq()); }
