// The METER screen's streams and scripts, the shared tab row and the METER
// SETUP popups.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CHMIGraphics.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneBGC.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFKey.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneValueBox.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CLCDWindowPopup.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/meter/MeterScalePainters.h"
#include "console/screens/meter/CLCDCrsMeterHolder.h"
#include "console/screens/meter/CLCDScreenMeter.h"
#include "console/screens/meter/CLCDScreenMeterLV.h"
#include "console/screens/meter/MeterScreens.h"
#include "console/surface/CUICtrlLock.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUITabScrKeyHandler.h"

#include <array>

namespace {

using S = std::int16_t;

// The address and slot given to the monitor meter holder's CUICtrlPrm control.
constexpr std::uint32_t kMonitorLevel = 0x09000000;
constexpr std::int16_t kMonitorSlot = 8;
// The base address of the mute group switches. Group n is ORed in from bit 16 up.
constexpr std::uint32_t kMuteGroupSwitch = 0x0A000003;
// The spacing between meter strips, shared by StripRun and the mute group buttons.
constexpr S kStripPitch = 24;

// ---- the METER screen's pieces --------------------------------------------------------

// Bars either side of a centred title, in the current pen.
struct STitleBars {
    // The two rectangles are filled in the current pen, and the title is drawn at x on y 3.
    SRect16 left;
    SRect16 right;
    S x;
    const char* title;
};

// Draws the scale label image at each x on one shared y.
void ScaleImages(CHMIDrawScriptBuilder& b, std::initializer_list<S> xs, S y)
{
    for (S x : xs) {
        b.Routine(&DrawVsLabelImage).Point(x, y);
    }
}

// Eight strips of a kind from index first at x0 + 24n.
void StripRun(CHMILayoutBuilder& b, HMIElementFn element, S x0, S y, int kind, int first, int count)
{
    // Each strip is an element plus a holder record carrying kind and index first + n. For
    // example, x0 268, first 8 and n 3 give x 340 and index 11.
    for (int n = 0; n < count; ++n) {
        b.Element(element);
        CLCDCrsMeterHolderCh::WriteRecord(b, static_cast<S>(x0 + kStripPitch * n), y, static_cast<std::int8_t>(kind),
                                          static_cast<std::int8_t>(first + n));
    }
}

// A system-store control over the address.
SHMICtrlRecord SysControl(std::uint32_t address)
{
    // The address is captured by value, so the record outlives the argument.
    return {&CUICtrlPrmSys::Create, [address](CHMILayoutBuilder& b) { CUICtrlPrmSys::WriteRecord(b, address); }};
}

struct SRadio {
    const char* label;
    std::int8_t value;
};

// A titled box of three radio buttons on a system parameter, with its caption.
void RadioBox(CHMILayoutBuilder& b, S x, S y, S width, const char* title, const SHMIDrawScript* caption,
              std::uint32_t address, const std::array<SRadio, 3>& radios)
{
    // The box is always 99 pixels tall. The caption sits at its origin, and the three radios go at
    // y 38, 58 and 78, each writing its value to the same address.
    b.Add<CLCDPaneSelBtnBox>(x, y, width, S{99}, title).Children();
    b.Add<CHMIPaneScript>(S{0}, S{0}, caption);
    S row = 38;
    for (const SRadio& radio : radios) {
        b.Add<CLCDCrsRadioBlue>(S{5}, row, SysControl(address), radio.label, radio.value);
        row = static_cast<S>(row + 20);
    }
    b.End();
}

// A framed value box with its dial on a system parameter.
void ValueColumn(CHMILayoutBuilder& b, S x, S y, std::uint32_t address, const char* label,
                 const CUIValueFormatter* formatter)
{
    // The frame is 120 by 42, with the value box at (+35, +6) and the dial at (+5, +6). Each gets
    // its own record for the same address, so both follow one parameter. The margin preset is
    // written right after the dial.
    b.Add<CLCDPaneFrameVBoxDSH>(x, y, S{120}, S{42});
    b.Add<CLCDPaneValueBoxDSH>(static_cast<S>(x + 35), static_cast<S>(y + 6), &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, address);
    CLCDPaneValueBox::WriteLabels(b, label, formatter);
    b.Add<CLCDCrsDialSP>(static_cast<S>(x + 5), static_cast<S>(y + 6), &CUICtrlPrmSys::Create);
    CUICtrlPrmSys::WriteRecord(b, address);
    b.Add<LayoutCmdCursorMarginPreset>(lcd_cursor::kDialMarginPreset);
}

void PeakHold(CHMILayoutBuilder& b, S x, S y, const SHMIDrawScript* caption)
{
    // The button and the caption script share one origin. The caption's text is drawn at (46, 6)
    // in that script, to the right of the button.
    b.Add<CLCDCrsColorBtnSwBF>(x, y, SysControl(meter_screen::kPeakHold), "ON", kColorBtnOn);
    b.Add<CHMIPaneScript>(x, y, caption);
}

} // namespace

