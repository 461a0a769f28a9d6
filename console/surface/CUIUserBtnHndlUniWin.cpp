/*
 * Gives each window key of the user buttons its press and LED behaviour on top of an opener of a
 * single-instance window. Every handler joins g_windowHandlers when built and leaves it when
 * destroyed, so a press can ask other handlers' windows that lie in front to close, and any
 * window-state change can relight every handler's LED. A press runs CloseWindowsInFront, then the
 * virtual SelectTarget, then OpenWindow or CloseWindow. Those two call AfterWindowChange only
 * after a successful change. The subclasses supply the target (a KP-9 port or unit row, a GEQ, an
 * effect unit, or an effect unit's GEQ page) and light the LED only while that target is current.
 */
#include "console/surface/CUIUserBtnHndlUniWin.h"

#include "console/hmi/CHMIWindow.h"
#include "console/params/CTargetRack.h"
#include "console/surface/CUIUserBtnServices.h"

namespace {

constinit CObjAnchor<CUIUserBtnHndlUniWin> g_windowHandlers;

// A null opener gives the listener base no server.
CUIWindowStateServer* ServerOf(CLCDUniWindowWithState* opener)
{
    return opener != nullptr ? &opener->GetServer() : nullptr;
}

constexpr prm::Address kFxTypeBase = 0x0d000001;

} // namespace

CObjAnchor<CUIUserBtnHndlUniWin>& UserButtonWindowHandlers() noexcept { return g_windowHandlers; }

// === CUIUserBtnHndlUniWin ================================================================

CUIUserBtnHndlUniWin::CUIUserBtnHndlUniWin(CLCDUniWindowWithState* opener, int ledState)
    : CUIWindowStateListener(ServerOf(opener)), m_opener(opener), m_ledState(static_cast<std::uint8_t>(ledState))
{
    g_windowHandlers.Append(this);
}

CUIUserBtnHndlUniWin::~CUIUserBtnHndlUniWin() { (void)g_windowHandlers.Remove(this); }

CHMIWindow* CUIUserBtnHndlUniWin::FindOpenWindow() const
{
    // An id of -1 counts as no open window, so the key stays dark and a press opens rather than
    // toggles.
    if (m_opener == nullptr || m_opener->GetUniqueId() == -1) {
        return nullptr;
    }
    return m_opener->FindOpen();
}

bool CUIUserBtnHndlUniWin::OnPress()
{
    if (CHMIWindow* window = FindOpenWindow(); window != nullptr) {
        // Both steps always run, as separate statements, so the target is selected even when
        // windows in front were asked to close.
        const bool closed = CloseWindowsInFront(*window);
        const bool changed = SelectTarget();
        // Example: the window already shows this key's target and nothing lies in front, so both
        // are false and the press closes it. If a window in front was asked to close or the target
        // moved here, the window is opened again, which brings it to the front.
        if (!changed && !closed) {
            (void)CloseWindow();
        } else {
            (void)OpenWindow();
        }
        return true;
    }
    (void)SelectTarget();
    (void)OpenWindow();
    // The press counts as taken even when there is no opener and nothing opens.
    return true;
}

void CUIUserBtnHndlUniWin::RefreshAllLeds()
{
    g_windowHandlers.ForEach([](CUIUserBtnHndlUniWin& handler) { handler.UpdateLed(); });
}

// A closed window gives 0, so the key is dark whatever m_ledState holds.
int CUIUserBtnHndlUniWin::GetLedState() { return FindOpenWindow() != nullptr ? m_ledState : 0; }

bool CUIUserBtnHndlUniWin::OpenWindow()
{
    // Open gets no argument and zero. AfterWindowChange runs only when Open succeeds.
    if (m_opener == nullptr || !m_opener->Open(nullptr, 0)) {
        return false;
    }
    AfterWindowChange();
    return true;
}

bool CUIUserBtnHndlUniWin::CloseWindow()
{
    if (m_opener == nullptr || !m_opener->Close()) {
        return false;
    }
    AfterWindowChange();
    return true;
}

bool CUIUserBtnHndlUniWin::CloseWindowsInFront(const CHMIWindow& window)
{
    bool asked = false;
    g_windowHandlers.ForEach([&](CUIUserBtnHndlUniWin& handler) {
        CHMIWindow* open = handler.FindOpenWindow();
        // A smaller layer value counts as in front. The pressed key's own window has the same
        // layer, so it is never asked.
        if (open != nullptr && open->GetLayer() < window.GetLayer()) {
            (void)open->RequestClose();
            asked = true;
        }
    });
    return asked;
}

// === KP-9 ===================================================================================

CUIUserBtnHndlZKT09Mgr::CUIUserBtnHndlZKT09Mgr() : CUIUserBtnHndlUniWin(UserBtnServices().zkt09Manager, 1) {}

