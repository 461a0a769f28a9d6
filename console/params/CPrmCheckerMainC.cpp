#include "console/params/CPrmCheckerMainC.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"

#include <algorithm>

namespace {

using namespace prm;

constexpr int kSysCenterSendLock = 40;
constexpr int kSysMainCTouched = 55;
constexpr int kSysLcrOn = 73;
constexpr int kSysCenterAux = 74;
constexpr int kLink = 3;
constexpr int kMute = 6;
constexpr int kSolo = 7;
constexpr int kFader = 8;
constexpr int kCenterSend = 93;
constexpr int kCenterSendA = 95;
constexpr int kCenterSendB = 96;
constexpr int kFollow = 97;
constexpr int kReference = 98;
constexpr int kMonitorSoloLayer = 3;
constexpr std::int32_t kLowestReference = -905;

constexpr Address Main(int index, int param) noexcept { return MakeAddress(kBlockMain, index, 0, param); }
constexpr Address MainC(int param) noexcept { return MakeAddress(kBlockMainC, 0, 0, param); }

} // namespace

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

    if (block == kBlockAux && param == kLink) {
        return (IndexOf(address) & ~1) != (CenterBusAux() & ~1);
    }
    if ((block == kBlockCh || block == kBlockAux) && value == 1) {
        if (param == kCenterSend) {
            return GetSysPrmValue(kSysCenterSendLock) == 0;
        }
        if (param == kCenterSendA || param == kCenterSendB) {
            if (lcr && GetSysPrmValue(kSysCenterSendLock) != 0) {
                const int other = param == kCenterSendA ? kCenterSendB : kCenterSendA;
                (void)SetPrmWithFlags(store, (address & 0xFFFFFF00u) | static_cast<Address>(other), 0, kFollowUpFlags);
            }
            return true;
        }
    }
    const bool following = lcr && store.Get(MainC(kFollow)) != 0;
    if (block == kBlockMain && param == kFader && following && GetSysPrmValue(kSysMainCTouched) == 0) {
        const std::int32_t e = std::max(store.Get(MainC(kReference)), kLowestReference);
        const std::int32_t f = std::max(store.Get(Main(0, kReference)), kLowestReference);
        // The written MAIN element takes the value itself (MAIN R included),
        // and MAIN C follows at the references' offset.
        (void)SetPrmWithFlags(store, Main(IndexOf(address), kFader), value, kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kFader), value + e - f, kFollowUpFlags);
        return false;
    }
    if (block == kBlockMainC && param == kFader && following) {
        (void)SetPrmWithFlags(store, Main(0, kReference), store.Get(Main(0, kFader)), kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kReference), value, kFollowUpFlags);
        return true;
    }
    if (block == kBlockMainC && param == kFollow && value == 1 && GetSysPrmValue(kSysMainCTouched) == 0) {
        (void)SetPrmWithFlags(store, Main(0, kReference), store.Get(Main(0, kFader)), kFollowUpFlags);
        (void)SetPrmWithFlags(store, MainC(kReference), store.Get(MainC(kFader)), kFollowUpFlags);
    }
    return true;
}

void CPrmCheckerMainC::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    CPrmFlagRW& store = GetStore();
    if (GetSysPrmValue(kSysLcrOn) == 0) {
        return;
    }
    if (block == kBlockMain && param == kMute && store.Get(MainC(kFollow)) != 0) {
        (void)SetPrmWithFlags(store, MainC(kMute), value, kFollowUpFlags);
        return;
    }
    if (block == kBlockMainC && param == kFollow && value == 1) {
        if (store.Get(Main(0, kMute)) != 0) {
            (void)SetPrmWithFlags(store, MainC(kMute), 1, kFollowUpFlags);
        }
        if (store.Get(MakeAddress(kBlockMonitor, 0, 0, kMonitorSoloLayer)) == 1 && store.Get(Main(0, kSolo)) != 0) {
            (void)SetPrmWithFlags(store, MainC(kSolo), 1, kFollowUpFlags);
        }
    }
}