// ---- CMeterScreens -------------------------------------------------------------------------

CMeterScreens::CMeterScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this),
      m_memorizer({&m_meter, &m_layerView, &m_nameList, nullptr, nullptr, nullptr, nullptr, nullptr})
{
    // Scripts come first because later layouts take their pointers. m_tabRow is built before the
    // tab screens that include it, and m_meterStrips needs m_chRowScript and m_busRowScript.
    WriteScripts(objects);
    WriteTabRow();
    WriteMeterStrips();
    WriteMeterLayout();
    WriteSetupLayout(false);
    WriteSetupLayout(true);
    WriteLayerViewLayouts(objects);
    // Registered only after the strips and their background script are built.
    SetMeterLayerLayouts({&m_meterStrips, m_meterBack.Script()});
    // The key handler is created last, once every memorized layout exists.
    m_meterKey = std::make_unique<CUITabScrKeyHandler>(meter_screen::kScreenKey, m_memorizer);
}

CMeterScreens::~CMeterScreens()
{
    // Clears both registrations so no pointer into this object's members stays registered once it
    // is destroyed.
    SetMeterLayerLayouts({});
    SetMeterLVLayouts({});
}

void CMeterScreens::WriteScripts(const CLCDDrawObjects& /*objects*/)
{
    {
        CHMIDrawScriptBuilder b;
        // Three columns span x 47 to 81, 83 to 598 and 603 to 702. The upper parts are filled with
        // the inset colour and the lower parts with the band colour, split at y 139. The narrow
        // left column's fills end early, at y 37 and y 171.
        for (const SRect16& r : {SRect16{47, 5, 81, 37}, SRect16{83, 5, 598, 139}, SRect16{603, 5, 702, 139}}) {
            b.FillIn(kLCDColorInsetBack, r);
        }
        for (const SRect16& r : {SRect16{47, 139, 81, 171}, SRect16{83, 139, 598, 379}, SRect16{603, 139, 702, 379}}) {
            b.FillIn(kLCDColorBandBack, r);
        }
        b.LCDTextStyle().TextAt(626, 8, "MONITOR");
        // MUTE GROUP and DCA GROUP titles each get a short bar on either side in the right column.
        b.TextAt(635, 168, "MUTE").TextAt(631, 182, "GROUP");
        b.Fill({607, 179, 627, 181}).Fill({679, 179, 698, 181});
        b.TextAt(639, 248, "DCA").TextAt(631, 262, "GROUP");
        b.Fill({607, 260, 627, 262}).Fill({679, 260, 698, 262});
        b.End();
        b.BuildInto(m_meterBack);
    }
    {
        CHMIDrawScriptBuilder b;
        ScaleImages(b, {48, 255, 461}, 29);
        b.End();
        b.BuildInto(m_chRowScript);
    }
    {
        CHMIDrawScriptBuilder b;
        ScaleImages(b, {48, 255, 367, 461}, 41);
        b.LCDTextStyle();
        // Each title sits between its bars. For example, AUX is drawn at x 140, after the left bar
        // ends at 136 and before the right bar starts at 171.
        for (const STitleBars& t : {STitleBars{{60, 7, 136, 9}, {171, 7, 247, 9}, 140, "AUX"},
                                    STitleBars{{268, 7, 286, 9}, {341, 7, 359, 9}, 290, "MATRIX"},
                                    STitleBars{{388, 7, 403, 9}, {441, 7, 456, 9}, 407, "MAIN"}}) {
            b.Fill(t.left).Fill(t.right).TextAt(t.x, 3, t.title);
        }
        b.End();
        b.BuildInto(m_busRowScript);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(24, 19, "METERING POINT").End();
        b.BuildInto(m_pointCaption);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(24, 19, "METER MODE").End();
        b.BuildInto(m_modeCaption);
    }
    {
        CHMIDrawScriptBuilder b;
        b.LCDTextStyle().TextAt(46, 6, "PEAK HOLD").End();
        b.BuildInto(m_peakCaption);
    }
}

