/*
 * Holds the selected-channel and target-channel servers for the whole program, and provides panes
 * that ask their root window to close when their server announces a change. A pane binds to the
 * server installed at the moment it is built, so SetHMISelectionServers has to run before the
 * layout is read. Installing other servers later does not rebind panes that already exist.
 */
#include "console/lcd/CLCDPaneWinClose.h"

#include "console/hmi/CHMIWindow.h"

namespace {

// Null until SetHMISelectionServers installs the servers.
constinit CTargetChServer* g_selectedCh = nullptr;
constinit CTargetChServer* g_targetCh = nullptr;

} // namespace

void SetHMISelectionServers(CTargetChServer* selectedCh, CTargetChServer* targetCh) noexcept
{
    g_selectedCh = selectedCh;
    g_targetCh = targetCh;
}

CTargetChServer* GetHMISelectedChServer() noexcept
{
    return g_selectedCh;
}

CTargetChServer* GetHMITargetChServer() noexcept
{
    return g_targetCh;
}

CLCDPaneWinCloseTargetCh::CLCDPaneWinCloseTargetCh(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneWinCloseTargetCh(stream, parent, g_targetCh)
{
}

CLCDPaneWinCloseTargetCh::CLCDPaneWinCloseTargetCh(CDataStream& stream, CHMIPane* parent, CTargetChServer* server)
    : CHMIPane(stream, parent), CTargetChListener(server)
{
}

void CLCDPaneWinCloseTargetCh::OnTargetChanged()
{
    // Nothing more is done here: the close may delete this pane.
    if (auto* window = dynamic_cast<CHMIWindow*>(GetRoot()); window != nullptr) {
        (void)window->RequestClose();
    }
}

CLCDPaneWinCloseSelCh::CLCDPaneWinCloseSelCh(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneWinCloseTargetCh(stream, parent, g_selectedCh)
{
}
