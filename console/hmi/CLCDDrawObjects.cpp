/*
 * Installs the LCD draw-script interpreter for these objects' lifetime: construction makes it
 * current and remembers the one it replaced, and destruction undoes this only while it is still
 * current.
 */
#include "console/hmi/CLCDDrawObjects.h"

#include "console/hmi/CHMIPane.h"
#include "console/hmi/CLCDGraphDevice.h"

CLCDDrawObjects::CLCDDrawObjects(const SLCDFonts& fonts)
    : drawScript(fonts.font14pl, fonts.font5x9pl), m_previous(CHMIDrawScript::SetCurrent(&drawScript))
{
    CLCDGDeviceBase::BuildNearestIndexTable();
    SetHMIDrawScriptRunner(&CHMIDrawScript::RunCurrent);
}

// An interpreter installed later stays in place, and a remembered previous that is this
// interpreter itself is replaced by null.
CLCDDrawObjects::~CLCDDrawObjects()
{
    // Panes draw nothing again until another interpreter is installed.
    if (&CHMIDrawScript::GetCurrent() == &drawScript) {
        (void)CHMIDrawScript::SetCurrent(m_previous != &drawScript ? m_previous : nullptr);
        SetHMIDrawScriptRunner(nullptr);
    }
}

std::unique_ptr<CLCDDrawObjects> BuildLCDDrawObjects(const SLCDFonts& fonts)
{
    return std::make_unique<CLCDDrawObjects>(fonts);
}
