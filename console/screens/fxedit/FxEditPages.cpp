/*
 * Holds the page table, a fixed grid of layout pointers indexed by effect type and page, filled
 * through RegisterFxEditPage. It also holds the page server, a function-local singleton that keeps
 * one page per unit and notifies its listeners. Listeners join the server's list in their
 * constructor and leave it in their destructor. The selected-unit helpers forward to the target
 * server.
 */
#include "console/screens/fxedit/FxEditPages.h"

#include "console/params/CPrmRW.h"
#include "console/params/CTargetRack.h"

namespace {

using PageRow = std::array<const CHMILayout*, fx_edit::kMaxPages>;
// Every entry starts null; a type with no registered page falls back to the generic page.
constinit std::array<PageRow, fx_edit::kTypes> g_pages{};

[[nodiscard]] bool InTable(int type, int page) noexcept
{
    return type >= 0 && type < fx_edit::kTypes && page >= 0 && page < fx_edit::kMaxPages;
}

[[nodiscard]] int SelectedUnit() { return GetTargetFxServer().GetTarget(); }

} // namespace

bool RegisterFxEditPage(int type, int page, const CHMILayout* stream) noexcept
{
    if (!InTable(type, page)) {
        return false;
    }
    g_pages[static_cast<std::size_t>(type)][static_cast<std::size_t>(page)] = stream;
    return true;
}

const CHMILayout* FxEditPageStream(int type, int page) noexcept
{
    return InTable(type, page) ? g_pages[static_cast<std::size_t>(type)][static_cast<std::size_t>(page)] : nullptr;
}

// Requiring page 1 makes a type with only page 0 answer false for every page, so it shows no tabs
// or marker.
bool FxEditHasPage(int type, int page) noexcept
{
    return FxEditPageStream(type, 1) != nullptr && FxEditPageStream(type, page) != nullptr;
}

// ---- listeners and server -------------------------------------------------------------------

CUIEditFxPageListener::CUIEditFxPageListener() noexcept { GetEditFxPageServer().GetListeners().Append(this); }
CUIEditFxPageListener::~CUIEditFxPageListener() { (void)GetEditFxPageServer().GetListeners().Remove(this); }

std::int32_t CUIEditFxPageServer::GetPage() { return GetPageOf(SelectedUnit()); }

int CUIEditFxPageServer::GetPageOf(int unit) const noexcept
{
    return unit >= 0 && unit < fx_edit::kUnits ? m_pages[static_cast<std::size_t>(unit)] : 0;
}

// The order is: refuse an out-of-range unit, an unchanged page or a page without a stream; store
// the page; tell the listeners; then notify the user buttons.
bool CUIEditFxPageServer::SetPage(std::int32_t page, bool silent)
{
    const int unit = SelectedUnit();
    if (unit < 0 || unit >= fx_edit::kUnits || page == GetPageOf(unit) ||
        FxEditPageStream(SelectedFxType(), page) == nullptr) {
        return false;
    }
    m_pages[static_cast<std::size_t>(unit)] = static_cast<std::uint8_t>(page);
    if (!silent) {
        for (CUIEditFxPageListener* l = m_listeners.First(); l != nullptr; l = m_listeners.Next()) {
            l->OnPageChanged();
        }
        NotifyUserBtnFxPageChanged();
    }
    return true;
}

// The table is not consulted; a page without a stream is corrected to 0 by the page area's
// GetMode.
void CUIEditFxPageServer::ResetPageSilently(int unit, int page) noexcept
{
    if (unit >= 0 && unit < fx_edit::kUnits) {
        m_pages[static_cast<std::size_t>(unit)] = static_cast<std::uint8_t>(page);
    }
}

CUIEditFxPageServer& GetEditFxPageServer() noexcept
{
    // Built on first call, so a listener constructed at any time finds the server ready.
    static CUIEditFxPageServer server;
    return server;
}

int SelectedFxType() { return GetTargetFxServer().GetFxType(); }

int SelectedFxUnit() { return GetTargetFxServer().GetTarget(); }

prm::Address SelectedFxAddress(int group, int index) { return GetTargetFxServer().GetPrmAddress(group, index); }
