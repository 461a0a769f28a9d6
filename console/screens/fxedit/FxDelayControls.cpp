/*
 * Delay-time controls and panes for effect pages: they convert between the stored time parameter
 * (plus a NOTE parameter) and the value shown in the unit picked by the UNIT parameter. Each
 * control reads its record from the stream and binds watches to the selected effect's UNIT and
 * NOTE. On any change it sets the range in the unit first, then writes the display value into its
 * value cell; the wide-step kind then rebuilds its stepper from that range. The time box binds
 * link, unit, time and note watches, takes its caption and formatter from the unit, and redraws on
 * changes.
 */
#include "console/screens/fxedit/FxDelayControls.h"

#include "console/hmi/CHMIGraphPort.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/params/CPrmRW.h"
#include "console/params/PrmNumbers.h"

#include <cstdio>

namespace {

// Tempo parameter read by GetValueColour to judge note length.
constexpr prm::Address kTempoAddress = 0x12000000;

// The descriptor range of a bound parameter as a descriptor.
SPrmDesc RangeOf(CPrmListener& listener)
{
    // Value-initialised, so the fields stay as initialised whenever GetRange leaves them
    // untouched; its result is ignored.
    SPrmDesc desc{};
    (void)listener.GetRange(desc.minimum, desc.maximum);
    return desc;
}

} // namespace

// ---- CUICtrlPrmSelFxDelayUSec ------------------------------------------------------------------

CUICtrlPrmSelFxDelayUSec::CUICtrlPrmSelFxDelayUSec(CDataStream& stream, CHMICtrlHolder* holder)
    : CUICtrlPrmSelFx(stream, holder), m_unitIndex(static_cast<std::uint16_t>(HMIReadS16(stream))),
      m_noteIndex(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
    // A null reference in the record means the control keeps its value in m_own.
    auto* cell = HMIReadRef<std::int32_t>(stream);
    SetValueAddress(cell != nullptr ? cell : &m_own);
    // Rebind calls made before this point skip UpdateUnit, since the indexes and cell were not yet
    // set.
    m_ready = true;
    UpdateUnit();
}

void CUICtrlPrmSelFxDelayUSec::WriteRecord(CHMILayoutBuilder& builder, std::int32_t group, std::uint16_t unitIndex,
    std::uint16_t noteIndex, std::int32_t* cell)
{
    // Fields are written in the order the constructor reads them: base record, UNIT index, NOTE
    // index, cell reference.
    CUICtrlPrmS::WriteRecord(builder, group);
    builder.S16(static_cast<std::int16_t>(unitIndex)).S16(static_cast<std::int16_t>(noteIndex)).Ref(cell);
}

const std::int32_t* CUICtrlPrmSelFxDelayUSec::GetValueCell() const noexcept
{
    return static_cast<const std::int32_t*>(CHMIControl::GetCell());
}

int CUICtrlPrmSelFxDelayUSec::GetUnit() { return m_unit.Read(); }

void CUICtrlPrmSelFxDelayUSec::Rebind()
{
    CUICtrlPrmSelFx::Rebind();
    if (m_ready) {
        UpdateUnit();
    }
}

void CUICtrlPrmSelFxDelayUSec::UpdateUnit()
{
    (void)m_unit.BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_unitIndex));
    (void)m_note.BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_noteIndex));
    // The range first: the wide-step control makes its stepper over it.
    const SRange32 range = FxDelayUnit(GetUnit()).GetDisplayRange(RangeOf(*this), RangeOf(m_note));
    // The range must be set before UpdateDisplay, because the wide-step override reads GetRange to
    // build its stepper.
    SetRange(range.min, range.max);
    UpdateDisplay();
}

void CUICtrlPrmSelFxDelayUSec::UpdateDisplay()
{
    // Both cached time and note go to the unit; the note unit takes the note as is.
    const std::int32_t shown = FxDelayUnit(GetUnit()).ToDisplay(Read(), m_note.Read());
    if (auto* cell = static_cast<std::int32_t*>(CHMIControl::GetCell()); cell != nullptr) {
        *cell = shown;
    }
}

