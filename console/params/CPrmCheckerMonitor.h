#pragma once

// The monitor section: a monitor switch that follows the talkback switch, and
// a monitor level that scene recall leaves alone unless the system says so.

#include "console/params/CPrmChecker.h"

// Scene checker 15.
class CPrmCheckerMonitor : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeExtras(prm::SceneExtrasSpan record) override;
};
