/*
 * The fixture's scene store gets the six system-side checkers from SystemSideCheckers and a base
 * checker at every other number, so tests see those checkers alone. The scene store is registered
 * as the store that system writes check against, and recording hooks capture system sends. The
 * destructor removes both and restores the console model word.
 */
#pragma once

// Fixture of the system, user and checker tests: the default console image
// with a scene store carrying the system-side scene checkers, the system
// stores over its system record, notifiers over a hand-driven service.

#include "PrmTestSupport.h"

#include "console/params/CConsoleModel.h"
#include "console/params/CPrmCheckerDelayTime.h"
#include "console/params/CPrmCheckerInBrd.h"
#include "console/params/CPrmCheckerMainC.h"
#include "console/params/CPrmCheckerMainMute.h"
#include "console/params/CPrmCheckerMemRec.h"
#include "console/params/CPrmCheckerMonitor.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/PrmImageDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

inline std::unique_ptr<CScenePrmChecker> SystemSideCheckers(int n, CSceneRW& store)
{
    // Factory the scene store calls with a checker number; each number outside the six listed
    // cases gets a base CScenePrmChecker, so every index still holds a checker.
    switch (n) {
    case kSceneCheckerMainMute:
        return std::make_unique<CPrmCheckerMainMute>(store);
    case kSceneCheckerMainC:
        return std::make_unique<CPrmCheckerMainC>(store);
    case kSceneCheckerMemRec:
        return std::make_unique<CPrmCheckerMemRec>(store);
    case kSceneCheckerInBrd:
        return std::make_unique<CPrmCheckerInBrd>(store);
    case kSceneCheckerMonitor:
        return std::make_unique<CPrmCheckerMonitor>(store);
    case kSceneCheckerDelayTime:
        return std::make_unique<CPrmCheckerDelayTime>(store);
    default:
        return std::make_unique<CScenePrmChecker>(store);
    }
}

struct SRecordedSysHooks : CSysStoreHooks {
    struct SSent {
        int target;
        prm::Address address;
        std::int32_t value;
    };
    std::vector<SSent> sent;
    void SendSysParam(int target, prm::Address address, std::int32_t value) override
    {
        // Keeps target, address and value in call order.
        sent.push_back({target, address, value});
    }
};

class CSysFixture : public CPrmModelFixture {
public:
    CSysFixture()
    {
        prm::ApplyConsoleImageMode(console.data(), kPrmModeDefault);
        (void)prm::ApplySys2RecordMode(sys2.data(), kPrmModeDefault);
        SetSysCheckedSceneStore(&scene);
        SetSysStoreHooks(&sysHooks);
    }
    ~CSysFixture()
    {
        SetSysStoreHooks(nullptr);
        SetSysCheckedSceneStore(nullptr);
        CConsoleModel::Word() = CConsoleModel::kDefaultWord;
    }
    CSysFixture(const CSysFixture&) = delete;
    CSysFixture& operator=(const CSysFixture&) = delete;

    std::uint8_t* Mix() { return console.data() + prm::kImageMixOffset; }
    std::uint8_t* Extras() { return console.data() + prm::kImageMonitorOffset; }
    std::uint8_t* SysRecord() { return console.data() + prm::kImageSysOffset; }

    // Sets a value without asking anybody.
    void Put(prm::Address a, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(scene, a, v, 8)); }
    // Uses the same flag value as Put, against the system store.
    void PutSys(int p, std::int32_t v) { ASSERT_TRUE(SetPrmWithFlags(sys, SysPrmAddress(p), v, 8)); }

    std::vector<std::uint8_t> console = std::vector<std::uint8_t>(prm::kConsoleImageSize);
    std::array<std::uint8_t, prm::kSys2RecordBytes> sys2{};
    // scene and sys point into console, so they are declared after it. scene takes the factory
    // above instead of the full checker set.
    CSceneRW scene{prm::MixSceneSpan(Mix(), prm::kMixSceneSize), Extras(), SystemSideCheckers};
    CPrmSysPrmRW sys{SysRecord(), sys2.data()};
    SRecordedSysHooks sysHooks;
};

} // namespace test