std::int32_t CUICtrlPrmSelFxDelayUSec::GetRaw()
{
    const std::int32_t* cell = GetValueCell();
    // With no cell the displayed value reads as 0.
    return cell != nullptr ? *cell : 0;
}

void CUICtrlPrmSelFxDelayUSec::SetRaw(std::int32_t display)
{
    // A UNIT outside the eight units (a scene image loaded whole may hold
    // one) shows every time as 0 over an empty range; writing that back would
    // wipe the stored time, so the time stays as it is until a unit is chosen.
    const int unitValue = GetUnit();
    if (unitValue < kFxDelayMsec || unitValue > kFxDelay30fps) {
        return;
    }
    const CFxDelayUnit& unit = FxDelayUnit(unitValue);
    // In the note unit the display value is the note itself and is stored unconverted. Otherwise
    // it is turned back into time and written through the base control.
    if (unit.ShowsNote()) {
        (void)m_note.Write(display);
    } else {
        CUICtrlPrmSelFx::SetRaw(unit.FromDisplay(display));
    }
    UpdateDisplay(); // a second step before the notification starts from here
}

void CUICtrlPrmSelFxDelayUSec::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    // This is the range SetRange stored in UpdateUnit, not the bound parameter's own range.
    CHMIControl::GetRange(minimum, maximum);
}

std::int32_t CUICtrlPrmSelFxDelayUSec::GetDefault() const
{
    // An explicit default in the record takes precedence over the computed one.
    if (CHMIControl::HasDefault()) {
        return CHMIControl::GetDefault();
    }
    // GetUnit and GetStore are non-const, hence the cast.
    auto& self = const_cast<CUICtrlPrmSelFxDelayUSec&>(*this);
    const CFxDelayUnit& unit = FxDelayUnit(self.GetUnit());
    const std::int32_t time = self.GetStore().GetDefault(GetAddress());
    const std::int32_t note = self.m_note.GetStore().GetDefault(m_note.GetAddress());
    // Time and note defaults are converted to the display value, then mapped to a step index
    // through the current stepper.
    return GetStepper().ValueToIndex(unit.ToDisplay(time, note));
}

void CUICtrlPrmSelFxDelayUSec::OnValueChanged()
{
    // Range and display are brought up to date before the base notifies, so listeners see the new
    // value.
    UpdateUnit();
    CUICtrlPrmSelFx::OnValueChanged();
}

void CUICtrlPrmSelFxDelayUSec::RefreshHolders()
{
    GetListeners().ForEach([](CHMICtrlListener& listener) { listener.Refresh(); });
}

void CUICtrlPrmSelFxDelayUSec::OnUnitChanged(void* self)
{
    auto* control = static_cast<CUICtrlPrmSelFxDelayUSec*>(self);
    // A unit change alters both range and display, then the holders redraw.
    control->UpdateUnit();
    control->RefreshHolders();
}

void CUICtrlPrmSelFxDelayUSec::OnNoteChanged(void* self)
{
    auto* control = static_cast<CUICtrlPrmSelFxDelayUSec*>(self);
    // A note change leaves the range alone; only the displayed value is recomputed.
    control->UpdateDisplay();
    control->RefreshHolders();
}

void CUICtrlPrmSelFxDelayUSecWS::UpdateDisplay()
{
    CUICtrlPrmSelFxDelayUSec::UpdateDisplay();
    SStepperKey key;
    key.unit = GetUnit();
    key.address = GetAddress();
    GetRange(key.minimum, key.maximum);
    // The stepper is rebuilt only when unit, address or range differ from the last build; the
    // first call always builds, since m_stepper is null.
    if (m_stepper != nullptr && key == m_key) {
        return; // never replaced while it may be stepping
    }
    auto fresh = FxDelayUnit(key.unit).MakeStepper({key.minimum, key.maximum});
    // The control is pointed at the new stepper before the old one is released by the assignment
    // below. Moving the unique_ptr keeps the same object, so the pointer stays valid.
    SetStepper(fresh.get());
    m_stepper = std::move(fresh);
    m_key = key;
}

