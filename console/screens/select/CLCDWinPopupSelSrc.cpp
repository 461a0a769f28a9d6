/*
 * Builds the three source select popups and their SEL-key behaviour. TargetOfValue turns the
 * stored insert point into a channel so its strip can blink. AssignTarget turns a pressed strip
 * into a value with ValueForTarget, checks the lock, and writes the value through the listener.
 * The SELECT NONE keys write kNone after the same kind of lock check.
 */
#include "console/screens/select/CLCDWinPopupSelSrc.h"

#include "console/params/CPrmRW.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/InsertPoints.h"

#include <memory>

namespace {

// Build runs after construction is complete, so any virtual calls it makes reach T. The unique_ptr
// frees the window if Build throws, and release hands ownership to the caller.
template <class T>
CHMIPane* CreateSelSrcPopup(CHMIPaneStream& stream)
{
    auto window = std::make_unique<T>(stream);
    window->Build();
    return window.release();
}

// If the lock refuses, the key returns false and nothing is written. Otherwise it returns true
// whatever SetClamped returns.
bool SelectNone(CHMICtrlLock& lock, prm::Address source)
{
    if (lock.CheckAndReport()) {
        return false;
    }
    (void)GetCurrentPrmRW().SetClamped(source, insert_point::kNone);
    return true;
}

} // namespace

// ---- CLCDWinPopupSelSrc -------------------------------------------------------------------------

CLCDWinPopupSelSrc::CLCDWinPopupSelSrc(CDataStream& stream, prm::Address source, CHMICtrlLock& lock, bool auxOutputs)
    : CLCDWindowPopup2(stream), CUIPanelChSelAssigner(source), m_lock(lock), m_auxOutputs(auxOutputs)
{
}

CTargetCh CLCDWinPopupSelSrc::TargetOfValue(std::int32_t value) { return InsertPointTarget(value, m_auxOutputs); }

// A strip with no insert point gives kNoValue, so nothing is written. Pressing the strip that is
// already the source gives kNone, which clears it.
std::int32_t CLCDWinPopupSelSrc::ValueForTarget(const CTargetCh& target, bool same)
{
    const std::int32_t code = InsertPointOfTarget(target);
    if (code == insert_point::kNone) {
        return kNoValue;
    }
    return same ? insert_point::kNone : code;
}

void CLCDWinPopupSelSrc::AssignTarget(const CTargetCh& target, bool same)
{
    const std::int32_t value = ValueForTarget(target, same);
    // The value is checked before the lock, so pressing a strip with no insert point never
    // triggers a lock report.
    if (value == kNoValue || m_lock.CheckAndReport()) {
        return;
    }
    (void)GetListener().Write(value);
}

// ---- the three popups ---------------------------------------------------------------------------

CLCDWinPopupSelSrcFx::CLCDWinPopupSelSrcFx(CDataStream& stream)
    : CLCDWinPopupSelSrc(stream, SelectedFxSourceAddress(), FxSourceLock(), true)
{
}

CHMIPane* CLCDWinPopupSelSrcFx::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreateSelSrcPopup<CLCDWinPopupSelSrcFx>(stream);
}

std::int32_t CLCDWinPopupSelSrcFx::ValueForTarget(const CTargetCh& target, bool same)
{
    if (target.GetKind() != CTargetCh::kAux) {
        return CLCDWinPopupSelSrc::ValueForTarget(target, same);
    }
    // For AUX index 2 while the current source is not an AUX output: pressing that strip again
    // writes kFirstAuxOut + 2, and any other AUX strip writes kFirstAuxInsert + 2. While an AUX
    // output is the source, pressing the same strip writes kNone and another strip writes that
    // strip's output.
    const std::int32_t output = insert_point::kFirstAuxOut + target.GetIndex();
    if (insert_point::IsAuxOutput(GetListener().Read())) {
        return same ? insert_point::kNone : output;
    }
    return same ? output : insert_point::kFirstAuxInsert + target.GetIndex();
}

CLCDWinPopupSelSrcGeq::CLCDWinPopupSelSrcGeq(CDataStream& stream)
    : CLCDWinPopupSelSrc(stream, SelectedGeqSourceAddress(), GeqSourceLock(), false)
{
}

CHMIPane* CLCDWinPopupSelSrcGeq::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreateSelSrcPopup<CLCDWinPopupSelSrcGeq>(stream);
}

CLCDWinPopupSelSrcExtIns::CLCDWinPopupSelSrcExtIns(CDataStream& stream)
    : CLCDWinPopupSelSrc(stream, SelectedExtInsSourceAddress(), ExtInsSourceLock(), false)
{
}

CHMIPane* CLCDWinPopupSelSrcExtIns::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    return CreateSelSrcPopup<CLCDWinPopupSelSrcExtIns>(stream);
}

// ---- CUICtrlPrmRackFxIn -------------------------------------------------------------------------

CUICtrlPrmRackFxIn::CUICtrlPrmRackFxIn(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelUnit(stream, holder, [](std::int32_t, std::int32_t) { return SelectedFxSourceAddress(); })
{
}

// ---- SELECT NONE --------------------------------------------------------------------------------

bool SelectNoneFxSource(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return SelectNone(FxSourceLock(), SelectedFxSourceAddress());
}

bool SelectNoneGeqSource(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return SelectNone(GeqSourceLock(), SelectedGeqSourceAddress());
}

bool SelectNoneExtInsSource(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    return SelectNone(ExtInsSourceLock(), SelectedExtInsSourceAddress());
}