bool CUIUserBtnHndlZKT09Mgr::SelectTarget()
{
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    // When port kPort is already selected, nothing changes, so a press on the open manager closes
    // it. Otherwise the port is selected with no unit (-1).
    if (targets == nullptr || targets->GetSelectedPort() == kPort) {
        return false;
    }
    return targets->Select(kPort, -1);
}

int CUIUserBtnHndlZKT09Mgr::GetLedState()
{
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    return targets != nullptr && targets->GetSelectedPort() == kPort ? CUIUserBtnHndlUniWin::GetLedState() : 0;
}

CUIUserBtnHndlZKT09Setup::CUIUserBtnHndlZKT09Setup(int row)
    : CUIUserBtnHndlUniWin(UserBtnServices().zkt09Setup, 1), m_row(row)
{
}

bool CUIUserBtnHndlZKT09Setup::OpenWindow()
{
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    // A negative id means the row has no unit, so nothing opens and false is returned.
    if (targets == nullptr || targets->GetUnitAt(kPort, m_row) < 0) {
        return false;
    }
    return CUIUserBtnHndlUniWin::OpenWindow();
}

bool CUIUserBtnHndlZKT09Setup::SelectTarget()
{
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    if (targets == nullptr) {
        return false;
    }
    // The target is unchanged only when both the port and the row match.
    if (targets->GetSelectedPort() == kPort && targets->GetSelectedUnitRow() == m_row) {
        return false;
    }
    return targets->Select(kPort, targets->GetUnitAt(kPort, m_row));
}

int CUIUserBtnHndlZKT09Setup::GetLedState()
{
    CUIUserBtnZKT09Targets* targets = UserBtnServices().zkt09;
    if (targets == nullptr || targets->GetSelectedPort() != kPort || targets->GetSelectedUnitRow() != m_row) {
        return 0;
    }
    return CUIUserBtnHndlUniWin::GetLedState();
}

// === GEQ and effects ===========================================================================

CUIUserBtnHndlEditGEQ::CUIUserBtnHndlEditGEQ(int unit) : CUIUserBtnHndlUniWin(UserBtnServices().geqEdit, 1), m_unit(unit)
{
}

bool CUIUserBtnHndlEditGEQ::SelectTarget()
{
    CTargetGeqServer& geq = GetTargetGeqServer();
    // Short-circuit: Select runs only when another GEQ is the target.
    return geq.GetTarget() != m_unit && geq.Select(m_unit, false);
}

int CUIUserBtnHndlEditGEQ::GetLedState()
{
    return GetTargetGeqServer().GetTarget() == m_unit ? CUIUserBtnHndlUniWin::GetLedState() : 0;
}

CUIUserBtnHndlEditFX::CUIUserBtnHndlEditFX(int unit) : CUIUserBtnHndlUniWin(UserBtnServices().fxEdit, 1), m_unit(unit) {}

bool CUIUserBtnHndlEditFX::SelectTarget()
{
    CTargetFxServer& fx = GetTargetFxServer();
    int side = 0;
    // GetTarget fills side with the current side, and Set gets it back unchanged.
    if (fx.GetTarget(&side) == m_unit) {
        return false;
    }
    // The side the effect screens work on stays.
    return fx.Set(m_unit, side, false);
}

int CUIUserBtnHndlEditFX::GetLedState()
{
    return GetTargetFxServer().GetTarget() == m_unit ? CUIUserBtnHndlUniWin::GetLedState() : 0;
}

// The bound address is kFxTypeBase with the unit's low byte at bits 16-23, so unit 2 gives
// 0x0d020001. RunsGeq reads that value, and each change of it relights the LED through
// OnValueChanged.
CUIUserBtnHndlEditFXGEQ::CUIUserBtnHndlEditFXGEQ(int unit) : CUIUserBtnHndlEditFX(unit)
{
    (void)BindAddress(kFxTypeBase | static_cast<prm::Address>((unit & 0xFF) << 16));
}

bool CUIUserBtnHndlEditFXGEQ::OnPress()
{
    // False leaves the press untaken and opens nothing.
    if (!RunsGeq()) {
        return false;
    }
    return CUIUserBtnHndlEditFX::OnPress();
}

bool CUIUserBtnHndlEditFXGEQ::SelectTarget()
{
    const bool changed = CUIUserBtnHndlEditFX::SelectTarget();
    CUIUserBtnFxEditPage* page = UserBtnServices().fxEditPage;
    return changed || (page != nullptr && page->SetPage(kGeqPage));
}

int CUIUserBtnHndlEditFXGEQ::GetLedState()
{
    CUIUserBtnFxEditPage* page = UserBtnServices().fxEditPage;
    // Without a page service the page counts as the GEQ page, so only the algorithm decides.
    const bool onGeqPage = page == nullptr || page->GetPage() == kGeqPage;
    return RunsGeq() && onGeqPage ? CUIUserBtnHndlEditFX::GetLedState() : 0;
}
