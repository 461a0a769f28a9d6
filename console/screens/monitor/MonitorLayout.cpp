// The MONITOR screen's layout streams and draw scripts.

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMICursor.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsRadio.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPanePrmBlk.h"
#include "console/lcd/CLCDScreen.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/MeterScalePainters.h"
#include "console/params/CTargetCh.h"
#include "console/screens/monitor/MonitorScreen.h"
#include "console/screens/tbosc/TbOscScreen.h"
#include "console/surface/CUIGlobalKeyHandler.h"

namespace {

using S = std::int16_t;
using namespace monitor_screen;

// Cursor margin preset for the SOLO level dial; kSmallDialFrame is the preset for the smaller
// dimmer and delay dials in WriteMonitor.
constexpr std::int8_t kSoloDialFrame = 0;
constexpr std::int8_t kSmallDialFrame = 5;
// Ids given by SetCtrlIdCmd so that Neighbour can name a control added elsewhere. The cursor chain
// they build is: SCREEN radio down to DIMMER, DIMMER down to TALKBACK DIMMER, TALKBACK DIMMER up
// to DIMMER, and DELAY up to TALKBACK DIMMER.
constexpr std::int16_t kDimmerId = 1000;
constexpr std::int16_t kTalkbackDimmerId = 1001;

// Uses the same record as the TALKBACK / OSCILLATOR screens' parameter controls; SysControl below
// is the variant used only for the two LEVEL CTRL radios.
SHMICtrlRecord Control(prm::Address address) { return TbOscPrmControl(address); }

SHMICtrlRecord SysControl(prm::Address address)
{
    return {&CUICtrlPrmSys::Create, [address](CHMILayoutBuilder& b) { CUICtrlPrmSys::WriteRecord(b, address); }};
}

// Written into the stream right after the control it steers; direction is one of CHMICursor's
// directions narrowed to a byte.
void Neighbour(CHMILayoutBuilder& b, int direction, std::int16_t id)
{
    b.Add<SetCursorNeighboursCmd>(static_cast<std::uint8_t>(direction), id);
}

// Always streams the time address. CUICtrlPrmMonDlyTime rebinds itself to the samples address when
// the unit is SAMPLE, so one record serves both units.
void DelayControl(CHMILayoutBuilder& b)
{
    CUICtrlPrmS::WriteRecord(b, static_cast<std::int32_t>(kDelayTime));
}

// A switch resized to 55 x 22.
void Switch(CHMILayoutBuilder& b, S x, S y, prm::Address address, const char* label)
{
    // The SetPaneSizeCmd that follows must come straight after the button so it resizes that
    // button rather than a later pane.
    b.Add<CLCDCrsColorBtnSwBF>(x, y, Control(address), label, kColorBtnOn);
    b.Add<SetPaneSizeCmd>(S{55}, S{22});
}

// The pairs' link parameters and first source values: AUX 1-2 .. 7-8, MATRIX 1-2, 3-4.
struct SPair {
    // x and y place the pair's toggle in the source box; link is the parameter the toggle is bound
    // to; kind and first pick the CTargetCh channel of the pair's first button; value is that
    // button's source value, and the second button uses value + 1.
    S x;
    S y;
    prm::Address link;
    int kind;
    int first;
    std::int8_t value;
};
// AUX pairs stack in the left column 40 px apart and MATRIX pairs sit at x = 205. For example, AUX
// 3-4 is row two: its unlinked buttons select sources 9 and 10 on channels 2 and 3, and its linked
// button selects 9 only.
constexpr std::array<SPair, 6> kPairs{{{25, 42, 0x07000003, CTargetCh::kAux, 0, 7},
                                       {25, 82, 0x07020003, CTargetCh::kAux, 2, 9},
                                       {25, 122, 0x07040003, CTargetCh::kAux, 4, 11},
                                       {25, 162, 0x07060003, CTargetCh::kAux, 6, 13},
                                       {205, 42, 0x11000003, CTargetCh::kMtx, 0, 15},
                                       {205, 82, 0x11020003, CTargetCh::kMtx, 2, 17}}};

// Sources that always have one radio of their own, whatever any link says.
struct SPlainSource {
    S x;
    S y;
    const char* label;
    std::int8_t value;
};
constexpr std::array<SPlainSource, 5> kPlainSources{{{205, 142, "MAIN LR", 0},
                                                     {205, 162, "MAIN C", 2},
                                                     {205, 182, "MAIN MONO", 6},
                                                     {385, 42, "MAIN LCR", 3},
                                                     {385, 62, "REC OUT LR", 19}}};

} // namespace

