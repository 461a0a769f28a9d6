/*
 * Tracks the send bus (AUX or MTX) chosen on the panel and the sends-on-fader mode. Key presses
 * only store a pending bus; the periodic tick in Apply moves it into m_bus, rebinds the link
 * listener to the bus pair's link parameter, writes the on-fader bus to the system store and tells
 * the registered CUISelAuxListener objects about the change. Bus LEDs are kept as a bitmask and
 * only changed bits are rewritten. While host shift is held, bus keys toggle the selected
 * channel's sends instead and the LEDs show which sends are on.
 */
#include "console/surface/CUISelectedAux.h"

#include <cstdio>

#include "console/hmi/CHMIKeyManager.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"
#include "console/surface/CUIManager.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"
#include "console/surface/UILedState.h"

namespace {

// LED mask layout: AUX 1 to 8 use bits 0 to 7, MTX 1 to 4 use bits 8 to 11.
constexpr int kAuxCount = 8;
constexpr int kMtxCount = 4;
constexpr int kMtxBitBase = 8;

[[nodiscard]] bool IsHostShiftHeld()
{
    CHMIKeyManager* keys = GetCurrentKeyManager();
    return keys != nullptr && keys->IsHostShiftDown();
}

// The bit of a bus in the LED mask, -1 for other kinds.
[[nodiscard]] int BusBit(int kind, int index) noexcept
{
    // For example MTX index 2 gives bit 10; an out-of-range index or any other kind gives -1.
    if (kind == CTargetCh::kAux && index >= 0 && index < kAuxCount) return index;
    if (kind == CTargetCh::kMtx && index >= 0 && index < kMtxCount) return kMtxBitBase + index;
    return -1;
}

} // namespace

CObjAnchor<CUISelAuxListener>& SelAuxListeners() noexcept
{
    // constinit makes the anchor exist before any listener's constructor appends to it, whatever
    // the static initialisation order.
    static constinit CObjAnchor<CUISelAuxListener> listeners;
    return listeners;
}

// Each listener is registered for exactly its own lifetime.
CUISelAuxListener::CUISelAuxListener() noexcept { SelAuxListeners().Append(this); }

CUISelAuxListener::~CUISelAuxListener() { (void)SelAuxListeners().Remove(this); }

CUISelectedAux* GetSelectedAux() noexcept { return common::CurrentInstance<CUISelectedAux>::Get(); }

// === construction and start ==========================================================

CUISelectedAux::CUISelectedAux(CUISelectedCh& selected, CPeriodicalService* service)
    : CUIGlobalKeyHandler(-1), CHMIPeriodical(service != nullptr ? service : CHMIPeriodicalService::GetCurrent(), true),
      CTargetChListener(&selected), m_selected(selected)
{
    SetPeriodAndArm(kIntervalMs);
    m_enable.SetHandler(this);
    SetSecondCaption("SEND");
    // The destructor clears this route only while it still points here, so a later owner keeps it.
    UIKeyRoutes().sends = this;
}

CUISelectedAux::~CUISelectedAux()
{
    if (UIKeyRoutes().sends == this) UIKeyRoutes().sends = nullptr;
}

void CUISelectedAux::Start()
{
    // Start picks AUX 1 and applies it at once instead of waiting for a tick; the zeroed mask
    // treats every LED as off, so the forced refresh writes each one that should be lit.
    m_pending.InitKindIndex(CTargetCh::kAux, 0);
    Apply();
    m_ledMask = 0;
    m_ledRefresh = true;
    (void)m_enable.Bind(kOnFaderEnable, nullptr);
}

// === keys ====================================================================================

void CUISelectedAux::SelectBus(int kind, int index)
{
    // With shift held, the selected bus stays; the send toggles only if the selected channel's
    // kind flags carry the aux or matrix send flag.
    if (IsHostShiftHeld()) {
        const std::uint32_t flag = kind == CTargetCh::kAux ? kAuxSendFlag : kMtxSendFlag;
        if ((m_selected.GetKindFlags() & flag) != 0) ToggleSend(kind, index);
        return;
    }
    int k = kind;
    int i = index;
    // Validate works on copies since it takes its arguments by reference; an invalid bus is
    // ignored. m_broadcast makes the next tick send OnSelAuxUpdate even when the same bus was
    // pressed again.
    if (!m_pending.Validate(k, i)) return;
    m_pending.InitKindIndex(kind, index);
    m_broadcast = true;
}

