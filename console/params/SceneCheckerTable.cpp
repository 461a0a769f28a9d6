// The checkers every scene store builds, in the order they are asked.

#include "console/params/CPrmCheckerChSw.h"
#include "console/params/CPrmCheckerDelayTime.h"
#include "console/params/CPrmCheckerFx.h"
#include "console/params/CPrmCheckerFxDelay.h"
#include "console/params/CPrmCheckerGroup.h"
#include "console/params/CPrmCheckerInBrd.h"
#include "console/params/CPrmCheckerLink.h"
#include "console/params/CPrmCheckerMainC.h"
#include "console/params/CPrmCheckerMainMute.h"
#include "console/params/CPrmCheckerMemRec.h"
#include "console/params/CPrmCheckerMonitor.h"
#include "console/params/CPrmCheckerSolo.h"
#include "console/params/CSceneRW.h"

#include <array>

namespace {

// Builds one checker of type T bound to the given store; each instantiation is a plain function,
// so it fits a maker slot of the table.
template <class T>
std::unique_ptr<CScenePrmChecker> Make(CSceneRW& store)
{
    return std::make_unique<T>(store);
}

// The entries give the order in which a store asks its checkers. With fewer entries than
// kSceneCheckerCount the remaining slots would hold null makers, and more entries do not compile.
constexpr std::array<SceneCheckerMaker, kSceneCheckerCount> kMakers = {
    Make<CPrmCheckerLink>,
    Make<CPrmCheckerChGateSw>,
    Make<CPrmCheckerChCompSw>,
    Make<CPrmCheckerGeqSel>,
    Make<CPrmCheckerExtInsAsgn>,
    Make<CPrmCheckerFxDelay>,
    Make<CPrmCheckerMainMute>,
    Make<CPrmCheckerMainC>,
    Make<CPrmCheckerFxAlgo>,
    Make<CPrmCheckerSolo>,
    Make<CPrmCheckerMuteGrp>,
    Make<CPrmCheckerDcaGrpAsgn>,
    Make<CPrmCheckerMemRec>,
    Make<CPrmCheckerInBrd>,
    Make<CPrmCheckerMonitor>,
    Make<CPrmCheckerDelayTime>,
};

} // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const SceneCheckerMaker, kSceneCheckerCount> SceneCheckerMakers() noexcept { return kMakers; }
