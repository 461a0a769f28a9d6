#pragma once

// Hands every solo switch written with flag 1 to the store's solo manager,
// which writes the resulting solos itself; while the console link is online
// the console does this and solo writes pass.

#include "console/params/CPrmChecker.h"

// Scene checker 10.
class CPrmCheckerSolo : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    void AfterWrite(prm::Address /*address*/, std::int32_t /*value*/) override {}
    bool BeforeImage(prm::MixSceneSpan image) override;
};
