/*
 * A fixed table of the nine models offered on each port. Each entry holds a display name, a number
 * and a model constant. ZiraModelEntries exposes the table as a span.
 */
#include "app/CDlgZiraConfig.h"

namespace {

constexpr SZiraModelEntry kEntries[] = {
    {"(No Device)", -1, kZiraNoDevice},
    {"NB-62", 151, kZiraNB62},
    {"NB-26", 150, kZiraNB26},
    {"NB-70S", 152, kZiraNB70S},
    {"NB-22", 183, kZiraNB22},
    {"NB-70M", 184, kZiraNB70M},
    {"NB-77D", 187, kZiraNB77D},
    {"HR-90", 188, kZiraHR90},
    {"KQ-46e", 189, kZiraKQ46e},
};
// Adding or removing an entry breaks the build until this count is changed.
static_assert(std::size(kEntries) == 9, "nine models on every port");

} // namespace

std::span<const SZiraModelEntry> ZiraModelEntries() { return kEntries; }
