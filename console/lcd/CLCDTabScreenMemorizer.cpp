/*
 * Sends a screen request either to the LCD window group's deferred request or to the generic
 * screen change of any other group.
 */
#include "console/lcd/CLCDTabScreenMemorizer.h"

#include "console/hmi/CHMIRefRegistry.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDWindow.h"

#include <cstdint>

bool CLCDTabScreenMemorizer::OpenTab(int index, CHMIWindow* /*argument*/) const
{
    return ShowScreen(GetTabEntry(index));
}

bool ShowScreen(const CHMILayout* screen)
{
    CHMIWindowGroup* group = GetCurrentWindowGroup();
    if (screen == nullptr || group == nullptr) {
        return false;
    }
    // For an LCD group, true means only that the screen was requested. Apart from the group's
    // first request, the change happens on its next tick.
    if (auto* lcd = dynamic_cast<CLCDWindowGroup*>(group); lcd != nullptr) {
        lcd->RequestScreen(screen);
        return true;
    }
    return ChangeScreen(group, screen);
}

bool OpenMemorizedScreenFKeyCallback(std::intptr_t memorizer, CHMIFKeyCmdr* /*commander*/)
{
    const auto* memo = HMIRefOfArgument<CHMIMemorizer>(memorizer);
    // A null memorizer or a null current entry gives false.
    return memo != nullptr && ShowScreen(memo->GetCurrentEntry());
}
