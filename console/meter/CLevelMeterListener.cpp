/*
 * Binds listeners to meter slots: a listener's slot is its base index plus the value of the offset
 * it watches, and every change to either goes through Rebind. Rebind looks the slot up in the
 * current manager and, only when the meter differs, detaches from the old one, attaches to the new
 * one and reports the change. The pane kind joins the meter's listener list on attach and leaves
 * it on detach, keeping the manager's active and shown lists in step. The layout command hands its
 * offset to whichever listener was constructed most recently, so its record must come after that
 * listener's construction in the stream.
 */
#include "console/meter/CLevelMeterListener.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/meter/CLevelMeter.h"
#include "console/meter/CLevelMeterManager.h"

namespace {

// Set by every constructor and cleared only by the destructor of that same listener; an earlier
// listener is never restored.
CLevelMeterListener* g_lastConstructed = nullptr;

} // namespace

CLevelMeterListener::CLevelMeterListener() noexcept { g_lastConstructed = this; }

CLevelMeterListener::~CLevelMeterListener()
{
    // A layout command that follows no live listener must not reach this one.
    if (g_lastConstructed == this) {
        g_lastConstructed = nullptr;
    }
}

CLevelMeterListener* CLevelMeterListener::GetLastConstructed() noexcept { return g_lastConstructed; }

void CLevelMeterListener::SetMeterIndex(std::int32_t index)
{
    m_meterIndex = index;
    Rebind();
}

void CLevelMeterListener::SetOffset(SLvMeterOfst* offset)
{
    // Watching the same offset again is skipped, so no rebind happens.
    if (offset == GetWatched()) {
        return;
    }
    Watch(offset);
    Rebind();
}

std::int32_t CLevelMeterListener::GetSlot() const noexcept
{
    // An unbound listener yields kUnbound whatever its offset; otherwise base 4 with an offset of
    // value 1 gives slot 5.
    if (m_meterIndex < 0) {
        return kUnbound;
    }
    const SLvMeterOfst* offset = GetWatched();
    return m_meterIndex + (offset != nullptr ? offset->Get() : 0);
}

void CLevelMeterListener::Rebind()
{
    CLevelMeterManager* manager = GetLevelMeterManager();
    // GetMeter returns null outside its range, including -1, so an unbound listener ends with no
    // meter.
    CLevelMeter* meter = manager != nullptr ? manager->GetMeter(GetSlot()) : nullptr;
    // Same meter: no detach, no attach and no OnMeterChanged.
    if (meter == m_meter) {
        return;
    }
    // Detach runs while m_meter is still the old meter, because OnDetach reaches it through
    // GetMeter; attach runs after the assignment for the same reason.
    if (m_meter != nullptr) {
        OnDetach();
    }
    m_meter = meter;
    if (m_meter != nullptr) {
        OnAttach();
    }
    OnMeterChanged();
}

void CLevelMeterListener::Release()
{
    // Unbinding first lets Rebind detach while the offset is still watched; the watch is dropped
    // only afterwards.
    m_meterIndex = kUnbound;
    Rebind();
    Watch(nullptr);
}

// ---- CLevelMeterListenerU -------------------------------------------------------

void CLevelMeterListenerU::OnLevelChanged()
{
    if (m_view != nullptr) {
        m_view->OnLevelChanged();
    }
}

void CLevelMeterListenerU::OnMeterChanged()
{
    if (m_view != nullptr) {
        m_view->OnMeterChanged();
    }
}

void CLevelMeterListenerU::OnAttach()
{
    CLevelMeter& meter = *GetMeter();
    CLevelMeterManager* manager = GetLevelMeterManager();
    // Appended before UpdateActive, which counts the listeners to decide whether the meter is
    // displayed and active.
    meter.GetListeners().Append(this);
    if (manager != nullptr) {
        manager->UpdateActive(meter);
        manager->AddShown(meter);
    }
}

void CLevelMeterListenerU::OnDetach()
{
    CLevelMeter& meter = *GetMeter();
    CLevelMeterManager* manager = GetLevelMeterManager();
    (void)meter.GetListeners().Remove(this);
    if (manager != nullptr) {
        manager->UpdateActive(meter);
        if (meter.GetListeners().IsEmpty()) {
            manager->RemoveShown(meter);
        }
    }
}

// ---- layout command ----------------------------------------------------------------

CHMIPane* AttachMeterOffsetCmd::Create(CHMIPaneStream& stream, CHMIPane* /*parent*/)
{
    // The offset reference is read from the stream whether or not a listener is live.
    auto* offset = HMIReadRef<SLvMeterOfst>(stream);
    if (CLevelMeterListener* listener = CLevelMeterListener::GetLastConstructed(); listener != nullptr) {
        listener->SetOffset(offset);
    }
    return nullptr;
}

void AttachMeterOffsetCmd::WriteRecord(CHMILayoutBuilder& builder, SLvMeterOfst* offset) { builder.Ref(offset); }

SLvMeterOfst& GetMeterOffsetOne() noexcept
{
    static SLvMeterOfst offset;
    offset.value = 1; // it never changes, so no follower is ever told
    return offset;
}
