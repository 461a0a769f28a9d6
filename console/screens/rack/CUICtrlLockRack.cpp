/*
 * Implements the rack's edit locks. Each IsLocked asks the rights service whether the current user
 * holds a right, with the unit placed in the right's sub-index where the right is per unit. The
 * short-circuiting || checks in turn stop at the first right that is refused. Locks that follow
 * the selection read the unit from the target server on every call, while stream-built locks use
 * the unit byte from their record. Five locks are constinit globals handed out by reference; the
 * others are heap objects that Make returns.
 */
#include "console/screens/rack/CUICtrlLockRack.h"

#include "console/params/CTargetRack.h"
#include "console/hmi/CHMIStream.h"

#include <memory>

namespace {

constinit CUICtrlLockSelFx g_fxLock;
constinit CUICtrlLockSelFxDst g_fxDstLock;
constinit CUICtrlLockSelGeq g_geqLock;
constinit CUICtrlLockSelExtInsSrc g_extInsSrcLock;
constinit CUICtrlLockSelGeqLink g_geqLinkLock;

// Puts the unit into the right's sub-index before asking, so each unit has a right of its own.
[[nodiscard]] bool UnitAllowed(prm::Address right, int unit) { return user_rights::IsAllowed(user_rights::WithSub(right, unit)); }

} // namespace

bool CUICtrlLockSelFx::IsLocked() { return !UnitAllowed(rack_rights::kFx, GetTargetFxServer().GetTarget()); }

bool CUICtrlLockSelFxDst::IsLocked()
{
    // The base check runs first, so the effect unit's right is asked for before the patch right.
    return CUICtrlLockSelFx::IsLocked() || !user_rights::IsAllowed(rack_rights::kInputPatch);
}

bool CUICtrlLockSelGeq::IsLocked() { return !UnitAllowed(rack_rights::kGeq, GetTargetGeqServer().GetTarget()); }

bool CUICtrlLockSelExtIns::IsLocked()
{
    return !UnitAllowed(rack_rights::kExtIns, GetTargetExtInsServer().GetTarget());
}

bool CUICtrlLockSelExtInsSrc::IsLocked()
{
    return CUICtrlLockSelExtIns::IsLocked() || !user_rights::IsAllowed(rack_rights::kInputPatch) ||
           !user_rights::IsAllowed(rack_rights::kOutputPatch);
}

CUICtrlLockSelFx& FxSourceLock() noexcept { return g_fxLock; }
CUICtrlLockSelFxDst& FxDestinationLock() noexcept { return g_fxDstLock; }
CUICtrlLockSelGeq& GeqSourceLock() noexcept { return g_geqLock; }
CUICtrlLockSelExtInsSrc& ExtInsSourceLock() noexcept { return g_extInsSrcLock; }

bool CUICtrlLockSelGeqLink::IsLocked()
{
    // unit ^ 1 is the other member of the pair: 2 pairs with 3, and 5 pairs with 4.
    return CUICtrlLockSelGeq::IsLocked() || !UnitAllowed(rack_rights::kGeq, GetTargetGeqServer().GetTarget() ^ 1);
}

void CUICtrlLockExtInsSrc::ReadFromStream(CDataStream& stream)
{
    // The insert number replaces the default of 255.
    m_insert = HMIReadU8(stream);
}

bool CUICtrlLockExtInsSrc::IsLocked()
{
    return !UnitAllowed(rack_rights::kExtIns, m_insert) || !user_rights::IsAllowed(rack_rights::kInputPatch) ||
           !user_rights::IsAllowed(rack_rights::kOutputPatch);
}

// The caller takes ownership of the returned object.
CHMICtrlLock* CUICtrlLockExtInsSrc::Make() { return std::make_unique<CUICtrlLockExtInsSrc>().release(); }

void CUICtrlLockGeqLink::ReadFromStream(CDataStream& stream)
{
    m_unit = HMIReadU8(stream);
}

bool CUICtrlLockGeqLink::IsLocked()
{
    // & ~1 and | 1 give both units of the pair whichever one was recorded: 5 gives 4 and 5.
    return !UnitAllowed(rack_rights::kGeq, m_unit & ~1) || !UnitAllowed(rack_rights::kGeq, m_unit | 1);
}

CHMICtrlLock* CUICtrlLockGeqLink::Make() { return std::make_unique<CUICtrlLockGeqLink>().release(); }

CUICtrlLockSelGeqLink& SelGeqLinkLock() noexcept { return g_geqLinkLock; }
