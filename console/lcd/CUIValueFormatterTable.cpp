/*
 * Builds the one constant set of shared formatters at compile time and hands out a reference to
 * it. Each text list ends in a null, which the list formatter's constructor uses to count the
 * texts and find the widest. Because of constinit every member must be built by constexpr
 * constructors, so the set exists before any code runs and needs no start-up order.
 */
#include "console/lcd/CUIValueFormatterObjects.h"

namespace {

constexpr const char* kPickOff[] = {"PRE PHASE", "PRE EQ", "PRE FADER", "POST FADER", nullptr};
constexpr const char* kPickOffShort[] = {"PRE PHASE", "PRE EQ", "PRE FD", "PST FD", nullptr};
constexpr const char* kPhase[] = {"NORMAL", "INVERT", nullptr};
constexpr const char* kNoteValues[] = {"OFF",  "1/64T", "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D",
                                       "1/16", "1/8T",  "1/16D", "1/8", "1/4T",  "1/8D", "1/4",   "1/2T",
                                       "1/4D", "1/2",   "1/1T", "1/2D",  "1/1",   nullptr};
constexpr const char* kFilterTypes[] = {"PEAK", "LSV", "HSV", "LPF1", "HPF1", "LPF2", "HPF2", "BPF", "BEF", "THRU",
                                        nullptr};

// Both counts include the terminating null: 21 note values and 10 filter types. A changed list
// fails the build here.
static_assert(std::size(kNoteValues) == 22);
static_assert(std::size(kFilterTypes) == 11);

// Designated initializers must follow the member order of SUIValueFormatters.
constinit const SUIValueFormatters g_formatters{
    .level = {},
    .levelNU = {},
    .db = {},
    .db01 = {},
    .pan = {},
    .freq = {},
    .q = {},
    .msec = {},
    .ms01 = {},
    .gainIB = {},
    .gainStIn = {},
    .outATT = {},
    .blank = {},
    .pickOff = CUIValueFormatterStr(kPickOff),
    .pickOffShort = CUIValueFormatterStr(kPickOffShort),
    .phase = CUIValueFormatterStr(kPhase),
    .offOn = {},
    .timeMin = {},
    .delayMs = CUIValueFormatterDecimal(4, 1, "ms"),
    .delayMetres = CUIValueFormatterDecimal(4, 1, "m"),
    .delayFeet = CUIValueFormatterDecimal(4, 0, "ft"),
    .delayFrames = CUIValueFormatterDecimal(4, 0, "F"),
    .noteValues = CUIValueFormatterStr(kNoteValues),
    .faderLevel = CUIValueFormatterDBInf(4, 1),
    .freq3 = {},
    .levelOnly = {},
    .filterTypes = CUIValueFormatterStr(kFilterTypes),
    .decimal1 = CUIValueFormatterDecimal(4, 1),
    .decimal2 = CUIValueFormatterDecimal(4, 2),
    .scene = {},
    .userLayer = {},
    .seconds = CUIValueFormatterDecimal(4, 1, "sec"),
};

}  // namespace

const SUIValueFormatters& UIValueFormatters() noexcept { return g_formatters; }
