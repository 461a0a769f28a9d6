#pragma once

// MAIN C and the centre sends of the LCR system: the MAIN C fader follows the
// MAIN fader keeping the offset of the two reference levels, two centre-send
// switches stay exclusive, and the AUX pair that feeds the centre bus cannot
// be linked.

#include "console/params/CPrmChecker.h"

// Scene checker 8.
class CPrmCheckerMainC : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;

    [[nodiscard]] bool Check(prm::Address address, std::int32_t value) override;
    void AfterWrite(prm::Address address, std::int32_t value) override;

    // The AUX that feeds the centre bus (system 74) while the LCR system is on, else -1.
    [[nodiscard]] static int CenterBusAux();
};
