#pragma once

// The MAIN mute lock (system parameter 72): on the KQ-64 it keeps the MAIN L,
// MAIN R and MAIN C mutes off; other models cannot turn it on. Also the
// system checker of the centre bus, which lets everything pass.

#include "console/params/CPrmChecker.h"

// System checker 1.
class CPrmCheckerSysMainMute : public CSysPrmChecker {
public:
    using CSysPrmChecker::CSysPrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(std::span<std::uint8_t, kSysImageSize> image) override;
};

// System checker 2.
class CPrmCheckerSysCenterBus : public CSysPrmChecker {
public:
    using CSysPrmChecker::CSysPrmChecker;

    [[nodiscard]] bool Check(prm::Address, std::int32_t) override { return true; }
    bool BeforeImage(std::span<std::uint8_t, kSysImageSize>) override { return true; }
};

// Scene checker 7.
class CPrmCheckerMainMute : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;
};
