#include "console/params/CPrmCheckerMonitor.h"

#include "console/params/CSceneRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

namespace {

using namespace prm;

constexpr int kMonitorFollower = 13;

} // namespace

bool CPrmCheckerMonitor::Check(Address address, std::int32_t value)
{
    if (BlockOf(address) == kBlockTalkback && ParamOf(address) == kTalkbackOn) {
        CPrmFlagRW& store = GetStore();
        if (store.Get(MakeAddress(kBlockMonitor, 0, 0, kMonitorFollowOn)) != 0) {
            (void)SetPrmWithFlags(store, MakeAddress(kBlockMonitor, 0, 0, kMonitorFollower), value, kFollowUpFlags);
        }
    }
    return true;
}

bool CPrmCheckerMonitor::BeforeExtras(SceneExtrasSpan record)
{
    if (GetSysPrmValue(kSysRecallMonitorLevel) == 0) {
        const Address level = MakeAddress(kBlockMonitor, 0, 0, kMonitorLevel);
        const std::int32_t current = GetStore().Get(level);
        // A store over the incoming record alone: the monitor lives in the
        // record, so the image part is neither read nor written and one
        // zeroed image serves every load (no 15 KB to clear each time).
        static std::array<std::uint8_t, kMixSceneSize> noImage{};
        CSceneRW incoming(noImage, record.data(), prm::PlainSceneChecker);
        (void)SetPrmWithFlags(incoming, level, current, 0);
    }
    return true;
}
