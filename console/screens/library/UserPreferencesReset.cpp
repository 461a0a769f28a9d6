/*
 * Resets the current user's preferences: writes the packed date into user parameter 3, then resets
 * each listed parameter index by index, setting the fader assignment so index i holds i. It then
 * stores the user image into the slot read from system parameter 0x17000032. Every write result is
 * ignored.
 */
#include "console/screens/library/UserPreferencesReset.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmNumbers.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kNotifyFlags = 5;
constexpr std::int32_t kCreationDate = 3;
constexpr std::int32_t kCurrentUserSlot = 0x17000032;
// Reset in this order.
constexpr std::int32_t kResetParams[] = {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 30, 25};

// Builds a user parameter address with the index in bits 8 and up; parameter 15, index 2 gives
// 0x1800020F.
prm::Address UserAddress(std::int32_t param, std::int32_t sub)
{
    return static_cast<prm::Address>(0x18000000 | (sub << 8) | param);
}

} // namespace

void ResetUserPreferences(CUsrPrmRW& user, CPrmRW& system, CSysUserPrmManager& users, std::uint32_t packedDate)
{
    (void)user.SetIfInRange(UserAddress(kCreationDate, 0), static_cast<std::int32_t>(packedDate), kNotifyFlags);
    for (const std::int32_t param : kResetParams) {
        const SPrmDesc* desc = prm::UserParamDescriptor(param, 0);
        // A parameter without a descriptor is skipped; a count of 0 or below still resets index 0.
        const std::int32_t count = desc != nullptr ? std::max<std::int32_t>(desc->count, 1) : 0;
        for (std::int32_t i = 0; i < count; ++i) {
            if (param == prm::kUserFaderAssign) {
                (void)user.SetIfInRange(UserAddress(param, i), i, kNotifyFlags);
            } else {
                (void)user.ResetWithFlags(UserAddress(param, i), kNotifyFlags);
            }
        }
    }
    (void)users.StoreUserAndSave(system.Get(kCurrentUserSlot), user.GetImage());
}
