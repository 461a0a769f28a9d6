/*
 * Draws the selected FX and GEQ unit labels and provides the FX edit strip's focus handlers. Each
 * label pane fills its rect in the heading colour, then draws its kind with the target server's
 * current unit. The FX handlers hand the server back its current target, with a side taken from
 * the control's address, or -1 for the info pane.
 */
#include "console/screens/rack/RackSelPanes.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/lcd/CLCDColors.h"

namespace {

void DrawSelLabel(CHMIGraphPort& port, const SRect16& fill, const char* kind, int unit)
{
    port.SetPenColor(kLCDColorHeadingBack);
    port.FillRect(fill);
    DrawRackUnitLabel(port, kind, unit);
}

// Keeps the selected FX and moves to the side of the address, telling no listener.
void SelectFxSideSilently(prm::Address address)
{
    CTargetFxServer& target = GetTargetFxServer();
    (void)target.Set(target.GetTarget(), FxSideOfAddress(address), true);
}

} // namespace

void CLCDPaneSelFxNumber::DrawSelf(CHMIGraphPort& port)
{
    DrawSelLabel(port, {14, 36, 54, 56}, "FX", GetTargetFxServer().GetTarget());
}

void CLCDPaneSelGeqNumber::DrawSelf(CHMIGraphPort& port)
{
    DrawSelLabel(port, {10, 36, 58, 56}, "GEQ", GetTargetGeqServer().GetTarget());
}

void CLCDCrsBtnSelSrcEditFx::SelectUnit() { SelectFxSideSilently(GetBoundAddress()); }

void CLCDCrsColorBtnXwBFEditFx::SelectUnit() { SelectFxSideSilently(ControlAddress()); }

void CLCDCrsRackSelFxInfo::SelectUnit()
{
    CTargetFxServer& target = GetTargetFxServer();
    (void)target.Set(target.GetTarget(), -1, true);
}

void CLCDCrsRackSelFxInfo::OnRackTargetChanged()
{
    // The name is rebound before the redraw request so that the pane draws the newly selected
    // unit's name.
    BindName();
    RequestRedraw();
}
