#pragma once

// Bus delays are stored twice: as a time in microseconds and as a sample
// count at the current sampling rate. In the sample unit (system parameter
// 36 = -1) the count leads and the time follows; in every time unit the time
// leads. These checkers keep each pair consistent on writes, on incoming
// scene images and when the sampling rate changes.

#include "console/params/CPrmChecker.h"

#include <cstdint>

class CPrmFlagRW;

// Writes (flags 4) whichever of the pair follows the other at the rate.
void ResyncDelay(int rate, CPrmFlagRW& store, prm::Address timeAddress, prm::Address samplesAddress);
// MAIN 0, MAIN 1, MAIN C, AUX 0-7, MTX 0-3 and the monitor, in this order.
void ResyncAllDelays(int rate, CPrmFlagRW& store);

// The system's sampling rate (system parameter 0) and delay unit (36).
[[nodiscard]] int CurrentSamplingRate();
[[nodiscard]] int CurrentDelayUnit();

// Scene checker 16.
class CPrmCheckerDelayTime : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(prm::MixSceneSpan image) override;
};

// System checker 3: a new sampling rate rescales every delay of the current scene.
class CPrmCheckerSysDelayUnit : public CSysPrmChecker {
public:
    using CSysPrmChecker::CSysPrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    bool BeforeImage(std::span<std::uint8_t, kSysImageSize> image) override;
};
