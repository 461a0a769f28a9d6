/*
 * Applies one edit received from the console to an entry through its library manager, choosing the
 * manager call by operation code and passing the origin through. Each case returns the manager's
 * result unchanged, and an unknown code answers kResultError.
 */
#include "console/library/LibEditFromConsole.h"

#include "console/library/CLibManager.h"

#include <algorithm>
#include <string>

int lib::ApplyEditFromConsole(CLibManager& manager, int entry, int operation, std::span<const std::uint8_t> data,
                              std::uint16_t origin)
{
    switch (operation) {
    case kEditRename: {
        // The name as sent, cut at its length and at a terminator.
        const auto length = std::min(data.size(), static_cast<std::size_t>(manager.GetData().NameLength()));
        const std::string name(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
        // c_str ends at the first zero byte, so an embedded terminator shortens the name further.
        return manager.Rename(entry, name.c_str(), origin);
    }
    case kEditDelete:
        return manager.Delete(entry, origin);
    case kEditWriteRaw:
        return manager.SetRaw(entry, data.data(), data.size(), origin);
    case kEditInsert:
        return manager.Insert(entry, data.data(), data.size(), origin);
    case kEditClear:
        return manager.Clear(entry, origin);
    case kEditLock:
        // The lock flag is the first data byte, where any nonzero value locks. Empty data answers
        // an error.
        return data.empty() ? kResultError : manager.Lock(entry, data[0] != 0, origin);
    case kEditRecalled:
        return manager.NotifyRecalled(entry, origin);
    case kEditWriteRawAsStore:
        return manager.SetRawAsStore(entry, data.data(), data.size(), origin);
    default:
        return kResultError;
    }
}
