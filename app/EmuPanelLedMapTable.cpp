#include "app/EmuPanelUpdates.h"

#include <array>

namespace {

constexpr std::array<SEmuPanelLed, 52> kLedMap{{
    // Screen keys, then GATE/EXP, COMP, EQ, SENDS and HELP.
    {0, 400}, {1, 401}, {2, 402}, {3, 403}, {4, 404}, {5, 405}, {6, 406}, {7, 407}, {8, 408}, {9, 409},
    {10, 410}, {11, 411}, {12, 412}, {13, 413}, {14, 414}, {15, 415}, {16, 416}, {17, 417},
    // ON FADER.
    {71, 418},
    // Layer keys.
    {23, 0}, {24, 1}, {25, 2}, {26, 3}, {27, 4}, {28, 5}, {29, 6}, {30, 7},
    // AUX 1-8 and MTX 1-4.
    {31, 600}, {32, 601}, {33, 602}, {34, 603}, {35, 604}, {36, 605}, {37, 606}, {38, 607},
    {39, 700}, {40, 701}, {41, 702}, {42, 703},
    // User-defined keys 1-8.
    {43, 500}, {44, 501}, {45, 502}, {46, 503}, {47, 504}, {48, 505}, {49, 506}, {50, 507},
    // EQ band keys 1-4.
    {67, 800}, {68, 801}, {69, 802}, {70, 803},
    {-1, -1},
}};
static_assert(kLedMap.back().ledId < 0, "the map ends with a negative id");

} // namespace

std::span<const SEmuPanelLed> EmuPanelLedMap() noexcept { return kLedMap; }
