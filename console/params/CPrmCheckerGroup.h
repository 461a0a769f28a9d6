#pragma once

// Mute groups and DCA groups act on their members' own mute and solo
// switches: a group switched on mutes every assigned strip; a strip is
// unmuted only when no other active group still holds it.

#include "console/params/CPrmChecker.h"

#include <span>

class CPrmRW;

// True when no mute group but the excluded one (-1: none) is on with the member
// assigned, and no DCA but the excluded one has its mute on with the member assigned.
[[nodiscard]] bool NoOtherMuteHolds(CPrmRW& store, int exclMuteGrp, int muteParam, int exclDca, int dcaParam, int sub);
// True when no DCA but the excluded one has its solo on with the member assigned.
[[nodiscard]] bool NoOtherDcaSoloHolds(CPrmRW& store, int exclDca, int dcaParam, int sub);

// One kind of group member: its block, how many there are, and its assignment
// parameter in the mute groups and in the DCAs.
struct SGroupMemberKind {
    int block;
    int count;
    int muteParam;
    int dcaParam;
};
// CH, AUX, the MAIN bus, MTX, MAIN C, in member-list order.
[[nodiscard]] std::span<const SGroupMemberKind> GroupMemberKinds() noexcept;

// Scene checker 11: mute-group switches and assignments, and the DCA mute switch.
class CPrmCheckerMuteGrp : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;
    void AfterWrite(prm::Address address, std::int32_t value) override;
};

// Scene checker 12: DCA assignments.
class CPrmCheckerDcaGrpAsgn : public CScenePrmChecker {
public:
    using CScenePrmChecker::CScenePrmChecker;
    void AfterWrite(prm::Address address, std::int32_t value) override;
};
