/*
 * Holds the nine model entries offered on every ZIRA port tab, in pop-up order, and hands them out
 * as a read-only span.
 */
#include "app/dialogs/CDlgZiraConfig.h"

namespace {

constexpr SZiraModelEntry kEntries[] = {
    {"(No Device)", -1, kZiraIndexNoDevice},
    {"NB-62", 151, 2},
    {"NB-26", 150, 3},
    {"NB-70S", 152, kZiraIndexNB70S},
    {"NB-22", 183, 6},
    {"NB-70M", 184, 7},
    {"NB-77D", 187, 10},
    {"HR-90", 188, 11},
    {"KQ-46e", 189, 13},
};
static_assert(std::size(kEntries) == 9, "nine models on every port");

} // namespace

std::span<const SZiraModelEntry> ZiraModelEntries() { return kEntries; }
