// The TALKBACK / OSCILLATOR screen's layout streams and draw scripts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/MeterScalePainters.h"
#include "console/screens/tbosc/TbOscScreen.h"
#include "console/surface/CUIGlobalKeyHandler.h"

namespace {

using S = std::int16_t;
using namespace tbosc_screen;

// Horizontal spacing of adjacent bus meters, in pixels; StripLabels and WriteBusMeters both use it
// to place labels and meters.
constexpr S kMeterPitch = 24;
constexpr S kMeterY = 40;
constexpr S kAuxX = 206;
constexpr S kMatrixX = 414;
// Meter slot numbers written into the meter records, used as they stand.
constexpr std::int16_t kHeadingSlot = 155;
constexpr std::int16_t kAuxSlot = 10;
constexpr std::int16_t kMatrixSlot = 289;
constexpr std::int16_t kMonitorSlotL = 8;
constexpr std::int16_t kMonitorSlotR = 9;
constexpr S kMonitorPitch = 10;

SHMICtrlRecord Control(prm::Address address) { return TbOscPrmControl(address); }

// A control relative to the talkback input.
SHMICtrlRecord MicControl(prm::Address relative)
{
    // Unlike TbOscPrmControl, this builds a CTbMicCtrlPrm and writes the address as a signed
    // relative value. That control binds it through TalkbackMicOffset, so it follows the selected
    // talkback input.
    return {&CTbMicCtrlPrm::Create,
            [relative](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(relative)); }};
}

// A framed value box with its dial on the current store.
void LevelColumn(CHMILayoutBuilder& b, S x, S y, prm::Address address, const char* caption,
                 const CUIValueFormatter* formatter, CHMIValueStepper* stepper)
{
    // A 120 x 42 frame, a value box 35 px right and 6 px down, and a dial at (5, 6), both on the
    // same address. The margin and stepper commands come after the dial.
    b.Add<CLCDPaneFrameVBoxDSH>(x, y, S{120}, S{42});
    b.Add<CLCDPaneValueBoxDSH>(static_cast<S>(x + 35), static_cast<S>(y + 6), &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, address);
    CLCDPaneValueBox::WriteLabels(b, caption, formatter);
    b.Add<CLCDCrsDialSP>(static_cast<S>(x + 5), static_cast<S>(y + 6), &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, address);
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
    b.Add<SetCtrlStepperCmd>(stepper);
}

// A span in pixels: the text is centred between left and right, and an underline runs from left to
// right at y 15.
struct SGroupLabel {
    S left;
    S right;
    const char* text;
};

// The group labels over the bus meters with their underlines, and the scales.
void StripLabels(CHMIDrawScriptBuilder& b, const SLCDFonts& fonts, bool withMonitor)
{
    // AUX spans eight meters, from 202 to 206 + 7 * 24 + 15 = 389. MATRIX spans four, from 410 to
    // 501. MONITOR has to stay last so the loop below can drop it.
    static constexpr std::array<SGroupLabel, 4> kGroups{{{kAuxX - 4, kAuxX + 7 * kMeterPitch + 15, "AUX"},
                                                         {kMatrixX - 4, kMatrixX + 3 * kMeterPitch + 15, "MATRIX"},
                                                         {530, 597, "MAIN"},
                                                         {638, 665, "MONITOR"}}};
    b.Colors(kLCDColorText, kLCDColorNone).Font(&fonts.font5x9pl);
    // Without the monitor the bound is 3, leaving out only the last entry, MONITOR.
    for (std::size_t i = 0; i < kGroups.size() - (withMonitor ? 0 : 1); ++i) {
        const SGroupLabel& g = kGroups[i];
        // Centre by integer division: for AUX (202 + 389) / 2 = 295.
        b.TextFlags(static_cast<S>((g.left + g.right) / 2), 4, g.text, kDrawTextCentred);
        b.HLineIn(kLCDColorText, g.left, 15, g.right);
    }
    // Each scale image sits 12 px left of its group's first meter: AUX at 206, MATRIX at 414, MAIN
    // at 534. The monitor scale at 630 matches the monitor meters placed at 642.
    for (S x : {S{kAuxX - 12}, S{kMatrixX - 12}, S{522}}) {
        b.Routine(&DrawVsLabelImage).Point(x, kMeterY);
    }
    if (withMonitor) {
        b.Routine(&DrawVsLabelImage).Point(630, kMeterY);
    }
}

} // namespace