// The order matters. WriteScreen reads the scripts from WriteScripts and the pair layouts from
// WriteSourceLayouts through pointers, so both must be built first. The key handler is made last
// because it takes the finished m_screen.
CMonitorScreens::CMonitorScreens(const CLCDDrawObjects& objects, const CTbOscScreens& tbOsc)
{
    WriteScripts(objects, tbOsc);
    WriteSourceLayouts();
    WriteScreen(tbOsc);
    m_key = std::make_unique<CUIScrKeyHandler>(kScreenKey, &m_screen);
}

CMonitorScreens::~CMonitorScreens() = default;

// Each script is ended before BuildInto. m_window is the whole screen's frame: the bus strip
// script sits at (9, 9), the line at x = 177 splits the SOLO / MONITOR column from the sources,
// and the line at y = 268 falls between MONITOR (pane y 0 to 259, offset 9) and SOLO (pane y 260).
void CMonitorScreens::WriteScripts(const CLCDDrawObjects& objects, const CTbOscScreens& tbOsc)
{
    const SLCDFrameDrawers& frames = objects.frameDrawers;
    {
        CHMIDrawScriptBuilder b;
        b.FrameIn(kLCDColorLine, {8, 8, 712, 373}).FrameDraw(&frames.blueB, {7, 7, 713, 374});
        b.FrameDraw(&frames.dblueB, {178, 9, 711, 114});
        b.SubAt(9, 9, tbOsc.GetBusStripScript(false));
        b.HLineIn(kLCDColorLine, 177, 114, 710)
            .VLineIn(kLCDColorLine, 177, 10, 371)
            .HLineIn(kLCDColorLine, 9, 268, 177);
        b.End();
        b.BuildInto(m_window);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(kLCDColorText, kLCDColorBackground).Font(&objects.fonts.font14pl).TextAt(67, 8, "SOLO").End();
        b.BuildInto(m_soloTitle);
    }
    {
        CHMIDrawScriptBuilder b;
        b.Colors(kLCDColorText, kLCDColorBackground).Font(&objects.fonts.font14pl).TextAt(57, 7, "MONITOR").End();
        b.BuildInto(m_monitorTitle);
    }
    {
        CHMIDrawScriptBuilder b;
        // The frame and fill around the meters that WriteMonitor places at (117, 8); the label
        // image is drawn 16 px left of that origin, outside the frame.
        b.FrameIn(kLCDColorLine, {-5, -3, 24, 54}).FillIn(kLCDColorStripBack, {-4, -2, 23, 53});
        b.Routine(&DrawVsLabelImage).Point(-16, 0);
        b.End();
        b.BuildInto(m_meterBack);
    }
}

// For each pair, slot [0] gets two channel-name radios 20 px apart carrying value and value + 1 on
// channels first and first + 1. Slot [1] gets one linked radio carrying value on channel first.
// Neither has a fixed label.
void CMonitorScreens::WriteSourceLayouts()
{
    for (std::size_t n = 0; n < kPairs.size(); ++n) {
        const SPair& p = kPairs[n];
        {
            CHMILayoutBuilder b;
            for (int side = 0; side < 2; ++side) {
                b.Add<CLCDCrsRadioChNameBox>(S{0}, static_cast<S>(20 * side), Control(kSource),
                                             static_cast<const char*>(nullptr), static_cast<std::int8_t>(p.value + side),
                                             static_cast<std::int8_t>(p.kind), static_cast<std::int8_t>(p.first + side));
            }
            b.End();
            b.BuildInto(m_pairs[n][0]);
        }
        {
            CHMILayoutBuilder b;
            b.Add<CLCDCrsRadioOutLinkChNameBox>(S{0}, S{0}, Control(kSource), static_cast<const char*>(nullptr),
                                                p.value, static_cast<std::int8_t>(p.kind),
                                                static_cast<std::int8_t>(p.first));
            b.End();
            b.BuildInto(m_pairs[n][1]);
        }
    }
}

