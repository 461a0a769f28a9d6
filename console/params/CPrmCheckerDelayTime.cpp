/*
 * Keeps each delay's time in microseconds and its sample count in step, using the system store's
 * sampling rate and delay unit. ResyncDelay derives one value from the other, and ResyncAllDelays
 * applies it to main 0 and 1, main C, 8 aux buses, 4 matrices and the monitor.
 * CPrmCheckerDelayTime checks single writes and refuses a bus write made in the other unit.
 * Otherwise it writes the partner value, and it resynchronises an incoming scene image.
 * CPrmCheckerSysDelayUnit resynchronises the checked scene store when the rate changes or a system
 * image arrives, using the new rate.
 */
#include "console/params/CPrmCheckerDelayTime.h"

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmDelayUnits.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>

namespace {

using namespace prm;

// Bus delays use parameters 100 (time) and 101 (samples); the monitor uses 11 and 12.
constexpr int kBusTime = 100;
constexpr int kBusSamples = 101;
constexpr int kMonitorTime = 11;
constexpr int kMonitorSamples = 12;
constexpr std::uint32_t kFollowFlags = kPrmFlagForward;
constexpr std::uint32_t kClampFlags = 14;

bool IsDelayBus(int block) noexcept
{
    // The blocks whose delay uses the bus parameter numbers.
    return block == kBlockAux || block == kBlockMain || block == kBlockMtx || block == kBlockMainC;
}

// Only what the store can resolve is resynchronised (an image hook's store
// may lack the monitor record).
bool Resolves(CPrmFlagRW& store, Address address)
{
    // Only whether the address resolves matters; r is discarded.
    SPrmResolved r;
    return store.Resolve(address, r);
}

} // namespace

int CurrentSamplingRate() { return GetSysPrmValue(kSysRate); }

int CurrentDelayUnit() { return GetSysPrmValue(kSysDelayUnit); }

void ResyncDelay(int rate, CPrmFlagRW& store, Address timeAddress, Address samplesAddress)
{
    if (!Resolves(store, timeAddress) || !Resolves(store, samplesAddress)) {
        return;
    }
    const std::int32_t t = store.Get(timeAddress);
    const std::int32_t s = store.Get(samplesAddress);
    std::int32_t follow = 0;
    // In the sample unit the count leads and is capped at the rate's maximum, then the time is
    // recomputed; otherwise the time leads and the count follows.
    if (CurrentDelayUnit() == kDelayUnitSamples) {
        follow = std::min(s, MaxDelaySamples(rate));
        const std::int32_t time = MicrosecondsFromSamples(follow, rate);
        if (time != t) {
            (void)SetPrmWithFlags(store, timeAddress, time, kFollowFlags);
        }
    } else {
        follow = SamplesFromMicroseconds(t, rate);
    }
    // A parameter is written only when its value differs.
    if (follow != s) {
        (void)SetPrmWithFlags(store, samplesAddress, follow, kFollowFlags);
    }
}

void ResyncAllDelays(int rate, CPrmFlagRW& store)
{
    auto bus = [rate, &store](int block, int index) {
        ResyncDelay(rate, store, MakeAddress(block, index, 0, kBusTime), MakeAddress(block, index, 0, kBusSamples));
    };
    bus(kBlockMain, 0);
    bus(kBlockMain, 1);
    bus(kBlockMainC, 0);
    for (int a = 0; a < 8; ++a) {
        bus(kBlockAux, a);
    }
    for (int m = 0; m < 4; ++m) {
        bus(kBlockMtx, m);
    }
    ResyncDelay(rate, store, MakeAddress(kBlockMonitor, 0, 0, kMonitorTime),
                MakeAddress(kBlockMonitor, 0, 0, kMonitorSamples));
}

bool CPrmCheckerDelayTime::Check(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    int timeParam = -1;
    int samplesParam = -1;
    bool unitMatters = true;
    if (IsDelayBus(block)) {
        timeParam = kBusTime;
        samplesParam = kBusSamples;
    } else if (block == kBlockMonitor) {
        timeParam = kMonitorTime;
        samplesParam = kMonitorSamples;
        // The monitor delay may be set in either unit.
        unitMatters = false;
    }
    if (param != timeParam && param != samplesParam) {
        return true;
    }
    const int rate = CurrentSamplingRate();
    const std::int32_t largest = MaxDelaySamples(rate);
    const bool sampleUnit = CurrentDelayUnit() == kDelayUnitSamples;
    // Clearing the low 16 bits and OR-ing in the partner's parameter gives the partner on the same
    // element.
    const Address element = address & 0xFFFF0000u;
    const Address samples = element | static_cast<Address>(samplesParam);
    const Address time = element | static_cast<Address>(timeParam);
    CPrmFlagRW& store = GetStore();
    if (param == timeParam) {
        // A bus time written while the unit is samples is refused outright.
        if (unitMatters && sampleUnit) {
            return false;
        }
        (void)SetPrmWithFlags(store, samples, std::min(SamplesFromMicroseconds(value, rate), largest), kFollowFlags);
        return true;
    }
    if (unitMatters && !sampleUnit) {
        return false;
    }
    std::int32_t s = value;
    if (s > largest) {
        // The largest count is stored instead of the value asked for.
        (void)SetPrmWithFlags(store, samples, largest, kClampFlags);
        s = largest;
    }
    (void)SetPrmWithFlags(store, time, MicrosecondsFromSamples(s, rate), kFollowFlags);
    // Above the largest count, the capped count and its time are already stored, and false refuses
    // the write of the value asked for.
    return value <= largest;
}

bool CPrmCheckerDelayTime::BeforeImage(MixSceneSpan image)
{
    // Works on the image in place through a scene store with the plain checker.
    CSceneRW incoming(image, nullptr, prm::PlainSceneChecker);
    ResyncAllDelays(CurrentSamplingRate(), incoming);
    return true;
}

bool CPrmCheckerSysDelayUnit::Check(Address address, std::int32_t value)
{
    // The incoming rate is used before the system store holds it.
    if (BlockOf(address) == kBlockSys && ParamOf(address) == kSysRate) {
        if (CSceneRW* scene = GetSysCheckedSceneStore()) {
            ResyncAllDelays(value, *scene);
        }
    }
    return true;
}

bool CPrmCheckerSysDelayUnit::BeforeImage(std::span<std::uint8_t, kSysImageSize> image)
{
    CSysPrmRW incoming(image.data(), nullptr);
    if (CSceneRW* scene = GetSysCheckedSceneStore()) {
        // The rate comes from the incoming image, while CurrentDelayUnit still reads the delay
        // unit from the system store.
        ResyncAllDelays(incoming.Get(SysPrmAddress(kSysRate)), *scene);
    }
    return true;
}