// ---- CLCDPaneVBoxEditFxDelayTime ---------------------------------------------------------------

CLCDPaneVBoxEditFxDelayTime::CLCDPaneVBoxEditFxDelayTime(CDataStream& stream, CHMIPane* parent)
    : CLCDPaneVBoxEditFxWS(stream, parent), m_unitIndex(static_cast<std::uint16_t>(HMIReadS16(stream))),
      m_timeIndex(static_cast<std::uint16_t>(HMIReadS16(stream))),
      m_noteIndex(static_cast<std::uint16_t>(HMIReadS16(stream)))
{
    // Makes this pane the current one in the build context.
    HMIBuildContext().pane = this;
}

void CLCDPaneVBoxEditFxDelayTime::WriteDelayFields(
    CHMILayoutBuilder& builder, std::uint16_t unitIndex, std::uint16_t timeIndex, std::uint16_t noteIndex)
{
    // Indexes are written in the order the constructor reads them: UNIT, TIME, NOTE.
    builder.S16(static_cast<std::int16_t>(unitIndex))
        .S16(static_cast<std::int16_t>(timeIndex))
        .S16(static_cast<std::int16_t>(noteIndex));
}

void CLCDPaneVBoxEditFxDelayTime::ReadProperties(CHMIPaneStream& stream)
{
    CLCDPaneVBoxEditFxWS::ReadProperties(stream);
    // Listeners must be bound before ChooseUnit, which reads the UNIT cache.
    BindListeners();
    ChooseUnit();
}

void CLCDPaneVBoxEditFxDelayTime::BindListeners()
{
    (void)m_link.BindAddress(GetTargetFxServer().GetLinkAddress());
    (void)m_unit.BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_unitIndex));
    (void)m_time.BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_timeIndex));
    (void)m_note.BindAddress(SelectedFxAddress(prm::kUnitAlgo, m_noteIndex));
}

void CLCDPaneVBoxEditFxDelayTime::ChooseUnit()
{
    const CFxDelayUnit& unit = FxDelayUnit(GetUnit());
    SetCaption(unit.GetLabel());
    SetFormatter(&unit.GetFormatter());
    // Layout is redone after caption and formatter change, since both depend on the unit.
    LayoutOnRead();
}

std::int32_t CLCDPaneVBoxEditFxDelayTime::GetShownValue()
{
    // Uses the watched caches instead of reading the parameters again.
    return FxDelayUnit(GetUnit()).ToDisplay(m_time.GetCache(), m_note.GetCache());
}

std::uint8_t CLCDPaneVBoxEditFxDelayTime::GetValueColour()
{
    // Only the note unit varies the colour; every other unit uses the fixed text colour.
    if (!FxDelayUnit(GetUnit()).ShowsNote()) {
        return kFxDelayTextColour;
    }
    std::int32_t lo = 0;
    std::int32_t hi = 0;
    (void)m_time.GetRange(lo, hi);
    const int tempo = GetCurrentPrmRW().Get(kTempoAddress);
    // The note, the tempo and the top of the time range decide the colour.
    return FxDelayNoteColour(m_note.GetCache(), tempo, hi);
}

void CLCDPaneVBoxEditFxDelayTime::DrawCaption(CHMIGraphPort& port)
{
    // The caller's colour pair is saved so the erase in the back colour does not change the
    // caption's colours.
    const std::uint16_t colours = port.GetColorPair();
    const SPoint16 origin = GetCaptionOrigin();
    port.SetBackColor(GetBackColor());
    // The full width of the caption row is erased so that a shorter caption leaves nothing of the
    // previous one.
    port.EraseRect({0, origin.y, Width(), static_cast<std::int16_t>(origin.y + kCaptionRowHeight)});
    port.SetColorPair(colours);
    CLCDPaneVBoxEditFxWS::DrawCaption(port);
}

void CLCDPaneVBoxEditFxDelayTime::SetValueColors(CHMIGraphPort& port) { port.SetColors(GetValueColour(), kValueBack); }