// Every Children() is closed by an End(): the first End closes the MODE box and the last closes
// the SOLO frame. The value box and the dial both bind kSoloLevel: the box shows the value and the
// dial steps it with the fine level stepper. Neither MODE radio gets a left neighbour.
void CMonitorScreens::WriteSolo(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{260}, S{168}, S{103}, m_soloTitle.Script()).Children();
    b.Add<CLCDPaneSelBtnBox>(S{12}, S{33}, S{80}, S{65}, "MODE").Children();
    b.Add<CLCDCrsRadioBlue>(S{5}, S{24}, Control(kSoloMode), "ADD ON", std::int8_t{0});
    Neighbour(b, CHMICursor::kLeft, CHMICursor::kNeighbourNone);
    b.Add<CLCDCrsRadioBlue>(S{5}, S{44}, Control(kSoloMode), "LAST", std::int8_t{1});
    Neighbour(b, CHMICursor::kLeft, CHMICursor::kNeighbourNone);
    b.End();
    b.Add<CLCDPaneValueBoxDSV>(S{99}, S{75}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, kSoloLevel);
    CLCDPaneValueBox::WriteLabels(b, "LEVEL", &UIValueFormatters().level);
    b.Add<CLCDCrsDialSP>(S{113}, S{45}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, kSoloLevel);
    b.Add<LayoutCmdCursorMarginPreset>(kSoloDialFrame);
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().fineLevel));
    b.End();
}

// Nesting runs as frame, then LEVEL CTRL box, then meter pane; the two Ends after
// WriteMonitorMeters close the meter pane and the box. The final End closes the MONITOR frame. The
// SCREEN radio writes 1 to kLevelCtrl, which is the value that enables the level box next to it.
void CMonitorScreens::WriteMonitor(CHMILayoutBuilder& b)
{
    const CUIValueFormatter* level = &UIValueFormatters().level;
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{168}, S{259}, m_monitorTitle.Script()).Children();
    b.Add<CLCDPaneSelBtnBox>(S{11}, S{32}, S{150}, S{88}, "LEVEL CTRL").Children();
    b.Add<CLCDCrsRadioBlue>(S{5}, S{47}, SysControl(kLevelCtrl), "PANEL KNOB", std::int8_t{0});
    b.Add<CLCDCrsRadioBlue>(S{5}, S{67}, SysControl(kLevelCtrl), "SCREEN", std::int8_t{1});
    Neighbour(b, CHMICursor::kDown, kDimmerId);
    b.Add<CLCDCrsValueBoxSqrMonLevel>(S{92}, S{66}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, kLevel);
    CLCDPaneValueBoxSqr::WriteSize(b, S{55}, S{17}, level);
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().fineLevel));
    b.Add<CHMIPaneScript>(S{117}, S{8}, m_meterBack.Script()).Children();
    WriteMonitorMeters(b, S{0}, S{0});
    b.End();
    b.End();

    // DIMMER gets its id here so that TALKBACK DIMMER can point back up to it. Inside the 83 x 25
    // frame, the value box and the dial both bind kDimmerLevel, and the dial steps with
    // fineLevelTo0dB rather than fineLevel.
    Switch(b, S{11}, S{142}, kDimmer, "DIMMER");
    b.Add<SetCtrlIdCmd>(kDimmerId);
    Neighbour(b, CHMICursor::kDown, kTalkbackDimmerId);
    b.Add<CLCDPaneFrameVBoxDSH>(S{78}, S{141}, S{83}, S{25});
    b.Add<SetVBoxFrameColor>(kLCDColorStripBack);
    b.Children();
    b.Add<CLCDPaneValueBoxDSSH>(S{21}, S{3}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, kDimmerLevel);
    CLCDPaneValueBox::WriteLabels(b, nullptr, level);
    b.Add<CLCDCrsDialSSP>(S{2}, S{2}, &CUICtrlPrm::Create);
    CHMICtrlPrm::WriteRecord(b, kDimmerLevel);
    b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().fineLevelTo0dB));
    b.Add<LayoutCmdCursorMarginPreset>(kSmallDialFrame);
    b.End();

    b.Add<CLCDPaneSelBtnBox>(S{11}, S{168}, S{150}, S{26}, static_cast<const char*>(nullptr)).Children();
    b.Add<CLCDCrsSelBtnBlue>(S{5}, S{5}, Control(kTalkbackDimmer), "TALKBACK DIMMER");
    b.Add<SetCtrlIdCmd>(kTalkbackDimmerId);
    Neighbour(b, CHMICursor::kUp, kDimmerId);
    b.End();

    // The delay box and dial are created through CUICtrlPrmMonDlyTime, so they follow the system
    // delay unit. Both labels are null because the box's formatter supplies no caption. The info
    // readout at (116, 247) sits outside the value frame but inside the MONITOR frame.
    Switch(b, S{11}, S{220}, kDelayOn, "DELAY");
    Neighbour(b, CHMICursor::kUp, kTalkbackDimmerId);
    b.Add<CLCDPaneFrameVBoxDSH>(S{78}, S{219}, S{83}, S{25});
    b.Add<SetVBoxFrameColor>(kLCDColorStripBack);
    b.Children();
    b.Add<CMonPaneVBoxDlyTimeS>(S{21}, S{3}, &CUICtrlPrmMonDlyTime::Create);
    DelayControl(b);
    CLCDPaneValueBox::WriteLabels(b, nullptr, nullptr);
    b.Add<CChDispCrsDialDlyTimeS>(S{2}, S{2}, &CUICtrlPrmMonDlyTime::Create);
    DelayControl(b);
    b.Add<LayoutCmdCursorMarginPreset>(kSmallDialFrame);
    b.End();
    b.Add<CMonPaneDlyTimeInfo>(S{116}, S{247}, &CUICtrlPrmMonDlyTime::Create);
    DelayControl(b);
    CLCDPaneValueBoxSqr::WriteSize(b, S{38}, S{10}, nullptr);
    b.End();
}

