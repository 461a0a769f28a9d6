/*
 * Implements the popup window and panel keys that edit the selected channel, and gates both on the
 * selected channel's kind flags. The window reads its kind mask and LED after the base popup
 * record. It listens to the selected channel and asks to close when the new selection's flags
 * share no bit with its mask. The keys test the same mask before opening; the SHIFT variants first
 * take the selected-channel edit lock for their switch's groups, then toggle that switch parameter
 * on the selected channel. The dynamics keys copy the layouts installed through
 * SetChEditDynamicsLayouts, so that call must come before CChEditPopupKeys is constructed.
 */
#include "console/screens/channel/ChEditPopup.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUIKeyManager.h"
#include "console/surface/CUISelectedCh.h"

#include <memory>

std::uint32_t SelectedChKindFlags()
{
    const CTargetCh* selected = GetSelectedChTarget();
    // Without a selection this returns 0, so every mask test fails: no popup opens and an open one
    // closes.
    return selected != nullptr ? selected->GetKindFlags() : 0;
}

// ---- CLCDWinPopupChEdit --------------------------------------------------------------

CLCDWinPopupChEdit::CLCDWinPopupChEdit(CDataStream& stream)
    : CLCDWindowPopup(stream, kLayer, kCloseOwnLayer), CTargetChListener(GetSelectedCh()), m_mask(HMIReadU32(stream))
{
    // The record order is the base window record, then the mask (read in the initializer list),
    // then the LED, which is the order WriteRecord writes.
    SetLed(HMIReadS16(stream));
    SetFlags(GetFlags() | kFlagNoKeyFeed);
}

CHMIPane* CLCDWinPopupChEdit::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The unique_ptr owns the window until Build returns, so an exception in Build frees it; after
    // that the caller owns it.
    auto window = std::make_unique<CLCDWinPopupChEdit>(stream);
    window->Build();
    return window.release();
}

void CLCDWinPopupChEdit::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y, std::int16_t width,
                                     std::int16_t height, const char* title, const SHMIDrawScript* script,
                                     std::uint32_t mask, std::int16_t led)
{
    CLCDWindow::WriteRecord(builder, x, y, width, height, title, script);
    // Appends the mask and then the LED after the window record, in the order the constructor
    // reads them back.
    builder.U32(mask).S16(led);
}

void CLCDWinPopupChEdit::OnTargetChanged()
{
    // Nothing is touched afterwards: the close may delete the window.
    if ((SelectedChKindFlags() & m_mask) == 0) {
        (void)RequestClose();
    }
}

// ---- popup keys -----------------------------------------------------------------------

bool CUIPUWKeyChEdit::OnOwnKey()
{
    // With no popup open, the key is claimed only when it has a stream and the selected channel
    // matches the mask. When its popup is already open, the base handles the key whatever the
    // selection.
    if (FindOpen() == nullptr && (GetStream() == nullptr || !MatchesSelected())) {
        return false;
    }
    return CUIPUWKeyHandler::OnOwnKey();
}

bool CUIPUWKeyChEdit::PrepareOpen()
{
    // Short-circuits, so on a non-matching channel the base's PrepareOpen is never called.
    return MatchesSelected() && CUIPUWKeyHandler::PrepareOpen();
}

CUIPUWKeyChEditWithSW::CUIPUWKeyChEditWithSW(std::int32_t code, const CHMILayout* popup, std::uint32_t mask,
                                             const SSwitch& sw)
    : CUIPUWKeyChEdit(code, popup, mask), m_switch(sw)
{
    SetKindMask(mask);
}

bool CUIPUWKeyChEditWithSW::OnKeyDown(std::int32_t code)
{
    // Only the key's own code with the kShift bit added is taken, and only on a matching channel.
    // For example, the COMP key gives 385 | 0x1000 = 4481. Every other code falls through to the
    // popup key.
    if (code == (GetKeyCode() | ch_edit::kShift) && MatchesSelected()) {
        MarkShiftShortcutUsed();
        CUICtrlLockSelCh lock(m_switch.channelGroup, m_switch.busGroup);
        // A refused lock counts as handled, so the press does not also reach the popup key.
        if (lock.CheckAndReport()) {
            return true;
        }
        return ToggleSelectedSwitch();
    }
    return CUIPUWKeyChEdit::OnKeyDown(code);
}

bool CUIPUWKeyChEditWithSW::ToggleSelectedSwitch()
{
    const CTargetCh* selected = GetSelectedChTarget();
    if (selected == nullptr) {
        return false;
    }
    // The captions are set before the toggle. The key's result is ToggleSwitch's result on the
    // switch parameter of the selected channel at sub-index 0.
    SetCaption(GetSwitchName());
    SetSecondCaption(kCaption);
    return ToggleSwitch(selected->PrmAddress(m_switch.parameter, 0));
}

const char* CUIPUWKeyChLmtEditWithSW::GetSwitchName() const
{
    const CTargetCh* selected = GetSelectedChTarget();
    // The selected channel's kDynamicsType reading 1 picks m_second. With no selection, or any
    // other value, the base name is used.
    const bool second = selected != nullptr && GetCurrentPrmRW().Get(selected->PrmAddress(prm::kDynamicsType, 0)) == 1;
    return second ? m_second : CUIPUWKeyChEditWithSW::GetSwitchName();
}

// ---- controls ---------------------------------------------------------------------------

CChEditCtrlPrmSelCh::CChEditCtrlPrmSelCh(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelCh(stream, holder), CTargetChListener(GetSelectedCh())
{
    // The control passes its own CUICtrlLockSelCh base as its lock.
    SetLock(this);
}

CHMIControl* CChEditCtrlPrmSelCh::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CChEditCtrlPrmSelCh>(stream, holder).release();
}

CHMIControl* CChEditCtrlPrmSelChPhantom::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CChEditCtrlPrmSelChPhantom>(stream, holder).release();
}

// ---- the dynamics keys ------------------------------------------------------------------------

namespace {

// Each CChEditPopupKeys copies these pointers when it is constructed, so later calls to
// SetChEditDynamicsLayouts don't change keys that are already built.
constinit SChEditDynamicsLayouts g_dynamicsLayouts{};

} // namespace

void SetChEditDynamicsLayouts(const SChEditDynamicsLayouts& layouts) noexcept { g_dynamicsLayouts = layouts; }

// The COMP and LIMITER keys share code 385 and differ only by mask (0x40 and 0x200), so the
// selected channel's kind decides which one acts. The limiter locks a bus group rather than a
// channel group. It is named COMP when the dynamics type reads 1.
CChEditPopupKeys::CChEditPopupKeys()
    : CurrentInstance(this),
      m_gate(kGateKey, g_dynamicsLayouts.gate, ch_edit::kMaskGate,
             {prm::kGateOn, "GATE", kGateGroup, ch_edit::kNoGroup}),
      m_comp(kCompKey, g_dynamicsLayouts.comp, ch_edit::kMaskComp,
             {prm::kCompOn, "COMP", kCompGroup, ch_edit::kNoGroup}),
      m_limiter(kCompKey, g_dynamicsLayouts.limiter, ch_edit::kMaskLimiter,
                {prm::kLimiterOn, "LIMITER", ch_edit::kNoGroup, kLimiterGroup}, "COMP")
{
}

CChEditPopupKeys::~CChEditPopupKeys() = default;
