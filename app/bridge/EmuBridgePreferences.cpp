/*
 * Reads and applies the preference block, clears the link's online settings, starts sectioned
 * initialisation and reports which libraries hold locked entries. User preferences go through a
 * temporary copy of the current user's image. Reads take their values from that copy. Applies
 * write into the copy and load it back whole at the end, after which the surface listeners
 * refresh. The level-meter preference lives in an atomic, so the MIDI input thread can read it
 * while the main thread writes it.
 */
#include "app/bridge/EmuBridgeState.h"

#include "console/params/CSysPrmStores.h"
#include "console/params/CUsrPrmRW.h"
#include "framework/LThreadMsgHandler.h"

#include <cstring>

// The preferences as the console keeps them, and the console's initialisation.

using emu_bridge::Console;
using emu_bridge::kSysFlags;
using emu_bridge::kUserFlags;
using emu_bridge::SysAddress;

namespace {

// The "Level Meter" preference; read on the MIDI input thread.
constinit std::atomic<bool> g_levelMeterOn{true};

// System settings of the console link that the desktop clears: the online
// state and the two sync switches.
constexpr int kOnlineParams[] = {0x23, 0x38, 0x39};

// The current user's preferences in a temporary store of their own.
void CopyCurrentUser(CTmpUsrPrmRW& copy)
{
    // With no current user or no image, nothing is copied and the copy keeps whatever CTmpUsrPrmRW
    // starts with.
    const SEmuConsole& c = Console();
    if (c.currentUser != nullptr && c.currentUser->GetImage() != nullptr) {
        std::memcpy(copy.GetTmpImage().data(), c.currentUser->GetImage(), CUsrPrmRW::kImageSize);
    }
}

} // namespace

// Acquire pairs with the release store in EmuApplyPreferences.
bool EmuIsLevelMeterOn() { return g_levelMeterOn.load(std::memory_order_acquire); }

void EmuReadPreferences(SPreferenceBlock& block)
{
    CTmpUsrPrmRW user;
    CopyCurrentUser(user);
    const auto keys = PreferenceKeys();
    // The block and PreferenceKeys() are indexed together, so the keys must hold at least
    // block.size() entries.
    for (std::size_t i = 0; i < block.size(); ++i) {
        const SPreferenceKey& key = keys[i];
        std::int32_t& word = block[i];
        switch (key.source) {
        case EPreferenceSource::LevelMeter:
            word = EmuIsLevelMeterOn() ? 1 : 0;
            break;
        case EPreferenceSource::UserPrm:
            // Checking currentUser keeps an uncopied temporary image from ever being reported.
            word = Console().currentUser ? user.Get(key.address) : 0;
            break;
        case EPreferenceSource::SysPrm:
            word = Console().systemStore ? Console().systemStore->Get(key.address) : 0;
            break;
        case EPreferenceSource::SyncTransfer:
            word = Console().link ? Console().link->GetSyncTransferDirection() : 0;
            break;
        case EPreferenceSource::SyncUserLibraries:
            word = Console().link && Console().link->GetSyncUserLibraries() ? 1 : 0;
            break;
        }
    }
}

void EmuApplyPreferences(const SPreferenceBlock& block)
{
    SEmuConsole& c = Console();
    const auto keys = PreferenceKeys();
    // Starting from the current image keeps the user preferences that the block does not change.
    CTmpUsrPrmRW user;
    CopyCurrentUser(user);
    for (std::size_t i = 0; i < block.size(); ++i) {
        const SPreferenceKey& key = keys[i];
        const std::int32_t word = block[i];
        switch (key.source) {
        case EPreferenceSource::LevelMeter:
            g_levelMeterOn.store(word != 0, std::memory_order_release);
            if (c.meters) {
                c.meters->SetLevelMeterOn(word != 0);
                // Tells the meter service to send its request at the next periodic work, so the
                // new setting takes effect.
                c.meters->MarkRequestDue();
            }
            // Turning the meters off also posts a meter reset to the main frame.
            if (word == 0 && c.mainFrame) (void)c.mainFrame->Post(kMsgResetMeters, 0, 0);
            break;
        // The word lands only in the copy, which reaches the user when the loop ends; the write's
        // result is ignored.
        case EPreferenceSource::UserPrm:
            (void)user.SetIfInRange(key.address, word, kUserFlags);
            break;
        case EPreferenceSource::SysPrm:
            if (c.systemStore) (void)SetPrmWithFlags(*c.systemStore, key.address, word, kSysFlags);
            break;
        case EPreferenceSource::SyncTransfer:
            if (c.link) c.link->SetSyncTransferDirection(word);
            break;
        case EPreferenceSource::SyncUserLibraries:
            if (c.link) c.link->SetSyncUserLibraries(word != 0);
            break;
        }
    }
    // The whole image is loaded once after the loop, so the listeners refresh once for the entire
    // block.
    if (c.currentUser) {
        c.currentUser->LoadImage(user.GetTmpImage().data());
        if (c.surface) c.surface->ApplyUserPreferences();
    }
}

void EmuClearOnlineParams()
{
    if (Console().systemStore == nullptr) return;
    for (const int param : kOnlineParams) {
        (void)SetPrmWithFlags(*Console().systemStore, SysAddress(param), 0, kSysFlags);
    }
}

// --------------------------------------------------------------- initialisation

void EmuInitialize(std::uint8_t mixer, std::uint8_t system, std::uint8_t scenes, std::uint8_t libraries,
                   bool includeLocked)
{
    if (Console().system == nullptr) return;
    // For example, mixer and scenes set give 1 | 4 = 5, matching the section bits of
    // RunInitialize.
    const std::int32_t sections = (mixer ? 1 : 0) | (system ? 2 : 0) | (scenes ? 4 : 0) | (libraries ? 8 : 0);
    Console().system->RunInitialize(sections, includeLocked);
}

std::int32_t EmuGetLockedDataMask()
{
    CEmuLibraryServices* libs = Console().libraries;
    if (libs == nullptr) return 0;
    // Bit 0 is the scene memory.
    std::int32_t mask = libs->HasLockedEntry(CEmuLibraryServices::kSceneMemory) ? 1 : 0;
    for (std::int32_t lib = 1; lib <= CEmuLibraryServices::kUserLibraryCount; ++lib) {
        // Libraries 1-4 take bits 1-4, 5-12 bits 6-13; bit 5 stays free.
        const std::int32_t bit = lib <= 4 ? lib : lib + 1;
        // Library 5 sets bit 6 and library 12 sets bit 13; with everything locked the mask is
        // 0x3FDF.
        if (libs->HasLockedEntry(lib)) mask |= 1 << bit;
    }
    return mask;
}