// Each pair becomes a 65 x 36 toggle, tall enough for two buttons 20 px apart. It switches between
// layout [0] and the linked layout [1] by the pair's link parameter. The frame has no title
// script; the box's caption is moved to (183, 5).
void CMonitorScreens::WriteSources(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneFrameBlueB>(S{169}, S{106}, S{533}, S{257}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    b.Add<CLCDPaneSelBtnBox>(S{5}, S{15}, S{524}, S{204}, "Select MONITOR SOURCE").Children();
    b.Add<SetSelBtnCaptionPos>(S{183}, S{5});
    for (std::size_t n = 0; n < kPairs.size(); ++n) {
        const SPair& p = kPairs[n];
        b.Add<CLCDPaneToggleCtrlPrmBlk>(p.x, p.y, S{65}, S{36}, static_cast<const CHMILayout*>(&m_pairs[n][0]),
                                        static_cast<const CHMILayout*>(&m_pairs[n][1]), &CUICtrlPrm::Create);
        CHMICtrlPrm::WriteRecord(b, p.link);
    }
    for (const SPlainSource& s : kPlainSources) {
        b.Add<CLCDCrsRadioBlue>(s.x, s.y, Control(kSource), s.label, s.value);
    }
    b.End();
    b.Add<CLCDPaneSelBtnBox>(S{5}, S{222}, S{524}, S{26}, static_cast<const char*>(nullptr)).Children();
    b.Add<CLCDCrsSelBtnBlue>(S{25}, S{5}, Control(kSoloFollowsSof), "AUX/MTX SOLO follows SENDS ON FADER");
    b.End();
    b.End();
}

// The pane at (9, 9) holds SOLO, MONITOR, the bus meters and the sources. The bus meter layout is
// included through a nested (0, 0) pane, so it lands at (9, 9), the same place as the bus strip
// script in m_window.
void CMonitorScreens::WriteScreen(const CTbOscScreens& tbOsc)
{
    CHMILayoutBuilder b;
    b.Add<CLCDScreen>("MONITOR", m_window.Script());
    b.Add<SetWindowLedCmd>(kScreenLed);
    b.Add<SetScreenKeyCmd>(kScreenKey);
    b.Add<SetWindowFocusMemoryCmd>(&m_focusMemory);
    b.Children();
    b.Add<CHMIPane>(S{9}, S{9}).Children();
    WriteSolo(b);
    WriteMonitor(b);
    b.Add<CHMIPane>(S{0}, S{0}).Children();
    b.Include(tbOsc.GetBusMeterLayout());
    b.End();
    WriteSources(b);
    b.End();
    // Soft keys sit at slots 0, 1 and 3 for parameter controls, and slot 7 runs
    // OpenPersonalMixerManager. The final End().End() closes the screen's children and then the
    // stream.
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{0}, std::type_identity<CUICtrlPrm>{}, "INPUT\rAFL", kInputAfl);
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{1}, std::type_identity<CUICtrlPrm>{}, "OUTPUT\rAFL",
                                          kOutputAfl);
    b.Add<AddLCDFKeyCmd<CLCDFKeyCmdrCtrl>>(std::uint8_t{3}, std::type_identity<CUICtrlPrm>{}, "DIMMER", kDimmer);
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "KP-9\rMANAGER", &OpenPersonalMixerManager, 0);
    b.End().End();
    b.BuildInto(m_screen);
}