void CUISelectedAux::ToggleSend(int kind, int index)
{
    // For example MTX index 2 gives the caption "MTX3".
    std::snprintf(m_sendCaption, sizeof m_sendCaption, "%s%d", kind == CTargetCh::kAux ? "AUX" : "MTX", index + 1);
    SetCaption(m_sendCaption);
    m_sendShown = index;
    // The caption changes even when the lock refuses the toggle.
    if (m_sendLock.CheckAndReport()) return;
    const int parameter = kind == CTargetCh::kAux ? prm::kAuxSendOn : prm::kMtxSendOn;
    (void)ToggleSwitch(m_selected.GetSectionPrmRef(parameter, LeadBus(kind, index)).GetAddress());
}

bool CUISelectedAux::OnKeyDown(std::int32_t code)
{
    if (code != kModeKey) return false;
    ToggleMode();
    return true;
}

void CUISelectedAux::ToggleMode()
{
    // When the sends-on-fader lock refuses, neither the mode, the LED nor the panel changes.
    if (GetSendsOnFaderLock().CheckAndReport()) return;
    m_mode = !m_mode;
    ui_led::ShowOn(kModeLed, m_mode);
    // The mode flips first because WriteOnFaderBus writes -1 while the mode is off.
    WriteOnFaderBus();
    if (CUIPanelOutput* panel = GetPanelOutput(); panel != nullptr) panel->SetPanelAlternative(m_mode);
    Tell([](CUISelAuxListener& l) { l.OnSelAuxChanged(); });
}

// === the tick ===================================================================================

void CUISelectedAux::OnPeriodic(std::int32_t /*ticks*/) { Apply(); }

void CUISelectedAux::Apply()
{
    // Three cases: a new bus runs the full sequence; the same bus with a changed link flag tells
    // only the link change; otherwise a pending broadcast is sent.
    if (!(m_pending == m_bus)) {
        const int oldKind = m_bus.GetKind();
        (void)m_bus.Set(m_pending.GetKind(), m_pending.GetIndex());
        m_ledRefresh = true;
        (void)Bind(m_bus.MakePrmAddress(m_bus.GetIndex() & ~1, prm::kStripLink, 0), nullptr);
        if (m_mode) WriteOnFaderBus();
        const bool linkChanged = RereadLink();
        Tell([](CUISelAuxListener& l) { l.OnSelAuxChanged(); });
        // Listeners hear the order changed, link changed, kind changed, then update.
        if (linkChanged) Tell([](CUISelAuxListener& l) { l.OnSelAuxLinkChanged(); });
        if (oldKind != m_bus.GetKind()) Tell([](CUISelAuxListener& l) { l.OnSelAuxKindChanged(); });
        Broadcast();
    } else if (RereadLink()) {
        Tell([](CUISelAuxListener& l) { l.OnSelAuxLinkChanged(); });
        Broadcast();
    } else if (m_broadcast) {
        Broadcast();
    }
    // LEDs are redrawn at most once per tick, however many changes arrived.
    if (m_ledRefresh) UpdateLeds();
}

void CUISelectedAux::Broadcast()
{
    m_broadcast = false;
    Tell([](CUISelAuxListener& l) { l.OnSelAuxUpdate(); });
}

bool CUISelectedAux::RereadLink()
{
    // An invalid bus counts as unlinked.
    const bool linked = m_bus.IsValid() && CPrmListener::Read() != 0;
    const bool changed = linked != m_linked;
    m_linked = linked;
    return changed;
}

void CUISelectedAux::OnValueChanged()
{
    // A link change is told at once; the LED redraw waits for the next tick.
    m_ledRefresh = true;
    if (RereadLink()) Tell([](CUISelAuxListener& l) { l.OnSelAuxLinkChanged(); });
}

void CUISelectedAux::Notify(CPrmListener& from)
{
    // The enable parameter matters to listeners only while the mode is on.
    if (&from == &m_enable && m_mode) Tell([](CUISelAuxListener& l) { l.OnSelAuxChanged(); });
}

