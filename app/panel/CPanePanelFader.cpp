/*
 * Implements the panel fader: a transparent vertical slider with a knob image, whose control id is
 * kCtrlBase plus the strip. A Ctrl-click sends a fader touch to the console and does not move the
 * knob. A click outside the knob's height is ignored. A value change updates the display and then
 * goes to the console.
 */
#include "app/panel/CPanePanelFader.h"

#include "app/bridge/EmuBridge.h"
#include "framework/LDrawServices.h"
#include "framework/LGraphPort.h"
#include "framework/LKeyManager.h"

CPanePanelFader::CPanePanelFader(LDataStreamPane& stream, LPane* parent) : LPaneSliderV(stream, parent)
{
    SetKnobHeight(kKnobHeight);
    SetTransparent(true);
    // For strip 3 the control gets kCtrlBase + 3; with no owned control, no id is set.
    if (LValueCtrl* ctrl = GetOwnedCtrl()) ctrl->SetId(kCtrlBase + GetStrip());
    m_knob.Bind(LDrawServices::Get().Images(), kKnobImage);
}

LPane* CPanePanelFader::Factory(LDataStreamPane& stream, LPane* parent) { return new CPanePanelFader(stream, parent); }

void CPanePanelFader::DrawKnob(LGraphPort& port, const LRect& knob, int32_t)
{
    // An unbound knob image draws nothing.
    if (m_knob.Get()) m_knob->DrawPart(port, knob, nullptr);
}

bool CPanePanelFader::HitKnob(LPoint& grab)
{
    const LKeyManager* keys = LKeyManager::Get();
    // The touch is sent and capture released, so the Ctrl-click neither jumps nor drags.
    if (keys && keys->IsControlDown()) {
        EmuFaderTouch(GetStrip());
        LMouseHandler::ReleaseCapture();
        return false;
    }
    // A click beside the knob neither jumps nor drags.
    const LRect knob = GetStoredKnobRect();
    // Only the click's height is tested, by moving it onto the knob's left edge; a click above or
    // below the knob releases capture.
    if (!knob.Contains({knob.left, grab.y})) {
        LMouseHandler::ReleaseCapture();
        return false;
    }
    return LPaneSliderV::HitKnob(grab);
}

void CPanePanelFader::OnCtrlValueChanged(int32_t value)
{
    // The display is updated before the console is told the new value.
    OnCtrlDisplay();
    EmuFaderMove(GetStrip(), value);
}
