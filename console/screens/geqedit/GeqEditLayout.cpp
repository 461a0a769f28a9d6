// GEQ EDIT's streams: the window with the selected GEQ's strip, the band
// faders, the "0.5dB STEP" switch and the soft keys; keys 392-395.

#include "console/params/PrmNumbers.h"
#include "console/screens/geqedit/GeqEdit.h"

#include "console/hmi/CHMILayoutBuilder.h"
#include "console/hmi/CHMIStreamCmd.h"
#include "console/hmi/CHMIWindow.h"
#include "console/lcd/CLCDCrsSelBtn.h"
#include "console/lcd/CLCDCursorFrame.h"
#include "console/lcd/CLCDPaneFrame.h"
#include "console/lcd/CLCDPaneVImg.h"
#include "console/lcd/CLCDSelBtnCtrl.h"
#include "console/lcd/CUIValueStepperObjects.h"
#include "console/screens/library/LibPopups.h"
#include "console/screens/rack/CUICtrlLockRack.h"
#include "console/screens/rack/CUICtrlPrmRack.h"
#include "console/screens/rack/RackScreens.h"
#include "console/surface/CUIActionKeyHandler.h"
#include "console/surface/CUICtrlPrm.h"
#include "console/surface/CUIUserBtnServices.h"

#include <type_traits>

namespace {

using S = std::int16_t;
using U8 = std::uint8_t;

constexpr S kWidth = 702;
// Parameter group handed to each band control's record.
constexpr int kBandGroup = 2;

} // namespace

CGeqEditScreens::CGeqEditScreens() : CurrentInstance(this)
{
    // The scripts and faders are written first because the window layout points at m_stepLine and
    // m_faders.
    WriteScripts();
    WriteFaders();
    WriteWindow();
    // Routes every key in 392..395 to GeqEditKey.
    m_keys = std::make_unique<CUIActionRangeKeyHandler>(geq_edit::kFirstKey, geq_edit::kLastKey, &GeqEditKey);
    UserBtnServices().geqEdit = &m_opener;
}

CGeqEditScreens::~CGeqEditScreens()
{
    // Clears the user-button entry only if it still points at this instance, so a newer instance's
    // registration stays.
    if (UserBtnServices().geqEdit == &m_opener) UserBtnServices().geqEdit = nullptr;
}

void CGeqEditScreens::WriteScripts()
{
    CHMIDrawScriptBuilder d;
    // One horizontal line across the full 702-pixel width, used as the step block's frame script.
    d.HLineIn(kLCDColorLine, 0, -1, kWidth).End();
    d.BuildInto(m_stepLine);
}

void CGeqEditScreens::WriteFaders()
{
    CHMILayoutBuilder b;
    for (int band = 0; band < geq_fader::kBands; ++band) {
        b.Element(&CFxEditPaneGeqFader::Create);
        // Band columns sit 20 pixels apart: band 0 at x 3, band 30 at x 603.
        CHMIPaneCtrlHolder::WriteRecord(b, static_cast<S>(3 + 20 * band), S{26}, &CUICtrlPrmSelGeq::Create);
        CUICtrlPrmS::WriteRecord(b, kBandGroup);
        // Same band + 2 index that BandParamAddress uses.
        WriteBindFxPrmIndex(b, static_cast<S>(band + 2));
        b.Add<SetCtrlLockCmd>(static_cast<CHMICtrlLock*>(&GeqSourceLock()));
        b.Add<SetCtrlStepperCmd>(static_cast<CHMIValueStepper*>(&UIValueSteppers().gain));
        // The control id equals the band number. It supplies the fader's label and lets
        // CursorToBand find the band's cursor.
        b.Add<SetCtrlIdCmd>(static_cast<S>(band));
        b.Add<SetCtrlDefaultCmd>(0);
        b.Add<LayoutCmdCursorMargins>(S{-2}, S{-12}, S{2}, S{12});
    }
    b.End();
    b.BuildInto(m_faders);
}

void CGeqEditScreens::WriteWindow()
{
    const CRackScreens* rack = CRackScreens::Get();
    CHMILayoutBuilder b;
    b.Add<CLCDWinPopupEditGeq>(S{-1}, S{-1}, S{-1}, S{381}, "GEQ EDIT", static_cast<const SHMIDrawScript*>(nullptr))
        .Children();
    b.Add<CUIWindowStateHolder>(&m_state);
    // Without rack screens the strip script is null.
    b.Add<CHMIPaneScript>(S{0}, S{0}, rack != nullptr ? rack->GetGeqStripScript() : nullptr);
    b.Add<CHMIPaneRect>(S{0}, S{91}, kWidth, S{236}).Children();
    b.Add<CLCDPaneFrameDBlueB>(S{0}, S{0}, S{-1}, S{205}, static_cast<const SHMIDrawScript*>(nullptr)).Children();
    // The holder lays out its children from m_faders.
    b.Add<CGeqEditPaneGeqFaderHolder>(S{39}, S{40}, geq_fader::kHolderWidth, geq_fader::kHolderHeight,
                                      static_cast<const CHMILayout*>(&m_faders), static_cast<const CHMILayout*>(nullptr));
    b.End();
    b.Add<CLCDPaneFrameDBlueB>(S{0}, S{206}, S{-1}, S{-1}, m_stepLine.Script()).Children();
    WriteHalfDbStepBlock(b);
    b.End();
    b.End();
    if (rack != nullptr) {
        b.Include(rack->GetGeqStripLayout());
    }
    // The label starts empty; CGeqEditFKeyGeqLink fills it through Follow.
    b.Add<AddLCDFKeyCmd<CGeqEditFKeyGeqLink>>(U8{0}, std::type_identity<CUICtrlPrmSelGeq>{}, "", prm::kUnitPairLink);
    b.Add<AddLCDFKeyCmdrCmd>(U8{2}, "FLAT", &GeqEditFlatKey, 0);
    b.Add<AddLCDFKeyCmdrCmd>(U8{3}, "LIBRARY", &OpenGeqLibWindow, 0);
    // Fills positions 4 to 6 between LIBRARY and CLOSE.
    WriteGeqOnFaderKeys(b);
    b.Add<AddLCDFKeyCmdrCmd>(U8{7}, "CLOSE", &CloseWindowFKeyCallback, 0);
    // Closes the popup's children and the layout before building.
    b.End().End();
    b.BuildInto(m_window);
}