void CMeterScreens::WriteTabRow()
{
    CHMILayoutBuilder b;
    // Tab positions 0 to 2 are the three screens, and positions 4 and 5 are the soft keys. NAME
    // LIST points at memorizer entry 2, which is m_nameList.
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(std::uint8_t{0}, "METER", static_cast<const CHMILayout*>(&m_meter));
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(std::uint8_t{1}, "LAYER\rVIEW",
                                            static_cast<const CHMILayout*>(&m_layerView));
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabScreen>>(std::uint8_t{2}, "NAME\rLIST",
                                            static_cast<const CHMILayout*>(m_memorizer.GetEntry(2)));
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{4}, "PEAK\rCLEAR", &PeakClearFKeyCallback, 0);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{5}, "METER\rSETUP", &MeterSetupFKeyCallback, 0);
    b.End();
    b.BuildInto(m_tabRow);
}

// The current tab key is written after the included tab row, so at its position it replaces that
// row's plain tab. The screen's own keys come after that. The two closing End calls end the
// children and the stream.
void CMeterScreens::WriteTabScreen(CHMILayout& layout, HMIElementFn screen, KeyHook hook,
                                   const std::function<void(CHMILayoutBuilder&)>& page, std::uint8_t tab,
                                   const char* label, const std::function<void(CHMILayoutBuilder&)>& keys)
{
    CHMILayoutBuilder b;
    b.Element(screen);
    CLCDScreen::WriteRecord(b, "METER", nullptr);
    if (hook != nullptr) {
        b.Add<SetWindowKeyCallbackCmd>(hook);
    }
    b.Add<SetWindowLedCmd>(meter_screen::kScreenLed);
    b.Add<SetScreenKeyCmd>(meter_screen::kScreenKey);
    b.Children();
    page(b);
    b.Add<CLCDPaneTabCurLine>(S{-1}, S{0});
    b.Add<SelectMemorizerEntryCmd>(static_cast<CHMIMemorizer*>(&m_memorizer), static_cast<const CHMILayout*>(&layout));
    b.Include(&m_tabRow);
    b.Add<AddLCDFKeyCmd<CLCDFKeyTabCurrentB>>(tab, label);
    if (keys) {
        keys(b);
    }
    b.End().End();
    b.BuildInto(layout);
}

void CMeterScreens::WriteNameListScreen(HMIElementFn screen, const std::function<void(CHMILayoutBuilder&)>& page,
                                        const std::function<void(CHMILayoutBuilder&)>& keys)
{
    // NAME LIST has no key hook and takes tab position 2.
    WriteTabScreen(m_nameList, screen, nullptr, page, 2, "NAME\rLIST", keys);
}

void CMeterScreens::WriteMeterLayout()
{
    // METER is tab 0, and its page is a single layer pane at the origin with -1 sizes.
    WriteTabScreen(
        m_meter, &CLCDScreenMeter::Create, &OnMeterScreenKey,
        [](CHMILayoutBuilder& b) { b.Add<CLCDPaneMeterLayer>(S{0}, S{0}, S{-1}, S{-1}); }, 0, "METER");
}

