#pragma once

// The rows of a USB-memory file list by name, and choosing one by name.

#include "console/screens/disk/CLCDCrsFileList.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::string> ListedNames(CLCDCrsFileList* list)
{
    std::vector<std::string> names;
    for (std::int32_t row = 0; list != nullptr && list->GetEntryAt(row) != nullptr; ++row) {
        names.push_back(list->GetEntryAt(row)->GetName());
    }
    return names;
}

// False when no row has the name.
inline bool SelectListed(CLCDCrsFileList* list, const std::string& name)
{
    for (std::int32_t row = 0; list != nullptr && list->GetEntryAt(row) != nullptr; ++row) {
        if (list->GetEntryAt(row)->GetName() == name) {
            return list->GetScrollList().Select(row) || list->GetScrollList().GetSelected() == row;
        }
    }
    return false;
}

} // namespace test
