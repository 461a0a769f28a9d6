/*
 * Records the tab a SOURCE LEV/PAN window was built for as the last tab shown.
 */
#include "console/screens/kp9/ZKT09SourceLevPanFader.h"

#include "console/screens/kp9/ZKT09SourceLevPanLayer.h"

void CLCDWinPopupZKT09ChFader::RememberTab(int tab) noexcept { kp9_levpan::CurrentTab() = tab; }
