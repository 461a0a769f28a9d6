/*
 * Panel keys with LEDs. The base key sends console key down on press and key up on every release
 * through the bridge, and shows its value control's LED state; blinking states show the shared
 * blink server's phase. Derived keys add one or two label lines, a modifier-click hold, an ONLINE
 * LED driven by link state, or per-strip behaviour where key id and LED number are offset by the
 * global group number. The stream order is the button's own fields, the key id, the LED number,
 * then any label references.
 */
#include "app/panel/CPanePanelSwLED.h"

#include "app/bridge/EmuBridge.h"
#include "app/link/COnlineManager.h"
#include "app/panel/CPanePanelLabels.h"
#include "framework/LGraphPort.h"
#include "framework/LMidiDevices.h"
#include "framework/LPaneScript.h"
#include "platform/WindowSystem.h"

#include <string>
#include <string_view>

// ---- CPanePanelSwLED ----

CPanePanelSwLED::CPanePanelSwLED(LDataStreamPane& stream, LPane* parent) : CPanePanelSwLED(stream, parent, 0) {}

// Non-strip keys reach this with an offset of 0.
CPanePanelSwLED::CPanePanelSwLED(LDataStreamPane& stream, LPane* parent, int32_t offset)
    : LPaneImgBtn2sV(stream, parent), CLEDBlinkListener()
{
    // The sum is cast to 16 bits, so it wraps past 65535.
    m_keyId = static_cast<uint16_t>(stream.ReadU16() + offset);
    const int32_t led = stream.ReadU16() + offset;
    // The control's id is 11000 plus the offset LED number, e.g. LED 5 on strip 2 gives 11007;
    // without an owned control the LED number is read and dropped.
    if (LValueCtrl* ctrl = GetOwnedCtrl()) ctrl->SetId(kLedCtrlBase + led);
}

LPane* CPanePanelSwLED::Factory(LDataStreamPane& stream, LPane* parent) { return new CPanePanelSwLED(stream, parent); }

void CPanePanelSwLED::OnPressed() { EmuKeyDown(m_keyId); }

void CPanePanelSwLED::OnRelease(uint32_t modifiers, LPoint local)
{
    // The button's own release runs first, then the console key up is sent whatever the pointer
    // position.
    LPaneImgBtn2sV::OnRelease(modifiers, local);
    // The release goes to the console even when the pointer left the key.
    EmuKeyUp(m_keyId);
}

int32_t CPanePanelSwLED::GetValue(int32_t element) const
{
    // Values 0 and 1 are returned as stored; 2 or more become the blink server's phase, or 0 when
    // there is no server.
    const int32_t value = LPaneImgBtn2sV::GetValue(element);
    if (value < 2) return value;
    const CLEDBlinkServer* server = CLEDBlinkServer::Get();
    return server ? server->GetPhase() : 0;
}

void CPanePanelSwLED::OnBlink()
{
    // GetLedState reads the stored value, not the shown phase, so only blinking keys redraw on
    // each blink tick.
    if (GetLedState() >= 2) Refresh();
}

// ---- CPanePanelSwLEDwTS, CPanePanelSwLEDwTS2, CPanePanelSwLayerAux ----

CPanePanelSwLEDwTS::CPanePanelSwLEDwTS(LDataStreamPane& stream, LPane* parent)
    : CPanePanelSwLED(stream, parent), m_label1(stream.Refs().Label(stream.ReadU32()))
{
}

LPane* CPanePanelSwLEDwTS::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelSwLEDwTS(stream, parent);
}

void CPanePanelSwLEDwTS::OnDraw(LGraphPort& port)
{
    CPanePanelSwLED::OnDraw(port);
    // A key without a first label shows only its image.
    if (!m_label1) return;
    const LRect r = GetLocalRect();
    const int32_t x = (r.left + r.right - 1) / 2;
    const int32_t mid = (r.top + r.bottom) / 2;
    // The colour follows the shown state, so a blinking key's label flips with the phase.
    const int32_t colour = IsShownLit() ? kLabelLit : kLabelUnlit;
    // Two lines sit at 9 pixels above and 1 below the middle; one line sits 4 above.
    if (const char* second = GetLabel2()) {
        DrawPanelText(port, m_label1, x, mid - 9, colour);
        DrawPanelText(port, second, x, mid + 1, colour);
    } else {
        DrawPanelText(port, m_label1, x, mid - 4, colour);
    }
}

CPanePanelSwLEDwTS2::CPanePanelSwLEDwTS2(LDataStreamPane& stream, LPane* parent)
    : CPanePanelSwLEDwTS(stream, parent), m_label2(stream.Refs().Label(stream.ReadU32()))
{
}