// Writes the absolute address with CHMICtrlPrm::WriteRecord; MicControl is the variant for
// addresses relative to the talkback input.
SHMICtrlRecord TbOscPrmControl(prm::Address address)
{
    return {&CUICtrlPrm::Create, [address](CHMILayoutBuilder& b) { CHMICtrlPrm::WriteRecord(b, address); }};
}

// L and R are separate meter classes with slots 8 and 9; R sits kMonitorPitch px to the right of
// L.
void WriteMonitorMeters(CHMILayoutBuilder& builder, std::int16_t x, std::int16_t y)
{
    CLCDPaneLvMeter::WriteRecord(builder.Element(&CLCDPaneLvMeterVSF_L::Create), x, y, kMonitorSlotL);
    CLCDPaneLvMeter::WriteRecord(builder.Element(&CLCDPaneLvMeterVSF_R::Create), static_cast<S>(x + kMonitorPitch), y,
                                 kMonitorSlotR);
}

// Order matters. WriteScreen uses the scripts from WriteScripts, includes m_busMeters, and
// WriteLeftPart references m_preamp and m_freq, so all of these are built first. m_key is made
// last, from the finished m_screen.
CTbOscScreens::CTbOscScreens(const CLCDDrawObjects& objects)
{
    WriteScripts(objects);
    WriteBusMeters();
    WritePreampLayouts();
    WriteFreqLayout();
    WriteScreen();
    m_key = std::make_unique<CUIScrKeyHandler>(kScreenKey, &m_screen);
}

CTbOscScreens::~CTbOscScreens() = default;

void CTbOscScreens::WriteScripts(const CLCDDrawObjects& objects)
{
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    {
        CHMIDrawScriptBuilder b;
        // The window frame, then the panels. The top strip runs to y 114. The left column up to x
        // 265 is split at y 284 for the talkback and oscillator parts. The right panel holds the
        // destinations, matching the panes WriteLeftPart and WriteDestinations place at y 115.
        b.FrameIn(kLCDColorLine, {8, 8, 712, 373}).FrameDraw(&frames.blueB, {7, 7, 713, 374});
        b.FrameDraw(&frames.dblueB, {9, 9, 711, 114});
        b.HLineIn(kLCDColorLine, 9, 114, 710);
        b.FrameDraw(&frames.dblueB, {9, 115, 265, 284}).FrameDraw(&frames.dblueB, {9, 285, 265, 372});
        b.HLineIn(kLCDColorLine, 9, 284, 265).VLineIn(kLCDColorLine, 265, 115, 371);
        b.FrameDraw(&frames.dblueB, {266, 115, 711, 372});
        b.End();
        b.BuildInto(m_window);
    }
    // Two strip scripts that differ only in the MONITOR label and its scale; GetBusStripScript
    // hands out either one.
    for (bool withMonitor : {true, false}) {
        CHMIDrawScriptBuilder b;
        StripLabels(b, objects.fonts, withMonitor);
        b.End();
        b.BuildInto(withMonitor ? m_stripWithMonitor : m_stripBuses);
    }
    {
        CHMIDrawScriptBuilder b;
        // m_meterStrip needs m_stripWithMonitor already built, since it is included as a
        // sub-script. Its extra scale at 64 is 12 px left of the heading meter at 76.
        b.Sub(m_stripWithMonitor.Script());
        b.Routine(&DrawVsLabelImage).Point(64, kMeterY);
        b.Colors(kLCDColorText, kLCDColorBackground).Font(&objects.fonts.font14pl).TextAt(20, 11, "TALKBACK / OSC");
        b.End();
        b.BuildInto(m_meterStrip);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(kLCDColorText, kLCDColorBackground).Font(&objects.fonts.font14pl);
        // This script is drawn by the CHMIPaneScript that WriteLeftPart places at (9, 115).
        b.TextFlags(128, 8, "TALKBACK MIC", kDrawTextCentred).TextAt(25, 174, "OSCILLATOR");
        b.End();
        b.BuildInto(m_leftPart);
    }
}

