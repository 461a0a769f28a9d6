#pragma once

// The current console user's rights, read from the user parameters of the
// logged-in user (0 = not allowed), and the channel rule that the edit locks
// apply to a strip.

#include "console/params/SPrmDesc.h"

#include <cstdint>

namespace user_rights {

inline constexpr prm::Address kChannelAccess = 0x18000004; // sub-index: channel code
inline constexpr prm::Address kChannelGroup = 0x18000005;  // sub-index: channel parameter group
inline constexpr prm::Address kBusGroup = 0x18000006;      // sub-index: bus parameter group
inline constexpr prm::Address kMuteGroups = 0x1800000A;
inline constexpr prm::Address kDcaGroups = 0x1800000B;
inline constexpr prm::Address kSingleRights = 0x1800000C;  // sub-index: right of another screen
inline constexpr prm::Address kFaderLayer = 0x1800000D;    // sub-index: fader layer
inline constexpr prm::Address kSendsOnFader = 0x1800000E;
// A group byte of this or more tests no group.
inline constexpr std::uint8_t kFirstNoGroup = 128;
inline constexpr std::uint8_t kNoGroup = 255;

// The current user's value of a right; a right the record has no element
// for reads as its parameter's default.
[[nodiscard]] std::int32_t Read(prm::Address right);
[[nodiscard]] bool IsAllowed(prm::Address right);
// The right of a sub-index: right | sub << 8.
[[nodiscard]] constexpr prm::Address WithSub(prm::Address right, int sub) noexcept
{
    return right | (static_cast<prm::Address>(sub & 0xFF) << 8);
}
// The access code of a strip: CH n -> n, MAIN n -> 32 + n, MAIN C -> 34,
// AUX n -> 35 + n, MTX n -> 43 + n; -1 for other kinds.
[[nodiscard]] int ChannelCode(int kind, int index) noexcept;

// The channel rule: DCA and MUTE-group strips need the DCA and MUTE-group
// rights; CH, AUX, MAIN, MTX and MAIN C need access to the strip and then
// its parameter group (the channel group for CH, the bus group for the
// others); other kinds are never locked.
[[nodiscard]] bool IsChannelLocked(int kind, int index, std::uint8_t channelGroup = kNoGroup,
                                   std::uint8_t busGroup = kNoGroup);

} // namespace user_rights
