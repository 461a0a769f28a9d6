#pragma once

// Pieces of the rack's layout streams that several rows and panes write:
// unit parameter addresses, a control on a parameter, and a user-right lock.

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/params/SPrmDesc.h"
#include "console/surface/CUICtrlLock.h"

namespace rack_layout {

inline constexpr prm::Address kFxBlock = 0x0d000000;
inline constexpr prm::Address kGeqBlock = 0x0e000000;

[[nodiscard]] constexpr prm::Address UnitAddress(prm::Address block, int unit, int param, int sub) noexcept
{
    return block | static_cast<prm::Address>(unit) << 16 | static_cast<prm::Address>(sub) << 8 |
           static_cast<prm::Address>(param);
}

// A user right of one unit: the unit in the sub-index byte.
[[nodiscard]] constexpr prm::Address UnitRight(prm::Address right, int unit) noexcept
{
    return right | static_cast<prm::Address>(unit) << 8;
}

[[nodiscard]] inline SHMICtrlRecord Control(CHMIControl::Factory factory, prm::Address address)
{
    return {factory, [address](CHMILayoutBuilder& b) { CHMICtrlPrm::WriteRecord(b, address); }};
}

inline void UserLock(CHMILayoutBuilder& b, prm::Address right)
{
    b.Add<MakeCtrlLockCmd>(&CUICtrlLockUser::Make);
    b.U32(right);
}

} // namespace rack_layout