void CUISelectedAux::WriteOnFaderBus()
{
    std::int32_t value = -1;
    // AUX n is written as n and MTX n as n + 8, so MTX index 1 gives 9; mode off or no bus gives
    // -1.
    if (m_mode && m_bus.IsValid()) value = m_bus.GetKind() == CTargetCh::kMtx ? m_bus.GetIndex() + 8 : m_bus.GetIndex();
    CPrmRW& store = GetSysPrmRW();
    if (auto* flagged = dynamic_cast<CPrmFlagRW*>(&store); flagged != nullptr) {
        (void)SetPrmWithFlags(*flagged, kOnFaderBus, value, kSysWriteFlags);
    } else {
        (void)store.SetClamped(kOnFaderBus, value);
    }
}

// === LEDs ==========================================================================================

int CUISelectedAux::LeadBus(int kind, int index)
{
    const CTargetCh bus(kind, index);
    // For example AUX 3 with AUX 2's link on gives 2, so sends of a linked pair go to its even
    // bus; unlinked gives 3.
    return GetCurrentPrmRW().Get(bus.MakePrmAddress(index & ~1, prm::kStripLink, 0)) != 0 ? index & ~1 : index;
}

std::uint32_t CUISelectedAux::SendMask()
{
    CPrmRW& store = GetCurrentPrmRW();
    std::uint32_t mask = 0;
    const auto add = [&](int kind, int count, int parameter) {
        for (int n = 0; n < count; ++n) {
            const SPrmOfstAddr send = m_selected.GetSectionPrmRef(parameter, LeadBus(kind, n));
            // Both buses of a linked pair read the lead bus's send, so their bits always match.
            if (send.IsValid() && store.Get(send.GetAddress()) != 0) mask |= 1u << BusBit(kind, n);
        }
    };
    add(CTargetCh::kAux, kAuxCount, prm::kAuxSendOn);
    add(CTargetCh::kMtx, kMtxCount, prm::kMtxSendOn);
    return mask;
}

void CUISelectedAux::UpdateLeds()
{
    m_ledRefresh = false;
    std::uint32_t mask = 0;
    // Without shift, only the current bus's LED is lit, or none for a kind outside the mask.
    if (IsHostShiftHeld()) {
        mask = SendMask();
    } else if (const int bit = BusBit(m_bus.GetKind(), m_bus.GetIndex()); bit >= 0) {
        mask = 1u << bit;
    }
    const std::uint32_t changed = mask ^ m_ledMask;
    m_ledMask = mask;
    // Only bits 0 to 11 are checked, and each LED id is kFirstBusLed plus its bit.
    for (int bit = 0; bit < kMtxBitBase + kMtxCount; ++bit)
        if ((changed >> bit & 1u) != 0) ui_led::ShowOn(kFirstBusLed + bit, (mask >> bit & 1u) != 0);
}

// === queries =========================================================================================

int CUISelectedAux::GetSelectedAux() const noexcept
{
    return m_bus.GetKind() == CTargetCh::kAux ? m_bus.GetIndex() : -1;
}

int CUISelectedAux::GetSelectedMtx() const noexcept
{
    return m_bus.GetKind() == CTargetCh::kMtx ? m_bus.GetIndex() : -1;
}

// Only the index is returned, without the kind.
int CUISelectedAux::GetOnFaderBus() const noexcept { return m_mode && m_bus.IsValid() ? m_bus.GetIndex() : -1; }

bool CUISelectedAux::IsOnFaderActive() { return m_mode && GetUsrPrmRW().Get(kOnFaderEnable) != 0; }

int CUISelectedAux::GetFaderModeCode() const
{
    const int channel = m_selected.GetKind();
    // Pan codes apply only on the even bus of a linked pair: with a Ch selected, linked AUX 4
    // gives 2 and linked AUX 5 gives 1.
    const bool pan = m_linked && (m_bus.GetIndex() & 1) == 0;
    if (m_bus.GetKind() == CTargetCh::kAux) {
        if (channel == CTargetCh::kCh) return pan ? 2 : 1;
        return channel == CTargetCh::kMtx ? 6 : 0;
    }
    if (m_bus.GetKind() == CTargetCh::kMtx) {
        // An MTX bus gives a code only for a selected Ch, AUX, MAIN or MAIN C; any other pairing
        // falls to 0.
        const bool fed = channel == CTargetCh::kCh || channel == CTargetCh::kAux || channel == CTargetCh::kMain
            || channel == CTargetCh::kMainC;
        return fed ? (pan ? 4 : 3) : 0;
    }
    return 0;
}
