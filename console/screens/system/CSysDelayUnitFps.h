#pragma once

// The frame-rate part of the DELAY UNIT box: the "Frame" radio (on for any
// frame rate, choosing 24 fps from another unit), the frame-rate box that
// steps among the four frame rates and cannot be focused while the unit is
// not a frame rate, and that box's control.

#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CUIValueFormatter.h"
#include "console/params/CPrmListenerSys.h"
#include "console/surface/CUICtrlPrm.h"

#include <cstdint>

namespace delay_unit {
inline constexpr prm::Address kAddress = 0x17000024;
inline constexpr std::int32_t kFirstFrameRate = 4; // 24 fps
inline constexpr std::int32_t kLastFrameRate = 7;  // 30 fps
[[nodiscard]] constexpr bool IsFrameRate(std::int32_t unit) noexcept
{
    return unit >= kFirstFrameRate && unit <= kLastFrameRate;
}
} // namespace delay_unit

class CSysCrsRadioDelayUnitFps : public CLCDCrsRadioBlue {
public:
    using CLCDCrsRadioBlue::CLCDCrsRadioBlue;
    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CSysCrsRadioDelayUnitFps>(stream, parent);
    }

    // On for every frame rate.
    [[nodiscard]] int GetImageIndex() override;
    // 24 fps, unless a frame rate is chosen already.
    [[nodiscard]] bool Press() override;
};

// The box's control: the delay unit limited to the frame rates.
class CSysCtrlDelayUnitFps : public CUICtrlPrmSys {
public:
    using CUICtrlPrmSys::CUICtrlPrmSys;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void GetRange(std::int32_t& minimum, std::int32_t& maximum) override;
};

class CSysCrsVBoxDelayUnitFps : public CLCDCrsValueBoxSqr, public CPrmListenerSys, public CUIValueFormatter {
public:
    // Record: as the square value box (its formatter word is not used: the box formats itself).
    CSysCrsVBoxDelayUnitFps(CDataStream& stream, CHMIPane* parent);

    static CHMIPane* Create(CHMIPaneStream& stream, CHMIPane* parent)
    {
        return HMICreatePane<CSysCrsVBoxDelayUnitFps>(stream, parent);
    }

    // "24fps" to "30fps" for 4 to 7, nothing for any other unit.
    void Format(std::int32_t value, std::span<char> buffer) const override;
    [[nodiscard]] int GetMaxWidth(const CHMITextFont& font) const override;
    // The unit changed: the cursor may be focused only on a frame rate.
    void OnValueChanged() override;
    // A click focuses the box when it may take the focus, and is taken.
    bool ButtonDown(int button, SPoint16 local) override;

private:
    void FollowUnit();
};

// A system control whose own write does nothing: the change callback still
// hears the requested value when it differs from the parameter.
class CUICtrlPrmSysDummy : public CUICtrlPrmSys {
public:
    using CUICtrlPrmSys::CUICtrlPrmSys;
    static CHMIControl* Create(CDataStream& stream, CHMICtrlHolder* holder);
    void SetRaw(std::int32_t /*raw*/) override {}
};
