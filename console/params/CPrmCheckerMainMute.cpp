/*
 * Enforces the MAIN mute lock, a system parameter that keeps the MAIN L, MAIN R and MAIN C mutes
 * off. The system checker refuses the lock on any model whose code is non-zero. When the lock
 * turns on, directly or from an incoming system image, it clears the three mutes in the scene
 * store. The scene checker refuses every MAIN and MAIN C mute write while the lock is on, and
 * clears the mutes in incoming scene images.
 */
#include "console/params/CPrmCheckerMainMute.h"

#include "console/params/CConsoleModel.h"
#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

namespace {

using namespace prm;

// Flags used when the lock write is refused and forced back to 0.
constexpr std::uint32_t kLockRefusedFlags = 12;

// Clears the mutes of both MAIN elements and of MAIN C with the given flags.
void MainMutesOff(CPrmFlagRW& store, std::uint32_t flags)
{
    (void)SetPrmWithFlags(store, MakeAddress(kBlockMain, 0, 0, kStripMute), 0, flags);
    (void)SetPrmWithFlags(store, MakeAddress(kBlockMain, 1, 0, kStripMute), 0, flags);
    (void)SetPrmWithFlags(store, MakeAddress(kBlockMainC, 0, 0, kStripMute), 0, flags);
}

} // namespace

bool CPrmCheckerSysMainMute::Check(Address address, std::int32_t value)
{
    if (BlockOf(address) != kBlockSys || ParamOf(address) != kSysMainMuteLock) {
        return true;
    }
    // On any model whose code is non-zero the lock is forced to 0 and the write refused, whatever
    // the value.
    if (CConsoleModel::Code() != 0) {
        (void)SetPrmWithFlags(GetStore(), SysPrmAddress(kSysMainMuteLock), 0, kLockRefusedFlags);
        return false;
    }
    if (value != 0) {
        // Mutes are cleared only when a scene store is attached to this system checker.
        if (CSceneRW* scene = GetSysCheckedSceneStore()) {
            MainMutesOff(*scene, kFollowUpFlags);
        }
    }
    return true;
}

bool CPrmCheckerSysMainMute::BeforeImage(std::span<std::uint8_t, kSysImageSize> image)
{
    // The lock lives in the second system record, which an incoming system
    // image does not replace: it is read and corrected there.
    auto* own = dynamic_cast<CSysPrmRW*>(&GetStore());
    // The incoming store pairs the image with the live second record, or with none when the store
    // is not a CSysPrmRW.
    CSysPrmRW incoming(image.data(), own != nullptr ? own->GetRecord2() : nullptr);
    if (CConsoleModel::Code() != 0) {
        (void)SetPrmWithFlags(incoming, SysPrmAddress(kSysMainMuteLock), 0, 0);
        return true;
    }
    if (incoming.Get(SysPrmAddress(kSysMainMuteLock)) != 0) {
        if (CSceneRW* scene = GetSysCheckedSceneStore()) {
            MainMutesOff(*scene, kFollowUpFlags);
        }
    }
    return true;
}

// While the lock is on every MAIN or MAIN C mute write is refused, even a write of 0. A stored
// mute that is on is cleared, and a MAIN write clears both L and R.
bool CPrmCheckerMainMute::Check(Address address, std::int32_t /*value*/)
{
    const int block = BlockOf(address);
    if ((block != kBlockMain && block != kBlockMainC) || ParamOf(address) != kStripMute) {
        return true;
    }
    if (GetSysPrmValue(kSysMainMuteLock) == 0) {
        return true;
    }
    CPrmFlagRW& store = GetStore();
    if (store.Get(address) != 0) {
        if (block == kBlockMain) {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockMain, 0, 0, kStripMute), 0, kFollowUpFlags);
            (void)SetPrmWithFlags(store, MakeAddress(kBlockMain, 1, 0, kStripMute), 0, kFollowUpFlags);
        } else {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockMainC, 0, 0, kStripMute), 0, kFollowUpFlags);
        }
    }
    return false;
}

bool CPrmCheckerMainMute::BeforeImage(MixSceneSpan image)
{
    // With the lock on, the mutes are cleared in the incoming image with no flags.
    if (GetSysPrmValue(kSysMainMuteLock) != 0) {
        CSceneRW incoming(image, nullptr, prm::PlainSceneChecker);
        MainMutesOff(incoming, 0);
    }
    return true;
}
