/*
 * Checks that a scene store builds its sixteen checkers in a fixed index order, each bound back to
 * that store. It also checks that the gate and compressor switch checkers watch parameters 16 and
 * 39.
 */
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

#include <gtest/gtest.h>

#include <array>

namespace {

template <class T>
bool Is(const CScenePrmChecker& c)
{
    // True when the checker's dynamic type is T or derives from T.
    return dynamic_cast<const T*>(&c) != nullptr;
}

TEST(SceneCheckerTableTest, EveryStoreBuildsTheSixteenCheckersInOrder)
{
    std::array<std::uint8_t, prm::kMixSceneSize> image{};
    // No extras pointer and no checker factory are given, so the store builds its default checker
    // set.
    CSceneRW store(prm::MixSceneSpan(image), nullptr);
    using Test = bool (*)(const CScenePrmChecker&);
    constexpr std::array<Test, kSceneCheckerCount> kExpected = {
        Is<CPrmCheckerLink>,     Is<CPrmCheckerChGateSw>, Is<CPrmCheckerChCompSw>,   Is<CPrmCheckerGeqSel>,
        Is<CPrmCheckerExtInsAsgn>, Is<CPrmCheckerFxDelay>, Is<CPrmCheckerMainMute>,  Is<CPrmCheckerMainC>,
        Is<CPrmCheckerFxAlgo>,   Is<CPrmCheckerSolo>,     Is<CPrmCheckerMuteGrp>,    Is<CPrmCheckerDcaGrpAsgn>,
        Is<CPrmCheckerMemRec>,   Is<CPrmCheckerInBrd>,    Is<CPrmCheckerMonitor>,    Is<CPrmCheckerDelayTime>,
    };
    for (int n = 0; n < kSceneCheckerCount; ++n) {
        SCOPED_TRACE(n);
        // The array index is the checker number, so any change to the construction order fails
        // here row by row.
        EXPECT_TRUE(kExpected[static_cast<std::size_t>(n)](store.GetChecker(n)));
        EXPECT_EQ(&store.GetChecker(n).GetSceneStore(), &store);
    }
    // The static_cast relies on the loop above having proven the dynamic types of these two
    // entries.
    EXPECT_EQ(static_cast<const CPrmCheckerChSw&>(store.GetChecker(kSceneCheckerChGateSw)).GetSwitchParam(), 16);
    EXPECT_EQ(static_cast<const CPrmCheckerChSw&>(store.GetChecker(kSceneCheckerChCompSw)).GetSwitchParam(), 39);
}

} // namespace
