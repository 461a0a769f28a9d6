/*
 * Installs the LCD drawing objects as the current ones for their lifetime and puts back what was
 * current before when they go. The constructor swaps in its interpreter and itself, builds the
 * nearest-index table and sets the script runner; the destructor undoes each swap only while it is
 * still in place.
 */
#include "console/lcd/CLCDDrawObjects.h"

#include "console/hmi/CHMIPane.h"
#include "console/lcd/CLCDGraphDevice.h"

#include <utility>

namespace {

constinit CLCDDrawObjects* g_current = nullptr;

} // namespace

CLCDDrawObjects* GetLCDDrawObjects() noexcept { return g_current; }

const SLCDFonts* GetLCDFonts() noexcept { return g_current != nullptr ? &g_current->fonts : nullptr; }

// Members initialise in their declared order, so drawScript exists before SetCurrent takes its
// address.
CLCDDrawObjects::CLCDDrawObjects(const SLCDFonts& lcdFonts)
    : fonts(lcdFonts), drawScript(lcdFonts.font14pl, lcdFonts.font5x9pl),
      m_previous(CHMIDrawScript::SetCurrent(&drawScript)), m_previousObjects(std::exchange(g_current, this))
{
    CLCDGDeviceBase::BuildNearestIndexTable();
    SetHMIDrawScriptRunner(&CHMIDrawScript::RunCurrent);
}

CLCDDrawObjects::~CLCDDrawObjects()
{
    // This runs only while these objects are still current, so a later set that is still alive
    // keeps its place.
    if (g_current == this) g_current = m_previousObjects;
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
