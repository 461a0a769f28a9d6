#pragma once

// Panes that close their window when the channel they depend on changes:
// a confirmation about the selected channel must not outlive the selection.

#include "console/hmi/CHMIPane.h"
#include "console/params/CTargetChServer.h"

// Closes its root window when its server announces a change.
class CLCDPaneWinCloseTargetCh : public CHMIPane, public CTargetChListener {
public:
    // Record: position. Bound to the target-channel server.
    CLCDPaneWinCloseTargetCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneWinCloseTargetCh>(stream, parent);
    }

    void OnTargetChanged() override;

protected:
    CLCDPaneWinCloseTargetCh(CDataStream& stream, CHMIPane* parent, CTargetChServer* server);
};

// The same, bound to the selected-channel server.
class CLCDPaneWinCloseSelCh : public CLCDPaneWinCloseTargetCh {
public:
    CLCDPaneWinCloseSelCh(CDataStream& stream, CHMIPane* parent);
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CLCDPaneWinCloseSelCh>(stream, parent);
    }
};

// The servers of the selection state that these panes bind to; whoever
// builds the selection state installs them (null: the panes follow nothing).
void SetHMISelectionServers(CTargetChServer* selectedCh, CTargetChServer* targetCh) noexcept;
[[nodiscard]] CTargetChServer* GetHMISelectedChServer() noexcept;
[[nodiscard]] CTargetChServer* GetHMITargetChServer() noexcept;