void CLCDPaneVBoxEditFxDelayTime::OnRackTargetChanged()
{
    BindListeners();
    ChooseUnit();
    RequestRedraw();
}

void CLCDPaneVBoxEditFxDelayTime::OnLinkChanged(void* self)
{
    static_cast<CLCDPaneVBoxEditFxDelayTime*>(self)->OnRackTargetChanged();
}

void CLCDPaneVBoxEditFxDelayTime::OnUnitChanged(void* self)
{
    auto* box = static_cast<CLCDPaneVBoxEditFxDelayTime*>(self);
    box->ChooseUnit();
    box->RequestRedraw();
}

void CLCDPaneVBoxEditFxDelayTime::OnTimeChanged(void* self)
{
    static_cast<CLCDPaneVBoxEditFxDelayTime*>(self)->RequestRedraw();
}

void CLCDPaneVBoxEditFxDelayTime::OnNoteChanged(void* self)
{
    auto* box = static_cast<CLCDPaneVBoxEditFxDelayTime*>(self);
    // The note affects neither text nor colour outside the note unit, so no redraw is needed
    // there.
    if (FxDelayUnit(box->GetUnit()).ShowsNote()) {
        box->RequestRedraw();
    }
}

// ---- CLCDCrsVBoxSqrEditFxDelayUnit -------------------------------------------------------------

void CLCDCrsVBoxSqrEditFxDelayUnit::SetValueColors(CHMIGraphPort& port)
{
    port.SetColors(kValueColor, kLCDColorValueBack);
}

// The unit comes from this box's value index; the result is null for units without a rate text.
const char* CLCDCrsVBoxSqrEditFxDelayUnit::GetRateLine() { return FxDelayUnit(GetValueIndex()).GetRateText(); }

void CLCDCrsVBoxSqrEditFxDelayUnit::DrawValue(CHMIGraphPort& port)
{
    const char* rate = GetRateLine();
    const SLCDFonts* fonts = GetLCDFonts();
    // Without a rate or fonts the base box draws the value.
    if (rate == nullptr || fonts == nullptr) {
        CLCDCrsVBoxSqrEditFx::DrawValue(port);
        return;
    }
    SetValueColors(port);
    port.EraseRect(GetValueField());
    // Both lines are centred horizontally: "Frame" in the larger font above the centre, the rate
    // in the small font below it.
    const std::int16_t centreX = static_cast<std::int16_t>(Width() / 2);
    const std::int16_t centreY = static_cast<std::int16_t>(Height() / 2);
    port.SetFont(fonts->font14p);
    port.MoveTo(centreX, static_cast<std::int16_t>(centreY - 9));
    port.DrawStringCentered("Frame");
    port.SetFont(fonts->font5x9pl);
    port.MoveTo(centreX, static_cast<std::int16_t>(centreY + 3));
    port.DrawStringCentered(rate);
}

// ---- CLCDPaneEditFxDelayMSec -------------------------------------------------------------------

CLCDPaneEditFxDelayMSec::CLCDPaneEditFxDelayMSec(CDataStream& stream, CHMIPane* parent)
    : CHMIPaneCtrlHolder(stream, parent)
{
    // Fixed 32 x 7 size, regardless of the record.
    SetSize(kWidth, kHeight);
}

void CLCDPaneEditFxDelayMSec::DrawSelf(CHMIGraphPort& port)
{
    port.SetColors(kLCDColorText, kLCDColorValueBack);
    port.EraseRect(GetLocalRect());
    if (const SLCDFonts* fonts = GetLCDFonts(); fonts != nullptr) {
        port.SetFont(fonts->font5x9pl);
    }
    // Sixteen characters hold any int with its sign and terminator.
    char text[16] = {};
    std::snprintf(text, sizeof text, "%d", static_cast<int>(GetValueIndex()));
    // The number ends at x 20 and "ms" begins at x 21, so they meet with no gap.
    port.MoveTo(20, 0);
    port.DrawStringRight(text);
    port.MoveTo(21, 0);
    port.DrawString("ms");
}
