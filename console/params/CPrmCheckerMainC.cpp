/*
 * Checks the centre-bus (MAIN C) behaviour of the LCR system, which is on when system parameter
 * kSysLcrOn is non-zero. Check refuses a link on the AUX pair feeding the centre bus, and a
 * strip's LCR switch turning on while the centre-send lock is set. Under that lock, turning on one
 * of the two centre-send switches turns the other off. While MAIN C follows, MAIN fader moves
 * carry MAIN C at the offset between the two reference levels, and a MAIN C fader move or a follow
 * switch-on captures new references. AfterWrite copies MAIN mute, and on follow switch-on the
 * solo, onto MAIN C.
 */
#include "console/params/CPrmCheckerMainC.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>

namespace {

using namespace prm;

// Both reference levels are floored at -905 before the offset is taken.
constexpr std::int32_t kLowestReference = -905;

constexpr Address Main(int index, int param) noexcept { return MakeAddress(kBlockMain, index, 0, param); }
constexpr Address MainC(int param) noexcept { return MakeAddress(kBlockMainC, 0, 0, param); }

} // namespace

// Used by Check to find the centre AUX pair; -1 when the LCR system is off.
int CPrmCheckerMainC::CenterBusAux()
{
    return GetSysPrmValue(kSysLcrOn) != 0 ? GetSysPrmValue(kSysCenterAux) : -1;
}

bool CPrmCheckerMainC::Check(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    CPrmFlagRW& store = GetStore();
    const bool lcr = GetSysPrmValue(kSysLcrOn) != 0;

    if (block == kBlockAux && param == kStripLink) {
        // Compares pair indices: with centre AUX 5, links on AUX 4 and 5 are refused. With LCR
        // off, -1 & ~1 is -2, which matches no pair, so every link passes.
        return (IndexOf(address) & ~1) != (CenterBusAux() & ~1);
    }
    if ((block == kBlockCh || block == kBlockAux) && value == 1) {
        if (param == kLcrOn) {
            return GetSysPrmValue(kSysCenterSendLock) == 0;
        }
        // Clearing the low byte and putting the other parameter number there addresses the partner
        // switch on the same element and sub-index.
        if (param == kLcrToLR || param == kLcrToC) {
            if (lcr && GetSysPrmValue(kSysCenterSendLock) != 0) {
                const int other = param == kLcrToLR ? kLcrToC : kLcrToLR;
                (void)SetPrmWithFlags(store, (address & 0xFFFFFF00u) | static_cast<Address>(other), 0, kFollowUpFlags);
            }
            return true;
        }
    }
    const bool following = lcr && store.Get(MainC(kGroupFollow)) != 0;
    // For example, with MAIN C reference -100 and MAIN 0 reference -50, a MAIN fader of -200 puts
    // MAIN C at -250. The write is refused because both values are already stored.
    if (block == kBlockMain && param == kStripFader && following && GetSysPrmValue(kSysMainCTouched) == 0) {
        const std::int32_t e = std::max(store.Get(MainC(kGroupReference)), kLowestReference);
        const std::int32_t f = std::max(store.Get(Main(0, kGroupReference)), kLowestReference);
        // The written MAIN element takes the value itself (MAIN R included),
        // and MAIN C follows at the references' offset.
        (void)SetPrmWithFlags(store, Main(IndexOf(address), kStripFader), value, kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kStripFader), value + e - f, kFollowUpFlags);
        return false;
    }
    // A direct MAIN C move re-captures both references, so the new offset is this value minus the
    // MAIN 0 fader.
    if (block == kBlockMainC && param == kStripFader && following) {
        (void)SetPrmWithFlags(store, Main(0, kGroupReference), store.Get(Main(0, kStripFader)), kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kGroupReference), value, kFollowUpFlags);
        return true;
    }
    // Turning follow on captures the current faders as references, so the offset at that moment is
    // kept.
    if (block == kBlockMainC && param == kGroupFollow && value == 1 && GetSysPrmValue(kSysMainCTouched) == 0) {
        (void)SetPrmWithFlags(store, Main(0, kGroupReference), store.Get(Main(0, kStripFader)), kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kGroupReference), store.Get(MainC(kStripFader)), kFollowUpFlags);
    }
    return true;
}

void CPrmCheckerMainC::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    CPrmFlagRW& store = GetStore();
    // Nothing is mirrored while the LCR system is off.
    if (GetSysPrmValue(kSysLcrOn) == 0) {
        return;
    }
    // A mute on either MAIN element sets MAIN C's mute to the same value while following.
    if (block == kBlockMain && param == kStripMute && store.Get(MainC(kGroupFollow)) != 0) {
        (void)SetPrmWithFlags(store, MainC(kStripMute), value, kFollowUpFlags);
        return;
    }
    // Turning follow on only adds MAIN C mute and solo when MAIN 0 has them; it never clears them.
    if (block == kBlockMainC && param == kGroupFollow && value == 1) {
        if (store.Get(Main(0, kStripMute)) != 0) {
            (void)SetPrmWithFlags(store, MainC(kStripMute), 1, kFollowUpFlags);
        }
        if (store.Get(MakeAddress(kBlockMonitor, 0, 0, kMonitorSoloLayer)) == 1 && store.Get(Main(0, kStripSolo)) != 0) {
            (void)SetPrmWithFlags(store, MainC(kStripSolo), 1, kFollowUpFlags);
        }
    }
}
