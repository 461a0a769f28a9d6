/*
 * Keeps the members' own strip mute and solo switches in step with the four mute groups and four
 * DCAs after a write has been stored. The kMemberKinds table gives, for each member kind, its
 * block, element count and the assignment parameter numbers in the mute-group and DCA blocks; the
 * sub-index of a group address selects the member element. A group's on switch goes through
 * GroupSwitched, and single assignment changes are handled by the two checkers. Each checker mutes
 * a member as soon as one active group holds it. It unmutes the member only when NoOtherMuteHolds,
 * or NoOtherDcaSoloHolds for solo, finds no other holder.
 */
#include "console/params/CPrmCheckerGroup.h"

#include "console/params/CPrmRW.h"
#include "console/params/PrmCheckerSupport.h"
#include "console/params/PrmNumbers.h"

#include <array>

namespace {

using namespace prm;

// Group indices run 0 to 3 in both the mute-group block and the DCA block, and both scan helpers
// loop over this count.
constexpr int kGroups = 4;

// Rows are block, count, mute-group assignment parameter, DCA assignment parameter; for example
// AUX has 8 members, assigned by parameter 6 in a mute group and parameter 8 in a DCA.
constexpr std::array<SGroupMemberKind, 5> kMemberKinds = {{
    {kBlockCh, 32, 4, 6},
    {kBlockAux, 8, 6, 8},
    {kBlockMain, 1, 5, 7},
    {kBlockMtx, 4, 7, 9},
    {kBlockMainC, 1, 8, 10},
}};

// Matches the written parameter against the mute column for the mute-group block and the DCA
// column for any other block, so the same number can mean different kinds in the two blocks.
// Returns nullptr when no row matches, which the callers treat as "not an assignment".
const SGroupMemberKind* KindByParam(int block, int param) noexcept
{
    for (const SGroupMemberKind& k : kMemberKinds) {
        if ((block == kBlockMuteGrp ? k.muteParam : k.dcaParam) == param) {
            return &k;
        }
    }
    return nullptr;
}

// Only the value 1 counts as on; any other value, including other non-zero values, reads as off.
bool IsOn(CPrmRW& store, Address a) { return store.Get(a) == 1; }

// Writes a member's switch; the MAIN bus as a whole is both MAIN elements.
void WriteMember(CPrmFlagRW& flagStore, const SGroupMemberKind& kind, int index, int param, std::int32_t v,
                 bool wholeBus)
{
    // With wholeBus set, a MAIN member writes MAIN elements 0 and 1. Otherwise only the given
    // index is written, which for MAIN is always 0 because its count is 1.
    if (kind.block == kBlockMain && wholeBus) {
        (void)SetPrmWithFlags(flagStore, MakeAddress(kBlockMain, 0, 0, param), v, kFollowUpFlags);
        (void)SetPrmWithFlags(flagStore, MakeAddress(kBlockMain, 1, 0, param), v, kFollowUpFlags);
        return;
    }
    (void)SetPrmWithFlags(flagStore, MakeAddress(kind.block, index, 0, param), v, kFollowUpFlags);
}

// A mute group (block 10) or a DCA's mute (block 11) switched.
void GroupSwitched(CPrmFlagRW& store, int block, int g, std::int32_t value)
{
    // Visits every member of every kind whose assignment bit in group g is on; unassigned members
    // are left untouched whatever the group does.
    for (const SGroupMemberKind& k : kMemberKinds) {
        const int asgn = block == kBlockMuteGrp ? k.muteParam : k.dcaParam;
        for (int i = 0; i < k.count; ++i) {
            if (!IsOn(store, MakeAddress(block, g, i, asgn))) {
                continue;
            }
            // Switching on mutes each assigned member outright. Switching off unmutes one only if
            // no other group holds it, excluding g in its own block and nothing (-1) in the other.
            if (value == 1) {
                WriteMember(store, k, i, kStripMute, 1, true);
            } else if (block == kBlockMuteGrp ? NoOtherMuteHolds(store, g, k.muteParam, -1, k.dcaParam, i)
                                              : NoOtherMuteHolds(store, -1, k.muteParam, g, k.dcaParam, i)) {
                WriteMember(store, k, i, kStripMute, 0, true);
            }
        }
    }
}

} // namespace

// Exposes the member table read-only, in table order.
std::span<const SGroupMemberKind> GroupMemberKinds() noexcept { return kMemberKinds; }

