/*
 * Checks that resetting a user's preferences returns each one to its descriptor's default, assigns
 * fader i to strip i and keeps the user's name. It also checks that the result is stored in a user
 * slot. The user store edits a copy of the current template in place, so the array ends up holding
 * the reset bytes that the stored slot must match.
 */
#include "console/screens/library/UserPreferencesReset.h"

#include "console/params/CPrmRW.h"
#include "console/params/CSysPrmRW.h"
#include "console/params/CSysUserPrm.h"
#include "console/params/CUsrPrmRW.h"
#include "console/params/PrmDescriptors.h"
#include "console/params/PrmRecordLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

prm::Address User(int param, int sub) { return static_cast<prm::Address>(0x18000000 | (sub << 8) | param); }

TEST(UserPreferencesResetTest, PreferencesGoToTheirDefaultsFadersToTheirStripsAndTheUserIsStored)
{
    std::array<std::uint8_t, CUsrPrmRW::kImageSize> image{};
    std::memcpy(image.data(), CurrentUserTemplate().data(), image.size());
    CUsrPrmRW user(image.data());
    std::array<std::uint8_t, prm::kSysRecordSize> sys{};
    std::array<std::uint8_t, prm::kSys2RecordSize> sys2{};
    CSysPrmRW system(sys.data(), sys2.data());
    // The test later compares user slot 2 with the reset image.
    ASSERT_TRUE(SetPrmWithFlags(system, 0x17000032, 2, 0));
    CSysUserPrm users(nullptr);
    CSysUserPrmManager manager(users);

    const SPrmDesc* confirm = prm::UserParamDescriptor(0x13, 0);
    ASSERT_NE(confirm, nullptr);
    const SPrmDesc* assign = prm::UserParamDescriptor(15, 0);
    ASSERT_NE(assign, nullptr);
    ASSERT_GT(assign->count, 2);
    // A value other than the default: the maximum when the default is the minimum, otherwise the
    // minimum.
    const std::int32_t otherConfirm = confirm->defaultValue == confirm->minimum ? confirm->maximum : confirm->minimum;
    ASSERT_TRUE(user.SetIfInRange(User(0x13, 0), otherConfirm, 0));
    // Breaks the identity assignment at sub 2, so the reset has something to restore.
    ASSERT_TRUE(user.SetIfInRange(User(15, 2), 0, 0));
    const std::int32_t name = user.Get(User(0, 0));

    ResetUserPreferences(user, system, manager, 0x7EAC1234);

    EXPECT_EQ(user.Get(User(0x13, 0)), confirm->defaultValue);
    for (int i = 0; i < assign->count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(user.Get(User(15, i)), i);
    }
    EXPECT_EQ(user.Get(User(0, 0)), name);
    // The stored slot equals the edited image byte for byte.
    EXPECT_EQ(std::memcmp(users.GetUserSlot(2), image.data(), image.size()), 0);
}

} // namespace