// The KQ-52 layout of the layer pane, in screen positions.
void CMeterScreens::WriteMeterStrips()
{
    // Channels 0 to 15 go in the band at y 255 and channels 16 to 31 in the band at y 136, each as
    // two runs of eight at x 60 and x 268. The bus band holds eight AUX, four MTX, then MAIN,
    // MAINC and MAIN index 1, 24 pixels apart.
    CHMILayoutBuilder b;
    b.Add<CMeterPaneMPInfoAux>(S{48}, S{7}, kLCDColorInsetBack);
    b.Add<CMeterPaneMPInfoCh>(S{48}, S{141}, kLCDColorBandBack);
    for (const auto& [y, first] : {std::pair<S, int>{255, 0}, std::pair<S, int>{136, 16}}) {
        b.Add<CMeterPaneScriptWithBG>(S{81}, y, m_chRowScript.Script(), kLCDColorBandBack).Children();
        StripRun(b, &CLCDCrsMeterHolderCh::Create, S{60}, S{5}, CTargetCh::kCh, first, 8);
        StripRun(b, &CLCDCrsMeterHolderCh::Create, S{268}, S{5}, CTargetCh::kCh, first + 8, 8);
        b.End();
    }
    b.Add<CMeterPaneScriptWithBG>(S{81}, S{3}, m_busRowScript.Script(), kLCDColorInsetBack).Children();
    StripRun(b, &CLCDCrsMeterHolderAux::Create, S{60}, S{17}, CTargetCh::kAux, 0, 8);
    StripRun(b, &CLCDCrsMeterHolderCh::Create, S{268}, S{17}, CTargetCh::kMtx, 0, 4);
    b.Add<CLCDCrsMeterHolderCh>(S{388}, S{17}, std::int8_t{CTargetCh::kMain}, std::int8_t{0});
    b.Add<CLCDCrsMeterHolderCh>(S{412}, S{17}, std::int8_t{CTargetCh::kMainC}, std::int8_t{0});
    b.Add<CLCDCrsMeterHolderCh>(S{436}, S{17}, std::int8_t{CTargetCh::kMain}, std::int8_t{1});
    b.End();
    b.Add<CLCDPaneBGC>(S{637}, S{20}, kLCDColorInsetBack).Children();
    b.Add<CLCDCrsMeterHolderMon>(S{0}, S{0}, &CUICtrlPrm::Create, kMonitorLevel, kMonitorSlot);
    b.Add<LayoutCmdCursorMargins>(S{-2}, S{12}, S{2}, S{2});
    b.End();
    b.Add<CMeterPaneScriptWithBG>(S{601}, S{137}, static_cast<const SHMIDrawScript*>(nullptr), kLCDColorBandBack).Children();
    for (int n = 0; n < 4; ++n) {
        static constexpr std::array<const char*, 4> kLabels{"M1", "M2", "M3", "M4"};
        const auto x = static_cast<S>(4 + kStripPitch * n);
        b.Add<CLCDPaneMeterChNumber>(x, S{58}, std::int8_t{CTargetCh::kMute}, static_cast<std::int8_t>(n));
        // The shift binds tighter than the OR. For example, n = 3 gives 0x0A030003.
        const std::uint32_t address = kMuteGroupSwitch | static_cast<std::uint32_t>(n) << 16;
        b.Add<CLCDCrsColorBtnSS>(x, S{74},
                                 SHMICtrlRecord{&CUICtrlPrm::Create,
                                                [address](CHMILayoutBuilder& c) { CHMICtrlPrm::WriteRecord(c, address); }},
                                 kLabels[static_cast<std::size_t>(n)], kColorBtnMute);
        // The mute group lock follows each button it applies to.
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GetMuteGroupLock()));
    }
    StripRun(b, &CLCDCrsMeterHolderDCA::Create, S{4}, S{138}, CTargetCh::kDca, 0, 4);
    // This End closes the mute and DCA pane. The next End closes the stream.
    b.End();
    b.End();
    b.BuildInto(m_meterStrips);
}

// Both variants share the CH and BUS radio boxes. The MAIN variant adds a METER MODE box and
// stacks PEAK HOLD and the two value columns at x 564. The other variant places PEAK HOLD at (544,
// 49) and the two columns side by side at y 84.
void CMeterScreens::WriteSetupLayout(bool withMainMode)
{
    using meter_screen::kHoldTime;
    using meter_screen::kOverLevel;
    const CUIValueFormatter* db = &UIValueFormatters().db;
    const CUIValueFormatter* hold = &MeterHoldTimeFormatter();
    CHMILayoutBuilder b;
    b.Add<CLCDWindowPopup>(S{-1}, S{-1}, S{-1}, S{221}, "METER SETUP", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    RadioBox(b, S{27}, S{45}, S{135}, "CH", m_pointCaption.Script(), meter_screen::kChPoint,
             {{{"PREAMP", 0}, {"PRE FADER", 6}, {"POST FADER", 7}}});
    RadioBox(b, S{207}, S{45}, S{145}, "BUS", m_pointCaption.Script(), meter_screen::kBusPoint,
             {{{"PRE EQ", 1}, {"PRE FADER", 2}, {"POST LIMITER", 4}}});
    if (withMainMode) {
        RadioBox(b, S{397}, S{45}, S{127}, "MAIN", m_modeCaption.Script(), meter_screen::kMainMode,
                 {{{"dBFS", 0}, {"BBC PPM", 1}, {"NORDIC", 2}}});
        PeakHold(b, S{564}, S{15}, m_peakCaption.Script());
        ValueColumn(b, S{564}, S{50}, kHoldTime, "HOLD TIME", hold);
        ValueColumn(b, S{564}, S{104}, kOverLevel, "OVER Lev", db);
    } else {
        PeakHold(b, S{544}, S{49}, m_peakCaption.Script());
        ValueColumn(b, S{392}, S{84}, kOverLevel, "OVER Lev", db);
        ValueColumn(b, S{543}, S{84}, kHoldTime, "HOLD TIME", hold);
    }
    b.End();
    // CLOSE is added after the frame's End, so it belongs to the popup rather than the frame.
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    b.End().End();
    // One routine fills either member, picked by the same flag that chose the layout.
    b.BuildInto(withMainMode ? m_setupMain : m_setup);
}
