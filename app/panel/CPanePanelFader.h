#pragma once

#include "framework/LImageBank.h"
#include "framework/LPaneValueCtrl.h"

#include <cstdint>

// A strip's fader: image 131 as the knob, 0 to 255 with the maximum at the
// top. A drag sends each new position to the console; a value set from
// outside only redraws. A control-click touches the fader instead.
class CPanePanelFader : public LPaneSliderV {
public:
    static constexpr int32_t kKnobImage = 131;
    static constexpr int32_t kKnobHeight = 22;
    static constexpr int32_t kCtrlBase = 10000;

    CPanePanelFader(LDataStreamPane& stream, LPane* parent);
    static LPane* Factory(LDataStreamPane& stream, LPane* parent);

    void DrawKnob(LGraphPort& port, const LRect& knob, int32_t value) override;
    int32_t GetKnobHeight() const override { return kKnobHeight; }
    bool HitKnob(LPoint& grab) override;
    void OnCtrlValueChanged(int32_t value) override;

    [[nodiscard]] int32_t GetStrip() const { return GetGroupNumber(); }

private:
    LImageDataRef m_knob;
};
