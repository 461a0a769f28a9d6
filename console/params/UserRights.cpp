/*
 * Answers the current user's rights by resolving each right's address in the user parameter store,
 * and applies them to a strip. DCA and MUTE-group strips check one group right, while channel and
 * bus strips check access to their channel code and then their parameter group.
 */
#include "console/params/UserRights.h"

#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/params/PrmDescriptors.h"

std::int32_t user_rights::Read(prm::Address right)
{
    CPrmRW& store = GetUsrPrmRW();
    SPrmResolved resolved;
    if (store.Resolve(right, resolved)) {
        return store.GetResolved(resolved);
    }
    // An element the record does not have (a layer beyond the user's plan)
    // keeps the parameter's default rather than an unresolved 0.
    const SPrmDesc* desc = prm::UserParamDescriptor(prm::ParamOf(right), 0);
    return desc != nullptr ? desc->defaultValue : 0;
}

bool user_rights::IsAllowed(prm::Address right) { return Read(right) != 0; }

int user_rights::ChannelCode(int kind, int index) noexcept
{
    switch (kind) {
    case CTargetCh::kCh:
        return index;
    case CTargetCh::kMain:
        return 32 + index;
    case CTargetCh::kMainC:
        return 34;
    case CTargetCh::kAux:
        return 35 + index;
    case CTargetCh::kMtx:
        return 43 + index;
    default:
        return -1;
    }
}

bool user_rights::IsChannelLocked(int kind, int index, std::uint8_t channelGroup, std::uint8_t busGroup)
{
    switch (kind) {
    case CTargetCh::kDca:
        return !IsAllowed(kDcaGroups);
    case CTargetCh::kMute:
        return !IsAllowed(kMuteGroups);
    case CTargetCh::kCh:
    case CTargetCh::kAux:
    case CTargetCh::kMain:
    case CTargetCh::kMtx:
    case CTargetCh::kMainC:
        break;
    default:
        return false;
    }
    // AUX 3 has code 38, so this reads 0x18002604; refused access locks the strip whatever its
    // group.
    if (!IsAllowed(WithSub(kChannelAccess, ChannelCode(kind, index)))) {
        return true;
    }
    const bool channel = kind == CTargetCh::kCh;
    const std::uint8_t group = channel ? channelGroup : busGroup;
    // With the default group bytes of 255 no group is tested, so access alone decides.
    if (group >= kFirstNoGroup) {
        return false;
    }
    return !IsAllowed(WithSub(channel ? kChannelGroup : kBusGroup, group));
}
