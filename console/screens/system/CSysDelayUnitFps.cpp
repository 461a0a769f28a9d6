/*
 * Three pieces share the delay-unit parameter: the radio shows the frame-rate range and picks it,
 * the control limits the box's stepping to it, and the box formats the four rates and enables
 * itself only while the unit lies in 4 to 7.
 */
#include "console/screens/system/CSysDelayUnitFps.h"

#include <memory>

int CSysCrsRadioDelayUnitFps::GetImageIndex()
{
    CHMIControl* control = GetControl();
    // A missing control reads as off.
    return control != nullptr && delay_unit::IsFrameRate(control->GetRaw()) ? 1 : 0;
}

bool CSysCrsRadioDelayUnitFps::Press()
{
    CHMIControl* control = GetControl();
    if (control != nullptr && !delay_unit::IsFrameRate(control->GetRaw())) {
        SetValueTo(delay_unit::kFirstFrameRate);
    }
    // The press counts as handled even when nothing changes.
    return true;
}

CHMIControl* CSysCtrlDelayUnitFps::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CSysCtrlDelayUnitFps>(holder, stream).release();
}

void CSysCtrlDelayUnitFps::GetRange(std::int32_t& minimum, std::int32_t& maximum)
{
    minimum = delay_unit::kFirstFrameRate;
    maximum = delay_unit::kLastFrameRate;
}

CHMIControl* CUICtrlPrmSysDummy::Create(CDataStream& stream, CHMICtrlHolder* holder)
{
    return std::make_unique<CUICtrlPrmSysDummy>(holder, stream).release();
}

CSysCrsVBoxDelayUnitFps::CSysCrsVBoxDelayUnitFps(CDataStream& stream, CHMIPane* parent)
    : CLCDCrsValueBoxSqr(stream, parent), CPrmListenerSys(static_cast<CHMIPane*>(this))
{
    // The box formats its own values and listens to the unit parameter; the call to FollowUnit
    // sets the enabled state before the first change arrives.
    SetFormatter(this);
    (void)BindAddress(delay_unit::kAddress);
    FollowUnit();
}

void CSysCrsVBoxDelayUnitFps::Format(std::int32_t value, std::span<char> buffer) const
{
    static constexpr const char* kTexts[] = {"24fps", "25fps", "29.97fps", "30fps"};
    if (buffer.empty()) {
        return;
    }
    buffer[0] = '\0';
    if (delay_unit::IsFrameRate(value)) {
        // The unit is offset by the first frame rate, so 6 picks "29.97fps"; any other unit leaves
        // the buffer empty.
        Print(buffer, "%s", kTexts[value - delay_unit::kFirstFrameRate]);
    }
}

// The widest of the four texts sets the box's width.
int CSysCrsVBoxDelayUnitFps::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "29.97fps"); }

void CSysCrsVBoxDelayUnitFps::OnValueChanged()
{
    CPrmListenerSys::OnValueChanged();
    FollowUnit();
}

void CSysCrsVBoxDelayUnitFps::FollowUnit() { SetEnabled(delay_unit::IsFrameRate(Read())); }

bool CSysCrsVBoxDelayUnitFps::ButtonDown(int /*button*/, SPoint16 /*local*/)
{
    FocusOwnerPane();
    return true;
}
