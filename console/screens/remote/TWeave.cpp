/*
 * Keeps the T-WEAVE source being edited in one shared offset address, g_current. A source button
 * copies its own address there when it asks for the popup. The popup window, its channel controls
 * and its info pane bind to g_current in their constructors, so they follow whatever source it
 * held when they were built. SetTWeaveSourcePopup registers the popup layout and the lock that
 * every write from the popup and the SELECT NONE key checks first.
 */
#include "console/screens/remote/TWeave.h"

#include "console/hmi/CHMICtrlLock.h"
#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CUITargetChDraw.h"
#include "console/params/CPrmRW.h"

#include <memory>
#include <string>

namespace {

constexpr std::int32_t kLastValueTarget = 48;

SPrmOfstAddr g_current{tweave::kChannel, nullptr};
const CHMILayout* g_popup = nullptr;
CHMICtrlLock* g_lock = nullptr;

// Sources count from 0 but show from 1: source 0 gives "SOURCE1".
std::string SourceText(int source) { return "SOURCE" + std::to_string(source + 1); }

// The current source's channel through the system store.
void WriteCurrentSource(std::int32_t value) { (void)g_current.Write(GetSysPrmRW(), value); }

// With no lock registered, nothing is refused.
bool Refused() { return g_lock != nullptr && g_lock->CheckAndReport(); }

} // namespace

SPrmOfstAddr& CurrentTWeaveSourceAddr() noexcept { return g_current; }

// The source number is the sub-index of the current base address.
int CurrentTWeaveSource() noexcept { return prm::SubIndexOf(g_current.base); }

void SetTWeaveSourcePopup(const CHMILayout* layout, CHMICtrlLock* lock) noexcept
{
    g_popup = layout;
    g_lock = lock;
}

void DrawTWeaveSourceNumber(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t data)
{
    port.SetColors(kLCDColorText, kLCDColorBackground);
    port.MoveTo(0, 0);
    port.DrawStringCentered(SourceText(data).c_str());
}

void DrawCurrentSourceNumber(CHMIPane& /*pane*/, CHMIGraphPort& port, std::int32_t /*data*/)
{
    port.SetColors(kLCDColorText, kLCDColorInfoBack);
    port.EraseRect(SRect16{0, 0, 126, 40});
    port.MoveTo(63, 15);
    port.DrawStringCentered(SourceText(CurrentTWeaveSource()).c_str());
}

// Returns false without writing when the lock refuses, and otherwise writes kNone to the current
// source.
bool SelectNoneTWeaveSource(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    if (Refused()) {
        return false;
    }
    WriteCurrentSource(tweave::kNone);
    return true;
}

// ---- CLCDCrsBtnSelSrcTWeave ---------------------------------------------------------------

CLCDCrsBtnSelSrcTWeave::CLCDCrsBtnSelSrcTWeave(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsPUWinBtnLF(stream, parent)
{
}

void CLCDCrsBtnSelSrcTWeave::DrawCaption(CHMIGraphPort& port)
{
    CHMIControl* control = GetControl();
    // With no control the caption reads as kNone.
    const std::int32_t value = control != nullptr ? control->GetRaw() : tweave::kNone;
    // The unsigned comparison sends negatives as well as values above kLastChannel to NONE: -1
    // becomes 0xFFFFFFFF.
    if (static_cast<std::uint32_t>(value) > static_cast<std::uint32_t>(tweave::kLastChannel)) {
        port.DrawString("NONE");
        (void)m_name.SetTarget(CTargetCh::kNone, -1);
        return;
    }
    DrawChannelCaption(port, CTargetCh::kCh, value);
    (void)m_name.SetTarget(CTargetCh::kCh, value);
}

const CHMILayout* CLCDCrsBtnSelSrcTWeave::GetPopupScript()
{
    // Only parameter controls carry an address. For any other control g_current keeps its previous
    // source, and the popup is still returned.
    if (auto* prm = dynamic_cast<CHMICtrlPrm*>(GetControl()); prm != nullptr) {
        const SPrmOfstAddr& source = prm->GetListener().GetOfstAddr();
        g_current.Set(source.base, source.cell);
    }
    return g_popup;
}

// ---- CUICtrlPrmSysTargetTWeaveSrc -------------------------------------------------------------

CUICtrlPrmSysTargetTWeaveSrc::CUICtrlPrmSysTargetTWeaveSrc(CHMICtrlHolder* holder, CDataStream& stream)
    : CUICtrlPrmSys(holder, stream)
{
    (void)Bind(g_current.base, g_current.cell);
}

CHMIControl* CUICtrlPrmSysTargetTWeaveSrc::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSysTargetTWeaveSrc>(holder, stream).release();
}

// ---- CLCDPaneInfoTWeaveSrc --------------------------------------------------------------------

CLCDPaneInfoTWeaveSrc::CLCDPaneInfoTWeaveSrc(CDataStream& stream, CHMIPane* parent) : CLCDPaneInfoBox(stream, parent)
{
    (void)m_source.Bind(g_current.base, g_current.cell);
    // Runs once here so the name is set before the first draw.
    OnSourceChanged();
}

void CLCDPaneInfoTWeaveSrc::OnSourceChanged()
{
    const std::int32_t value = m_source.Read();
    if (value == tweave::kNone) {
        (void)m_name.SetTarget(CTargetCh::kNone, -1);
    } else {
        (void)m_name.SetTarget(CTargetCh::kCh, value);
    }
}

void CLCDPaneInfoTWeaveSrc::DrawContent(CHMIGraphPort& port)
{
    const std::int32_t value = m_source.Read();
    port.MoveTo(static_cast<std::int16_t>(Width() / 2), 6);
    // NONE is drawn both for kNone and for a channel whose target is not valid.
    if (value == tweave::kNone || !m_name.GetTarget().IsValid()) {
        port.DrawStringCentered("NONE");
        return;
    }
    port.DrawStringCentered(m_name.GetTarget().GetName().c_str());
    DrawChNameBox(port, m_name, SPoint16{32, 20}, port.Font());
}

// ---- CLCDWinPopupSelSrcTWeave -----------------------------------------------------------------

CLCDWinPopupSelSrcTWeave::CLCDWinPopupSelSrcTWeave(CDataStream& stream)
    : CLCDWindowPopup2(stream), CUIPanelChSelAssigner(g_current.base, SSystemPrm{})
{
    (void)GetListener().Bind(g_current.base, g_current.cell);
}

CHMIPane* CLCDWinPopupSelSrcTWeave::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    auto window = std::make_unique<CLCDWinPopupSelSrcTWeave>(stream);
    // Build runs only after construction has finished.
    window->Build();
    return window.release();
}

CTargetCh CLCDWinPopupSelSrcTWeave::TargetOfValue(std::int32_t value)
{
    // Values 0 to kLastValueTarget map to a channel target, and all others to a default one. A
    // negative value turns large under the unsigned cast and falls to the default.
    if (static_cast<std::uint32_t>(value) <= static_cast<std::uint32_t>(kLastValueTarget)) {
        return CTargetCh(CTargetCh::kCh, value);
    }
    return CTargetCh();
}

void CLCDWinPopupSelSrcTWeave::AssignTarget(const CTargetCh& target, bool same)
{
    // Non-channel targets and refused writes change nothing. When same is true, kNone is written
    // instead of the channel index.
    if (target.GetKind() != CTargetCh::kCh || Refused()) {
        return;
    }
    (void)GetListener().Write(same ? tweave::kNone : target.GetIndex());
}