void CTbOscScreens::WriteBusMeters()
{
    CHMILayoutBuilder b;
    // AUX k goes to x 206 + 24k with slot 10 + k and index k; for AUX 8 (k = 7) that is x 374,
    // slot 17.
    for (int k = 0; k < 8; ++k) {
        b.Add<CLCDPaneTbOscLvMeter>(static_cast<S>(kAuxX + kMeterPitch * k), kMeterY,
                                    static_cast<std::int16_t>(kAuxSlot + k), std::int8_t{CTargetCh::kAux},
                                    static_cast<std::int8_t>(k));
    }
    for (int k = 0; k < 4; ++k) {
        b.Add<CLCDPaneTbOscLvMeter>(static_cast<S>(kMatrixX + kMeterPitch * k), kMeterY,
                                    static_cast<std::int16_t>(kMatrixSlot + k), std::int8_t{CTargetCh::kMtx},
                                    static_cast<std::int8_t>(k));
    }
    // MAIN L and R are kMain indices 0 and 1 at x 534 and 582; the centre meter between them is
    // kMainC.
    b.Add<CLCDPaneTbOscLvMeter>(S{534}, kMeterY, std::int16_t{5}, std::int8_t{CTargetCh::kMain}, std::int8_t{0});
    b.Add<CLCDPaneTbOscLvMeter>(S{558}, kMeterY, std::int16_t{7}, std::int8_t{CTargetCh::kMainC}, std::int8_t{0});
    b.Add<CLCDPaneTbOscLvMeter>(S{582}, kMeterY, std::int16_t{6}, std::int8_t{CTargetCh::kMain}, std::int8_t{1});
    b.End();
    b.BuildInto(m_busMeters);
}

void CTbOscScreens::WritePreampLayouts()
{
    // A phantom address of 0 marks a preamp without +48V and PAD buttons.
    struct SPreamp {
        prm::Address phantom; // 0: none
        prm::Address pad;
        prm::Address sens;
        const CUIValueFormatter* formatter;
    };
    const SUIValueFormatters& formats = UIValueFormatters();
    // The entries are modes 1, 2 and 3 of CTbPanePreampSwitch in order, and each builds
    // m_preamp[mode - 1]. Only the third lacks phantom and PAD.
    const std::array<SPreamp, 3> preamps{{{0x03, 0x02, 0x01, &formats.gainIB},
                                          {0x0D, 0x0C, 0x0B, &formats.gainIB},
                                          {0, 0, 0x11, &formats.gainStIn}}};
    for (std::size_t mode = 0; mode < preamps.size(); ++mode) {
        const SPreamp& p = preamps[mode];
        CHMILayoutBuilder b;
        // With phantom, two 38 x 18 buttons are stacked at y 0 and y 24, and the SENS box is the
        // PAD-aware variant.
        if (p.phantom != 0) {
            b.Add<CLCDCrsColorBtnSwBF>(S{0}, S{0}, MicControl(p.phantom), "+48V", kColorBtnPreampSwitch);
            b.Add<SetPaneSizeCmd>(S{38}, S{18});
            b.Add<CLCDCrsColorBtnSwBF>(S{0}, S{24}, MicControl(p.pad), "PAD", kColorBtnPreampSwitch);
            b.Add<SetPaneSizeCmd>(S{38}, S{18});
            b.Element(&CTbPaneVBoxMicSensPad::Create);
        } else {
            b.Element(&CTbPaneVBoxMicSens::Create);
        }
        // The SENS value is written as a relative address for CTbMicCtrlPrm, so it reads the
        // selected input's gain.
        CLCDPaneValueBox::WriteRecord(b, S{53}, S{0}, &CTbMicCtrlPrm::Create);
        CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(p.sens));
        CLCDPaneValueBox::WriteLabels(b, "SENS", p.formatter);
        // Only CTbPaneVBoxMicSensPad reads an extra 32-bit PAD address after the box record.
        // Writing it for the plain box would misalign the stream.
        if (p.phantom != 0) {
            b.S32(static_cast<std::int32_t>(p.pad));
        }
        b.End();
        b.BuildInto(m_preamp[mode]);
    }
}

