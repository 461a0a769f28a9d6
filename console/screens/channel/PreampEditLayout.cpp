// The streams of PREAMP EDIT: the window, the ten strips and the content of
// a strip for each kind of input board.

#include "console/screens/channel/PreampEdit.h"

#include "console/hmi/CHMIDrawScriptBuilder.h"
#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDColors.h"
#include "console/lcd/CLCDCrsColorBtn.h"
#include "console/lcd/CLCDCrsEnterAction.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDDrawObjects.h"
#include "console/lcd/CLCDFKeyCmdr.h"
#include "console/lcd/CLCDPaneDial.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneScrollList.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CUIValueFormatterObjects.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/meter/CLCDPaneLvMeter.h"
#include "console/meter/MeterScalePainters.h"
#include "console/routing/CPBPaneCurPortInfo.h"

namespace {

using S = std::int16_t;

constexpr std::int8_t kDialOverBoxBelowShape = 0;

// The board-specific parameters of a strip's controls.
struct SBoardPrms {
    int gain;
    int pad;
    int phantom;
};

// Pairs a control factory with a writer that puts the parameter number into the control's record;
// the number is captured by value for when the record is written.
SHMICtrlRecord PortPrm(CHMIControl::Factory factory, int param)
{
    return {factory, [param](CHMILayoutBuilder& b) { CUICtrlPrmS::WriteRecord(b, param); }};
}

void Meter(CHMILayoutBuilder& b)
{
    b.Add<CLCDPaneLvMeterVSF>(S{25}, S{43}, S{-1});
    // Each strip's meter gets preamp::kMeterId, so it can be found by id.
    b.Add<SetPaneIdCmd>(preamp::kMeterId);
}

// The gain dial with its stepper, frame and the gain's own lock.
void GainDial(CHMILayoutBuilder& b, int gain)
{
    // Written in this order: dial record, its parameter record, stepper, cursor margin preset,
    // then the gain's own lock, unlike the generic locks of the switches.
    b.Add<CLCDCrsDialSP>(S{16}, S{174}, &CPaEditCtrlPrm::Create);
    CUICtrlPrmS::WriteRecord(b, gain);
    b.Add<SetCtrlStepperCmd>(&UIValueSteppers().normal0);
    b.Add<LayoutCmdCursorMarginPreset>(kDialOverBoxBelowShape);
    b.Add<MakeCtrlLockCmd>(&CPaEditCtrlLockPaGain::Make);
}

// One strip for a board with +48V and PAD switches, a gain dial and a SENS value box; the boards
// differ only in their parameter numbers.
void BoardLayout(CHMILayout& layout, const SBoardPrms& prms)
{
    CHMILayoutBuilder b;
    Meter(b);
    b.Add<CLCDCrsColorBtnSwBF>(
        S{10}, S{104}, PortPrm(&CPaEditCtrlPrmPhantom::Create, prms.phantom), "+48V", kColorBtnPreampSwitch);
    b.Add<MakeCtrlLockCmd>(&CPaEditCtrlLock::Make);
    b.Add<CLCDCrsColorBtnSwBF>(S{10}, S{128}, PortPrm(&CPaEditCtrlPrm::Create, prms.pad), "PAD", kColorBtnPreampSwitch);
    b.Add<MakeCtrlLockCmd>(&CPaEditCtrlLock::Make);
    GainDial(b, prms.gain);
    b.Add<CPaEditPaneVBoxGain>(S{2}, S{204}, &CPaEditCtrlPrm::Create);
    // The value box shows the same gain parameter as the dial.
    CUICtrlPrmS::WriteRecord(b, prms.gain);
    CLCDPaneValueBox::WriteLabels(b, "SENS", &UIValueFormatters().gainIB);
    // The pad parameter follows the labels in the value box's record.
    b.U32(static_cast<std::uint32_t>(prms.pad));
    b.End();
    b.BuildInto(layout);
}

} // namespace

// Owns every built stream; the pointers returned by the getters stay valid as long as the screens
// object.
struct CPaEditScreens::SData {
    CHMIDrawScriptData frame, meterScale;
    CHMILayout board1, board3, stereoIn, otherBoard, window;
};