LPane* CPanePanelSwLEDwTS2::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelSwLEDwTS2(stream, parent);
}

LPane* CPanePanelSwLayerAux::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelSwLayerAux(stream, parent);
}

LPane* CPanePanelSwLEDHold::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelSwLEDHold(stream, parent);
}

CPanePanelSwLEDHold::~CPanePanelSwLEDHold()
{
    // A key held when its window goes is let go.
    if (m_held) EmuKeyUp(GetKeyId());
}

void CPanePanelSwLEDHold::OnPressed()
{
    // A press on a held key only marks the end of the hold and sends no key down; the release that
    // follows takes the else branch and sends the key up.
    if (m_held) {
        m_endingHold = true;
        return;
    }
    // The hold request is read from the modifiers at press time. Trace: option press sends key
    // down and asks a hold; its release marks held with no key up; the next press sends nothing;
    // its release sends key up and clears held.
    m_holdAsked = (platform::Windows().CurrentModifierFlags() & platform::kModifierOption) != 0;
    CPanePanelSwLED::OnPressed();
}

void CPanePanelSwLEDHold::OnRelease(uint32_t modifiers, LPoint local)
{
    // The button's own release (its pressed look), without the console's.
    LPaneImgBtn2sV::OnRelease(modifiers, local);
    if (m_holdAsked) {
        m_holdAsked = false;
        m_held = true;
    } else {
        m_held = false;
        m_endingHold = false;
        EmuKeyUp(GetKeyId());
    }
    // Redraws so the pressed cell of a held key shows or clears.
    Refresh();
}

uint8_t CPanePanelSwLEDHold::GetStateIndex() const
{
    const uint8_t index = CPanePanelSwLEDwTS2::GetStateIndex();
    // Setting bit 0 picks the pressed cell of the current state, e.g. lit 2 becomes lit pressed 3.
    return m_held ? static_cast<uint8_t>(index | 1) : index;
}

// ---- CPanePanelSwOnline ----

CPanePanelSwOnline::CPanePanelSwOnline(LDataStreamPane& stream, LPane* parent) : CPanePanelSwLED(stream, parent)
{
    (void)m_flag;
}

LPane* CPanePanelSwOnline::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelSwOnline(stream, parent);
}

int32_t CPanePanelSwOnline::LedForState(int32_t state)
{
    switch (state) {
    case COnlineManager::kStateOnline: return 1;
    case COnlineManager::kStateOffline:
    case COnlineManager::kStateConnect: return 0;
    // Any state other than the three listed gives 2, the blinking value.
    default: return 2;
    }
}

void CPanePanelSwOnline::OnOnlineStateChanged()
{
    const COnlineManager* link = COnlineManager::Get();
    // Without a manager, 0 is passed as the state.
    if (LValueCtrl* ctrl = GetOwnedCtrl()) ctrl->Assign(LedForState(link ? link->GetState() : 0));
    Refresh();
}

void CPanePanelSwOnline::OnPressed()
{
    // The press only toggles the link; the LED changes when the manager reports the new state.
    if (COnlineManager* link = COnlineManager::Get()) link->ToggleOnline();
}

// ---- CPanePanelChSwLED, CPanePanelChSelSwLED ----

CPanePanelChSwLED::CPanePanelChSwLED(LDataStreamPane& stream, LPane* parent)
    : CPanePanelSwLED(stream, parent, LPane::GetGroupNumberGlobal())
{
}

LPane* CPanePanelChSwLED::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChSwLED(stream, parent);
}

void CPanePanelChSwLED::LayoutCells()
{
    // The image holds six equal cells stacked vertically; cell 0 stays at the origin, and the
    // pane's natural size is one cell, e.g. 96 high gives cells of 16.
    const LSize size = ImageSize();
    const int32_t h = size.height / 6;
    for (int index = 1; index < 6; ++index) SetCell(index, {0, index * h});
    SetImageOffset({0, 0});
    SetNaturalSize({size.width, h});
}

CPanePanelChSelSwLED::CPanePanelChSelSwLED(LDataStreamPane& stream, LPane* parent) : CPanePanelChSwLED(stream, parent)
{
    // The id is 5000 plus the strip's group number.
    SetId(kPaneIdBase + GetGroupNumber());
}

LPane* CPanePanelChSelSwLED::Factory(LDataStreamPane& stream, LPane* parent)
{
    return new CPanePanelChSelSwLED(stream, parent);
}

uint8_t CPanePanelChSelSwLED::GetStateIndex() const
{
    // A strip with no target shows cell 4 whatever its LED or press state.
    if (!EmuStripHasTarget(GetStrip())) return 4;
    return CPanePanelChSwLED::GetStateIndex();
}