void CTbOscScreens::WriteFreqLayout()
{
    CHMILayoutBuilder b;
    // A single value column whose origin is the CLCDPanePrmBlkOscFreq block that shows it.
    LevelColumn(b, S{0}, S{0}, kOscFreq, "SINE FREQ", &UIValueFormatters().freq, &UIValueSteppers().freq);
    b.End();
    b.BuildInto(m_freq);
}

void CTbOscScreens::WriteLeftPart(CHMILayoutBuilder& b)
{
    SUIValueSteppers& steppers = UIValueSteppers();
    const CUIValueFormatter* level = &UIValueFormatters().level;
    b.Add<CHMIPaneScript>(S{9}, S{115}, m_leftPart.Script()).Children();
    b.Add<CLCDPaneSelBtnBox>(S{8}, S{34}, S{114}, S{125}, "MIC SELECT").Children();
    // NONE writes -1, which makes CTbPanePreampSwitch::GetMode answer 0 (no preamp layout).
    // CONSOLE IN 1 to 4 write 80 to 83.
    b.Add<CLCDCrsRadioBlue>(S{5}, S{24}, Control(kMicSelect), "NONE", std::int8_t{-1});
    for (int n = 0; n < 4; ++n) {
        static constexpr std::array<const char*, 4> kNumbers{"1", "2", "3", "4"};
        b.Add<CLCDCrsRadioBlue2s>(S{5}, static_cast<S>(44 + 20 * n), Control(kMicSelect), "CONSOLE IN",
                                  static_cast<std::int8_t>(80 + n), kNumbers[static_cast<std::size_t>(n)]);
    }
    b.End();
    // The switch picks one of the three preamp layouts from the selected input's preamp kind.
    b.Add<CTbPanePreampSwitch>(S{127}, S{55}, S{120}, S{50},
                               std::array<const CHMILayout*, 3>{&m_preamp[0], &m_preamp[1], &m_preamp[2]});
    LevelColumn(b, S{127}, S{117}, kTalkbackLevel, "LEVEL", level, &steppers.fineLevel);
    b.Add<CLCDPaneSelBtnBox>(S{8}, S{189}, S{114}, S{66}, static_cast<const char*>(nullptr)).Children();
    // SINE WAVE writes 0, which equals kSineWave, the value the frequency block below watches.
    b.Add<CLCDCrsRadioBlue>(S{5}, S{5}, Control(kOscType), "PINK NOISE", std::int8_t{2});
    b.Add<CLCDCrsRadioBlue>(S{5}, S{25}, Control(kOscType), "WHITE NOISE", std::int8_t{1});
    b.Add<CLCDCrsRadioBlue>(S{5}, S{45}, Control(kOscType), "SINE WAVE", std::int8_t{0});
    b.End();
    // The block reports mode 1 while SINE WAVE is selected, showing m_freq as its first layout,
    // and mode 0 for the noise types.
    b.Add<CLCDPanePrmBlkOscFreq>(S{127}, S{172}, S{120}, S{41}, static_cast<const CHMILayout*>(&m_freq),
                                 static_cast<const SHMIDrawScript*>(nullptr));
    LevelColumn(b, S{127}, S{213}, kOscLevel, "LEVEL", level, &steppers.coarseLevelTo0dB);
    b.End();
}

