/*
 * Holds the sixteen preference keys in block order and the delay-unit texts, handed out as spans
 * over constant arrays. Load and Save in CAppPreferences pair word i of the block with entry i of
 * this table, so reordering entries moves values between keys in saved files.
 */
#include "app/devices/CAppPreferences.h"

#include <array>

namespace {

using F = EPreferenceForm;
using S = EPreferenceSource;

constexpr std::array<SPreferenceKey, 16> kKeys = {{
    {"Level Meter", F::OnOff, S::LevelMeter, -1},
    {"Confrim Store", F::OnOff, S::UserPrm, 0x18000013},
    {"Confirm Recall", F::OnOff, S::UserPrm, 0x18000113},
    {"Confirm Patchbay", F::OnOff, S::UserPrm, 0x18000213},
    {"Ch Select with SOLO", F::OnOff, S::UserPrm, 0x18000014},
    {"Ch Select with LAYER", F::OnOff, S::UserPrm, 0x18000015},
    {"Ch Display with Select", F::OnOff, S::UserPrm, 0x18000017},
    {"Home Screen", F::HomeScreen, S::UserPrm, 0x18000016},
    {"DCA Sel Action", F::DcaSelAction, S::UserPrm, 0x18000019},
    {"Main Fader SOF Master", F::OnOff, S::UserPrm, 0x1800001A},
    {"System Delay Unit", F::DelayUnit, S::SysPrm, 0x17000024},
    {"System CH-MUTE SEND", F::OnOff, S::SysPrm, 0x17000002},
    {"System CH-MUTE DIR OUT", F::OnOff, S::SysPrm, 0x17000003},
    {"System MAIN OPTION EXCL LRC ASGN", F::OnOff, S::SysPrm, 0x17000028},
    {"Synchronize Transfer", F::Integer, S::SyncTransfer, -1},
    {"Synchronize User Libraries", F::OnOff, S::SyncUserLibraries, -1},
}};
// Load and Save index the block and this table with the same i, so their lengths must match.
static_assert(kKeys.size() == std::tuple_size_v<SPreferenceBlock>);

// Indexed by delay-unit value + 1: value -1 is "Sample" and 7 is "Frame 30fps". A stored text not
// in the list reads back as index 0, which is value -1.
constexpr std::array<const char*, 9> kDelayUnits = {
    "Sample", "msec", "Note", "Meter", "Feet", "Frame 24fps", "Frame 25fps", "Frame 29.97fps", "Frame 30fps",
};
static_assert(kDelayUnits.size() == 9);

} // namespace

std::span<const SPreferenceKey> PreferenceKeys() { return kKeys; }

std::span<const char* const> DelayUnitTexts() { return kDelayUnits; }
