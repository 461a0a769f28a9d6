/*
 * Implements control listeners and holders. A listener moves itself between controls' listener
 * lists. A holder builds or takes its control, listens to it, forwards value calls to it and sends
 * change and limit notices to its cursor. The pane holder reads the pane record, then the holder
 * record, and also redraws on a change.
 */
#include "console/hmi/CHMICtrlHolder.h"

#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStream.h"

// ---- CHMICtrlListener -------------------------------------------------------------

CHMICtrlListener::~CHMICtrlListener()
{
    Attach(nullptr);
}

void CHMICtrlListener::Attach(CHMIControl* control)
{
    // Leaving the old control's list first keeps the listener in at most one list; Remove's result
    // is not used.
    if (m_control != nullptr) {
        (void)m_control->GetListeners().Remove(this);
    }
    m_control = control;
    if (control != nullptr) {
        control->GetListeners().Append(this);
    }
}

// ---- CHMICtrlHolder ---------------------------------------------------------------

CHMICtrlHolder::CHMICtrlHolder(CDataStream& stream)
{
    const std::uint32_t word = HMIReadU32(stream);
    CHMIControl::Factory factory = nullptr;
    // The registry's none word names no factory and falls through to CHMICtrlChar::Create, which
    // reads the control's record.
    if (word != CHMIRefRegistry::kNone) {
        factory = GetHMIRefRegistry().GetFn<CHMIControl::Factory>(word);
        if (factory == nullptr) {
            // A word that names no control factory: the stream is malformed,
            // and the control's record cannot be skipped without knowing it.
            (void)stream.SetResult(kHMIResultBadReference);
            // The stream is left failed, but the holder still gets a control to forward value
            // calls to.
            SetControl(std::make_unique<CHMICtrlChar>(this, nullptr, 0, 0));
            return;
        }
    }
    if (factory == nullptr) {
        factory = &CHMICtrlChar::Create;
    }
    SetControl(std::unique_ptr<CHMIControl>(factory(stream, this)));
}

CHMICtrlHolder::~CHMICtrlHolder()
{
    // Leaves the control's listener list while the control still exists, before reset destroys it.
    Attach(nullptr);
    m_control.reset();
}

void CHMICtrlHolder::OnChanged(std::int32_t /*index*/)
{
    if (m_cursor != nullptr) {
        m_cursor->Refresh();
    }
}

void CHMICtrlHolder::SetControl(std::unique_ptr<CHMIControl> control)
{
    // Detaching before the move matters: the assignment destroys the old control, and the listener
    // must already be out of its list.
    Attach(nullptr);
    m_control = std::move(control);
    if (m_control != nullptr) {
        m_control->SetHolder(this);
        Attach(m_control.get());
    }
}

void CHMICtrlHolder::SetValue(std::int32_t& index)
{
    if (m_control != nullptr) {
        m_control->SetValue(index);
    }
}

std::int32_t CHMICtrlHolder::GetValueIndex()
{
    // Without a control the index reads as 0.
    return m_control != nullptr ? m_control->GetValueIndex() : 0;
}

bool CHMICtrlHolder::ResetToDefault()
{
    return m_control != nullptr && m_control->ResetToDefault();
}

void CHMICtrlHolder::OnValueLimit(std::int32_t overshoot)
{
    if (m_cursor != nullptr) {
        m_cursor->OnValueLimit(overshoot);
    }
}

void CHMICtrlHolder::StepValue(std::int32_t step, std::int32_t extra)
{
    if (m_control != nullptr) {
        // The multiplier scales each step: step -1 with multiplier 10 reaches the control as -10.
        // extra passes through unchanged.
        m_control->StepValue(step * m_multiplier, extra);
    }
}

void CHMICtrlHolder::WriteHolderRecord(CHMILayoutBuilder& builder, CHMIControl::Factory factory)
{
    builder.Fn(factory);
}

// ---- CHMIPaneCtrlHolder -----------------------------------------------------------

CHMIPaneCtrlHolder::CHMIPaneCtrlHolder(CDataStream& stream, CHMIPane* parent)
    : CHMIPane(stream, parent), CHMICtrlHolder(stream)
{
    // The control was built last; the pane stays the build's current pane.
    HMIBuildContext().pane = this;
}

CHMIPaneCtrlHolder::~CHMIPaneCtrlHolder() = default;

void CHMIPaneCtrlHolder::WriteRecord(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y,
                                     CHMIControl::Factory factory)
{
    CHMIPane::WriteRecord(builder, x, y);
    WriteHolderRecord(builder, factory);
}

void CHMIPaneCtrlHolder::OnChanged(std::int32_t index)
{
    CHMICtrlHolder::OnChanged(index);
    // The cursor refreshes first, then the pane itself redraws.
    RequestRedraw();
}

// An outside change only redraws the pane; the cursor is not refreshed here.
void CHMIPaneCtrlHolder::Refresh() { RequestRedraw(); }