void CTbOscScreens::WriteDestinations(CHMILayoutBuilder& b)
{
    // Every destination button shares m_destinationLock, the user right kDestinationRight.
    const auto button = [&](S x, S y, prm::Address address, int kind, int index) {
        b.Add<CLCDCrsSelBtnChNameBox>(x, y, Control(address), static_cast<const char*>(nullptr),
                                      static_cast<std::int8_t>(kind), static_cast<std::int8_t>(index));
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&m_destinationLock));
    };
    b.Add<CHMIPane>(S{265}, S{115}).Children();
    b.Add<CLCDPaneSelBtnBox>(S{5}, S{16}, S{436}, S{204}, "Select DESTINATION for TALKBACK / OSC").Children();
    b.Add<SetSelBtnCaptionPos>(S{54}, S{5});
    for (int k = 0; k < 8; ++k) {
        // The bus index goes into the second byte: AUX 3 (k = 2) is kToAux + 0x200, that is
        // 0x05000208.
        button(S{55}, static_cast<S>(42 + 20 * k), kToAux + (static_cast<prm::Address>(k) << 8), CTargetCh::kAux, k);
    }
    for (int k = 0; k < 4; ++k) {
        button(S{255}, static_cast<S>(42 + 20 * k), kToMatrix + (static_cast<prm::Address>(k) << 8), CTargetCh::kMtx,
               k);
    }
    button(S{255}, S{142}, kToMain, CTargetCh::kMain, 0);
    // MAIN R follows the same pattern as k = 1: kToMain + 0x100 with index 1.
    button(S{255}, S{162}, kToMain + 0x100, CTargetCh::kMain, 1);
    button(S{255}, S{182}, kToMainC, CTargetCh::kMainC, 0);
    b.Add<CLCDCrsSelBtnALL>(S{342}, S{3});
    b.Add<CLCDCrsSelBtnCLR>(S{392}, S{3});
    b.End().End();
}

void CTbOscScreens::WriteScreen()
{
    CHMILayoutBuilder b;
    b.Add<CLCDScreen>("TALKBACK /\r OSCILLATOR", m_window.Script());
    b.Add<SetWindowLedCmd>(kScreenLed);
    b.Add<SetScreenKeyCmd>(kScreenKey);
    b.Add<SetWindowFocusMemoryCmd>(&m_focusMemory);
    b.Children();
    b.Add<CHMIPaneScript>(S{9}, S{9}, m_meterStrip.Script()).Children();
    // The heading meter at x 76, then the bus meters and the monitor meters at 642, all at the x
    // positions the strip script's labels and scales assume.
    CLCDPaneLvMeter::WriteRecord(b.Element(&CLCDPaneLvMeterVSF::Create), S{76}, kMeterY, kHeadingSlot);
    b.Include(&m_busMeters);
    WriteMonitorMeters(b, S{642}, kMeterY);
    b.End();
    WriteLeftPart(b);
    WriteDestinations(b);
    // Slot 0 toggles kOscOn. Slot 3 is mark 4 (-18 dBFS in BBC mode, the NORDIC test level
    // otherwise). Slot 4 is mark 6, -10 dBFS, written as -100.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{0}, std::type_identity<CUICtrlPrm>{}, "OSC ON", kOscOn);
    b.Add<AddLCDFKeyCmd<CLCDFKeyOscBBCPPMCmdr1>>(std::uint8_t{3}, "PPM 4", std::int32_t{4});
    b.Add<AddLCDFKeyCmd<CLCDFKeyOscBBCPPMCmdr>>(std::uint8_t{4}, "PPM 6", std::int32_t{6});
    b.End().End();
    b.BuildInto(m_screen);
}