// A group holds the member when its on switch (sub-index 0, kGroupOn) and its assignment at
// sub-index sub are both 1. Passing -1 excludes nothing, since group indices are never negative.
bool NoOtherMuteHolds(CPrmRW& store, int exclMuteGrp, int muteParam, int exclDca, int dcaParam, int sub)
{
    for (int g = 0; g < kGroups; ++g) {
        if (g != exclMuteGrp && IsOn(store, MakeAddress(kBlockMuteGrp, g, 0, kGroupOn)) &&
            IsOn(store, MakeAddress(kBlockMuteGrp, g, sub, muteParam))) {
            return false;
        }
    }
    for (int d = 0; d < kGroups; ++d) {
        if (d != exclDca && IsOn(store, MakeAddress(kBlockDca, d, 0, kGroupOn)) &&
            IsOn(store, MakeAddress(kBlockDca, d, sub, dcaParam))) {
            return false;
        }
    }
    return true;
}

// Same scan as NoOtherMuteHolds, over the DCA solo switches only; mute groups have no solo.
bool NoOtherDcaSoloHolds(CPrmRW& store, int exclDca, int dcaParam, int sub)
{
    for (int d = 0; d < kGroups; ++d) {
        if (d != exclDca && IsOn(store, MakeAddress(kBlockDca, d, 0, kDcaSolo)) &&
            IsOn(store, MakeAddress(kBlockDca, d, sub, dcaParam))) {
            return false;
        }
    }
    return true;
}

// Group on switches of both blocks are routed here, which is how a DCA's mute switch reaches its
// members even though DCA assignments belong to the other checker.
void CPrmCheckerMuteGrp::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    const int param = ParamOf(address);
    const int g = IndexOf(address);
    CPrmFlagRW& store = GetStore();
    if ((block == kBlockMuteGrp || block == kBlockDca) && param == kGroupOn) {
        GroupSwitched(store, block, g, value);
        return;
    }
    // Past this point only mute-group assignment writes are handled.
    if (block != kBlockMuteGrp) {
        return;
    }
    const SGroupMemberKind* k = KindByParam(block, param);
    const int sub = SubIndexOf(address);
    // Drops non-assignment parameters and sub-indices beyond the kind's count, for example
    // sub-index 3 on MAIN, whose count is 1.
    if (k == nullptr || sub < 0 || sub >= k->count) {
        return;
    }
    // A new assignment mutes the member only while this group is on. A removed one unmutes it only
    // when no other mute group or DCA still holds it.
    if (value == 1) {
        if (IsOn(store, MakeAddress(kBlockMuteGrp, g, 0, kGroupOn))) {
            WriteMember(store, *k, sub, kStripMute, 1, false);
        }
    } else if (NoOtherMuteHolds(store, g, k->muteParam, -1, k->dcaParam, sub)) {
        WriteMember(store, *k, sub, kStripMute, 0, false);
    }
}

// Handles DCA assignment writes, which drive both the member's mute and its solo.
void CPrmCheckerDcaGrpAsgn::AfterWrite(Address address, std::int32_t value)
{
    const int block = BlockOf(address);
    if (block != kBlockDca) {
        return;
    }
    const SGroupMemberKind* k = KindByParam(block, ParamOf(address));
    const int g = IndexOf(address);
    const int sub = SubIndexOf(address);
    if (k == nullptr || sub < 0 || sub >= k->count) {
        return;
    }
    CPrmFlagRW& store = GetStore();
    // Assigning copies the DCA's current mute and solo onto the member, each only if that DCA
    // switch is on.
    if (value == 1) {
        if (IsOn(store, MakeAddress(kBlockDca, g, 0, kGroupOn))) {
            WriteMember(store, *k, sub, kStripMute, 1, false);
        }
        if (IsOn(store, MakeAddress(kBlockDca, g, 0, kDcaSolo))) {
            WriteMember(store, *k, sub, kStripSolo, 1, false);
        }
        return;
    }
    // On unassign, mute and solo are released independently; each is cleared only when no other
    // holder of that switch remains.
    if (NoOtherMuteHolds(store, -1, k->muteParam, g, k->dcaParam, sub)) {
        WriteMember(store, *k, sub, kStripMute, 0, false);
    }
    if (NoOtherDcaSoloHolds(store, g, k->dcaParam, sub)) {
        WriteMember(store, *k, sub, kStripSolo, 0, false);
    }
}
