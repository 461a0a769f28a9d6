/*
 * Builds the TEMPO popup's layout stream once, in the constructor, into m_layout. The popup holds
 * a frame with a tempo value box and a dial, both on kTempo, plus a SLAVE TO MIDI CLOCK select
 * button. Key slots 0 and 7 carry TAP and CLOSE. The value box prints tenths of a BPM through
 * m_formatter, and TAP hands one tap to the tempo task.
 */
#include "console/screens/system/TempoPopup.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/surface/CTempoTask.h"
#include "console/surface/CUICtrlPrm.h"

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constexpr int kTapTrigger = 0;

// Pairs CUICtrlPrm::Create with a writer that puts the absolute address into the record as a
// 32-bit value when the layout is written.
SHMICtrlRecord CurrentStoreControl(std::uint32_t address)
{
    return {&CUICtrlPrm::Create, [address](CHMILayoutBuilder& b) { b.U32(address); }};
}

} // namespace

void CUIValueFormatterValuePer10::Format(std::int32_t value, std::span<char> buffer) const
{
    // Integer division and remainder split tenths into whole and decimal parts: 1205 gives 120 and
    // 5, printed as "120.5".
    Print(buffer, "%3d.%d", value / 10, value % 10);
}

// The width is measured from "300.0", the text of 3000, the top of the tempo range, so every value
// in range fits.
int CUIValueFormatterValuePer10::GetMaxWidth(const CHMITextFont& font) const { return MeasureText(font, "300.0"); }

bool TapTempoFKey(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/)
{
    // With no tempo task no tap is sent, yet the key still reports the press as handled.
    if (CTempoTask* task = GetTempoTask(); task != nullptr) {
        (void)task->PostTap(kTapTrigger);
    }
    return true;
}

CTempoPopup::CTempoPopup()
{
    using namespace tempo_popup;
    CHMILayoutBuilder b;
    // Children() opens the popup's child list; the End() calls at the end close it again.
    b.Add<CLCDWindowPopupX>(S{-1}, S{-1}, S{-1}, S{140}, "TEMPO", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CLCDPaneFrameVBoxDSH>(S{200}, S{21}, S{120}, S{42});
    // The value box and the dial below both get kTempo as their record address, so turning the
    // dial changes the value the box shows.
    b.Add<CLCDPaneValueBoxDSH>(S{235}, S{27}, &CUICtrlPrm::Create);
    b.U32(kTempo);
    CLCDPaneValueBox::WriteLabels(b, "TEMPO", &m_formatter);
    b.Add<CLCDCrsDialSP>(S{205}, S{27}, &CUICtrlPrm::Create);
    b.U32(kTempo);
    // The cursor margin preset and the stepper command follow the dial's record, in the same order
    // LevelColumn uses.
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
    // A step is 1.0 BPM; with Shift 0.1 BPM.
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().normal2));
    b.Add<CLCDCrsSelBtnBlue>(S{346}, S{34}, CurrentStoreControl(kSlaveToMidiClock), "SLAVE TO MIDI CLOCK");
    // Closes the frame's children, so the two key commands that follow belong to the popup itself.
    b.End();
    b.Add<AddLCDFKeyCmdrCmd>(U8{0}, "TAP", &TapTempoFKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    // The first End closes the popup's children; the second ends the stream before BuildInto.
    b.End().End();
    b.BuildInto(m_layout);
}
