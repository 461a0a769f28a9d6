#pragma once

// Input ports: a change of port type clears the settings of the new type,
// and the talkback microphone's settings (element 104) are carried to the
// port that feeds the talkback.

#include "console/params/CPrmChecker.h"

class CPrmFlagRW;

// Scene checker 14.
class CPrmCheckerInBrd : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;

    // Talkback microphone parameter p (14 to 16) := value on the given port (flags 14).
    static void ApplyTalkbackPort(CPrmFlagRW& store, int port, int param, std::int32_t value);
};
