/*
 * Implements the edit locks. Each IsLocked decides from the user_rights tests, and OnLocked
 * reports a refusal on the sub display. Target-channel locks get their strip from the virtual
 * Source(): the SelCh variants return the selected channel's target, and HasTarget turns that into
 * the kind and index for the channel rule. The mute and preamp-gain locks run their own test
 * before the channel rule. User locks hold one right address read from a stream, and the layer
 * variant tests that right with the layer as a sub-index. Five shared user locks are built
 * statically and reached through the Get functions at the end.
 */
#include "console/surface/CUICtrlLock.h"

#include <memory>

#include "console/hmi/CHMIStream.h"
#include "console/lcd/CLCDSubDisplay.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUISelectedCh.h"

namespace {

// constinit forces these locks to be initialized statically, so code that runs during other static
// initialization can take references to them through the getters without depending on
// initialization order.
constinit CUICtrlLockUserLayer g_faderLayerLock(user_rights::kFaderLayer);
constinit CUICtrlLockUser g_dcaLock(user_rights::kDcaGroups);
constinit CUICtrlLockUser g_muteGroupLock(user_rights::kMuteGroups);
constinit CUICtrlLockUser g_sendsOnFaderLock(user_rights::kSendsOnFader);
constinit CUICtrlLockUser g_systemLock(user_rights::kSingleRights);

// A right address with the sign bit set (-1) stands for no right.
[[nodiscard]] bool IsRightSet(prm::Address right) noexcept { return static_cast<std::int32_t>(right) >= 0; }

} // namespace

// === CUICtrlLock ==============================================================

void CUICtrlLock::OnLocked() { ShowOperationDenied(false); }

// Each Make returns a new lock released from its unique_ptr, so the caller owns it and must delete
// it.
CHMICtrlLock* CUICtrlLock::Make() { return std::make_unique<CUICtrlLock>().release(); }

// === CUICtrlLockTargetCh =======================================================

void CUICtrlLockTargetCh::ReadFromStream(CDataStream& stream)
{
    // The order must match the record layout: the channel group byte comes first, then the bus
    // group byte.
    m_channelGroup = HMIReadU8(stream);
    m_busGroup = HMIReadU8(stream);
}

bool CUICtrlLockTargetCh::HasTarget(int& kind, int& index) const
{
    // Source() is virtual, and the selected-channel variants may return null when nothing is
    // selected.
    const CTargetCh* source = Source();
    if (source == nullptr) return false;
    kind = source->GetKind();
    index = source->GetIndex();
    return true;
}

bool CUICtrlLockTargetCh::IsLocked()
{
    // These starting values are never used when HasTarget fails, because the && stops before
    // IsChannelLocked. A lock with no target therefore never refuses.
    int kind = CTargetCh::kNone;
    int index = 0;
    return HasTarget(kind, index) && user_rights::IsChannelLocked(kind, index, m_channelGroup, m_busGroup);
}

const CTargetCh* CUICtrlLockSelCh::Source() const { return GetSelectedChTarget(); }

CHMICtrlLock* CUICtrlLockSelCh::Make() { return std::make_unique<CUICtrlLockSelCh>().release(); }

// === mutes ======================================================================

bool CUICtrlLockTargetChMute::IsLocked()
{
    int kind = CTargetCh::kNone;
    int index = 0;
    if (!HasTarget(kind, index)) return false;
    // Both MAIN and MAIN C count as main strips for the inhibit test.
    const bool main = kind == CTargetCh::kMain || kind == CTargetCh::kMainC;
    // The inhibit is checked before the channel rule, so a set inhibit refuses even a user whose
    // rights would allow the edit.
    if (main && GetSysPrmRW().Get(kMainMuteInhibit) != 0) return true;
    return user_rights::IsChannelLocked(kind, index, GetChannelGroup(), GetBusGroup());
}

const CTargetCh* CUICtrlLockSelChMute::Source() const { return GetSelectedChTarget(); }

CHMICtrlLock* CUICtrlLockSelChMute::Make() { return std::make_unique<CUICtrlLockSelChMute>().release(); }

// === preamp gains ===================================================================

bool CUICtrlLockTargetChPaGain::IsTalkbackInput() const
{
    int kind = CTargetCh::kNone;
    int index = 0;
    // Only input channels (kind kCh) can be patched to the talkback input; every other kind falls
    // through to the channel rule.
    if (!HasTarget(kind, index) || kind != CTargetCh::kCh) return false;
    CPrmRW& store = GetCurrentPrmRW();
    // The test needs patch >= 0 so that an unpatched channel cannot match when the talkback input
    // value is negative as well. For example, -1 equals -1, but the sign test stops that from
    // counting as a match.
    const std::int32_t patch = store.Get(prm::MakeAddress(prm::kBlockInPatch, index, 0, 0));
    return patch >= 0 && patch == store.Get(kTalkbackInput);
}

// The talkback test runs first and refuses whatever the user's channel rights are.
bool CUICtrlLockTargetChPaGain::IsLocked() { return IsTalkbackInput() || CUICtrlLockTargetCh::IsLocked(); }

// OnLocked repeats the talkback test to choose the message. A refusal that comes from the channel
// rule passes false, so no talkback note is shown.
void CUICtrlLockTargetChPaGain::OnLocked() { ShowOperationDenied(IsTalkbackInput()); }

const CTargetCh* CUICtrlLockSelChPaGain::Source() const { return GetSelectedChTarget(); }

CHMICtrlLock* CUICtrlLockSelChPaGain::Make() { return std::make_unique<CUICtrlLockSelChPaGain>().release(); }

// === single rights ==================================================================

void CUICtrlLockUser::ReadFromStream(CDataStream& stream) { m_right = HMIReadU32(stream); }

// A negative right address never locks, because IsRightSet fails and the rights table is never
// consulted.
bool CUICtrlLockUser::IsLocked() { return IsRightSet(m_right) && !user_rights::IsAllowed(m_right); }

CHMICtrlLock* CUICtrlLockUser::Make() { return std::make_unique<CUICtrlLockUser>().release(); }

bool CUICtrlLockUserLayer::IsLayerLocked(int layer) const
{
    // Each layer is tested as its own sub-right of the stored right, so one layer can be refused
    // while another is allowed.
    return IsRightSet(GetRight()) && !user_rights::IsAllowed(user_rights::WithSub(GetRight(), layer));
}

bool CUICtrlLockUserLayer::CheckLayer(int layer)
{
    // CheckLayer returns true only after a refusal has been reported through OnLocked. It returns
    // false, with nothing shown, when the layer is allowed.
    if (!IsLayerLocked(layer)) return false;
    OnLocked();
    return true;
}

CHMICtrlLock* CUICtrlLockUserLayer::Make() { return std::make_unique<CUICtrlLockUserLayer>().release(); }

// These getters return references to the file's static locks, so every caller shares the same
// objects.
CUICtrlLockUserLayer& GetFaderLayerLock() noexcept { return g_faderLayerLock; }
CUICtrlLockUser& GetDcaLock() noexcept { return g_dcaLock; }
CUICtrlLockUser& GetMuteGroupLock() noexcept { return g_muteGroupLock; }
CUICtrlLockUser& GetSendsOnFaderLock() noexcept { return g_sendsOnFaderLock; }
CUICtrlLockUser& GetSystemLock() noexcept { return g_systemLock; }