CPaEditScreens::CPaEditScreens(const CLCDDrawObjects& objects)
    : CurrentInstance(this), m_data(std::make_unique<SData>())
{
    SData& d = *m_data;
    // Parameter numbers in the order gain, pad, phantom: 1, 2, 3 for board 1 and 11, 12, 13 for
    // board 3.
    BoardLayout(d.board1, {1, 2, 3});
    BoardLayout(d.board3, {11, 12, 13});
    {
        CHMILayoutBuilder b;
        Meter(b);
        // No switches here: the value box comes before the dial, both on parameter 17.
        b.Add<CLCDPaneValueBoxDSV>(S{2}, S{204}, &CPaEditCtrlPrm::Create);
        CUICtrlPrmS::WriteRecord(b, 17);
        CLCDPaneValueBox::WriteLabels(b, "SENS", &UIValueFormatters().gainStIn);
        GainDial(b, 17);
        b.End();
        b.BuildInto(d.stereoIn);
    }
    {
        CHMILayoutBuilder b;
        Meter(b);
        // A board without its own controls gets only the meter and an enter-action area of 58 by
        // 50 at 2, 174.
        b.Add<CLCDCrsEnterAction>(S{2}, S{174});
        b.Add<SetPaneSizeCmd>(S{58}, S{50});
        b.End();
        b.BuildInto(d.otherBoard);
    }
    {
        CHMIDrawScriptBuilder s;
        // Two tick images at x 22 and 36 and the label at 41, 51.
        s.Routine(&DrawVsTickImage).Point(S{22}, S{53}).Routine(&DrawVsTickImage).Point(S{36}, S{53});
        s.Routine(&DrawVsLabelImage).Point(S{41}, S{51});
        s.End();
        s.BuildInto(d.meterScale);
    }
    {
        CHMIDrawScriptBuilder s;
        // The rectangle 409, 7 to 673, 65 frames the port info pane placed at 412, 10 with size
        // 258 by 52, reaching 670, 62.
        s.LCDTextStyle().FrameDraw(&objects.frameDrawers.blueS1, SRect16{409, 7, 673, 65});
        s.End();
        s.BuildInto(d.frame);
    }
    CHMILayoutBuilder b;
    b.Add<CPaEditWinPopup>(S{-1}, S{-1}, S{-1}, S{381}, "PREAMP EDIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    // Uses d.frame's script, so the frame script must be built before the window.
    b.Add<CLCDPaneFrameBlueB>(S{0}, S{0}, S{-1}, S{-1}, d.frame.Script()).Children();
    b.Add<CPBPaneCurPortInfo>(S{412}, S{10}, S{258}, S{52});
    b.Add<CLCDPaneScrollBarHwF>(S{29}, S{304}, S{644}, S{0});
    b.Add<SetPaneIdCmd>(preamp::kScrollBarId);
    b.Add<CLCDPaneFrameBlueSi2>(S{29}, S{71}, S{644}, S{232}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    // Inset by 3 on each side inside the 644 by 232 frame.
    b.Add<CPaEditPaneChStripHolder>(S{3}, S{3}, S{-3}, S{-3});
    // Closes the inner frame's and the outer frame's children.
    b.End().End();
    b.Add<AddLCDFKeyCmdrCmd>(std::uint8_t{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    // The CLOSE key is added inside the popup's children; then the popup's children and the layout
    // are closed.
    b.End().End();
    b.BuildInto(d.window);
}

CPaEditScreens::~CPaEditScreens() = default;

const CHMILayout* CPaEditScreens::GetLayout() const noexcept { return &m_data->window; }
const SHMIDrawScript* CPaEditScreens::GetMeterScale() const noexcept { return m_data->meterScale.Script(); }

const CHMILayout* CPaEditScreens::GetModeLayout(std::int32_t mode) const noexcept
{
    switch (mode) {
    case preamp::kBoard1: return &m_data->board1;
    case preamp::kBoard3: return &m_data->board3;
    case preamp::kStereoIn: return &m_data->stereoIn;
    case preamp::kOtherBoard: return &m_data->otherBoard;
    // Any other mode has no strip layout.
    default: return nullptr;
    }
}

bool OpenPreampEdit()
{
    const CPaEditScreens* screens = CPaEditScreens::Get();
    // Without the screens object nothing opens, and the open's result is dropped: the call reports
    // true either way.
    if (screens != nullptr) (void)TryOpenWindowFromStream(screens->GetLayout());
    return true;
}

// Soft-key form; its argument and commander are not used.
bool OpenPreampEdit(std::intptr_t /*argument*/, CHMIFKeyCmdr* /*commander*/) { return OpenPreampEdit(); }
