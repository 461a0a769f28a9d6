#pragma once

// The memory recorder's two input levels are kept equal.

#include "console/params/CPrmChecker.h"

// Scene checker 13.
class CPrmCheckerMemRec : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    void AfterWrite(prm::Address address, std::int32_t value) override;
};
