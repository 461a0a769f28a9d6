/*
 * Keeps the table of which fader binding drives each panel fader, and passes the panel's move,
 * reset and touch gestures to the entry of that index. Positions go out only through
 * SyncPanelFader, which sends the entry's position unless faders are being rebound or the caller
 * is not the entry. Parameter faders map between fader positions 0-255 and the stepper's index
 * range in both directions. Zero faders re-arm a snap-back timer on each move and send position 0
 * when it fires.
 */
#include "console/surface/CUIPanelChFader.h"

#include "console/hmi/CHMIGeometry.h"
#include "console/hmi/CHMIValueStepper.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/surface/CModelConfig.h"
#include "console/surface/CUIPanelChHandler.h"
#include "console/surface/CUIPanelLayer.h"
#include "console/surface/CUIPanelOutput.h"
#include "console/surface/CUISelectedCh.h"

#include <cstdio>

namespace {

std::array<CUIPanelChFader*, CUIPanelChFader::kFaderCount> g_table{};
bool g_switching = false;

// Indices at or past the model's strip count are not faders, even when they are below kFaderCount.
bool IsFaderIndex(int index) { return index >= 0 && index < GetModelConfig().GetStripCount(); }

CUIPanelChFader* Entry(int index)
{
    // Both bounds are checked, since the model's strip count may exceed the table's 65 entries.
    return IsFaderIndex(index) && index < CUIPanelChFader::kFaderCount ? g_table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

constexpr SRange32 kPositions{0, CUIPanelChFader::kTopPosition};

} // namespace

std::array<CUIPanelChFader*, CUIPanelChFader::kFaderCount>& PanelFaderTable() noexcept { return g_table; }

bool& PanelFaderSwitching() noexcept { return g_switching; }

void SyncPanelFader(int index, const CUIPanelChFader* fader)
{
    CUIPanelChFader* entry = Entry(index);
    // A caller that is not the table's entry sends nothing, so a binding that no longer drives
    // this fader cannot move it; a null caller sends the entry's position.
    if (g_switching || entry == nullptr || (fader != nullptr && fader != entry)) {
        return;
    }
    if (CUIPanelOutput* panel = GetPanelOutput()) {
        panel->SetPanelFaderPane(index, entry->GetPosition());
    }
}

void OnPanelFaderMove(int index, int position)
{
    if (CUIPanelChFader* entry = Entry(index)) {
        entry->OnMove(position);
    }
}

void OnPanelFaderReset(int index)
{
    if (CUIPanelChFader* entry = Entry(index)) {
        entry->ResetToNominal();
    }
}

void OnPanelFaderTouch(int index, bool touched)
{
    if (CUIPanelChFader* entry = Entry(index)) {
        entry->OnTouch(touched);
    }
}

// ---- CUIPanelChFader --------------------------------------------------------------------------

CUIPanelChFader::~CUIPanelChFader()
{
    // A dying fader clears every table entry that names it.
    for (CUIPanelChFader*& entry : g_table) {
        if (entry == this) {
            entry = nullptr;
        }
    }
}

void CUIPanelChFader::OnTouch(bool touched)
{
    if (!touched) {
        // On release the panel fader is set to the binding's own position.
        SyncPanelFader(m_index, this);
        return;
    }
    // A touch selects the strip's channel in the touch-select mode.
    if (CUIPanelLayer* layer = GetPanelLayer(); layer != nullptr && layer->GetSelected().GetMode()) {
        if (CUIPanelFaderHandler* handler = PanelHandlers().fader) {
            handler->OnFaderTouched(m_index);
        }
    }
}

void CUIPanelChFader::ResetToNominal()
{
    // A nominal of -1, the default, means none, and the reset does nothing.
    if (m_nominal >= 0) {
        OnMove(m_nominal);
        SyncPanelFader(m_index, this);
    }
}

// ---- CUIPanelChFaderPrm -----------------------------------------------------------------------

CUIPanelChFaderPrm::CUIPanelChFaderPrm() noexcept = default;

// Bound needs both an address and a stepper; a stepper without an address still counts as unbound.
bool CUIPanelChFaderPrm::IsBound() const noexcept { return GetAddress() != prm::kNoAddress && m_stepper != nullptr; }

void CUIPanelChFaderPrm::BindPrm(prm::Address address, CHMIValueStepper* stepper)
{
    // The stepper is stored even when the address is none.
    m_stepper = stepper;
    if (address == prm::kNoAddress) {
        Unbind();
        return;
    }
    (void)BindAddress(address);
    (void)RefreshCache();
}

SRange32 CUIPanelChFaderPrm::StepRange()
{
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    (void)GetRange(minimum, maximum);
    // The parameter's value range, turned into the stepper's index range.
    return m_stepper->RangeToIndex({minimum, maximum});
}

int CUIPanelChFaderPrm::GetPosition()
{
    if (!IsBound()) {
        return 0;
    }
    const SRange32 steps = StepRange();
    // An empty or single-point step range shows position 0.
    if (steps.max <= steps.min) {
        return 0;
    }
    // The value read becomes a step index clamped into the range and is then scaled to 0-255 with
    // rounding; with steps 0-10, step 5 gives 5 * 255 / 10 = 127.5, about 128.
    const std::int32_t step = ClampToRange(steps, m_stepper->ValueToIndex(Read()));
    return MapRangeRounded(steps, kPositions.min, kPositions.max, step);
}

void CUIPanelChFaderPrm::OnMove(int position)
{
    // When the lock check reports, the move writes nothing.
    if (!IsBound() || m_lock.CheckAndReport()) {
        return;
    }
    const SRange32 steps = StepRange();
    // The position is clamped to 0-255 first and then scaled into the step range, so 0 maps to
    // steps.min and 255 to steps.max.
    const std::int32_t step = MapRangeRounded(kPositions, steps.min, steps.max, ClampToRange(kPositions, position));
    // The written value is kept for GetLastWritten.
    m_lastWritten = Write(m_stepper->IndexToValue(step));
}

void CUIPanelChFaderPrm::OnValueChanged()
{
    CPrmListener::OnValueChanged();
    // The base listener runs first; then the panel fader follows, if this binding is the table's
    // entry.
    SyncPanelFader(GetIndex(), this);
}

// ---- CUIPanelChStripFader ---------------------------------------------------------------------

CUIPanelChStripFader::CUIPanelChStripFader() noexcept
    : CLCDSubDispDrawSelCh(nullptr, &UIValueFormatters().level)
{
}

void CUIPanelChStripFader::OnTouch(bool touched)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // On release, in touch-select mode or without a parameter, only the base behaviour runs.
    if (!touched || (layer != nullptr && layer->GetSelected().GetMode()) || !IsBound()) {
        CUIPanelChFader::OnTouch(touched);
        return;
    }
    // The sub display targets the lock's source channel.
    SetTarget(GetLock().GetSource());
    SetCaption(m_label0);
    if (m_sendNumber >= 0) {
        // A send fader's second caption is the second label followed by the send number counted
        // from 1: send 0 with label "AUX" gives "AUX1", and text longer than the 16-byte buffer is
        // cut by snprintf.
        std::snprintf(m_sendCaption, sizeof m_sendCaption, "%s%d", m_label1, m_sendNumber + 1);
        SetSecondCaption(m_sendCaption);
    } else {
        SetSecondCaption(m_label1);
    }
    Show(CPrmListener::Read());
}

// ---- CUIPanelChFaderZero ----------------------------------------------------------------------

CUIPanelChFaderZero::CUIPanelChFaderZero(int index, CPeriodicalService* service) : CHMIPeriodical(service, true)
{
    SetIndex(index);
    SetInterval(kSnapBackMs);
    // Halted when built, so only a move arms the snap-back.
    Halt();
}

// Each move re-arms the 500 ms timer, so the snap-back comes 500 ms after the last move.
void CUIPanelChFaderZero::OnMove(int /*position*/) { SetPeriodAndArm(kSnapBackMs); }

void CUIPanelChFaderZero::OnPeriodic(std::int32_t /*ticks*/)
{
    // It fires once: halted on firing, then position 0 is sent if this fader is the entry.
    Halt();
    SyncPanelFader(GetIndex(), this);
}

CUIPanelChFaderZero* GetZeroFader(int index)
{
    CUIPanelLayer* layer = GetPanelLayer();
    // The index is checked against the table size, not the model's strip count.
    if (layer == nullptr || index < 0 || index >= CUIPanelChFader::kFaderCount) {
        return nullptr;
    }
    return &layer->GetZero(index);
}
