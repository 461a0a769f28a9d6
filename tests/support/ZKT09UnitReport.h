#pragma once

// KP-9 units the console reports on a ZIRA port, for the tests that need
// units on a port without the console sending its list.

#include "console/kp9/CZKT09Model.h"
#include "console/kp9/ZKT09Image.h"
#include "console/params/CPrmRW.h"
#include "console/screens/kp9/ZKT09Kit.h"
#include "console/stage/CZiraSplitDevInfoManager.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

namespace test {

namespace detail {

// Lists the units, each named "MIX <unit>" in the remote KP-9 memory when asked.
inline void ReportZKT09Units(int port, std::span<const int> units, bool named)
{
    CZiraSplitDevInfoManager& manager = GetZiraSplitDevManager(port);
    for (const int unit : units) {
        SZiraSplitDevInfo entry;
        entry.serial = static_cast<std::uint32_t>(0x100 + unit);
        entry.id = static_cast<std::int16_t>(unit);
        entry.model = CZiraSplitDevInfoManager::kPersonalMixerKind;
        CZiraSplitDevInfoManager::PostAddUnit(manager, entry, false);
        if (!named) continue;
        const std::string name = "MIX " + std::to_string(unit) + "   ";
        for (int i = 0; i < 8; ++i) {
            (void)GetRemoteZKT09PrmRW().SetClamped(
                ZKT09OnUnit(kp9::kUnitName, port, unit) | static_cast<prm::Address>(i << 7),
                name[static_cast<std::size_t>(i)]);
        }
    }
    manager.GetUnitList().Rebuild(false);
}

} // namespace detail

// Lists the units on the port at once.
inline void ReportZKT09Units(int port, std::initializer_list<int> units)
{
    detail::ReportZKT09Units(port, std::span<const int>(units.begin(), units.size()), false);
}

// Lists the units on the port, named "MIX <unit>" on the console.
inline void ReportNamedZKT09Units(int port, std::span<const int> units)
{
    detail::ReportZKT09Units(port, units, true);
}

} // namespace test
