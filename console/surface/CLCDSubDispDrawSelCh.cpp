/*
 * Sub-display drawers that put the strip's name before the caption. A drawer stores the selected
 * channel's target when it is built, or another target set later, and falls back to the current
 * selection while the stored target is null. The Make factories give a new drawer whose ownership
 * passes to the caller. The switch drawer flips an on/off parameter in the current parameter store
 * and checks that the new value was taken before showing it.
 */
#include "console/surface/CLCDSubDispDrawSelCh.h"

#include <memory>

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMIStream.h"
#include "console/lcd/CUICtrlPrmTargetCh.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/params/CPrmRW.h"
#include "console/params/CTargetCh.h"
#include "console/surface/CUISelectedCh.h"

CLCDSubDispDrawSelCh::CLCDSubDispDrawSelCh(
    const char* caption, const CUIValueFormatter* formatter, const char* second) noexcept
    : CLCDSubDispPrmDraw(caption, formatter, second), m_target(GetSelectedChTarget())
{}

CLCDCursorAttachment* CLCDSubDispDrawSelCh::Make() { return std::make_unique<CLCDSubDispDrawSelCh>().release(); }

CLCDCursorAttachment* CLCDSubDispDrawSelCh2S::Make() { return std::make_unique<CLCDSubDispDrawSelCh2S>().release(); }

CLCDCursorAttachment* CLCDSubDispDrawTargetChV2S::Make()
{
    return std::make_unique<CLCDSubDispDrawTargetChV2S>().release();
}

const CTargetCh* CLCDSubDispDrawSelCh::GetTarget() const noexcept
{
    // A null target follows whatever channel is selected at the moment of the call.
    return m_target != nullptr ? m_target : GetSelectedChTarget();
}

void CLCDSubDispDrawSelCh::DrawName(CHMIGraphPort& port)
{
    // The name and its space are drawn only for a valid target; otherwise just the caption is
    // drawn.
    if (const CTargetCh* target = GetTarget(); target != nullptr && target->IsValid()) {
        port.DrawString(target->GetName().c_str());
        port.DrawChar(' ');
    }
    CLCDSubDispPrmDraw::DrawName(port);
}

void CLCDSubDispDrawSelCh2S::Read(CDataStream& stream)
{
    CLCDSubDispDrawSelCh::Read(stream);
    // The second caption follows the base record in the stream, so the base Read must run first.
    SetSecondCaption(HMIReadRef<const char>(stream));
}

CLCDSubDispDrawTargetChV2S::CLCDSubDispDrawTargetChV2S() noexcept
{
    if (CTargetChServer* server = GetTargetChVServer(); server != nullptr) SetTarget(server);
}

CLCDSubDispDrawSelChSW::CLCDSubDispDrawSelChSW() noexcept : CLCDSubDispDrawSelCh(kCaption, &UIValueFormatters().offOn)
{}

bool CLCDSubDispDrawSelChSW::ToggleSwitch(prm::Address parameter, std::int32_t* newValue)
{
    const CTargetCh* target = GetTarget();
    // A kind mask of 0 accepts every target, as does a null target.
    if (m_kindMask != 0 && target != nullptr && (target->GetKindFlags() & m_kindMask) == 0) return false;
    CPrmRW& store = GetCurrentPrmRW();
    SPrmResolved resolved;
    if (!store.Resolve(parameter, resolved)) return false;
    // Any nonzero value counts as on, so 0 becomes 1 and every other value becomes 0.
    const std::int32_t value = store.Get(parameter) == 0 ? 1 : 0;
    (void)store.SetClamped(parameter, value);
    // The value is read back because the clamped write may leave it different, e.g. when the range
    // does not allow the new value.
    if (store.Get(parameter) != value) return false;
    if (GetCaption() != nullptr) Show(value);
    if (newValue != nullptr) *newValue = value;
    return true;
}
