#pragma once

// Stereo links of input channels, AUX, MAIN and matrix buses: linking a pair
// copies every shared setting of one side onto the other, with the sends into
// the pair and the group assignments; the link state lives on the even side.

#include "console/params/CPrmChecker.h"

// Scene checker 1.
class CPrmCheckerLink : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    void AfterWrite(prm::Address address, std::int32_t value) override;

    // False for the per-side parameters (name, colour, link, pans, key-in
    // sources ...), true for every other parameter number.
    [[nodiscard]] static bool IsPairSharedPrm(int param) noexcept;

private:
    [[nodiscard]] bool LinkPair(int block, int a, std::int32_t v);
};
