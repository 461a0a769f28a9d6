/*
 * Maps a four-character group tag to its EXNPJSceneGroup by the tag's position in a table kept in
 * the enum's order. The static_assert holds the table and the enum count equal.
 */
#include "console/files/CXNPJMixScenePrm.h"

#include <cstring>
#include <iterator>

namespace {

// The group tags, in the order of EXNPJSceneGroup.
constexpr char kSceneGroupTags[][5] = {"CH  ", "RTN ", "MAIN", "AUX ", "MTX ", "MGRP", "DCA ", "FX  ", "GEQ ", "XINS"};
static_assert(std::size(kSceneGroupTags) == kXNPJSceneGroups);

} // namespace

bool CXNPJMixScenePrm::FindSceneGroup(const char* tag, EXNPJSceneGroup& group) noexcept
{
    for (std::size_t i = 0; i < kXNPJSceneGroups; ++i) {
        // At most four characters are compared, and every table tag has exactly four.
        if (std::strncmp(kSceneGroupTags[i], tag, 4) == 0) {
            group = static_cast<EXNPJSceneGroup>(i);
            return true;
        }
    }
    return false;
}
